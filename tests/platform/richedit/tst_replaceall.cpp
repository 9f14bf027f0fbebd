// Replace All of the editor control, and its clipboard check. Replace All finds every match first and
// writes the replaced stretch back as one edit; what it replaces, where the selection goes and what
// undo restores must be what replacing the matches one at a time gives.
#include "RichEditTestSupport.h"

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <random>

using lumarest::FindOption;
using lumarest::FindOptions;
using lumarest::RichEdit;
using lumarest::StreamFormat;
using namespace richedit_test;

namespace {

// Puts bytes into the editor as a plain file holds them (they need not be valid UTF-8).
void loadBytes(RichEdit& editor, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(editor.loadFromDevice(buffer, StreamFormat::PlainText));
}

QByteArray bytesOf(const RichEdit& editor) {
    return QByteArray(
        reinterpret_cast<const char*>(editor.SendScintilla(QsciScintillaBase::SCI_GETCHARACTERPOINTER)));
}

long anchorOf(const RichEdit& editor) {
    return editor.SendScintilla(QsciScintillaBase::SCI_GETANCHOR);
}

long caretOf(const RichEdit& editor) {
    return editor.SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
}

// Replace All done by hand: find from the end of the previous replacement, replace the match, repeat.
int replaceOneAtATime(RichEdit& editor, const QString& text, const QString& replacement,
                      FindOptions options) {
    int count = 0;
    int from = 0;
    int length = 0;
    for (int at; (at = editor.find(text, from, options, &length)) >= 0; ++count) {
        editor.setSelStart(at);
        editor.setSelLength(length);
        editor.replaceSelection(replacement);
        from = editor.selStart();
    }
    return count;
}

struct ReplaceCase {
    const char* what;
    QByteArray text; // the document's bytes
    const char* find;
    const char* replacement;
    FindOptions options;
};

// Compares Replace All with the replacement by hand on one case: count, text, and undo and redo.
void expectSameAsByHand(RichEdit& ours, RichEdit& byHand, const ReplaceCase& c) {
    SCOPED_TRACE(c.what);
    SCOPED_TRACE(c.text.toHex().toStdString() + " / " + QByteArray(c.find).toHex().toStdString() + " / " +
                 QByteArray(c.replacement).toHex().toStdString() + " / " + std::to_string(int(c.options)));
    loadBytes(ours, c.text);
    loadBytes(byHand, c.text);
    const QString find = QString::fromUtf8(c.find);
    const QString replacement = QString::fromUtf8(c.replacement);
    EXPECT_EQ(ours.replaceAll(find, replacement, c.options),
              replaceOneAtATime(byHand, find, replacement, c.options));
    EXPECT_EQ(bytesOf(ours), bytesOf(byHand));
    const QByteArray replaced = bytesOf(ours);
    ours.undo();
    EXPECT_EQ(bytesOf(ours), c.text) << "one undo step restores the text";
    ours.redo();
    EXPECT_EQ(bytesOf(ours), replaced);
}

class ReplaceAll : public ::testing::Test {
protected:
    RichEdit editor;
    RichEdit byHand;
};

// Each case aims at one way a faster search could part from the editing surface's own: case folding
// inside and outside ASCII, bytes that are not UTF-8, whole words (also right after a replacement,
// where the word check sees the replaced text), long search texts and text outside ASCII at every
// distance from a match.
TEST_F(ReplaceAll, ReplacesWhatReplacingOneMatchAtATimeReplaces) {
    const FindOptions none = FindOption::None;
    const FindOptions matchCase = FindOption::MatchCase;
    const FindOptions wholeWord = FindOption::WholeWord;
    const FindOptions both = FindOption::MatchCase | FindOption::WholeWord;
    const ReplaceCase cases[] = {
        {"ASCII in any case", "Cat cat concat CAT cAt.", "cat", "dog", none},
        {"ASCII, case kept", "Cat cat concat CAT cAt.", "cat", "dog", matchCase},
        {"whole words", "Cat cat concat CAT cat_x x.cat.", "cat", "tiger", wholeWord},
        {"whole words, case kept", "Cat cat concat CAT cat", "cat", "", both},
        {"overlapping candidates", "aaaaaaa", "aa", "b", none},
        {"replacement holding the search text", "ab ab", "ab", "abab", none},
        {"matches at both ends", "catcatcat", "cat", "x", none},
        {"letters outside ASCII folded", "\xc3\x89t\xc3\xa9 \xc3\xa9T\xc3\xa9 ete", "\xc3\xa9t\xc3\xa9",
         "summer", none},
        {"outside ASCII, case kept", "\xc3\x89t\xc3\xa9 \xc3\xa9t\xc3\xa9", "\xc3\xa9t\xc3\xa9", "x",
         matchCase},
        {"ASCII search in text outside ASCII",
         "\xc3\xa9k\xe2\x84\xaaK\xc5\xbfs\xef\xac\x80"
         "ff\xc3\x9f"
         "ss",
         "k", "_", none},
        {"two-letter pieces beside ligatures", "\xef\xac\x80 ff \xef\xac\x81 fi \xc5\xbf\xc5\xbf ss", "ff",
         "F", none},
        {"invalid bytes around matches",
         "\xff"
         "cat\xc3"
         "cat\x80\xed\xa0\x80"
         "cat\xe2\x82",
         "cat", "dog", none},
        {"invalid bytes, whole words",
         "\xff"
         "cat\xc3 cat\x80 \xed\xa0\x80"
         "cat",
         "cat", "dog", wholeWord},
        {"a match cut by the end", "ca", "cat", "dog", none},
        {"long search text", "0123456789abcdefXYZ 0123456789ABCDEFxyz 0123456789abcdef\xc3\xa9xyz",
         "0123456789abcdefxyz", "!", none},
        {"matches right after one another, whole words", ".a.a.a .a", ".a", ".", wholeWord},
        {"matches right after one another, replaced by a word", "a.a.a. a.", "a.", "b", wholeWord},
        {"line breaks", "cat\ncat\n\ncat", "t\nc", "T-C", none},
    };
    for (const ReplaceCase& c : cases)
        expectSameAsByHand(editor, byHand, c);
}

// Random documents from pieces that make trouble, mostly ASCII as real text is, with the search text
// often taken from the document: long runs go through the block-at-a-time scanning.
TEST_F(ReplaceAll, ReplacesWhatReplacingOneMatchAtATimeReplacesInRandomText) {
    const char* const pieces[] = {"a",
                                  "A",
                                  "b",
                                  ".",
                                  " ",
                                  "\n",
                                  "_",
                                  "k",
                                  "K",
                                  "s",
                                  "\xc3\xa9",
                                  "\xc3\x89",
                                  "\xe2\x84\xaa",
                                  "\xc5\xbf",
                                  "\xc3\x9f",
                                  "\xef\xac\x80",
                                  "\xf0\x9f\x98\x80",
                                  "\xff",
                                  "\xed\xa0\x80",
                                  "\xc3"};
    const int count = int(std::size(pieces));
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        std::vector<int> picked;
        QByteArray text;
        const int length = int(random() % (round % 3 == 0 ? 400 : 40));
        for (int i = 0; i < length; ++i) {
            picked.push_back(random() % 8 ? int(random() % 9) : int(random() % count)); // mostly ASCII
            text += pieces[picked.back()];
        }
        QByteArray find;
        const int findLength = 1 + int(random() % 3);
        if (length > findLength && random() % 3) {
            const int at = int(random() % (length - findLength + 1));
            for (int i = 0; i < findLength; ++i)
                find += pieces[picked[at + i]];
        } else {
            for (int i = 0; i < findLength; ++i)
                find += pieces[random() % count];
        }
        if (QString::fromUtf8(find).toUtf8() != find) continue; // a search text is typed: valid UTF-8
        QByteArray replacement;
        for (int i = int(random() % 3); i > 0; --i)
            replacement += pieces[random() % 9];
        const FindOptions options = FindOptions(int(random() % 4));
        const std::string what = "round " + std::to_string(round);
        expectSameAsByHand(editor, byHand,
                           {what.c_str(), text, find.constData(), replacement.constData(), options});
    }
}

