// The platform's mail sender against real servers on loopback (aiosmtpd, raw sockets that stall):
// what arrives, server names it refuses, attachments it cannot read, time-outs and the abort.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <atomic>
#include <thread>

#include "platform/Smtp.h"
#include "support/SmtpPeer.h"

using lumarest::SmtpRequest;
using lumarest::SmtpResult;
using testsupport::SmtpPeer;

namespace {

class SmtpTest : public ::testing::Test {
protected:
    // A peer of this mode on a free port; the test ends when it cannot start.
    void startPeer(const QString& mode) {
        SmtpPeer::Options options;
        options.mode = mode;
        ASSERT_TRUE(m_peer.start(options));
    }

    SmtpRequest request() const {
        SmtpRequest request;
        request.host = QStringLiteral("127.0.0.1");
        request.port = m_peer.port();
        request.sender = "me@example.org";
        request.recipients = {"you@example.org"};
        request.headers = {"From: Me <me@example.org>", "To: you@example.org", "Subject: Test"};
        request.text = "Hello\n";
        return request;
    }

    // Sends on another thread while this one keeps reading the peer's reports, as a window would.
    static SmtpResult send(const SmtpRequest& request, lumarest::SmtpAbort* abort = nullptr,
                           const std::function<void()>& meanwhile = {}) {
        SmtpResult result;
        std::atomic<bool> done{false};
        std::thread sender([&] {
            result = lumarest::sendMail(request, abort);
            done = true;
        });
        if (meanwhile) meanwhile();
        while (!done)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        sender.join();
        return result;
    }

    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = m_folder.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
        return path;
    }

    SmtpPeer m_peer;
    QTemporaryDir m_folder;
};

} // namespace

// Would catch: a text changed on the way (dots at line starts eaten, blanks at line ends stripped,
// "=" or bytes beyond ASCII not encoded, lone CR line ends lost, a long line cut or left over the
// line limit), attachments out of order, a file name outside ASCII or with a quote garbled, or an
// empty file dropped.
TEST_F(SmtpTest, TextAndAttachmentsArriveExactly) {
    startPeer(QStringLiteral("plain"));
    SmtpRequest mail = request();
    mail.text = ".\n.x\n..\nTrailing blanks  \nTab\t\nA=B =3D\rLone CR line\r\n" + QByteArray(2000, 'y') +
                "\n" + QString::fromUtf8("Grüße ✓ 😀").toUtf8() + "\n" + QByteArray(75, 'z') + "=\n";
    QByteArray binary;
    for (int i = 0; i < 3000; ++i)
        binary += char(i % 256);
    const struct {
        QString name;
        QByteArray bytes;
    } files[] = {{QString::fromUtf8("Prüfbericht ✓.bin"), binary},
                 {QStringLiteral("say \"hi\".txt"), "hi\n"},
                 {QStringLiteral("empty.dat"), QByteArray()}};
    for (const auto& file : files)
        mail.attachments << lumarest::MailAttachment{
            writeFile(QStringLiteral("file%1").arg(&file - files), file.bytes), file.name};

    const SmtpResult result = send(mail);
    ASSERT_TRUE(result.sent()) << result.cause.toStdString();
    ASSERT_TRUE(m_peer.waitFor("message"));
    const QJsonObject parsed = m_peer.events("message").first().value("parsed").toObject();
    EXPECT_EQ(parsed.value("content_type").toString(), "multipart/mixed");
    EXPECT_LE(parsed.value("longest_line").toInt(), 78);
    const QJsonArray parts = parsed.value("parts").toArray();
    ASSERT_EQ(parts.size(), 4);
    const QJsonObject text = parts[0].toObject();
    EXPECT_EQ(text.value("type").toString(), "text/plain");
    EXPECT_EQ(text.value("charset").toString(), "utf-8");
    EXPECT_EQ(text.value("encoding").toString(), "quoted-printable");
    QByteArray expected = mail.text;
    expected.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
    EXPECT_EQ(SmtpPeer::payload(text), expected);
    for (int i = 0; i < 3; ++i) {
        const QJsonObject part = parts[i + 1].toObject();
        EXPECT_EQ(part.value("filename").toString(), files[i].name);
        EXPECT_EQ(part.value("encoding").toString(), "base64");
        EXPECT_EQ(SmtpPeer::payload(part), files[i].bytes) << files[i].name.toStdString();
    }
}

