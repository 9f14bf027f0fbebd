// Rich text: our RTF reader on real-world and hostile input, the writer, and documents that go through
// the editor control and back.
#include "RichEditTestSupport.h"

#include "platform/RtfReader.h"
#include "platform/RtfWriter.h"

#include <QElapsedTimer>

using lumarest::RichEdit;
using lumarest::RtfCharFormat;
using lumarest::RtfDocument;
using lumarest::StreamFormat;
using namespace richedit_test;

namespace {

QString textOf(const RtfDocument& document) {
    return QString::fromUtf8(document.text);
}

// The format of the byte at an offset of the reader's text.
RtfCharFormat formatAt(const RtfDocument& document, qsizetype offset) {
    for (const auto& run : document.runs)
        if (offset >= run.start && offset < run.start + run.length) return run.format;
    ADD_FAILURE() << "no run at " << offset;
    return {};
}

// A document as a word processor writes it: tables, formatting, escapes, \'hh in the code page,
// \u with fallbacks, and destinations that are no text.
const QByteArray kWordProcessorDocument =
    "{\\rtf1\\ansi\\ansicpg1252\\deff0\\nouicompat\\deflang1033"
    "{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}{\\f1\\fmodern\\fcharset0 Courier New;}"
    "{\\f2\\fnil\\fcharset204 Cyrillic Font{\\*\\panose 02020603050405020304};}}\r\n"
    "{\\colortbl ;\\red255\\green0\\blue0;\\red0\\green0\\blue128;}\r\n"
    "{\\*\\generator Riched20 10.0;}{\\info{\\title Secret title}{\\author Someone}}"
    "{\\stylesheet{\\s0 Normal;}}\\viewkind4\\uc1\n"
    "\\pard\\sa200\\sl276\\slmult1\\f0\\fs22 Plain \\b bold\\b0  \\i italic\\i0  \\ul under\\ulnone  "
    "\\cf1 red\\cf0  {\\f1\\fs40 big mono}\\par\r\n"
    "caf\\'e9 \\'80 \\u8364? \\u-10179?\\u-8704? \\{braces\\} back\\\\slash\\tab tab\\line next\\par\r\n"
    "{\\f2 \\'cf\\'f0\\'e8}{\\*\\unknowndest hidden}{\\pict\\wmetafile8 0a0b0c}"
    "{\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}} \\unknownword42 end\\par\r\n}\r\n"
    "trailing garbage after the document";

TEST(RtfReader, ReadsTextFormattingAndSkipsWhatIsNotText) {
    RtfDocument document;
    ASSERT_TRUE(lumarest::readRtf(kWordProcessorDocument, &document));
    EXPECT_EQ(textOf(document), QString::fromUtf8("Plain bold italic under red big mono\n"
                                                  "caf\xc3\xa9 \xe2\x82\xac \xe2\x82\xac \xf0\x9f\x98\x80 "
                                                  "{braces} back\\slash\ttab\nnext\n"
                                                  "\xd0\x9f\xd1\x80\xd0\xb8link end\n"));
    const QByteArray& text = document.text;
    const RtfCharFormat plain = formatAt(document, text.indexOf("Plain"));
    EXPECT_EQ(plain.fontName, "Arial");
    EXPECT_EQ(plain.halfPoints, 22);
    EXPECT_FALSE(plain.bold);
    EXPECT_FALSE(plain.color.isValid());
    EXPECT_TRUE(formatAt(document, text.indexOf("bold")).bold);
    EXPECT_TRUE(formatAt(document, text.indexOf("italic")).italic);
    EXPECT_TRUE(formatAt(document, text.indexOf("under")).underline);
    EXPECT_FALSE(formatAt(document, text.indexOf("under") + 6).underline);
    EXPECT_EQ(formatAt(document, text.indexOf("red")).color, QColor(255, 0, 0));
    const RtfCharFormat big = formatAt(document, text.indexOf("big"));
    EXPECT_EQ(big.fontName, "Courier New");
    EXPECT_EQ(big.halfPoints, 40);
    EXPECT_EQ(formatAt(document, text.indexOf(" end")).fontName, "Arial"); // the group ended
    EXPECT_EQ(formatAt(document, text.indexOf("\xd0\x9f")).fontName, "Cyrillic Font");
}

TEST(RtfReader, RefusesWhatIsNotRtf) {
    RtfDocument document;
    QString error;
    EXPECT_FALSE(lumarest::readRtf("plain text", &document, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(lumarest::readRtf("", &document));
    EXPECT_FALSE(lumarest::readRtf("{\\rt", &document));
    EXPECT_TRUE(lumarest::readRtf("  \r\n{\\rtf1 x}", &document));
    EXPECT_EQ(textOf(document), "x");
}

struct HostileCase {
    const char* name;
    QByteArray data;
    QString expected; // null: only "no crash, no hang"
};

QByteArray deepNesting(int depth) {
    return "{\\rtf1 " + QByteArray(depth, '{') + "deep" + QByteArray(depth, '}') + " after}";
}

// Damaged and hostile files load without crashing or hanging and give the text that could be read.
TEST(RtfReader, SurvivesDamagedAndHostileInput) {
    const HostileCase cases[] = {
        {"cut off in a group", "{\\rtf1\\ansi {\\b bold", "bold"},
        {"cut off in a control word", "{\\rtf1 text\\pa", "text"},
        {"cut off in a hex escape", "{\\rtf1 a\\'4", "a"},
        {"cut off after a backslash", "{\\rtf1 a\\", "a"},
        {"too many closing braces", "{\\rtf1 a}}}}} b", "a"},
        {"closing brace first", "{\\rtf1 }x", ""},
        {"deep nesting", deepNesting(100000), "deep after"},
        {"huge numbers", "{\\rtf1\\fs99999999999999999999999 a\\cf-99999999999 b\\f123456789012 c}", "abc"},
        {"huge unicode value", "{\\rtf1 \\u99999999999 x\\u-99999999 ?y}", "y"},
        {"huge unicode skip", "{\\rtf1\\uc99999999 \\u8364 abcdefghijklmnop}",
         QString::fromUtf8("\xe2\x82\xac") + "ijklmnop"},
        {"huge binary length", "{\\rtf1 a\\bin99999999999 \x01\x02\x03", "a"},
        {"negative binary length", "{\\rtf1 a\\bin-5 b}", "ab"},
        {"colour index out of range", "{\\rtf1{\\colortbl;\\red1;}\\cf55 a\\cf-1 b}", "ab"},
        {"font index not in table", "{\\rtf1\\deff77{\\fonttbl{\\f0 A;}}\\f99 a}", "a"},
        {"endless font table", "{\\rtf1{\\fonttbl" + QByteArray(100000, 'x') + "}ok}", "ok"},
        {"long control word", "{\\rtf1\\" + QByteArray(100000, 'z') + " ok}", "ok"},
        {"many digits", "{\\rtf1\\b" + QByteArray(100000, '9') + " ok}", "ok"},
        {"nul and control bytes", QByteArray("{\\rtf1 a\0b\x01}", 12), QString::fromUtf16(u"a\0b\x01", 4)},
        {"unknown code page", "{\\rtf1\\ansicpg99999 \\'41}", "A"},
        {"destination word out of place", "{\\rtf1 a\\fonttbl b\\colortbl c}", "a"},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        RtfDocument document;
        QElapsedTimer timer;
        timer.start();
        ASSERT_TRUE(lumarest::readRtf(c.data, &document));
        EXPECT_LT(timer.elapsed(), 5000) << "reading took far too long";
        if (!c.expected.isNull()) EXPECT_EQ(textOf(document), c.expected);
        qsizetype covered = 0;
        for (const auto& run : document.runs) {
            EXPECT_EQ(run.start, covered);
            covered += run.length;
        }
        EXPECT_EQ(covered, document.text.size());
    }
}

// What the writer writes, the reader reads back: text (escapes, tabs, breaks, any character) and every
// kind of formatting.
TEST(RtfWriter, WritesWhatTheReaderReadsBack) {
    RtfCharFormat plain{"Courier New", 20, false, false, false, QColor()};
    RtfCharFormat fancy{QString::fromUtf8("F\xc3\xbcnf {Sans};"), 36, true, true, true, QColor(1, 2, 3)};
    lumarest::RtfWriter writer({plain, fancy});
    QByteArray out;
    writer.writeHeader(out);
    const QByteArray first("a {b} \\c\td\ne \xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80 \x01");
    writer.writeText(first.constData(), first.size(), 0, out);
    writer.writeText("fancy", 5, 1, out);
    writer.writeText("\n", 1, 0, out);
    writer.writeFooter(out);

    RtfDocument document;
    ASSERT_TRUE(lumarest::readRtf(out, &document));
    EXPECT_EQ(document.text, first + "fancy\n");
    EXPECT_EQ(formatAt(document, 0), plain);
    EXPECT_EQ(formatAt(document, first.size()), fancy);
}

// Would catch: a font name the writer drops or changes (control characters, ";", blanks at its ends)
// and so reads back as another font or as the control's own.
TEST(RtfWriter, FontNamesComeBackAsWritten) {
    const QString names[] = {
        QString::fromUtf8("\x01\x02\x1f"),
        QStringLiteral("\t"),
        QStringLiteral(" "),
        QStringLiteral("  Spaced  Out  "),
        QStringLiteral("a;b;"),
        QStringLiteral("back\\slash {braced}"),
        QString::fromUtf8("Caf\xc3\xa9 \xf0\x9f\x98\x80 \xe2\x82\xac"),
    };
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const RtfCharFormat format{name, 20, false, false, false, QColor()};
        lumarest::RtfWriter writer({RtfCharFormat{"Arial", 20, false, false, false, QColor()}, format});
        QByteArray out;
        writer.writeHeader(out);
        writer.writeText("x", 1, 1, out);
        writer.writeText("y", 1, 0, out);
        writer.writeFooter(out);
        RtfDocument document;
        ASSERT_TRUE(lumarest::readRtf(out, &document));
        EXPECT_EQ(formatAt(document, 0).fontName, name);
        EXPECT_EQ(formatAt(document, 1).fontName, "Arial");
    }
}

// Would catch: the blanks that other programs write around a name taken into it, while escaped
// blanks and control characters stay.
TEST(RtfReader, FontNameBlanksTrimmedOnlyWhereUnescaped) {
    RtfDocument document;
    ASSERT_TRUE(lumarest::readRtf("{\\rtf1{\\fonttbl{\\f0\\fnil  Times New Roman \t;}"
                                  "{\\f1 \\'20Pad\\'09 \\'01 ;}}\\f0 a\\f1 b}",
                                  &document));
    EXPECT_EQ(formatAt(document, 0).fontName, "Times New Roman");
    EXPECT_EQ(formatAt(document, 1).fontName, QString::fromUtf8(" Pad\t \x01"));
}

class RichEditRtf : public FileTest {
protected:
    int styleAt(int position) {
        editor.setSelStart(position);
        const long byte = editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        return int(editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, byte));
    }
    bool boldAt(int position) {
        return editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETBOLD, styleAt(position)) != 0;
    }
    QColor colorAt(int position) {
        const long c = editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFORE, styleAt(position));
        return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
    QString fontAt(int position) {
        char name[256] = {};
        editor.SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT,
                             static_cast<unsigned long>(styleAt(position)), static_cast<void*>(name));
        return QString::fromUtf8(name);
    }

    RichEdit editor;
};

