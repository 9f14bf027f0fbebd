// "Manager History" from Ctrl+H, the Tools menu and the top of "&Recently open...": opening a
// listed file, clearing the history and cleaning it up, each landing in the history file at once.
#include <gtest/gtest.h>

#include <QAction>

#include <fcntl.h>
#include <unistd.h>

#include "ProgramsFixture.h"
#include "platform/MessageBox.h"
#include "programs/Form_history.h"

namespace {

using testsupport::clickButtonNamed;
using testsupport::ModalDriver;

class HistoryManager : public ProgramsFixture {
protected:
    // The file history as the start-up would load it from these entries, newest first.
    void useHistory(const QStringList& entries) {
        QByteArray bytes;
        for (const QString& entry : entries)
            bytes += entry.toUtf8() + "\r\n";
        writeFile(programPath("Data/History/History.u"), bytes);
        ASSERT_TRUE(LoadHistories());
    }
    // Scripts the manager; the test opens it with Ctrl+H once the steps after it are queued.
    static void onManager(ModalDriver& driver, const std::function<void(TFormHistory*)>& step) {
        driver.on<TFormHistory>("Manager History", step);
    }
    static QStringList itemsOf(const TAutoListBox* list) {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }
    static void clickRow(TAutoListBox* list, int row) {
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
};

// The manager comes from its three places (Ctrl+H, the Tools item, the top of "Recently open...").
TEST_F(HistoryManager, OpensFromItsThreePlaces) {
    useHistory({"/nowhere/a.txt"});
    openWindow();
    const std::function<void()> ways[] = {
        [] { press(Qt::Key_H); },
        [] {
            choose({MainForm->Tools1, MainForm->HistoryManager1});
        },
        [] {
            choose({MainForm->File1, MainForm->Recentlyopen1, MainForm->N7});
        },
    };
    for (const auto& open : ways) {
        ModalDriver driver;
        driver.on<TFormHistory>("Manager History", [](TFormHistory* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Manager History");
            EXPECT_EQ(dialog->HintCaption->text(), "Lets you view and manager your history.");
            EXPECT_EQ(itemsOf(dialog->HistoryList), QStringList{"/nowhere/a.txt"});
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        open();
        EXPECT_TRUE(driver.waitDone());
        activateMainWindow();
    }
}

// Open File is offered only for an existing file (not a folder, not a missing name); it opens the
// file and closes the manager, which stays when the open does not happen (the save question
// cancelled).
TEST_F(HistoryManager, OpenFileOnlyForExistingFiles) {
    const QString file = writeFile(workFolder() + "notes.txt", "the notes");
    QDir().mkpath(workFolder() + "folder");
    useHistory({workFolder() + "missing.txt", workFolder() + "folder", file});
    openWindow();
    type("unsaved");
    ModalDriver driver;
    onManager(driver, [&](TFormHistory* dialog) {
        EXPECT_FALSE(dialog->btnOpenFile->isEnabled());
        const bool expected[] = {false, false, true};
        for (int row = 0; row < 3; ++row) {
            clickRow(dialog->HistoryList, row);
            EXPECT_EQ(dialog->btnOpenFile->isEnabled(), expected[row]) << row;
        }
        clickButtonNamed(dialog, "&Open File"); // Cancel the save question
        EXPECT_TRUE(dialog->isVisible());
        clickButtonNamed(dialog, "&Open File"); // No: the file opens
    });
    driver.pressOnBox(IDCANCEL);
    driver.pressOnBox(IDNO);
    press(Qt::Key_H);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(FormHistory, nullptr);
    EXPECT_EQ(GetCurrentFileName(), file);
    EXPECT_EQ(editor()->text(), "the notes");
}

// Clear asks with the count; No keeps everything, Yes empties the history and its file.
TEST_F(HistoryManager, ClearAsksFirst) {
    useHistory({"/a.txt", "/b.txt", "/c.txt"});
    openWindow();
    const QString question = "The history contains 3 items.\n\nAre you sure you want to clear the history?";
    ModalDriver driver;
    onManager(driver, [](TFormHistory* dialog) {
        EXPECT_TRUE(dialog->btnClear->isEnabled());
        clickButtonNamed(dialog, "&Clear History"); // No
        EXPECT_EQ(itemsOf(dialog->HistoryList), (QStringList{"/a.txt", "/b.txt", "/c.txt"}));
        clickButtonNamed(dialog, "&Clear History"); // Yes
        EXPECT_TRUE(itemsOf(dialog->HistoryList).isEmpty());
        EXPECT_FALSE(dialog->btnClear->isEnabled());
        clickButtonNamed(dialog, "&OK");
    });
    driver.answerBox(question, "Clear the history?", MB_YESNO | MB_ICONERROR, IDNO);
    driver.answerBox(question, "Clear the history?", MB_YESNO | MB_ICONERROR, IDYES);
    press(Qt::Key_H);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_TRUE(FileHistory->isEmpty());
    EXPECT_EQ(historyFile("History"), QByteArray());
}

// Clean Up drops missing files and folders, keeps the order, and saves also when nothing changed;
// Open File keeps its state with nothing selected, and then does nothing.
TEST_F(HistoryManager, CleanUpDropsWhatIsNoLongerAFile) {
    const QString first = writeFile(workFolder() + "first.txt", "1");
    const QString second = writeFile(workFolder() + "second.txt", "2");
    QDir().mkpath(workFolder() + "folder");
    useHistory({first, workFolder() + "gone.txt", workFolder() + "folder", "", second});
    openWindow();
    ModalDriver driver;
    onManager(driver, [&](TFormHistory* dialog) {
        clickRow(dialog->HistoryList, 0);
        ASSERT_TRUE(dialog->btnOpenFile->isEnabled());
        clickButtonNamed(dialog, "C&lean Up");
        EXPECT_EQ(itemsOf(dialog->HistoryList), (QStringList{first, second}));
        EXPECT_EQ(historyFile("History"), (first + "\r\n" + second + "\r\n").toUtf8());
        EXPECT_TRUE(dialog->HistoryList->selectedItems().isEmpty());
        EXPECT_TRUE(dialog->btnOpenFile->isEnabled());
        clickButtonNamed(dialog, "&Open File");
        EXPECT_TRUE(dialog->isVisible());

        writeFile(programPath("Data/History/History.u"), "stale");
        clickButtonNamed(dialog, "C&lean Up");
        EXPECT_EQ(historyFile("History"), (first + "\r\n" + second + "\r\n").toUtf8());
        clickButtonNamed(dialog, "&OK");
    });
    press(Qt::Key_H);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_TRUE(GetCurrentFileName().isEmpty());
}

// A listed file whose name is Latin-1, not UTF-8, is a file that exists: Clean Up keeps it (and
// drops a missing one of the same kind), and Open File opens it. Would catch the name looked up
// through Qt's file classes, which turn the byte into U+FFFD and find no file.
TEST_F(HistoryManager, CleanUpKeepsAFileWhoseNameIsNotUtf8) {
    const QByteArray kept = QFile::encodeName(workFolder()) + "caf\xe9.txt";
    const int fd = ::open(kept.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "latin", 5), 5);
    ::close(fd);
    writeFile(programPath("Data/History/History.u"), kept + "\r\n" + kept + ".gone\r\n");
    ASSERT_TRUE(LoadHistories());
    openWindow();
    ModalDriver driver;
    onManager(driver, [&](TFormHistory* dialog) {
        clickButtonNamed(dialog, "C&lean Up");
        EXPECT_EQ(historyFile("History"), kept + "\r\n");
        clickRow(dialog->HistoryList, 0);
        clickButtonNamed(dialog, "&Open File");
    });
    press(Qt::Key_H);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(GetEditor()->text(), "latin");
}

// An empty history: Clear is not offered, and Clean Up still writes the (empty) file.
TEST_F(HistoryManager, EmptyHistory) {
    openWindow();
    writeFile(programPath("Data/History/History.u"), "stale\r\n");
    ModalDriver driver;
    onManager(driver, [](TFormHistory* dialog) {
        EXPECT_FALSE(dialog->btnClear->isEnabled());
        clickButtonNamed(dialog, "C&lean Up");
        clickButtonNamed(dialog, "&OK");
    });
    press(Qt::Key_H);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(historyFile("History"), QByteArray());
}

// A history file that cannot be written is reported by the history; the change stays in memory.
TEST_F(HistoryManager, UnwritableHistoryIsReported) {
    useHistory({"/a.txt"});
    openWindow();
    const QString historyPath = programPath("Data/History/History.u");
    ASSERT_TRUE(QFile::remove(historyPath));
    ASSERT_TRUE(QDir().mkpath(historyPath)); // a folder where the file should be
    ModalDriver driver;
    onManager(driver, [](TFormHistory* dialog) {
        clickButtonNamed(dialog, "&Clear History");
        EXPECT_TRUE(itemsOf(dialog->HistoryList).isEmpty());
        clickButtonNamed(dialog, "&OK");
    });
    driver.pressOnBox(IDYES);
    driver.answerBox("The History File could not be updated.  Please make sure there are no other Lumarest "
                     "Notepad's using the history and try again!",
                     "Cannot update history!", MB_OK | MB_ICONERROR, IDOK);
    press(Qt::Key_H);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_TRUE(FileHistory->isEmpty());
    EXPECT_TRUE(QFileInfo(historyPath).isDir());
}

} // namespace
