#include "platform/NamedMutex.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lumarest {
namespace {

// The folder of the user's lock files: $XDG_RUNTIME_DIR, or else a folder of the user's own in the
// temporary folder. Anyone may create that predictable name first, so it is used only when it is a
// real folder (no link) owned by the user, and it is kept private (0700). Empty when it cannot be.
QString lockFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) return QDir().mkpath(runtime) ? runtime : QString();
    const QString folder = QDir::tempPath() + QStringLiteral("/lumarest-%1").arg(::getuid());
    const QByteArray name = QFile::encodeName(folder);
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return QString();
    struct stat info {};
    if (::lstat(name.constData(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::getuid())
        return QString();
    // A folder left by an earlier version with the default permissions is made private.
    if ((info.st_mode & 077) != 0 && ::chmod(name.constData(), 0700) != 0) return QString();
    return folder;
}

} // namespace

NamedMutex::NamedMutex(const QString& name) {
    const QString folder = lockFolder();
    if (folder.isEmpty()) return;
    m_path = folder + "/" + name + ".lock";
    // A link put in the lock file's place is not followed to a file elsewhere.
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) return;
    // Another holder keeps a shared lock too, so an exclusive try fails while one exists.
    m_alreadyExisted = ::flock(m_fd, LOCK_EX | LOCK_NB) != 0;
    ::flock(m_fd, LOCK_SH);
}

NamedMutex::~NamedMutex() {
    if (m_fd >= 0) ::close(m_fd);
}

} // namespace lumarest