// An .rtf document shows its formatting and keeps it through a save and a second load.
TEST_F(RichEditRtf, RoundTripKeepsTextAndFormatting) {
    ASSERT_TRUE(editor.loadFromFile(write("in.rtf", kWordProcessorDocument)));
    const QString text = editor.text();
    const int bold = text.indexOf("bold");
    const int red = text.indexOf("red");
    const int mono = text.indexOf("big mono");
    EXPECT_TRUE(boldAt(bold + 1));
    EXPECT_FALSE(boldAt(text.indexOf("Plain") + 1));
    EXPECT_EQ(colorAt(red + 1), QColor(255, 0, 0));
    EXPECT_EQ(fontAt(mono + 1), "Courier New");

    ASSERT_TRUE(editor.saveToFile(path("out.rtf")));
    RichEdit second;
    ASSERT_TRUE(second.loadFromFile(path("out.rtf")));
    EXPECT_EQ(second.text(), text);
    editor.setText("");
    ASSERT_TRUE(editor.loadFromFile(path("out.rtf")));
    EXPECT_TRUE(boldAt(bold + 1));
    EXPECT_FALSE(boldAt(text.indexOf("Plain") + 1));
    EXPECT_EQ(colorAt(red + 1), QColor(255, 0, 0));
    EXPECT_EQ(fontAt(mono + 1), "Courier New");
}

