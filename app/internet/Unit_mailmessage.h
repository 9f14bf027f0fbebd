#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>

#include "platform/Smtp.h"

// One mail as the send dialog and the account give it, turned into what goes to the server.

// What the user gave for one send: the account's values, the dialog's fields, the document's text
// and the attachments' paths.
struct MailMessage {
    QString Host;        // the account's "SMTP Server"
    QString FromAddress; // "E-Mail Address"
    QString FromName;    // "Account Holder"
    QString Username;    // "Login ID"
    QString Password;    // typed for this send only
    QString To, Cc, Bcc; // comma-separated addresses, as typed
    QString Subject;
    QByteArray Body;         // the document's text as UTF-8 bytes
    QStringList Attachments; // full paths
};

// The port every send goes to.
constexpr int SmtpPort = 25;

// A recipient text's entries: split at commas outside double quotes, blanks around each dropped,
// empty entries skipped. "\"Doe, Jane\" <jane@example.org>, bob@example.org" gives two.
QStringList SplitRecipients(const QString& text);
// The address to hand the server: the text inside "<...>" when there is one, else the entry.
QString AddressOf(const QString& entry);
// The text with every control character (CR, LF, tab, ...) turned into a blank: nothing typed or
// pasted can start another header line or command.
QString WithoutControls(const QString& text);

// A header field whose value is free text (Subject): printable ASCII is folded at blanks; other text
// goes as RFC 2047 encoded words (UTF-8), so that no line of it passes 78 characters.
QByteArray TextHeader(const QByteArray& name, const QString& value);
// A header field of addresses (From, To, Cc): the entries as typed, display names outside ASCII as
// encoded words, one entry per line when they do not fit on one.
QByteArray AddressHeader(const QByteArray& name, const QStringList& entries);
// One mailbox: the display name (quoted where it needs to be) and the address.
QString Mailbox(const QString& displayName, const QString& address);

// The request for the server: envelope (sender; To, Cc, Bcc recipients in this order), header
// (From, To, Cc, Subject, Date, Message-ID, never Bcc), text and attachments. False with the cause
// when the To text holds no address, or an entry too long for a header line (998 characters).
bool BuildMailRequest(const MailMessage& message, const QDateTime& now, lumarest::SmtpRequest* request,
                      QString* cause);
