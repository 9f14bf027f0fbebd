#include "platform/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/StringList.h"

namespace lumarest {
namespace {

QString folderFromEnvironment(const char* variable, const QString& fallbackBelowHome) {
    QString folder = qEnvironmentVariable(variable);
    // Relative paths are invalid in the base directories and are ignored, as desktops do.
    if (folder.isEmpty() || !QDir::isAbsolutePath(folder)) folder = QDir::homePath() + fallbackBelowHome;
    return QDir::cleanPath(folder);
}

// Characters that make an argument of an Exec value need quotes; control characters are quoted
// too, so that nothing in the path can be taken for a separator.
bool needsQuotes(const QString& argument) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    for (const QChar c : argument)
        if (reserved.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7f) return true;
    return argument.isEmpty();
}

} // namespace

QString desktopEntryExec(const QString& program) {
    // Unquoted wherever the format allows: tools that take the first word of the value as the
    // program (xdg-open outside the big desktops) cannot read a quoted path.
    const bool quote = needsQuotes(program);
    QString exec = quote ? QStringLiteral("\"") : QString();
    for (const QChar c : program) {
        if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) exec += '\\';
        exec += c;
        if (c == '%') exec += '%';
    }
    if (quote) exec += '"';
    exec += QStringLiteral(" %f");
    // The key-file layer reads escapes before the Exec layer sees the quotes.
    QString value;
    for (const QChar c : exec) {
        if (c == '\\')
            value += QStringLiteral("\\\\");
        else if (c == '\n')
            value += QStringLiteral("\\n");
        else if (c == '\t')
            value += QStringLiteral("\\t");
        else if (c == '\r')
            value += QStringLiteral("\\r");
        else
            value += c;
    }
    return value;
}

QString userDataFolder() {
    return folderFromEnvironment("XDG_DATA_HOME", QStringLiteral("/.local/share"));
}

QString userConfigFolder() {
    return folderFromEnvironment("XDG_CONFIG_HOME", QStringLiteral("/.config"));
}

bool writeDesktopEntry(const QString& path, const DesktopEntryKeys& keys, bool executable) {
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) return false;
    QByteArray text = "[Desktop Entry]\n";
    for (const auto& [key, value] : keys)
        text += key.toUtf8() + '=' + value.toUtf8() + '\n';
    const auto readable =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const auto runnable = QFileDevice::ExeOwner | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    if (!writeFileAtomically(path, text, executable ? readable | runnable : readable)) return false;
    // An existing entry keeps its permissions through the rewrite; a launcher must be executable.
    return !executable || QFile::setPermissions(path, QFile::permissions(path) | runnable);
}

} // namespace lumarest
