// The editor control's whole-document load and save: formats, line ends, the retry in the other format,
// awkward and hostile files, and failures reported to the caller.
#include "RichEditTestSupport.h"

#include "platform/TextCodec.h"

#include <QBuffer>
#include <QSignalSpy>

using lumarest::RichEdit;
using lumarest::StreamFormat;
using namespace richedit_test;

namespace {

class RichEditFiles : public FileTest {
protected:
    RichEdit editor;
};

struct PlainCase {
    const char* name;
    QByteArray file;  // as on disk
    QString text;     // as the editor shows it
    QByteArray saved; // as written back
};

// Plain files: every line-end kind is one LF inside and CR LF when written; bytes that are not valid
// UTF-8 and NUL characters survive a load and save untouched.
TEST_F(RichEditFiles, PlainTextLoadsAndSavesByTheLineRules) {
    const PlainCase cases[] = {
        {"crlf", "one\r\ntwo\r\n", "one\ntwo\n", "one\r\ntwo\r\n"},
        {"lf only, no final break", "one\ntwo", "one\ntwo", "one\r\ntwo"},
        {"lone cr", "one\rtwo\r", "one\ntwo\n", "one\r\ntwo\r\n"},
        {"mixed", "a\r\nb\rc\nd\r\r\n", "a\nb\nc\nd\n\n", "a\r\nb\r\nc\r\nd\r\n\r\n"},
        {"empty file", "", "", ""},
        {"nul inside", QByteArray("a\0b\r\nc", 6), QString::fromUtf16(u"a\0b\nc", 5),
         QByteArray("a\0b\r\nc", 6)},
        {"utf-8 text", "caf\xc3\xa9 \xe2\x82\xac", QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac"),
         "caf\xc3\xa9 \xe2\x82\xac"},
        // (FE FF, the big-endian byte-order mark, is no mark here: only UTF-16LE's makes Unicode text.)
        {"invalid utf-8", "\xfe\xff a\xc3 \xe2\x82",
         QString::fromUtf16(u"\xfffd\xfffd a\xfffd \xfffd\xfffd"), "\xfe\xff a\xc3 \xe2\x82"},
    };
    for (const PlainCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = write("in.txt", c.file);
        QString error;
        ASSERT_TRUE(editor.loadFromFile(file, &error)) << show(error);
        EXPECT_EQ(editor.text(), c.text);
        EXPECT_EQ(editor.textLength(), c.text.size());
        EXPECT_EQ(editor.loadedFormat(), StreamFormat::PlainText);
        ASSERT_TRUE(editor.saveToFile(path("out.txt"), &error)) << show(error);
        EXPECT_EQ(read("out.txt"), c.saved);
    }
}

// Unicode mode reads and writes UTF-16LE without a byte-order mark, surrogate pairs included.
TEST_F(RichEditFiles, UnicodeModeReadsAndWritesUtf16WithoutByteOrderMark) {
    editor.setUnicodeMode(true);
    const QString text = QString::fromUtf8("Zeile \xc3\xa9\xe2\x82\xac \xf0\x9f\x98\x80\r\nzwei\rdrei");
    const QString file = write("u.txt", utf16le(text));
    QString error;
    ASSERT_TRUE(editor.loadFromFile(file, &error)) << show(error);
    EXPECT_EQ(editor.text(), QString(text).replace("\r\n", "\n").replace('\r', '\n'));
    EXPECT_EQ(editor.loadedFormat(), StreamFormat::Unicode);
    ASSERT_TRUE(editor.saveToFile(path("u-out.txt"), &error)) << show(error);
    EXPECT_EQ(read("u-out.txt"),
              utf16le(QString::fromUtf8("Zeile \xc3\xa9\xe2\x82\xac \xf0\x9f\x98\x80\r\nzwei\r\ndrei")));
    // The same text saved outside Unicode mode is 8-bit text.
    editor.setUnicodeMode(false);
    ASSERT_TRUE(editor.saveToFile(path("p-out.txt"), &error));
    EXPECT_EQ(read("p-out.txt"), QByteArray("Zeile \xc3\xa9\xe2\x82\xac \xf0\x9f\x98\x80\r\nzwei\r\ndrei"));
}

// A UTF-16 file with a surrogate that has no partner comes back byte for byte when saved in the same
// mode; only a final odd byte, half a character, cannot be kept.
TEST_F(RichEditFiles, UnicodeModeKeepsLoneSurrogates) {
    editor.setUnicodeMode(true);
    const QByteArray bytes("\x00\xd8\x41\x00\x00\xdc\x42\x00", 8); // lone high, 'A', lone low, 'B'
    ASSERT_TRUE(editor.loadFromFile(write("s.txt", bytes)));
    ASSERT_TRUE(editor.saveToFile(path("s-out.txt")));
    EXPECT_EQ(read("s-out.txt"), bytes);

    ASSERT_TRUE(editor.loadFromFile(write("odd.txt", QByteArray("A\0B", 3))));
    EXPECT_EQ(editor.text(), QString::fromUtf16(u"A\xfffd"));
}

// The format follows the extension without regard to case; .rtf is rich text in either mode.
TEST_F(RichEditFiles, FormatFollowsTheExtension) {
    EXPECT_EQ(RichEdit::formatForFile("/d/a.rtf", false), StreamFormat::RichText);
    EXPECT_EQ(RichEdit::formatForFile("/d/a.RtF", true), StreamFormat::RichText);
    EXPECT_EQ(RichEdit::formatForFile("/d/a.txt", false), StreamFormat::PlainText);
    EXPECT_EQ(RichEdit::formatForFile("/d/a.txt", true), StreamFormat::Unicode);
    EXPECT_EQ(RichEdit::formatForFile("/d/rtf", false), StreamFormat::PlainText);
    EXPECT_EQ(RichEdit::formatForFile("/d/a.rtf.bak", false), StreamFormat::PlainText);

    const QString rtf = write("doc.RTF", "{\\rtf1\\ansi {\\b bold} text}");
    ASSERT_TRUE(editor.loadFromFile(rtf));
    EXPECT_EQ(editor.text(), "bold text");
    EXPECT_EQ(editor.loadedFormat(), StreamFormat::RichText);
}

// A .rtf file that is not RTF is read once more as plain text (the retry); a plain file holding RTF
// stays plain text, since plain text can always be read.
TEST_F(RichEditFiles, RetriesOnceInTheOtherFormat) {
    ASSERT_TRUE(editor.loadFromFile(write("notes.rtf", "just some notes\r\n")));
    EXPECT_EQ(editor.text(), "just some notes\n");
    EXPECT_EQ(editor.loadedFormat(), StreamFormat::PlainText);

    editor.setUnicodeMode(true);
    ASSERT_TRUE(editor.loadFromFile(write("wide.rtf", utf16le("wide"))));
    EXPECT_EQ(editor.text(), "wide");
    EXPECT_EQ(editor.loadedFormat(), StreamFormat::Unicode);
    editor.setUnicodeMode(false);

    ASSERT_TRUE(editor.loadFromFile(write("source.txt", "{\\rtf1 x}")));
    EXPECT_EQ(editor.text(), "{\\rtf1 x}");
}

// A file that cannot be opened is reported, never taken for success, and leaves the text and its
// undo history as they were.
TEST_F(RichEditFiles, FailedLoadReportsAndKeepsTheText) {
    editor.setText("keep me");
    editor.setSelStart(7);
    editor.replaceSelection("!");
    QSignalSpy changed(&editor, &RichEdit::changed);
    QString error;
    EXPECT_FALSE(editor.loadFromFile(path("missing.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(editor.loadFromFile(m_dir.path(), &error)); // a folder is no document
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(editor.text(), "keep me!");
    EXPECT_TRUE(editor.canUndo());
    EXPECT_EQ(changed.count(), 0);
}

// A read error part way through a plain load puts the old text back.
TEST_F(RichEditFiles, ReadErrorMidwayRestoresTheOldText) {
    class FailingDevice : public QIODevice {
    protected:
        qint64 readData(char* data, qint64 max) override {
            if (m_served) return -1;
            m_served = true;
            const qint64 n = qMin<qint64>(max, 5);
            memcpy(data, "abcde", size_t(n));
            return n;
        }
        qint64 writeData(const char*, qint64) override { return -1; }
        bool isSequential() const override { return true; }

    private:
        bool m_served = false;
    } device;
    device.open(QIODevice::ReadOnly);
    editor.setText("old");
    QString error;
    EXPECT_FALSE(editor.loadFromDevice(device, StreamFormat::PlainText, &error));
    EXPECT_EQ(editor.text(), "old");
}

// Write failures are reported with a reason and false.
TEST_F(RichEditFiles, FailedSaveIsReported) {
    editor.setText("text");
    QString error;
    EXPECT_FALSE(editor.saveToFile(path("no/such/folder/x.txt"), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(editor.saveToFile(m_dir.path(), &error));

    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    EXPECT_FALSE(editor.saveToDevice(readOnly, StreamFormat::PlainText, &error));

    // A device that stops taking bytes (a full disk) is a failure too.
    class FullDevice : public QIODevice {
    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64) override { return -1; }
    } full;
    full.open(QIODevice::WriteOnly);
    for (StreamFormat format : {StreamFormat::PlainText, StreamFormat::Unicode, StreamFormat::RichText})
        EXPECT_FALSE(editor.saveToDevice(full, format, &error));

    // Also when the disk fills up partway through a large text.
    class FillingDevice : public QIODevice {
    protected:
        qint64 readData(char*, qint64) override { return -1; }
        qint64 writeData(const char*, qint64 length) override {
            if (length > m_room) return -1;
            m_room -= length;
            return length;
        }

    private:
        qint64 m_room = 3 * 1024 * 1024 / 2;
    };
    editor.setText(QString("a line of text\n").repeated(400'000));
    for (StreamFormat format : {StreamFormat::PlainText, StreamFormat::Unicode}) {
        FillingDevice filling;
        filling.open(QIODevice::WriteOnly);
        EXPECT_FALSE(editor.saveToDevice(filling, format, &error));
    }
}

// Loading replaces the text, puts the caret at the start with nothing selected, empties the undo
// history and reports one change.
TEST_F(RichEditFiles, LoadResetsCaretAndUndoAndReportsTheChange) {
    editor.setText("before");
    editor.setSelStart(3);
    editor.replaceSelection("xx");
    QSignalSpy changed(&editor, &RichEdit::changed);
    ASSERT_TRUE(editor.loadFromFile(write("a.txt", "alpha beta")));
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(editor.selStart(), 0);
    EXPECT_EQ(editor.selLength(), 0);
    EXPECT_FALSE(editor.canUndo());
}

// Large files go in by pieces; a CR LF split across two pieces is still one line break, and the text
// comes back byte for byte.
TEST_F(RichEditFiles, PieceBoundariesDoNotSplitLineBreaks) {
    const qsizetype piece = 16 * 1024 * 1024;
    QByteArray bytes(piece - 1, 'x');
    bytes += "\r\nnext\r\n\xc3";
    bytes += QByteArray(10, 'y');
    ASSERT_TRUE(editor.loadFromFile(write("big.txt", bytes)));
    EXPECT_EQ(editor.lineCount(), 3);
    ASSERT_TRUE(editor.saveToFile(path("big-out.txt")));
    EXPECT_TRUE(read("big-out.txt") == bytes);
}

// Large texts are saved piece by piece: whatever falls on a boundary between pieces
// (characters of every length, bytes that are not UTF-8, line breaks) and wherever the buffer's gap is
// (after an edit in the middle), both formats come out as converting the whole text in one go gives.
TEST_F(RichEditFiles, LargeTextsSaveAsIfConvertedWhole) {
    const QByteArray pattern("ab\xc3\xa9\ncd\xe2\x82\xac\xf0\x9f\x98\x80\xed\xa0\x80\xff\x80\xbf\xe2\x82 ");
    QByteArray bytes;
    while (bytes.size() < 3 * 1024 * 1024 + 4096)
        bytes += pattern.left(1 + bytes.size() / 7919 % pattern.size()); // shifts the boundaries
    const qsizetype middle = bytes.indexOf("ab", bytes.size() / 2);
    QByteArray edited = bytes;
    edited.insert(middle, "\xc3\xa9");
    ASSERT_TRUE(editor.loadFromFile(write("big.txt", bytes)));
    editor.SendScintilla(QsciScintillaBase::SCI_GOTOPOS, static_cast<unsigned long>(middle));
    editor.replaceSelection(QString::fromUtf8("\xc3\xa9")); // typed in the middle: the gap stays there
    ASSERT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), middle + 2);

    ASSERT_TRUE(editor.saveToFile(path("big-out.txt"), StreamFormat::PlainText));
    EXPECT_TRUE(read("big-out.txt") == QByteArray(edited).replace("\n", "\r\n"));
    lumarest::textcodec::Utf16LeEncoder whole(true);
    QByteArray utf16;
    whole.append(edited.constData(), edited.size(), utf16);
    whole.finish(utf16);
    ASSERT_TRUE(editor.saveToFile(path("big-out.txt"), StreamFormat::Unicode));
    EXPECT_TRUE(read("big-out.txt") == utf16);
}

// A deletion can leave the buffer's gap inside a character that the bytes around it now make up; the
// character is still saved whole.
TEST_F(RichEditFiles, GapInsideACharacterDoesNotCutIt) {
    QByteArray bytes = QByteArray("x\xe2-\x82\xac y").repeated(2) + QByteArray(100, 'z');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(editor.loadFromDevice(buffer, StreamFormat::PlainText));
    editor.SendScintilla(QsciScintillaBase::SCI_DELETERANGE, 2ul, 1l); // the "-": E2 82 AC is a euro sign
    ASSERT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETGAPPOSITION), 2);
    ASSERT_TRUE(editor.saveToFile(path("gap.txt"), StreamFormat::Unicode));
    EXPECT_EQ(read("gap.txt"),
              utf16le(QString::fromUtf8("x\xe2\x82\xac yx\xe2-\x82\xac y") + QString(100, 'z')));
}

} // namespace
