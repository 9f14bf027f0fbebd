#include "platform/Shell.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QUrl>

namespace lumarest {
namespace {

Shell* installedShell = nullptr;

DesktopShell& desktopShell() {
    static DesktopShell shell;
    return shell;
}

// "https://host/...", "mailto:x@y": a scheme of two or more characters and a colon. Local paths
// never look like that here (they start with "/" or are relative names without a scheme).
bool isAddress(const QString& text) {
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
    return scheme.match(text).hasMatch();
}

// An executable file of that name in one of the PATH's folders. Only absolute folders count: an
// empty entry or "." would name the current folder, where anyone who can put a file may have
// planted a program of a well-known name.
QString findOnPath(const QString& name) {
    for (const QString& folder : qEnvironmentVariable("PATH").split(':', Qt::SkipEmptyParts)) {
        if (!QDir::isAbsolutePath(folder)) continue;
        const QFileInfo candidate(QDir(folder).filePath(name));
        if (candidate.isFile() && candidate.isExecutable()) return candidate.absoluteFilePath();
    }
    return QString();
}

// The full path of a file as the shell finds it: a bare name (no "/" in it) on the PATH alone, as
// a command would be found, never in the current or working folder; other relative names in the
// working folder (or the current one). Empty when there is no such file or folder.
QString locate(const QString& file, const QString& workingFolder) {
    if (!file.contains('/')) return findOnPath(file);
    QFileInfo info(file);
    if (info.isRelative()) {
        const QDir base(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder);
        info = QFileInfo(base.filePath(file));
    }
    return info.exists() ? info.absoluteFilePath() : QString();
}

int openInDesktop(const QUrl& url) {
    return QDesktopServices::openUrl(url) ? ShellSucceeded : SE_ERR_NOASSOC;
}

// The programs that come with Windows, asked for by their Windows names, and the desktop programs
// that do their work here, in the order they are looked for on the PATH.
struct WindowsProgram {
    const char* windowsName;
    QStringList standIns;
};

const WindowsProgram kWindowsPrograms[] = {
    {"notepad.exe", {"gnome-text-editor", "gedit", "mousepad", "kwrite"}},
    {"write.exe", {"lowriter", "abiword"}},
    {"clipbrd.exe", {"xclipboard"}},
    {"charmap.exe", {"gucharmap", "kcharselect"}},
    {"control.exe", {"gnome-control-center", "systemsettings", "xfce4-settings-manager"}},
    {"iexplore.exe", {"x-www-browser"}},
    {"mspaint.exe", {"kolourpaint", "pinta", "gimp"}},
    {"calc.exe", {"gnome-calculator", "kcalc", "galculator", "xcalc"}},
};

// The Windows file browser: the home folder in the desktop's file manager.
const char* const kExplorer = "explorer.exe";

// The desktop program standing in for a Windows program of that name (names compared without
// regard to case, as Windows does); empty when it is none of them or none of its stand-ins is
// installed.
QString standInFor(const QString& windowsName) {
    for (const WindowsProgram& program : kWindowsPrograms) {
        if (windowsName.compare(QLatin1String(program.windowsName), Qt::CaseInsensitive) != 0) continue;
        for (const QString& standIn : program.standIns) {
            const QString path = findOnPath(standIn);
            if (!path.isEmpty()) return path;
        }
        return QString();
    }
    return QString();
}

int open(const QString& file, const QStringList& arguments, const QString& workingFolder) {
    if (file.isEmpty()) return ERROR_FILE_NOT_FOUND;
    if (!workingFolder.isEmpty() && !QFileInfo(workingFolder).isDir()) return ERROR_PATH_NOT_FOUND;
    if (isAddress(file) && !QFileInfo::exists(file)) return openInDesktop(QUrl(file, QUrl::TolerantMode));

    QString path = locate(file, workingFolder);
    if (path.isEmpty() && file.compare(QLatin1String(kExplorer), Qt::CaseInsensitive) == 0)
        return openInDesktop(QUrl::fromLocalFile(QDir::homePath()));
    if (path.isEmpty()) path = standInFor(file);
    if (path.isEmpty()) return ERROR_FILE_NOT_FOUND;
    const QFileInfo info(path);
    if (info.isFile() && info.isExecutable()) {
        // An argument list, never a command line: names with blanks, quotes or ";" stay names.
        return QProcess::startDetached(path, arguments, workingFolder) ? ShellSucceeded
                                                                       : SE_ERR_ACCESSDENIED;
    }
    // A document or folder opens in the application the desktop associates with it.
    return openInDesktop(QUrl::fromLocalFile(path));
}

// The desktop has no search window of its own to name; its file browser on the folder has one.
int find(const QString& folder) {
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) return ERROR_PATH_NOT_FOUND;
    return openInDesktop(QUrl::fromLocalFile(QFileInfo(folder).absoluteFilePath()));
}

} // namespace

Shell::~Shell() = default;

int DesktopShell::execute(const QString& verb, const QString& file, const QStringList& arguments,
                          const QString& workingFolder) {
    // An empty verb is the default one, as on Windows.
    if (verb.isEmpty() || verb.compare(QLatin1String("open"), Qt::CaseInsensitive) == 0)
        return open(file, arguments, workingFolder);
    if (verb.compare(QLatin1String("find"), Qt::CaseInsensitive) == 0) return find(file);
    return SE_ERR_NOASSOC;
}

Shell& currentShell() {
    return installedShell ? *installedShell : desktopShell();
}

void installShell(Shell* shell) {
    installedShell = shell;
}

int shellOpen(const QString& fileOrAddress) {
    return currentShell().execute(QStringLiteral("open"), fileOrAddress, {}, QString());
}

int shellStart(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    return currentShell().execute(QStringLiteral("open"), program, arguments, workingFolder);
}

int shellFind(const QString& folder) {
    return currentShell().execute(QStringLiteral("find"), folder, {}, QString());
}

} // namespace lumarest