struct SelectionCase {
    const char* what;
    long anchor, caret;           // before
    long movedAnchor, movedCaret; // after Replace All
};

// The selection moves as the single replacements move it: inside a match or at its end to the start of
// the replacement, after it with the text. Undo leaves the caret after the first match restored, redo
// after the last replacement.
TEST_F(ReplaceAll, MovesTheSelectionAsSingleReplacementsWould) {
    const QString text = "cat x cat y cat z"; // matches at 0, 6 and 12; "tiger" is two longer
    const SelectionCase cases[] = {
        {"before every match", 0, 0, 0, 0},
        {"after every match", 16, 17, 22, 23},
        {"on a match, as Find Next leaves it", 6, 9, 8, 8},
        {"reversed, from inside a match to between matches", 11, 1, 15, 0},
        {"at the end of the last match", 15, 15, 16, 16},
    };
    for (const SelectionCase& c : cases) {
        SCOPED_TRACE(c.what);
        editor.setText(text);
        editor.SendScintilla(QsciScintillaBase::SCI_SETSEL, c.anchor, c.caret);
        EXPECT_EQ(editor.replaceAll("cat", "tiger", FindOption::None), 3);
        EXPECT_EQ(editor.text(), "tiger x tiger y tiger z");
        EXPECT_EQ(anchorOf(editor), c.movedAnchor);
        EXPECT_EQ(caretOf(editor), c.movedCaret);
        editor.undo();
        EXPECT_EQ(editor.text(), text);
        EXPECT_EQ(anchorOf(editor), 3);
        EXPECT_EQ(caretOf(editor), 3);
        editor.redo();
        EXPECT_EQ(caretOf(editor), 21);
    }
}

