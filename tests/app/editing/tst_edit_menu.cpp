// The Edit menu and the editor's popup menu: availability, the editor's own operations, the case
// items, the clipboard tools, Word Wrap and Unicode Support.
#include <QImage>
#include <QKeyEvent>
#include <QMimeData>

#include "EditingFixture.h"
#include "dialogs/Form_overwritefile.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/Shape.h"

using testsupport::ModalDriver;

namespace editingtest {
namespace {

class EditMenu : public EditingFixture {};

// Each opening of the Edit menu must follow the editor's state of that moment: an item left
// enabled when undo, redo, paste or a case change cannot act would let the user run a dead command.
TEST_F(EditMenu, ItemsFollowWhatTheEditorCanDo) {
    QMenu* menu = dropDown(MainForm->Edit1);
    EXPECT_FALSE(isAvailable(MainForm->mnUndo));
    EXPECT_FALSE(isAvailable(MainForm->mnRedo));
    EXPECT_FALSE(isAvailable(MainForm->mnPaste));
    EXPECT_FALSE(isAvailable(MainForm->mnCase));
    for (QAction* always :
         {MainForm->Copytext1, MainForm->Cuttext1, MainForm->ClipboardTools1, MainForm->SelectAll1,
          MainForm->FindTools1, MainForm->mnUnicode, MainForm->mnWordWrap})
        EXPECT_TRUE(isAvailable(always)) << always->objectName().toStdString();
    menu->close();

    type("hello");
    clipboard()->setText("pasted");
    select(0, 5);
    dropDown(MainForm->Edit1);
    EXPECT_TRUE(isAvailable(MainForm->mnUndo));
    EXPECT_FALSE(isAvailable(MainForm->mnRedo));
    EXPECT_TRUE(isAvailable(MainForm->mnPaste));
    EXPECT_TRUE(isAvailable(MainForm->mnCase));
    closeMenus();

    press(Qt::Key_Z);
    editor()->setSelStart(0);
    dropDown(MainForm->Edit1);
    EXPECT_TRUE(isAvailable(MainForm->mnRedo));
    EXPECT_FALSE(isAvailable(MainForm->mnCase)) << "nothing is selected";
    closeMenus();
}

// With "Hide disabled menu items" on, items that cannot act disappear instead of greying out.
TEST_F(EditMenu, HiddenInsteadOfDisabledWhenTheSettingSaysSo) {
    WriteBoolSetting("Hide disabled menu items", true);
    dropDown(MainForm->Edit1);
    EXPECT_FALSE(MainForm->mnUndo->isVisible());
    EXPECT_FALSE(MainForm->mnCase->isVisible());
    closeMenus();
    type("x");
    editor()->selectAll();
    dropDown(MainForm->Edit1);
    EXPECT_TRUE(MainForm->mnUndo->isVisible());
    EXPECT_TRUE(MainForm->mnCase->isVisible());
    closeMenus();
}

// The popup on the editor applies the same three tests and leaves its other items alone.
TEST_F(EditMenu, PopupFollowsTheEditor) {
    const auto rightClick = [] {
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(20, 20),
                                editor()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(editor()->viewport(), &event);
        EXPECT_TRUE(QTest::qWaitFor([] { return MainForm->MainCtrl_Popup->isVisible(); }, 2000));
    };
    rightClick();
    EXPECT_FALSE(isAvailable(MainForm->pmUndo));
    EXPECT_FALSE(isAvailable(MainForm->pmRedo));
    EXPECT_FALSE(isAvailable(MainForm->pmPaste));
    for (QAction* always : {MainForm->Copy1, MainForm->Cut1, MainForm->SelectAll2, MainForm->FindText2})
        EXPECT_TRUE(isAvailable(always)) << always->objectName().toStdString();
    closeMenus();

    type("abc");
    clipboard()->setText("x");
    rightClick();
    EXPECT_TRUE(isAvailable(MainForm->pmUndo));
    EXPECT_TRUE(isAvailable(MainForm->pmPaste));
    // The popup's own Undo item works like the menu's.
    QTest::mouseClick(MainForm->MainCtrl_Popup, Qt::LeftButton, {},
                      MainForm->MainCtrl_Popup->actionGeometry(MainForm->pmUndo).center());
    EXPECT_EQ(editor()->text(), "");
}

// Undo, redo, cut, copy, paste and select all through their shortcut keys and menu items; Ctrl+U
// cuts and Ctrl+E redoes here, and a key taken by the editor instead would lose the command.
TEST_F(EditMenu, EditorOperationsByKeysAndMenu) {
    type("hello world");
    press(Qt::Key_A);
    EXPECT_EQ(editor()->selText(), "hello world");
    press(Qt::Key_C);
    EXPECT_EQ(clipboard()->text(), "hello world");
    select(0, 6);
    press(Qt::Key_U);
    EXPECT_EQ(editor()->text(), "world");
    EXPECT_EQ(clipboard()->text(), "hello ");
    editor()->setSelStart(5);
    press(Qt::Key_V);
    EXPECT_EQ(editor()->text(), "worldhello ");
    press(Qt::Key_Z);
    EXPECT_EQ(editor()->text(), "world");
    press(Qt::Key_E);
    EXPECT_EQ(editor()->text(), "worldhello ");

    choose({MainForm->Edit1, MainForm->mnUndo});
    EXPECT_EQ(editor()->text(), "world");
    choose({MainForm->Edit1, MainForm->mnRedo});
    EXPECT_EQ(editor()->text(), "worldhello ");
    choose({MainForm->Edit1, MainForm->SelectAll1});
    choose({MainForm->Edit1, MainForm->Cuttext1});
    EXPECT_EQ(editor()->text(), "");
    choose({MainForm->Edit1, MainForm->mnPaste});
    EXPECT_EQ(editor()->text(), "worldhello ");
    select(0, 5);
    choose({MainForm->Edit1, MainForm->Copytext1});
    EXPECT_EQ(clipboard()->text(), "world");
}

// Typing and BackSpace next to the caret go on in one step each, but a selection removed by a key is
// a step of its own: undoing the cut (or Delete, or BackSpace) of "cd" must not also bring back "ef",
// deleted by the BackSpace run before it.
TEST_F(EditMenu, UndoTakesBackASelectionRemovedByAKeyAlone) {
    struct Case {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    const Case cases[] = {
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier},
        {"Delete", Qt::Key_Delete, Qt::NoModifier},
        {"BackSpace", Qt::Key_Backspace, Qt::NoModifier},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        editor()->setText("");
        type("abcdef");
        typeKey(Qt::Key_Backspace, 2);
        press(Qt::Key_Left, Qt::ShiftModifier);
        press(Qt::Key_Left, Qt::ShiftModifier);
        ASSERT_EQ(editor()->selText(), "cd");
        press(c.key, c.modifiers);
        ASSERT_EQ(editor()->text(), "ab");
        press(Qt::Key_Z);
        EXPECT_EQ(editor()->text(), "abcd");
        press(Qt::Key_Z);
        EXPECT_EQ(editor()->text(), "abcdef");
        press(Qt::Key_Z);
        EXPECT_EQ(editor()->text(), "");
    }
}

// A character outside the basic plane (an emoji, typed as one key giving a surrogate pair) goes on the
// typing step like any letter: one undo takes back the whole run typed around it.
TEST_F(EditMenu, UndoTakesBackATypedRunWithACharacterOutsideTheBasicPlane) {
    const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");
    type("ab");
    QKeyEvent emojiPress(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, emoji);
    QApplication::sendEvent(editor(), &emojiPress);
    QKeyEvent emojiRelease(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, emoji);
    QApplication::sendEvent(editor(), &emojiRelease);
    type("cd");
    ASSERT_EQ(editor()->text(), "ab" + emoji + "cd");
    press(Qt::Key_Z);
    EXPECT_EQ(editor()->text(), "");
}

// The case items change only ASCII letters of the selection, leave the caret after the new text
// with nothing selected, and one undo brings the old text back.
TEST_F(EditMenu, CaseItemsConvertTheSelection) {
    struct Case {
        const char* text;
        int start, length;
        QAction* TMainForm::*item;
        const char* expected;
    };
    const Case cases[] = {
        {"say hello WORLD now", 4, 11, &TMainForm::Sentence1, "say Hello WORLD. now"},
        {"done.", 0, 5, &TMainForm::Sentence1, "Done."},
        {"x \xC3\xA9t\xC3\xA9 y", 2, 3, &TMainForm::Sentence1, "x \xC3\xA9t\xC3\xA9. y"},
        {"a    b", 1, 4, &TMainForm::Sentence1, "a    .b"},
        {"fa\xC3\xA7"
         "ade \xC3\xA9t\xC3\xA9 ok",
         0, 13, &TMainForm::Uppercase1,
         "FA\xC3\xA7"
         "ADE \xC3\xA9T\xC3\xA9 OK"},
        {"\xC3\x80 LA CARTE Zz", 0, 13, &TMainForm::Lowercase1, "\xC3\x80 la carte zz"},
        {"line one\nline two", 0, 17, &TMainForm::Uppercase1, "LINE ONE\nLINE TWO"},
    };
    for (const Case& c : cases) {
        const QString original = QString::fromUtf8(c.text);
        editor()->setText(original);
        select(c.start, c.length);
        choose({MainForm->Edit1, MainForm->mnCase, MainForm->*c.item});
        const QString expected = QString::fromUtf8(c.expected);
        EXPECT_EQ(editor()->text(), expected) << c.text;
        EXPECT_EQ(editor()->selLength(), 0) << c.text;
        EXPECT_EQ(editor()->selStart(), c.start + c.length + (expected.size() - original.size())) << c.text;
        press(Qt::Key_Z);
        EXPECT_EQ(editor()->text(), original) << "one undo step for " << c.text;
    }
}

// Clear empties the clipboard of every format; copying the document replaces what it held.
TEST_F(EditMenu, ClearAndCopyEntireDocument) {
    clipboard()->setText("old");
    choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->ClearClipboard1});
    EXPECT_EQ(clipboard()->text(), "");
    const QMimeData* cleared = clipboard()->mimeData();
    EXPECT_TRUE(!cleared || cleared->formats().isEmpty());

