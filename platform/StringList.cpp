/*
 * Splits and joins CR LF text, converts it to and from the system code page, and reads and writes
 * whole files. loadFromFile reads the bytes, decodes them byte for byte and splits them into
 * lines. saveToFile joins the lines, encodes them and replaces the file atomically. A failure
 * leaves both the list and the file as they were.
 */
#include "platform/StringList.h"

#include "platform/FileWriter.h"
#include "platform/RegularFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace lumarest {

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines << text.mid(start, i - start);
        // CR directly followed by LF is one break, so the LF is skipped. Example: "a\r\n\nb" gives
        // "a", "", "b".
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Text after the last break becomes a line; a trailing break adds none.
    if (start < size) lines << text.mid(start);
    return lines;
}

QString joinLines(const QStringList& lines) {
    QString text;
    for (const auto& line : lines)
        text += line + "\r\n";
    return text;
}

QByteArray withCrLfAfterEveryLine(const QByteArray& bytes) {
    QByteArray text;
    // Room for the common case where only one CR LF is added, at the end.
    text.reserve(bytes.size() + 2);
    qsizetype start = 0;
    const qsizetype size = bytes.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n') continue;
        text.append(bytes.constData() + start, i - start).append("\r\n");
        if (c == '\r' && i + 1 < size && bytes[i + 1] == '\n') ++i;
        start = i + 1;
    }
    // Example: "a\rb" gives "a\r\nb\r\n".
    if (start < size) text.append(bytes.constData() + start, size - start).append("\r\n");
    return text;
}

QString fromSystemCodePage(const QByteArray& bytes) {
    return textcodec::toQStringKeepingBytes(bytes);
}

QByteArray toSystemCodePage(const QString& text) {
    return textcodec::fromQStringKeepingBytes(text);
}

bool readFileBytes(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!openRegularFile(file)) return false;
    QByteArray read = file.readAll();
    // readAll may return part of the file on error; checking first keeps the caller's bytes
    // unchanged.
    if (file.error() != QFileDevice::NoError) return false;
    bytes = std::move(read);
    return true;
}

bool StringList::loadFromFile(const QString& path) {
    QByteArray bytes;
    if (!readFileBytes(path, bytes)) return false;
    // The lines are replaced only after the whole read succeeded.
    QStringList::operator=(splitLines(fromSystemCodePage(bytes)));
    return true;
}

bool StringList::saveToFile(const QString& path) const {
    return writeFileAtomically(path, toSystemCodePage(text()));
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes,
                         QFileDevice::Permissions newFilePermissions) {
    // A short write makes the writer return false; the call's written flag is the result.
    return replaceFileContent(
               path, [&bytes](QIODevice& file) { return file.write(bytes) == bytes.size(); },
               newFilePermissions)
        .written;
}

} // namespace lumarest
