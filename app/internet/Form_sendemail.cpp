/*
 * Builds the send dialog and keeps OK enabled only while there is a subject, a To text and a
 * selected account. It also manages the attachment list, where adding a path already present
 * selects it instead of adding it twice. OK copies the fields, the chosen account's stored values,
 * the typed password and the document's plain text into a TSendingMail. It then shows that dialog
 * modally and reads its Sent flag before deleting it; only a send the server took closes this
 * dialog. The accounts dialog may change the account file, so the list is refilled after it
 * closes.
 */
#include "internet/Form_sendemail.h"

#include <QBuffer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>

#include "Unit_tools.h"
#include "internet/Form_emailaccounts.h"
#include "internet/Form_sendingmail.h"
#include "internet/Unit_emailaccountmgr.h"
#include "platform/AccessibleNames.h"
#include "platform/RichEdit.h"

TSendEmail* SendEmail = nullptr;

namespace {

constexpr TColor kAccountColour = 16747029; // red 21, green 138, blue 255
constexpr TColor kAttachmentText = 8454143; // red 255, green 255, blue 128

} // namespace

TSendEmail::TSendEmail(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Send E-Mail"),
                QStringLiteral("Here you can your current document using your E-Mail account."), 456, 425) {
    GroupBox1 =
        new QGroupBox(QStringLiteral("E-Mail Send Information (Sender and Sent To are required)"), this);
    GroupBox1->setGeometry(8, 60, 440, 112);
    int top = 20;
    // Each call places a label and its edit one row below the previous, 22 pixels apart: Subject
    // at top 20, Send to at 42, CC at 64 and BCC at 86.
    const auto addField = [&](QLabel*& label, const QString& caption, QLineEdit*& edit, const char* name) {
        label = new QLabel(caption, GroupBox1);
        label->setGeometry(10, top + 3, 60, 14);
        edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(72, top, 358, 21);
        lumarest::nameAfterLabel(edit, label);
        top += 22;
    };
    addField(Label1, QStringLiteral("Subject: "), ei_subject, "ei_subject");
    addField(Label2, QStringLiteral("Send to: "), ei_sendto, "ei_sendto");
    addField(Label3, QStringLiteral("CC: "), ei_cc, "ei_cc");
    addField(Label4, QStringLiteral("BCC: "), ei_bcc, "ei_bcc");

    GroupBox2 =
        new QGroupBox(QStringLiteral("Account Information (Click on the account you want to use)"), this);
    GroupBox2->setGeometry(8, 176, 440, 84);
    accounts = new TAutoListBox(GroupBox2);
    accounts->setObjectName(QStringLiteral("accounts"));
    accounts->setGeometry(10, 18, 420, 58);
    accounts->SetItemColor(kAccountColour);
    lumarest::nameAfterGroup(accounts, GroupBox2);

    GroupBox3 = new QGroupBox(QStringLiteral("E-Mail Account Password (Required for Server Login)"), this);
    GroupBox3->setGeometry(8, 264, 440, 46);
    ei_password = new QLineEdit(GroupBox3);
    ei_password->setObjectName(QStringLiteral("ei_password"));
    ei_password->setGeometry(10, 18, 420, 21);
    ei_password->setEchoMode(QLineEdit::Password);
    ei_password->setStyleSheet(QStringLiteral("lineedit-password-character: 42")); // "*"
    lumarest::nameAfterGroup(ei_password, GroupBox3);

    GroupBox4 =
        new QGroupBox(QStringLiteral("&Attachments (These files will be send with your message)"), this);
    GroupBox4->setGeometry(8, 314, 440, 76);
    attachments = new TAutoListBox(GroupBox4);
    attachments->setObjectName(QStringLiteral("attachments"));
    attachments->setGeometry(10, 18, 358, 52);
    attachments->SetItemColor(clOlive);
    attachments->SetFontColor(kAttachmentText);
    lumarest::nameAfterGroup(attachments, GroupBox4);
    const auto addButton = [](QWidget* parent, const QString& caption, const char* name, QRect geometry) {
        auto* button = new TLumarestButton(parent);
        button->setObjectName(QLatin1String(name));
        button->setText(caption);
        button->setGeometry(geometry);
        return button;
    };
    LumarestButton1 = addButton(GroupBox4, QStringLiteral("&Add"), "LumarestButton1", {374, 18, 56, 23});
    btnDelete = addButton(GroupBox4, QStringLiteral("&Delete"), "btnDelete", {374, 45, 56, 23});
    btnDelete->setEnabled(false);

    LumarestButton5 =
        addButton(this, QStringLiteral("Add/Edit a&ccounts"), "LumarestButton5", {8, 396, 113, 23});
    btnOK = addButton(this, QStringLiteral("&OK"), "btnOK", {284, 396, 80, 23});
    btnOK->setDefault(true);
    btnOK->setEnabled(false);
    LumarestButton4 = addButton(this, QStringLiteral("&Cancel"), "LumarestButton4", {368, 396, 80, 23});
    LumarestButton4->setModalResult(mrCancel);
    // Escape presses it, as it presses the cancel button of every other dialog.
    LumarestButton4->setCancel(true);

    QWidget* tabOrder[] = {ei_subject, ei_sendto,   ei_cc, ei_bcc,          accounts,        LumarestButton1,
                           btnDelete,  attachments, btnOK, LumarestButton4, LumarestButton5, ei_password};
    // Chains each widget to the next, so Tab goes Subject, Send to, CC, BCC, the account list,
    // then through the attachment controls and buttons, and reaches the password last.
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    ei_subject->setFocus();

    // CC and BCC are watched too, though OK does not depend on them; the handler reads all its
    // inputs afresh each time.
    for (QLineEdit* edit : {ei_subject, ei_sendto, ei_cc, ei_bcc})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { CoreItemChange(edit); });
    // A click, the arrow keys or Space: any choice of an account.
    connect(accounts, &QListWidget::itemSelectionChanged, this, [this] { CoreItemChange(accounts); });
    connect(attachments, &QListWidget::itemSelectionChanged, this,
            [this] { attachmentsClick(attachments); });
    connect(LumarestButton1, &QPushButton::clicked, this, [this] { LumarestButton1Click(LumarestButton1); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(btnDelete); });
    connect(LumarestButton5, &QPushButton::clicked, this, [this] { LumarestButton5Click(LumarestButton5); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });

    FormCreate(this);
}

