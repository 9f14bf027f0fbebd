#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace lumarest {

enum class RootKey { LocalMachine, ClassesRoot, CurrentUser };

// The settings store in place of the Windows registry: one text file in the .reg export syntax
// holding REG_SZ and REG_DWORD values, key and value names compared without regard to case.
// Every access takes a file lock and a write replaces the file atomically, so two running editors
// never lose each other's values. The file and its lock stay the user's (see UserFiles.h): a write
// keeps an existing file's owner, group and mode, and a new lock takes the settings file's owner.
// A file that cannot be parsed is moved aside, reported on stderr and never overwritten; the new
// store starts from the initial store file when one is named.
//
// The file is $LUMAREST_REGISTRY, or $XDG_CONFIG_HOME/lumarest/registry.reg.
QString registryFilePath();
// The settings an installation starts a user with, in the same syntax: a new store is started from
// them when a damaged one has been moved aside. Empty (the default): such a store starts empty.
void setInitialStoreFile(const QString& path);

// What keeps the store from being used: the file or folder that could not be made, locked or read,
// and the system's reason.
struct RegistryProblem {
    QString file;
    QString reason;
};
// Makes the store's folder, takes its lock and reads the file, as every access does; what failed,
// or nothing when the store can be used.
std::optional<RegistryProblem> registryProblem();

class Registry {
public:
    enum class ValueType { None, String, Integer, Other };

    explicit Registry(RootKey root);

    // Opens a key ("software\\Lumarest\\Notepad Engine"), creating it when asked; false when it
    // does not exist (and may not be created) or the store cannot be used.
    bool openKey(const QString& path, bool canCreate);
    void closeKey();
    bool isOpen() const { return !m_key.isEmpty(); }

    bool keyExists(const QString& path) const;
    // Removes a key with all its values and subkeys.
    bool deleteKey(const QString& path);

    // Reads of the open key's values: empty when missing, of another type, or no key is open.
    // The empty name is the key's default value.
    std::optional<QString> readString(const QString& name) const;
    std::optional<qint32> readInteger(const QString& name) const;
    ValueType valueType(const QString& name) const;
    bool valueExists(const QString& name) const { return valueType(name) != ValueType::None; }
    QStringList valueNames() const;
    QStringList subKeyNames() const;

    // Writes to the open key; false when no key is open or the store cannot be written.
    bool writeString(const QString& name, const QString& value);
    bool writeInteger(const QString& name, qint32 value);
    bool deleteValue(const QString& name);

private:
    QString fullPath(const QString& path) const;

    RootKey m_root;
    QString m_key; // full path of the open key, empty when none is open
};

} // namespace lumarest
