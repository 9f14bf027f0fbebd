// The document as a screen reader keeps it: a client that builds its copy of the text from the editor's
// change events alone ends with the editor's text, also where a change reaches it as an update of the
// whole text (a reload, a Replace All too large to report edit by edit), where a change is larger than
// one event may carry, and where an edit joins bytes that are not UTF-8 into one character or splits
// one into bytes.
#include <QAccessible>
#include <QPushButton>

#include "EditingFixture.h"
#include "dialogs/Form_replacedialog.h"
#include "support/AccessibilityClient.h"

using testsupport::ModalDriver;

namespace editingtest {
namespace {

// The client's copy, changed as AT-SPI passes the events on: an update is a deletion of the text it
// removes at its position, then an insertion of the new text there.
// The sizes of the texts the events carried, each insertion and removal apart.
QObject* g_watched = nullptr;
QString g_copy;
std::vector<qsizetype> g_insertions;
std::vector<qsizetype> g_removals;

void applyToCopy(QAccessibleEvent* event) {
    if (event->object() != g_watched) return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        g_copy.insert(inserted->changePosition(), inserted->textInserted());
        g_insertions.push_back(inserted->textInserted().size());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        g_copy.remove(removed->changePosition(), removed->textRemoved().size());
        g_removals.push_back(removed->textRemoved().size());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        g_copy.remove(updated->changePosition(), updated->textRemoved().size());
        g_copy.insert(updated->changePosition(), updated->textInserted());
        g_removals.push_back(updated->textRemoved().size());
        g_insertions.push_back(updated->textInserted().size());
        break;
    }
    default:
        break;
    }
}

// Rich text (Replace All goes match by match there) with a match of "cat" on each of its lines.
QByteArray richText(const QByteArray& line, int lines) {
    QByteArray text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 ";
    for (int i = 0; i < lines; ++i)
        text += line + " {\\b " + QByteArray::number(i) + "}\\par ";
    return text + "}";
}

class ScreenReaderCopy : public EditingFixture {
protected:
    void TearDown() override {
        g_watched = nullptr;
        EditingFixture::TearDown();
    }

    // Starts the copy from the editor's text, as the reader reads it when it comes to the text.
    static void startCopy() {
        g_watched = editor();
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(editor());
        ASSERT_TRUE(face && face->textInterface());
        QAccessibleTextInterface* text = face->textInterface();
        g_copy = text->text(0, text->characterCount());
        ASSERT_EQ(g_copy, editor()->text());
        forgetEvents();
    }
    static void forgetEvents() {
        g_insertions.clear();
        g_removals.clear();
    }
    // The largest text one event carried since the events were last forgotten.
    static qsizetype largestEvent() {
        qsizetype largest = 0;
        for (const auto* sizes : {&g_insertions, &g_removals})
            for (qsizetype size : *sizes)
                largest = std::max(largest, size);
        return largest;
    }
};

// Lines of accented letters and a character outside the basic plane (two, three and four bytes), so
// that the pieces of a large change are cut between characters of every length. With the word "x" a
// line is 29 bytes, and 1 MiB from the start of the text falls inside the four-byte character.
QByteArray manyLines(int lines, const QByteArray& word) {
    return QByteArray("Gr\xC3\xBC\xC3\x9F"
                      "e aus K\xC3\xB6ln \xE2\x82\xAC \xF0\x9F\x98\x80 " +
                      word + "\n")
        .repeated(lines);
}

// F5 over a file changed on disk, then Replace All of a hundred matches (more than are reported one
// by one), then a key: after each, the copy is the editor's text. Told only of the new text at a
// reload, the client would hold the old text and the new one.
TEST_F(ScreenReaderCopy, ReloadAndLargeReplaceAllAddUpToTheText) {
    const QString path = openDocument("pets.rtf", richText("the cat sat", 10));
    testsupport::AccessibilityClient client(applyToCopy);
    g_watched = editor();
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(editor())->textInterface();
    ASSERT_TRUE(text);
    g_copy = text->text(0, text->characterCount()); // what the reader reads when it comes to the text
    ASSERT_EQ(g_copy, editor()->text());

    writeFile(path, richText("a cat and another cat", 50));
    ModalDriver driver;
    driver.answerBox("Are you sure you would like to refresh this document?", "Refresh document?",
                     MB_YESNO | MB_ICONQUESTION, IDYES);
    press(Qt::Key_F5, Qt::NoModifier);
    EXPECT_TRUE(driver.waitDone());
    ASSERT_TRUE(editor()->text().startsWith("a cat and another cat 0\n"));
    EXPECT_EQ(g_copy, editor()->text()) << "after the reload";

    press(Qt::Key_R);
    auto* dialog = testsupport::requireChild<TReplaceDialog>(MainForm, QString());
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findTextEdit(), "cat");
    QTest::keyClicks(dialog->replaceTextEdit(), "tiger");
    QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
    ASSERT_EQ(editor()->text().count("tiger"), 100);
    EXPECT_EQ(g_copy, editor()->text()) << "after Replace All";

    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
    activateMainWindow();
    type("x");
    EXPECT_EQ(g_copy, editor()->text()) << "after a key";
}

