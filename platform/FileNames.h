#pragma once
#include <QByteArray>
#include <QString>

namespace lumarest {

// A name the system hands over as bytes (a command-line argument, the current folder) in the
// program's form: valid UTF-8 as its characters, every other byte kept so that nativeFileName
// (RegularFile.h) gives it back. QFile::decodeName would turn such a byte into U+FFFD, which names
// another file.
QString fileNameFromNative(const QByteArray& bytes);

// The name made absolute against the current folder and cleaned ("." and ".." resolved, doubled
// slashes gone), every byte of it kept. QFileInfo::absoluteFilePath takes a relative or unclean
// name through QFile::encodeName and loses the bytes that are not UTF-8. Empty stays empty.
QString absoluteFileName(const QString& fileName);

} // namespace lumarest
