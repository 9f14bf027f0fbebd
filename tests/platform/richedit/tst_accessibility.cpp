// The editor control as a screen reader meets it: its text, caret and selection through Qt's
// accessibility text interfaces, edits through the editable-text interface, and the events that tell
// a client what a key changed.
#include "RichEditTestSupport.h"

#include <QAccessible>
#include <QTest>
#include <memory>
#include <vector>

#include "support/AccessibilityClient.h"

using lumarest::RichEdit;

namespace {

// One event as the accessibility client received it.
struct Seen {
    QAccessible::Event type;
    int offset = -1; // where text went in or out, or the caret
    QString text;    // the text inserted or removed
    int selectionStart = -1;
    int selectionEnd = -1;
};

std::vector<Seen>* g_seen = nullptr;

void recordEvent(QAccessibleEvent* event) {
    if (!g_seen) return;
    Seen seen{event->type()};
    switch (event->type()) {
    case QAccessible::TextInserted: {
        auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        seen.offset = inserted->changePosition();
        seen.text = inserted->textInserted();
        break;
    }
    case QAccessible::TextRemoved: {
        auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        seen.offset = removed->changePosition();
        seen.text = removed->textRemoved();
        break;
    }
    case QAccessible::TextCaretMoved:
        seen.offset = static_cast<QAccessibleTextCursorEvent*>(event)->cursorPosition();
        break;
    case QAccessible::TextSelectionChanged: {
        auto* selection = static_cast<QAccessibleTextSelectionEvent*>(event);
        seen.offset = selection->cursorPosition();
        seen.selectionStart = selection->selectionStart();
        seen.selectionEnd = selection->selectionEnd();
        break;
    }
    case QAccessible::TextUpdated:
        seen.text = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
        break;
    default:
        return;
    }
    g_seen->push_back(seen);
}

// A shown editor with focus and an accessibility client listening, as a screen reader would.
class RichEditAccessibility : public richedit_test::ShownEditorTest {
protected:
    void SetUp() override {
        ShownEditorTest::SetUp();
        if (HasFatalFailure()) return;
        m_client = std::make_unique<testsupport::AccessibilityClient>(recordEvent);
        ASSERT_TRUE(QAccessible::isActive());
        g_seen = &seen;
        accessible = QAccessible::queryAccessibleInterface(&editor);
        ASSERT_TRUE(accessible);
        text = accessible->textInterface();
        editable = accessible->editableTextInterface();
        ASSERT_TRUE(text && editable);
    }
    void TearDown() override {
        g_seen = nullptr;
        m_client.reset();
    }

    std::vector<Seen> eventsOf(QAccessible::Event type) const {
        std::vector<Seen> found;
        for (const Seen& s : seen)
            if (s.type == type) found.push_back(s);
        return found;
    }

    std::vector<Seen> seen;
    QAccessibleInterface* accessible = nullptr;
    QAccessibleTextInterface* text = nullptr;
    QAccessibleEditableTextInterface* editable = nullptr;

private:
    std::unique_ptr<testsupport::AccessibilityClient> m_client;
};

// Non-ASCII text on several lines: offsets the client uses must count as QString does, not in bytes.
const QString kText = QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80 first line\n"
                                        "second line here\n"
                                        "third");

