// The project manager beside the real main window: adding, removing and opening files, project
// files opened and saved through the main window's dialogs, the questions before a project is
// replaced or the program ends, and what lands on disk.
#include <QDir>
#include <QFileDialog>
#include <QListView>
#include <QListWidget>
#include <QMenu>
#include <QSignalSpy>
#include <functional>
#include <optional>

#include "platform/OwnerDrawMenu.h"
#include "platform/SpeedButton.h"
#include "projects/Form_projectmanager.h"
#include "support/FileFaults.h"
#include "support/MainWindowFixture.h"

using testsupport::ModalDriver;

namespace {

const QString kContinueQuestion =
    "Your current project is not saved.  If you continue without saving it, the changes you have made to it "
    "since the last save will be lost.  Are you sure you want to continue?";
const QString kSaveProjectQuestion =
    "This project is not saved or has had changes made to it since the last time you saved.  If you "
    "continue "
    "without saving you may loose your changes/project.  Would you like to save now?";
const QString kExitQuestion =
    "If you choose to continue without saving, any unsaved project changes will be "
    "lost.  Would you like to save the changes before you close Lumarest Notepad?";
const QString kCannotSave = "Lumarest Notepad was unable to save the project!\n\nMake sure you have enough "
                            "disk-space and try again!";
const QString kCannotLoad = "Lumarest Notepad could not load the project.  Make sure the file is not being "
                            "used by another programme and try again!";

class ProjectManagerTest : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        workInWorkFolder();
        openWindow();
        press(Qt::Key_F2, Qt::NoModifier);
        ASSERT_TRUE(ProjectManager->isVisible());
    }

    static QStringList entries() {
        QStringList texts;
        for (int row = 0; row < ProjectManager->ProjectList->count(); ++row)
            texts << ProjectManager->ProjectList->item(row)->text();
        return texts;
    }
    // What the project is: its entries, name and saved flag.
    struct State {
        QStringList entries;
        QString name;
        bool saved;
        bool operator==(const State&) const = default;
    };
    static State state() {
        return {entries(), ProjectManager->ProjectFileName, ProjectManager->ProjectSaved};
    }

    // The add button, with the file chosen in the main window's open dialog.
    static void addFile(const QString& path) {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) { chooseFile(dialog, path); });
        QTest::mouseClick(ProjectManager->RxSpeedButton1, Qt::LeftButton);
        EXPECT_TRUE(driver.waitDone());
    }
    static void clickEntry(int row) {
        QListWidget* list = ProjectManager->ProjectList;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(row)).center());
    }
    // Drops the project menu down from its button, as the user does, and leaves it open.
    static QMenu* dropProjectMenu() {
        QTest::mouseClick(ProjectManager->RxSpeedButton3, Qt::LeftButton);
        QMenu* menu = ProjectManager->ProjectManagerMenu;
        EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
        return menu;
    }
    static bool updateAvailable() {
        QMenu* menu = dropProjectMenu();
        const bool available = ProjectManager->mnUpdateProject->isEnabled();
        EXPECT_TRUE(ProjectManager->mnSaveProjectAs->isEnabled());
        menu->hide();
        return available;
    }
    static void clickMenuItem(QAction* item) {
        QMenu* menu = dropProjectMenu();
        ASSERT_TRUE(item->isEnabled());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }
    // "Save Project As..." into the work folder under the typed name.
    void saveProjectAs(const QString& typed) {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* dialog) {
            EXPECT_EQ(dialog->nameFilters(), QStringList{"Lumarest Project Files (*.lpj)"});
            EXPECT_EQ(dialog->defaultSuffix(), "lpj");
            typeFileName(dialog, workFolder(), typed);
        });
        clickMenuItem(ProjectManager->mnSaveProjectAs);
        EXPECT_TRUE(driver.waitDone());
    }
    static void expectDefaultDialogs() {
        EXPECT_EQ(MainForm->OpenDialog->nameFilters(), nameFiltersFromWindowsFilter(DefaultOpenFilter));
        EXPECT_EQ(MainForm->SaveDialog->nameFilters(), QStringList{"All Files (*)"});
        EXPECT_EQ(MainForm->SaveDialog->defaultSuffix(), "");
    }
};

