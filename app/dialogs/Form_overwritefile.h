#pragma once
#include "dialogs/Form_baseform.h"

class QLabel;
class QRadioButton;

// The question the save dialog asks before it accepts the name of an existing file: overwrite it
// (result mrOk, 1) or choose another name (result mrCancel, 2).
class TOverwriteFile : public TBaseForm {
    Q_OBJECT
public:
    explicit TOverwriteFile(QWidget* Owner);

    QLabel* Label1;
    QRadioButton* o1;
    QRadioButton* o2;
    TLumarestButton* LumarestButton1;

    void FormCreate(QObject* Sender);
    void LumarestButton1Click(QObject* Sender);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TOverwriteFile* OverwriteFile;

// Run when the user confirms a name in the main window's save dialog: true when the dialog may
// close with that name. A name of an existing file is accepted only when the user chooses to
// overwrite it; otherwise the save dialog stays open for another name.
bool SaveDialogCanClose(const QString& FileName);
