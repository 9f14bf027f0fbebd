#pragma once
// The desktop as GLib sees it, private to each test: a program folder whose name holds blanks, a
// quote, a dollar sign and an accent (or another name a test gives), with a stand-in
// "LumarestNotepad" that writes down the arguments it is started with; no session bus; the
// desktop's own tools (gio, update-mime-database) run against the test's home and XDG folders.
// The machine's installed applications and defaults stay out: the system data folders hold only
// the system's MIME database, the system configuration folders nothing.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include "ToolsFixture.h"
#include "platform/Registry.h"
#include "tools/Form_setupfiletypes.h"

namespace toolstest {

inline const QString kClassEntry = QStringLiteral("Lumarest.Notepad.File.Class.desktop");
inline const QString kClassName = QStringLiteral("Lumarest.Notepad.File.Class");
inline const QString kUpdateCaption = QStringLiteral("Erros while updateing!");

class DesktopFixture : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        for (const char* variable : kPrivateVariables)
            m_savedEnvironment.append(qgetenv(variable));
        const QString root = QDir::cleanPath(homeFolder() + "/..");
        qputenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + root + "/no-bus").toUtf8());
        ASSERT_TRUE(QDir().mkpath(root + "/system/share") && QDir().mkpath(root + "/system/xdg"));
        ASSERT_TRUE(QFile::link("/usr/share/mime", root + "/system/share/mime"));
        qputenv("XDG_DATA_DIRS", (root + "/system/share").toUtf8());
        qputenv("XDG_CONFIG_DIRS", (root + "/system/xdg").toUtf8());
        m_program = root + '/' + programFolderName() + '/';
        ASSERT_TRUE(testsupport::copyTree(programFolder(), m_program));
        SetProgramFolder(m_program);
        writeFile(program(), "#!/bin/sh\nprintf '%s\\n' \"$@\" >> '" + launchedFile().toUtf8() + "'\n");
        ASSERT_TRUE(QFile::setPermissions(program(), QFile::permissions(program()) | QFileDevice::ExeOwner));
    }
    void TearDown() override {
        for (qsizetype i = 0; i < m_savedEnvironment.size(); ++i) {
            const char* variable = kPrivateVariables[i];
            m_savedEnvironment[i].isNull() ? qunsetenv(variable) : qputenv(variable, m_savedEnvironment[i]);
        }
        ToolsFixture::TearDown();
    }

    // The name of the program's folder. No "%": GLib looks for the program under the Exec value's
    // "%%" itself and ignores the entry (desktopEntryExec's own test covers the sign).
    virtual QString programFolderName() const {
        return QString::fromUtf8("Lumarest \"Pro\" $HOME \xc3\xa9");
    }

    // The program file as the dialog registers it, and the file its stand-in writes to.
    QString program() const { return m_program + "LumarestNotepad"; }
    QString launchedFile() const { return homeFolder() + "/launched.txt"; }
    QString dataHome() const { return homeFolder() + "/.local/share"; }
    QString configHome() const { return homeFolder() + "/.config"; }
    QString classEntryPath() const { return dataHome() + "/applications/" + kClassEntry; }
    QString mimeAppsPath() const { return configHome() + "/mimeapps.list"; }
    QString fileTypesPath() const { return m_program + "Data/File Types.u"; }

    // The Exec value that starts the program on one file, from the folder whose name needs quotes.
    QString expectedExec() const {
        QString quoted = m_program + "LumarestNotepad";
        quoted.replace("\"", "\\\\\"").replace("$", "\\\\$");
        return '"' + quoted + "\" %f";
    }

    // Runs one of the desktop's tools and gives its output.
    static QString
    runTool(const QString& tool, const QStringList& arguments,
            const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(tool, arguments);
        if (!process.waitForFinished(60000)) {
            ADD_FAILURE() << tool.toStdString() << " did not finish";
            process.kill();
            process.waitForFinished();
        }
        return QString::fromUtf8(process.readAllStandardOutput());
    }

    // The default application GLib finds for a MIME type ("" when none).
    static QString defaultApplication(const QString& type) {
        const QString firstLine = runTool("gio", {"mime", type}).section('\n', 0, 0);
        const auto match = QRegularExpression(": (\\S+\\.desktop)$").match(firstLine);
        return match.hasMatch() ? match.captured(1) : QString();
    }
    // The MIME type GLib gives a file.
    static QString contentType(const QString& path) {
        const QString info = runTool("gio", {"info", "-a", "standard::content-type", path});
        return QRegularExpression("standard::content-type: (\\S+)").match(info).captured(1);
    }
    // Waits until the stand-in program was started with the file (as its one argument).
    bool waitLaunchedWith(const QString& path) const {
        QElapsedTimer waited;
        waited.start();
        while (waited.elapsed() < 20000) {
            if (readFile(launchedFile()).split('\n').contains(path.toUtf8())) return true;
            QTest::qWait(50);
        }
        ADD_FAILURE() << "not started with " << path.toStdString()
                      << "; started with: " << readFile(launchedFile()).toStdString();
        return false;
    }

    // The default value of a key under HKEY_CLASSES_ROOT; none when the key or value is missing.
    static std::optional<QString> classesRootValue(const QString& key) {
        lumarest::Registry registry(lumarest::RootKey::ClassesRoot);
        if (!registry.openKey(key, false)) return std::nullopt;
        return registry.readString(QString());
    }
    static void setClassesRootValue(const QString& key, const QString& value) {
        lumarest::Registry registry(lumarest::RootKey::ClassesRoot);
        ASSERT_TRUE(registry.openKey(key, true));
        ASSERT_TRUE(registry.writeString(QString(), value));
    }

    // The lines of a key file that hold a key (and those of the group headers).
    static QStringList keyFileLines(const QByteArray& bytes) {
        return QString::fromUtf8(bytes).split('\n', Qt::SkipEmptyParts);
    }

    // Runs "Windows Intergration" from the Options menu with the dialog step given.
    static void runFileTypes(testsupport::ModalDriver& driver) {
        choose({MainForm->Options1, MainForm->WindowsIntergration1});
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(SetupFileTypes, nullptr);
    }
    // Types an extension and presses Add.
    static void addExtension(TSetupFileTypes* d, const QString& typed) {
        retype(d->TheExt, typed);
        d->btnAdd->click();
    }
    static QStringList listed(const TSetupFileTypes* d) {
        QStringList items;
        for (int i = 0; i < d->ExtentionList->count(); ++i)
            items << d->ExtentionList->item(i)->text();
        return items;
    }

private:
    static constexpr const char* kPrivateVariables[] = {"DBUS_SESSION_BUS_ADDRESS", "XDG_DATA_DIRS",
                                                        "XDG_CONFIG_DIRS"};
    QString m_program;
    QList<QByteArray> m_savedEnvironment;
};

} // namespace toolstest
