// The send dialog from the real main window, before anything is sent: how it opens, OK's checks,
// the attachment and account lists, the keyboard alone; and the splitting of recipient texts.
#include <QApplication>
#include <QGroupBox>
#include <QToolButton>

#include "SendMailFixture.h"
#include "internet/Form_emailaccounts.h"
#include "internet/Unit_mailmessage.h"

using namespace mailtest;

namespace {

class SendEmailTest : public SendMailFixture {};

} // namespace

// Would catch: a caption, hint, size, group caption or list colour other than the dialog's, an
// account list not filled from the account file, OK offered before a subject, a To text and an
// account are all given, or the password shown as typed.
TEST_F(SendEmailTest, TheDialogAsItOpensAndWhenOkIsOffered) {
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [](TSendEmail* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Send E-Mail");
        EXPECT_EQ(dialog->HintCaption->text(),
                  "Here you can your current document using your E-Mail account.");
        EXPECT_EQ(dialog->size(), QSize(456, 425));
        EXPECT_EQ(dialog->GroupBox1->title(), "E-Mail Send Information (Sender and Sent To are required)");
        EXPECT_EQ(dialog->GroupBox2->title(), "Account Information (Click on the account you want to use)");
        EXPECT_EQ(dialog->GroupBox3->title(), "E-Mail Account Password (Required for Server Login)");
        EXPECT_EQ(dialog->GroupBox4->title(), "&Attachments (These files will be send with your message)");
        EXPECT_EQ(dialog->accounts->GetItemColor(), TColor(16747029));
        EXPECT_EQ(dialog->accounts->GetFontColor(), clWhite);
        EXPECT_EQ(dialog->attachments->GetItemColor(), clOlive);
        EXPECT_EQ(dialog->attachments->GetFontColor(), TColor(8454143));
        EXPECT_EQ(items(dialog->accounts), QStringList({"Work", "Home"}));
        EXPECT_TRUE(dialog->accounts->selectedItems().isEmpty());
        EXPECT_FALSE(dialog->btnDelete->isEnabled());
        EXPECT_EQ(dialog->ei_password->echoMode(), QLineEdit::Password);

        const struct {
            QString subject, to;
            bool account;
            bool ok;
        } states[] = {{"", "", false, false},
                      {"Report", "", false, false},
                      {"Report", "a@b.example", false, false},
                      {"Report", "a@b.example", true, true},
                      {"", "a@b.example", true, false},
                      {"Report", "", true, false}};
        for (const auto& state : states) {
            typeOver(dialog->ei_subject, state.subject);
            typeOver(dialog->ei_sendto, state.to);
            if (state.account) clickItem(dialog->accounts, "Home");
            if (!state.account) dialog->accounts->clearSelection();
            EXPECT_EQ(dialog->btnOK->isEnabled(), state.ok)
                << state.subject.toStdString() << "/" << state.to.toStdString() << "/" << state.account;
        }
        dialog->LumarestButton4->click();
    });
    QTest::mouseClick(MainForm->RxSpeedButton13, Qt::LeftButton);
    EXPECT_TRUE(driver.waitDone());
}

// Would catch: a check missing or out of order, or a message, caption or icon other than the
// dialog's; and the account check after the list was refilled (OK still enabled, nothing chosen).
TEST_F(SendEmailTest, OkChecksSubjectThenRecipientThenAccount) {
    const QString noAccount =
        "You must specify a mail account!\n\n(Click on \"Add/Edit accounts\" to add an e-mail account)";
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [](TSendEmail* dialog) {
        dialog->btnOKClick(dialog->btnOK);
        typeOver(dialog->ei_subject, "Report");
        dialog->btnOKClick(dialog->btnOK);
        typeOver(dialog->ei_sendto, "you@example.org");
        clickItem(dialog->accounts, "Work");
        ASSERT_TRUE(dialog->btnOK->isEnabled());
        dialog->LumarestButton5->click();
        EXPECT_TRUE(dialog->accounts->selectedItems().isEmpty());
        ASSERT_TRUE(dialog->btnOK->isEnabled());
        dialog->btnOK->click();
        EXPECT_TRUE(dialog->isVisible());
        dialog->LumarestButton4->click();
    });
    driver.answerBox("You must specify a subject!", "Specify subject!", 16, IDOK);
    driver.answerBox("You must specify who you want to send the mail to.", "Specify sender!", 16, IDOK);
    driver.on<TEditAccounts>("accounts",
                             [](TEditAccounts* accounts) { accounts->LumarestButton3->click(); });
    driver.answerBox(noAccount, "Select account!", 16, IDOK);
    openSendDialog(driver);
}

