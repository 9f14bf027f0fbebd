// The recent-file items of "Recently open...", backups on demand and on the backup timer.
#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>

#include "FileCommandsFixture.h"
#include "support/NativeFiles.h"

using namespace filecommandstest;
using testsupport::ModalDriver;
using testsupport::nativeEntries;
using testsupport::readNative;
using testsupport::writeNative;

namespace {

class RecentFiles : public FileCommandsFixture {
protected:
    // The recent items the user sees when the submenu opens: their captions, in order.
    static QStringList shownRecentItems() {
        openMenu(MainForm->Recentlyopen1);
        QStringList captions;
        for (QAction* item : MainForm->RecentFileItems)
            if (item->isVisible()) captions << item->text();
        return captions;
    }
};

// The file history of an earlier run names a file whose name is Latin-1, not UTF-8, as any Linux
// folder may hold (Qt's own file classes cannot name it), and ends in a character cut off.
class LatinOneHistory : public RecentFiles {
protected:
    void beforeTheWindowOpens() override {
        m_document = QFile::encodeName(workFolder()) + "caf\xe9 notes.txt";
        ASSERT_TRUE(writeNative(m_document, "latin text"));
        writeFile(programPath("Data/History/History.u"), m_document + "\r\n/x/cut\xc3");
        ASSERT_TRUE(LoadHistories()); // as the start-up reads them
    }
    void TearDown() override {
        RecentFiles::TearDown();
        ::unlink(m_document.constData()); // the temporary folder cannot remove what Qt cannot name
    }
    QByteArray m_document;
};

class Backups : public FileCommandsFixture {
protected:
    // Applies the timer settings as the options dialog does, then makes the ticks quick enough to
    // drive in a test.
    static void startBackupTimer(int tickMs = 20) {
        WriteBoolSetting("Backup on Timer", true);
        WriteIntSetting("Backup Every", 1);
        MainForm->ApplyOptions();
        ASSERT_TRUE(MainForm->BackupTimer->isActive());
        ASSERT_EQ(MainForm->BackupTimer->interval(), 1000);
        MainForm->BackupTimer->setInterval(tickMs);
    }
};

} // namespace

// The recent file named in Latin-1 opens from its item, saves back to that very file, and the history
// rewritten on the way keeps every byte of both entries. Would catch a byte turned into U+FFFD
// between the history file, the file system and the history file again (the file not found, a
// second file saved beside it, the entries changed).
TEST_F(LatinOneHistory, EntryOpensAndSavesTheSameFile) {
    choose({MainForm->File1, MainForm->Recentlyopen1, MainForm->rom_1});
    EXPECT_EQ(editor()->text(), "latin text");
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    const QByteArray history = m_document + "\r\n/x/cut\xc3\r\n";
    EXPECT_EQ(readFile(programPath("Data/History/History.u")), history);

    type("more ");
    press(Qt::Key_S);
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(readNative(m_document), "more latin text");
    EXPECT_EQ(nativeEntries(QFile::encodeName(workFolder())), QList<QByteArray>{"caf\xe9 notes.txt"});
    EXPECT_EQ(readFile(programPath("Data/History/History.u")), history);
}

// Opens and saves put their names at the top: the newest is the first item, and unused items are
// hidden. A fault here would offer the wrong files or stale ones.
TEST_F(RecentFiles, NewestFirstAfterOpensAndSaves) {
    EXPECT_EQ(shownRecentItems(), QStringList());
    const QString a = openDocument("a.txt", "a");
    const QString b = openDocument("b.txt", "b");
    type("c");
    ModalDriver driver;
    driver.on<QFileDialog>("save as", [&](QFileDialog* d) { chooseFile(d, workFolder() + "c.txt"); });
    MainForm->SavedocumentAs1->trigger();
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(shownRecentItems(), QStringList({workFolder() + "c.txt", b, a}));
    EXPECT_FALSE(MainForm->rom_4->isVisible());
    EXPECT_FALSE(MainForm->rom_5->isVisible());

    // Opening an older one again moves it to the top.
    ASSERT_TRUE(OpenDocumentFile(a));
    EXPECT_EQ(shownRecentItems(), QStringList({a, workFolder() + "c.txt", b}));
}

// A history longer than five shows its five newest entries.
TEST_F(RecentFiles, AtMostFiveAreShown) {
    QStringList opened;
    for (int i = 1; i <= 7; ++i)
        opened.prepend(openDocument(QString("f%1.txt").arg(i), "x"));
    EXPECT_EQ(shownRecentItems(), opened.mid(0, 5));
}

// A "&" in a name is shown as itself (not as a mnemonic) and the item opens the right file.
TEST_F(RecentFiles, AmpersandInANameIsShownAndOpened) {
    const QString path = openDocument("Tom & Jerry.txt", "cartoon");
    openDocument("other.txt", "other");
    ASSERT_EQ(shownRecentItems().value(1), workFolder().replace('&', "&&") + "Tom && Jerry.txt");
    ModalDriver noMessage(1000);
    MainForm->rom_2->trigger();
    EXPECT_EQ(MainForm->CurrentFileName, path);
    EXPECT_EQ(editor()->text(), "cartoon");
    EXPECT_EQ(caption(), "Tom & Jerry.txt  - Lumarest Notepad");
}