// A client that cannot read the text, its length, the caret or the selection (a plain widget
// interface, or byte offsets) fails here.
TEST_F(RichEditAccessibility, ClientReadsTextCaretAndSelection) {
    editor.setText(kText);
    EXPECT_EQ(accessible->role(), QAccessible::EditableText);
    EXPECT_TRUE(accessible->state().editable);
    EXPECT_TRUE(accessible->state().multiLine);
    EXPECT_EQ(accessible->text(QAccessible::Value), kText);
    ASSERT_EQ(text->characterCount(), kText.size());
    EXPECT_EQ(text->text(0, text->characterCount()), kText);

    const int second = kText.indexOf("second");
    editor.setSelStart(second);
    EXPECT_EQ(text->cursorPosition(), second);
    QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(&editor, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(text->selectionCount(), 1);
    int start = -1, end = -1;
    text->selection(0, &start, &end);
    EXPECT_EQ(start, second);
    EXPECT_EQ(end, second + 2);
    EXPECT_EQ(text->cursorPosition(), second + 2);

    // The client moves the caret and selects: the user sees it in the control.
    text->setSelection(0, 0, 4);
    EXPECT_EQ(editor.selText(), QString::fromUtf8("caf\xc3\xa9"));
    text->setCursorPosition(kText.indexOf("third"));
    EXPECT_EQ(editor.caretLine(), 2);
    EXPECT_EQ(text->selectionCount(), 0);
}

// Words and lines around an offset: wrong offsets after a character outside the basic plane, or a
// line taken from the wrong place, fail here.
TEST_F(RichEditAccessibility, ClientReadsWordsAndLinesAroundAnOffset) {
    editor.setText(kText);
    const int inSecond = kText.indexOf("line here") + 2;
    const struct {
        QAccessible::TextBoundaryType boundary;
        QString (QAccessibleTextInterface::*query)(int, QAccessible::TextBoundaryType, int*, int*) const;
        QString expected;
    } cases[] = {
        {QAccessible::WordBoundary, &QAccessibleTextInterface::textAtOffset, "line"},
        {QAccessible::LineBoundary, &QAccessibleTextInterface::textAtOffset, "second line here\n"},
        {QAccessible::LineBoundary, &QAccessibleTextInterface::textBeforeOffset,
         QString::fromUtf8("caf\xc3\xa9 \xf0\x9f\x98\x80 first line\n")},
        {QAccessible::LineBoundary, &QAccessibleTextInterface::textAfterOffset, "third"},
    };
    for (const auto& c : cases) {
        int start = -1, end = -1;
        const QString found = (text->*c.query)(inSecond, c.boundary, &start, &end);
        EXPECT_EQ(found, c.expected) << int(c.boundary);
        EXPECT_EQ(kText.mid(start, end - start), c.expected) << int(c.boundary);
    }
}

// An offset a client gives between the two halves of a character outside the basic plane stands for
// that character's start: the caret, a selection, text read and text inserted there are at the emoji,
// not at the end of the text.
TEST_F(RichEditAccessibility, OffsetInsideAnEmojiIsItsStart) {
    editor.setText(kText);
    const QString emoji = QString::fromUtf8("\xf0\x9f\x98\x80");
    const int start = kText.indexOf(emoji);
    const int inside = start + 1;
    text->setCursorPosition(inside);
    EXPECT_EQ(text->cursorPosition(), start);
    EXPECT_EQ(editor.selStart(), start);
    EXPECT_EQ(text->text(inside, inside + 1), emoji);
    int from = -1, to = -1;
    EXPECT_EQ(text->textAtOffset(inside, QAccessible::CharBoundary, &from, &to), emoji);
    EXPECT_EQ(from, start);
    EXPECT_EQ(to, start + 2);
    text->setSelection(0, inside, inside + 7);
    EXPECT_EQ(editor.selText(), emoji + " first");
    editable->insertText(inside, "x");
    EXPECT_EQ(editor.text(), QString(kText).insert(start, "x"));
}

// Noncharacters in a file (U+FFFE on the first line, U+10FFFF on the second) move no offset: the
// client's count, text, caret and lines agree with the control's text on the lines after them.
TEST_F(RichEditAccessibility, OffsetsAfterNoncharactersAgree) {
    const QByteArray file("\xef\xbf\xbe\nXY\xf4\x8f\xbf\xbf"
                          "Z\nend");
    ASSERT_TRUE(editor.loadFromFile(write("noncharacters.txt", file)));
    const QString shown = QString::fromUtf8(file);
    ASSERT_EQ(editor.text(), shown);
    EXPECT_EQ(text->characterCount(), shown.size());
    EXPECT_EQ(text->text(0, text->characterCount()), shown);
    const int x = shown.indexOf('X');
    text->setCursorPosition(x);
    EXPECT_EQ(text->cursorPosition(), x);
    editor.setSelLength(1);
    EXPECT_EQ(editor.selText(), "X");
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(shown.indexOf('Z'), QAccessible::LineBoundary, &start, &end),
              shown.mid(x, shown.indexOf("end") - x));
    EXPECT_EQ(start, x);
    EXPECT_EQ(text->textAtOffset(shown.indexOf("end"), QAccessible::LineBoundary, &start, &end), "end");
}

