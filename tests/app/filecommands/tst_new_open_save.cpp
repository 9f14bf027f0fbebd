// The File menu's new, open, save, save as, save a copy, refresh, launch and exit commands, run
// from their menu items, tool buttons and shortcut keys.
#include <QSignalSpy>
#include <QToolButton>
#include <functional>

#include "FileCommandsFixture.h"
#include "support/ShellRecorder.h"

using namespace filecommandstest;
using testsupport::ModalDriver;

namespace {

class FileCommands : public FileCommandsFixture {};

QString namedQuestion(const QString& fullName) {
    return "There are unsaved changes to the file \"" + fullName +
           "\".  If you continue without saving these changes you will loose them.\n\nWould you like to "
           "save "
           "the changes now?";
}

const QString kRefreshQuestion = "Are you sure you would like to refresh this document?";

// The ways a user reaches one command.
struct Entry {
    const char* name;
    std::function<void()> run;
};

const char* answerName(int answer) {
    return answer == IDYES ? "Yes" : answer == IDNO ? "No" : "Cancel";
}

} // namespace

// Refresh and Backup Now make sense only for a named document: unavailable (greyed, or hidden
// when the user asked for that) while it is untitled, available once Save As named it.
TEST_F(FileCommands, RefreshAndBackupNowFollowTheDocumentName) {
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "greyed");
        WriteBoolSetting("Hide disabled menu items", hide);
        startOver();
        openMenu(MainForm->File1);
        for (QAction* item : {MainForm->mnRefresh, MainForm->mnCreateBackupNow}) {
            // (Qt disables a hidden action of its own accord.)
            EXPECT_EQ(item->isVisible(), !hide) << item->objectName().toStdString();
            EXPECT_FALSE(item->isEnabled()) << item->objectName().toStdString();
        }

        type("text");
        ModalDriver driver;
        driver.on<QFileDialog>("save as", [&](QFileDialog* dialog) {
            chooseFile(dialog, workFolder() + (hide ? "hidden.txt" : "greyed.txt"));
        });
        MainForm->SavedocumentAs1->trigger();
        EXPECT_TRUE(driver.waitDone());
        openMenu(MainForm->File1);
        for (QAction* item : {MainForm->mnRefresh, MainForm->mnCreateBackupNow}) {
            EXPECT_TRUE(item->isVisible()) << item->objectName().toStdString();
            EXPECT_TRUE(item->isEnabled()) << item->objectName().toStdString();
        }
    }
}

// New from the menu, Ctrl+N and the "New" button: Yes saves the changes first, No drops them,
// Cancel keeps the document as it was. A wrong answer mapping would lose or keep text wrongly.
TEST_F(FileCommands, NewAsksToSaveAChangedDocument) {
    const std::vector<Entry> entries = {
        {"menu item", [] { MainForm->Createnewdocument1->trigger(); }},
        {"Ctrl+N", [] { press(Qt::Key_N); }},
        {"tool button", [] { MainForm->RxSpeedButton1->click(); }},
    };
    for (const Entry& entry : entries) {
        for (const int answer : {IDYES, IDNO, IDCANCEL}) {
            SCOPED_TRACE(std::string(entry.name) + ", " + answerName(answer));
            startOver();
            const QString path = openDocument("doc.txt", "disk");
            type("x");
            ModalDriver driver;
            driver.answerBox(namedQuestion(path), kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION,
                             answer);
            entry.run();
            EXPECT_TRUE(driver.waitDone());
            EXPECT_EQ(readFile(path), answer == IDYES ? "xdisk" : "disk");
            if (answer == IDCANCEL) {
                EXPECT_EQ(editor()->text(), "xdisk");
                EXPECT_EQ(MainForm->CurrentFileName, path);
                EXPECT_EQ(statusColour(), kBlue);
            } else {
                EXPECT_EQ(editor()->text(), "");
                EXPECT_EQ(MainForm->CurrentFileName, "");
                EXPECT_EQ(caption(), "Lumarest Notepad");
                EXPECT_EQ(statusColour(), kGreen);
            }
        }
    }
}

