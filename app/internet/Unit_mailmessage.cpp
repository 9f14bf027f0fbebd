#include "internet/Unit_mailmessage.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

namespace {

constexpr qsizetype kFoldAt = 78;     // where header lines are folded when they can be
constexpr qsizetype kLineLimit = 998; // what no line of a message may pass
// UTF-8 bytes per encoded word: 52 base64 characters, 64 in all, so that a line holding one, even the
// first after "Subject: ", stays within the 76 characters such lines may have.
constexpr qsizetype kEncodedBytes = 39;

bool isPrintableAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() >= 32 && c.unicode() < 127; });
}

// RFC 2047 encoded words (UTF-8, base64) for the text, separated by blanks: each whole characters
// only, so every word decodes by itself.
QByteArray encodedWords(const QString& text) {
    QByteArrayList words;
    QByteArray pending;
    for (qsizetype i = 0; i < text.size(); ++i) {
        qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QByteArray character = text.mid(i, length).toUtf8();
        i += length - 1;
        if (pending.size() + character.size() > kEncodedBytes) {
            words << "=?UTF-8?B?" + pending.toBase64() + "?=";
            pending.clear();
        }
        pending += character;
    }
    if (!pending.isEmpty() || words.isEmpty()) words << "=?UTF-8?B?" + pending.toBase64() + "?=";
    return words.join(' ');
}

// A header line folded before blanks so that its lines stay within 78 characters where the words
// allow it. A fold goes only before a blank that something other than a blank follows, and not
// before the value's first word: no line is blank alone, and the value does not begin with a blank
// (readers would show one). Unfolding (removing the CR LF) gives the line back exactly.
QByteArray fold(const QByteArray& line) {
    QList<qsizetype> foldPoints;
    bool inValue = false;
    for (qsizetype i = line.indexOf(':') + 1; i + 1 < line.size(); ++i) {
        if (line[i] != ' ')
            inValue = true;
        else if (inValue && line[i + 1] != ' ')
            foldPoints << i;
    }
    QByteArray folded;
    qsizetype lineStart = 0;
    qsizetype next = 0;
    while (line.size() - lineStart > kFoldAt && next < foldPoints.size()) {
        // The last point that keeps the line within the limit; a word too long for it gets a line
        // of its own.
        qsizetype foldAt = foldPoints[next++];
        while (next < foldPoints.size() && foldPoints[next] - lineStart <= kFoldAt)
            foldAt = foldPoints[next++];
        folded += line.mid(lineStart, foldAt - lineStart) + "\r\n";
        lineStart = foldAt;
    }
    return folded + line.mid(lineStart);
}

bool linesWithinLimit(const QByteArray& header) {
    const QByteArrayList lines = header.split('\n');
    return std::all_of(lines.begin(), lines.end(),
                       [](const QByteArray& line) { return line.size() <= kLineLimit; });
}

// The text of a quoted display name ("Doe, Jane" gives Doe, Jane); other names as they are.
QString unquoted(const QString& name) {
    if (name.size() < 2 || !name.startsWith(QLatin1Char('"')) || !name.endsWith(QLatin1Char('"')))
        return name;
    QString text;
    for (qsizetype i = 1; i + 1 < name.size(); ++i) {
        if (name[i] == QLatin1Char('\\') && i + 2 < name.size()) ++i;
        text += name[i];
    }
    return text;
}

// One entry of an address field as it goes into the header: a display name outside ASCII as
// encoded words, everything else as typed.
QByteArray headerEntry(const QString& entry) {
    const qsizetype open = entry.lastIndexOf(QLatin1Char('<'));
    if (open < 0 || isPrintableAscii(entry)) return entry.toUtf8();
    const QString name = entry.left(open).trimmed();
    // An address outside ASCII behind a plain name goes as typed.
    if (isPrintableAscii(name)) return entry.toUtf8();
    return encodedWords(unquoted(name)) + " <" + AddressOf(entry).toUtf8() + '>';
}

QByteArray messageId(const QString& fromAddress) {
    static const QRegularExpression hostName(QStringLiteral("^[A-Za-z0-9.-]+$"));
    QString domain = fromAddress.mid(fromAddress.lastIndexOf(QLatin1Char('@')) + 1);
    if (!fromAddress.contains(QLatin1Char('@')) || !hostName.match(domain).hasMatch())
        domain = QStringLiteral("lumarest.invalid");
    QByteArray random(16, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(random.data()), 4);
    return "Message-ID: <" + random.toHex() + '@' + domain.toLatin1() + '>';
}

} // namespace

