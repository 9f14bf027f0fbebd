/*
 * Finds the running program's folder from the /proc/self/exe link, with an override that tests
 * set. Every getter checks the override first, so a change takes effect at once.
 */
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

QString executableFile() {
    static const QString file = QFileInfo("/proc/self/exe").symLinkTarget();
    return file;
}
} // namespace

QString ProgramFolder() {
    if (!overriddenFolder().isEmpty()) return overriddenFolder();
    static const QString executableFolder = withTrailingSlash(QFileInfo(executableFile()).absolutePath());
    return executableFolder;
}

void SetProgramFolder(const QString& folder) {
    // A relative folder is made absolute against the current folder and given a trailing slash, so
    // joins neither double nor miss it.
    overriddenFolder() = folder.isEmpty() ? QString() : withTrailingSlash(QDir(folder).absolutePath());
}

QString GetProgramPath(const QString& relativePath) {
    QString relative = relativePath;
    relative.replace('\\', '/');
    return ProgramFolder() + relative;
}

QString ProgramFilePath() {
    if (!overriddenFolder().isEmpty()) return overriddenFolder() + QStringLiteral("LumarestNotepad");
    return executableFile();
}