// Ctrl+S and the "Save" button on an untitled document ask for a name; on a named one they write
// at once, without a dialog.
TEST_F(FileCommands, SaveAsksForANameOnlyWhileUntitled) {
    type("first");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog",
                               [&](QFileDialog* d) { chooseFile(d, workFolder() + "saved.txt"); });
        press(Qt::Key_S);
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(workFolder() + "saved.txt"), "first");
    EXPECT_EQ(caption(), "saved.txt  - Lumarest Notepad");

    type(" second");
    {
        ModalDriver driver(800); // any dialog now would be a fault
        MainForm->RxSpeedButton2->click();
        QTest::qWait(50);
    }
    EXPECT_EQ(readFile(workFolder() + "saved.txt"), "first second");
    EXPECT_EQ(statusColour(), kGreen);
}

// Save As onto an existing file asks first: "Choose a new file name" returns to the save dialog
// with nothing written, "Overwrite the file." replaces it, and a cancelled dialog writes nothing.
TEST_F(FileCommands, SaveAsOverAnExistingFileAsksFirst) {
    const QString existing = writeFile(workFolder() + "existing.txt", "keep me");
    const QString other = workFolder() + "other.txt";
    type("new text");

    // Choose another name, then a name that is free.
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, existing); })
            .on<TOverwriteFile>("overwrite question",
                                [](TOverwriteFile* question) {
                                    EXPECT_EQ(question->WindowLabel->text(), "Overwrite File?");
                                    question->o2->click();
                                    question->LumarestButton1->click();
                                })
            .again<QFileDialog>("save dialog again", [&](QFileDialog* d) {
                EXPECT_EQ(readFile(existing), "keep me"); // nothing written while the dialog is back
                chooseFile(d, other);
            });
        MainForm->SavedocumentAs1->trigger();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(existing), "keep me");
    EXPECT_EQ(readFile(other), "new text");
    EXPECT_EQ(MainForm->CurrentFileName, other);

    // Choose another name, then give up: nothing is written and the name stays.
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, existing); })
            .on<TOverwriteFile>("overwrite question",
                                [](TOverwriteFile* question) {
                                    question->o2->click();
                                    question->LumarestButton1->click();
                                })
            .again<QFileDialog>("save dialog again", [](QFileDialog* d) { d->reject(); });
        EXPECT_FALSE(SaveDocumentAs());
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(existing), "keep me");
    EXPECT_EQ(MainForm->CurrentFileName, other);

    // Overwrite.
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, existing); })
            .on<TOverwriteFile>("overwrite question", [](TOverwriteFile* question) {
                EXPECT_TRUE(question->o1->isChecked());
                question->LumarestButton1->click();
            });
        MainForm->SavedocumentAs1->trigger();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(existing), "new text");
    EXPECT_EQ(MainForm->CurrentFileName, existing);
    EXPECT_EQ(OverwriteFile, nullptr);
}

// The question belongs to the save dialog itself, so a window that borrows the dialog through the
// document layer gets it too, and Qt's own overwrite box never shows beside it.
TEST_F(FileCommands, BorrowedSaveDialogAsksTheSameQuestion) {
    const QString existing = writeFile(workFolder() + "existing.txt", "keep me");
    ModalDriver driver;
    driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, existing); })
        .on<TOverwriteFile>("overwrite question",
                            [](TOverwriteFile* question) { question->LumarestButton1->click(); });
    EXPECT_TRUE(ExecuteSaveDialog());
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(GetSaveDialogFileName(), existing);
    EXPECT_EQ(driver.boxTexts(), QStringList()); // no message box of any kind
}

