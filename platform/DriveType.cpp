#include "platform/DriveType.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSet>
#include <QStringList>

namespace lumarest {
namespace {

QString& mountTableOverride() {
    static QString path;
    return path;
}

QSet<QString> typeSet(const char* names) {
    const QStringList list = QString::fromLatin1(names).split(' ', Qt::SkipEmptyParts);
    return QSet<QString>(list.begin(), list.end());
}

// File systems reached over a network (FUSE ones by their subtype).
const QSet<QString>& networkFileSystems() {
    static const QSet<QString> types = typeSet(
        "nfs nfs4 cifs smb3 smbfs ncpfs afs coda 9p ceph glusterfs lustre davfs fuse.sshfs fuse.rclone "
        "fuse.s3fs fuse.davfs2 fuse.curlftpfs fuse.gvfsd-fuse fuse.glusterfs fuse.ceph fuse.smbnetfs");
    return types;
}

// File systems held in memory; what is written there is gone at the next start.
const QSet<QString>& ramFileSystems() {
    static const QSet<QString> types = typeSet("tmpfs ramfs devtmpfs");
    return types;
}

const QSet<QString>& opticalFileSystems() {
    static const QSet<QString> types = typeSet("iso9660 udf");
    return types;
}

// Kernel file systems that hold no documents at all.
const QSet<QString>& pseudoFileSystems() {
    static const QSet<QString> types =
        typeSet("proc sysfs devpts cgroup cgroup2 securityfs debugfs tracefs "
                "pstore bpf configfs mqueue hugetlbfs fusectl binfmt_misc autofs");
    return types;
}

// Mount table fields escape blanks, tabs, line feeds and backslashes as three octal digits.
QString unescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int code = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok) {
                out += char(code);
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromLocal8Bit(out);
}

struct MountEntry {
    QString mountPoint;
    QString type;
    QString source;
    QString device; // "major:minor"
};

QList<MountEntry> parseMountInfo(const QByteArray& mountInfo) {
    QList<MountEntry> entries;
    for (const QByteArray& line : mountInfo.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        const qsizetype separator = fields.indexOf("-");
        if (fields.size() < 7 || separator < 6 || separator + 2 >= fields.size()) continue;
        entries.append({unescapeMountField(fields[4]), QString::fromLatin1(fields[separator + 1]),
                        unescapeMountField(fields[separator + 2]), QString::fromLatin1(fields[2])});
    }
    return entries;
}

bool holds(const QString& mountPoint, const QString& path) {
    if (mountPoint == "/") return path.startsWith('/');
    return path == mountPoint || path.startsWith(mountPoint + '/');
}

bool readsOne(const QString& flagFile) {
    QFile file(flagFile);
    return file.open(QIODevice::ReadOnly) && file.readAll().trimmed() == "1";
}

// The kernel flags removable media (card readers, USB sticks) on the whole device; a partition
// inherits the flag from its parent device.
bool isRemovableDevice(const QString& device) {
    if (device.isEmpty() || device.startsWith("0:")) return false;
    const QString node = "/sys/dev/block/" + device;
    return readsOne(node + "/removable") || readsOne(node + "/../removable");
}

// Where the desktop mounts media plugged in by the user.
bool isMediaMountPoint(const QString& mountPoint) {
    return mountPoint.startsWith("/media/") || mountPoint.startsWith("/run/media/");
}

DriveType typeOf(const MountEntry& entry) {
    const QString& type = entry.type;
    if (networkFileSystems().contains(type)) return DriveType::Remote;
    if (ramFileSystems().contains(type)) return DriveType::RamDisk;
    if (opticalFileSystems().contains(type)) return DriveType::CdRom;
    if (pseudoFileSystems().contains(type)) return DriveType::Unknown;
    // A network share mounted by its address, whatever the file system calls itself.
    if (entry.source.startsWith("//") || (!entry.source.startsWith("/dev/") && entry.source.contains(":/")))
        return DriveType::Remote;
    if (isMediaMountPoint(entry.mountPoint) || isRemovableDevice(entry.device)) return DriveType::Removable;
    return DriveType::Fixed;
}

// The path itself when it exists, else its nearest existing folder, with links resolved.
QString resolvedExistingPath(const QString& path) {
    QFileInfo info(QDir::cleanPath(QFileInfo(path).absoluteFilePath()));
    while (!info.exists()) {
        const QString parent = info.absolutePath();
        if (parent == info.absoluteFilePath()) break;
        info.setFile(parent);
    }
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

} // namespace

DriveType driveTypeFromMountTable(const QString& resolvedPath, const QByteArray& mountInfo) {
    const QList<MountEntry> entries = parseMountInfo(mountInfo);
    // The longest mount point holding the path wins; of equal ones the last, as later mounts hide
    // earlier ones on the same folder.
    const MountEntry* best = nullptr;
    for (const MountEntry& entry : entries) {
        if (!holds(entry.mountPoint, resolvedPath)) continue;
        if (!best || entry.mountPoint.size() >= best->mountPoint.size()) best = &entry;
    }
    return best ? typeOf(*best) : DriveType::Unknown;
}

void setMountTableFile(const QString& path) {
    mountTableOverride() = path;
}

DriveType driveTypeOf(const QString& path) {
    if (path.isEmpty()) return DriveType::NoRootDir;
    const QString tableFile =
        mountTableOverride().isEmpty() ? QStringLiteral("/proc/self/mountinfo") : mountTableOverride();
    QFile table(tableFile);
    if (!table.open(QIODevice::ReadOnly)) return DriveType::Unknown;
    return driveTypeFromMountTable(resolvedExistingPath(path), table.readAll());
}

} // namespace lumarest