// Would catch: ".lpj" compared without regard to case, a project that asks about or replaces the
// document, or the window not shown at the main window's bottom-right corner.
TEST_F(ProjectManagerTest, LpjOpensAsAProjectAndLpjInCapitalsAsADocument) {
    ProjectManager->hide();
    MainForm->move(60, 40);
    const QString project = writeFile(workFolder() + "web.lpj", "/srv/a.html\r\n/srv/b.css\r\n");
    const QString capitals = writeFile(workFolder() + "PLAIN.LPJ", "just text");
    type("unsaved words");
    ModalDriver driver;
    driver.on<QFileDialog>("open", [&](QFileDialog* dialog) { chooseFile(dialog, project); });
    press(Qt::Key_O);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(state(), (State{{"/srv/a.html", "/srv/b.css"}, project, true}));
    EXPECT_TRUE(ProjectManager->isVisible());
    const QRect main = MainForm->frameGeometry();
    EXPECT_EQ(ProjectManager->frameGeometry().bottomRight(), main.bottomRight());
    EXPECT_EQ(editor()->text(), "unsaved words");
    EXPECT_EQ(MainForm->CurrentFileName, "");

    driver.pressOnBox(IDNO); // the document's save question
    EXPECT_TRUE(OpenDocumentFile(capitals));
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "just text");
    EXPECT_EQ(MainForm->CurrentFileName, capitals);
    EXPECT_EQ(entries(), QStringList({"/srv/a.html", "/srv/b.css"}));

    // From the recent files, as any document is.
    FileHistory->AddItem(project);
    ProjectManager->hide();
    choose({MainForm->File1, MainForm->Recentlyopen1, MainForm->rom_1});
    EXPECT_TRUE(ProjectManager->isVisible());
    EXPECT_EQ(MainForm->CurrentFileName, capitals);
}

// Would catch: the same file listed twice, names differing only in case taken for one file, the
// buttons not following the selection, or a removal that leaves the project marked saved.
TEST_F(ProjectManagerTest, AddAndRemoveFiles) {
    const QString readme = writeFile(workFolder() + "Readme.txt", "lower");
    const QString capitals = writeFile(workFolder() + "README.txt", "upper");
    EXPECT_FALSE(ProjectManager->btnRemove->isEnabled());
    EXPECT_FALSE(ProjectManager->btnOpen->isEnabled());
    addFile(readme);
    EXPECT_EQ(state(), (State{{readme}, "", false}));
    addFile(capitals);
    EXPECT_EQ(entries(), QStringList({readme, capitals}));
    addFile(readme); // already there: selected, nothing added
    EXPECT_EQ(entries(), QStringList({readme, capitals}));
    EXPECT_EQ(ProjectManager->ProjectList->currentRow(), 0);
    EXPECT_TRUE(ProjectManager->btnRemove->isEnabled());

    // The keyboard moves the selection as a click does.
    ProjectManager->ProjectList->setFocus();
    QTest::keyClick(ProjectManager->ProjectList, Qt::Key_Down);
    EXPECT_EQ(ProjectManager->ProjectList->currentRow(), 1);
    EXPECT_TRUE(ProjectManager->btnOpen->isEnabled());
    QTest::mouseClick(ProjectManager->btnRemove, Qt::LeftButton);
    EXPECT_EQ(entries(), QStringList{readme});
    EXPECT_FALSE(ProjectManager->btnRemove->isEnabled());
    EXPECT_FALSE(ProjectManager->btnOpen->isEnabled());
    QTest::mouseClick(ProjectManager->btnRemove, Qt::LeftButton); // nothing selected: nothing removed
    EXPECT_EQ(entries(), QStringList{readme});
    expectDefaultDialogs();
}

// Would catch: a listed file not opened in the editor, a missing one that fails silently or
// changes the document, or a relative entry turned into another path.
TEST_F(ProjectManagerTest, OpenListedFiles) {
    writeFile(workFolder() + "doc.txt", "document text");
    const QString project =
        writeFile(workFolder() + "p.lpj", "doc.txt\r\n" + workFolder().toUtf8() + "gone.txt\r\n");
    ASSERT_TRUE(OpenDocumentFile(project));
    clickEntry(0);
    QTest::mouseClick(ProjectManager->btnOpen, Qt::LeftButton);
    EXPECT_EQ(editor()->text(), "document text");
    EXPECT_EQ(MainForm->CurrentFileName, workFolder() + "doc.txt");

    const QString gone = workFolder() + "gone.txt";
    ModalDriver driver;
    driver.answerBox(
        "Lumarest Notepad failed to open the file (\"" + gone +
            "\") because Lumarest Notepad could not load it.\n\nPlease check the Path/FileName and "
            "try again!",
        "Check Path/FileName and try again!", MB_OK | MB_ICONERROR, IDOK);
    QListWidget* list = ProjectManager->ProjectList;
    clickEntry(1);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(MainForm->CurrentFileName, workFolder() + "doc.txt");
    EXPECT_EQ(entries(), QStringList({"doc.txt", gone}));
}

