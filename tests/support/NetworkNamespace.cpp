#include "support/NetworkNamespace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace testsupport {
namespace {

bool writeProcFile(const char* path, const QByteArray& text) {
    const int fd = ::open(path, O_WRONLY);
    if (fd < 0) return false;
    const bool written = ::write(fd, text.constData(), size_t(text.size())) == text.size();
    ::close(fd);
    return written;
}

QString systemError(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
}

bool bringLoopbackUp(QString* why) {
    const int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        *why = systemError("socket");
        return false;
    }
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (up) {
        request.ifr_flags = short(request.ifr_flags | IFF_UP);
        up = ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    if (!up) *why = systemError("bringing up the loopback device");
    ::close(fd);
    return up;
}

bool enter(QString* why) {
    if (::geteuid() == 0) {
        if (::unshare(CLONE_NEWNET) != 0) {
            *why = systemError("unshare(CLONE_NEWNET)");
            return false;
        }
        return bringLoopbackUp(why);
    }
    // An ordinary user gets a user namespace of its own first, mapped to root in it as `unshare -r`
    // does, which allows the network namespace.
    const QByteArray uid = QByteArray::number(::geteuid());
    const QByteArray gid = QByteArray::number(::getegid());
    if (::unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) {
        *why = systemError("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
        return false;
    }
    if (!writeProcFile("/proc/self/setgroups", "deny") ||
        !writeProcFile("/proc/self/uid_map", "0 " + uid + " 1") ||
        !writeProcFile("/proc/self/gid_map", "0 " + gid + " 1")) {
        *why = systemError("mapping the user");
        return false;
    }
    return bringLoopbackUp(why);
}

} // namespace

bool enterPrivateNetwork(QString* why) {
    static QString reason;
    static const bool entered = enter(&reason);
    if (why) *why = reason;
    return entered;
}

} // namespace testsupport