// Would catch: the same path added twice when its letters differ in case, the listed entry not
// selected then, a new entry left selected, Delete offered with nothing selected or removing the
// wrong entry; and an account list not refilled after the accounts dialog, or refilled with a
// choice made.
TEST_F(SendEmailTest, AttachmentAndAccountLists) {
    const QString report = writeFile(workFolder() + "Report.txt", "one");
    const QString upper = writeFile(workFolder() + "REPORT.TXT", "two");
    const QString other = writeFile(workFolder() + "other.txt", "three");
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [&](TSendEmail* dialog) {
        dialog->LumarestButton1->click();
        dialog->LumarestButton1->click();
        EXPECT_EQ(items(dialog->attachments), QStringList({report, other}));
        EXPECT_TRUE(dialog->attachments->selectedItems().isEmpty());
        EXPECT_FALSE(dialog->btnDelete->isEnabled());
        dialog->LumarestButton1->click();
        EXPECT_EQ(items(dialog->attachments), QStringList({report, other}));
        ASSERT_EQ(dialog->attachments->selectedItems().size(), 1);
        EXPECT_EQ(dialog->attachments->selectedItems().first()->text(), report);
        EXPECT_TRUE(dialog->btnDelete->isEnabled());
        dialog->btnDelete->click();
        EXPECT_EQ(items(dialog->attachments), QStringList{other});
        EXPECT_FALSE(dialog->btnDelete->isEnabled());

        clickItem(dialog->accounts, "Home");
        dialog->LumarestButton5->click();
        EXPECT_EQ(items(dialog->accounts), QStringList({"Work", "Home", "Office"}));
        EXPECT_TRUE(dialog->accounts->selectedItems().isEmpty());
        dialog->LumarestButton4->click();
    });
    attachFile(driver, report);
    attachFile(driver, other);
    attachFile(driver, upper);
    driver.on<TEditAccounts>("accounts", [](TEditAccounts* accounts) {
        typeOver(accounts->an, "Office");
        typeOver(accounts->s, "smtp.office.example");
        typeOver(accounts->ea, "me@office.example");
        typeOver(accounts->ahn, "Me");
        accounts->btnAdd->click();
        accounts->LumarestButton3->click();
    });
    openSendDialog(driver);
}

// Would catch: the dialog out of reach of Alt+F, U; the subject not focused; Tab wandering off the
// order (Shift+Tab from the subject not reaching the password); the arrow keys or Space choosing an
// account without OK following; Alt+O not pressing OK; Enter not pressing "Finish!".
TEST_F(SendEmailTest, TheKeyboardAlone) {
    SmtpPeer peer;
    ASSERT_TRUE(peer.start(server("plain")));
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [](TSendEmail* dialog) {
        QApplication::setActiveWindow(dialog);
        EXPECT_EQ(QApplication::focusWidget(), dialog->ei_subject);
        EXPECT_EQ(tabWalk(dialog),
                  QStringList({"ei_sendto", "ei_cc", "ei_bcc", "accounts", "LumarestButton1", "attachments",
                               "LumarestButton4", "LumarestButton5", "ei_password"}));
        dialog->ei_subject->setFocus();
        QTest::keyClick(dialog->ei_subject, Qt::Key_Tab, Qt::ShiftModifier);
        EXPECT_EQ(QApplication::focusWidget(), dialog->ei_password);
        QTest::keyClicks(dialog->ei_password, "s3cret");
        QTest::keyClick(dialog->ei_password, Qt::Key_Tab);
        QTest::keyClicks(dialog->ei_subject, "Report");
        QTest::keyClick(dialog->ei_subject, Qt::Key_Tab);
        QTest::keyClicks(dialog->ei_sendto, "you@example.org");
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dialog->accounts);
        // Down and back up: the first account, whichever item the list made current on focus.
        QTest::keyClick(dialog->accounts, Qt::Key_Down);
        EXPECT_FALSE(dialog->accounts->Selected().isEmpty());
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        QTest::keyClick(dialog->accounts, Qt::Key_Up);
        EXPECT_EQ(dialog->accounts->Selected(), "Work");
        QTest::keyClick(dialog->accounts, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        QTest::keyClick(dialog->accounts, Qt::Key_Space);
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        QTest::keyClick(dialog->accounts, Qt::Key_O, Qt::AltModifier);
    });
    driver.on<TSendingMail>("sending", [](TSendingMail* dialog) {
        QTRY_COMPARE_WITH_TIMEOUT(dialog->btnFinish->text(), QStringLiteral("Finish!"), 30000);
        QApplication::setActiveWindow(dialog);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    typeMenuKeys(MainForm->mn1, Qt::Key_F, {Qt::Key_U});
    EXPECT_TRUE(driver.waitDone());
    ASSERT_TRUE(peer.waitFor("message"));
    EXPECT_EQ(peer.events("message").first().value("recipients").toVariant().toStringList(),
              QStringList{"you@example.org"});
}

// Would catch: Escape left to the fields (the dialog staying open) or ending the dialog otherwise
// than "&Cancel" does, sending anything.
TEST_F(SendEmailTest, EscapeClosesLikeCancel) {
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [](TSendEmail* dialog) {
        fillForWork(dialog);
        ASSERT_TRUE(dialog->btnOK->isEnabled());
        pressIn(dialog, Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), mrCancel);
    });
    openSendDialog(driver);
    EXPECT_EQ(SendEmail, nullptr);
}

