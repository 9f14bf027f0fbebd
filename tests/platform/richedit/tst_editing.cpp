// The editor control as the program's commands and the user drive it: positions in characters, the
// selection, undo with its limit, the word at the caret, detected web addresses, find, the selection bar,
// printing with a title, and the change and selection signals.
#include "RichEditTestSupport.h"

#include <QApplication>
#include <QFontDatabase>
#include <QPrinter>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <climits>
#include <vector>

using lumarest::FindOption;
using lumarest::FindOptions;
using lumarest::RichEdit;
using lumarest::StreamFormat;
using namespace richedit_test;

namespace {

class RichEditEditing : public ShownEditorTest {};

// Positions count UTF-16 units, a line break is one character, and characters outside the basic
// plane count two: selection, selected text and lengths agree with QString.
TEST_F(RichEditEditing, PositionsCountCharactersAsQStringDoes) {
    const QString text = QString::fromUtf8("a\xc3\xa9\xf0\x9f\x98\x80"
                                           "b\r\nc\xe2\x82\xac\r\nlast");
    editor.setText(text);
    const QString shown = QString(text).replace("\r\n", "\n");
    ASSERT_EQ(editor.text(), shown);
    EXPECT_EQ(editor.textLength(), shown.size());
    for (int start = 0; start <= shown.size(); ++start) {
        if (start > 0 && shown[start - 1].isHighSurrogate()) continue; // the middle of a pair is no position
        editor.setSelStart(start);
        EXPECT_EQ(editor.selStart(), start);
        editor.setSelLength(2);
        const QString expected = shown.mid(start, 2);
        if (!expected.endsWith(QChar(0xD83D))) EXPECT_EQ(editor.selText(), expected) << start;
    }
    editor.setSelStart(shown.indexOf("last") + 2);
    EXPECT_EQ(editor.caretLine(), 2);
    EXPECT_EQ(editor.caretColumn(), 2);
    EXPECT_EQ(editor.lineCount(), 3);
    EXPECT_EQ(editor.positionFromLine(1), shown.indexOf('c'));
    EXPECT_EQ(editor.lineFromPosition(shown.indexOf('c')), 1);
    EXPECT_EQ(editor.textRange(1, 4), shown.mid(1, 3));
    // Beyond the text: clamped to its end.
    editor.setSelStart(10000);
    EXPECT_EQ(editor.selStart(), shown.size());
    editor.setSelStart(2);
    editor.setSelLength(10000);
    EXPECT_EQ(editor.selText(), shown.mid(2));
}

// Bytes that are not valid UTF-8 (from a plain file) count one character each, everywhere.
TEST_F(RichEditEditing, InvalidBytesCountOneCharacterEach) {
    const QByteArray bytes("a\xff"
                           "b\xc3(\xe2\x82\xed\xa0\x80\xe0\x80\x80\xf4\x90\x80\x80\xc0\x80z",
                           20);
    ASSERT_TRUE(editor.loadFromFile(write("odd.txt", bytes)));
    const QString shown = editor.text();
    EXPECT_EQ(editor.textLength(), shown.size());
    EXPECT_EQ(shown.size(), 20); // each of the 20 bytes is one character
    const int z = shown.indexOf('z');
    editor.setSelStart(z);
    editor.setSelLength(1);
    EXPECT_EQ(editor.selText(), "z");
    EXPECT_EQ(editor.selStart(), z);
}

// A noncharacter (U+FFFE, U+FDD0, a plane's last two: valid UTF-8 without a glyph) is one character for
// the line index, the positions inside a line, text() and the caret alike, and is saved as it came. A
// count that differs puts every position on the lines after it off: the caret put before "X" lands
// after "Y".
TEST_F(RichEditEditing, NoncharactersAreOneCharacterEverywhere) {
    const QByteArray noncharacters[] = {"\xef\xbf\xbe", "\xef\xbf\xbf",     "\xef\xb7\x90",
                                        "\xef\xb7\xaf", "\xf0\x9f\xbf\xbe", "\xf4\x8f\xbf\xbf"};
    for (const QByteArray& noncharacter : noncharacters) {
        SCOPED_TRACE(noncharacter.toHex().toStdString());
        const QByteArray file = noncharacter + "\r\nXY" + noncharacter + "Z\r\n" + noncharacter + "end";
        const QString shown = QString::fromUtf8(file).replace("\r\n", "\n");
        ASSERT_EQ(shown.count(QString::fromUtf8(noncharacter)), 3);
        ASSERT_TRUE(editor.loadFromFile(write("noncharacter.txt", file)));
        EXPECT_EQ(editor.text(), shown);
        EXPECT_EQ(editor.textLength(), shown.size());
        EXPECT_EQ(editor.positionFromLine(1), shown.indexOf('X'));
        EXPECT_EQ(editor.positionFromLine(2), shown.lastIndexOf('\n') + 1);
        for (const QString& wanted : {"X", "Z", "e"}) {
            const int at = shown.indexOf(wanted);
            editor.setSelStart(at);
            editor.setSelLength(1);
            EXPECT_EQ(editor.selText(), wanted);
            EXPECT_EQ(editor.selStart(), at);
        }
        // The caret steps over it whole, and it takes room on the screen.
        const int before = shown.indexOf('Y') + 1;
        editor.setSelStart(before);
        const long beforeByte = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        QTest::keyClick(&editor, Qt::Key_Right);
        EXPECT_EQ(editor.selStart(), shown.indexOf('Z'));
        const long afterByte = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        EXPECT_EQ(afterByte - beforeByte, noncharacter.size());
        EXPECT_GT(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, afterByte),
                  editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, beforeByte));
        // Saved byte for byte, and as UTF-16 in Unicode mode.
        ASSERT_TRUE(editor.saveToFile(path("saved.txt"), StreamFormat::PlainText));
        EXPECT_EQ(read("saved.txt"), file);
        ASSERT_TRUE(editor.saveToFile(path("saved-utf16.txt"), StreamFormat::Unicode));
        EXPECT_EQ(read("saved-utf16.txt"), utf16le(QString::fromUtf8(file)));
    }
}

