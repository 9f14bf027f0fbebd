// Passages through the real main window and its dialogs: the create dialog's name check, its
// questions and what lands on disk, inserting a passage over the editor's selection, deleting one,
// and the passage folder's odd entries.
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QToolButton>
#include <functional>

#include "passages/Form_createpassage.h"
#include "passages/Form_insertpassae.h"
#include "passages/Unit_passages.h"
#include "support/FileFaults.h"
#include "support/MainWindowFixture.h"

using testsupport::ModalDriver;

namespace {

const QString kCannotCreate =
    "Lumarest Notepad could not create your passage.  Possibly the file name is invalid, a passage with "
    "this name already exists and is being used or your out of disk space.  Please check your options and "
    "try again!";
const QString kCannotOpen =
    "Lumarest Notepad could not load this passage.  Make sure the file is not being "
    "used by another programme, you have enough memoary to open the file and try again!";

class PassagesTest : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openWindow();
    }

    QString passageFile(const QString& name) const { return programPath("Data/Passages/" + name + ".psg"); }
    QString writePassage(const QString& name, const QByteArray& bytes) const {
        return writeFile(passageFile(name), bytes);
    }
    // The folder's entries but the placeholder that keeps the empty folder in the installation.
    QStringList passageFolder() const {
        QStringList entries = folderEntries(programPath("Data/Passages"));
        entries.removeAll(".gitkeep");
        return entries;
    }

    // Runs the step on the create dialog that Ctrl+L opens.
    static void withCreateDialog(const std::function<void(TCreatePassage*)>& step) {
        ModalDriver driver;
        driver.on<TCreatePassage>("create passage", step);
        press(Qt::Key_L);
        EXPECT_TRUE(driver.waitDone());
    }
    // Runs the step on the insert dialog that Ctrl+I opens; extra steps answer what it opens.
    static void withInsertDialog(const std::function<void(TInsertPassage*)>& step,
                                 const std::function<void(ModalDriver&)>& thenExpect = {}) {
        ModalDriver driver;
        driver.on<TInsertPassage>("insert passage", step);
        if (thenExpect) thenExpect(driver);
        press(Qt::Key_I);
        EXPECT_TRUE(driver.waitDone());
    }

    // Types the text as keys that carry it (any character, as an input method gives them).
    static void typeText(QWidget* widget, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
    static void typeName(TCreatePassage* dialog, const QString& name) {
        QLineEdit* field = dialog->PassageName->lineEdit();
        field->selectAll();
        if (name.isEmpty())
            QTest::keyClick(field, Qt::Key_Delete);
        else
            typeText(field, name);
    }
    static void typeContent(TCreatePassage* dialog, const QString& text) {
        dialog->PassageContent->setFocus();
        QTest::keyClicks(dialog->PassageContent, text);
    }
    // What the indicator shows: a green tick, a red cross, or something else.
    static QString indicator(TCreatePassage* dialog) {
        const QImage image = dialog->PsgStatus->grab().toImage();
        int green = 0, red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                green += pixel == QColor(0, 128, 0);
                red += pixel == QColor(255, 0, 0);
            }
        if (green > 10 && red == 0) return "tick";
        if (red > 10 && green == 0) return "cross";
        return "neither";
    }
    static QStringList listed(TInsertPassage* dialog) {
        QStringList names;
        for (int row = 0; row < dialog->PsgList->count(); ++row)
            names << dialog->PsgList->item(row)->text();
        names.sort();
        return names;
    }
    static void clickEntry(TInsertPassage* dialog, const QString& name) {
        const auto found = dialog->PsgList->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(dialog->PsgList->viewport(), Qt::LeftButton, {},
                          dialog->PsgList->visualItemRect(found.first()).center());
    }
};

