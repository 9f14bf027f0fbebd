#pragma once
// The send and sending dialogs opened from the real main window, sending to real mail servers on
// the mail port 25 of the test program's own network (see NetworkNamespace.h).
#include <gtest/gtest.h>

#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "internet/Form_sendemail.h"
#include "internet/Form_sendingmail.h"
#include "platform/MessageBox.h"
#include "support/MainWindowFixture.h"
#include "support/NetworkNamespace.h"
#include "support/SmtpPeer.h"
#include "support/TestCa.h"

namespace mailtest {

using testsupport::ModalDriver;
using testsupport::SmtpPeer;

inline const QString kSendFailed =
    "Lumarest Notepad failed to send your e-mail!\n\nPlease make sure of the following things:\n"
    " - You are connected to the right internet connection/network to send mail\n\n"
    " - The account settings you have specified are correct\n\n"
    " - There are no other programs running that would cause a connection to the server to timeout\n\n"
    " - No firewall settings are stopping Lumarest Notepad from making a connection to your mail server.\n\n"
    "Please ensure these values are OK and try again!";

// The account every test sends through: the server on 127.0.0.1, a holder's name that needs quoting
// and encoding.
inline const QByteArray kAccounts = "[Work]\r\nSMTP Server=127.0.0.1\r\nE-Mail Address=me@work.example\r\n"
                                    "Account Holder=J\xC3\xB6rg Doe, Work\r\nLogin ID=me.work\r\n"
                                    "[Home]\r\nSMTP Server=127.0.0.2\r\nE-Mail Address=me@home.example\r\n"
                                    "Account Holder=Me\r\nLogin ID=\r\n";
inline const QString kPassword = QStringLiteral("s3cret pass");

class SendMailFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        ASSERT_TRUE(testsupport::inPrivateNetwork()) << testsupport::privateNetworkError().toStdString();
        MainWindowFixture::SetUp();
        writeFile(programPath("Data/Email Accounts.u"), kAccounts);
        openWindow();
    }

    // A server of this mode on 127.0.0.1:25 that takes the Work account's login.
    static SmtpPeer::Options server(const QString& mode) {
        SmtpPeer::Options options;
        options.mode = mode;
        options.port = 25;
        options.login = QStringLiteral("me.work");
        options.password = kPassword;
        return options;
    }

    // "&File", "Send &using E-Mail"; the driver's steps then run on the dialogs.
    static void openSendDialog(ModalDriver& driver) {
        choose({MainForm->File1, MainForm->SendviaEMail1});
        EXPECT_TRUE(driver.waitDone());
    }

    static void fill(TSendEmail* dialog, const QString& subject, const QString& to, const QString& cc = {},
                     const QString& bcc = {}) {
        typeOver(dialog->ei_subject, subject);
        typeOver(dialog->ei_sendto, to);
        typeOver(dialog->ei_cc, cc);
        typeOver(dialog->ei_bcc, bcc);
    }
    static void clickItem(QListWidget* list, const QString& text) {
        const auto found = list->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(found.first()).center());
    }
    static QStringList items(QListWidget* list) {
        QStringList texts;
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
        return texts;
    }
    // Subject, To, the Work account and the password: ready for OK.
    static void fillForWork(TSendEmail* dialog) {
        fill(dialog, "Report", "you@example.org");
        clickItem(dialog->accounts, "Work");
        typeOver(dialog->ei_password, kPassword);
    }

    // The open dialog's step: the file typed into its name field, as the user chooses it.
    static void attachFile(ModalDriver& driver, const QString& path) {
        driver.on<QFileDialog>("open " + path, [path](QFileDialog* dialog) {
            dialog->setDirectory(QFileInfo(path).absolutePath());
            auto* name = testsupport::requireChild<QLineEdit>(dialog, "fileNameEdit");
            QApplication::setActiveWindow(dialog);
            typeOver(name, QFileInfo(path).fileName());
            QTest::keyClick(name, Qt::Key_Return);
        });
    }

    // The sending dialog's step: waits for the end of the transfer, checks what it tells, then
    // presses "Finish!".
    static void finishSending(ModalDriver& driver, bool expectSent) {
        driver.on<TSendingMail>("sending", [expectSent](TSendingMail* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "SendingMail");
            QTRY_COMPARE_WITH_TIMEOUT(dialog->btnFinish->text(), QStringLiteral("Finish!"), 30000);
            EXPECT_EQ(dialog->Sent, expectSent);
            dialog->btnFinish->click();
        });
    }
    // The failure message: the fixed text, a blank line and the cause, which holds causePart.
    static void expectFailure(ModalDriver& driver, const QString& causePart) {
        driver.on<QMessageBox>("failure", [causePart](QMessageBox* box) {
            EXPECT_TRUE(box->text().startsWith(kSendFailed + "\n\n")) << box->text().toStdString();
            EXPECT_TRUE(box->text().mid(kSendFailed.size()).contains(causePart))
                << box->text().mid(kSendFailed.size()).toStdString();
            EXPECT_FALSE(box->text().contains(kPassword));
            EXPECT_EQ(box->windowTitle(), "Cannot send mail right now!");
            EXPECT_EQ(lumarest::messageBoxStyle(*box), MB_OK | MB_ICONERROR);
            lumarest::pressMessageBoxButton(*box, IDOK);
        });
    }
};

} // namespace mailtest
