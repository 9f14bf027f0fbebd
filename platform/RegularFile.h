#pragma once
#include <QFile>
#include <QString>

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

} // namespace lumarest
