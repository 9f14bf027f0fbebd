#pragma once
#include <QString>

namespace lumarest {

// The places a shortcut to a program can be made in.
enum class ShellFolder { Desktop, StartMenu, SendTo, Favorites };

// The folder of a place on this desktop: the XDG desktop folder; the user's applications folder
// ($XDG_DATA_HOME/applications) for the Start menu and for favourites, which desktops pin from
// menu entries; the file manager's Send To folder ($XDG_DATA_HOME/Thunar/sendto).
QString shellFolderPath(ShellFolder folder);

// A shortcut to a program: the desktop entry "<LinkName>.desktop" in the folder of its place,
// an executable launcher that starts LinkTarget with the file it is given.
class ShellLink {
public:
    QString LinkName;
    QString LinkTarget;
    ShellFolder CreateIn = ShellFolder::Desktop;
    // Missing folders are created.
    bool CreatePath = true;

    QString linkFilePath() const;
    // Creates the shortcut through the installed writer; false when it could not be written.
    bool Execute() const;
};

// The seam between the program and the desktop's shortcut folders.
class ShellLinkWriter {
public:
    virtual ~ShellLinkWriter();
    virtual bool write(const ShellLink& link) = 0;
};

// Writes the desktop entry into the folder.
class DesktopShellLinkWriter : public ShellLinkWriter {
public:
    bool write(const ShellLink& link) override;
};

// The writer in use: the desktop's own unless another is installed.
ShellLinkWriter& currentShellLinkWriter();
// Installs a writer (tests install a recorder); nullptr puts the desktop's own back. The caller
// keeps ownership and uninstalls it before destroying it.
void installShellLinkWriter(ShellLinkWriter* writer);

} // namespace lumarest