void TSendEmail::FormCreate(QObject*) {
    fillAccounts();
}

void TSendEmail::fillAccounts() {
    QStringList names;
    ListAccounts(names);
    // Refilling is no choice: OK keeps its state.
    const QSignalBlocker quiet(accounts);
    // Clearing drops any selection without the handler seeing it, so OK can stay enabled with no
    // account chosen; btnOKClick checks the selection again for that case.
    accounts->clear();
    accounts->addItems(names);
}

void TSendEmail::CoreItemChange(QObject*) {
    // Password, CC, BCC and attachments are optional here.
    btnOK->setEnabled(!ei_subject->text().isEmpty() && !ei_sendto->text().isEmpty() &&
                      !accounts->selectedItems().isEmpty());
}

void TSendEmail::attachmentsClick(QObject*) {
    btnDelete->setEnabled(!attachments->selectedItems().isEmpty());
}

void TSendEmail::LumarestButton1Click(QObject*) {
    if (!ExecuteOpenDialog()) return;
    const QString path = GetOpenDialogFileName();
    // Paths compare case-insensitively, so C:\Notes.txt and c:\notes.TXT count as one; the
    // existing row is selected instead of added twice.
    for (int row = 0; row < attachments->count(); ++row) {
        if (attachments->item(row)->text().compare(path, Qt::CaseInsensitive) == 0) {
            attachments->setCurrentRow(row);
            return;
        }
    }
    attachments->addItem(path);
    // A new entry starts unselected, so Delete stays disabled until the user picks one.
    attachments->clearSelection();
}

void TSendEmail::btnDeleteClick(QObject*) {
    const auto selected = attachments->selectedItems();
    if (selected.isEmpty()) return;
    // Only the first selected item is removed; deleting the item takes it out of the list.
    delete selected.first();
    attachments->clearSelection();
    // Re-evaluated after clearing, so Delete is disabled with nothing left selected.
    attachmentsClick(attachments);
}

void TSendEmail::LumarestButton5Click(QObject*) {
    ShowModalDialog(EditAccounts, this);
    // The accounts dialog may add, change or delete accounts, so the list is read from the file
    // again.
    fillAccounts();
}

QByteArray TSendEmail::documentBytes() {
    // The buffer's bytes as a plain file holds them, also while the document shows as rich text.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    // Saved as plain text whatever format the editor shows; BuildMailRequest passes these bytes on
    // unchanged as the message text.
    GetEditor()->saveToDevice(buffer, lumarest::StreamFormat::PlainText);
    return buffer.data();
}

void TSendEmail::btnOKClick(QObject*) {
    // The three checks repeat OK's enabling conditions in the same order, each with its own
    // message, and stop at the first that fails.
    if (ei_subject->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("You must specify a subject!"), QStringLiteral("Specify subject!"),
                       MB_OK | MB_ICONERROR);
        return;
    }
    if (ei_sendto->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("You must specify who you want to send the mail to."),
                       QStringLiteral("Specify sender!"), MB_OK | MB_ICONERROR);
        return;
    }
    if (accounts->selectedItems().isEmpty()) {
        ShowMessageBox(
            QStringLiteral("You must specify a mail account!\n\n(Click on \"Add/Edit accounts\" to add "
                           "an e-mail account)"),
            QStringLiteral("Select account!"), MB_OK | MB_ICONERROR);
        return;
    }
    // Makes the listed account current, so the ReadAccountValue calls below read the sender
    // address, holder name, login and SMTP server from its section.
    SetCurrentAccount(accounts->Selected());

    SendingMail = new TSendingMail(this);
    MailMessage& message = SendingMail->Message;
    message.Body = documentBytes();
    message.FromAddress = ReadAccountValue(AccountKeyEmailAddress);
    message.FromName = ReadAccountValue(AccountKeyHolder);
    message.To = ei_sendto->text();
    message.Subject = ei_subject->text();
    message.Cc = ei_cc->text();
    message.Bcc = ei_bcc->text();
    message.Username = ReadAccountValue(AccountKeyLoginId);
    // The password comes only from the edit; the account file holds none.
    message.Password = ei_password->text();
    message.Host = ReadAccountValue(AccountKeySmtpServer);
    // Attachments go as the full paths listed, in list order.
    for (int row = 0; row < attachments->count(); ++row)
        message.Attachments << attachments->item(row)->text();

    // This dialog is deactivated around the modal send, which starts its transfer when it is first
    // activated.
    Deactivate();
    SendingMail->exec();
    Activate();
    // Sent is read before the dialog is deleted, and the global pointer is cleared so nothing
    // reaches the deleted dialog through it.
    const bool sent = SendingMail->Sent;
    delete SendingMail;
    SendingMail = nullptr;
    // After a failure or a cancel, every field stays as it was for another try.
    if (sent) done(mrCancel);
}
