#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

namespace lumarest {

// Files the program keeps for the user in the user's own folders: the settings file and its lock,
// the desktop's recently-used list. Root running the program with a user's home (sudo -E) must leave
// them that user's, or the user's next runs can no longer read or lock them. An existing file keeps
// its owner, group and mode through a rewrite (replaceFileContent); a new file or folder takes the
// owner and group of what it is made beside (its folder, or the file it belongs to) where that is
// another user's. A user who may not give a file away keeps it, as before.

// Makes a folder and its missing parents, each new one owned like the folder it is made in; false
// (errno set) when one cannot be made or a file stands in the way.
bool makeUserFolder(const QString& folder);

// Creates a new, empty file with exactly these permissions (the umask aside), owned like ownedLike
// (a file or folder) where that belongs to another user. Returns the descriptor, open for reading
// and writing, or -1 with errno set (EEXIST when the name is taken, a link included).
int createUserFile(const QString& path, QFileDevice::Permissions permissions, const QString& ownedLike);

// Replaces a user file's content whole through a temporary file renamed over it: an existing file
// keeps its owner, group and mode; a new one (and its new folders) gets newFilePermissions and the
// owner of its folder. False when it could not be written; the file is then as it was.
bool writeUserFile(const QString& path, const QByteArray& bytes,
                   QFileDevice::Permissions newFilePermissions);

} // namespace lumarest
