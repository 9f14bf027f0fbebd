#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "StartupSupport.h"
#include "bars/Form_quicktext.h"
#include "bars/Form_winampbar.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/RichEdit.h"
#include "projects/Form_projectmanager.h"
#include "settings/Unit_options.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

namespace {
const QString kFailureA =
    "Lumarest Notepad was unable to load two important files.  Please make sure Lumarest "
    "Notepad is correcly installed and try again!";
const QString kFailureB =
    "Lumarest Notepad was unable to load the history manager and all of its required files "
    "that is uses.  Please make sure Lumarest Notepad is correctly installed and try again!";
const QString kFailureC =
    "Some important Lumarest Notepad files could not be opened.  Please make sure Lumarest "
    "Notepad is installed and try again!";

using startup_test::closeMainWindowWhenShown;
using startup_test::startProgram;
} // namespace

class StartupTest : public testsupport::ProgramFixture {};

// A complete program folder starts, runs the loop until the main window closes, and ends with 0.
TEST_F(StartupTest, NormalRunEndsWithZero) {
    writeFile(programPath("Data/Open With List.u"), "Editor:/usr/bin/editor\r\n");
    writeFile(programPath("Data/History/History.u"), "/tmp/a.txt\r\n");
    QFile::remove(programPath("Data/Email Accounts.u")); // need not exist
    bool sawMainWindow = false;
    QTimer::singleShot(0, [&] { sawMainWindow = MainForm != nullptr; });
    closeMainWindowWhenShown();
    EXPECT_EQ(startProgram(), 0);
    EXPECT_TRUE(sawMainWindow);
    EXPECT_EQ(lumarest::applicationTitle(), "Lumarest Notepad Professional");
    ASSERT_NE(OpenWithList, nullptr);
    EXPECT_EQ(OpenWithList->ValueOfKey("Editor"), "/usr/bin/editor");
    EXPECT_EQ(*FileHistory, QStringList{"/tmp/a.txt"});
    EXPECT_EQ(EmailAccountsIni->fileName(), programPath("Data/Email Accounts.u"));
    EXPECT_FALSE(QFile::exists(programPath("Data/Email Accounts.u")));
}

// Would catch: the desktop not told the program's name (class and desktop file) or told it through
// a display name, which the toolkit appends to every caption, or the window without the program's
// icon.
TEST_F(StartupTest, DesktopKnowsTheProgramAndItsIcon) {
    QImage icon;
    QTimer::singleShot(0, [&] {
        if (MainForm) icon = MainForm->windowIcon().pixmap(32, 32).toImage();
    });
    closeMainWindowWhenShown();
    ASSERT_EQ(startProgram(), 0);
    EXPECT_EQ(QCoreApplication::applicationName(), "LumarestNotepad");
    EXPECT_EQ(QGuiApplication::desktopFileName(), "LumarestNotepad");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
    const QImage logo = QIcon(":/frame/logo.png").pixmap(32, 32).toImage(); // the same way to pixels
    ASSERT_FALSE(logo.isNull());
    EXPECT_TRUE(icon == logo) << "the window does not show the program's logo";
}

// Each missing data file stops the start with its own box and exit code -1, creating no window.
TEST_F(StartupTest, MissingDataFilesFailWithTheirMessages) {
    struct Case {
        QString removed;
        QString text;
        QString caption;
    };
    const Case cases[] = {
        {"Data/My Tools List.u", kFailureA, "Failure to load Lumarest Notepad!"},
        {"Data/Open With List.u", kFailureA, "Failure to load Lumarest Notepad!"},
        {"Data/History/History.u", kFailureB, "Cannot start Lumarest Notepad!"},
        {"Data/History/Run Working Dirs.u", kFailureB, "Cannot start Lumarest Notepad!"},
    };
    for (const auto& c : cases) {
        const QByteArray saved = readFile(programPath(c.removed));
        ASSERT_TRUE(QFile::remove(programPath(c.removed)));
        testsupport::ModalDriver driver;
        driver.answerBox(c.text, c.caption, MB_OK | MB_ICONERROR, IDOK);
        EXPECT_EQ(startProgram(), -1) << c.removed.toStdString();
        EXPECT_EQ(MainForm, nullptr);
        EXPECT_TRUE(driver.waitDone());
        writeFile(programPath(c.removed), saved);
    }
}

