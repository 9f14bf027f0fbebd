#pragma once
#include <QIcon>
#include <QString>

namespace lumarest {

// The desktop's icon for a file: the icon of its MIME type (or of the type's generic kind) from
// the icon theme. Null when the file does not exist or the theme has no such icon.
QIcon fileTypeIcon(const QString& fileName);

} // namespace lumarest
