#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// "Go to location": moves the caret to the start, a quarter, the middle, three quarters or the
// end of the document, or to a position the user types. Positions count characters as the editor
// does (a line break or an accented letter is one). The command shows it only for documents of
// 10 characters or more (PrepareGoTo).
class TGoTo : public TBaseForm {
    Q_OBJECT
public:
    explicit TGoTo(QWidget* Owner);

    QLabel* Label1;
    TAutoListBox* ThePos;
    QGroupBox* GroupBox1;
    QLabel* Label2;
    // The position; digits only, read-only until "Custom pos..." is chosen.
    QLineEdit* Custom;
    QLabel* Label3;
    // The length of the document.
    QLineEdit* MaxLen;
    TLumarestButton* btnOK;
    TLumarestButton* LumarestButton2; // "&Cancel"

    // True when the document is long enough to go anywhere in it; says why not otherwise.
    bool PrepareGoTo();
    void ThePosClick(QObject* Sender);
    void CustomChange(QObject* Sender);
    void btnOKClick(QObject* Sender);
};

extern TGoTo* GoTo;