// When "My Tools List.u" fails, "Open With List.u" is not read at all.
TEST_F(StartupTest, OpenWithListNotReadAfterToolsListFails) {
    QFile::remove(programPath("Data/My Tools List.u"));
    writeFile(programPath("Data/Open With List.u"), "Editor:/usr/bin/editor\r\n");
    testsupport::ModalDriver driver;
    driver.pressOnBox(IDOK);
    EXPECT_EQ(startProgram(), -1);
    EXPECT_TRUE(OpenWithList->Items->isEmpty());
    EXPECT_TRUE(driver.waitDone());
}

// Only "Run Working Dirs" missing: the other three histories were loaded before failure B.
TEST_F(StartupTest, OtherHistoriesLoadedBeforeFailureB) {
    writeFile(programPath("Data/History/Run Programs.u"), "prog\r\n");
    QFile::remove(programPath("Data/History/Run Working Dirs.u"));
    testsupport::ModalDriver driver;
    driver.answerBox(kFailureB, "Cannot start Lumarest Notepad!", MB_OK | MB_ICONERROR, IDOK);
    EXPECT_EQ(startProgram(), -1);
    EXPECT_EQ(*RunProgramsHistory, QStringList{"prog"});
    EXPECT_TRUE(RunProgramsHistory->FileLoaded);
    EXPECT_FALSE(RunWorkingDirsHistory->FileLoaded);
    EXPECT_TRUE(driver.waitDone());
}

// An unreadable history file shows its own message first, then failure B.
TEST_F(StartupTest, UnreadableHistoryShowsBothMessages) {
    QFile::remove(programPath("Data/History/Run CommandLines.u"));
    QDir().mkpath(programPath("Data/History/Run CommandLines.u"));
    testsupport::ModalDriver driver;
    driver.answerBox(
        "Lumarest Notepad could not load the history file.  Please make sure Lumarest Notepad is "
        "installed and try again!",
        "Cannot load history!", MB_OK | MB_ICONERROR, IDOK);
    driver.answerBox(kFailureB, "Cannot start Lumarest Notepad!", MB_OK | MB_ICONERROR, IDOK);
    EXPECT_EQ(startProgram(), -1);
    EXPECT_TRUE(driver.waitDone());
}

// The e-mail account file cannot be bound when a folder stands in its place: failure C.
TEST_F(StartupTest, EmailAccountFileFailureC) {
    QDir().mkpath(programPath("Data/Email Accounts.u"));
    testsupport::ModalDriver driver;
    driver.answerBox(kFailureC, "Failure to load Lumarest Notepad!", MB_OK | MB_ICONERROR, IDOK);
    EXPECT_EQ(startProgram(), -1);
    EXPECT_TRUE(driver.waitDone());
}

// Settings that cannot be locked or read are said once as the run starts, naming the file, and the
// program runs on with its defaults; a settings change later in the run says nothing again. A
// folder stands in the file's place (root is kept out of no file). Would catch a run that goes on
// silently without its settings ("Backups on save" quietly off), or one that says so at every read.
TEST_F(StartupTest, UnusableSettingsAreReportedOnce) {
    const QString lockFile = registryFile() + ".lock";
    for (const QString& blocked : {lockFile, registryFile()}) {
        SCOPED_TRACE(blocked.toStdString());
        ASSERT_TRUE(QDir().mkpath(blocked));
        testsupport::ModalDriver driver;
        driver.on<QMessageBox>("settings failure", [&](QMessageBox* box) {
            EXPECT_EQ(box->windowTitle(), "Cannot load settings!");
            EXPECT_EQ(box->icon(), QMessageBox::Critical);
            EXPECT_TRUE(box->text().startsWith("Lumarest Notepad could not read or lock its settings: \"" +
                                               blocked + "\" could not be used ("))
                << box->text().toStdString();
            EXPECT_TRUE(box->text().endsWith(
                ").  Lumarest Notepad will run with its default settings and will not keep any change to "
                "them.\n\nPlease make sure that this file and its folder belong to you and try again!"))
                << box->text().toStdString();
            box->accept();
        });
        bool wrapped = true;
        closeMainWindowWhenShown([&](TMainForm* form) {
            form->mnWordWrap->trigger(); // writes and reads a setting
            wrapped = ReadBoolSetting("Word Wrap");
        });
        EXPECT_EQ(startProgram(), 0);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(driver.boxTexts().size(), 1);
        EXPECT_FALSE(wrapped);
        ASSERT_TRUE(QDir(blocked).removeRecursively());
    }
}