// The text replaces the selection as one step, line breaks inside become one character, and the caret
// ends after it with nothing selected.
TEST_F(RichEditEditing, ReplaceSelectionPutsCaretAfterTheText) {
    editor.setText("one two three");
    editor.setSelStart(4);
    editor.setSelLength(3);
    EXPECT_EQ(editor.selText(), "two");
    editor.replaceSelection("<b>\r\n</b>");
    EXPECT_EQ(editor.text(), "one <b>\n</b> three");
    EXPECT_EQ(editor.selStart(), 12);
    EXPECT_EQ(editor.selLength(), 0);
    editor.undo();
    EXPECT_EQ(editor.text(), "one two three");
}

// Each typed run is one undo step; the limit keeps only the newest steps; 0 turns undo off.
TEST_F(RichEditEditing, UndoKeepsAtMostTheLimitOfSteps) {
    editor.setUndoLimit(2);
    editor.setText("");
    QTest::keyClicks(&editor, "abc");
    EXPECT_EQ(editor.text(), "abc");
    editor.undo(); // the whole typed run
    EXPECT_EQ(editor.text(), "");
    editor.redo();
    EXPECT_EQ(editor.text(), "abc");

    for (const char* word : {" one", " two", " three"}) {
        editor.setSelStart(editor.textLength());
        editor.replaceSelection(word);
    }
    EXPECT_TRUE(editor.canUndo());
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.text(), "abc one");
    EXPECT_FALSE(editor.canUndo()); // the third step back is beyond the limit
    EXPECT_TRUE(editor.canRedo());
    editor.redo();
    EXPECT_EQ(editor.text(), "abc one two");

    editor.setUndoLimit(0);
    EXPECT_FALSE(editor.canUndo());
    QTest::keyClicks(&editor, "x");
    EXPECT_FALSE(editor.canUndo());
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_TRUE(editor.text().endsWith('x'));
}

