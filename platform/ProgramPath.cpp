#include "platform/ProgramPath.h"

#include <QDir>
#include <QFileInfo>

namespace {
QString& overriddenFolder() {
    static QString folder;
    return folder;
}

QString withTrailingSlash(QString folder) {
    if (!folder.endsWith('/')) folder += '/';
    return folder;
}
} // namespace

QString ProgramFolder() {
    if (!overriddenFolder().isEmpty()) return overriddenFolder();
    static const QString executableFolder =
        withTrailingSlash(QFileInfo(QFileInfo("/proc/self/exe").symLinkTarget()).absolutePath());
    return executableFolder;
}

void SetProgramFolder(const QString& folder) {
    overriddenFolder() = folder.isEmpty() ? QString() : withTrailingSlash(QDir(folder).absolutePath());
}

QString GetProgramPath(const QString& relativePath) {
    QString relative = relativePath;
    relative.replace('\\', '/');
    return ProgramFolder() + relative;
}