QStringList SplitRecipients(const QString& text) {
    QStringList entries;
    QString current;
    bool quoted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted && c == QLatin1Char('\\') && i + 1 < text.size()) {
            current += c;
            current += text[++i];
            continue;
        }
        if (c == QLatin1Char('"')) quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            entries << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    entries << current.trimmed();
    entries.removeAll(QString());
    return entries;
}

QString AddressOf(const QString& entry) {
    const qsizetype open = entry.lastIndexOf(QLatin1Char('<'));
    const qsizetype close = entry.indexOf(QLatin1Char('>'), open + 1);
    if (open < 0 || close < 0) return entry.trimmed();
    return entry.mid(open + 1, close - open - 1).trimmed();
}

QString WithoutControls(const QString& text) {
    QString clean = text;
    for (QChar& c : clean)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return clean;
}

QByteArray TextHeader(const QByteArray& name, const QString& value) {
    // Readers take "=?" for the start of an encoded word and drop blanks before the value: such text
    // is encoded too, so that it reads back as typed.
    if (isPrintableAscii(value) && !value.contains(QLatin1String("=?")) &&
        !value.startsWith(QLatin1Char(' '))) {
        const QByteArray folded = fold(name + ": " + value.toLatin1());
        if (linesWithinLimit(folded)) return folded;
    }
    return fold(name + ": " + encodedWords(value));
}

QByteArray AddressHeader(const QByteArray& name, const QStringList& entries) {
    QByteArrayList values;
    for (const QString& entry : entries)
        values << headerEntry(entry);
    return fold(name + ": " + values.join(", "));
}

QString Mailbox(const QString& displayName, const QString& address) {
    if (displayName.isEmpty()) return address;
    static const QRegularExpression specials(QStringLiteral("[()<>\\[\\]:;@\\\\,.\"]"));
    QString name = displayName;
    if (name.contains(specials)) {
        name.replace(QLatin1Char('\\'), QLatin1String("\\\\"))
            .replace(QLatin1Char('"'), QLatin1String("\\\""));
        name = '"' + name + '"';
    }
    return name + QLatin1String(" <") + address + QLatin1Char('>');
}

bool BuildMailRequest(const MailMessage& message, const QDateTime& now, lumarest::SmtpRequest* request,
                      QString* cause) {
    const QStringList to = SplitRecipients(WithoutControls(message.To));
    const QStringList cc = SplitRecipients(WithoutControls(message.Cc));
    const QStringList bcc = SplitRecipients(WithoutControls(message.Bcc));
    request->recipients.clear();
    for (const QStringList* entries : {&to, &cc, &bcc})
        for (const QString& entry : *entries)
            if (const QString address = AddressOf(entry); !address.isEmpty())
                request->recipients << address.toUtf8();
    if (std::none_of(to.begin(), to.end(),
                     [](const QString& entry) { return !AddressOf(entry).isEmpty(); })) {
        *cause = QStringLiteral("There is no address in \"Send to\".");
        return false;
    }

    const QString fromAddress = AddressOf(WithoutControls(message.FromAddress));
    request->host = message.Host;
    request->port = SmtpPort;
    request->sender = fromAddress.toUtf8();
    request->headers = {
        AddressHeader("From", {Mailbox(WithoutControls(message.FromName).trimmed(), fromAddress)}),
        AddressHeader("To", to)};
    if (!cc.isEmpty()) request->headers << AddressHeader("Cc", cc);
    // Folding goes at blanks: an entry without any that passes a line's limit cannot be sent.
    const char* const fields[] = {"From", "Send to", "CC"};
    for (qsizetype i = 0; i < request->headers.size(); ++i) {
        if (linesWithinLimit(request->headers[i])) continue;
        *cause = QStringLiteral("An entry of \"%1\" is longer than a line of mail may be (%2 characters). "
                                "Separate addresses with commas.")
                     .arg(QLatin1String(fields[i]))
                     .arg(kLineLimit);
        return false;
    }
    request->headers << TextHeader("Subject", WithoutControls(message.Subject))
                     << "Date: " + now.toString(Qt::RFC2822Date).toLatin1() << messageId(fromAddress);
    request->text = message.Body;
    request->attachments.clear();
    for (const QString& path : message.Attachments)
        request->attachments << lumarest::MailAttachment{path, QFileInfo(path).fileName()};
    request->login = message.Username;
    request->password = message.Password;
    return true;
}