// Backspace runs and typing after a selection are single steps too; Ctrl+Z and Ctrl+Y reach the
// control's own history.
TEST_F(RichEditEditing, KeyboardUndoAndDeletionRuns) {
    editor.setText("hello world");
    editor.setSelStart(11);
    for (int i = 0; i < 5; ++i)
        QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.text(), "hello ");
    QTest::keyClick(&editor, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), "hello world");
    QTest::keyClick(&editor, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), "hello ");

    editor.setText("abc def");
    editor.setSelStart(0);
    editor.setSelLength(3);
    QTest::keyClicks(&editor, "xyz");
    EXPECT_EQ(editor.text(), "xyz def");
    editor.undo();
    EXPECT_EQ(editor.text(), "abc def");
    EXPECT_FALSE(editor.canUndo()); // setting the text is no undoable step
}

// Undo groups bracket several changes; emptying the history leaves nothing to undo.
TEST_F(RichEditEditing, UndoGroupsAndEmptying) {
    editor.setText("x");
    editor.beginUndoAction();
    editor.setSelStart(1);
    editor.replaceSelection("1");
    editor.setSelStart(0);
    editor.replaceSelection("0");
    editor.endUndoAction();
    EXPECT_EQ(editor.text(), "0x1");
    editor.undo();
    EXPECT_EQ(editor.text(), "x");
    editor.redo();
    editor.emptyUndoBuffer();
    EXPECT_FALSE(editor.canUndo());
    EXPECT_FALSE(editor.canRedo());
    editor.clear();
    EXPECT_TRUE(editor.isEmpty());
    editor.undo();
    EXPECT_EQ(editor.text(), "0x1"); // clearing is an undoable step
}

struct WordCase {
    const char* text;
    int caret;
    const char* word;
};

// The word at the caret: the word holding the caret (touching it on either side), else the nearest
// word before it (delimiters skipped), else the first word after it.
TEST_F(RichEditEditing, WordAtCaret) {
    const WordCase cases[] = {
        {"hello world", 0, "hello"},   // the start of the text: the first word
        {"hello world", 2, "hello"},   // inside a word
        {"hello world", 5, "hello"},   // just after a word
        {"hello world", 6, "world"},   // just before a word
        {"hello   world", 7, "hello"}, // among blanks: the word before
        {"   first", 1, "first"},      // blanks at the start: the word after
        {"one,two", 4, "two"},         // punctuation delimits
        {"one.\n\nnext", 5, "one"},    // over line breaks
        {"snake_case99 x", 3, "snake_case99"},
        {"", 0, ""},
        {"  ...  ", 3, ""},
    };
    for (const WordCase& c : cases) {
        SCOPED_TRACE(c.text);
        editor.setText(QString::fromUtf8(c.text));
        editor.setSelStart(c.caret);
        EXPECT_EQ(editor.wordAtCaret(), QString::fromUtf8(c.word));
    }
    editor.setText(QString::fromUtf8("gr\xc3\xbc\xc3\x9f \xf0\x9d\x90\x80\xce\xb1 end"));
    editor.setSelStart(2);
    EXPECT_EQ(editor.wordAtCaret(), QString::fromUtf8("gr\xc3\xbc\xc3\x9f"));
    editor.setSelStart(5);
    EXPECT_EQ(editor.wordAtCaret(),
              QString::fromUtf8("\xf0\x9d\x90\x80\xce\xb1")); // a letter outside the basic plane
}

