#pragma once
#include <QString>
#include <QStringList>

namespace lumarest {

// A Windows profile (INI) file: sections and keys found without regard to case, the order of
// lines kept, every write going through to the file at once. Binding to a path neither opens nor
// creates the file. Reads of a missing file or key give the default; a write that fails throws
// lumarest::Exception ("Unable to write to <file>"). A section header is read up to its last "]",
// its name without edge blanks.
class IniFile {
public:
    // Whether two section or key names name the same entry of the file (case is ignored).
    static bool sameName(const QString& a, const QString& b);

    // Throws lumarest::Exception when the path cannot name an INI file (empty, or a folder).
    explicit IniFile(const QString& fileName);

    QString fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key, const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;
    void writeString(const QString& section, const QString& key, const QString& value);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    QStringList readSections() const;
    // The keys of a section, in file order.
    QStringList readSection(const QString& section) const;
    bool sectionExists(const QString& section) const;
    bool valueExists(const QString& section, const QString& key) const;
    void eraseSection(const QString& section);
    void deleteKey(const QString& section, const QString& key);

private:
    QStringList readLines() const;
    void writeLines(const QStringList& lines);

    QString m_fileName;
};

} // namespace lumarest
