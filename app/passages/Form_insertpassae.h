#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

class QLabel;

// "Insert Passage": lists the passages; "&Insert" (or a double-click) puts the chosen one at the
// caret in place of the selection and closes; "&Delete Passage" deletes one after asking;
// "&Create passage" opens the create dialog on top of this one and lists its new passage.
class TInsertPassage : public TBaseForm {
    Q_OBJECT
public:
    explicit TInsertPassage(QWidget* Owner);
    ~TInsertPassage() override;

    QLabel* Label1;
    TAutoListBox* PsgList;
    TLumarestButton* btnOK;           // "&Insert"
    TLumarestButton* LumarestButton2; // "&Cancel"
    TLumarestButton* btnDelete;       // "&Delete Passage"
    TLumarestButton* LumarestButton1; // "&Create passage"

    void FormCreate(QObject* Sender);
    // The insert and delete buttons follow the selection.
    void PsgListClick(QObject* Sender);
    void btnOKClick(QObject* Sender);
    void btnDeleteClick(QObject* Sender);
    void LumarestButton1Click(QObject* Sender);
};

extern TInsertPassage* InsertPassage;