// Would catch: a text-only message wrapped in a multipart, or its text not the document's.
TEST_F(SmtpTest, ATextAloneIsAPlainTextMessage) {
    startPeer(QStringLiteral("plain"));
    const SmtpResult result = send(request());
    ASSERT_TRUE(result.sent()) << result.cause.toStdString();
    ASSERT_TRUE(m_peer.waitFor("message"));
    const QJsonObject parsed = m_peer.events("message").first().value("parsed").toObject();
    EXPECT_EQ(parsed.value("content_type").toString(), "text/plain");
    const QJsonArray parts = parsed.value("parts").toArray();
    ASSERT_EQ(parts.size(), 1);
    EXPECT_EQ(SmtpPeer::payload(parts[0].toObject()), "Hello\r\n");
    EXPECT_EQ(SmtpPeer::headerValues(m_peer.events("message").first(), "Subject"), QStringList{"Test"});
}

// Would catch: a server that never answers keeping the sender waiting for ever (no time-out on
// replies, none on the end of the data), a time-out reported as a success, or, once the time-out has
// passed, a second wait for the reply to QUIT (two time-outs in all).
TEST_F(SmtpTest, AServerThatStallsIsLeftAfterOneTimeOut) {
    constexpr int kIdleMs = 5000;
    const struct {
        const char* mode;
        const char* stallsAfter; // the peer's event from which it answers nothing
    } rows[] = {{"greetstall", "connection"}, {"endstall", "data-ended"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        SmtpPeer stalling;
        SmtpPeer::Options options;
        options.mode = row.mode;
        ASSERT_TRUE(stalling.start(options));
        SmtpRequest mail = request();
        mail.port = stalling.port();
        mail.idleTimeoutMs = kIdleMs;
        QElapsedTimer sinceStall;
        const SmtpResult result = send(mail, nullptr, [&] {
            ASSERT_TRUE(stalling.waitFor(row.stallsAfter));
            sinceStall.start();
        });
        EXPECT_EQ(result.outcome, SmtpResult::Failed);
        EXPECT_TRUE(result.cause.contains("stopped answering")) << result.cause.toStdString();
        // One time-out and the check's one-second beat, with room for a busy machine; waiting for
        // the reply to QUIT as well would take two time-outs.
        EXPECT_LT(sinceStall.elapsed(), kIdleMs * 17 / 10);
    }
}

// Would catch: an abort that waits for the server (here for ever) instead of ending the send.
TEST_F(SmtpTest, AnAbortEndsASendAtOnce) {
    startPeer(QStringLiteral("greetstall"));
    SmtpRequest mail = request();
    mail.idleTimeoutMs = 24 * 3600 * 1000;
    lumarest::SmtpAbort abort;
    const SmtpResult result = send(mail, &abort, [&] {
        ASSERT_TRUE(m_peer.waitFor("connection"));
        abort.abort();
    });
    EXPECT_EQ(result.outcome, SmtpResult::Aborted);
}

// Would catch: a connection made (or half a message sent) before finding that an attachment cannot
// be read, or a failure that does not name the file.
TEST_F(SmtpTest, AnAttachmentThatCannotBeReadFailsBeforeConnecting) {
    startPeer(QStringLiteral("plain"));
    const QString missing = m_folder.filePath(QStringLiteral("missing.txt"));
    for (const QString& path : {missing, m_folder.path()}) {
        SmtpRequest mail = request();
        mail.attachments << lumarest::MailAttachment{writeFile("readable.txt", "x"), "readable.txt"}
                         << lumarest::MailAttachment{path, "x.txt"};
        const SmtpResult result = send(mail);
        EXPECT_EQ(result.outcome, SmtpResult::Failed);
        EXPECT_TRUE(result.cause.contains(path)) << result.cause.toStdString();
    }
    EXPECT_TRUE(m_peer.events("connection").isEmpty());
}

// Would catch: a server name that is empty, or that would change the address (a path, a user or
// another port in it), taken to the network instead of refused.
TEST_F(SmtpTest, ServerNamesThatAreNoNamesAreRefused) {
    startPeer(QStringLiteral("plain"));
    for (const QString host : {"", "   ", "127.0.0.1/x", "user@127.0.0.1", "a b"}) {
        SmtpRequest mail = request();
        mail.host = host;
        const SmtpResult result = send(mail);
        EXPECT_EQ(result.outcome, SmtpResult::Failed) << host.toStdString();
        EXPECT_FALSE(result.cause.isEmpty());
    }
    EXPECT_TRUE(m_peer.events("connection").isEmpty());
}
