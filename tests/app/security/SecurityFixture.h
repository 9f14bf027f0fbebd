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

} // namespace securitytest
