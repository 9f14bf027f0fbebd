/*
 * Reads and edits an INI file as a list of text lines, holding no state but the file name. Every
 * call loads the whole file again and scans it, matching section and key names without regard to
 * case. Each change rewrites the whole file, so a change made between two calls is seen by the
 * next one. Lookups use the first matching section header and the first matching key inside it.
 */
#include "platform/IniFile.h"

#include <QFile>
#include <QFileInfo>

#include "platform/Application.h"
#include "platform/StringList.h"

namespace lumarest {
namespace {

// A trimmed line that starts with "[" and holds a "]" is a header: "[ Main ]x" gives close = 7,
// mid(1, 6) = " Main ", and the name "Main".
bool isSectionLine(const QString& line, QString* name = nullptr) {
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith('[')) return false;
    // Up to the last "]", so that a name holding "]" reads back whole.
    const auto close = trimmed.lastIndexOf(']');
    if (close < 0) return false;
    if (name) *name = trimmed.mid(1, close - 1).trimmed();
    return true;
}

// The key of a "key=value" line, or a null string for comments and other lines.
QString keyOfLine(const QString& line) {
    const QString trimmed = line.trimmed();
    if (trimmed.isEmpty() || trimmed.startsWith(';')) return QString();
    const auto equals = trimmed.indexOf('=');
    // A missing "=" (-1) and a leading "=" (0) both mean no key, so "=x" is not a key line.
    if (equals <= 0) return QString();
    return trimmed.left(equals).trimmed();
}

QString valueOfLine(const QString& line) {
    // Only called on lines that keyLine found, so an "=" is always there; `name = "a b"` reads
    // back as a b.
    QString value = line.mid(line.indexOf('=') + 1).trimmed();
    // As the Windows profile functions do, one pair of enclosing quotes is dropped.
    if (value.size() >= 2 &&
        ((value.startsWith('"') && value.endsWith('"')) || (value.startsWith('\'') && value.endsWith('\''))))
        value = value.mid(1, value.size() - 2);
    return value;
}

// The range [first line after the header, end) of a section, or first = -1 when missing.
std::pair<qsizetype, qsizetype> sectionRange(const QStringList& lines, const QString& section) {
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString name;
        // The first header with a matching name wins, and its section runs to the next header or
        // the end of the file.
        if (!isSectionLine(lines[i], &name) || !IniFile::sameName(name, section)) continue;
        qsizetype end = i + 1;
        while (end < lines.size() && !isSectionLine(lines[end]))
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

qsizetype keyLine(const QStringList& lines, const QString& section, const QString& key) {
    const auto [first, end] = sectionRange(lines, section);
    // The first >= 0 test stops the loop at once for a missing section, where first and end are
    // both -1.
    for (qsizetype i = first; first >= 0 && i < end; ++i)
        if (IniFile::sameName(keyOfLine(lines[i]), key)) return i;
    return -1;
}

} // namespace

bool IniFile::sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

IniFile::IniFile(const QString& fileName) : m_fileName(fileName) {
    // A path to a file that does not exist is accepted, since readLines treats it as empty.
    if (fileName.isEmpty() || QFileInfo(fileName).isDir())
        throw Exception(QStringLiteral("Cannot use \"%1\" as a settings file").arg(fileName));
}

QStringList IniFile::readLines() const {
    StringList lines;
    lines.loadFromFile(m_fileName); // a missing file has no lines
    return lines;
}

void IniFile::writeLines(const QStringList& lines) {
    // The whole text is rebuilt, encoded with toSystemCodePage and handed to writeFileAtomically;
    // a false result becomes the thrown Exception.
    if (!writeFileAtomically(m_fileName, toSystemCodePage(joinLines(lines))))
        throw Exception(QStringLiteral("Unable to write to %1").arg(m_fileName));
}

QString IniFile::readString(const QString& section, const QString& key, const QString& defaultValue) const {
    const QStringList lines = readLines();
    const auto index = keyLine(lines, section, key);
    return index < 0 ? defaultValue : valueOfLine(lines[index]);
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const {
    const QString text = readString(section, key, QString()).trimmed();
    bool ok = false;
    // "0x1F" reads as 31. A missing key gives an empty text, and text that is no number fails
    // toInt; both give the default.
    const int value =
        text.startsWith("0x", Qt::CaseInsensitive) ? text.mid(2).toInt(&ok, 16) : text.toInt(&ok);
    return ok ? value : defaultValue;
}

bool IniFile::readBool(const QString& section, const QString& key, bool defaultValue) const {
    // Any nonzero integer is true. A text such as "true" fails readInteger, so the default's 1 or
    // 0 decides.
    return readInteger(section, key, defaultValue ? 1 : 0) != 0;
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value) {
    QStringList lines = readLines();
    const QString line = key + "=" + value;
    // Three cases: an existing key's line is replaced, key spelling included; a key missing from
    // an existing section is added to that section; a missing section is added with its key at the
    // end of the file.
    if (const auto index = keyLine(lines, section, key); index >= 0) {
        lines[index] = line;
    } else if (const auto [first, end] = sectionRange(lines, section); first >= 0) {
        // After the section's last non-empty line, so a blank separator line stays last.
        qsizetype at = end;
        // For section lines "a=1", "", "" the scan steps back over both blanks, and the key goes
        // right after "a=1".
        while (at > first && lines[at - 1].trimmed().isEmpty())
            --at;
        lines.insert(at, line);
    } else {
        lines << "[" + section + "]" << line;
    }
    writeLines(lines);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value) {
    writeString(section, key, QString::number(value));
}

void IniFile::writeBool(const QString& section, const QString& key, bool value) {
    writeString(section, key, value ? "1" : "0");
}

QStringList IniFile::readSections() const {
    QStringList sections;
    for (const auto& line : readLines()) {
        QString name;
        if (isSectionLine(line, &name)) sections << name;
    }
    return sections;
}

QStringList IniFile::readSection(const QString& section) const {
    const QStringList lines = readLines();
    const auto [first, end] = sectionRange(lines, section);
    QStringList keys;
    for (qsizetype i = first; first >= 0 && i < end; ++i) {
        const QString key = keyOfLine(lines[i]);
        if (!key.isNull()) keys << key;
    }
    return keys;
}

bool IniFile::sectionExists(const QString& section) const {
    return sectionRange(readLines(), section).first >= 0;
}

bool IniFile::valueExists(const QString& section, const QString& key) const {
    return keyLine(readLines(), section, key) >= 0;
}

void IniFile::eraseSection(const QString& section) {
    QStringList lines = readLines();
    const auto [first, end] = sectionRange(lines, section);
    if (first < 0) return;
    // first - 1 is the header itself, so the header and every line up to the next header, blanks
    // included, go.
    lines.erase(lines.begin() + first - 1, lines.begin() + end);
    writeLines(lines);
}

void IniFile::deleteKey(const QString& section, const QString& key) {
    QStringList lines = readLines();
    const auto index = keyLine(lines, section, key);
    if (index < 0) return;
    // Only the first matching line is removed; a later duplicate in the same section is then what
    // reads find.
    lines.removeAt(index);
    writeLines(lines);
}

} // namespace lumarest