// A click on a detected web address reports it, after the click; a click elsewhere or with detection
// off reports nothing.
TEST_F(RichEditEditing, ClickOnDetectedAddressIsReported) {
    editor.setAutoUrlDetect(true);
    editor.setText("see http://example.com/a?b=1&c=2, or www.example.org. and mail");
    QSignalSpy clicked(&editor, &RichEdit::urlClicked);
    const int at = editor.text().indexOf("example.com") + 2;
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(at));
    EXPECT_TRUE(clicked.wait(2000));
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked[0][0].toString(), "http://example.com/a?b=1&c=2");
    EXPECT_EQ(clicked[0][1].value<Qt::MouseButton>(), Qt::LeftButton);

    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(editor.text().indexOf("www.") + 5));
    EXPECT_TRUE(clicked.wait(2000));
    EXPECT_EQ(clicked.last()[0].toString(), "www.example.org");

    clicked.clear();
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(1));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(editor.text().indexOf("mail") + 1));
    editor.setAutoUrlDetect(false);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(at));
    QTest::qWait(100);
    EXPECT_EQ(clicked.count(), 0);
}

// Addresses typed later are detected too.
TEST_F(RichEditEditing, TypedAddressIsDetected) {
    editor.setAutoUrlDetect(true);
    editor.setText("x ");
    editor.setSelStart(2);
    QTest::keyClicks(&editor, "https://typed.example/ ok");
    QSignalSpy clicked(&editor, &RichEdit::urlClicked);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(6));
    EXPECT_TRUE(clicked.wait(2000));
    EXPECT_EQ(clicked.value(0).value(0).toString(), "https://typed.example/");
}

// Addresses further down are detected once they are scrolled into view.
TEST_F(RichEditEditing, AddressScrolledIntoViewIsDetected) {
    editor.setAutoUrlDetect(true);
    editor.setText(QString("filler line\n").repeated(300) + "go to http://far.example/down there\n");
    const int at = editor.text().indexOf("far.example");
    editor.setSelStart(at);
    QTest::qWait(50); // the view scrolls and repaints
    QSignalSpy clicked(&editor, &RichEdit::urlClicked);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(at));
    EXPECT_TRUE(clicked.wait(2000));
    EXPECT_EQ(clicked.value(0).value(0).toString(), "http://far.example/down");
}

// The stretches of text whose address marks the control changes, as the editing surface reports them.
class MarkChanges {
public:
    explicit MarkChanges(RichEdit& editor) {
        const long mask = editor.SendScintilla(QsciScintillaBase::SCI_GETMODEVENTMASK);
        editor.SendScintilla(QsciScintillaBase::SCI_SETMODEVENTMASK,
                             mask | QsciScintillaBase::SC_MOD_CHANGEINDICATOR);
        QObject::connect(&editor, &QsciScintillaBase::SCN_MODIFIED, &m_context,
                         [this](int position, int type, const char*, int length) {
                             if (type & QsciScintillaBase::SC_MOD_CHANGEINDICATOR)
                                 stretches.emplace_back(position, position + length);
                         });
    }
    long lowest() const {
        long result = LONG_MAX;
        for (const auto& stretch : stretches)
            result = qMin(result, stretch.first);
        return result;
    }
    long highest() const {
        long result = -1;
        for (const auto& stretch : stretches)
            result = qMax(result, stretch.second);
        return result;
    }
    std::vector<std::pair<long, long>> stretches;

private:
    QObject m_context;
};

