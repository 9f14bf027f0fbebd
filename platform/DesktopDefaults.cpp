#include "platform/DesktopDefaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include "platform/DesktopEntry.h"
#include "platform/StringList.h"

namespace lumarest {
namespace {

const QString kEntryGroup = QStringLiteral("Desktop Entry");
const QString kDefaultsGroup = QStringLiteral("Default Applications");
const QString kMimeTypeKey = QStringLiteral("MimeType");

DesktopDefaults*& installedDefaults() {
    static DesktopDefaults* defaults = nullptr;
    return defaults;
}

// ---- The shared MIME database's globs --------------------------------------------------------------

struct Glob {
    int weight = 50;
    QString type;
    QString pattern;
    bool caseSensitive = false;
};

// The MIME database folders, the user's first.
QStringList mimeFolders() {
    QStringList folders{userDataFolder() + QStringLiteral("/mime")};
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& folder : dataDirs.split(':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(folder)) folders << QDir::cleanPath(folder) + QStringLiteral("/mime");
    return folders;
}

// The globs of one database folder ("weight:type:pattern[:flags]" lines of its globs2 file).
QList<Glob> readGlobs(const QString& mimeFolder) {
    QList<Glob> globs;
    QFile file(mimeFolder + QStringLiteral("/globs2"));
    if (!file.open(QIODevice::ReadOnly)) return globs;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        const QStringList fields = line.split(':');
        if (fields.size() < 3) continue;
        globs.append({fields[0].toInt(), fields[1], fields[2],
                      fields.size() > 3 && fields[3].split(',').contains(QStringLiteral("cs"))});
    }
    return globs;
}

bool globMatches(const Glob& glob, const QString& fileName, Qt::CaseSensitivity sensitivity) {
    const QString suffix = glob.pattern.mid(1);
    const bool simple = glob.pattern.startsWith('*') && !suffix.contains(QRegularExpression("[*?\\[]"));
    if (simple) return fileName.endsWith(suffix, sensitivity);
    // The name has no "/", so the path rules of the conversion do not matter.
    const QRegularExpression expression(QRegularExpression::wildcardToRegularExpression(glob.pattern),
                                        sensitivity == Qt::CaseSensitive
                                            ? QRegularExpression::NoPatternOption
                                            : QRegularExpression::CaseInsensitiveOption);
    return expression.match(fileName).hasMatch();
}

// The program's own types are named after the extension: letters, digits, "+", "-" and "." as
// they are (in small letters, as globs match without regard to case), other bytes as "_" and
// their hex digits.
QString ownTypeSuffix(const QString& extension) {
    QString suffix;
    const QByteArray bytes = extension.mid(extension.startsWith('.') ? 1 : 0).toLower().toUtf8();
    for (const char c : bytes) {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.')
            suffix += QLatin1Char(c);
        else
            suffix += '_' + QString::number(uchar(c), 16).rightJustified(2, '0');
    }
    return suffix;
}

QString ownPackagePath(const QString& extension) {
    return userDataFolder() + QStringLiteral("/mime/packages/lumarest-notepad-") + ownTypeSuffix(extension) +
           QStringLiteral(".xml");
}

QString xmlEscaped(const QString& text) {
    return text.toHtmlEscaped().replace('\'', QStringLiteral("&apos;"));
}

// A glob matching the extension literally: "[" would open a character class.
QString literalGlob(const QString& extension) {
    QString glob = QStringLiteral("*");
    for (const QChar c : extension)
        glob += c == '[' ? QStringLiteral("[[]") : QString(c);
    return glob;
}

// Defines the program's own type for the extension in the user's MIME database and rebuilds the
// database, once per extension.
bool installOwnMimeType(const QString& extension) {
    const QString package = ownPackagePath(extension);
    if (QFileInfo::exists(package) &&
        mimeTypesOfExtension(extension).contains(ownMimeTypeOfExtension(extension)))
        return true;
    const QString xml =
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
                       "  <mime-type type=\"%1\">\n"
                       "    <sub-class-of type=\"text/plain\"/>\n"
                       "    <comment>%2 document</comment>\n"
                       "    <glob pattern=\"%3\"/>\n"
                       "  </mime-type>\n"
                       "</mime-info>\n")
            .arg(ownMimeTypeOfExtension(extension), xmlEscaped(extension),
                 xmlEscaped(literalGlob(extension)));
    if (!QDir().mkpath(QFileInfo(package).absolutePath()) || !writeFileAtomically(package, xml.toUtf8()))
        return false;
    QProcess update;
    update.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    update.start(QStringLiteral("update-mime-database"), {userDataFolder() + QStringLiteral("/mime")});
    return update.waitForFinished(120000) && update.exitStatus() == QProcess::NormalExit &&
           update.exitCode() == 0;
}

// The extension's types, or the program's own type when the database knows none.
QStringList typesOrOwnType(const QString& extension) {
    const QStringList types = mimeTypesOfExtension(extension);
    return types.isEmpty() ? QStringList{ownMimeTypeOfExtension(extension)} : types;
}

// ---- Key files (desktop entries, mimeapps.list) ----------------------------------------------------

// The lines of a key file, changed key by key; every other line stays as it was.
class KeyFile {
public:
    // Reads the file; a missing file is an empty one. False when it cannot be read or is no key
    // file (not UTF-8 to its last byte, or a line that is neither a comment, a group header nor a
    // key).
    bool read(const QString& path) {
        m_path = path;
        m_lines.clear();
        m_exists = QFileInfo::exists(path);
        if (!m_exists) return true;
        QByteArray bytes;
        // Bad bytes anywhere, a character cut off at the end among them, make a file that could
        // not be written back whole.
        if (!readFileBytes(path, bytes) || !bytes.isValidUtf8()) return false;
        m_lines = QString::fromUtf8(bytes).split('\n');
        if (m_lines.last().isEmpty()) m_lines.removeLast();
        for (const QString& line : std::as_const(m_lines)) {
            const QString trimmed = line.trimmed();
            const bool header = trimmed.startsWith('[') && trimmed.endsWith(']');
            if (trimmed.isEmpty() || trimmed.startsWith('#') || header) continue;
            if (trimmed.indexOf('=') <= 0) return false;
        }
        m_original = m_lines;
        return true;
    }

