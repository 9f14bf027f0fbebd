#pragma once
#include <QString>

namespace lumarest {

// The description of the file class that a file name's extension belongs to ("Text Document" for
// ".txt"): the class registered under HKEY_CLASSES_ROOT first (the extension's key names the class,
// whose key holds the description), then the desktop's MIME database. Empty when the name has no
// extension or neither knows it; errors give the empty text too and are never shown.
QString fileClassDescription(const QString& fileName);

} // namespace lumarest