// A recent file that is gone fails with the open message; the document, changed or not, stays as
// it was, and the entry stays in the history.
TEST_F(RecentFiles, MissingRecentFileLeavesTheDocumentAlone) {
    const QString gone = openDocument("gone.txt", "gone");
    const QString current = openDocument("current.txt", "current");
    QFile::remove(gone);
    shownRecentItems();
    {
        ModalDriver driver;
        driver.answerBox(openFailure(gone), kOpenFailedCaption, MB_OK | MB_ICONERROR, IDOK);
        MainForm->rom_2->trigger();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(MainForm->CurrentFileName, current);
    EXPECT_EQ(editor()->text(), "current");
    EXPECT_EQ(statusColour(), kGreen);

    type("changed ");
    {
        ModalDriver driver;
        driver.pressOnBox(IDNO).answerBox(openFailure(gone), kOpenFailedCaption, MB_OK | MB_ICONERROR, IDOK);
        MainForm->rom_2->trigger();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(MainForm->CurrentFileName, current);
    EXPECT_EQ(editor()->text(), "changed current");
    EXPECT_EQ(statusColour(), kBlue);
    EXPECT_TRUE(FileHistory->contains(gone));
}

// Ctrl+B writes the editor's lines (not the file on disk) beside the document; for an untitled
// document it says why nothing was written.
TEST_F(Backups, BackupNow) {
    {
        ModalDriver driver;
        driver.answerBox("Because the file is not currently saved a backup will not be preformed!",
                         "No file name selected!", MB_OK | MB_ICONERROR, IDOK);
        press(Qt::Key_B);
        EXPECT_TRUE(driver.waitDone());
    }
    WriteStringSetting("Backup Extention", "bak");
    const QString path = openDocument("doc.txt", "disk");
    type("two");
    press(Qt::Key_Return, Qt::NoModifier);
    MainForm->mnCreateBackupNow->trigger();
    EXPECT_EQ(readFile(path + ".bak"), "two\r\ndisk\r\n");
    EXPECT_EQ(readFile(path), "disk");
    EXPECT_FALSE(MainForm->FileSaved);
}

// Each tick backs up the current text of a named document, changed or not; an untitled document
// is skipped without a word.
TEST_F(Backups, TimerBacksUpTheNamedDocument) {
    WriteStringSetting("Backup Extention", ".BAK");
    startBackupTimer();
    type("untitled");
    QTest::qWait(150);
    EXPECT_EQ(folderEntries(workFolder()), QStringList());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    startOver();
    const QString path = openDocument("doc.txt", "disk");
    const QString backup = path + ".BAK";
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(backup) == "disk\r\n"; }, 2000));
    QFile::remove(backup);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(backup); }, 2000)) << "unchanged text backed up";
    type("new ");
    EXPECT_TRUE(QTest::qWaitFor([&] { return readFile(backup) == "new disk\r\n"; }, 2000));
    EXPECT_EQ(readFile(path), "disk");
}

// "Backup Every" 0 never fires, whatever "Backup on Timer" says (a Qt timer of 0 would fire
// without pause); the setting off stops the timer.
TEST_F(Backups, TimerOffOrZeroNeverFires) {
    WriteBoolSetting("Backup on Timer", true);
    WriteIntSetting("Backup Every", 0);
    MainForm->ApplyOptions();
    EXPECT_FALSE(MainForm->BackupTimer->isActive());
    WriteIntSetting("Backup Every", 5);
    MainForm->ApplyOptions();
    EXPECT_TRUE(MainForm->BackupTimer->isActive());
    WriteBoolSetting("Backup on Timer", false);
    MainForm->ApplyOptions();
    EXPECT_FALSE(MainForm->BackupTimer->isActive());
}

// A tick that comes after the ".BAK" question has closed but before Backup Now has read the answer
// (a busy machine) must not ask the question a second time.
TEST_F(Backups, TickBeforeTheAnswerIsReadDoesNotAskAgain) {
    openDocument("doc.txt", "disk");
    startBackupTimer(60 * 60 * 1000);
    ModalDriver driver;
    driver.on<QMessageBox>("extension question", [](QMessageBox* box) {
        lumarest::pressMessageBoxButton(*box, IDYES);
        ASSERT_FALSE(box->isVisible());
        QTimerEvent tick(MainForm->BackupTimer->timerId());
        QCoreApplication::sendEvent(MainForm->BackupTimer, &tick);
    });
    press(Qt::Key_B);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(ReadStringSetting("Backup Extention"), ".BAK");
}

// With no extension set, Backup Now asks the ".BAK" question; timer ticks while it is open must
// not stack more questions on it. After Yes the extension is stored and the backups written.
TEST_F(Backups, TimerDoesNotAskAgainWhileTheQuestionIsOpen) {
    const QString path = openDocument("doc.txt", "disk");
    startBackupTimer();
    int boxesWhileOpen = -1;
    ModalDriver driver;
    driver.on<QMessageBox>("extension question", [&](QMessageBox* box) {
        EXPECT_EQ(box->windowTitle(), "No extention specified!");
        // Let many ticks pass with the question open, then count the boxes on screen.
        QTimer::singleShot(250, box, [&, box] {
            boxesWhileOpen = 0;
            for (QWidget* window : QApplication::topLevelWidgets())
                if (qobject_cast<QMessageBox*>(window) && window->isVisible()) ++boxesWhileOpen;
            lumarest::pressMessageBoxButton(*box, IDYES);
        });
    });
    press(Qt::Key_B);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(boxesWhileOpen, 1);
    EXPECT_EQ(ReadStringSetting("Backup Extention"), ".BAK");
    EXPECT_EQ(readFile(path + ".BAK"), "disk\r\n");
    QFile::remove(path + ".BAK");
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(path + ".BAK"); }, 2000))
        << "ticks go on after it";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the question came back";
}
