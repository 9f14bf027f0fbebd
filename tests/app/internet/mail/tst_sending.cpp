// Sending the document from the real send dialog to real mail servers on port 25 of the test's own
// network: what arrives and how, what the user is told when a server refuses, one transfer per
// showing, and "&Cancel" in the middle of the data.
#include <QJsonArray>
#include <QListWidget>

#include "SendMailFixture.h"

using namespace mailtest;

// The mail port is the same for every send; the program gets a network of its own to use it.
static const bool kPrivateNetwork = testsupport::enterPrivateNetwork();

namespace {

class SendingTest : public SendMailFixture {
protected:
    // The send dialog's fields as the user sees them.
    static QStringList fields(TSendEmail* dialog) {
        return {dialog->ei_subject->text(), dialog->ei_sendto->text(),    dialog->ei_cc->text(),
                dialog->ei_bcc->text(),     dialog->accounts->Selected(), dialog->ei_password->text()};
    }
};

QByteArray crlf(QByteArray text) {
    return text.replace("\n", "\r\n");
}

} // namespace

// Would catch: the login outside TLS or by another mechanism, recipients lost, reordered or a BCC
// address named in a header, a header or the text garbled (dots at line starts, letters beyond
// ASCII, a long line cut or over the line limit), attachments missing, changed or misnamed, or the
// send dialog left open after a send that worked.
TEST_F(SendingTest, ADocumentWithAttachmentsGoesOutThroughStartTls) {
    testsupport::TestCa ca;
    ASSERT_TRUE(ca.create());
    testsupport::TrustedCaBundle trusted(ca.caFile());
    SmtpPeer peer;
    SmtpPeer::Options options = server("starttls");
    options.certificate = ca.serverCertificate();
    options.key = ca.serverKey();
    ASSERT_TRUE(peer.start(options));

    const QByteArray text = ".\n.x\n" + QString::fromUtf8("Grüße aus Köln ✓").toUtf8() + "\n" +
                            QByteArray(2000, 'w') + "\nlast line\n";
    openDocument("letter.txt", text);
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 7) % 256);
    const QString binaryFile = writeFile(workFolder() + "data.bin", binary);
    const QString namedFile =
        writeFile(workFolder() + QString::fromUtf8("Résumé ✓.txt"), "r\xC3\xA9sum\xC3\xA9\n");
    const QString subject = QString::fromUtf8("Grüße – der Bericht");

    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [&](TSendEmail* dialog) {
        fill(dialog, subject, "\"Doe, Jane\" <jane@example.org>, bob@example.org", "carol@example.org",
             "dave@example.org");
        clickItem(dialog->accounts, "Work");
        typeOver(dialog->ei_password, kPassword);
        dialog->LumarestButton1->click();
        dialog->LumarestButton1->click();
        EXPECT_EQ(items(dialog->attachments), QStringList({binaryFile, namedFile}));
        ASSERT_TRUE(dialog->btnOK->isEnabled());
        dialog->btnOK->click();
        EXPECT_FALSE(dialog->isVisible());
    });
    attachFile(driver, binaryFile);
    attachFile(driver, namedFile);
    finishSending(driver, true);
    openSendDialog(driver);

    ASSERT_TRUE(peer.waitFor("message"));
    const QJsonObject message = peer.events("message").first();
    EXPECT_TRUE(message.value("tls").toBool());
    EXPECT_EQ(message.value("sender").toString(), "me@work.example");
    EXPECT_EQ(message.value("recipients").toVariant().toStringList(),
              QStringList({"jane@example.org", "bob@example.org", "carol@example.org", "dave@example.org"}));
    const QList<QJsonObject> logins = peer.events("auth");
    ASSERT_EQ(logins.size(), 1);
    EXPECT_EQ(logins[0].value("mechanism").toString(), "LOGIN");
    EXPECT_TRUE(logins[0].value("accepted").toBool());
    EXPECT_TRUE(logins[0].value("tls").toBool());

    EXPECT_EQ(SmtpPeer::headerValues(message, "From"),
              QStringList{QString::fromUtf8("\"Jörg Doe, Work\" <me@work.example>")});
    EXPECT_EQ(SmtpPeer::headerValues(message, "To"),
              QStringList{"\"Doe, Jane\" <jane@example.org>, bob@example.org"});
    EXPECT_EQ(SmtpPeer::headerValues(message, "Cc"), QStringList{"carol@example.org"});
    EXPECT_EQ(SmtpPeer::headerValues(message, "Subject"), QStringList{subject});
    EXPECT_EQ(SmtpPeer::headerValues(message, "Date").size(), 1);
    EXPECT_EQ(SmtpPeer::headerValues(message, "Message-ID").size(), 1);
    const QJsonObject parsed = message.value("parsed").toObject();
    for (const QJsonValue& header : parsed.value("raw_headers").toArray()) {
        EXPECT_NE(header.toArray()[0].toString().toLower(), "bcc");
        EXPECT_FALSE(header.toArray()[1].toString().contains("dave"))
            << header.toArray()[0].toString().toStdString();
    }
    EXPECT_LE(parsed.value("longest_line").toInt(), 998);

    const QJsonArray parts = parsed.value("parts").toArray();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_EQ(parts[0].toObject().value("type").toString(), "text/plain");
    EXPECT_EQ(SmtpPeer::payload(parts[0].toObject()), crlf(text));
    EXPECT_EQ(parts[1].toObject().value("filename").toString(), "data.bin");
    EXPECT_EQ(SmtpPeer::payload(parts[1].toObject()), binary);
    EXPECT_EQ(parts[2].toObject().value("filename").toString(), QString::fromUtf8("Résumé ✓.txt"));
    EXPECT_EQ(SmtpPeer::payload(parts[2].toObject()), "r\xC3\xA9sum\xC3\xA9\n");
}

