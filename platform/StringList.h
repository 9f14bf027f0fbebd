#pragma once
#include <QFileDevice>
#include <QString>
#include <QStringList>

namespace lumarest {

// Splits text into lines at CR LF, a lone CR and a lone LF. A final line without a line break is
// still a line, a final line break adds no empty line, and an empty line inside is an empty line.
QStringList splitLines(const QString& text);
// Joins lines with CR LF after every line, the last one included.
QString joinLines(const QStringList& lines);

// splitLines, then joinLines, for text given as 8-bit bytes in any code page: every line ended by
// CR LF, the bytes between the line breaks kept as they are.
QByteArray withCrLfAfterEveryLine(const QByteArray& bytes);

// Text in the system's ANSI code page (the locale's encoding, UTF-8), byte for byte: a byte that is
// not UTF-8 (a file name in another encoding, a last character cut off) comes back as the same byte
// (see textcodec::toQStringKeepingBytes).
QString fromSystemCodePage(const QByteArray& bytes);
QByteArray toSystemCodePage(const QString& text);

// An ordered list of text lines (duplicates allowed, not sorted) read from and written to plain
// text files in the system code page; lines the program did not change are written back as their
// very bytes.
class StringList : public QStringList {
public:
    using QStringList::QStringList;

    // Replaces the lines with those of the file; false on any failure, the lines then kept. Only a
    // regular file is read (see openRegularFile).
    bool loadFromFile(const QString& path);
    // Writes every line followed by CR LF, replacing the file whole; false on any failure.
    bool saveToFile(const QString& path) const;

    QString text() const { return joinLines(*this); }
    void setText(const QString& text) { QStringList::operator=(splitLines(text)); }
};

// Reads a file's bytes whole; false, with the bytes unchanged, on any failure. Only a regular file
// is read (see openRegularFile).
bool readFileBytes(const QString& path, QByteArray& bytes);

// Writes bytes to a file through a temporary file renamed over it, so a failed write never leaves
// half a file behind. A file that did not exist yet gets the given permissions, where any are
// given; an existing one keeps its own. Returns false on any failure.
bool writeFileAtomically(const QString& path, const QByteArray& bytes,
                         QFileDevice::Permissions newFilePermissions = {});

} // namespace lumarest