// A key tells the client what went in, where (in characters) and where the caret is now; Backspace
// what went out; a selection its ends. Missing or misplaced events leave a screen reader silent or
// reading the wrong text.
TEST_F(RichEditAccessibility, KeysReportTheirChangesAndTheCaret) {
    editor.setText(kText);
    const int at = kText.indexOf(" first");
    editor.setSelStart(at);
    seen.clear();
    QTest::keyClick(&editor, Qt::Key_X);
    ASSERT_EQ(eventsOf(QAccessible::TextInserted).size(), 1u);
    EXPECT_EQ(eventsOf(QAccessible::TextInserted)[0].offset, at);
    EXPECT_EQ(eventsOf(QAccessible::TextInserted)[0].text, "x");
    ASSERT_FALSE(eventsOf(QAccessible::TextCaretMoved).empty());
    EXPECT_EQ(eventsOf(QAccessible::TextCaretMoved).back().offset, at + 1);
    EXPECT_EQ(text->text(at - 2, at + 1), QString::fromUtf8("\xf0\x9f\x98\x80x"));

    seen.clear();
    QTest::keyClick(&editor, Qt::Key_Backspace);
    ASSERT_EQ(eventsOf(QAccessible::TextRemoved).size(), 1u);
    EXPECT_EQ(eventsOf(QAccessible::TextRemoved)[0].offset, at);
    EXPECT_EQ(eventsOf(QAccessible::TextRemoved)[0].text, "x");
    EXPECT_EQ(eventsOf(QAccessible::TextCaretMoved).back().offset, at);

    seen.clear();
    QTest::keyClick(&editor, Qt::Key_Left, Qt::ShiftModifier); // selects the emoji: two code units
    ASSERT_EQ(eventsOf(QAccessible::TextSelectionChanged).size(), 1u);
    EXPECT_EQ(eventsOf(QAccessible::TextSelectionChanged)[0].selectionStart, at - 2);
    EXPECT_EQ(eventsOf(QAccessible::TextSelectionChanged)[0].selectionEnd, at);
}

// Edits through the client land in the text as one undoable step each, with their events; text
// loaded as a whole reaches the client as the removal of the old text and the insertion of the new.
TEST_F(RichEditAccessibility, ClientEditsAreUndoableAndLoadsAreReported) {
    editor.setText("old");
    seen.clear();
    editor.setText(kText);
    ASSERT_EQ(eventsOf(QAccessible::TextRemoved).size(), 1u);
    EXPECT_EQ(eventsOf(QAccessible::TextRemoved)[0].offset, 0);
    EXPECT_EQ(eventsOf(QAccessible::TextRemoved)[0].text.size(), 3);
    ASSERT_EQ(eventsOf(QAccessible::TextInserted).size(), 1u);
    EXPECT_EQ(eventsOf(QAccessible::TextInserted)[0].offset, 0);
    EXPECT_EQ(eventsOf(QAccessible::TextInserted)[0].text, kText);

    const int second = kText.indexOf("second");
    seen.clear();
    editable->replaceText(second, second + 6, "2nd\r\nrow");
    EXPECT_EQ(editor.text(), QString(kText).replace("second", "2nd\nrow"));
    ASSERT_EQ(eventsOf(QAccessible::TextRemoved).size(), 1u);
    EXPECT_EQ(eventsOf(QAccessible::TextRemoved)[0].text, "second");
    ASSERT_EQ(eventsOf(QAccessible::TextInserted).size(), 1u);
    EXPECT_EQ(eventsOf(QAccessible::TextInserted)[0].offset, second);
    EXPECT_EQ(eventsOf(QAccessible::TextInserted)[0].text, "2nd\nrow");
    editable->insertText(0, "A ");
    editable->deleteText(text->characterCount() - 5, text->characterCount());
    EXPECT_EQ(editor.text(), "A " + QString(kText).replace("second", "2nd\nrow").chopped(5));
    editor.undo();
    editor.undo();
    editor.undo();
    EXPECT_EQ(editor.text(), kText);

    editor.setReadOnly(true);
    editable->insertText(0, "no");
    EXPECT_EQ(editor.text(), kText);
    EXPECT_TRUE(accessible->state().readOnly);
}

} // namespace
