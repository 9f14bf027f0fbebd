#include "platform/FileClassDescription.h"

#include <QFileInfo>
#include <QMimeDatabase>

#include "platform/Registry.h"

namespace lumarest {
namespace {

// The extension with its dot: the text from the last dot of the file part, empty when none.
QString extensionOf(const QString& fileName) {
    const QString filePart = fileName.mid(fileName.lastIndexOf('/') + 1);
    const qsizetype dot = filePart.lastIndexOf('.');
    return dot < 0 ? QString() : filePart.mid(dot);
}

// The default value of a key under HKEY_CLASSES_ROOT; each key is opened by a registry object of
// its own, never created.
QString classesRootDefault(const QString& key) {
    Registry registry(RootKey::ClassesRoot);
    if (!registry.openKey(key, false)) return QString();
    return registry.readString(QString()).value_or(QString());
}

QString registeredDescription(const QString& extension) {
    const QString className = classesRootDefault(extension);
    if (className.isEmpty()) return QString();
    return classesRootDefault(className);
}

// Only the extension counts, as it does for the registry: "notes.txt" and ".txt" alike.
QString mimeDescription(const QString& extension) {
    const QList<QMimeType> types = QMimeDatabase().mimeTypesForFileName("file" + extension);
    return types.isEmpty() ? QString() : types.first().comment();
}

} // namespace

QString fileClassDescription(const QString& fileName) {
    const QString extension = extensionOf(fileName);
    // A lone dot names no class; a backslash would make the registry read it as a key path.
    if (extension.size() < 2 || extension.contains('\\')) return QString();
    const QString registered = registeredDescription(extension);
    return registered.isEmpty() ? mimeDescription(extension) : registered;
}

} // namespace lumarest
