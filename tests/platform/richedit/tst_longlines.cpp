// The editor control with one very long line, as minified files and data dumps have it: edits anywhere
// in the line reach the file byte for byte, web addresses far along it are found once in view, and
// text in any font and script is laid out and drawn as in a short line.
#include "RichEditTestSupport.h"

#include <QFontInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <iterator>
#include <random>

#include <algorithm>
#include <vector>

#include "LumarestTestHooks.h"

#include "support/TypeText.h"

using lumarest::RichEdit;
using lumarest::StreamFormat;
using namespace richedit_test;

namespace {

// About `bytes` bytes on one line, no line break: words and punctuation, and now and then (with
// `accented`) letters beyond ASCII, as minified data has them.
QByteArray longLine(qsizetype bytes, bool accented) {
    QByteArray line;
    line.reserve(bytes + 64);
    for (int i = 0; line.size() < bytes; ++i) {
        line += "item" + QByteArray::number(i) + "={name:\"alpha\",n:" + QByteArray::number(i % 97) + "};";
        if (accented && i % 50 == 0) line += "/*caf\xc3\xa9 \xe2\x82\xac*/";
    }
    return line;
}

class RichEditLongLine : public ShownEditorTest {};

// Keys typed at the start, in the middle and at the end of a 2 MB line, a Backspace among them, land
// where they were typed and the file holds exactly that line: a wrong byte or character position,
// a lost or doubled key, or a line break added on save fails here.
TEST_F(RichEditLongLine, EditsAnywhereInTheLineSaveByteForByte) {
    const QByteArray original = longLine(2 * 1024 * 1024, true);
    ASSERT_TRUE(editor.loadFromFile(write("long.txt", original), StreamFormat::PlainText));
    QByteArray expected = original;
    const struct {
        const char* where;
        Qt::Key moveKey; // Qt::Key_unknown: the caret is put in the middle by the program
        QString typed;
    } cases[] = {
        {"start", Qt::Key_Home, "<<"},
        {"middle", Qt::Key_unknown, QString::fromUtf8("mid\xc3\xa9")},
        {"end", Qt::Key_End, ">>"},
    };
    for (const auto& c : cases) {
        qsizetype at = 0;
        if (c.moveKey == Qt::Key_unknown) {
            // The middle, moved onto a character's first byte, counted in characters for the control.
            at = expected.size() / 2;
            while ((uchar(expected[at]) & 0xC0) == 0x80)
                ++at;
            editor.setSelStart(int(QString::fromUtf8(expected.left(at)).size()));
        } else {
            QTest::keyClick(&editor, c.moveKey, Qt::ControlModifier);
            at = c.moveKey == Qt::Key_Home ? 0 : expected.size();
        }
        testsupport::typeInto(&editor, c.typed + "q");
        QTest::keyClick(&editor, Qt::Key_Backspace);
        expected.insert(at, c.typed.toUtf8());
        ASSERT_EQ(editor.caretLine(), 0) << c.where;
    }
    ASSERT_TRUE(editor.saveToFile(path("saved.txt"), StreamFormat::PlainText));
    const QByteArray saved = read("saved.txt");
    ASSERT_EQ(saved.size(), expected.size());
    EXPECT_TRUE(saved == expected) << "first difference at byte "
                                   << std::mismatch(saved.begin(), saved.end(), expected.begin()).first -
                                          saved.begin();
}

// An address at the far end of a 20 MB line is underlined and clickable once the user goes there,
// though nothing before it was ever looked at.
TEST_F(RichEditLongLine, AddressAtTheFarEndOfTwentyMegabytesIsFoundInView) {
    editor.setAutoUrlDetect(true);
    const QByteArray line = longLine(20 * 1024 * 1024, false) + " last http://far.example/end";
    ASSERT_TRUE(editor.loadFromFile(write("long.txt", line), StreamFormat::PlainText));
    QApplication::processEvents();
    const long addressByte = line.indexOf("far.example");
    EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_INDICATORVALUEAT, 8ul, addressByte), 0)
        << "text far out of view was looked at";

    QTest::keyClick(&editor, Qt::Key_End, Qt::ControlModifier);
    QApplication::processEvents();
    const int address = editor.textLength() - 5;
    QSignalSpy clicked(&editor, &RichEdit::urlClicked);
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {}, pointOf(address));
    EXPECT_TRUE(clicked.wait(5000));
    EXPECT_EQ(clicked.value(0).value(0).toString(), "http://far.example/end");
}

// The editing surface looks at a run of one style a few kilobytes at a time; these lines are
// laid out with that in force and, for comparison, with the run taken whole.
constexpr int kLongestRun = 4096;
constexpr int kWholeRun = 1 << 30;

// Text repeated to about `bytes` bytes on one line.
QString repeated(const QString& text, qsizetype bytes) {
    QString line;
    while (line.toUtf8().size() < bytes)
        line += text;
    return line;
}

class RichEditLongLineLayout : public ShownEditorTest {
protected:
    void TearDown() override { lumarest_qsci_set_longest_run(kLongestRun); }

