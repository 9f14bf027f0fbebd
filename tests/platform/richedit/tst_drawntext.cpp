// Text is laid out where it is drawn: lines of Arabic and Hebrew, right-to-left words among Latin ones,
// short lines, long lines, wrapped lines and printed pages, and fixed-pitch fonts that join letters
// into ligatures. The caret, the selection and clicks go by the laid-out positions, so a position
// away from the glyphs puts all of them beside the text.
#include "RichEditTestSupport.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <map>
#include <vector>

using namespace richedit_test;

namespace {

const QString kArabic = QString::fromUtf8("\xd8\xa7\xd9\x84\xd8\xb3\xd9\x84\xd8\xa7\xd9\x85 "
                                          "\xd8\xb9\xd9\x84\xd9\x8a\xd9\x83\xd9\x85");
const QString kHebrew =
    QString::fromUtf8("\xd7\xa9\xd7\x9c\xd7\x95\xd7\x9d \xd7\xa2\xd7\x95\xd7\x9c\xd7\x9d");

const QString kArabicWithIndicDigits = QString::fromUtf8(
    "\xd8\xa7\xd9\x84\xd9\x87\xd8\xa7\xd8\xaa\xd9\x81 \xd9\xa0\xd9\xa1\xd9\xa2 \xd9\xa3\xd9\xa4\xd9\xa5");

// The columns of a band of rows that hold ink: pixels well apart from the background.
std::vector<bool> inkColumns(const QImage& image, int top, int bottom) {
    const QRgb background = image.pixel(image.width() - 1, top);
    std::vector<bool> ink(image.width(), false);
    for (int y = std::max(top, 0); y < std::min(bottom, image.height()); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAbs(qGray(image.pixel(x, y)) - qGray(background)) > 100) ink[x] = true;
    return ink;
}

// The first and last column with ink; (-1, -1) when there is none.
std::pair<int, int> inkExtent(const std::vector<bool>& ink) {
    int first = -1, last = -1;
    for (int x = 0; x < int(ink.size()); ++x)
        if (ink[x]) {
            if (first < 0) first = x;
            last = x;
        }
    return {first, last};
}

class RichEditDrawnText : public ShownEditorTest {
protected:
    void SetUp() override {
        ShownEditorTest::SetUp();
        // A proportional font that holds Arabic and Hebrew letters.
        const QFont font("DejaVu Sans", 14);
        ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans") << "the test needs fonts-dejavu-core";
        editor.setFont(font);
        editor.SendScintilla(QsciScintillaBase::SCI_SETCARETSTYLE, QsciScintillaBase::CARETSTYLE_INVISIBLE);
    }

    void showText(const QString& text) {
        editor.setText(text);
        editor.setSelStart(0);
        editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, 0ul);
        QApplication::processEvents();
    }

    long x(long byte) { return editor.SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, byte); }
    long y(long byte) { return editor.SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, byte); }
    int lineHeight() { return int(editor.SendScintilla(QsciScintillaBase::SCI_TEXTHEIGHT, 0ul)); }

    // The byte offset of every character of the text (each UTF-8 sequence's first byte) and of its end.
    std::vector<long> characterBytes() {
        std::vector<long> bytes;
        const QByteArray utf8 = editor.text().toUtf8();
        for (qsizetype i = 0; i <= utf8.size(); ++i)
            if (i == utf8.size() || (uchar(utf8[i]) & 0xC0) != 0x80) bytes.push_back(long(i));
        return bytes;
    }

    // The ink of the display row that holds a byte.
    std::vector<bool> inkOfRow(const QImage& view, long byte) {
        const int top = int(y(byte));
        return inkColumns(view, top, top + lineHeight());
    }

    QImage view() { return editor.viewport()->grab().toImage(); }
};