// The first argument opens as the document; a switch-like or empty first argument opens nothing.
TEST_F(StartupTest, FirstArgumentOpensTheDocument) {
    const QString document = writeFile(workFolder() + "notes.txt", "hello from the command line");
    struct Case {
        QStringList arguments;
        QString expectedFile;
    };
    const Case cases[] = {
        {{document}, document},
        {{"-nosuchswitch", document}, ""},
        {{"", document}, ""},
    };
    for (const auto& c : cases) {
        QString openedFile = "?";
        QString shownText;
        QTimer::singleShot(0, [&] {
            openedFile = MainForm->CurrentFileName;
            shownText = MainForm->MainCtrl->text();
        });
        closeMainWindowWhenShown();
        EXPECT_EQ(startProgram(c.arguments), 0);
        EXPECT_EQ(openedFile, c.expectedFile) << c.arguments.join(' ').toStdString();
        EXPECT_EQ(shownText, c.expectedFile.isEmpty() ? "" : "hello from the command line");
    }
}

// A relative name on the command line is remembered in full: after the current folder changed, its
// recent item opens that same file, not another of the same name, and the history holds it once.
TEST_F(StartupTest, RelativeFirstArgumentIsRememberedInFull) {
    const QString startFolder = workFolder() + "start";
    const QString document = writeFile(startFolder + "/plain.txt", "the file named at the start");
    const QString elsewhere = workFolder() + "elsewhere";
    writeFile(elsewhere + "/plain.txt", "another file of the same name");
    const QString savedCurrent = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(startFolder));
    QString reopenedFile;
    QString reopenedText;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!MainForm || !MainForm->isVisible() || QApplication::activeModalWidget()) return;
        poll.stop();
        QDir::setCurrent(elsewhere);
        QMenu* recent = MainForm->Recentlyopen1->menu();
        recent->popup(MainForm->mapToGlobal(QPoint(40, 40)));
        if (QTest::qWaitFor([recent] { return recent->isVisible(); }, 5000)) {
            QTest::mouseClick(recent, Qt::LeftButton, {}, recent->actionGeometry(MainForm->rom_1).center());
            reopenedFile = MainForm->CurrentFileName;
            reopenedText = MainForm->MainCtrl->text();
        }
        MainForm->close();
    });
    poll.start(20);
    const int exitCode = startProgram({"plain.txt"});
    QDir::setCurrent(savedCurrent);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(reopenedFile, document);
    EXPECT_EQ(reopenedText, "the file named at the start");
    EXPECT_EQ(*FileHistory, QStringList{document});
    EXPECT_EQ(readFile(programPath("Data/History/History.u")), document.toUtf8() + "\r\n");
}

// Would catch: a tool window missing at start (a project argument would find no project manager),
// one shown because an earlier run showed it, a shown tool window keeping the run alive after the
// main window closed, or the windows left behind after the run.
TEST_F(StartupTest, ToolWindowsStartHiddenAndTakeAProjectArgument) {
    const QString project = writeFile(workFolder() + "start.lpj", "/a/b.txt\r\n");
    for (const bool withProject : {true, false}) {
        SCOPED_TRACE(withProject ? "with a project" : "without");
        bool barsHidden = false, managerShown = true;
        QStringList entries;
        QTimer::singleShot(0, [&] {
            barsHidden = QuickText && !QuickText->isVisible() && WinampBar && !WinampBar->isVisible();
            managerShown = ProjectManager && ProjectManager->isVisible();
            for (int row = 0; ProjectManager && row < ProjectManager->ProjectList->count(); ++row)
                entries << ProjectManager->ProjectList->item(row)->text();
        });
        // The user shows both bars before closing the main window.
        closeMainWindowWhenShown([](TMainForm*) {
            QuickText->show();
            WinampBar->show();
        });
        EXPECT_EQ(startProgram(withProject ? QStringList{project} : QStringList{}), 0);
        EXPECT_TRUE(barsHidden);
        EXPECT_EQ(managerShown, withProject);
        EXPECT_EQ(entries, withProject ? QStringList{"/a/b.txt"} : QStringList{});
        EXPECT_EQ(QuickText, nullptr);
        EXPECT_EQ(WinampBar, nullptr);
        EXPECT_EQ(ProjectManager, nullptr);
    }
}