// Would catch: a forbidden character let through (a name leaving the folder), a valid name refused,
// or the indicator and the create button not following the name as it is typed.
TEST_F(PassagesTest, NameIndicatorAndCreateButtonFollowTheName) {
    struct Case {
        QString name;
        bool valid;
    };
    const Case cases[] = {{"a\\b", false}, {"a/b", false}, {"a:b", false},  {"a\"b", false},
                          {"a?b", false},  {"a<b", false}, {"a>b", false},  {"a|b", false},
                          {"", false},     {"..", true},   {"Letter", true}};
    withCreateDialog([&](TCreatePassage* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Create new passage.");
        EXPECT_EQ(indicator(dialog), "cross");
        EXPECT_FALSE(dialog->btnOK->isEnabled());
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            typeName(dialog, c.name);
            EXPECT_EQ(indicator(dialog), c.valid ? "tick" : "cross");
            EXPECT_EQ(dialog->btnOK->isEnabled(), c.valid);
            if (c.valid) continue;
            // Taking the forbidden character out makes the name good again.
            QTest::keyClick(dialog->PassageName->lineEdit(), Qt::Key_Backspace);
            QTest::keyClick(dialog->PassageName->lineEdit(), Qt::Key_Backspace);
            const bool validNow = c.name.size() == 3;
            EXPECT_EQ(indicator(dialog), validNow ? "tick" : "cross");
            EXPECT_EQ(dialog->btnOK->isEnabled(), validNow);
        }
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    // A second dialog after one left with a valid name starts again from the empty name.
    withCreateDialog([&](TCreatePassage* dialog) {
        EXPECT_EQ(indicator(dialog), "cross");
        EXPECT_FALSE(dialog->LastNameValid);
        QTest::keyClicks(dialog->PassageName->lineEdit(), "x");
        EXPECT_EQ(indicator(dialog), "tick");
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    EXPECT_TRUE(passageFolder().isEmpty());
}

// Would catch: the focus starting on the name, Tab typed into the text, Return taken by the default
// button, or lines stored with lone line feeds or without the last line break.
TEST_F(PassagesTest, TypedTextIsStoredWithCrLfAfterEveryLine) {
    withCreateDialog([&](TCreatePassage* dialog) {
        EXPECT_EQ(dialog->focusWidget(), dialog->PassageContent);
        QTest::keyClicks(dialog->PassageContent, "one");
        QTest::keyClick(dialog->PassageContent, Qt::Key_Return);
        QTest::keyClicks(dialog->PassageContent, "two");
        EXPECT_TRUE(dialog->isVisible());
        QTest::keyClick(dialog->PassageContent, Qt::Key_Tab);
        EXPECT_EQ(dialog->focusWidget(), dialog->PassageName);
        EXPECT_EQ(dialog->PassageContent->toPlainText(), "one\ntwo");
        QTest::keyClicks(dialog->PassageName->lineEdit(), "Two lines");
        QTest::keyClick(dialog->PassageName->lineEdit(), Qt::Key_Return);
    });
    EXPECT_EQ(readFile(passageFile("Two lines")), "one\r\ntwo\r\n");
}

// Would catch: the overwrite or empty-text question ignored, No taken for Yes, a No that closes
// the dialog or loses the typed text, or an empty passage stored as a line break.
TEST_F(PassagesTest, OverwriteAndEmptyTextQuestionsBothWays) {
    writePassage("greet", "old\r\n");
    withCreateDialog([&](TCreatePassage* dialog) {
        EXPECT_EQ(dialog->PassageName->count(), 1); // the existing names to pick from
        typeContent(dialog, "new");
        typeName(dialog, "greet");
        ModalDriver questions;
        questions.answerBox("A passage with the same name already exists.  Would you like to overwrite it?",
                            "Overwrite existing passage?", MB_YESNO | MB_ICONQUESTION, IDNO);
        dialog->btnOK->click();
        EXPECT_TRUE(questions.waitDone());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->PassageContent->toPlainText(), "new");
        EXPECT_EQ(readFile(passageFile("greet")), "old\r\n");
        questions.answerBox("A passage with the same name already exists.  Would you like to overwrite it?",
                            "Overwrite existing passage?", MB_YESNO | MB_ICONQUESTION, IDYES);
        dialog->btnOK->click();
        EXPECT_TRUE(questions.waitDone());
    });
    EXPECT_EQ(readFile(passageFile("greet")), "new\r\n");

    const QString emptyQuestion =
        "This passage is empty.  Are you sure you want to create an empty passage?";
    withCreateDialog([&](TCreatePassage* dialog) {
        typeName(dialog, "blank");
        ModalDriver questions;
        questions.answerBox(emptyQuestion, "Create empty passage?", MB_YESNO | MB_ICONQUESTION, IDNO);
        dialog->btnOK->click();
        EXPECT_TRUE(questions.waitDone());
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_FALSE(QFile::exists(passageFile("blank")));
        questions.answerBox(emptyQuestion, "Create empty passage?", MB_YESNO | MB_ICONQUESTION, IDYES);
        dialog->btnOK->click();
        EXPECT_TRUE(questions.waitDone());
    });
    EXPECT_TRUE(QFile::exists(passageFile("blank")));
    EXPECT_EQ(readFile(passageFile("blank")), "");
}

// Would catch: a typed name completed inline to a longer existing one ("my" becoming "mybad", so
// that Enter only accepts the completion and the next Enters overwrite that passage), or the
// existing names no longer offered in the drop-down list.
TEST_F(PassagesTest, TypedNameIsStoredAsTypedNeverCompleted) {
    writePassage("mybad", "old\r\n");
    withCreateDialog([&](TCreatePassage* dialog) {
        EXPECT_EQ(dialog->PassageName->count(), 1);
        EXPECT_EQ(dialog->PassageName->itemText(0), "mybad");
        typeContent(dialog, "mine");
        QTest::keyClick(dialog->PassageContent, Qt::Key_Tab);
        QTest::keyClicks(dialog->PassageName->lineEdit(), "my");
        EXPECT_EQ(dialog->PassageName->currentText(), "my");
        QTest::keyClick(dialog->PassageName->lineEdit(), Qt::Key_Return);
        EXPECT_FALSE(dialog->isVisible()) << "Enter did not create the passage";
    });
    EXPECT_EQ(readFile(passageFile("my")), "mine\r\n");
    EXPECT_EQ(readFile(passageFile("mybad")), "old\r\n");
}

// Would catch: a passage inserted beside the selection instead of over it, the last line break
// lost, the dialog left open, one of the three ways of inserting not working, or the list without
// the focus as the dialog opens (so the arrow keys do not choose).
TEST_F(PassagesTest, InsertReplacesTheSelectionByButtonDoubleClickAndKeyboard) {
    writePassage("hello", "Hi\nthere");
    writePassage("empty", "");
    const std::pair<const char*, std::function<void(TInsertPassage*)>> ways[] = {
        {"button",
         [](TInsertPassage* dialog) {
             clickEntry(dialog, "hello");
             EXPECT_TRUE(dialog->btnOK->isEnabled());
             EXPECT_TRUE(dialog->btnDelete->isEnabled());
             testsupport::clickButtonNamed(dialog, "&Insert");
         }},
        {"double-click",
         [](TInsertPassage* dialog) {
             const auto found = dialog->PsgList->findItems("hello", Qt::MatchExactly);
             ASSERT_EQ(found.size(), 1);
             const QPoint at = dialog->PsgList->visualItemRect(found.first()).center();
             QTest::mouseClick(dialog->PsgList->viewport(), Qt::LeftButton, {}, at);
             QTest::mouseDClick(dialog->PsgList->viewport(), Qt::LeftButton, {}, at);
         }},
        {"keyboard",
         [](TInsertPassage* dialog) {
             // The list has the focus as the dialog opens: the arrow keys choose at once.
             ASSERT_EQ(dialog->focusWidget(), dialog->PsgList);
             QApplication::setActiveWindow(dialog);
             ASSERT_EQ(QApplication::focusWidget(), dialog->PsgList);
             QTest::keyClick(dialog->PsgList, Qt::Key_End);
             QTest::keyClick(dialog->PsgList, Qt::Key_Home);
             for (int row = 0; row < dialog->PsgList->count() && dialog->PsgList->Selected() != "hello";
                  ++row)
                 QTest::keyClick(dialog->PsgList, Qt::Key_Down);
             EXPECT_TRUE(dialog->btnOK->isEnabled());
             QTest::keyClick(dialog->PsgList, Qt::Key_Return);
         }},
    };
    for (const auto& [way, step] : ways) {
        SCOPED_TRACE(way);
        editor()->setText("AB_CD");
        select(2, 1);
        withInsertDialog([&](TInsertPassage* dialog) {
            EXPECT_EQ(listed(dialog), QStringList({"empty", "hello"}));
            EXPECT_FALSE(dialog->btnOK->isEnabled());
            EXPECT_FALSE(dialog->btnDelete->isEnabled());
            step(dialog);
        });
        EXPECT_EQ(editor()->text(), "ABHi\nthere\nCD");
        EXPECT_EQ(editor()->selStart(), 11);
        EXPECT_EQ(editor()->selLength(), 0);
    }
    // An empty passage only takes the selection away.
    select(0, 2);
    withInsertDialog([](TInsertPassage* dialog) {
        clickEntry(dialog, "empty");
        testsupport::clickButtonNamed(dialog, "&Insert");
    });
    EXPECT_EQ(editor()->text(), "Hi\nthere\nCD");
}

// Would catch: a list of one passage whose only entry the arrow keys cannot select (the list makes it
// current without selecting it as it takes the focus, and Down has nowhere further to go), so that
// Insert stays off and Enter does nothing.
TEST_F(PassagesTest, OnePassageDownAndEnterInsertsIt) {
    writePassage("only", "Only one");
    withInsertDialog([](TInsertPassage* dialog) {
        QApplication::setActiveWindow(dialog);
        ASSERT_EQ(QApplication::focusWidget(), dialog->PsgList);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        EXPECT_EQ(dialog->PsgList->Selected(), "only");
        EXPECT_TRUE(dialog->btnOK->isEnabled());
        EXPECT_TRUE(dialog->btnDelete->isEnabled());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    });
    EXPECT_EQ(editor()->text(), "Only one\n");
}

// Would catch: a delete without asking, a No that deletes, a list not reloaded, or the buttons left
// on with nothing selected.
TEST_F(PassagesTest, DeleteAsksFirst) {
    writePassage("first", "1");
    writePassage("second", "2");
    withInsertDialog([&](TInsertPassage* dialog) {
        for (const int answer : {IDNO, IDYES}) {
            clickEntry(dialog, "first");
            ModalDriver question;
            question.answerBox("Are you sure you want to delete the page called \"first\" from your system?",
                               "Delete passage?", MB_YESNO | MB_ICONQUESTION, answer);
            testsupport::clickButtonNamed(dialog, "&Delete Passage");
            EXPECT_TRUE(question.waitDone());
            EXPECT_EQ(QFile::exists(passageFile("first")), answer == IDNO);
            EXPECT_EQ(listed(dialog),
                      answer == IDNO ? QStringList({"first", "second"}) : QStringList{"second"});
            EXPECT_EQ(dialog->btnOK->isEnabled(), answer == IDNO);
            EXPECT_EQ(dialog->btnDelete->isEnabled(), answer == IDNO);
        }
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    EXPECT_EQ(passageFolder(), QStringList{"second.psg"});
}

// Would catch: a save written in place, so that a disk filling up midway truncates the passage that
// was there, or a stray temporary file left in the folder.
TEST_F(PassagesTest, FailedSaveKeepsTheEarlierPassageWhole) {
    writePassage("keep", "old text\r\n");
    withCreateDialog([&](TCreatePassage* dialog) {
        dialog->PassageContent->setPlainText(QString(20000, 'x'));
        typeName(dialog, "keep");
        ModalDriver boxes;
        boxes.pressOnBox(IDYES);
        boxes.answerBox(kCannotCreate, "Cannot create passage!", MB_OK | MB_ICONERROR, IDOK);
        {
            testsupport::FileSizeLimit limit(4096);
            dialog->btnOK->click();
            EXPECT_TRUE(boxes.waitDone());
        }
        EXPECT_TRUE(dialog->isVisible());
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    EXPECT_EQ(readFile(passageFile("keep")), "old text\r\n");
    EXPECT_EQ(passageFolder(), QStringList{"keep.psg"});
}

// Would catch: a name that escapes the folder or is cut, non-ASCII names mangled, or a name the file
// system refuses taken for a success.
TEST_F(PassagesTest, OddNamesStayInsideTheFolderOrFail) {
    const QString tooLong(300, 'n');
    struct Case {
        QString name;
        bool stored;
    };
    for (const Case& c : {Case{"..", true}, Case{"Grüße ☺", true}, Case{tooLong, false}}) {
        SCOPED_TRACE(c.name.left(20).toStdString());
        withCreateDialog([&](TCreatePassage* dialog) {
            typeContent(dialog, "text");
            typeName(dialog, c.name);
            ModalDriver failure;
            if (!c.stored)
                failure.answerBox(kCannotCreate, "Cannot create passage!", MB_OK | MB_ICONERROR, IDOK);
            dialog->btnOK->click();
            EXPECT_TRUE(failure.waitDone());
            EXPECT_EQ(dialog->isVisible(), !c.stored);
            if (dialog->isVisible()) testsupport::clickButtonNamed(dialog, "&Cancel");
        });
        if (c.stored) EXPECT_EQ(readFile(passageFile(c.name)), "text\r\n");
    }
    EXPECT_EQ(passageFolder().size(), 2);
    EXPECT_EQ(folderEntries(programPath("Data")).size(), folderEntries(LUMAREST_DATA_DIR "/Data").size());
}

// Would catch: "*.psg" matched without regard to case (a name no file is then found for), other
// extensions listed, or a folder named like a passage deleted with what it holds.
TEST_F(PassagesTest, FolderEntriesEndingInPsgAreTheList) {
    writePassage("abc", "a");
    writeFile(programPath("Data/Passages/abc.PSG"), "upper");
    writeFile(programPath("Data/Passages/notes.txt"), "other");
    writeFile(programPath("Data/Passages/x.psg/inside.txt"), "kept");
    withInsertDialog(
        [&](TInsertPassage* dialog) {
            EXPECT_EQ(listed(dialog), QStringList({"abc", "x"}));
            clickEntry(dialog, "x");
            testsupport::clickButtonNamed(dialog, "&Insert");
            EXPECT_TRUE(dialog->isVisible());
            testsupport::clickButtonNamed(dialog, "&Delete Passage");
            EXPECT_EQ(listed(dialog), QStringList({"abc", "x"}));
            testsupport::clickButtonNamed(dialog, "&Cancel");
        },
        [](ModalDriver& driver) {
            driver.answerBox(kCannotOpen, "Cannot open passage!", MB_OK | MB_ICONERROR, IDOK);
            driver.pressOnBox(IDYES);
            driver.answerBox("Lumarest Notepad could not delete the selected passage for some reason!",
                             "Cannot delete passage!", MB_OK | MB_ICONERROR, IDOK);
        });
    EXPECT_EQ(readFile(programPath("Data/Passages/x.psg/inside.txt")), "kept");
    EXPECT_EQ(editor()->text(), "");
}

// Would catch: the program creating the missing folder, or a save into it taken for a success.
TEST_F(PassagesTest, MissingFolderListsNothingAndEverySaveFails) {
    ASSERT_TRUE(QDir(programPath("Data/Passages")).removeRecursively());
    withCreateDialog([&](TCreatePassage* dialog) {
        EXPECT_EQ(dialog->PassageName->count(), 0);
        typeContent(dialog, "text");
        typeName(dialog, "lost");
        ModalDriver failure;
        failure.answerBox(kCannotCreate, "Cannot create passage!", MB_OK | MB_ICONERROR, IDOK);
        dialog->btnOK->click();
        EXPECT_TRUE(failure.waitDone());
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    EXPECT_FALSE(QFileInfo::exists(programPath("Data/Passages")));
}

// Would catch: a passage made from the insert dialog missing from its list until it is opened again,
// or one of the ways to the dialogs not wired (menu items, tool button).
TEST_F(PassagesTest, EveryWayToTheDialogsAndCreatingFromTheInsertDialog) {
    ModalDriver driver;
    driver.on<TInsertPassage>("insert passage", [](TInsertPassage* dialog) {
        EXPECT_TRUE(listed(dialog).isEmpty());
        testsupport::clickButtonNamed(dialog, "&Create passage");
        EXPECT_EQ(listed(dialog), QStringList{"fresh"});
        EXPECT_EQ(InsertPassage, dialog);
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    driver.on<TCreatePassage>("nested create", [](TCreatePassage* dialog) {
        EXPECT_EQ(CreatePassage, dialog);
        typeContent(dialog, "made here");
        typeName(dialog, "fresh");
        testsupport::clickButtonNamed(dialog, "&Create Passage");
    });
    MainForm->RxSpeedButton10->click();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(InsertPassage, nullptr);
    EXPECT_EQ(CreatePassage, nullptr);
    EXPECT_EQ(readFile(passageFile("fresh")), "made here\r\n");

    driver.on<TInsertPassage>("Insert > Passage", [](TInsertPassage* dialog) {
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    choose({MainForm->Insert1, MainForm->Passage2});
    driver.on<TInsertPassage>("Passage > Insert/Manage", [](TInsertPassage* dialog) {
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    choose({MainForm->Passage1, MainForm->InsertManagePassages1});
    driver.on<TCreatePassage>("Passage > Create/Modify", [](TCreatePassage* dialog) {
        testsupport::clickButtonNamed(dialog, "&Cancel");
    });
    choose({MainForm->Passage1, MainForm->CreateModifyPassage1});
    EXPECT_TRUE(driver.waitDone());
}

} // namespace