// Would catch: the only entry of a project out of reach of the arrow keys, Enter on the selected
// entry not opening it as a double-click does, or glyph buttons that Tab never reaches, which
// leave a keyboard user no way to add, remove or open a file.
TEST_F(ProjectManagerTest, KeysAloneOpenAListedFile) {
    const QString doc = writeFile(workFolder() + "doc.txt", "document text");
    const QString project = writeFile(workFolder() + "one.lpj", doc.toUtf8() + "\r\n");
    ASSERT_TRUE(OpenDocumentFile(project));
    QApplication::setActiveWindow(ProjectManager);
    ASSERT_TRUE(QTest::qWaitForWindowActive(ProjectManager));
    QListWidget* list = ProjectManager->ProjectList;
    list->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), list);
    // Tab goes round the enabled buttons and back to the list; Open waits for a selection.
    EXPECT_EQ(tabWalk(ProjectManager), QStringList({"RxSpeedButton1", "RxSpeedButton3", "RxSpeedButton4"}));
    ASSERT_EQ(QApplication::focusWidget(), list);

    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(list->selectedItems().size(), 1);
    EXPECT_TRUE(ProjectManager->btnOpen->isEnabled());
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(editor()->text(), "document text");
    EXPECT_EQ(MainForm->CurrentFileName, doc);

    // The Open button by the keyboard: Space presses it, and so does Enter.
    QApplication::setActiveWindow(ProjectManager);
    ProjectManager->btnOpen->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), ProjectManager->btnOpen);
    QSignalSpy clicks(ProjectManager->btnOpen, &QAbstractButton::clicked);
    QTest::keyClick(ProjectManager->btnOpen, Qt::Key_Space);
    QTest::keyClick(ProjectManager->btnOpen, Qt::Key_Return);
    EXPECT_EQ(clicks.size(), 2);
}

// Would catch: "Update Project" offered for a project without a name or without changes, Save As
// without the default extension or the project filter, the dialogs left with the project's filter,
// or an update that writes elsewhere than the saved name.
TEST_F(ProjectManagerTest, SaveAsThenUpdate) {
    const QString first = writeFile(workFolder() + "one.txt", "1");
    const QString second = writeFile(workFolder() + "two.txt", "2");
    EXPECT_FALSE(updateAvailable());
    addFile(first);
    addFile(second);
    EXPECT_FALSE(updateAvailable());
    saveProjectAs("site");
    const QString saved = workFolder() + "site.lpj";
    EXPECT_EQ(readFile(saved), (first + "\r\n" + second + "\r\n").toUtf8());
    EXPECT_EQ(state(), (State{{first, second}, saved, true}));
    EXPECT_FALSE(updateAvailable());
    expectDefaultDialogs();

    clickEntry(0);
    QTest::mouseClick(ProjectManager->btnRemove, Qt::LeftButton);
    EXPECT_TRUE(updateAvailable());
    ModalDriver noDialog(1000);
    clickMenuItem(ProjectManager->mnUpdateProject);
    EXPECT_EQ(readFile(saved), (second + "\r\n").toUtf8());
    EXPECT_TRUE(ProjectManager->ProjectSaved);

    // A project with no entries is an empty file.
    clickEntry(0);
    QTest::mouseClick(ProjectManager->btnRemove, Qt::LeftButton);
    clickMenuItem(ProjectManager->mnUpdateProject);
    EXPECT_EQ(readFile(saved), "");
}