// Save Copy writes the text under another name and leaves the document exactly as it was: its
// name, caption, changed state, history, and no backup of either file.
TEST_F(FileCommands, SaveCopyLeavesTheDocumentAlone) {
    WriteBoolSetting("Backups on save", true);
    WriteStringSetting("Backup Extention", ".bak");
    const QString path = openDocument("doc.txt", "disk");
    type("x");
    const QStringList history = *FileHistory;
    const QString copy = workFolder() + "copy.txt";

    ModalDriver driver;
    driver.on<QFileDialog>("save dialog", [&](QFileDialog* d) { chooseFile(d, copy); });
    MainForm->SaveCopy1->trigger();
    EXPECT_TRUE(driver.waitDone());

    EXPECT_EQ(readFile(copy), "xdisk");
    EXPECT_EQ(readFile(path), "disk");
    EXPECT_EQ(MainForm->CurrentFileName, path);
    EXPECT_EQ(caption(), "doc.txt  - Lumarest Notepad");
    EXPECT_FALSE(MainForm->FileSaved);
    EXPECT_EQ(statusColour(), kBlue);
    EXPECT_EQ(QStringList(*FileHistory), history);
    EXPECT_EQ(folderEntries(workFolder()), QStringList({"copy.txt", "doc.txt"}));
}

// A copy that cannot be written is reported with its own message and changes nothing.
TEST_F(FileCommands, SaveCopyFailureIsReported) {
    const QString path = openDocument("doc.txt", "disk");
    type("x");
    ModalDriver driver;
    driver
        .on<QFileDialog>("save dialog",
                         [&](QFileDialog* d) { typeFileName(d, workFolder(), "missing/copy.txt"); })
        .answerBox("Sorry but Lumarest Notepad failed to save a copy of the document.\n\nPlease review the "
                   "Path/FileName you selected and try again!",
                   "Please try again!", MB_OK | MB_ICONERROR, IDOK);
    MainForm->SaveCopy1->trigger();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_FALSE(QFileInfo::exists(workFolder() + "missing"));
    EXPECT_EQ(MainForm->CurrentFileName, path);
    EXPECT_EQ(editor()->text(), "xdisk");
    EXPECT_EQ(statusColour(), kBlue);
}

// Ctrl+O and the "Open" button run the open dialog; a cancelled dialog changes nothing.
TEST_F(FileCommands, OpenRunsTheOpenDialog) {
    const QString path = writeFile(workFolder() + "open me.txt", "opened\r\ntext");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [](QFileDialog* d) { d->reject(); });
        MainForm->RxSpeedButton3->click();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->text(), "");
    EXPECT_EQ(MainForm->CurrentFileName, "");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) {
            EXPECT_EQ(d->windowTitle(), "Select an document to have Lumarest Notepad Open ...");
            chooseFile(d, path);
        });
        press(Qt::Key_O);
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->text(), "opened\ntext");
    EXPECT_EQ(MainForm->CurrentFileName, path);
    EXPECT_EQ(FileHistory->value(0), path);
}

// F5 reloads the file from disk after a Yes; with unsaved changes the save question decides what
// is reloaded. A wrong order would reload over changes the user meant to keep.
TEST_F(FileCommands, RefreshReloadsFromDisk) {
    struct Case {
        const char* name;
        bool changeEditor;
        int refreshAnswer;
        int saveAnswer; // 0: no save question expected
        QString expectedText;
        QByteArray expectedFile;
        QColor expectedColour;
    };
    const Case cases[] = {
        {"unchanged, Yes", false, IDYES, 0, "changed on disk", "changed on disk", kGreen},
        {"unchanged, No", false, IDNO, 0, "disk", "changed on disk", kGreen},
        {"changed, Yes then No", true, IDYES, IDNO, "changed on disk", "changed on disk", kGreen},
        {"changed, Yes then Yes", true, IDYES, IDYES, "edit disk", "edit disk", kGreen},
        {"changed, Yes then Cancel", true, IDYES, IDCANCEL, "edit disk", "changed on disk", kBlue},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        startOver();
        const QString path = openDocument("doc.txt", "disk");
        if (c.changeEditor) type("edit ");
        writeFile(path, "changed on disk");
        ModalDriver driver;
        driver.answerBox(kRefreshQuestion, "Refresh document?", MB_YESNO | MB_ICONQUESTION, c.refreshAnswer);
        if (c.saveAnswer)
            driver.answerBox(namedQuestion(path), kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION,
                             c.saveAnswer);
        press(Qt::Key_F5, Qt::NoModifier);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(editor()->text(), c.expectedText);
        EXPECT_EQ(readFile(path), c.expectedFile);
        EXPECT_EQ(statusColour(), c.expectedColour);
        EXPECT_EQ(MainForm->CurrentFileName, path);
    }
}

