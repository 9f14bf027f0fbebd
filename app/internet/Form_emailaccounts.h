#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// "Edit E-Mail Accounts": adds, changes and deletes the e-mail accounts of the account file.
// Typing an existing account's name (in any case) selects it and loads its values; "&Add/Edit
// account" stores the five fields under the name (rewriting an existing account in place);
// "&Delete account" removes the selected account after asking. Every change is written at once,
// so "&Close" has nothing left to save.
class TEditAccounts : public TBaseForm {
    Q_OBJECT
public:
    explicit TEditAccounts(QWidget* Owner);

    QLabel* Label1;
    TAutoListBox* accounts;
    QGroupBox* GroupBox1;
    QLabel *Label2, *Label3, *Label4, *Label5, *Label6;
    QLineEdit* an;  // account name
    QLineEdit* s;   // SMTP server
    QLineEdit* li;  // login id
    QLineEdit* ea;  // e-mail address
    QLineEdit* ahn; // account holder's name
    TLumarestButton* btnAdd;
    TLumarestButton* btnDelete;
    TLumarestButton* LumarestButton3; // "&Close"

    void FormCreate(QObject* Sender);
    void accountsClick(QObject* Sender);
    // The change handler of the five edits.
    void atChange(QObject* Sender);
    void btnAddClick(QObject* Sender);
    void btnDeleteClick(QObject* Sender);
    void ClearFields();

private:
    void refillAccounts();
    QListWidgetItem* selectedAccount() const;

    // True while the dialog itself fills the edits: those changes look no name up.
    bool m_filling = false;
};

extern TEditAccounts* EditAccounts;