    bool exists() const { return m_exists; }
    bool changed() const { return m_lines != m_original; }

    // A list value ("a;b;"), empty when the key is missing.
    QStringList list(const QString& group, const QString& key) const {
        const qsizetype line = keyLine(group, key);
        if (line < 0) return {};
        const QString value = m_lines[line].mid(m_lines[line].indexOf('=') + 1);
        QStringList items;
        for (const QString& item : value.split(';'))
            if (!item.trimmed().isEmpty()) items << item.trimmed();
        return items;
    }

    // Sets a list value; an empty list removes the key.
    void setList(const QString& group, const QString& key, const QStringList& items) {
        const QString line = key + '=' + items.join(';') + ';';
        const qsizetype existing = keyLine(group, key);
        if (existing >= 0) {
            if (items.isEmpty())
                m_lines.removeAt(existing);
            else
                m_lines[existing] = line;
            return;
        }
        if (items.isEmpty()) return;
        qsizetype header = groupLine(group);
        if (header < 0) {
            if (!m_lines.isEmpty() && !m_lines.last().trimmed().isEmpty()) m_lines << QString();
            m_lines << '[' + group + ']';
            header = m_lines.size() - 1;
        }
        // After the group's last key, before any blank lines that part it from the next group.
        qsizetype at = header + 1;
        for (qsizetype i = header + 1; i < m_lines.size() && !isHeader(m_lines[i]); ++i)
            if (!m_lines[i].trimmed().isEmpty()) at = i + 1;
        m_lines.insert(at, line);
    }

    bool write() const {
        if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) return false;
        return writeFileAtomically(m_path, (m_lines.join('\n') + '\n').toUtf8());
    }
    // Puts back the file as it was read.
    bool restore() const {
        KeyFile original = *this;
        original.m_lines = m_original;
        return original.write();
    }

private:
    static bool isHeader(const QString& line) {
        const QString trimmed = line.trimmed();
        return trimmed.startsWith('[') && trimmed.endsWith(']');
    }
    qsizetype groupLine(const QString& group) const {
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            if (m_lines[i].trimmed() == '[' + group + ']') return i;
        return -1;
    }
    qsizetype keyLine(const QString& group, const QString& key) const {
        const qsizetype header = groupLine(group);
        if (header < 0) return -1;
        for (qsizetype i = header + 1; i < m_lines.size() && !isHeader(m_lines[i]); ++i) {
            const qsizetype equals = m_lines[i].indexOf('=');
            if (equals > 0 && m_lines[i].left(equals).trimmed() == key) return i;
        }
        return -1;
    }

    QString m_path;
    QStringList m_lines;
    QStringList m_original;
    bool m_exists = false;
};

QString applicationEntryPath(const QString& id) {
    return userDataFolder() + QStringLiteral("/applications/") + id + QStringLiteral(".desktop");
}

QString mimeAppsListPath() {
    return userConfigFolder() + QStringLiteral("/mimeapps.list");
}

// Writes both files, the second only when the first was written; when the second fails the first
// is put back, so neither changes.
bool writeBoth(const KeyFile& first, const KeyFile& second) {
    if (first.changed() && !first.write()) return false;
    if (!second.changed() || second.write()) return true;
    if (first.changed()) first.restore();
    return false;
}

} // namespace

DesktopDefaults::~DesktopDefaults() = default;

