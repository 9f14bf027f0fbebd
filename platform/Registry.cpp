#include "platform/Registry.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/StringList.h"
#include "platform/UserFiles.h"

namespace lumarest {
namespace {

const char* const kHeader = "Windows Registry Editor Version 5.00";

struct Value {
    QString name;
    Registry::ValueType type = Registry::ValueType::None;
    QString text; // the string, or the raw data of a type we do not interpret
    qint32 number = 0;
};

struct Key {
    QString path;
    QList<Value> values;

    Value* find(const QString& name) {
        for (auto& value : values)
            if (value.name.compare(name, Qt::CaseInsensitive) == 0) return &value;
        return nullptr;
    }
};

struct Store {
    QList<Key> keys;

    Key* find(const QString& path) {
        for (auto& key : keys)
            if (key.path.compare(path, Qt::CaseInsensitive) == 0) return &key;
        return nullptr;
    }
};

// --- the .reg text ---------------------------------------------------------------------------

QString quoted(const QString& text) {
    QString out = "\"";
    for (QChar c : text) {
        if (c == '\\' || c == '"') out += '\\';
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        if (c == '\r') {
            out += "\\r";
            continue;
        }
        out += c;
    }
    return out + '"';
}

// Reads a quoted text starting at pos (on the opening quote); moves pos past the closing quote.
std::optional<QString> unquote(const QString& line, qsizetype& pos) {
    if (pos >= line.size() || line[pos] != '"') return std::nullopt;
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        QChar c = line[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        if (c == '\\') {
            if (++pos >= line.size()) return std::nullopt;
            c = line[pos];
            out += c == 'n' ? QChar('\n') : c == 'r' ? QChar('\r') : c;
        } else {
            out += c;
        }
    }
    return std::nullopt; // no closing quote: a cut-off file
}

bool isHexDigit(QChar c) {
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::optional<Value> parseValue(const QString& line) {
    Value value;
    qsizetype pos = 0;
    if (line.startsWith('@')) {
        pos = 1;
    } else {
        auto name = unquote(line, pos);
        if (!name) return std::nullopt;
        value.name = *name;
    }
    if (pos >= line.size() || line[pos] != '=') return std::nullopt;
    const QString data = line.mid(pos + 1);
    if (data.startsWith('"')) {
        qsizetype dataPos = 0;
        auto text = unquote(data, dataPos);
        if (!text || dataPos != data.size()) return std::nullopt;
        value.type = Registry::ValueType::String;
        value.text = *text;
    } else if (data.startsWith("dword:", Qt::CaseInsensitive)) {
        // Hand-edited files often drop the leading zeros ("dword:4"); up to eight hex digits fit.
        const QString digits = data.mid(6);
        const bool allHex = std::all_of(digits.begin(), digits.end(), isHexDigit);
        if (digits.isEmpty() || digits.size() > 8 || !allHex) return std::nullopt;
        value.type = Registry::ValueType::Integer;
        value.number = static_cast<qint32>(digits.toUInt(nullptr, 16));
    } else if (data.contains(':')) {
        value.type = Registry::ValueType::Other; // hex data written by someone else: kept as it is
        value.text = data;
    } else {
        return std::nullopt;
    }
    return value;
}

std::optional<Store> parse(const QByteArray& bytes) {
    Store store;
    // Bytes that are not UTF-8 (a folder named in Latin-1, hand-edited text) are kept as they are,
    // as in the other data files.
    const QStringList lines = fromSystemCodePage(bytes).split('\n');
    bool headerSeen = false;
    Key* current = nullptr;
    for (QString line : lines) {
        if (line.endsWith('\r')) line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(';')) continue;
        if (!headerSeen) {
            if (line.trimmed() != kHeader && line.trimmed() != "REGEDIT4") return std::nullopt;
            headerSeen = true;
            continue;
        }
        if (line.startsWith('[')) {
            if (!line.endsWith(']') || line.size() < 3) return std::nullopt;
            const QString path = line.mid(1, line.size() - 2);
            current = store.find(path);
            if (!current) {
                store.keys.append(Key{path, {}});
                current = &store.keys.last();
            }
            continue;
        }
        auto value = parseValue(line);
        if (!value || !current) return std::nullopt;
        if (Value* existing = current->find(value->name))
            *existing = *value;
        else
            current->values.append(*value);
    }
    if (!headerSeen && !bytes.trimmed().isEmpty()) return std::nullopt;
    return store;
}

QByteArray serialise(const Store& store) {
    QString out = QString(kHeader) + "\r\n\r\n";
    for (const auto& key : store.keys) {
        out += "[" + key.path + "]\r\n";
        for (const auto& value : key.values) {
            out += value.name.isEmpty() ? QStringLiteral("@=") : quoted(value.name) + "=";
            switch (value.type) {
            case Registry::ValueType::String:
                out += quoted(value.text);
                break;
            case Registry::ValueType::Integer:
                out += QStringLiteral("dword:%1").arg(static_cast<quint32>(value.number), 8, 16, QChar('0'));
                break;
            default:
                out += value.text;
                break;
            }
            out += "\r\n";
        }
        out += "\r\n";
    }
    return toSystemCodePage(out);
}

// --- the file, under its lock ----------------------------------------------------------------

// The lock beside the settings file. A new lock belongs to whoever owns the settings file (or,
// before there is one, its folder), so that root running with a user's home leaves one the user can
// still open. Locking needs no right to write: a lock the user may only read serves as well.
class FileLock {
public:
    explicit FileLock(const QString& registryPath) {
        const QString lockPath = registryPath + ".lock";
        const QString owner =
            QFileInfo::exists(registryPath) ? registryPath : QFileInfo(registryPath).absolutePath();
        m_fd = createUserFile(lockPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner, owner);
        if (m_fd < 0 && errno == EEXIST) {
            const QByteArray name = QFile::encodeName(lockPath);
            m_fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
            if (m_fd < 0 && errno == EACCES) m_fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        }
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX) != 0) {
            const int error = errno;
            ::close(m_fd);
            m_fd = -1;
            errno = error;
        }
        if (m_fd < 0) m_error = errno;
    }
    ~FileLock() {
        if (m_fd >= 0) ::close(m_fd); // closing releases the lock
    }
    bool held() const { return m_fd >= 0; }
    // Why the lock could not be had (an errno value).
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

struct Stamp {
    QString path;
    qint64 inode = -1;
    qint64 size = -1;
    qint64 modifiedNs = -1;
    bool operator==(const Stamp&) const = default;
};

// The last store read by this process, reused while the file keeps its stamp.
struct Cache {
    Stamp stamp;
    Store store;
};
Cache& cache() {
    static Cache value;
    return value;
}

std::optional<Stamp> stampOf(const QString& path) {
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) return std::nullopt;
    return Stamp{path, static_cast<qint64>(info.st_ino), static_cast<qint64>(info.st_size),
                 static_cast<qint64>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

QString& initialStoreFile() {
    static QString value;
    return value;
}

// Writes the store whole; an existing file keeps its owner, group and mode, a new one is private
// to the owner of its folder.
bool save(const QString& path, const Store& store) {
    if (!writeUserFile(path, serialise(store), QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return false;
    if (auto stamp = stampOf(path)) cache() = Cache{*stamp, store};
    return true;
}

// The values of the initial store file, when one is named and can be read.
std::optional<Store> initialStore() {
    if (initialStoreFile().isEmpty()) return std::nullopt;
    QFile file(initialStoreFile());
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(file.readAll());
}

// Moves a damaged file aside, where it is kept and never overwritten, and starts a new store from
// the initial store file as on a first run, so one bad line does not leave the user with no
// settings at all. Says what happened in one line on stderr; returns the new store.
Store replaceDamaged(const QString& path) {
    const QString aside = path + ".damaged-" + QDateTime::currentDateTime().toString("yyyyMMdd-hhmmss-zzz");
    if (!QFile::rename(path, aside)) {
        std::fprintf(stderr,
                     "Lumarest: the settings file %s could not be read and could not be moved aside\n",
                     qPrintable(path));
        return Store{};
    }
    const std::optional<Store> fresh = initialStore();
    if (fresh && save(path, *fresh)) {
        std::fprintf(stderr,
                     "Lumarest: the settings file %s could not be read; it was kept as %s and new "
                     "settings were started from %s\n",
                     qPrintable(path), qPrintable(aside), qPrintable(initialStoreFile()));
        return *fresh;
    }
    std::fprintf(stderr, "Lumarest: the settings file %s could not be read; it was kept as %s\n",
                 qPrintable(path), qPrintable(aside));
    return Store{};
}

// Loads the store; the caller holds the lock. A damaged file is replaced (replaceDamaged).
Store load(const QString& path) {
    const auto stamp = stampOf(path);
    if (!stamp) return Store{};
    if (cache().stamp == *stamp) return cache().store;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "Lumarest: the settings file %s cannot be read\n", qPrintable(path));
        return Store{};
    }
    auto store = parse(file.readAll());
    file.close();
    if (!store) return replaceDamaged(path);
    cache() = Cache{*stamp, *store};
    return *store;
}

// Runs a read under the lock.
template <typename Result, typename Reader> Result withStore(Reader reader, Result fallback) {
    const QString path = registryFilePath();
    if (!QFileInfo::exists(path)) return reader(Store{});
    FileLock lock(path);
    if (!lock.held()) return fallback;
    return reader(load(path));
}

// The value a name holds in a key, read under the lock; none when either is missing or the lock
// cannot be had.
std::optional<Value> findValue(const QString& keyPath, const QString& name) {
    return withStore(
        [&](Store store) -> std::optional<Value> {
            Key* key = store.find(keyPath);
            Value* value = key ? key->find(name) : nullptr;
            if (!value) return std::nullopt;
            return *value;
        },
        std::optional<Value>());
}

// Runs a change under the lock and writes the store when the change says it changed something.
template <typename Changer> bool changeStore(Changer changer) {
    const QString path = registryFilePath();
    if (!makeUserFolder(QFileInfo(path).absolutePath())) return false;
    FileLock lock(path);
    if (!lock.held()) return false;
    Store store = load(path);
    bool changed = false;
    if (!changer(store, changed)) return false;
    return !changed || save(path, store);
}

QString rootName(RootKey root) {
    switch (root) {
    case RootKey::LocalMachine:
        return "HKEY_LOCAL_MACHINE";
    case RootKey::ClassesRoot:
        return "HKEY_CLASSES_ROOT";
    case RootKey::CurrentUser:
        break;
    }
    return "HKEY_CURRENT_USER";
}

bool isBelow(const QString& path, const QString& parent) {
    return path.size() > parent.size() + 1 && path.startsWith(parent, Qt::CaseInsensitive) &&
           path[parent.size()] == '\\';
}

// A key exists when it was written itself or any key below it was (its parent keys came with it).
bool hasKey(const Store& store, const QString& path) {
    for (const auto& key : store.keys)
        if (key.path.compare(path, Qt::CaseInsensitive) == 0 || isBelow(key.path, path)) return true;
    return false;
}

} // namespace

QString registryFilePath() {
    const QString overridden = qEnvironmentVariable("LUMAREST_REGISTRY");
    if (!overridden.isEmpty()) return overridden;
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (config.isEmpty()) config = QDir::homePath() + "/.config";
    return config + "/lumarest/registry.reg";
}

void setInitialStoreFile(const QString& path) {
    initialStoreFile() = path;
}

std::optional<RegistryProblem> registryProblem() {
    const QString path = registryFilePath();
    const QString folder = QFileInfo(path).absolutePath();
    const auto problem = [](const QString& file, int error) {
        return RegistryProblem{file, QString::fromLocal8Bit(std::strerror(error))};
    };
    if (!makeUserFolder(folder)) return problem(folder, errno);
    FileLock lock(path);
    if (!lock.held()) return problem(path + ".lock", lock.error());
    if (!QFileInfo::exists(path)) return std::nullopt;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return RegistryProblem{path, file.errorString()};
    file.readAll();
    if (file.error() != QFileDevice::NoError) return RegistryProblem{path, file.errorString()};
    return std::nullopt;
}

Registry::Registry(RootKey root) : m_root(root) {}

QString Registry::fullPath(const QString& path) const {
    QString relative = path;
    relative.replace('/', '\\');
    while (relative.startsWith('\\'))
        relative.remove(0, 1);
    while (relative.endsWith('\\'))
        relative.chop(1);
    return relative.isEmpty() ? rootName(m_root) : rootName(m_root) + "\\" + relative;
}

bool Registry::openKey(const QString& path, bool canCreate) {
    closeKey();
    const QString full = fullPath(path);
    bool exists = withStore([&](Store store) { return hasKey(store, full); }, false);
    if (!exists && canCreate) {
        exists = changeStore([&](Store& store, bool& changed) {
            if (!hasKey(store, full)) {
                store.keys.append(Key{full, {}});
                changed = true;
            }
            return true;
        });
    }
    if (exists) m_key = full;
    return exists;
}

void Registry::closeKey() {
    m_key.clear();
}

bool Registry::keyExists(const QString& path) const {
    const QString full = fullPath(path);
    return withStore([&](Store store) { return hasKey(store, full); }, false);
}

bool Registry::deleteKey(const QString& path) {
    const QString full = fullPath(path);
    return changeStore([&](Store& store, bool& changed) {
        const auto before = store.keys.size();
        store.keys.removeIf([&](const Key& key) {
            return key.path.compare(full, Qt::CaseInsensitive) == 0 || isBelow(key.path, full);
        });
        changed = store.keys.size() != before;
        return changed;
    });
}

Registry::ValueType Registry::valueType(const QString& name) const {
    const std::optional<Value> value = isOpen() ? findValue(m_key, name) : std::nullopt;
    return value ? value->type : ValueType::None;
}

std::optional<QString> Registry::readString(const QString& name) const {
    const std::optional<Value> value = isOpen() ? findValue(m_key, name) : std::nullopt;
    if (!value || value->type != ValueType::String) return std::nullopt;
    return value->text;
}

std::optional<qint32> Registry::readInteger(const QString& name) const {
    const std::optional<Value> value = isOpen() ? findValue(m_key, name) : std::nullopt;
    if (!value || value->type != ValueType::Integer) return std::nullopt;
    return value->number;
}

QStringList Registry::valueNames() const {
    if (!isOpen()) return {};
    return withStore(
        [&](Store store) {
            QStringList names;
            if (Key* key = store.find(m_key))
                for (const auto& value : key->values)
                    names << value.name;
            return names;
        },
        QStringList());
}

QStringList Registry::subKeyNames() const {
    if (!isOpen()) return {};
    return withStore(
        [&](Store store) {
            QStringList names;
            for (const auto& key : store.keys) {
                if (!isBelow(key.path, m_key)) continue;
                const QString name = key.path.mid(m_key.size() + 1).section('\\', 0, 0);
                if (!names.contains(name, Qt::CaseInsensitive)) names << name;
            }
            return names;
        },
        QStringList());
}

namespace {
bool writeValue(const QString& keyPath, const Value& newValue) {
    if (keyPath.isEmpty()) return false;
    return changeStore([&](Store& store, bool& changed) {
        Key* key = store.find(keyPath);
        if (!key) {
            store.keys.append(Key{keyPath, {}});
            key = &store.keys.last();
        }
        if (Value* existing = key->find(newValue.name)) {
            const QString keptName = existing->name;
            *existing = newValue;
            existing->name = keptName;
        } else {
            key->values.append(newValue);
        }
        changed = true;
        return true;
    });
}
} // namespace

bool Registry::writeString(const QString& name, const QString& value) {
    return writeValue(m_key, Value{name, ValueType::String, value, 0});
}

bool Registry::writeInteger(const QString& name, qint32 value) {
    return writeValue(m_key, Value{name, ValueType::Integer, QString(), value});
}

bool Registry::deleteValue(const QString& name) {
    if (!isOpen()) return false;
    return changeStore([&](Store& store, bool& changed) {
        Key* key = store.find(m_key);
        if (!key) return false;
        changed = key->values.removeIf([&](const Value& value) {
            return value.name.compare(name, Qt::CaseInsensitive) == 0;
        }) > 0;
        return changed;
    });
}

} // namespace lumarest