    type("first");
    press(Qt::Key_Return, Qt::NoModifier);
    type("second");
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    clipboard()->setMimeData(image);
    choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->CopyEntireDocument1});
    EXPECT_EQ(clipboard()->text(), "first\nsecond");
    EXPECT_FALSE(clipboard()->mimeData()->hasImage()) << "plain text replaces every format";
}

// Appending puts the document or the selection right after the clipboard's text, nothing between;
// a clipboard without text (an image) counts as empty instead of failing.
TEST_F(EditMenu, AppendDocumentAndSelection) {
    type("doc");
    auto* image = new QMimeData;
    image->setImageData(QImage(4, 4, QImage::Format_RGB32));
    clipboard()->setMimeData(image);
    choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->CopyAppend1, MainForm->EntireDocument1});
    EXPECT_EQ(clipboard()->text(), "doc");
    choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->CopyAppend1, MainForm->EntireDocument1});
    EXPECT_EQ(clipboard()->text(), "docdoc");

    clipboard()->setText("X");
    select(1, 2);
    choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->CopyAppend1, MainForm->Selection1});
    EXPECT_EQ(clipboard()->text(), "Xoc");
    EXPECT_EQ(editor()->text(), "doc") << "appending never changes the document";
}

// Saving the clipboard writes its text as CR LF lines through the save dialog; an existing file is
// only replaced after the overwrite question; an empty clipboard opens no dialog at all.
TEST_F(EditMenu, SaveClipboardToFile) {
    const QString target = workFolder() + "clip.txt";
    clipboard()->setText("line one\nline two");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* dialog) { chooseFile(dialog, target); });
        choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Saveclipboardtofile1});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(target), "line one\r\nline two\r\n");

    clipboard()->setText("replaced");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("save dialog", [&](QFileDialog* dialog) { chooseFile(dialog, target); });
        driver.on<TOverwriteFile>("overwrite question", [](TOverwriteFile* question) {
            QTest::mouseClick(question->LumarestButton1, Qt::LeftButton);
        });
        choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Saveclipboardtofile1});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(readFile(target), "replaced\r\n");

    clipboard()->clear();
    {
        ModalDriver driver; // any dialog that opened now would be a stray one and fail the test
        choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Saveclipboardtofile1});
        QTest::qWait(200);
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    }
    EXPECT_EQ(readFile(target), "replaced\r\n");
}