// Would catch: "Continue?" or "Save project?" skipped, or one of their answers taking the wrong way:
// No to "Continue?" must stop everything; Cancel keeps the project; No drops it; Yes saves it first.
TEST_F(ProjectManagerTest, OpeningAnotherProjectAsksFirst) {
    const QString other = writeFile(workFolder() + "other.lpj", "/other/file\r\n");
    struct Round {
        int continueAnswer;
        int saveAnswer; // 0: not asked
        bool loaded;
    };
    const Round rounds[] = {
        {IDNO, 0, false}, {IDYES, IDCANCEL, false}, {IDYES, IDNO, true}, {IDYES, IDYES, true}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(testing::Message() << round.continueAnswer << "/" << round.saveAnswer);
        closeWindow();
        openWindow();
        const QString mine = writeFile(workFolder() + "mine.lpj", "/mine/a\r\n");
        {
            ModalDriver quiet(1000);
            ASSERT_TRUE(OpenDocumentFile(mine));
        }
        addFile(other); // a change: the project is no longer saved
        const State before = state();
        ModalDriver driver;
        driver.answerBox(kContinueQuestion, "Continue?", MB_YESNO | MB_ICONQUESTION, round.continueAnswer);
        if (round.continueAnswer == IDYES) {
            driver.on<QFileDialog>("open project", [&](QFileDialog* dialog) {
                EXPECT_EQ(dialog->nameFilters(), QStringList{"Lumarest Project Files (*.lpj)"});
                chooseFile(dialog, other);
            });
            driver.answerBox(kSaveProjectQuestion, "Save project?", MB_YESNOCANCEL | MB_ICONQUESTION,
                             round.saveAnswer);
        }
        QTest::mouseClick(ProjectManager->RxSpeedButton4, Qt::LeftButton);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(state(), (round.loaded ? State{{"/other/file"}, other, true} : before));
        EXPECT_EQ(readFile(mine), round.saveAnswer == IDYES ? "/mine/a\r\n" + other.toUtf8() + "\r\n"
                                                            : QByteArray("/mine/a\r\n"));
        expectDefaultDialogs();
    }
}

// Would catch: a failed load that empties or renames the project, or a failed save that marks it
// saved or truncates the file it had.
TEST_F(ProjectManagerTest, FailedLoadAndSaveKeepTheProject) {
    QByteArray lines;
    for (int i = 0; i < 300; ++i)
        lines +=
            workFolder().toUtf8() + "a/rather/long/path/to/file/number/" + QByteArray::number(i) + "\r\n";
    const QString path = writeFile(workFolder() + "big.lpj", lines);
    const QString file = writeFile(workFolder() + "x.txt", "x");
    QDir().mkpath(workFolder() + "folder.lpj");
    ASSERT_TRUE(OpenDocumentFile(path));
    addFile(file);
    const State before = state();
    ASSERT_FALSE(before.saved);

    ModalDriver driver;
    for (const QString& unreadable : {workFolder() + "missing.lpj", workFolder() + "folder.lpj"}) {
        driver.answerBox(kSaveProjectQuestion, "Save project?", MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
        driver.answerBox(kCannotLoad, "Cannot load project!", MB_OK | MB_ICONERROR, IDOK);
        EXPECT_FALSE(OpenDocumentFile(unreadable));
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(state(), before);
    }

    driver.answerBox(kCannotSave, "Cannot save project.", MB_OK | MB_ICONERROR, IDOK);
    {
        testsupport::FileSizeLimit limit(4096);
        clickMenuItem(ProjectManager->mnUpdateProject);
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(state(), before);
    EXPECT_EQ(readFile(path), lines);
    EXPECT_EQ(folderEntries(workFolder()), QStringList({"big.lpj", "folder.lpj", "x.txt"}));
}

// Would catch: line ends other than CR LF not taken as line ends, a lost last line, an empty line
// dropped, or a crash on bytes that are no text.
TEST_F(ProjectManagerTest, ProjectFilesAreReadLineByLine) {
    struct Case {
        const char* what;
        QByteArray bytes;
        QStringList entries;
    };
    const Case cases[] = {
        {"empty", "", {}},
        {"no last line break", "/a\r\n/b", {"/a", "/b"}},
        {"lone CR and LF", "/a\r/b\n/c\r\n", {"/a", "/b", "/c"}},
        {"empty line", "/a\r\n\r\n/c\r\n", {"/a", "", "/c"}},
        // Bytes that are not UTF-8 are kept, each as the lone surrogate U+DC80 + byte that stands for it.
        {"binary",
         QByteArray("\x00\x01\xff\xfe\r\n/z", 8),
         {QString(QChar(0)) + QChar(1) + QChar(0xDCFF) + QChar(0xDCFE), "/z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = writeFile(workFolder() + "case.lpj", c.bytes);
        ModalDriver quiet(1000);
        ASSERT_TRUE(OpenDocumentFile(path));
        EXPECT_EQ(entries(), c.entries);
        EXPECT_TRUE(ProjectManager->ProjectSaved);
        ProjectManager->ProjectList->repaint(); // every entry drawn
    }
    EXPECT_EQ(ProjectEntryCaption(""), "\"\" in \"\"");
    EXPECT_EQ(ProjectEntryCaption("/home/me/a.txt"), "\"a.txt\" in \"/home/me/\"");
}

// Would catch: a path with a line break stored, which would come back as two entries.
TEST_F(ProjectManagerTest, PathWithALineBreakIsRefused) {
    const QString odd = writeFile(workFolder() + "two\nlines.txt", "x");
    ModalDriver driver;
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) {
        // The name cannot be typed: it is picked from the file list.
        dialog->setDirectory(workFolder());
        auto* files = dialog->findChild<QListView*>("listView");
        ASSERT_TRUE(files);
        QModelIndex entry;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (int row = 0; row < files->model()->rowCount(files->rootIndex()); ++row) {
                    entry = files->model()->index(row, 0, files->rootIndex());
                    if (entry.data().toString().contains('\n')) return true;
                }
                return false;
            },
            10000));
        QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, files->visualRect(entry).center());
        static_cast<QDialog*>(dialog)->accept();
    });
    driver.answerBox(
        "The file name \"" + odd +
            "\" holds a line break, which a project file cannot keep.  The file was not added to the "
            "project.",
        "Cannot add file!", MB_OK | MB_ICONERROR, IDOK);
    QTest::mouseClick(ProjectManager->RxSpeedButton1, Qt::LeftButton);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(state(), (State{{}, "", true}));
}

