#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "platform/Shell.h"
#include "support/ShellRecorder.h"

using lumarest::DesktopShell;

namespace {

// Stands in for the desktop's application chooser: the URLs the shell asked it to open.
class UrlCatcher : public QObject {
    Q_OBJECT
public:
    explicit UrlCatcher(const QStringList& schemes) : m_schemes(schemes) {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "open");
    }
    ~UrlCatcher() override {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }

private:
    QStringList m_schemes;
};

QByteArray waitForFile(const QString& path) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 5000) {
        QFile file(path);
        if (file.exists() && file.open(QIODevice::ReadOnly)) {
            const QByteArray bytes = file.readAll();
            if (bytes.endsWith("END\n")) return bytes;
        }
        QTest::qWait(20);
    }
    return QByteArray();
}

// A small script started as the program: writes its folder and each argument on a line.
const QStringList kReportArguments = {
    "-c", "{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; echo END; } > \"$0\""};

} // namespace

// Arguments must reach the program one by one and untouched: a command string built from them
// would split "a b" and run "$(...)" or ";" parts.
TEST(Shell, StartsProgramWithArgumentListInWorkingFolder) {
    QTemporaryDir dir;
    const QString report = dir.filePath("report.txt");
    const QString folder = dir.filePath("work folder");
    QDir().mkpath(folder);
    const QStringList arguments =
        kReportArguments + QStringList{report, "a b", "x;touch injected", "$(id)", "\"q\""};
    DesktopShell shell;
    EXPECT_GT(shell.execute("open", "/bin/sh", arguments, folder), 32);
    EXPECT_EQ(waitForFile(report), QDir(folder).canonicalPath().toUtf8() +
                                       "\n[a b]\n[x;touch injected]\n[$(id)]\n[\"q\"]\nEND\n");
    EXPECT_FALSE(QFile::exists(folder + "/injected"));
}

// A bare program name is found on the PATH, as a command typed at a prompt would be.
TEST(Shell, FindsBareProgramNameOnPath) {
    QTemporaryDir dir;
    const QString report = dir.filePath("report.txt");
    DesktopShell shell;
    EXPECT_GT(shell.execute("OPEN", "sh", kReportArguments + QStringList{report, "one"}, dir.path()), 32);
    EXPECT_TRUE(waitForFile(report).contains("[one]\n"));
}

// Failures must come back as the Windows error codes callers report, never as success.
TEST(Shell, FailuresGiveWindowsErrorCodes) {
    QTemporaryDir dir;
    DesktopShell shell;
    struct Case {
        const char* what;
        QString verb, file, folder;
        int expected;
    };
    const Case cases[] = {
        {"missing program", "open", "no-such-program-here.exe", "", lumarest::ERROR_FILE_NOT_FOUND},
        {"missing path", "open", dir.filePath("missing/doc.txt"), "", lumarest::ERROR_FILE_NOT_FOUND},
        {"empty file", "open", "", "", lumarest::ERROR_FILE_NOT_FOUND},
        {"missing working folder", "open", "/bin/sh", dir.filePath("nowhere"),
         lumarest::ERROR_PATH_NOT_FOUND},
        {"find in a missing folder", "find", dir.filePath("nowhere"), "", lumarest::ERROR_PATH_NOT_FOUND},
        {"unknown verb", "print", "/bin/sh", "", lumarest::SE_ERR_NOASSOC},
    };
    for (const Case& c : cases)
        EXPECT_EQ(shell.execute(c.verb, c.file, {}, c.folder), c.expected) << c.what;
}