// Text already looked at for addresses is looked at again only where it changes, and new text only
// when it comes into view: looking at the whole view at every screen update made a long line open
// ten times slower.
TEST_F(RichEditEditing, AddressesAreLookedForOnlyInNewOrChangedText) {
    editor.setAutoUrlDetect(true);
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QString("line %1 see http://example.com/%1 here\n").arg(i);
    editor.setText(text);
    QApplication::processEvents();
    MarkChanges marks(editor);
    for (Qt::Key key : {Qt::Key_Down, Qt::Key_End, Qt::Key_Down, Qt::Key_Home, Qt::Key_Right}) {
        QTest::keyClick(&editor, key);
        QApplication::processEvents();
    }
    EXPECT_TRUE(marks.stretches.empty()) << "unchanged text in view was looked at again";

    const int lineStart = text.indexOf("line 2 ");
    const int lineEnd = text.indexOf('\n', lineStart);
    editor.setSelStart(text.indexOf("example.com/2 ") + 4);
    QTest::keyClick(&editor, Qt::Key_X);
    QApplication::processEvents();
    ASSERT_FALSE(marks.stretches.empty()) << "the changed address was not looked at";
    EXPECT_GE(marks.lowest(), lineStart);
    EXPECT_LE(marks.highest(), lineEnd + 1);
    QSignalSpy clicked(&editor, &RichEdit::urlClicked);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(lineStart + 15));
    EXPECT_TRUE(clicked.wait(2000));
    EXPECT_EQ(clicked.value(0).value(0).toString(), "http://examxple.com/2");

    marks.stretches.clear();
    editor.SendScintilla(QsciScintillaBase::SCI_LINESCROLL, 0ul, 200l);
    QApplication::processEvents();
    ASSERT_FALSE(marks.stretches.empty()) << "the lines scrolled into view were not looked at";
    EXPECT_GE(marks.lowest(), editor.positionFromLine(200));
}

// A long line is looked at only around its part in view and around the caret, never whole: an
// address at its end is found once the caret goes there.
TEST_F(RichEditEditing, LongLineIsLookedAtOnlyWhereItIsInView) {
    editor.setAutoUrlDetect(true);
    QString line;
    for (int i = 0; line.size() < 1024 * 1024; ++i)
        line += QString("item%1 see http://example.com/%1 ").arg(i);
    line += "last http://end.example/x";
    MarkChanges marks(editor);
    editor.setText(line);
    QApplication::processEvents();
    ASSERT_FALSE(marks.stretches.empty());
    EXPECT_LT(marks.highest(), 64 * 1024) << "text far out of view was looked at";

    marks.stretches.clear();
    QTest::keyClick(&editor, Qt::Key_End);
    QApplication::processEvents();
    ASSERT_FALSE(marks.stretches.empty());
    EXPECT_GT(marks.lowest(), line.size() - 64 * 1024) << "text far out of view was looked at";
    QSignalSpy clicked(&editor, &RichEdit::urlClicked);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(line.size() - 3));
    EXPECT_TRUE(clicked.wait(2000));
    EXPECT_EQ(clicked.value(0).value(0).toString(), "http://end.example/x");
}

struct FindCase {
    const char* what;
    int from;
    FindOptions options;
    int expected;
};

TEST_F(RichEditEditing, FindHonoursDirectionCaseAndWholeWords) {
    editor.setText(QString::fromUtf8("Cat cat concat CAT \xc3\xa9t\xc3\xa9 cat"));
    const FindCase cases[] = {
        {"cat", 0, FindOption::None, 0},
        {"cat", 1, FindOption::None, 4},
        {"cat", 1, FindOption::MatchCase, 4},
        {"CAT", 0, FindOption::MatchCase, 15},
        {"cat", 5, FindOption::WholeWord, 15},
        {"cat", 5, FindOption::WholeWord | FindOption::MatchCase, 23},
        {"cat", 14, FindOption::Backward, 11},
        {"cat", 3, FindOption::Backward, 0},
        {"\xc3\xa9t\xc3\xa9", 0, FindOption::None, 19},
        {"dog", 0, FindOption::None, -1},
        {"", 0, FindOption::None, -1},
    };
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.what);
        int length = -1;
        EXPECT_EQ(editor.find(QString::fromUtf8(c.what), c.from, c.options, &length), c.expected);
        if (c.expected >= 0) EXPECT_EQ(length, QString::fromUtf8(c.what).size());
    }
    editor.setSelStart(0);
    ASSERT_TRUE(editor.findNext("cat", FindOption::MatchCase));
    EXPECT_EQ(editor.selStart(), 4);
    EXPECT_EQ(editor.selText(), "cat");
    ASSERT_TRUE(editor.findNext("cat", FindOption::MatchCase));
    EXPECT_EQ(editor.selStart(), 11);
    ASSERT_TRUE(editor.findNext("cat", FindOption::MatchCase | FindOption::Backward));
    EXPECT_EQ(editor.selStart(), 4);
    EXPECT_FALSE(editor.findNext("dog", FindOption::None));
    EXPECT_EQ(editor.selStart(), 4);

    EXPECT_EQ(editor.replaceAll("cat", "dog", FindOption::WholeWord), 4);
    EXPECT_EQ(editor.text(), QString::fromUtf8("dog dog concat dog \xc3\xa9t\xc3\xa9 dog"));
    editor.undo();
    EXPECT_EQ(editor.text(), QString::fromUtf8("Cat cat concat CAT \xc3\xa9t\xc3\xa9 cat"));
}