// Would catch: a comma inside a quoted name splitting an address, blanks or empty entries reaching
// the server, the server given the display name instead of the address inside "<...>", or a line
// break typed or pasted into a field reaching a header, or an entry too long for any header line
// (addresses run together without a comma) sent as a line no server may take.
TEST(MailMessage, RecipientsAndHeaderFields) {
    const struct {
        const char* text;
        QStringList entries;
        QStringList addresses;
    } texts[] = {
        {"\"Doe, Jane\" <jane@example.org>, bob@example.org",
         {"\"Doe, Jane\" <jane@example.org>", "bob@example.org"},
         {"jane@example.org", "bob@example.org"}},
        {"  a@x.example ,, ,b@x.example,", {"a@x.example", "b@x.example"}, {"a@x.example", "b@x.example"}},
        {"\"say \\\"hi, there\\\"\" <c@x.example>",
         {"\"say \\\"hi, there\\\"\" <c@x.example>"},
         {"c@x.example"}},
        {"Name < d@x.example >", {"Name < d@x.example >"}, {"d@x.example"}},
        {" , ", {}, {}},
    };
    for (const auto& text : texts) {
        const QStringList entries = SplitRecipients(QString::fromUtf8(text.text));
        EXPECT_EQ(entries, text.entries) << text.text;
        QStringList addresses;
        for (const QString& entry : entries)
            addresses << AddressOf(entry);
        EXPECT_EQ(addresses, text.addresses) << text.text;
    }

    MailMessage message;
    message.FromAddress = "me@work.example";
    message.FromName = "Me\r\nBcc: x@evil.example";
    message.To = "you@example.org\r\nBcc: y@evil.example";
    message.Cc = "\t";
    message.Subject = "Hi\nBcc: z@evil.example\x01";
    lumarest::SmtpRequest request;
    QString cause;
    ASSERT_TRUE(BuildMailRequest(message, QDateTime::currentDateTime(), &request, &cause));
    for (const QByteArray& header : request.headers) {
        QByteArray unfolded = header;
        unfolded.replace("\r\n ", " ");
        EXPECT_FALSE(unfolded.contains('\r') || unfolded.contains('\n') || unfolded.contains('\x01'))
            << header.data();
        EXPECT_FALSE(unfolded.startsWith("Cc")) << header.data();
    }
    EXPECT_EQ(request.recipients, QList<QByteArray>{"you@example.org  Bcc: y@evil.example"});

    message.To = " , <> ";
    EXPECT_FALSE(BuildMailRequest(message, QDateTime::currentDateTime(), &request, &cause));
    EXPECT_FALSE(cause.isEmpty());

    // Addresses run together with ";" make one entry that no fold can shorten.
    QStringList joined;
    for (int i = 0; i < 40; ++i)
        joined << QStringLiteral("recipient.number.%1@example.org").arg(i);
    for (const auto& [to, cc, field] :
         {std::tuple{joined.join(";"), QString(), "\"Send to\""},
          std::tuple{QString("you@example.org"), joined.join(";"), "\"CC\""}}) {
        message.To = to;
        message.Cc = cc;
        EXPECT_FALSE(BuildMailRequest(message, QDateTime::currentDateTime(), &request, &cause));
        EXPECT_TRUE(cause.startsWith(
            QStringLiteral("An entry of %1 is longer than a line of mail may be").arg(field)))
            << cause.toStdString();
    }
}

// Pictures of the send and sending dialogs for the documentation: LUMAREST_SCREENSHOT_DIR names the
// folder they are written to.
TEST_F(SendEmailTest, DISABLED_Screenshots) {
    const QString folder = qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty());
    SmtpPeer peer;
    ASSERT_TRUE(peer.start(server("greetstall")));
    const QString report = writeFile(workFolder() + "Quarterly report.pdf", "%PDF");
    const auto shoot = [&](QWidget* window, const QString& name) {
        QApplication::setActiveWindow(window);
        QTest::qWait(300);
        EXPECT_TRUE(window->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [&](TSendEmail* dialog) {
        fill(dialog, "Quarterly report", "\"Doe, Jane\" <jane@example.org>", "bob@example.org");
        clickItem(dialog->accounts, "Work");
        typeOver(dialog->ei_password, kPassword);
        dialog->LumarestButton1->click();
        shoot(dialog, "send-email");
        dialog->btnOK->click();
        dialog->LumarestButton4->click();
    });
    attachFile(driver, report);
    driver.on<TSendingMail>("sending", [&](TSendingMail* dialog) {
        ASSERT_TRUE(peer.waitFor("connection"));
        shoot(dialog, "sending-mail");
        dialog->btnFinish->click();
    });
    openSendDialog(driver);
}
