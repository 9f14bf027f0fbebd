#include <gtest/gtest.h>

#include <QDir>

#include "dialogs/Unit_history.h"
#include "platform/MessageBox.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

class HistoryTest : public testsupport::ProgramFixture {};

// Adding moves an equal entry to the top; names that differ only in letter case are two files
// here, and dropping one of them would lose it from the history.
TEST_F(HistoryTest, AddItemReplacesOnlyTheSameName) {
    std::unique_ptr<_History> history(OpenHistory("History"));
    history->append("first");
    history->append("/x/notes.txt");
    history->AddItem("/x/Notes.txt");
    EXPECT_EQ(*history, (QStringList{"/x/Notes.txt", "first", "/x/notes.txt"}));
    history->AddItem("/x/notes.txt");
    EXPECT_EQ(*history, (QStringList{"/x/notes.txt", "/x/Notes.txt", "first"}));
    history->AddItem("new");
    EXPECT_EQ(history->first(), "new");
    EXPECT_EQ(history->size(), 4);
}

// An existing empty file loads with no entries; a missing one is not loaded.
TEST_F(HistoryTest, OpenHistoryReportsWhetherTheFileLoaded) {
    std::unique_ptr<_History> empty(OpenHistory("History"));
    EXPECT_TRUE(empty->FileLoaded);
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_EQ(empty->FileName, programPath("Data/History/History.u"));
    std::unique_ptr<_History> missing(OpenHistory("Nothing"));
    EXPECT_FALSE(missing->FileLoaded);
}

// The file splits at every line-break form and saves back with CR LF, newest first.
TEST_F(HistoryTest, LoadsAndSavesTheFile) {
    writeFile(programPath("Data/History/Run Programs.u"), "b\rc\n\r\nd");
    std::unique_ptr<_History> history(OpenHistory("Run Programs"));
    EXPECT_EQ(*history, (QStringList{"b", "c", "", "d"}));
    history->AddItem("a");
    ASSERT_TRUE(history->SaveHistory());
    EXPECT_EQ(readFile(programPath("Data/History/Run Programs.u")), QByteArray("a\r\nb\r\nc\r\n\r\nd\r\n"));
    history->ClearItems();
    ASSERT_TRUE(history->SaveHistory());
    EXPECT_EQ(readFile(programPath("Data/History/Run Programs.u")), QByteArray());
}

// A file that exists but cannot be read, and a failed save, show their messages.
TEST_F(HistoryTest, ReadAndWriteFailuresAreReported) {
    const QString unreadable = programPath("Data/History/Broken.u");
    QDir().mkpath(unreadable); // a folder where the file should be
    testsupport::ModalDriver driver;
    driver.answerBox(
        "Lumarest Notepad could not load the history file.  Please make sure Lumarest Notepad is "
        "installed and try again!",
        "Cannot load history!", MB_OK | MB_ICONERROR, IDOK);
    std::unique_ptr<_History> history(OpenHistory("Broken"));
    EXPECT_FALSE(history->FileLoaded);
    EXPECT_TRUE(history->isEmpty());
    driver.answerBox("The History File could not be updated.  Please make sure there are no other Lumarest "
                     "Notepad's using the history and try again!",
                     "Cannot update history!", MB_OK | MB_ICONERROR, IDOK);
    history->AddItem("kept");
    EXPECT_FALSE(history->SaveHistory());
    EXPECT_EQ(*history, QStringList{"kept"});
    EXPECT_TRUE(driver.waitDone());
}
