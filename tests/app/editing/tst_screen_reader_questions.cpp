// The questions a screen reader asks about the text around the caret (the character, word, sentence,
// line at, before and after an offset), at both ends of a text, in the editor and in a dialog's line
// edit: each comes back with a piece of the text. A question that never comes back ends the run
// through the watchdog instead of stopping it.
#include <QAccessible>
#include <QComboBox>
#include <QPlainTextEdit>

#include "EditingFixture.h"
#include "dialogs/Form_finddialog.h"
#include "passages/Form_createpassage.h"
#include "support/AccessibilityClient.h"
#include "support/HangWatchdog.h"

namespace editingtest {
namespace {

enum class Side { Before, At, After };

const char* sideName(Side side) {
    return side == Side::Before ? "before" : side == Side::At ? "at" : "after";
}

QString ask(QAccessibleTextInterface* text, int offset, QAccessible::TextBoundaryType boundary, Side side,
            int* start, int* end) {
    const std::string what = std::string("the question ") + sideName(side) + " offset " +
                             std::to_string(offset) + ", boundary " + std::to_string(int(boundary)) +
                             ", of \"" + text->text(0, text->characterCount()).toStdString() + "\"";
    testsupport::HangWatchdog watchdog(what);
    switch (side) {
    case Side::Before:
        return text->textBeforeOffset(offset, boundary, start, end);
    case Side::At:
        return text->textAtOffset(offset, boundary, start, end);
    case Side::After:
        return text->textAfterOffset(offset, boundary, start, end);
    }
    return {};
}

struct Question {
    QString text;
    int offset;
    QAccessible::TextBoundaryType boundary;
    Side side;
    QString answer;
    int start;
};

// Texts without a final line break, with a final one, beginning with a blank, punctuation or a line
// break, and the empty text; the questions at their ends that used to search on for ever among them.
const Question kQuestions[] = {
    {"hello world", 11, QAccessible::WordBoundary, Side::At, "world", 6},
    {"hello world", 0, QAccessible::WordBoundary, Side::At, "hello", 0},
    {"hello world", 0, QAccessible::WordBoundary, Side::After, " ", 5},
    {"hello world", 11, QAccessible::WordBoundary, Side::Before, " ", 5},
    {"hello world", 11, QAccessible::SentenceBoundary, Side::At, "hello world", 0},
    {"hello world", 11, QAccessible::LineBoundary, Side::At, "hello world", 0},
    {"hello world", 11, QAccessible::CharBoundary, Side::Before, "d", 10},
    {"Hello. World.", 13, QAccessible::SentenceBoundary, Side::At, "World.", 7},
    {"Hello. World.", 13, QAccessible::SentenceBoundary, Side::Before, "Hello. ", 0},
    {"Hello. World.", 0, QAccessible::SentenceBoundary, Side::After, "World.", 7},
    {"hello world\n", 12, QAccessible::LineBoundary, Side::At, "", 12},
    {"hello world\n", 12, QAccessible::LineBoundary, Side::Before, "hello world\n", 0},
    {"hello world\n", 12, QAccessible::SentenceBoundary, Side::At, "hello world\n", 0},
    {" hello", 0, QAccessible::WordBoundary, Side::At, " ", 0},
    {" hello", 6, QAccessible::WordBoundary, Side::At, "hello", 1},
    {",hello", 0, QAccessible::WordBoundary, Side::At, ",", 0},
    {"\nhello", 0, QAccessible::WordBoundary, Side::At, "\n", 0},
    {"\nhello", 0, QAccessible::LineBoundary, Side::At, "\n", 0},
    {"\nhello", 6, QAccessible::LineBoundary, Side::At, "hello", 1},
    {"\nhello", 6, QAccessible::ParagraphBoundary, Side::Before, "\n", 0},
    {"", 0, QAccessible::WordBoundary, Side::At, "", 0},
    {"", 0, QAccessible::SentenceBoundary, Side::At, "", 0},
    {"", 0, QAccessible::LineBoundary, Side::At, "", 0},
};

// Asks every question of the table, then every kind of question at both ends of each of its texts
// (those are only checked to be a piece of the text, or nothing). `holding` gives the text interface
// of the field once it holds the text.
void askEverything(const std::function<QAccessibleTextInterface*(const QString&)>& holding) {
    for (const Question& q : kQuestions) {
        QAccessibleTextInterface* text = holding(q.text);
        ASSERT_TRUE(text);
        int start = -2, end = -2;
        const QString answer = ask(text, q.offset, q.boundary, q.side, &start, &end);
        const std::string where = "\"" + q.text.toStdString() + "\" " + sideName(q.side) + " " +
                                  std::to_string(q.offset) + ", boundary " + std::to_string(int(q.boundary));
        EXPECT_EQ(answer, q.answer) << where;
        EXPECT_EQ(start, q.start) << where;
        EXPECT_EQ(end, q.start + q.answer.size()) << where;
    }
    const QAccessible::TextBoundaryType kinds[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    QStringList texts;
    for (const Question& q : kQuestions)
        if (!texts.contains(q.text)) texts << q.text;
    for (const QString& content : texts) {
        QAccessibleTextInterface* text = holding(content);
        ASSERT_TRUE(text);
        for (QAccessible::TextBoundaryType kind : kinds)
            for (Side side : {Side::Before, Side::At, Side::After})
                for (int offset : {0, int(content.size()), -1}) {
                    int start = -2, end = -2;
                    const QString answer = ask(text, offset, kind, side, &start, &end);
                    const std::string where = "\"" + content.toStdString() + "\" " + sideName(side) + " " +
                                              std::to_string(offset) + ", boundary " +
                                              std::to_string(int(kind));
                    if (start < 0) {
                        EXPECT_EQ(end, -1) << where;
                        EXPECT_EQ(answer, QString()) << where;
                        continue;
                    }
                    EXPECT_LE(start, end) << where;
                    EXPECT_LE(end, content.size()) << where;
                    EXPECT_EQ(answer, content.mid(start, end - start)) << where;
                }
    }
}

class ScreenReaderQuestions : public EditingFixture {
protected:
    void SetUp() override {
        EditingFixture::SetUp();
        m_client = std::make_unique<testsupport::AccessibilityClient>([](QAccessibleEvent*) {});
    }
    void TearDown() override {
        m_client.reset();
        EditingFixture::TearDown();
    }

private:
    std::unique_ptr<testsupport::AccessibilityClient> m_client;
};

TEST_F(ScreenReaderQuestions, EditorAnswersAtBothEndsOfTheText) {
    askEverything([](const QString& text) -> QAccessibleTextInterface* {
        editor()->setText(text);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(editor());
        return face ? face->textInterface() : nullptr;
    });
}

// The Find field, as every line edit of the program's dialogs (Qt's own line edit searched on for
// ever, the word at the end of "hello world" among others).
TEST_F(ScreenReaderQuestions, DialogFieldAnswersAtBothEndsOfTheText) {
    press(Qt::Key_F);
    auto* dialog = testsupport::requireChild<TFindDialog>(MainForm, QString());
    ASSERT_TRUE(dialog);
    QLineEdit* field = dialog->findTextEdit();
    askEverything([field](const QString& text) -> QAccessibleTextInterface* {
        field->setText(text);
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
        return face ? face->textInterface() : nullptr;
    });
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Value), field->text());
    EXPECT_TRUE(face->state().editable);
    dialog->close();
}

// The other kinds of text field of the dialogs: a drop-down list's field (the passage's name) and a
// multi-line field (its text).
TEST_F(ScreenReaderQuestions, DropDownAndMultiLineFieldsAnswerAtBothEndsOfTheText) {
    testsupport::ModalDriver driver;
    driver.on<TCreatePassage>("create passage", [](TCreatePassage* dialog) {
        QLineEdit* name = dialog->PassageName->lineEdit();
        ASSERT_TRUE(name);
        askEverything([name](const QString& text) -> QAccessibleTextInterface* {
            name->setText(text);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(name);
            return face ? face->textInterface() : nullptr;
        });
        QPlainTextEdit* content = dialog->PassageContent;
        askEverything([content](const QString& text) -> QAccessibleTextInterface* {
            content->setPlainText(text);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(content);
            return face ? face->textInterface() : nullptr;
        });
        dialog->reject();
    });
    press(Qt::Key_L);
    EXPECT_TRUE(driver.waitDone());
}

} // namespace
} // namespace editingtest