// A line of Arabic, a line of Hebrew, and a Hebrew word among Latin ones: every character lies to the
// right of the one before it, and the line is drawn where it is laid out, as wide as it is laid out.
// A line laid out right to left ends at 0 and is not drawn at all; a word laid out right to left
// inside Latin text puts its caret positions backwards.
TEST_F(RichEditDrawnText, RightToLeftLinesLieAndAreDrawnInTextOrder) {
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"Arabic", kArabic},
        {"Hebrew", kHebrew},
        {"Hebrew among Latin", "Say " + kHebrew + " to them"},
        {"Arabic after digits", "42 " + kArabic},
        // Arabic-Indic digits, and an explicit override, would have the digits and "def" laid out
        // right to left inside their run.
        {"Arabic-Indic digits", kArabicWithIndicDigits},
        {"explicit override", QString::fromUtf8("abc \xE2\x80\xAE"
                                                "def\xE2\x80\xAC ghi")},
        {"isolate", QString::fromUtf8("x \xE2\x81\xA7"
                                      "12 ab\xE2\x81\xA9 y")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showText(c.line);
        const std::vector<long> bytes = characterBytes();
        const QList<uint> characters = c.line.toUcs4();
        for (size_t i = 1; i < bytes.size(); ++i)
            if (QChar::category(characters[i - 1]) == QChar::Other_Format) // drawn with no width
                ASSERT_GE(x(bytes[i]), x(bytes[i - 1])) << "character " << i;
            else
                ASSERT_GT(x(bytes[i]), x(bytes[i - 1])) << "character " << i;
        const long left = x(0), right = x(bytes.back());
        const auto [inkLeft, inkRight] = inkExtent(inkOfRow(view(), 0));
        ASSERT_GE(inkLeft, 0) << "nothing drawn";
        EXPECT_GE(inkLeft, left - 2);
        EXPECT_LE(inkRight, right + 2);
        EXPECT_GE(inkRight - inkLeft, (right - left) * 8 / 10)
            << "laid out from " << left << " to " << right;
    }
}

// Hebrew and Latin words by turns on a line of twelve kilobytes, cut into segments that start with
// either, seen far along the line: every word is drawn inside its own place and nothing is drawn
// into the blanks between words. Segments laid out right to left land on top of the others.
TEST_F(RichEditDrawnText, MixedLongLineDrawsEachWordInItsPlace) {
    QString line;
    for (int i = 0; line.toUtf8().size() < 12000; ++i)
        line += (i % 3 == 0 ? kHebrew : QString("word%1").arg(i)) + ' ';
    editor.resize(1200, 300); // a few of the segments of about a hundred bytes in view
    showText(line);
    const long far = line.toUtf8().size() * 2 / 3;
    editor.SendScintilla(QsciScintillaBase::SCI_SETXOFFSET, static_cast<unsigned long>(x(far) - x(0)));
    QApplication::processEvents();
    const std::vector<bool> ink = inkOfRow(view(), 0);
    const QByteArray utf8 = line.toUtf8();
    const long viewWidth = editor.viewport()->width();
    int wordsSeen = 0;
    for (long at = utf8.indexOf(' ', far); at >= 0 && at + 1 < utf8.size(); at = utf8.indexOf(' ', at + 1)) {
        const long next = utf8.indexOf(' ', at + 1);
        const long blankLeft = x(at), blankRight = x(at + 1), wordRight = x(next < 0 ? utf8.size() : next);
        if (blankLeft < 0 || wordRight >= viewWidth) continue;
        ASSERT_LT(blankLeft, blankRight) << "at byte " << at;
        for (long column = blankLeft + 1; column < blankRight - 1; ++column)
            ASSERT_FALSE(ink[column]) << "ink in the blank at byte " << at << ", column " << column;
        bool inked = false;
        for (long column = blankRight; column < wordRight; ++column)
            inked = inked || ink[column];
        ASSERT_TRUE(inked) << "the word after byte " << at << " is not drawn in its place";
        ++wordsSeen;
    }
    EXPECT_GE(wordsSeen, 10);
}