// Would catch: a font whose name is only control characters saved as an empty name, which opens as
// the control's own font.
TEST_F(RichEditRtf, ControlCharacterFontNameSurvivesSaveAndOpen) {
    ASSERT_TRUE(editor.loadFromFile(
        write("odd.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1 \\'01\\'02;}}\\f0 plain \\f1 odd\\f0  end}")));
    const int odd = editor.text().indexOf("odd") + 1;
    ASSERT_EQ(fontAt(odd), QString::fromUtf8("\x01\x02"));
    ASSERT_TRUE(editor.saveToFile(path("odd-out.rtf")));
    editor.setText("");
    ASSERT_TRUE(editor.loadFromFile(path("odd-out.rtf")));
    EXPECT_EQ(fontAt(odd), QString::fromUtf8("\x01\x02"));
    EXPECT_EQ(fontAt(1), "Arial");
}

// Typing into rich text takes the format of the character before the caret, and saving keeps it.
TEST_F(RichEditRtf, TypedTextTakesTheFormatBeforeIt) {
    ASSERT_TRUE(
        editor.loadFromFile(write("b.rtf", "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 plain \\b bold\\b0}")));
    editor.setSelStart(8); // after "plain bo"
    editor.replaceSelection("XX");
    EXPECT_EQ(editor.text(), "plain boXXld");
    EXPECT_TRUE(boldAt(9));
    ASSERT_TRUE(editor.saveToFile(path("b2.rtf")));
    RtfDocument document;
    ASSERT_TRUE(lumarest::readRtf(read("b2.rtf"), &document));
    EXPECT_TRUE(formatAt(document, document.text.indexOf("XX")).bold);
}

// Plain text saved under an .rtf name is valid RTF in the control's font; a hostile RTF file loads and
// saves without losing what was shown.
TEST_F(RichEditRtf, PlainTextAndHostileFilesSaveAsRtf) {
    editor.setText(QString::fromUtf8("line one\n\xe2\x82\xac {x}\\"));
    ASSERT_TRUE(editor.saveToFile(path("plain.rtf")));
    RtfDocument document;
    ASSERT_TRUE(lumarest::readRtf(read("plain.rtf"), &document));
    EXPECT_EQ(textOf(document), QString::fromUtf8("line one\n\xe2\x82\xac {x}\\"));

    const QByteArray bad =
        "{\\rtf1 " + QByteArray(50000, '{') + "deep" + QByteArray(50000, '}') + " after{\\b\\fs999999999 x";
    ASSERT_TRUE(editor.loadFromFile(write("bad.rtf", bad)));
    const QString shown = editor.text();
    EXPECT_EQ(shown, "deep afterx");
    ASSERT_TRUE(editor.saveToFile(path("bad-out.rtf")));
    RichEdit again;
    ASSERT_TRUE(again.loadFromFile(path("bad-out.rtf")));
    EXPECT_EQ(again.text(), shown);
}

} // namespace
