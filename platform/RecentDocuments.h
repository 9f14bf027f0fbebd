#pragma once
#include <QString>

namespace lumarest {

// The desktop's list of recently used documents, which file choosers, launchers and the desktop's
// "recent" places show: $XDG_DATA_HOME/recently-used.xbel (by default ~/.local/share/...).
QString recentDocumentsFile();

// Puts a document (a full path) at the top of that list: adds its bookmark, or marks the existing
// one visited now, with this program counted among the applications that opened it. Every other
// bookmark and application is kept. The list is replaced whole through a temporary file, so a
// failed write never leaves half of it; a list that cannot be parsed is left alone. False when the
// list could not be updated.
bool addToRecentDocuments(const QString& fullPath);

} // namespace lumarest