    // Shows `line` as laid out with runs looked at `longestRun` bytes at a time.
    void layOut(const QString& line, int longestRun) {
        lumarest_qsci_set_longest_run(longestRun);
        editor.setText(line);
        editor.setSelStart(0);
        editor.SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_INVISIBLE);
        editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0ul);
        QApplication::processEvents();
    }

    // The x of every character of the line (each UTF-8 sequence's first byte).
    std::vector<long> positions() {
        std::vector<long> xs;
        const QByteArray bytes = editor.text().toUtf8();
        for (qsizetype i = 0; i < bytes.size(); ++i)
            if ((uchar(bytes[i]) & 0xC0) != 0x80)
                xs.push_back(editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, long(i)));
        return xs;
    }

    // What the view shows scrolled two thirds of the way along the line.
    QImage viewFarAlong() {
        const long end = editor.SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, 0ul);
        const long width = editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, end);
        editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(width * 2 / 3));
        QApplication::processEvents();
        return editor.viewport()->grab().toImage();
    }
};

// Lines of twelve kilobytes in a proportional font with kerning: prose, one word whose every pair of
// letters is kerned, and Arabic, whose letters are shaped by their neighbours. Every character sits
// where it sits with the run taken whole, and the view two thirds along the line (drawing starts
// kilobytes before it) shows the same pixels. A run cut inside a word moves the characters after the
// cut (a pixel or more in Latin, whole letters in Arabic); text drawn in other pieces than it was
// measured in is kerned in other places.
TEST_F(RichEditLongLineLayout, LongRunsAreLaidOutAndDrawnAsWhole) {
    // A proportional font with kerning and Arabic letters; a fixed-pitch stand-in would show nothing.
    const QFont font("DejaVu Sans", 11);
    ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans") << "the test needs fonts-dejavu-core";
    editor.setFont(font);
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"proportional",
         repeated(
             QStringLiteral("AVery Tidy WAVE of Yellow Type, \"LT\" at P.Q. -> ff fi; Wolf, Yuri, Tom. "),
             12000)},
        {"one word", repeated(QStringLiteral("AVATAWAY"), 12000)},
        {"Arabic", repeated(QString::fromUtf8(
                                "\xd8\xa7\xd9\x84\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 "
                                "\xd8\xb9\xd9\x84\xd9\x8a\xd9\x83\xd9\x85 "
                                "\xd9\x88\xd8\xb1\xd8\xad\xd9\x85\xd8\xa9 "
                                "\xd8\xa7\xd9\x84\xd9\x84\xd9\x87 "
                                "\xd9\x88\xd8\xa8\xd8\xb1\xd9\x83\xd8\xa7\xd8\xaa\xd9\x87\xd9\x85\xd8\xa7 "),
                            12000)},
    };
    for (const auto& c : cases) {
        layOut(c.line, kWholeRun);
        const std::vector<long> whole = positions();
        const QImage wholeView = viewFarAlong();
        layOut(c.line, kLongestRun);
        const std::vector<long> cut = positions();
        ASSERT_EQ(cut.size(), whole.size()) << c.name;
        const size_t first = std::mismatch(cut.begin(), cut.end(), whole.begin()).first - cut.begin();
        EXPECT_EQ(first, whole.size()) << c.name << ": the first character placed differently is at x "
                                       << cut[first] << " instead of " << whole[first];
        const QImage cutView = viewFarAlong();
        EXPECT_TRUE(cutView == wholeView) << c.name << ": drawn differently far along the line";
    }
}

// Positions converted in a long line are remembered and later ones counted from them. Edits before,
// at and just after such a position, of characters of every width and of bytes that are not UTF-8
// (which may join the bytes before them into one character), must leave every position agreeing with
// the text as a QString; a position inside a character stands for its start. A remembered position
// kept past an edit that moved it fails here.
TEST_F(RichEditLongLine, PositionsStayRightThroughEditsNearAndFar) {
    const QByteArray pieces[] = {
        "a", "\xc3\xa9", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xe2", "\x82\xac", "\xff", "xyz ", "\n"};
    std::mt19937 random(5);
    auto piece = [&] { return pieces[random() % std::size(pieces)]; };
    QByteArray bytes;
    while (bytes.size() < 60'000)
        bytes += random() % 10'000 == 0 ? QByteArray("\n") : piece();
    ASSERT_TRUE(editor.loadFromFile(write("mixed.txt", bytes), StreamFormat::PlainText));
    QString shown = editor.text();
    // Where a position lands: inside a character outside the basic plane, at its start.
    auto edge = [&](int position) {
        position = std::min(position, int(shown.size()));
        return position > 0 && shown[position - 1].isHighSurrogate() ? position - 1 : position;
    };
    auto check = [&](int at, int round) {
        editor.setSelStart(at);
        ASSERT_EQ(editor.selStart(), edge(at)) << "round " << round << ", position " << at;
        ASSERT_EQ(editor.textRange(at, at + 5), shown.mid(edge(at), edge(at + 5) - edge(at))) << round;
    };
    for (int round = 0; round < 300; ++round) {
        // Positions around a spot are converted, the text is changed there, and positions before, at
        // and after the change are asked for, and one anywhere.
        const int spot = int(random() % (shown.size() + 1));
        for (int at : {spot - 9, spot - 2, spot, spot + 1, spot + 7})
            check(std::max(0, at), round);
        editor.setSelStart(std::max(0, spot - int(random() % 4)));
        editor.setSelLength(int(random() % 3));
        editor.replaceSelectionBytes(piece());
        shown = editor.text();
        for (int at : {spot + 7, spot + 1, spot, spot - 2, spot - 9, int(random() % (shown.size() + 2))})
            check(std::max(0, at), round);
    }
}

} // namespace
