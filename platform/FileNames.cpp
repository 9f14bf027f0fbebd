#include "platform/FileNames.h"

#include <QDir>
#include <cstdlib>
#include <unistd.h>

#include "platform/TextCodec.h"

namespace lumarest {
namespace {

QString currentFolder() {
    char* folder = ::getcwd(nullptr, 0);
    if (!folder) return QDir::currentPath(); // removed under us: Qt's answer is as good as any
    const QString name = fileNameFromNative(QByteArray(folder));
    std::free(folder);
    return name;
}

} // namespace

QString fileNameFromNative(const QByteArray& bytes) {
    return textcodec::toQStringKeepingBytes(bytes);
}

QString absoluteFileName(const QString& fileName) {
    if (fileName.isEmpty()) return fileName;
    // QDir::cleanPath works on the text alone, so it keeps every character.
    return QDir::cleanPath(fileName.startsWith('/') ? fileName : currentFolder() + '/' + fileName);
}

} // namespace lumarest
