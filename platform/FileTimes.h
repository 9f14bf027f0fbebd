#pragma once
#include <QDateTime>
#include <QString>
#include <optional>

namespace lumarest {

// The three times a file system keeps of a file, in Coordinated Universal Time.
struct FileTimes {
    QDateTime lastAccess;
    QDateTime lastWrite;
    // None where the file system keeps no birth time.
    std::optional<QDateTime> creation;
};

// Opens the file for reading and reads its times; none when it cannot be opened (missing, no
// access).
std::optional<FileTimes> readFileTimes(const QString& fileName);

} // namespace lumarest
