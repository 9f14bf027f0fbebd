#pragma once
#include <QList>
#include <QPair>
#include <QString>

namespace lumarest {

// Desktop entries (freedesktop.org .desktop files), the desktop's launchers of programs.

// The Exec value that starts a program on one file: the program, a blank and %f, written as a
// key-file string (every backslash doubled again), so any path survives the desktop's parsing as
// one argument. The program stands bare where it holds no character the format reserves (a
// blank, a quote, "$", ...; % doubled); otherwise it goes between double quotes, with ", `, $ and
// backslash escaped inside them.
QString desktopEntryExec(const QString& program);

// The user's data and configuration folders of the XDG base directories ($XDG_DATA_HOME, else
// ~/.local/share; $XDG_CONFIG_HOME, else ~/.config), without a trailing "/".
QString userDataFolder();
QString userConfigFolder();

using DesktopEntryKeys = QList<QPair<QString, QString>>;
// Writes a [Desktop Entry] group with the keys in order, replacing the file whole (temporary file,
// rename) and creating its folder; an executable entry gets the execute permissions launchers
// need. False on any failure.
bool writeDesktopEntry(const QString& path, const DesktopEntryKeys& keys, bool executable);

} // namespace lumarest
