#pragma once
#include "dialogs/Form_baseform.h"

class QComboBox;
class QLabel;
class QPlainTextEdit;

// "Create new passage.": stores a text under a name, as a new passage or in place of one (after
// asking). The indicator beside the name shows a green tick for a valid name and a red cross
// otherwise; "&Create Passage" follows it. Picking an existing name does not load its text.
class TCreatePassage : public TBaseForm {
    Q_OBJECT
public:
    explicit TCreatePassage(QWidget* Owner);
    ~TCreatePassage() override;

    QLabel* Label1;
    QPlainTextEdit* PassageContent;
    QLabel* Label2;
    QComboBox* PassageName;
    QWidget* PsgStatus;
    TLumarestButton* btnOK;           // "&Create Passage"
    TLumarestButton* LumarestButton2; // "&Cancel"

    // The validity of the name the indicator last showed.
    bool LastNameValid = false;

    void FormCreate(QObject* Sender);
    // The name's text changed or its list dropped down.
    void PassageNameChange(QObject* Sender);
    void PsgStatusPaint(QObject* Sender);
    void btnOKClick(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TCreatePassage* CreatePassage;
