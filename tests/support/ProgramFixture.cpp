/*
 * Gives each test its own program folder, home and registry inside one temporary folder. SetUp
 * copies the initial data, creates the home's XDG folders and a runtime folder, saves and then
 * overrides six environment variables, and last names the program folder through SetProgramFolder.
 * TearDown clears that name and puts each variable back.
 */
#include "support/ProgramFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <iterator>

#include "platform/ProgramPath.h"

namespace testsupport {
namespace {
// SetUp overrides these, and m_savedEnvironment keeps each one's earlier value at the same index,
// so the two must keep the same length.
const char* const kEnvironment[] = {"LUMAREST_REGISTRY", "HOME",          "XDG_CONFIG_HOME", "XDG_DATA_HOME",
                                    "XDG_RUNTIME_DIR",   "XDG_CACHE_HOME"};
constexpr int kEnvironmentCount = int(std::size(kEnvironment));
} // namespace

// Recreates every entry below from, hidden ones included, at the same relative path under to. The
// first failing mkpath or copy returns false and leaves a partial copy.
bool copyTree(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) return false;
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = to + "/" + QDir(from).relativeFilePath(source);
        if (it.fileInfo().isDir()) {
            if (!QDir().mkpath(target)) return false;
        } else if (!QFile::copy(source, target)) {
            return false;
        } else {
            // QFile::copy keeps the source's permissions, so owner write is added to let tests
            // change copies of read-only files.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
        }
    }
    return true;
}

QString initialDataFolder() {
    // An unset or empty variable falls back to the source tree's data folder.
    const QString copy = qEnvironmentVariable(kDataFolderVariable);
    return copy.isEmpty() ? QStringLiteral(LUMAREST_DATA_DIR) : copy;
}

void ProgramFixture::SetUp() {
    ASSERT_TRUE(m_root.isValid());
    for (int i = 0; i < kEnvironmentCount; ++i)
        m_savedEnvironment[i] = qgetenv(kEnvironment[i]);
    m_programFolder = m_root.path() + "/program/";
    m_workFolder = m_root.path() + "/work/";
    ASSERT_TRUE(copyTree(initialDataFolder(), m_programFolder));
    const QString builtPlugin = QStringLiteral(LUMAREST_BIN_DIR) + "/CodeBase/html.cbp";
    // Optional: when there is no built plug-in, or its copy fails, setup goes on without it.
    if (QFileInfo::exists(builtPlugin)) QFile::copy(builtPlugin, m_programFolder + "CodeBase/html.cbp");
    QDir().mkpath(m_workFolder);
    const QString home = homeFolder();
    QDir().mkpath(home + "/.config");
    QDir().mkpath(home + "/.local/share");
    QDir().mkpath(m_root.path() + "/run");
    // Owner-only access, as XDG_RUNTIME_DIR must have.
    QFile::setPermissions(m_root.path() + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("LUMAREST_REGISTRY", registryFile().toUtf8());
    qputenv("HOME", home.toUtf8());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toUtf8());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toUtf8());
    qputenv("XDG_RUNTIME_DIR", (m_root.path() + "/run").toUtf8());
    // Copies that in-place saves keep land in the test's own home.
    qputenv("XDG_CACHE_HOME", (home + "/.cache").toUtf8());
    SetProgramFolder(m_programFolder);
}

void ProgramFixture::TearDown() {
    // Cleared before the fixture's temporary folder is removed, so the program folder no longer
    // points into it.
    SetProgramFolder(QString());
    for (int i = 0; i < kEnvironmentCount; ++i) {
        // A null saved value means the variable was unset before the test, so it is removed rather
        // than set to empty.
        if (m_savedEnvironment[i].isNull())
            qunsetenv(kEnvironment[i]);
        else
            qputenv(kEnvironment[i], m_savedEnvironment[i]);
    }
}

QString ProgramFixture::writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // The failure is recorded, but the path is still returned and the test goes on.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
    return QFileInfo(path).absoluteFilePath();
}

QByteArray ProgramFixture::readFile(const QString& path) {
    QFile file(path);
    // A missing or unreadable file reads as empty bytes, the same as an empty file.
    if (!file.open(QIODevice::ReadOnly)) return QByteArray();
    return file.readAll();
}

} // namespace testsupport
