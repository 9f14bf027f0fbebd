// Sending the document by keyboard alone on a real desktop, with an attachment chosen in the open
// dialog that the send dialog runs, to a mail server on port 25 of the test's own network.
#include <QJsonArray>

#include "SessionFixture.h"
#include "support/NetworkNamespace.h"
#include "support/SmtpPeer.h"

using namespace sessiontest;
using testsupport::SmtpPeer;

class MailSessionTest : public SessionFixture {};

// Would catch: the send dialog deaf to keys after the open dialog closed (not active again, or
// the focus not back on "&Add"), the attachment lost, or the main window left without the
// keyboard after the last dialog closed.
TEST_F(MailSessionTest, SendDialogWorksByKeyboardAloneWithAnAttachment) {
    ASSERT_TRUE(testsupport::inPrivateNetwork()) << testsupport::privateNetworkError().toStdString();
    SmtpPeer peer;
    SmtpPeer::Options options;
    options.mode = "holdquit";
    options.port = 25;
    ASSERT_TRUE(peer.start(options));
    writeFile(programPath("Data/Email Accounts.u"),
              "[Work]\r\nSMTP Server=127.0.0.1\r\nE-Mail Address=me@work.example\r\nAccount Holder=Me\r\n");
    const QString letter = writeFile(workFolder() + "letter.txt", "Dear you\r\n");
    const QString attachment = writeFile(workFolder() + "figures.csv", "1,2,3\n");

    ASSERT_TRUE(startProgram({letter}));
    const WindowId main = activeWindowNamed("letter.txt  - Lumarest Notepad");
    ASSERT_NE(main, 0u);
    session().key("alt+f");
    session().key("u"); // "Send &using E-Mail"
    const WindowId send = activeWindowNamed("Send E-Mail");
    ASSERT_NE(send, 0u);

    // Subject, To, CC, BCC, the account list (Space chooses its account), then "&Add".
    session().type("Figures");
    session().key("Tab");
    session().type("you@example.org");
    session().key("Tab Tab Tab space Tab space");
    ASSERT_NE(activeWindowNamed(kOpenDialog), 0u);
    session().type(attachment);
    session().key("Return");
    ASSERT_TRUE(session().waitForActive(send));

    // The focus is back on "&Add": Space opens the open dialog again; Escape cancels it.
    session().key("space");
    const WindowId again = activeWindowNamed(kOpenDialog);
    ASSERT_NE(again, 0u);
    session().key("Escape");
    ASSERT_TRUE(session().waitForWindowGone(again));
    ASSERT_TRUE(session().waitForActive(send));

    session().key("alt+o");
    const WindowId sending = activeWindowNamed("SendingMail");
    ASSERT_NE(sending, 0u);
    // The server holds its answer to QUIT, so the transfer is still running and the dialog's button
    // reads "&Cancel"; once answered, the button turns into "Finish!" and Return presses it.
    ASSERT_TRUE(peer.waitFor("quit", 1, DesktopSession::kTimeoutMs));
    const QRect button(193, 158, 80, 23);
    const QImage running = session().grab(sending).copy(button);
    ASSERT_FALSE(running.isNull());
    peer.tell("answer");
    ASSERT_TRUE(session().waitUntil([&] { return session().grab(sending).copy(button) != running; },
                                    "the sending dialog's button reads \"Finish!\""));
    session().key("Return");
    ASSERT_TRUE(session().waitForWindowGone(send));
    ASSERT_TRUE(session().waitForActive(main));

    const QJsonObject message = peer.events("message").first();
    EXPECT_EQ(message.value("recipients").toVariant().toStringList(), QStringList{"you@example.org"});
    bool attached = false;
    for (const QJsonValue part : message.value("parsed").toObject().value("parts").toArray())
        if (part.toObject().value("filename").toString() == "figures.csv")
            attached = SmtpPeer::payload(part.toObject()) == "1,2,3\n";
    EXPECT_TRUE(attached) << "the attachment did not arrive whole";

    // The editor has the keyboard again: a typed letter lands in the document that is saved.
    session().type("Z");
    session().key("ctrl+s");
    EXPECT_TRUE(waitForFileContents(letter, "ZDear you\r\n"));
}