// Setting the clipboard from a file puts the file's lines on it, each ended by CR LF; cancelling the
// dialog leaves the clipboard as it was.
TEST_F(EditMenu, SetClipboardFromFile) {
    const QString source = writeFile(workFolder() + "source.txt", "alpha\nbeta");
    clipboard()->setText("before");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [](QFileDialog* dialog) { dialog->reject(); });
        choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Setclipboardfromfile1});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(clipboard()->text(), "before");
    {
        ModalDriver driver;
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) { chooseFile(dialog, source); });
        choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Setclipboardfromfile1});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_EQ(clipboard()->text(), "alpha\r\nbeta\r\n");
}

// Word Wrap switches the editor and the setting, keeps the caret but not the selection, and never
// changes the document's saved state: a saved document stays green, a changed one stays changed.
TEST_F(EditMenu, WordWrapKeepsTheSavedFlag) {
    const QString path = writeFile(workFolder() + "wrap.txt", QByteArray(300, 'w') + "\r\nshort\r\n");
    ASSERT_TRUE(OpenDocumentFile(path));
    select(5, 10);
    choose({MainForm->Edit1, MainForm->mnWordWrap});
    EXPECT_TRUE(editor()->wordWrap());
    EXPECT_TRUE(MainForm->mnWordWrap->isChecked());
    EXPECT_TRUE(ReadBoolSetting("Word Wrap"));
    EXPECT_TRUE(MainForm->FileSaved);
    EXPECT_EQ(GetDocumentState(), DocumentSaved);
    EXPECT_EQ(MainForm->StatusPanel->brushColor(), QColor(0, 128, 0));
    EXPECT_EQ(editor()->selStart(), 5);
    EXPECT_EQ(editor()->selLength(), 0);

    type("x");
    ASSERT_FALSE(MainForm->FileSaved);
    choose({MainForm->Edit1, MainForm->mnWordWrap});
    EXPECT_FALSE(editor()->wordWrap());
    EXPECT_FALSE(MainForm->mnWordWrap->isChecked());
    EXPECT_FALSE(ReadBoolSetting("Word Wrap"));
    EXPECT_FALSE(MainForm->FileSaved);
    EXPECT_EQ(MainForm->StatusPanel->brushColor(), QColor(0, 0, 255));
}

