#pragma once
#include <QFile>
#include <QString>
#include <functional>

namespace lumarest {

// Opens a file for reading only when it is a regular file. Anything else is refused: a named pipe
// would block the open and every read until some other program writes to it, and a device such as
// /dev/zero never ends. The name is opened without waiting for a writer and then examined through
// the open handle, so nothing can be swapped in between the check and the read. On failure the
// file stays closed, false is returned and *error (when given) says why.
bool openRegularFile(QFile& file, QString* error = nullptr);

// The bytes a file name stands for on disk: its UTF-8, and for each byte kept from a list or
// settings file that is not UTF-8 (see fromSystemCodePage), that byte. QFile::encodeName would turn
// such a byte into "?" and name another file.
QByteArray nativeFileName(const QString& fileName);

// Whether the name (links followed) is a regular file on disk, the name taken as nativeFileName
// gives it.
bool isRegularFile(const QString& fileName);

// Replaces a file's content whole: write() fills a temporary file beside it (beside a link's final
// target, so the link stays), which takes the file's place only once it was written whole and is
// on the disk; a failure never leaves half a file behind. An existing file that is not a regular
// file or that may not be written is refused, as the user protected it. An existing file keeps its
// permissions; a new one gets newFilePermissions where given, else those of any new file (0666
// less the umask). With directWriteFallback, a file whose folder takes no new file but which may
// itself be written is written in place instead. The name reaches the disk through nativeFileName.
// False on any failure.
bool replaceFileContent(const QString& path, const std::function<bool(QIODevice&)>& write,
                        QFileDevice::Permissions newFilePermissions = {}, bool directWriteFallback = false);

} // namespace lumarest
