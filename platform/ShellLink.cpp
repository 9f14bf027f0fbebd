/*
 * Maps each shortcut place to a folder on this desktop and creates shortcuts there as desktop
 * entries. ShellLink::Execute hands the link to currentShellLinkWriter, which returns the
 * installed writer when one is set and otherwise a single static DesktopShellLinkWriter. That
 * writer makes sure the link's folder exists, then writes "<LinkName>.desktop" with the link's
 * target as its launcher command.
 */
#include "platform/ShellLink.h"

#include <QDir>
#include <QStandardPaths>

#include "platform/DesktopEntry.h"

namespace lumarest {
namespace {

// A function-local static, so the pointer is null before anything is installed; it is returned by
// reference so installShellLinkWriter can assign through it.
ShellLinkWriter*& installedWriter() {
    static ShellLinkWriter* writer = nullptr;
    return writer;
}

} // namespace

QString shellFolderPath(ShellFolder folder) {
    switch (folder) {
    case ShellFolder::Desktop:
        // The desktop folder of the user's XDG user directories, else ~/Desktop.
        return QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::DesktopLocation));
    case ShellFolder::StartMenu:
    case ShellFolder::Favorites:
        return userDataFolder() + QStringLiteral("/applications");
    case ShellFolder::SendTo:
        return userDataFolder() + QStringLiteral("/Thunar/sendto");
    }
    // Reached only for a value outside the four places, giving an empty path.
    return QString();
}

QString ShellLink::linkFilePath() const {
    return shellFolderPath(CreateIn) + '/' + LinkName + QStringLiteral(".desktop");
}

bool ShellLink::Execute() const {
    return currentShellLinkWriter().write(*this);
}

ShellLinkWriter::~ShellLinkWriter() = default;

bool DesktopShellLinkWriter::write(const ShellLink& link) {
    const QString folder = shellFolderPath(link.CreateIn);
    // Fails when the folder is missing unless CreatePath is set and mkpath succeeds; mkpath is
    // never tried when CreatePath is false.
    if (!QDir(folder).exists() && !(link.CreatePath && QDir().mkpath(folder))) return false;
    return writeDesktopEntry(link.linkFilePath(),
                             {{QStringLiteral("Type"), QStringLiteral("Application")},
                              {QStringLiteral("Name"), link.LinkName},
                              {QStringLiteral("Exec"), desktopEntryExec(link.LinkTarget)},
                              {QStringLiteral("Icon"), QStringLiteral("accessories-text-editor")},
                              {QStringLiteral("Terminal"), QStringLiteral("false")},
                              {QStringLiteral("Categories"), QStringLiteral("Utility;TextEditor;")}},
                             true);
}

ShellLinkWriter& currentShellLinkWriter() {
    static DesktopShellLinkWriter desktopWriter;
    return installedWriter() ? *installedWriter() : desktopWriter;
}

void installShellLinkWriter(ShellLinkWriter* writer) {
    installedWriter() = writer;
}

} // namespace lumarest
