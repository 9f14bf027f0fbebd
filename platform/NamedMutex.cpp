#include "platform/NamedMutex.h"

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace lumarest {

NamedMutex::NamedMutex(const QString& name) {
    QString folder = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (folder.isEmpty()) folder = QDir::tempPath() + QStringLiteral("/lumarest-%1").arg(::getuid());
    QDir().mkpath(folder);
    m_path = folder + "/" + name + ".lock";
    m_fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (m_fd < 0) return;
    // Another holder keeps a shared lock too, so an exclusive try fails while one exists.
    m_alreadyExisted = ::flock(m_fd, LOCK_EX | LOCK_NB) != 0;
    ::flock(m_fd, LOCK_SH);
}

NamedMutex::~NamedMutex() {
    if (m_fd >= 0) ::close(m_fd);
}

} // namespace lumarest
