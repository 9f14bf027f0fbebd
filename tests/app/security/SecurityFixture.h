#pragma once
// Secure files on a real file system, checked against a second implementation of the format
// (securefile.py, run by Debian's python3).
#include <gtest/gtest.h>

#include <QApplication>
#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <ostream>

#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include "platform/MessageBox.h"
#include "support/ProgramFixture.h"
#include "support/TypeText.h"

namespace securitytest {

inline const QString kScript = QStringLiteral(LUMAREST_SOURCE_DIR "/tests/app/security/securefile.py");
inline const QString kGoldenFolder = QStringLiteral(LUMAREST_SOURCE_DIR "/tests/app/security/golden/");

// The second implementation's exit codes.
enum ScriptResult { ScriptDone = 0, ScriptNotSecure = 3, ScriptWrongPassword = 4, ScriptFailed = -1 };

// Runs securefile.py encrypt or decrypt with the password's bytes.
inline int runScript(const QString& action, const QByteArray& password, const QString& input,
                     const QString& output) {
    QProcess script;
    script.start(QStringLiteral("/usr/bin/python3"),
                 {kScript, action, QString::fromLatin1(password.toHex()), input, output});
    if (!script.waitForFinished(120000) || script.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "securefile.py did not finish: " << script.readAllStandardError().toStdString();
        return ScriptFailed;
    }
    return script.exitCode();
}

// The messages of the file operations, as the user reads them.
inline QString inputMessage(const char* action, const QString& path) {
    return QStringLiteral(
               "Lumarest Notepad will not preform %1 because the input file (\"%2\") could not be "
               "opened!")
        .arg(QLatin1String(action), path);
}
inline QString outputMessage(const char* action, const QString& path) {
    return QStringLiteral(
               "Lumarest Notepad will not preform %1 because the output file (\"%2\") could not be "
               "opened!")
        .arg(QLatin1String(action), path);
}
inline const QString kInputCaption = QStringLiteral("Cannot open input file!");
inline const QString kOutputCaption = QStringLiteral("Cannot open output file!");
inline const QString kNotSecureMessage = QStringLiteral(
    "This file has not encrypted with the Lumarest 1055 Encryption Engine.  Please use the same "
    "tool you used to encrypt the file!");
inline const QString kNotSecureCaption = QStringLiteral("File not encrypted!");
inline const QString kWrongPasswordMessage =
    QStringLiteral("Invalid Password!\n\nPlease specify the correct password and try again!");
inline const QString kWrongPasswordCaption = QStringLiteral("Invalid Password!");

using testsupport::typeInto;

// What a file holds and when it last changed, to see that a refused operation left it alone.
struct FileState {
    QByteArray bytes;
    QDateTime modified;
    bool operator==(const FileState&) const = default;
};
inline FileState stateOf(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return {file.readAll(), QFileInfo(path).lastModified()};
}

// An existing file from long ago, so that any write to it shows in its time.
inline QString oldFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size());
    EXPECT_TRUE(
        file.setFileTime(QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6)), QFileDevice::FileModificationTime));
    return QFileInfo(path).absoluteFilePath();
}

inline QStringList entriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                  QDir::Name);
}

// What a file is besides its bytes: what a replaced secure file must keep.
struct FileIdentity {
    uid_t owner = 0;
    gid_t group = 0;
    mode_t mode = 0;
    ino_t inode = 0;
    nlink_t links = 0;
    QByteArray acl, comment; // system.posix_acl_access, user.comment
    bool operator==(const FileIdentity&) const = default;
};

inline void PrintTo(const FileIdentity& identity, std::ostream* out) {
    *out << "owner " << identity.owner << ":" << identity.group << ", mode 0" << std::oct << identity.mode
         << std::dec << ", inode " << identity.inode << " with " << identity.links << " names, ACL "
         << identity.acl.toHex().constData() << ", user.comment \"" << identity.comment.constData() << "\"";
}

inline QByteArray attributeOf(const QString& path, const char* name) {
    char value[256];
    const ssize_t size = ::getxattr(QFile::encodeName(path).constData(), name, value, sizeof value);
    return size < 0 ? QByteArray() : QByteArray(value, size);
}

inline FileIdentity identityOf(const QString& path) {
    struct stat status {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &status), 0) << path.toStdString();
    return {status.st_uid,
            status.st_gid,
            mode_t(status.st_mode & 07777),
            status.st_ino,
            status.st_nlink,
            attributeOf(path, "system.posix_acl_access"),
            attributeOf(path, "user.comment")};
}

constexpr uid_t kNobody = 65534;
constexpr gid_t kNoGroup = 65534;
constexpr uid_t kDaemon = 1;

// An access ACL as the kernel stores it: user::rw-, user:daemon:r--, group::r--, mask::r--,
// other::---; the mode shows 0640.
inline QByteArray aclLettingDaemonRead() {
    const struct {
        quint16 tag, permissions;
        quint32 id;
    } entries[] = {{0x01, 6, 0xffffffff},
                   {0x02, 4, kDaemon},
                   {0x04, 4, 0xffffffff},
                   {0x10, 4, 0xffffffff},
                   {0x20, 0, 0xffffffff}};
    const quint32 version = 2;
    QByteArray acl(reinterpret_cast<const char*>(&version), sizeof version);
    for (const auto& entry : entries)
        acl.append(reinterpret_cast<const char*>(&entry.tag), 2)
            .append(reinterpret_cast<const char*>(&entry.permissions), 2)
            .append(reinterpret_cast<const char*>(&entry.id), 4);
    return acl;
}

// A file of another user as root finds it: nobody:nogroup, 0640 with an ACL entry, an extended
// attribute and a second name. Needs root; returns its identity.
inline FileIdentity makeOthersFile(const QString& path, const QByteArray& bytes, const QString& secondName) {
    oldFile(path, bytes);
    const QByteArray name = QFile::encodeName(path);
    const QByteArray acl = aclLettingDaemonRead();
    EXPECT_EQ(::chown(name.constData(), kNobody, kNoGroup), 0);
    EXPECT_EQ(
        ::setxattr(name.constData(), "system.posix_acl_access", acl.constData(), size_t(acl.size()), 0), 0);
    EXPECT_EQ(::setxattr(name.constData(), "user.comment", "kept", 4, 0), 0);
    EXPECT_EQ(::link(name.constData(), QFile::encodeName(secondName).constData()), 0);
    const FileIdentity identity = identityOf(path);
    EXPECT_EQ(identity.mode, mode_t(0640));
    return identity;
}

} // namespace securitytest
