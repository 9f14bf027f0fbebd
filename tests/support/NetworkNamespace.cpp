#include "support/NetworkNamespace.h"

#include <arpa/inet.h>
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

// Plain data only: the call comes from another file's static initializer, maybe before this file's
// own would have run.
bool entered = false;
const char* failedStep = "enterPrivateNetwork() was not called";
int failedErrno = 0;

bool fail(const char* step) {
    failedStep = step;
    failedErrno = errno;
    return false;
}

bool writeProcFile(const char* path, const QByteArray& text) {
    const int file = ::open(path, O_WRONLY | O_CLOEXEC);
    if (file < 0) return false;
    const bool written = ::write(file, text.constData(), size_t(text.size())) == text.size();
    ::close(file);
    return written;
}

} // namespace

bool enterPrivateNetwork() {
    if (geteuid() == 0) {
        // Root needs no user namespace, and keeps the other users a test may switch to (one
        // inside would know only this one).
        if (unshare(CLONE_NEWNET) != 0) return fail("unshare");
    } else {
        const uid_t uid = getuid();
        const gid_t gid = getgid();
        if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return fail("unshare");
        // This user is root inside, so the test may bind the mail port; its files stay its own.
        if (!writeProcFile("/proc/self/setgroups", "deny") && errno != ENOENT) return fail("setgroups");
        if (!writeProcFile("/proc/self/uid_map", "0 " + QByteArray::number(uid) + " 1"))
            return fail("uid_map");
        if (!writeProcFile("/proc/self/gid_map", "0 " + QByteArray::number(gid) + " 1"))
            return fail("gid_map");
    }
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return fail("socket");
    ifreq loopback{};
    std::strncpy(loopback.ifr_name, "lo", IFNAMSIZ - 1);
    const bool up = ioctl(socket, SIOCGIFFLAGS, &loopback) == 0 &&
                    (loopback.ifr_flags |= IFF_UP, ioctl(socket, SIOCSIFFLAGS, &loopback) == 0);
    if (!up) {
        fail("loopback up");
        ::close(socket);
        return false;
    }
    ::close(socket);
    entered = true;
    return true;
}

bool addPrivateAddress(const char* ipv4) {
    if (!entered) return false;
    ifreq request{};
    // An alias of the loopback interface: no driver is needed for it, unlike a dummy interface.
    std::strncpy(request.ifr_name, "lo:1", IFNAMSIZ - 1);
    auto* address = reinterpret_cast<sockaddr_in*>(&request.ifr_addr);
    address->sin_family = AF_INET;
    if (inet_pton(AF_INET, ipv4, &address->sin_addr) != 1) return fail("address");
    const int socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (socket < 0) return fail("socket");
    bool added = ioctl(socket, SIOCSIFADDR, &request) == 0;
    if (added) {
        inet_pton(AF_INET, "255.255.255.255", &address->sin_addr);
        added = ioctl(socket, SIOCSIFNETMASK, &request) == 0;
    }
    if (!added) fail("address on loopback");
    ::close(socket);
    return added;
}

bool inPrivateNetwork() {
    return entered;
}

QString privateNetworkError() {
    if (entered && failedErrno == 0) return QString();
    if (failedErrno == 0) return QString::fromLatin1(failedStep);
    return QStringLiteral("%1: %2").arg(QLatin1String(failedStep),
                                        QString::fromLocal8Bit(strerror(failedErrno)));
}

} // namespace testsupport