// Digits after a right-to-left word, and words of unequal width: each word is drawn in the place
// it is laid out in, and nothing is drawn into the blanks, so clicks, the caret and the selection on
// the digits meet their ink. Drawn as one piece, the digits would go to the left of the word (inside a
// left-to-right line "42" after a Hebrew word reads "42" first), away from where they are laid out.
TEST_F(RichEditDrawnText, RightToLeftWordsAndDigitsAreDrawnWhereLaidOut) {
    const QString page = QString::fromUtf8("\xd7\xa2\xd7\x9e\xd7\x95\xd7\x93");
    const QString year = QString::fromUtf8("\xd8\xb3\xd9\x86\xd8\xa9");
    const struct {
        const char* name;
        QString line;
    } cases[] = {
        {"Hebrew then 42", page + " 42"},
        {"Arabic then 2024", year + " 2024"},
        {"Latin, Hebrew and a long number", "see " + page + " 1234567 ok"},
        {"Arabic then Arabic-Indic digits", kArabicWithIndicDigits},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        showText(c.line);
        const std::vector<bool> ink = inkOfRow(view(), 0);
        const QByteArray utf8 = c.line.toUtf8();
        for (long start = 0; start < utf8.size();) {
            long end = utf8.indexOf(' ', start);
            if (end < 0) end = utf8.size();
            // The word's cells hold ink; the blank after it holds none.
            bool inked = false;
            for (long column = x(start); column < x(end); ++column)
                inked = inked || ink[column];
            EXPECT_TRUE(inked) << "the word at byte " << start << " is not drawn in its place";
            int inkedInBlank = 0;
            for (long column = x(end) + 1; end < utf8.size() && column < x(end + 1) - 1; ++column)
                inkedInBlank += ink[column];
            EXPECT_EQ(inkedInBlank, 0) << "ink in the blank at byte " << end;
            start = end + 1;
        }
    }
}

// Hebrew wrapped at the control's width: every row of the wrapped line holds its words, within the
// view.
TEST_F(RichEditDrawnText, WrappedRightToLeftTextIsDrawnOnEveryRow) {
    editor.setWordWrap(true);
    showText((kHebrew + ' ').repeated(30));
    const int rows = int(editor.SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 0ul));
    ASSERT_GE(rows, 3);
    const QImage image = view();
    for (int row = 0; row < rows; ++row) {
        const auto [inkLeft, inkRight] =
            inkExtent(inkColumns(image, row * lineHeight(), (row + 1) * lineHeight()));
        EXPECT_GE(inkLeft, 0) << "row " << row << " is blank";
        EXPECT_LT(inkRight, editor.viewport()->width()) << "row " << row;
    }
}

// Printed to a PDF file, a line of Arabic, a line of Hebrew and mixed lines are on the page, each
// with all its letters, which stand side by side without overlapping, the words in the order of the
// text from the left, a right-to-left phrase in its place as one. A printer draws a line that
// begins with a right-to-left letter right to left unless told otherwise.
TEST_F(RichEditDrawnText, RightToLeftLinesArePrinted) {
    const QStringList lines = {kArabic, kHebrew, "Say " + kHebrew + " to them", kHebrew + " and more"};
    editor.setText(lines.join('\n'));
    QPrinter* printer = editor.printer();
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path("rtl.pdf"));
    ASSERT_TRUE(editor.print("rtl"));

    QProcess pdftotext;
    pdftotext.start("/usr/bin/pdftotext", {"-bbox", path("rtl.pdf"), "-"});
    ASSERT_TRUE(pdftotext.waitForFinished(60000));
    const QString boxes = QString::fromUtf8(pdftotext.readAllStandardOutput());
    // The words of each printed line (a right-to-left word may come letter by letter), by their top.
    struct Word {
        double left, right;
        QString text;
    };
    std::map<int, std::vector<Word>> rows;
    static const QRegularExpression wordBox(
        R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="[0-9.]+">([^<]*)</word>)re");
    for (auto match = wordBox.globalMatch(boxes); match.hasNext();) {
        const auto m = match.next();
        rows[qRound(m.captured(2).toDouble())].push_back(
            {m.captured(1).toDouble(), m.captured(3).toDouble(), m.captured(4)});
    }
    // The letters of a text, in the form without joining variants, sorted.
    auto letters = [](const QString& text) {
        QString normal = text.normalized(QString::NormalizationForm_KC);
        normal.remove(' ');
        std::sort(normal.begin(), normal.end());
        return normal;
    };
    // The words of a line in order, each right-to-left phrase as "<rtl>".
    auto order = [](const QStringList& words) {
        QStringList shape;
        for (const QString& word : words) {
            const bool rightToLeft = word.front().unicode() >= 0x0590;
            if (!rightToLeft)
                shape << word;
            else if (shape.isEmpty() || shape.back() != "<rtl>")
                shape << "<rtl>";
        }
        return shape.join(' ');
    };
    ASSERT_EQ(rows.size(), size_t(lines.size())) << show(boxes);
    int line = 0;
    for (auto& [top, words] : rows) {
        SCOPED_TRACE(show(lines[line]));
        QString printed;
        for (const Word& word : words)
            printed += word.text;
        EXPECT_EQ(show(letters(printed)), show(letters(lines[line])));
        std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.left < b.left; });
        for (size_t i = 1; i < words.size(); ++i)
            EXPECT_LE(words[i - 1].right, words[i].left + 0.5)
                << show(words[i - 1].text) << " overlaps " << show(words[i].text);
        QStringList fromTheLeft;
        for (const Word& word : words)
            fromTheLeft << word.text;
        EXPECT_EQ(show(order(fromTheLeft)), show(order(lines[line].split(' '))));
        ++line;
    }
}

