// Text in an 8-bit code page other than UTF-8 (a Latin-1 file) through the editing commands: case
// changes, cut, copy and paste, the clipboard tools and Insert > File keep every byte that is not
// UTF-8 exactly as it was, on screen and on disk.
#include "EditingFixture.h"
#include "dialogs/Form_overwritefile.h"

using testsupport::ModalDriver;

namespace editingtest {
namespace {

// "café naïve ÉTÉ Straße" in Latin-1: every accented letter is one byte that is not UTF-8.
const QByteArray kLatin1 = "caf\xE9 na\xEFve \xC9T\xC9 Stra\xDF"
                           "e";

class EightBitText : public EditingFixture {
protected:
    // The document saved with Ctrl+S, as its bytes on disk.
    QByteArray savedBytes(const QString& path) {
        activateMainWindow();
        press(Qt::Key_S);
        return readFile(path);
    }

    // Runs a clipboard tool or Insert > File whose file dialog gets the given name.
    void chooseWithFile(const std::vector<QAction*>& path, const QString& file) {
        ModalDriver driver;
        driver.on<QFileDialog>("file dialog", [&](QFileDialog* dialog) { chooseFile(dialog, file); });
        choose(path);
        EXPECT_TRUE(driver.waitDone());
    }
};

// The case items change the 26 ASCII letters only and write every other byte back as it was, in one
// undo step; taking the selection as text first turned each accented byte into EF BF BD on disk.
TEST_F(EightBitText, CaseChangesKeepOtherBytes) {
    struct Case {
        QAction* TMainForm::*item;
        int start, length;
        QByteArray expected;
    };
    const Case cases[] = {
        {&TMainForm::Uppercase1, 0, int(kLatin1.size()),
         "CAF\xE9 NA\xEFVE \xC9T\xC9 STRA\xDF"
         "E"},
        {&TMainForm::Lowercase1, 0, int(kLatin1.size()),
         "caf\xE9 na\xEFve \xC9t\xC9 stra\xDF"
         "e"},
        {&TMainForm::Sentence1, 3, 7,
         "caf\xE9 na\xEFve. \xC9T\xC9 Stra\xDF"
         "e"},
    };
    const QString path = openDocument("latin1.txt", kLatin1 + "\r\n");
    for (const Case& c : cases) {
        select(c.start, c.length);
        choose({MainForm->Edit1, MainForm->mnCase, MainForm->*c.item});
        EXPECT_EQ(editor()->selLength(), 0);
        EXPECT_EQ(savedBytes(path), c.expected + "\r\n");
        press(Qt::Key_Z);
        EXPECT_EQ(savedBytes(path), kLatin1 + "\r\n") << "one undo step brings every byte back";
    }
}

// Copy, cut and paste inside the document move the bytes themselves; other programs still find the
// text as plain text on the clipboard.
TEST_F(EightBitText, CutCopyAndPasteKeepBytes) {
    const QString path = openDocument("latin1.txt", kLatin1 + "\r\n");
    select(0, 5); // "café "
    press(Qt::Key_C);
    EXPECT_EQ(clipboard()->text(), QString::fromUtf8("caf\xEF\xBF\xBD "));
    editor()->setSelStart(int(kLatin1.size()));
    press(Qt::Key_V);
    select(5, 6); // "naïve "
    press(Qt::Key_U);
    editor()->setSelStart(0);
    press(Qt::Key_V);
    EXPECT_EQ(savedBytes(path), "na\xEFve caf\xE9 \xC9T\xC9 Stra\xDF"
                                "ecaf\xE9 \r\n");
}

// A file read onto the clipboard and written out again, the document copied to the clipboard and
// written out, and a file inserted into the document: the same bytes come out, each line ended by
// CR LF.
TEST_F(EightBitText, ClipboardToolsAndInsertFileKeepBytes) {
    const QString source = writeFile(workFolder() + "source.txt", "\xC0 la carte\n" + kLatin1);
    const QByteArray sourceLines = "\xC0 la carte\r\n" + kLatin1 + "\r\n";
    chooseWithFile({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Setclipboardfromfile1}, source);
    chooseWithFile({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Saveclipboardtofile1},
                   workFolder() + "clip.txt");
    EXPECT_EQ(readFile(workFolder() + "clip.txt"), sourceLines);

    const QString path = openDocument("doc.txt", "<\xA7>\r\n");
    editor()->setSelStart(1);
    chooseWithFile({MainForm->Insert1, MainForm->File2}, source);
    EXPECT_EQ(savedBytes(path), "<" + sourceLines + "\xA7>\r\n");

    choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->CopyEntireDocument1});
    choose({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->CopyAppend1, MainForm->EntireDocument1});
    chooseWithFile({MainForm->Edit1, MainForm->ClipboardTools1, MainForm->Saveclipboardtofile1},
                   workFolder() + "twice.txt");
    EXPECT_EQ(readFile(workFolder() + "twice.txt"),
              "<" + sourceLines + "\xA7>\r\n<" + sourceLines + "\xA7>\r\n");

    choose({MainForm->File1, MainForm->MoreNew1, MainForm->mnFromClipboard});
    EXPECT_EQ(editor()->textBytes(),
              "<\xC0 la carte\n" + kLatin1 + "\n\xA7>\n<\xC0 la carte\n" + kLatin1 + "\n\xA7>\n");
}

} // namespace
} // namespace editingtest
