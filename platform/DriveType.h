#pragma once
#include <QByteArray>
#include <QString>

namespace lumarest {

// The kind of drive a file lives on, numbered as the Windows drive-type query numbers them.
// On Linux the drive is the mounted file system that holds the file: a local disk is Fixed;
// network file systems are Remote, RAM file systems RamDisk, optical discs CdRom, and media the
// kernel flags as removable (or that the desktop mounts under /media) Removable.
enum class DriveType {
    Unknown = 0,
    NoRootDir = 1,
    Removable = 2,
    Fixed = 3,
    Remote = 4,
    CdRom = 5,
    RamDisk = 6
};

// The drive type of the file system holding the path. The file need not exist: the nearest existing
// folder above it decides. Symbolic links are followed to where the data really lives.
DriveType driveTypeOf(const QString& path);

// The mount table read by driveTypeOf, "/proc/self/mountinfo" unless set. Tests give a table of their
// own to place a folder on a network share or a removable drive; an empty name restores the default.
void setMountTableFile(const QString& path);

// The drive type of an absolute path with its links resolved, given the text of a mount table in
// the /proc/<pid>/mountinfo form. Unknown when no mount holds the path.
DriveType driveTypeFromMountTable(const QString& resolvedPath, const QByteArray& mountInfo);

} // namespace lumarest
