// The document as a screen reader keeps it: a client that builds its copy of the text from the editor's
// change events alone ends with the editor's text, also where a change reaches it as one update of the
// whole text (a reload, a Replace All too large to report edit by edit).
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
QObject* g_watched = nullptr;
QString g_copy;

void applyToCopy(QAccessibleEvent* event) {
    if (event->object() != g_watched) return;
    switch (event->type()) {
    case QAccessible::TextInserted: {
        const auto* inserted = static_cast<QAccessibleTextInsertEvent*>(event);
        g_copy.insert(inserted->changePosition(), inserted->textInserted());
        break;
    }
    case QAccessible::TextRemoved: {
        const auto* removed = static_cast<QAccessibleTextRemoveEvent*>(event);
        g_copy.remove(removed->changePosition(), removed->textRemoved().size());
        break;
    }
    case QAccessible::TextUpdated: {
        const auto* updated = static_cast<QAccessibleTextUpdateEvent*>(event);
        g_copy.remove(updated->changePosition(), updated->textRemoved().size());
        g_copy.insert(updated->changePosition(), updated->textInserted());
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
};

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

} // namespace
} // namespace editingtest
