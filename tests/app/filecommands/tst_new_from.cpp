// "More New...": a new document from the clipboard's text or from a file used as a template.
#include <QImage>
#include <QMimeData>

#include "FileCommandsFixture.h"

using namespace filecommandstest;
using testsupport::ModalDriver;

namespace {

class NewFrom : public FileCommandsFixture {
protected:
    // Makes "Create new from Clipboard Data" available as the user finds it, then runs it.
    static void newFromClipboard() {
        openMenu(MainForm->MoreNew1);
        MainForm->mnFromClipboard->trigger();
    }
};

const QString kUntitledQuestion =
    "No part of your document has been saved and if you continue without saving, "
    "you may loose the entire document.\n\nWould you like to save the changes now?";

} // namespace

// The clipboard item is available exactly while the clipboard holds text, greyed or hidden
// otherwise; a picture alone is no text.
TEST_F(NewFrom, ClipboardItemFollowsTheClipboard) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    for (const bool hide : {false, true}) {
        SCOPED_TRACE(hide ? "hidden" : "greyed");
        WriteBoolSetting("Hide disabled menu items", hide);
        QAction* item = MainForm->mnFromClipboard;
        clipboard->clear();
        openMenu(MainForm->MoreNew1);
        EXPECT_EQ(hide ? item->isVisible() : item->isEnabled(), false);

        QImage picture(4, 4, QImage::Format_RGB32);
        picture.fill(Qt::red);
        clipboard->setImage(picture);
        openMenu(MainForm->MoreNew1);
        EXPECT_EQ(hide ? item->isVisible() : item->isEnabled(), false);

        clipboard->setText("some text");
        openMenu(MainForm->MoreNew1);
        EXPECT_TRUE(item->isVisible());
        EXPECT_TRUE(item->isEnabled());
    }
}

// With a changed document the command asks first: Cancel keeps the old document, No replaces it
// with the clipboard's text as a new untitled, unsaved document.
TEST_F(NewFrom, ClipboardAsksToSaveFirst) {
    QGuiApplication::clipboard()->setText("from the clipboard");
    type("old text");
    {
        ModalDriver driver;
        driver.answerBox(kUntitledQuestion, kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION,
                         IDCANCEL);
        newFromClipboard();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->text(), "old text");
    {
        ModalDriver driver;
        driver.answerBox(kUntitledQuestion, kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
        newFromClipboard();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->text(), "from the clipboard");
    EXPECT_EQ(MainForm->CurrentFileName, "");
    EXPECT_EQ(caption(), "Lumarest Notepad");
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
    EXPECT_EQ(statusColour(), kRed);
}

// The text is read after the question: what the user copied meanwhile is what arrives.
TEST_F(NewFrom, ClipboardIsReadAgainAfterTheQuestion) {
    QGuiApplication::clipboard()->setText("first");
    type("old");
    ModalDriver driver;
    driver.on<QMessageBox>("save question", [](QMessageBox* box) {
        QGuiApplication::clipboard()->setText("second");
        lumarest::pressMessageBoxButton(*box, IDNO);
    });
    newFromClipboard();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "second");
}