// Documents, folders and web addresses go to the desktop's application for them; a document that
// happens to hold shell commands must be opened, never run.
TEST(Shell, OpensDocumentsFoldersAndAddressesInTheDesktop) {
    QTemporaryDir dir;
    const QString document = dir.filePath("notes; rm -rf x.sh");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("touch ran\n");
    file.close();

    UrlCatcher catcher({"file", "http", "https"});
    DesktopShell shell;
    EXPECT_GT(shell.execute("open", document, {}, QString()), 32);
    EXPECT_GT(shell.execute("open", "http://example.invalid/search?q=a&b#c", {}, QString()), 32);
    EXPECT_GT(shell.execute("find", dir.path() + "/", {}, QString()), 32);
    ASSERT_EQ(catcher.urls.size(), 3);
    EXPECT_EQ(catcher.urls[0], QUrl::fromLocalFile(document));
    EXPECT_EQ(catcher.urls[1].host(), "example.invalid");
    EXPECT_EQ(catcher.urls[1].query(), "q=a&b");
    EXPECT_EQ(QDir(catcher.urls[2].toLocalFile()).absolutePath(), QDir(dir.path()).absolutePath());
    EXPECT_FALSE(QFile::exists(dir.filePath("ran")));
}

// The Windows programs are found as the desktop programs doing their work, in a fixed order of
// preference; the Windows name in any case, as Windows compares names.
// Would catch: the order ignored, a later stand-in chosen while an earlier one is installed, or a
// missing tool reported as anything but "file not found".
TEST(Shell, WindowsProgramsStartTheFirstInstalledStandIn) {
    QTemporaryDir dir;
    struct PathGuard {
        QByteArray saved = qgetenv("PATH");
        ~PathGuard() { qputenv("PATH", saved); }
    } onlyTheseProgramsOnThePath;
    qputenv("PATH", dir.path().toUtf8());
    for (const char* name : {"kwrite", "gedit", "kcalc"}) {
        const QString program = dir.filePath(name);
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho END > \"$0.ran\"\n");
        script.close();
        QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    DesktopShell shell;
    EXPECT_GT(shell.execute("open", "NotePad.EXE", {}, QString()), 32);
    EXPECT_EQ(waitForFile(dir.filePath("gedit.ran")), "END\n");
    EXPECT_GT(shell.execute("open", "calc.exe", {}, QString()), 32);
    EXPECT_EQ(waitForFile(dir.filePath("kcalc.ran")), "END\n");
    EXPECT_EQ(shell.execute("open", "mspaint.exe", {}, QString()), lumarest::ERROR_FILE_NOT_FOUND);
    EXPECT_FALSE(QFile::exists(dir.filePath("kwrite.ran")));

    UrlCatcher fileManager({"file"});
    EXPECT_GT(shell.execute("open", "Explorer.exe", {}, QString()), 32);
    ASSERT_EQ(fileManager.urls.size(), 1);
    EXPECT_EQ(fileManager.urls[0], QUrl::fromLocalFile(QDir::homePath()));
}

// While a recorder is installed nothing is started, and every verb is seen with its arguments;
// once it is gone the desktop's shell is back.
TEST(Shell, RecorderTakesThePlaceOfTheDesktopWhileItLives) {
    {
        testsupport::ShellRecorder recorder;
        recorder.setResult(lumarest::ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(lumarest::shellStart("/bin/sh", {"-c", "exit 1"}, "/tmp"), lumarest::ERROR_FILE_NOT_FOUND);
        EXPECT_EQ(lumarest::shellFind("/tmp/"), lumarest::ERROR_FILE_NOT_FOUND);
        ASSERT_EQ(recorder.calls().size(), 2);
        EXPECT_EQ(recorder.calls()[0].verb, "open");
        EXPECT_EQ(recorder.calls()[0].arguments, QStringList({"-c", "exit 1"}));
        EXPECT_EQ(recorder.calls()[0].workingFolder, "/tmp");
        EXPECT_EQ(recorder.calls()[1].verb, "find");
        EXPECT_EQ(recorder.calls()[1].file, "/tmp/");
    }
    EXPECT_NE(dynamic_cast<DesktopShell*>(&lumarest::currentShell()), nullptr);
}

#include "tst_shell.moc"