// Unicode Support tells the user the new mode, stores it, leaves the text on screen alone and makes
// the next save write UTF-16LE without a byte-order mark; switching back writes 8-bit text again.
TEST_F(EditMenu, UnicodeSwitchChangesTheNextSave) {
    const QString path = writeFile(workFolder() + "uni.txt", "caf\xC3\xA9\r\n");
    ASSERT_TRUE(OpenDocumentFile(path));
    const QString onScreen = editor()->text();
    {
        ModalDriver driver;
        driver.answerBox(
            "Lumarest Notepad has now switched in Unicode mode.  To save your file in the Unicode "
            "format save it now.  To open a Unicode file just open it normally.  To reload the "
            "file to use Unicode support press F5.",
            "Unicode online!", MB_OK | MB_ICONINFORMATION, IDOK);
        choose({MainForm->Edit1, MainForm->mnUnicode});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_TRUE(MainForm->mnUnicode->isChecked());
    EXPECT_TRUE(ReadBoolSetting("Unicode Support"));
    EXPECT_TRUE(editor()->unicodeMode());
    EXPECT_EQ(editor()->text(), onScreen);
    EXPECT_EQ(readFile(path), "caf\xC3\xA9\r\n") << "nothing is written until the user saves";
    activateMainWindow();
    type("!");
    press(Qt::Key_S);
    EXPECT_EQ(readFile(path), QByteArray("!\0c\0a\0f\0\xE9\0\r\0\n\0", 14));

    {
        ModalDriver driver;
        driver.answerBox(
            "Lumarest Notepad is now deactivated Unicode mode.  To save your file in the normal "
            "text format press save.  To open a normal text file just open it normally.  To "
            "relate the file to use the normal text mode press F5.",
            "Unicode offline!", MB_OK | MB_ICONINFORMATION, IDOK);
        choose({MainForm->Edit1, MainForm->mnUnicode});
        EXPECT_TRUE(driver.waitDone());
    }
    EXPECT_FALSE(MainForm->mnUnicode->isChecked());
    EXPECT_FALSE(ReadBoolSetting("Unicode Support"));
    activateMainWindow();
    type("?");
    press(Qt::Key_S);
    EXPECT_EQ(readFile(path), "!?caf\xC3\xA9\r\n");
}

} // namespace
} // namespace editingtest