// Would catch: the exit question lost (asked too late to matter), a No that keeps the program, a
// Yes that does not save, or a failed or cancelled save that still lets the program end.
TEST_F(ProjectManagerTest, ExitQuestion) {
    const QString file = writeFile(workFolder() + "f.txt", "f");
    const QString path = writeFile(workFolder() + "p.lpj", "/old\r\n");
    struct Round {
        const char* what;
        bool named;
        int answer;
        bool failingSave;
        bool ends;
    };
    const Round rounds[] = {{"No", true, IDNO, false, true},
                            {"Yes", true, IDYES, false, true},
                            {"Yes, save fails", true, IDYES, true, false},
                            {"Yes, save dialog cancelled", false, IDYES, false, false}};
    for (const Round& round : rounds) {
        SCOPED_TRACE(round.what);
        closeWindow();
        openWindow();
        writeFile(path, "/old\r\n");
        if (round.named) {
            ModalDriver quiet(1000);
            ASSERT_TRUE(OpenDocumentFile(path));
        }
        addFile(file);
        QSignalSpy closed(MainForm, &TMainForm::closed);
        ModalDriver driver;
        driver.answerBox(kExitQuestion, "Save changes first?", MB_YESNO | MB_ICONQUESTION, round.answer);
        if (round.failingSave)
            driver.answerBox(kCannotSave, "Cannot save project.", MB_OK | MB_ICONERROR, IDOK);
        if (round.answer == IDYES && !round.named)
            driver.on<QFileDialog>("save dialog", [](QFileDialog* dialog) { dialog->reject(); });
        {
            std::optional<testsupport::FileSizeLimit> limit;
            if (round.failingSave) limit.emplace(0);
            MainForm->ExitLumarestNotepad1->trigger();
            EXPECT_TRUE(driver.waitDone());
        }
        EXPECT_EQ(closed.count(), round.ends ? 1 : 0);
        EXPECT_EQ(MainForm->isVisible(), !round.ends);
        const bool saved = round.named && round.answer == IDYES && !round.failingSave;
        EXPECT_EQ(readFile(path), saved ? "/old\r\n" + file.toUtf8() + "\r\n" : QByteArray("/old\r\n"));
    }
    // A saved project, or one without entries, is not asked about.
    closeWindow();
    openWindow();
    QSignalSpy closed(MainForm, &TMainForm::closed);
    ModalDriver noQuestion(1000);
    MainForm->close();
    EXPECT_EQ(closed.count(), 1);
}

// Would catch: the close box destroying the window (and the project with it), or F2 and the menu
// item not toggling it.
TEST_F(ProjectManagerTest, CloseBoxAndF2HideAndShow) {
    const QString file = writeFile(workFolder() + "k.txt", "k");
    addFile(file);
    ProjectManager->close();
    EXPECT_FALSE(ProjectManager->isVisible());
    openMenu(MainForm->Bars1);
    EXPECT_FALSE(MainForm->mnProjectManager->isChecked());
    choose({MainForm->Bars1, MainForm->mnProjectManager});
    EXPECT_TRUE(ProjectManager->isVisible());
    EXPECT_EQ(entries(), QStringList{file});
    openMenu(MainForm->Bars1);
    EXPECT_TRUE(MainForm->mnProjectManager->isChecked());
    press(Qt::Key_F2, Qt::NoModifier);
    EXPECT_FALSE(ProjectManager->isVisible());
}

} // namespace