// changed() comes at once for typing, commands and loads; selectionChanged() for every caret move.
TEST_F(RichEditEditing, SignalsComeAtOnce) {
    editor.setText("abc");
    QSignalSpy changed(&editor, &RichEdit::changed);
    QSignalSpy moved(&editor, &QsciScintilla::selectionChanged);
    QTest::keyClick(&editor, Qt::Key_X);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_GE(moved.count(), 1);
    editor.replaceSelection("y");
    EXPECT_EQ(changed.count(), 2);
    moved.clear();
    editor.setSelStart(1);
    EXPECT_GE(moved.count(), 1);
    moved.clear();
    QTest::keyClick(&editor, Qt::Key_Right);
    EXPECT_GE(moved.count(), 1);
    EXPECT_EQ(changed.count(), 2); // moving changes no text
    editor.setText("new");
    EXPECT_EQ(changed.count(), 3);
    // A message sent straight to the surface is reported once control returns to the event loop.
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "!");
    EXPECT_TRUE(changed.wait(1000));
    EXPECT_EQ(changed.count(), 4);
    EXPECT_EQ(editor.text(), "new!");
    // ... or when the next operation starts, each change reported before the next.
    editor.SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, 1ul, "?");
    EXPECT_EQ(changed.count(), 4);
    editor.replaceSelection("<");
    EXPECT_EQ(changed.count(), 6);
    EXPECT_EQ(editor.text(), "<new!?");
}

// The Tab key types a tab, also over a selection of several lines; Ctrl+L, Ctrl+U and Ctrl+D do not
// edit (they belong to the window's commands).
TEST_F(RichEditEditing, KeysTypeAsInARichEditControl) {
    editor.setText("one\ntwo");
    editor.setSelStart(1);
    editor.setSelLength(5);
    QTest::keyClick(&editor, Qt::Key_Tab);
    EXPECT_EQ(editor.text(), "o\to");
    for (Qt::Key key : {Qt::Key_L, Qt::Key_U, Qt::Key_D, Qt::Key_T})
        QTest::keyClick(&editor, key, Qt::ControlModifier);
    EXPECT_EQ(editor.text(), "o\to");
}

// With the selection bar on, a click left of a line selects the whole line.
TEST_F(RichEditEditing, SelectionBarSelectsTheLine) {
    editor.setText("first line\nsecond line\nthird");
    editor.setSelectionBar(true);
    EXPECT_TRUE(editor.selectionBar());
    const QPoint second = pointOf(editor.text().indexOf("second"));
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, QPoint(3, second.y()));
    EXPECT_EQ(editor.selText(), "second line\n");
    editor.setSelectionBar(false);
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 1ul), 0);
}

// Tab stops follow the dialog units given; word wrap counts wrapped lines as displayed lines.
TEST_F(RichEditEditing, TabStopsAndWordWrap) {
    editor.setText("\tx");
    editor.setTabStops(4);
    const int narrow = pointOf(1).x();
    editor.setTabStops(64);
    const int wide = pointOf(1).x();
    EXPECT_GT(wide, narrow);

    editor.setText(QString("word ").repeated(400) + "\nshort");
    EXPECT_EQ(editor.displayLineCount(), 2);
    editor.setWordWrap(true);
    EXPECT_TRUE(editor.wordWrap());
    EXPECT_GT(editor.displayLineCount(), 3);
    EXPECT_EQ(editor.lineCount(), 2);
}

