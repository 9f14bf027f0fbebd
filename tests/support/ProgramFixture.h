#pragma once
#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testsupport {

// A fresh world for each test: a temporary program folder copied from data/ (with the built
// html plug-in), a temporary registry file and a temporary home with its XDG folders.
class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The temporary program folder, ending in "/".
    QString programFolder() const { return m_programFolder; }
    // A path inside the program folder ("Data/History/History.u").
    QString programPath(const QString& relative) const { return m_programFolder + relative; }
    // A scratch folder for the test's own documents, ending in "/".
    QString workFolder() const { return m_workFolder; }
    QString registryFile() const { return m_root.path() + "/registry.reg"; }
    QString homeFolder() const { return m_root.path() + "/home"; }

    // Writes bytes to a file (creating folders); returns its full path.
    static QString writeFile(const QString& path, const QByteArray& bytes);
    static QByteArray readFile(const QString& path);

private:
    QTemporaryDir m_root;
    QString m_programFolder;
    QString m_workFolder;
    QByteArray m_savedEnvironment[6];
};

// The program's initial data folder that each test copies: data/ of the source tree, or the copy
// named by the variable below (for a child test program that cannot reach the source tree).
inline constexpr const char* kDataFolderVariable = "LUMAREST_TEST_DATA_DIR";
QString initialDataFolder();

// Copies a folder tree; false on any failure.
bool copyTree(const QString& from, const QString& to);

} // namespace testsupport
