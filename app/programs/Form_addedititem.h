#pragma once
#include <functional>

#include "dialogs/Form_baseform.h"

class QLabel;
class QLineEdit;
namespace lumarest {
class SpeedButton;
}

// "Add/Edit Item": one entry of a program list, a name and the program it starts. OK (mrOk) is
// offered while both are filled in; the caller reads ProgramName and ProgramFile afterwards. For an
// edit the caller makes the name read-only. The caller may check the entry when OK is pressed: a
// refused entry keeps the dialog open with what the user typed, to be corrected or cancelled.
class TAddEditItem : public TBaseForm {
    Q_OBJECT
public:
    explicit TAddEditItem(QWidget* Owner);

    QLabel* Label1;
    QLabel* Label2;
    QLineEdit* ProgramName;
    QLineEdit* ProgramFile;
    lumarest::SpeedButton* RxSpeedButton1; // browse for the program
    TLumarestButton* btnOK;
    TLumarestButton* LumarestButton2; // "&Cancel"

    // Runs when OK is pressed; false (after it told the user why) keeps the dialog open. None: every
    // entry is taken.
    std::function<bool()> AcceptEntry;

    void AddEditItemChange(QObject* Sender);
    void RxSpeedButton1Click(QObject* Sender);

public slots:
    void done(int result) override;
};

extern TAddEditItem* AddEditItem;