// A fixed-pitch font whose "fi", "ff" and "ffl" are single narrower glyphs: every letter is drawn in
// its own cell, as it is laid out, so the line ends where its last glyph ends and the columns line
// up. Laid out by its ligatures, "fi" takes one cell; advances added up while drawing ligatures put
// the end cells right of the glyphs.
TEST_F(RichEditDrawnText, LigatureFontLineEndsWhereItsGlyphsEnd) {
    const QFont font("Nimbus Mono PS [UKWN]", 14);
    ASSERT_EQ(QFontInfo(font).family(), "Nimbus Mono PS [UKWN]") << "the test needs fonts-urw-base35";
    editor.setFont(font);
    const QString line = "official waffle: fi, ffl, fluff and affix end with M";
    showText(line);
    // Every character one cell: positions a whole number of cells along, to the pixel.
    const double cell = double(x(line.size()) - x(0)) / line.size();
    for (int i = 1; i < line.size(); ++i)
        ASSERT_NEAR(x(i) - x(0), i * cell, 1.0) << "character " << i << " of " << show(line);
    const long lastStart = x(line.size() - 1), end = x(line.size());
    const auto [inkLeft, inkRight] = inkExtent(inkOfRow(view(), 0));
    ASSERT_GE(inkLeft, 0) << "nothing drawn";
    EXPECT_GT(inkRight, lastStart) << "the line is drawn shorter than laid out, ending at " << end;
    EXPECT_LE(inkRight, end + 1);
    // A click on the left half of the last glyph as drawn puts the caret before it.
    QTest::mouseClick(editor.viewport(), Qt::LeftButton, {},
                      QPoint(inkRight - int(cell * 6 / 10), lineHeight() / 2));
    EXPECT_EQ(editor.selStart(), line.size() - 1);
}

// Arabic in a fixed-pitch font is drawn with its letters joined, as Qt draws it: only ASCII is drawn
// unshaped, one character a cell. Letters drawn in their isolated forms leave other ink.
TEST_F(RichEditDrawnText, ArabicInAFixedPitchFontIsDrawnJoined) {
    const QFont font("DejaVu Sans Mono", 14);
    ASSERT_EQ(QFontInfo(font).family(), "DejaVu Sans Mono") << "the test needs fonts-dejavu-core";
    editor.setFont(font);
    showText(kArabic);
    const QImage drawn = view();
    QImage expected(drawn.size(), QImage::Format_RGB32);
    expected.fill(drawn.pixel(drawn.width() - 1, 0));
    {
        QPainter painter(&expected);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.setLayoutDirection(Qt::RightToLeft);
        painter.drawText(QPointF(x(0), QFontMetricsF(font).ascent() + 1), kArabic);
    }
    const auto inkPixels = [this](const QImage& image) {
        const QRgb background = image.pixel(image.width() - 1, 0);
        int count = 0;
        for (int y = 0; y < lineHeight(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += qAbs(qGray(image.pixel(x, y)) - qGray(background)) > 100;
        return count;
    };
    // Joined, the editor's ink is within a few pixels of Qt's; in isolated forms it has some 15% more.
    const int drawnInk = inkPixels(drawn), expectedInk = inkPixels(expected);
    ASSERT_GT(expectedInk, 0);
    EXPECT_LE(qAbs(drawnInk - expectedInk), expectedInk / 20)
        << drawnInk << " ink pixels against " << expectedInk;
}

} // namespace
