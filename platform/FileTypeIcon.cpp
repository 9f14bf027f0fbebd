/*
 * Finds a file's icon by its MIME type in the icon theme, after making sure a theme is named when
 * Qt has none. The theme lookup adds the icons subfolders of the user and XDG data folders to Qt's
 * search paths, then names the first of three themes that has an index.theme there.
 */
#include "platform/FileTypeIcon.h"

#include <QDir>
#include <QFileInfo>
#include <QMimeDatabase>

#include "platform/DesktopEntry.h"

namespace lumarest {
namespace {

// Outside a desktop session Qt knows no icon theme and looks for none in the desktop's folders:
// the usual desktop theme found there stands in.
void useDesktopIconTheme() {
    // checked is set before the search, so a search that finds no theme is not repeated; a theme
    // Qt already names skips all of it.
    static bool checked = false;
    if (checked || !QIcon::themeName().isEmpty()) return;
    checked = true;
    QStringList folders = QIcon::themeSearchPaths();
    QString dataDirs = qEnvironmentVariable("XDG_DATA_DIRS");
    // The XDG default data folders are used when the variable is unset or empty.
    if (dataDirs.isEmpty()) dataDirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString& folder : QStringList{userDataFolder()} + dataDirs.split(':', Qt::SkipEmptyParts))
        if (!folders.contains(folder + QStringLiteral("/icons")))
            folders << folder + QStringLiteral("/icons");
    QIcon::setThemeSearchPaths(folders);
    for (const QString& theme :
         {QStringLiteral("Adwaita"), QStringLiteral("breeze"), QStringLiteral("hicolor")}) {
        for (const QString& folder : std::as_const(folders)) {
            if (QFileInfo::exists(folder + '/' + theme + QStringLiteral("/index.theme"))) {
                QIcon::setThemeName(theme);
                return;
            }
        }
    }
}

} // namespace

QIcon fileTypeIcon(const QString& fileName) {
    if (!QFileInfo::exists(fileName)) return QIcon();
    useDesktopIconTheme();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(fileName);
    // The type's own icon name is tried before its generic one; the first name the theme knows
    // wins.
    for (const QString& name : {type.iconName(), type.genericIconName()}) {
        const QIcon icon = QIcon::fromTheme(name);
        if (!icon.isNull()) return icon;
    }
    return QIcon();
}

} // namespace lumarest
