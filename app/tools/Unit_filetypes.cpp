#include "tools/Unit_filetypes.h"

#include <optional>

#include "platform/DesktopDefaults.h"
#include "platform/Registry.h"

using lumarest::Registry;

const char* const FileClassName = "Lumarest.Notepad.File.Class";
const char* const FileClassDescription = "Lumarest Notepad Documents and Projects";

namespace {

const QString kApplicationName = QStringLiteral("Lumarest Notepad Professional");

// A key's default value as it was, put back when the other half of a change fails.
struct DefaultValue {
    Registry::ValueType type = Registry::ValueType::None;
    std::optional<QString> text;
    std::optional<qint32> number;
};

DefaultValue readDefaultValue(const Registry& key) {
    return {key.valueType(QString()), key.readString(QString()), key.readInteger(QString())};
}

void restoreDefaultValue(Registry& key, const DefaultValue& value) {
    if (value.text)
        key.writeString(QString(), *value.text);
    else if (value.number)
        key.writeInteger(QString(), *value.number);
    else if (value.type == Registry::ValueType::None)
        key.deleteValue(QString());
}

// Writes the default value of a key under HKEY_CLASSES_ROOT, creating the key; the value it had
// goes to `before`.
bool writeClassesRootDefault(Registry& key, const QString& path, const QString& value,
                             DefaultValue* before) {
    if (!key.openKey(path, true)) return false;
    if (before) *before = readDefaultValue(key);
    return key.writeString(QString(), value);
}

// A command-line argument between double quotes, as Windows programs split their command line:
// a quote inside is escaped with a backslash, and backslashes before a quote are doubled.
QString windowsQuoted(const QString& argument) {
    QString quoted = QStringLiteral("\"");
    int backslashes = 0;
    for (const QChar c : argument) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        quoted += QString(c == '"' ? backslashes * 2 + 1 : backslashes, '\\') + c;
        backslashes = 0;
    }
    return quoted + QString(backslashes * 2, '\\') + '"';
}

} // namespace

QString FileClassOpenCommand(const QString& program) {
    return windowsQuoted(program) + QStringLiteral(" \"%1\"");
}

bool WriteFileClass(const QString& program) {
    const QString className = QLatin1String(FileClassName);
    Registry registry(lumarest::RootKey::ClassesRoot);
    bool registered =
        writeClassesRootDefault(registry, className, QLatin1String(FileClassDescription), nullptr) &&
        writeClassesRootDefault(registry, className + QStringLiteral("\\shell\\Open\\command"),
                                FileClassOpenCommand(program), nullptr) &&
        writeClassesRootDefault(registry, className + QStringLiteral("\\DefaultIcon"), program, nullptr);
    registry.closeKey();
    // The desktop's entry is written also when the registry failed: files may still open.
    return lumarest::currentDesktopDefaults().registerApplication(className, kApplicationName, program) &&
           registered;
}

bool AssociateFileType(const QString& extension, QString& previousClass) {
    Registry key(lumarest::RootKey::ClassesRoot);
    DefaultValue before;
    if (!writeClassesRootDefault(key, extension, QLatin1String(FileClassName), &before)) return false;
    if (!lumarest::currentDesktopDefaults().takeExtension(QLatin1String(FileClassName), extension)) {
        restoreDefaultValue(key, before);
        return false;
    }
    previousClass = before.text.value_or(QString());
    return true;
}

bool RevertFileType(const QString& extension, const QString& previousClass,
                    const QStringList& keptExtensions) {
    Registry key(lumarest::RootKey::ClassesRoot);
    DefaultValue before;
    if (!writeClassesRootDefault(key, extension, previousClass, &before)) return false;
    if (!lumarest::currentDesktopDefaults().giveBackExtension(QLatin1String(FileClassName), extension,
                                                              keptExtensions)) {
        restoreDefaultValue(key, before);
        return false;
    }
    return true;
}

bool IsUsableExtension(const QString& extension) {
    if (extension.count('.') == extension.size()) return false; // empty, or dots only
    for (const QChar c : extension) {
        if (c.isSpace() || c.category() == QChar::Other_Control || QStringLiteral("\\/:*?\"<>|").contains(c))
            return false;
    }
    return true;
}