// A reload, a deletion, a paste and a Replace All of millions of characters each reach the reader as
// several events of bounded size (a bus message has a size limit, and a screen reader was cut off by
// a reload of 140 MB sent in one), which add up to the editor's text.
TEST_F(ScreenReaderCopy, LargeChangesArriveInBoundedEventsThatAddUpToTheText) {
    constexpr qsizetype kMost = lumarest::RichEdit::kMostAccessibleEventCharacters;
    const QString path = openDocument("large.txt", manyLines(50'000, "old"));
    testsupport::AccessibilityClient client(applyToCopy);
    startCopy();
    ASSERT_GT(g_copy.size(), kMost);

    writeFile(path, manyLines(100'000, "x"));
    ModalDriver driver;
    driver.answerBox("Are you sure you would like to refresh this document?", "Refresh document?",
                     MB_YESNO | MB_ICONQUESTION, IDYES);
    press(Qt::Key_F5, Qt::NoModifier);
    EXPECT_TRUE(driver.waitDone());
    ASSERT_GT(editor()->textLength(), 2 * kMost);
    EXPECT_EQ(g_copy, editor()->text()) << "after the reload";
    EXPECT_GE(g_removals.size(), 2u);
    EXPECT_GE(g_insertions.size(), 3u);
    EXPECT_LE(largestEvent(), kMost) << "after the reload";

    forgetEvents();
    const QString pasted = editor()->text();
    select(0, editor()->textLength());
    typeKey(Qt::Key_Delete);
    ASSERT_TRUE(editor()->text().isEmpty());
    EXPECT_EQ(g_copy, QString()) << "after deleting everything";
    EXPECT_GE(g_removals.size(), 3u);
    EXPECT_LE(largestEvent(), kMost) << "after deleting everything";

    forgetEvents();
    clipboard()->setText(pasted);
    press(Qt::Key_V);
    ASSERT_EQ(editor()->textLength(), pasted.size());
    EXPECT_EQ(g_copy, editor()->text()) << "after the paste";
    EXPECT_GE(g_insertions.size(), 3u);
    EXPECT_LE(largestEvent(), kMost) << "after the paste";

    // Plain text is replaced in one stretch from the first match to the last.
    forgetEvents();
    press(Qt::Key_R);
    auto* dialog = testsupport::requireChild<TReplaceDialog>(MainForm, QString());
    ASSERT_TRUE(dialog);
    QTest::keyClicks(dialog->findTextEdit(), "x");
    QTest::keyClicks(dialog->replaceTextEdit(), "xy");
    QTest::mouseClick(dialog->replaceAllButton(), Qt::LeftButton);
    ASSERT_TRUE(editor()->text().contains("xy\n"));
    EXPECT_EQ(g_copy, editor()->text()) << "after Replace All";
    EXPECT_LE(largestEvent(), kMost) << "after Replace All";
    QTest::mouseClick(dialog->cancelButton(), Qt::LeftButton);
}

// A Latin-1 document whose bytes, once the text between them is deleted, form a UTF-8 character: the
// editor shows the one character, and so does the reader's copy; undoing the deletion splits it
// again. With a short and a long text between, and a character outside the basic plane.
TEST_F(ScreenReaderCopy, EditsJoiningOrSplittingBytesKeepTheCopy) {
    const struct {
        QByteArray bytes;
        int start, length;
        QString joined;
    } cases[] = {
        {"\xC3 and \xA9", 1, 5, QString::fromUtf8("\xC3\xA9")},
        {"\xE2" + QByteArray(40, 'a') + "\x82\xAC", 1, 40, QString::fromUtf8("\xE2\x82\xAC")},
        {"x\xF0\x9F and \x98\x80y", 3, 5, QString::fromUtf8("x\xF0\x9F\x98\x80y")},
    };
    for (const auto& c : cases) {
        openDocument("latin1.txt", c.bytes);
        testsupport::AccessibilityClient client(applyToCopy);
        startCopy();
        const QString before = editor()->text();
        ASSERT_EQ(before.size(), c.bytes.size());

        select(c.start, c.length);
        typeKey(Qt::Key_Delete);
        ASSERT_EQ(editor()->text(), c.joined);
        EXPECT_EQ(g_copy, editor()->text())
            << "after the deletion joined the bytes: " << c.bytes.toStdString();

        press(Qt::Key_Z);
        ASSERT_EQ(editor()->text(), before);
        EXPECT_EQ(g_copy, editor()->text()) << "after undo split them: " << c.bytes.toStdString();
        press(Qt::Key_S); // saved, so that the next case opens without a question
    }
}

} // namespace
} // namespace editingtest
