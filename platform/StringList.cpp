#include "platform/StringList.h"

#include "platform/RegularFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace lumarest {

QStringList splitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text[i];
        if (c != '\r' && c != '\n') continue;
        lines << text.mid(start, i - start);
        if (c == '\r' && i + 1 < size && text[i + 1] == '\n') ++i;
        start = i + 1;
    }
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
    if (start < size) text.append(bytes.constData() + start, size - start).append("\r\n");
    return text;
}

QString fromSystemCodePage(const QByteArray& bytes) {
    QStringDecoder decoder(QStringDecoder::System);
    return decoder.decode(bytes);
}

QByteArray toSystemCodePage(const QString& text) {
    QStringEncoder encoder(QStringEncoder::System);
    return encoder.encode(text);
}

bool readFileBytes(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!openRegularFile(file)) return false;
    QByteArray read = file.readAll();
    if (file.error() != QFileDevice::NoError) return false;
    bytes = std::move(read);
    return true;
}

bool StringList::loadFromFile(const QString& path) {
    QByteArray bytes;
    if (!readFileBytes(path, bytes)) return false;
    QStringList::operator=(splitLines(fromSystemCodePage(bytes)));
    return true;
}

bool StringList::saveToFile(const QString& path) const {
    return writeFileAtomically(path, toSystemCodePage(text()));
}

bool writeFileAtomically(const QString& path, const QByteArray& bytes,
                         QFileDevice::Permissions newFilePermissions) {
    const bool isNew = !QFileInfo::exists(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (isNew && newFilePermissions) file.setPermissions(newFilePermissions);
    // A write that fits the buffer only reaches the disk at the flush, and the commit would put the
    // file in place even when that failed (a full disk): the flush is checked first.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace lumarest
