#pragma once
#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

class QGroupBox;
class QLabel;
class QLineEdit;

// "Send E-Mail": sends the document through one of the e-mail accounts. The user gives a subject,
// the recipients (To, CC, BCC: comma-separated addresses), the account, its password (typed for
// each send, never stored) and any attachments; "&OK" hands them to the sending dialog, and closes
// this one once the mail went out. After a failure every field stays as it was for another try.
class TSendEmail : public TBaseForm {
    Q_OBJECT
public:
    explicit TSendEmail(QWidget* Owner);

    QGroupBox* GroupBox1;
    QLabel *Label1, *Label2, *Label3, *Label4;
    QLineEdit* ei_subject;
    QLineEdit* ei_sendto;
    QLineEdit* ei_cc;
    QLineEdit* ei_bcc;
    QGroupBox* GroupBox2;
    TAutoListBox* accounts;
    QGroupBox* GroupBox3;
    QLineEdit* ei_password;
    QGroupBox* GroupBox4;
    TAutoListBox* attachments;
    TLumarestButton* LumarestButton1; // "&Add"
    TLumarestButton* btnDelete;
    TLumarestButton* LumarestButton5; // "Add/Edit a&ccounts"
    TLumarestButton* LumarestButton4; // "&Cancel"
    TLumarestButton* btnOK;

    void FormCreate(QObject* Sender);
    // A change of the subject, To, CC or BCC, or a choice in the account list.
    void CoreItemChange(QObject* Sender);
    void attachmentsClick(QObject* Sender);
    void LumarestButton1Click(QObject* Sender);
    void btnDeleteClick(QObject* Sender);
    void LumarestButton5Click(QObject* Sender);
    void btnOKClick(QObject* Sender);

private:
    void fillAccounts();
    // The document's text, the body of the message.
    static QByteArray documentBytes();
};

extern TSendEmail* SendEmail;