QStringList mimeTypesOfExtension(const QString& extension) {
    const QString fileName = QStringLiteral("file") + extension;
    struct Match {
        QString type;
        int weight;
        qsizetype length;
    };
    // The shared MIME database's order: the name as it is against every pattern as written first
    // ("x.c" is C, never C++ through "*.C"); only when nothing matches so, the patterns that are
    // not case-sensitive without regard to case ("X.TXT").
    QList<Match> exactMatches;
    QList<Match> foldedMatches;
    QStringList typesWithoutGlobs; // "__NOGLOBS__" in a folder before hides a type's globs after it
    for (const QString& folder : mimeFolders()) {
        const QList<Glob> globs = readGlobs(folder);
        QStringList hiddenHere;
        for (const Glob& glob : globs) {
            if (glob.pattern == QStringLiteral("__NOGLOBS__")) {
                hiddenHere << glob.type;
                continue;
            }
            if (typesWithoutGlobs.contains(glob.type)) continue;
            const Match match{glob.type, glob.weight, glob.pattern.size()};
            if (globMatches(glob, fileName, Qt::CaseSensitive))
                exactMatches.append(match);
            else if (!glob.caseSensitive && globMatches(glob, fileName, Qt::CaseInsensitive))
                foldedMatches.append(match);
        }
        typesWithoutGlobs << hiddenHere;
    }
    const QList<Match>& matches = exactMatches.isEmpty() ? foldedMatches : exactMatches;
    int bestWeight = -1;
    qsizetype bestLength = -1;
    for (const Match& match : matches) {
        if (match.weight > bestWeight || (match.weight == bestWeight && match.length > bestLength)) {
            bestWeight = match.weight;
            bestLength = match.length;
        }
    }
    QStringList types;
    for (const Match& match : matches)
        if (match.weight == bestWeight && match.length == bestLength && !types.contains(match.type))
            types << match.type;
    return types;
}

QString ownMimeTypeOfExtension(const QString& extension) {
    return QStringLiteral("application/x-lumarest-notepad-") + ownTypeSuffix(extension);
}

bool XdgDesktopDefaults::registerApplication(const QString& id, const QString& name,
                                             const QString& program) {
    KeyFile existing;
    const QString path = applicationEntryPath(id);
    // The types it opens stay; an entry that cannot be read is written anew without them.
    const QStringList types = existing.read(path) ? existing.list(kEntryGroup, kMimeTypeKey) : QStringList();
    DesktopEntryKeys keys = {{QStringLiteral("Type"), QStringLiteral("Application")},
                             {QStringLiteral("Name"), name},
                             {QStringLiteral("Exec"), desktopEntryExec(program)},
                             {QStringLiteral("NoDisplay"), QStringLiteral("true")}};
    if (!types.isEmpty()) keys.append({kMimeTypeKey, types.join(';') + ';'});
    return writeDesktopEntry(path, keys, false);
}

bool XdgDesktopDefaults::takeExtension(const QString& id, const QString& extension) {
    KeyFile defaults;
    KeyFile entry;
    if (!defaults.read(mimeAppsListPath()) || !entry.read(applicationEntryPath(id)) || !entry.exists())
        return false;
    QStringList types = mimeTypesOfExtension(extension);
    if (types.isEmpty()) {
        if (!installOwnMimeType(extension)) return false;
        types = {ownMimeTypeOfExtension(extension)};
    }
    const QString desktopId = id + QStringLiteral(".desktop");
    QStringList entryTypes = entry.list(kEntryGroup, kMimeTypeKey);
    for (const QString& type : std::as_const(types)) {
        if (!entryTypes.contains(type)) entryTypes << type;
        QStringList applications = defaults.list(kDefaultsGroup, type);
        applications.removeAll(desktopId);
        applications.prepend(desktopId);
        defaults.setList(kDefaultsGroup, type, applications);
    }
    entry.setList(kEntryGroup, kMimeTypeKey, entryTypes);
    // The entry first: a default naming an entry that does not list the type is never written.
    return writeBoth(entry, defaults);
}

bool XdgDesktopDefaults::giveBackExtension(const QString& id, const QString& extension,
                                           const QStringList& keptExtensions) {
    KeyFile defaults;
    KeyFile entry;
    if (!defaults.read(mimeAppsListPath()) || !entry.read(applicationEntryPath(id))) return false;
    QStringList types = typesOrOwnType(extension);
    for (const QString& kept : keptExtensions)
        for (const QString& type : typesOrOwnType(kept))
            types.removeAll(type);
    const QString desktopId = id + QStringLiteral(".desktop");
    QStringList entryTypes = entry.list(kEntryGroup, kMimeTypeKey);
    for (const QString& type : std::as_const(types)) {
        entryTypes.removeAll(type);
        QStringList applications = defaults.list(kDefaultsGroup, type);
        if (applications.removeAll(desktopId) > 0) defaults.setList(kDefaultsGroup, type, applications);
    }
    if (entry.exists()) entry.setList(kEntryGroup, kMimeTypeKey, entryTypes);
    // The defaults first, so no default is left naming an entry that no longer lists the type.
    return writeBoth(defaults, entry);
}

DesktopDefaults& currentDesktopDefaults() {
    static XdgDesktopDefaults desktopDefaults;
    return installedDefaults() ? *installedDefaults() : desktopDefaults;
}

void installDesktopDefaults(DesktopDefaults* defaults) {
    installedDefaults() = defaults;
}

} // namespace lumarest