// Would catch: a login forced on a server that offers none or only another mechanism, a refusal or
// network failure reported without its cause (or as a success), a message delivered to some
// recipients when one was refused, an untrusted certificate accepted, or the send dialog closed or
// emptied after a failure.
TEST_F(SendingTest, ServersAndWhatTheUserSees) {
    testsupport::TestCa trustedCa, otherCa;
    ASSERT_TRUE(trustedCa.create());
    ASSERT_TRUE(otherCa.create("Somebody Else's CA"));
    testsupport::TrustedCaBundle trusted(trustedCa.caFile());
    const struct {
        const char* name;
        QString mode; // empty: nothing listens
        QString refuse;
        QString password;
        QString cause; // empty: sent
    } rows[] = {
        {"no AUTH offered", "plain", "", kPassword, ""},
        {"only AUTH PLAIN offered", "plainonly", "", kPassword, ""},
        {"wrong password", "login", "", "wrong", "535 5.7.8 Authentication credentials invalid"},
        {"a refused recipient", "plain", "bob@example.org", kPassword,
         "550 5.1.1 <bob@example.org>: Recipient address rejected"},
        {"untrusted certificate", "starttls", "", kPassword, "certificate"},
        {"connection refused", "", "", kPassword, "Couldn't connect"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SmtpPeer peer;
        if (!row.mode.isEmpty()) {
            SmtpPeer::Options options = server(row.mode);
            options.refuse = row.refuse;
            options.certificate = otherCa.serverCertificate();
            options.key = otherCa.serverKey();
            ASSERT_TRUE(peer.start(options));
        }
        const bool sent = row.cause.isEmpty();
        ModalDriver driver(20000);
        driver.on<TSendEmail>("send", [&](TSendEmail* dialog) {
            fill(dialog, "Report", "you@example.org, bob@example.org", "carol@example.org",
                 "dave@example.org");
            clickItem(dialog->accounts, "Work");
            typeOver(dialog->ei_password, row.password);
            const QStringList typed = fields(dialog);
            dialog->btnOK->click();
            EXPECT_EQ(dialog->isVisible(), !sent);
            if (sent) return;
            EXPECT_EQ(fields(dialog), typed);
            dialog->LumarestButton4->click();
        });
        // A failure's message comes above the sending dialog, maybe before the dialog is seen.
        if (!sent) expectFailure(driver, row.cause);
        finishSending(driver, sent);
        openSendDialog(driver);

        if (row.mode.isEmpty()) continue;
        EXPECT_TRUE(peer.events("auth").isEmpty() || row.mode == "login");
        if (sent) {
            ASSERT_TRUE(peer.waitFor("message"));
            EXPECT_TRUE(peer.events("message").first().value("login").isNull());
        } else {
            EXPECT_TRUE(peer.events("message").isEmpty());
        }
    }
}

// Would catch: the transfer started again when the sending dialog is activated again (after its
// failure message closed), or a second OK that does not make a fresh attempt.
TEST_F(SendingTest, OneTransferPerShowing) {
    SmtpPeer peer;
    SmtpPeer::Options options = server("plain");
    options.refuse = QStringLiteral("you@example.org");
    ASSERT_TRUE(peer.start(options));
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [](TSendEmail* dialog) {
        fillForWork(dialog);
        dialog->btnOK->click();
        dialog->btnOK->click();
        dialog->LumarestButton4->click();
    });
    for (int attempt = 1; attempt <= 2; ++attempt) {
        expectFailure(driver, "550");
        driver.on<TSendingMail>("sending", [&peer, attempt](TSendingMail* dialog) {
            QTRY_COMPARE_WITH_TIMEOUT(dialog->btnFinish->text(), QStringLiteral("Finish!"), 30000);
            // Activated again, as the desktop does once the message above it has gone.
            QApplication::setActiveWindow(dialog);
            QTRY_VERIFY(dialog->isActiveWindow());
            EXPECT_FALSE(dialog->Sending());
            EXPECT_EQ(peer.events("mail").size(), attempt);
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    }
    openSendDialog(driver);
    EXPECT_EQ(peer.events("mail").size(), 2);
}

// Would catch: a sending dialog that freezes or ignores "&Cancel" while the data goes out, a cancel
// that lets the rest of the message (and its end) reach the server, or one reported as a failure
// or a success.
TEST_F(SendingTest, CancelWhileTheDataGoesOutDeliversNothing) {
    SmtpPeer peer;
    ASSERT_TRUE(peer.start(server("datastall")));
    const QString large = writeFile(workFolder() + "large.bin", QByteArray(16 * 1024 * 1024, 'L'));
    ModalDriver driver(20000);
    driver.on<TSendEmail>("send", [&](TSendEmail* dialog) {
        fillForWork(dialog);
        dialog->LumarestButton1->click();
        const QStringList typed = fields(dialog);
        dialog->btnOK->click();
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(fields(dialog), typed);
        EXPECT_EQ(items(dialog->attachments), QStringList{large});
        dialog->LumarestButton4->click();
    });
    attachFile(driver, large);
    driver.on<TSendingMail>("sending", [&peer](TSendingMail* dialog) {
        ASSERT_TRUE(peer.waitFor("data-started"));
        EXPECT_EQ(dialog->btnFinish->text(), "&Cancel");
        QTest::mouseClick(dialog->btnFinish, Qt::LeftButton);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_FALSE(dialog->Sent);
    });
    openSendDialog(driver);
    EXPECT_TRUE(driver.boxTexts().isEmpty());
    peer.tell("drain");
    ASSERT_TRUE(peer.waitFor("drained"));
    EXPECT_FALSE(peer.events("drained").first().value("delivered").toBool());
}

// Would catch: the password sent in the clear to a server on another machine that offers no
// STARTTLS (10.9.9.9 stands for one, inside the test's own network), a failure that does not say
// why, or the guard refusing what is safe: a remote server without any login, or one that offers
// STARTTLS.
TEST_F(SendingTest, NoPasswordInTheClearToAnotherMachine) {
    const char* const remote = "10.9.9.9";
    ASSERT_TRUE(testsupport::addPrivateAddress(remote)) << testsupport::privateNetworkError().toStdString();
    writeFile(programPath("Data/Email Accounts.u"),
              kAccounts + "[Remote]\r\nSMTP Server=10.9.9.9\r\nE-Mail Address=me@remote.example\r\n"
                          "Account Holder=Me\r\nLogin ID=me.work\r\n");
    testsupport::TestCa ca;
    ASSERT_TRUE(ca.create());
    testsupport::TrustedCaBundle trusted(ca.caFile());
    const testsupport::TestCa::Identity remoteIdentity = ca.issue("remote", {"IP:10.9.9.9"});
    const struct {
        const char* name;
        QString mode;
        const char* cause; // empty: sent
        bool loggedIn;
    } rows[] = {
        {"login offered, no STARTTLS", "login", "offers no encrypted connection (STARTTLS)", false},
        {"no login offered", "plain", "", false},
        {"login inside STARTTLS", "starttls", "", true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SmtpPeer peer;
        SmtpPeer::Options options = server(row.mode);
        options.host = QString::fromLatin1(remote);
        options.certificate = remoteIdentity.certificate;
        options.key = remoteIdentity.key;
        ASSERT_TRUE(peer.start(options));
        const bool sent = !*row.cause;
        ModalDriver driver(20000);
        driver.on<TSendEmail>("send", [&](TSendEmail* dialog) {
            fill(dialog, "Report", "you@example.org");
            clickItem(dialog->accounts, "Remote");
            typeOver(dialog->ei_password, kPassword);
            dialog->btnOK->click();
            if (!sent) dialog->LumarestButton4->click();
        });
        if (!sent) expectFailure(driver, row.cause);
        finishSending(driver, sent);
        openSendDialog(driver);

        EXPECT_EQ(peer.events("auth").size(), row.loggedIn ? 1 : 0);
        if (sent) {
            ASSERT_TRUE(peer.waitFor("message"));
            EXPECT_EQ(peer.events("message").first().value("login").isNull(), !row.loggedIn);
        } else {
            EXPECT_TRUE(peer.events("mail").isEmpty());
        }
    }
}

// Would catch: a long Subject beyond ASCII folded straight after "Subject:" (readers then show a
// leading blank), a continuation line of blanks only, a leading blank lost, an encoded line over 76
// characters, or an address list longer than a line may be left on one line.
TEST_F(SendingTest, LongHeadersAreFoldedAndReadBackAsTyped) {
    QStringList many;
    for (int i = 0; i < 50; ++i)
        many << QStringLiteral("recipient.number.%1@example.org").arg(i);
    const struct {
        const char* name;
        QString subject;
        QString to;
    } rows[] = {
        {"long subject beyond ASCII", QString::fromUtf8("Grüße aus Köln – ").repeated(6), "you@example.org"},
        {"subject ending in blanks at the fold", QString(69, 'a') + "    ", "you@example.org"},
        {"subject with a leading blank", "  Indented", "you@example.org"},
        {"address list over 998 bytes", "Many", many.join(",")},
    };
    SmtpPeer peer;
    ASSERT_TRUE(peer.start(server("plain")));
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const qsizetype before = peer.events("message").size();
        ModalDriver driver(20000);
        driver.on<TSendEmail>("send", [&](TSendEmail* dialog) {
            fill(dialog, row.subject, row.to);
            clickItem(dialog->accounts, "Work");
            dialog->btnOK->click();
        });
        finishSending(driver, true);
        openSendDialog(driver);
        ASSERT_TRUE(peer.waitFor("message", int(before) + 1));
        const QJsonObject message = peer.events("message").last();
        EXPECT_EQ(SmtpPeer::headerValues(message, "Subject"), QStringList{row.subject});
        EXPECT_EQ(SmtpPeer::headerValues(message, "To"), QStringList{QString(row.to).replace(",", ", ")});

        const QByteArray raw = QByteArray::fromBase64(message.value("raw").toString().toLatin1());
        for (const QByteArray& line : raw.left(raw.indexOf("\r\n\r\n")).split('\n')) {
            const QByteArray text = line.chopped(line.endsWith('\r') ? 1 : 0);
            EXPECT_FALSE(text.trimmed().isEmpty()) << "a line of blanks only";
            EXPECT_NE(text, "Subject:");
            EXPECT_LE(text.size(), text.contains("=?") ? 76 : 998) << text.toStdString();
        }
    }
}