// Awkward clipboard contents arrive whole, and an emptied clipboard changes nothing and asks
// nothing, even though the item was available when the menu opened.
TEST_F(NewFrom, ClipboardEdgeCases) {
    QString huge;
    for (int i = 0; i < 200000; ++i)
        huge += QString("line %1 with some text to fill it\r\n").arg(i);
    struct Case {
        const char* name;
        QString clipboard; // empty: the clipboard is emptied after the menu opened
        QString expected;
    };
    const Case cases[] = {
        {"nothing", QString(), "kept"},
        {"NUL characters", QString::fromUtf16(u"a\0b\r\nc\0", 7), QString::fromUtf16(u"a\0b\nc\0", 6)},
        {"non-ASCII", QString::fromUtf8("größe € ☃"), QString::fromUtf8("größe € ☃")},
        {"line ends", "a\r\nb\rc\nd", "a\nb\nc\nd"},
        {"huge", huge, QString(huge).replace("\r\n", "\n")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ModalDriver driver(1000); // any box would be a fault
        editor()->setText("kept");
        const QString path = workFolder() + "kept.txt";
        ASSERT_TRUE(SaveDocumentToFile(path)); // a saved document: no question in the way
        QGuiApplication::clipboard()->setText("available");
        openMenu(MainForm->MoreNew1);
        if (c.clipboard.isNull())
            QGuiApplication::clipboard()->clear();
        else
            QGuiApplication::clipboard()->setText(c.clipboard);
        MainForm->mnFromClipboard->trigger();
        EXPECT_TRUE(editor()->text() == c.expected)
            << "length " << editor()->text().size() << ", expected " << c.expected.size();
        EXPECT_EQ(MainForm->CurrentFileName, c.clipboard.isNull() ? path : "");
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
}

// A template becomes a new untitled document: its text without its name, no history entry, no
// backup; a project file is read as text too. The template itself is left alone.
TEST_F(NewFrom, FileIsATemplate) {
    const QString path = openDocument("doc.txt", "disk");
    WriteBoolSetting("Backups on open", true);
    WriteStringSetting("Backup Extention", ".bak");
    type("x");
    const QString templateFile = writeFile(workFolder() + "letter.lpj", "Dear Sir,\r\n\r\nyours");
    const QStringList history = *FileHistory;

    ModalDriver driver;
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, templateFile); })
        .answerBox("There are unsaved changes to the file \"" + path +
                       "\".  If you continue without saving these changes you will loose them.\n\nWould you "
                       "like to save the changes now?",
                   kSaveQuestionCaption, MB_YESNOCANCEL | MB_ICONQUESTION, IDNO);
    MainForm->CreatenewfromFile1->trigger();
    EXPECT_TRUE(driver.waitDone());

    EXPECT_EQ(editor()->text(), "Dear Sir,\n\nyours");
    EXPECT_EQ(MainForm->CurrentFileName, "");
    EXPECT_EQ(caption(), "Lumarest Notepad");
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
    EXPECT_EQ(QStringList(*FileHistory), history);
    EXPECT_EQ(readFile(path), "disk");
    EXPECT_EQ(readFile(templateFile), "Dear Sir,\r\n\r\nyours");
    EXPECT_EQ(folderEntries(workFolder()), QStringList({"doc.txt", "letter.lpj"}));
}

// Cancelling the open dialog or the save question leaves the old document in place.
TEST_F(NewFrom, FileCancelledKeepsTheDocument) {
    const QString templateFile = writeFile(workFolder() + "template.txt", "template");
    type("old");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [](QFileDialog* d) { d->reject(); });
        MainForm->CreatenewfromFile1->trigger();
        EXPECT_TRUE(driver.waitDone());
    }
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, templateFile); })
            .pressOnBox(IDCANCEL);
        MainForm->CreatenewfromFile1->trigger();
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(editor()->text(), "old");
    EXPECT_EQ(GetDocumentState(), DocumentUnsaved);
}

// A template that cannot be loaded (gone by the time it is read) is reported with its name, and
// the document is then the new, empty one.
TEST_F(NewFrom, FileThatCannotBeLoadedIsReported) {
    const QString templateFile = writeFile(workFolder() + "vanishing.txt", "template");
    type("old");
    ModalDriver driver;
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* d) { chooseFile(d, templateFile); })
        .on<QMessageBox>("save question",
                         [&](QMessageBox* box) {
                             QFile::remove(templateFile);
                             lumarest::pressMessageBoxButton(*box, IDNO);
                         })
        .answerBox(templateFailure(templateFile), "Select new file and try again!", MB_OK | MB_ICONERROR,
                   IDOK);
    MainForm->CreatenewfromFile1->trigger();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(editor()->text(), "");
    EXPECT_EQ(MainForm->CurrentFileName, "");
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
}