// However many matches, Replace All is one step of the history: the steps before it stay within the
// limit, and it reports one change.
TEST_F(ReplaceAll, IsOneUndoStepWhateverTheNumberOfMatches) {
    editor.setUndoLimit(3);
    editor.setText(QString("lorem cat ipsum\n").repeated(5000));
    editor.setSelStart(0);
    editor.replaceSelection("first ");
    editor.replaceSelection("second ");
    const QString before = editor.text();
    QSignalSpy changed(&editor, &RichEdit::changed);
    EXPECT_EQ(editor.replaceAll("CAT", "tiger", FindOption::None), 5000);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(editor.text(), QString("first second ") + QString("lorem tiger ipsum\n").repeated(5000));
    editor.undo();
    EXPECT_EQ(editor.text(), before);
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.text(), QString("lorem cat ipsum\n").repeated(5000));

    editor.setUndoLimit(0);
    EXPECT_EQ(editor.replaceAll("cat", "dog", FindOption::None), 5000);
    EXPECT_FALSE(editor.canUndo());
    EXPECT_EQ(editor.replaceAll("absent", "dog", FindOption::None), 0);
    EXPECT_EQ(editor.replaceAll("", "dog", FindOption::None), 0);
}

// In rich text the words between matches keep their formatting, also through undo and redo.
TEST_F(ReplaceAll, RichTextKeepsTheFormattingBetweenMatches) {
    QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 cat {\\b bold} cat {\\i slanted} cat}";
    QBuffer buffer(&rtf);
    buffer.open(QIODevice::ReadOnly);
    ASSERT_TRUE(editor.loadFromDevice(buffer, StreamFormat::RichText));
    auto styleOf = [&](const char* word) {
        const long at = bytesOf(editor).indexOf(word);
        EXPECT_GE(at, 0) << word;
        return editor.SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, at);
    };
    const long bold = styleOf("bold");
    const long slanted = styleOf("slanted");
    ASSERT_NE(bold, styleOf("cat"));
    ASSERT_NE(slanted, bold);
    EXPECT_EQ(editor.replaceAll("cat", "dog", FindOption::None), 3);
    EXPECT_EQ(editor.text(), "dog bold dog slanted dog");
    EXPECT_EQ(styleOf("bold"), bold);
    EXPECT_EQ(styleOf("slanted"), slanted);
    editor.undo();
    EXPECT_EQ(editor.text(), "cat bold cat slanted cat");
    EXPECT_EQ(styleOf("bold"), bold);
    EXPECT_EQ(styleOf("slanted"), slanted);
}

// Paste is possible only while the clipboard holds text and the text may be changed.
TEST(RichEditClipboard, PasteNeedsTextOnTheClipboard) {
    RichEdit editor;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText("words");
    EXPECT_TRUE(editor.canPaste());
    auto* image = new QMimeData;
    image->setData("image/png", QByteArray("\x89PNG", 4));
    clipboard->setMimeData(image);
    EXPECT_FALSE(editor.canPaste());
    clipboard->clear();
    EXPECT_FALSE(editor.canPaste());
    clipboard->setText("words");
    editor.setReadOnly(true);
    EXPECT_FALSE(editor.canPaste());
}

} // namespace
