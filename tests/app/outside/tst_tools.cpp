#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

#include "OutsideFixture.h"
#include "platform/MessageBox.h"
#include "settings/Unit_options.h"
#include "support/ShellRecorder.h"

namespace {

using testsupport::ModalDriver;

// Stands in for the desktop's file manager: the folders it was asked to show.
class FolderCatcher : public QObject {
    Q_OBJECT
public:
    FolderCatcher() { QDesktopServices::setUrlHandler("file", this, "open"); }
    ~FolderCatcher() override { QDesktopServices::unsetUrlHandler("file"); }
    QList<QUrl> urls;
public slots:
    void open(const QUrl& url) { urls.append(url); }
};

class ToolsTest : public outsidetest::OutsideFixture {
protected:
    void SetUp() override {
        OutsideFixture::SetUp();
        openWindow();
    }
};

struct ToolCase {
    QAction* TMainForm::*item;
    const char* installed; // one of the desktop programs that does the Windows tool's work
};

// Would catch: a tool item starting the wrong program or none, passing arguments, or reporting a
// failure after a good start.
TEST_F(ToolsTest, WindowsToolsStartTheirDesktopPrograms) {
    const ToolCase cases[] = {
        {&TMainForm::Notepad1, "mousepad"},
        {&TMainForm::WordPad1, "abiword"},
        {&TMainForm::ClipboardViewer1, "xclipboard"},
        {&TMainForm::CharactorMap1, "kcharselect"},
        {&TMainForm::ControlPanel1, "systemsettings"},
        {&TMainForm::InternetExplorer1, "x-www-browser"},
        {&TMainForm::Paint1, "gimp"},
        {&TMainForm::Calculator1, "gnome-calculator"},
    };
    for (const ToolCase& c : cases)
        writeRecorder(c.installed);
    for (const ToolCase& c : cases) {
        QAction* item = MainForm->*c.item;
        SCOPED_TRACE(item->objectName().toStdString());
        ModalDriver noMessage;
        choose({MainForm->Tools1, MainForm->WindowsPrograms1, item});
        EXPECT_EQ(recordedArguments(c.installed), QStringList());
    }

    FolderCatcher fileManager;
    ModalDriver noMessage;
    choose({MainForm->Tools1, MainForm->WindowsPrograms1, MainForm->Explorer1});
    ASSERT_EQ(fileManager.urls.size(), 1);
    EXPECT_EQ(fileManager.urls[0], QUrl::fromLocalFile(QDir::homePath()));
}

// Would catch: a tool that cannot be found passing silently, or the wrong code in the message.
TEST_F(ToolsTest, MissingToolReportsErrorCodeTwo) {
    for (QAction* item : {MainForm->Notepad1, MainForm->Calculator1}) {
        SCOPED_TRACE(item->objectName().toStdString());
        ModalDriver driver;
        driver.answerBox(
            "Lumarest Notepad could not start the requested Windows Component.  You can look in "
            "the Lumarest Notepad Help Files for information about the error code.\n\nThe "
            "error code was: 2",
            "Cannot start Windows Tool.", MB_OK | MB_ICONERROR, IDOK);
        choose({MainForm->Tools1, MainForm->WindowsPrograms1, item});
        EXPECT_TRUE(driver.waitDone());
    }
}

// Would catch: a bare tool name run from the current folder (a program planted there under that
// name), also where the PATH names that folder as "" or ".", instead of the PATH's stand-in.
TEST_F(ToolsTest, BareToolNameNeverRunsFromTheCurrentFolder) {
    const QString planted = QDir::currentPath() + "/calc.exe";
    writeFile(planted, "#!/bin/sh\necho END > '" + (recordsFolder() + "planted").toUtf8() + "'\n");
    QFile::setPermissions(planted, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    writeRecorder("xcalc");
    qputenv("PATH", (":.:" + programsFolder()).toUtf8());
    ModalDriver noMessage;
    choose({MainForm->Tools1, MainForm->WindowsPrograms1, MainForm->Calculator1});
    EXPECT_EQ(recordedArguments("xcalc"), QStringList());
    EXPECT_FALSE(QFileInfo::exists(recordsFolder() + "planted"));
}

// Would catch: the desktop's search sent elsewhere than the program's own folder.
TEST_F(ToolsTest, FilesAndFoldersSearchesTheProgramFolder) {
    testsupport::ShellRecorder shell;
    shell.setResult(lumarest::ERROR_PATH_NOT_FOUND); // ignored: nothing to report
    ModalDriver noMessage;
    choose({MainForm->Edit1, MainForm->FindTools1, MainForm->FilesandFolders1});
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls()[0].verb, "find");
    EXPECT_EQ(shell.calls()[0].file, programFolder());
}

class BrowserTest : public ToolsTest {
protected:
    void SetUp() override {
        ToolsTest::SetUp();
        writeRecorder("x-www-browser");
    }
    void forgetBrowserStart() const { QFile::remove(recordsFolder() + "x-www-browser"); }
};

// Would catch: the preview offered for a document that has no file, the hide setting ignored, or
// the browser window made unavailable with it.
TEST_F(BrowserTest, PreviewIsAvailableOnlyForANamedDocument) {
    const auto expectPreview = [](bool available, bool visible) {
        openMenus({MainForm->Tools1, MainForm->WebBrowser1});
        EXPECT_EQ(isAvailable(MainForm->WebBrowserPreview), available);
        EXPECT_EQ(MainForm->WebBrowserPreview->isVisible(), visible);
        EXPECT_TRUE(isAvailable(MainForm->LoadWebBrowser1));
        closeMenus();
    };
    expectPreview(false, true);
    openDocument("page.html", "<p>page</p>");
    expectPreview(true, true);

    WriteBoolSetting("Hide disabled menu items", true);
    ASSERT_TRUE(NewDocument());
    expectPreview(false, false);
    openDocument("page.html", "<p>page</p>");
    expectPreview(true, true);
}

// Would catch: the browser window started with an argument, or one of its two items not starting
// the browser program that ships beside the editor.
TEST_F(BrowserTest, BrowserWindowStartsTheBrowserWithoutADocument) {
    openDocument("page.html", "<p>page</p>");
    const std::vector<QAction*> items[] = {
        {MainForm->File1, MainForm->MoreNew1, MainForm->WebBrowserWindow1},
        {MainForm->Tools1, MainForm->WebBrowser1, MainForm->LoadWebBrowser1},
    };
    for (const auto& path : items) {
        SCOPED_TRACE(path.back()->objectName().toStdString());
        choose(path);
        EXPECT_EQ(recordedArguments("x-www-browser"), QStringList());
        forgetBrowserStart();
    }
}

// Would catch: the name split at its blanks, its quotes taken as quoting, or the quotes of the
// Windows command line joined to it.
TEST_F(BrowserTest, PreviewGivesTheFullNameAsOneArgument) {
    const QString page = openDocument("my \"quoted\" page; $(id).html", "<p>saved</p>");
    choose({MainForm->Tools1, MainForm->WebBrowser1, MainForm->WebBrowserPreview});
    EXPECT_EQ(recordedArguments("x-www-browser"), QStringList{page});
    forgetBrowserStart();
    press(Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(recordedArguments("x-www-browser"), QStringList{page});
}

// Would catch: F9 refused for an unnamed document, or its empty name dropped or quoted instead of
// passed as one empty argument, which the browser program takes for none.
TEST_F(BrowserTest, PreviewOfAnUnnamedDocumentGivesOneEmptyArgument) {
    type("not saved yet");
    {
        testsupport::ShellRecorder shell;
        press(Qt::Key_F9, Qt::NoModifier);
        ASSERT_EQ(shell.calls().size(), 1);
        EXPECT_EQ(shell.calls()[0].file, programPath("Data/lumbrowse.exe"));
        EXPECT_EQ(shell.calls()[0].arguments, QStringList{""});
    }
    press(Qt::Key_F9, Qt::NoModifier);
    EXPECT_EQ(recordedArguments("x-www-browser"), QStringList());
}

// Would catch: the browser program shipped without its execute permission beside the built editor.
TEST(BrowserProgram, ShipsExecutableBesideTheProgram) {
    EXPECT_TRUE(QFileInfo(QStringLiteral(LUMAREST_BIN_DIR "/Data/lumbrowse.exe")).isExecutable());
}

} // namespace

#include "tst_tools.moc"