// Printing lays the text out on the printer chosen and names the job with the title.
TEST_F(RichEditEditing, PrintsWithTheTitle) {
    editor.setText(QString("Printed line of text\n").repeated(200));
    QPrinter* printer = editor.printer();
    ASSERT_NE(printer, nullptr);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path("out.pdf"));
    ASSERT_TRUE(editor.print("/home/user/My Document.txt"));
    EXPECT_EQ(printer->docName(), "/home/user/My Document.txt");
    const QByteArray pdf = read("out.pdf");
    EXPECT_GT(pdf.size(), 1000);
    EXPECT_GE(pdf.count("/Type /Page") - pdf.count("/Type /Pages"), 2)
        << "200 lines fill more than one page";

    // A printer that cannot be used is a failure the caller hears of.
    printer->setOutputFileName(path("no/such/folder/out.pdf"));
    EXPECT_FALSE(editor.print("title"));
}

// Would catch: a bitmap font (the Fixedsys look-alike) put into the printout, where its glyphs come
// out unreadable, the screen font not put back afterwards, or printing resetting the margins the page
// setup chose.
TEST_F(RichEditEditing, PrintsBitmapFontsReadablyAndKeepsTheMargins) {
    ASSERT_FALSE(QFontDatabase::isScalable("Fixedsys")) << "the bitmap Fixedsys of fonts-wine is needed";
    editor.setFont(QFont("Fixedsys", 10));
    editor.setText("Readable printed text\nin two lines\n");
    QPrinter* printer = editor.printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path("bitmap.pdf"));
    const QMarginsF margins(30, 20, 10, 5);
    printer->setPageMargins(margins, QPageLayout::Millimeter);
    ASSERT_TRUE(editor.print(QString()));

    QProcess text;
    text.start("/usr/bin/pdftotext", {"-layout", path("bitmap.pdf"), "-"});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QStringList lines = QString::fromUtf8(text.readAllStandardOutput()).split('\n');
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed().toStdString(), "Readable printed text");
    EXPECT_EQ(lines[1].trimmed().toStdString(), "in two lines");
    EXPECT_EQ(printer->pageLayout().margins(QPageLayout::Millimeter), margins);
    char family[64] = {};
    editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, 0ul, family);
    EXPECT_STREQ(family, "Fixedsys");
}

} // namespace

namespace {

// An input method shows the text being composed and replaces it at each step: only what it commits
// stays in the text, and one undo takes that back (with the selection it replaced). A cancelled
// composition leaves nothing.
TEST_F(RichEditEditing, InputMethodLeavesOnlyWhatItCommits) {
    const QString ka = QString::fromUtf8("\xe3\x81\x8b");
    struct Case {
        const char* name;
        int selected; // characters selected after "x" as the composition starts
        QString commit;
        QString expected;
    };
    for (const Case& c : {Case{"committed", 0, ka, "x" + ka + "yz"}, Case{"cancelled", 0, {}, "xyz"},
                          Case{"over a selection", 1, ka, "x" + ka + "z"}}) {
        SCOPED_TRACE(c.name);
        editor.setText("xyz");
        editor.setSelStart(1);
        editor.setSelLength(c.selected);
        for (const char* composing : {"k", "ka", "kak"}) {
            QInputMethodEvent step(composing, {});
            QApplication::sendEvent(&editor, &step);
        }
        QInputMethodEvent end;
        end.setCommitString(c.commit);
        QApplication::sendEvent(&editor, &end);
        EXPECT_EQ(editor.text(), c.expected);
        EXPECT_EQ(editor.selStart(), 1 + c.commit.size());
        if (c.commit.isEmpty()) continue;
        editor.undo();
        EXPECT_EQ(editor.text(), "xyz");
        editor.redo();
        EXPECT_EQ(editor.text(), c.expected);
    }
}

} // namespace
