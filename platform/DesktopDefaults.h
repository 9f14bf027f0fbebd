#pragma once
#include <QString>
#include <QStringList>

namespace lumarest {

// The desktop's file associations, kept as freedesktop.org desktops keep them: an application is
// a desktop entry "<id>.desktop" in the user's applications folder; a file extension belongs to
// the MIME types whose file-name globs the shared MIME database gives it; the user's default
// application of a type is the first entry of its line in [Default Applications] of
// $XDG_CONFIG_HOME/mimeapps.list. Only the user's own folders are written, each file whole
// (temporary file, rename), with the lines of others kept.
class DesktopDefaults {
public:
    virtual ~DesktopDefaults();
    // Writes the application's desktop entry: its name, Exec starting the program on one file,
    // hidden from the menus, with the MIME types it already had. False when it cannot be written.
    virtual bool registerApplication(const QString& id, const QString& name, const QString& program) = 0;
    // Makes the application the default of the extension's MIME types (".txt"), before the
    // defaults there were, and adds the types to its entry. An extension the MIME database does
    // not know gets a type of the program's own (a glob in $XDG_DATA_HOME/mime/packages, the
    // database then rebuilt). False, with nothing changed, when a file cannot be read as its
    // format says or cannot be written.
    virtual bool takeExtension(const QString& id, const QString& extension) = 0;
    // Takes the application out of the defaults of the extension's types and out of its entry, so
    // the earlier default applies again; types that one of the kept extensions still needs stay.
    virtual bool giveBackExtension(const QString& id, const QString& extension,
                                   const QStringList& keptExtensions) = 0;
};

// The desktop's own files.
class XdgDesktopDefaults : public DesktopDefaults {
public:
    bool registerApplication(const QString& id, const QString& name, const QString& program) override;
    bool takeExtension(const QString& id, const QString& extension) override;
    bool giveBackExtension(const QString& id, const QString& extension,
                           const QStringList& keptExtensions) override;
};

// The MIME types of a file extension (".tar.gz") as the shared MIME database's globs give them
// (the user's database before the system's; globs matching the extension's own capitals before
// those matching it without regard to case, so ".c" is C and ".C" C++; the heaviest, then the
// longest glob wins); empty when no glob matches.
QStringList mimeTypesOfExtension(const QString& extension);
// The program's own MIME type for an extension that the database does not know.
QString ownMimeTypeOfExtension(const QString& extension);

// The associations in use: the desktop's own unless others are installed.
DesktopDefaults& currentDesktopDefaults();
// Installs other associations (tests install a recorder); nullptr puts the desktop's own back.
// The caller keeps ownership and uninstalls them before destroying them.
void installDesktopDefaults(DesktopDefaults* defaults);

} // namespace lumarest
