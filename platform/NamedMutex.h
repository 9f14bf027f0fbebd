#pragma once
#include <QString>

namespace lumarest {

// A named object held for the life of the process, seen by every running instance of the user:
// a lock file in $XDG_RUNTIME_DIR (without one, in a private folder of the user's in the temporary
// folder). Any number of holders may share it; the system releases it when the process ends.
class NamedMutex {
public:
    explicit NamedMutex(const QString& name);
    ~NamedMutex();
    NamedMutex(const NamedMutex&) = delete;
    NamedMutex& operator=(const NamedMutex&) = delete;

    bool isValid() const { return m_fd >= 0; }
    // Whether another holder had the object already when this one was created.
    bool alreadyExisted() const { return m_alreadyExisted; }
    QString path() const { return m_path; }

private:
    QString m_path;
    int m_fd = -1;
    bool m_alreadyExisted = false;
};

} // namespace lumarest