// A refresh counts as an open: the name goes to the top of the history and "Backups on open"
// writes a backup of what was reloaded.
TEST_F(FileCommands, RefreshCountsAsAnOpen) {
    const QString path = openDocument("doc.txt", "disk");
    FileHistory->AddItem(workFolder() + "other.txt"); // another file opened since
    WriteBoolSetting("Backups on open", true);
    WriteStringSetting("Backup Extention", "bak");
    ModalDriver driver;
    driver.answerBox(kRefreshQuestion, "Refresh document?", MB_YESNO | MB_ICONQUESTION, IDYES);
    MainForm->mnRefresh->trigger();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(FileHistory->value(0), path);
    EXPECT_EQ(readFile(path + ".bak"), "disk\r\n");
}

// An untitled document has nothing to reload: F5 shows nothing and keeps the text.
TEST_F(FileCommands, RefreshOfAnUntitledDocumentDoesNothing) {
    type("unsaved");
    ModalDriver driver(800); // a question would be a fault
    press(Qt::Key_F5, Qt::NoModifier);
    QTest::qWait(50);
    EXPECT_EQ(editor()->text(), "unsaved");
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

// "Launch new Lumarest Notepad" starts this very program file again through the shell, with no
// document and no working folder; a failed start shows nothing and leaves the document alone.
TEST_F(FileCommands, LaunchNewStartsThisProgramAgain) {
    testsupport::ShellRecorder shell;
    type("mine");
    MainForm->LaunchnewLumarestNotepad1->trigger();
    ASSERT_EQ(shell.calls().size(), 1);
    EXPECT_EQ(shell.calls()[0].verb, "open");
    EXPECT_EQ(shell.calls()[0].file, QCoreApplication::applicationFilePath());
    EXPECT_TRUE(QFileInfo(shell.calls()[0].file).isExecutable());
    EXPECT_EQ(shell.calls()[0].arguments, QStringList());
    EXPECT_EQ(shell.calls()[0].workingFolder, "");

    shell.setResult(lumarest::ERROR_FILE_NOT_FOUND);
    ModalDriver driver(800);
    MainForm->LaunchnewLumarestNotepad1->trigger();
    QTest::qWait(50);
    EXPECT_EQ(shell.calls().size(), 2);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_EQ(editor()->text(), "mine");
}

// Exit asks about unsaved changes: Cancel keeps the program running, No ends it without saving,
// Yes saves and ends it.
TEST_F(FileCommands, ExitAsksAboutUnsavedChanges) {
    for (const int answer : {IDCANCEL, IDNO, IDYES}) {
        SCOPED_TRACE(answerName(answer));
        startOver();
        const QString path = openDocument("doc.txt", "disk");
        type("x");
        QSignalSpy closed(MainForm, &TMainForm::closed);
        ModalDriver driver;
        driver.answerBox(namedQuestion(path), kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION,
                         answer);
        MainForm->ExitLumarestNotepad1->trigger();
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(closed.count(), answer == IDCANCEL ? 0 : 1);
        EXPECT_EQ(MainForm->isVisible(), answer == IDCANCEL);
        EXPECT_EQ(readFile(path), answer == IDYES ? "xdisk" : "disk");
        MainForm->show();
        activateMainWindow();
    }
}
