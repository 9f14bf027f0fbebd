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
    int start;      // -1 for no answer
    int caret = -1; // where the caret is put first (for offset -2, the caret)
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
    // The caret (-2), offsets no character has, and inside a character outside the basic plane (its
    // start stands for it).
    {"hello world", -2, QAccessible::WordBoundary, Side::At, "world", 6, 8},
    {"hello world", -2, QAccessible::LineBoundary, Side::At, "hello world", 0, 3},
    {"hello world", -2, QAccessible::CharBoundary, Side::After, "l", 3, 2},
    {"hello world", -3, QAccessible::WordBoundary, Side::At, "", -1},
    {"hello world", -3, QAccessible::LineBoundary, Side::Before, "", -1},
    {"hello world", 12, QAccessible::WordBoundary, Side::At, "", -1},
    {"hello world", 12, QAccessible::CharBoundary, Side::Before, "", -1},
    {"hello world", 12, QAccessible::LineBoundary, Side::At, "", -1},
    {"a\U0001F600b", 2, QAccessible::CharBoundary, Side::At, "\U0001F600", 1},
    {"a\U0001F600b", 2, QAccessible::CharBoundary, Side::After, "b", 3},
    {"a\U0001F600b", 2, QAccessible::CharBoundary, Side::Before, "a", 0},
    // Only blanks: one stretch between words, no word.
    {"   ", 3, QAccessible::WordBoundary, Side::At, "   ", 0},
    {"   ", 1, QAccessible::WordBoundary, Side::Before, "", -1},
    {"   ", 0, QAccessible::SentenceBoundary, Side::At, "   ", 0},
    {"   ", 3, QAccessible::LineBoundary, Side::At, "   ", 0},
};

// A Windows line break is one character and ends its line, in the fields that keep one as it is (a line
// edit; the editor and a multi-line field hold line feeds alone).
const std::vector<Question> kWindowsLineBreakQuestions = {
    {"ab\r\ncd", 2, QAccessible::CharBoundary, Side::At, "\r\n", 2},
    {"ab\r\ncd", 3, QAccessible::LineBoundary, Side::At, "ab\r\n", 0},
    {"ab\r\ncd", 6, QAccessible::LineBoundary, Side::Before, "ab\r\n", 0},
    {"ab\r\ncd", 0, QAccessible::LineBoundary, Side::After, "cd", 4},
    {"ab\r\ncd", 6, QAccessible::WordBoundary, Side::Before, "\r\n", 2},
};

// Asks every question of the table, then every kind of question at both ends of each of its texts
// (those are only checked to be a piece of the text, or nothing). `holding` gives the text interface
// of the field once it holds the text; `more` are questions for that kind of field alone.
void askEverything(const std::function<QAccessibleTextInterface*(const QString&)>& holding,
                   const std::vector<Question>& more = {}) {
    std::vector<Question> questions(std::begin(kQuestions), std::end(kQuestions));
    questions.insert(questions.end(), more.begin(), more.end());
    for (const Question& q : questions) {
        QAccessibleTextInterface* text = holding(q.text);
        ASSERT_TRUE(text);
        if (q.caret >= 0) text->setCursorPosition(q.caret);
        int start = -2, end = -2;
        const QString answer = ask(text, q.offset, q.boundary, q.side, &start, &end);
        const std::string where = "\"" + q.text.toStdString() + "\" " + sideName(q.side) + " " +
                                  std::to_string(q.offset) + ", boundary " + std::to_string(int(q.boundary));
        EXPECT_EQ(answer, q.answer) << where;
        EXPECT_EQ(start, q.start) << where;
        EXPECT_EQ(end, q.start < 0 ? -1 : q.start + q.answer.size()) << where;
    }
    const QAccessible::TextBoundaryType kinds[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    QStringList texts;
    for (const Question& q : questions)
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

// A line longer than the text the editor looks at around an offset for words: its lines come whole from
// the line index, and the line before and after it are found, at an offset with more than that
// before it and at one with more than that after it.
TEST_F(ScreenReaderQuestions, EditorAnswersLinesLongerThanItLooksAround) {
    const QString first = "one\n";
    const QString longLine = QString("abcd ").repeated(2000) + "\n";
    const QString last = "three";
    editor()->setText(first + longLine + last);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(editor());
    ASSERT_TRUE(face);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_TRUE(text);
    const int lineStart = int(first.size());
    const int lineEnd = lineStart + int(longLine.size());
    for (int offset : {lineStart + 1000, lineStart + 6000}) {
        for (QAccessible::TextBoundaryType kind :
             {QAccessible::LineBoundary, QAccessible::ParagraphBoundary}) {
            SCOPED_TRACE("offset " + std::to_string(offset) + ", boundary " + std::to_string(int(kind)));
            int start = -2, end = -2;
            EXPECT_EQ(ask(text, offset, kind, Side::At, &start, &end), longLine);
            EXPECT_EQ(start, lineStart);
            EXPECT_EQ(end, lineEnd);
            EXPECT_EQ(ask(text, offset, kind, Side::Before, &start, &end), first);
            EXPECT_EQ(start, 0);
            EXPECT_EQ(end, lineStart);
            EXPECT_EQ(ask(text, offset, kind, Side::After, &start, &end), last);
            EXPECT_EQ(start, lineEnd);
            EXPECT_EQ(end, lineEnd + int(last.size()));
        }
        int start = -2, end = -2;
        EXPECT_EQ(ask(text, offset, QAccessible::WordBoundary, Side::At, &start, &end), "abcd");
        EXPECT_EQ(ask(text, offset, QAccessible::WordBoundary, Side::Before, &start, &end), " ");
        EXPECT_EQ(end, offset);
        EXPECT_EQ(ask(text, offset, QAccessible::WordBoundary, Side::After, &start, &end), " ");
        EXPECT_EQ(start, offset + 4);
    }
}

// The Find field, as every line edit of the program's dialogs (Qt's own line edit searched on for
// ever, the word at the end of "hello world" among others).
TEST_F(ScreenReaderQuestions, DialogFieldAnswersAtBothEndsOfTheText) {
    press(Qt::Key_F);
    auto* dialog = testsupport::requireChild<TFindDialog>(MainForm, QString());
    ASSERT_TRUE(dialog);
    QLineEdit* field = dialog->findTextEdit();
    askEverything(
        [field](const QString& text) -> QAccessibleTextInterface* {
            field->setText(text);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
            return face ? face->textInterface() : nullptr;
        },
        kWindowsLineBreakQuestions);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->role(), QAccessible::EditableText);
    EXPECT_EQ(face->text(QAccessible::Value), field->text());
    EXPECT_TRUE(face->state().editable);
    dialog->close();
}

// A password field tells how long its text is, never a character of it: no segment for any question,
// nothing through a stretch of its text.
TEST_F(ScreenReaderQuestions, PasswordFieldTellsNoCharacter) {
    press(Qt::Key_F);
    auto* dialog = testsupport::requireChild<TFindDialog>(MainForm, QString());
    ASSERT_TRUE(dialog);
    QLineEdit* field = dialog->findTextEdit();
    const QString secret = "secret word";
    field->setText(secret);
    field->setEchoMode(QLineEdit::Password);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(field);
    ASSERT_TRUE(face);
    QAccessibleTextInterface* text = face->textInterface();
    ASSERT_TRUE(text);
    EXPECT_EQ(face->text(QAccessible::Value), QString(secret.size(), '*'));
    EXPECT_EQ(text->characterCount(), secret.size());
    EXPECT_EQ(text->text(0, int(secret.size())), QString());
    EXPECT_EQ(text->text(2, 5), QString());
    const QAccessible::TextBoundaryType kinds[] = {
        QAccessible::CharBoundary,      QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::ParagraphBoundary, QAccessible::LineBoundary, QAccessible::NoBoundary};
    for (QAccessible::TextBoundaryType kind : kinds)
        for (Side side : {Side::Before, Side::At, Side::After})
            for (int offset : {0, 3, 7, int(secret.size()), -1, -2}) {
                int start = -2, end = -2;
                EXPECT_EQ(ask(text, offset, kind, side, &start, &end), QString())
                    << sideName(side) << " " << offset << ", boundary " << int(kind);
                EXPECT_EQ(start, -1);
                EXPECT_EQ(end, -1);
            }
    field->setEchoMode(QLineEdit::Normal);
    dialog->close();
}

// The other kinds of text field of the dialogs: a drop-down list's field (the passage's name) and a
// multi-line field (its text).
TEST_F(ScreenReaderQuestions, DropDownAndMultiLineFieldsAnswerAtBothEndsOfTheText) {
    testsupport::ModalDriver driver;
    driver.on<TCreatePassage>("create passage", [](TCreatePassage* dialog) {
        QLineEdit* name = dialog->PassageName->lineEdit();
        ASSERT_TRUE(name);
        askEverything(
            [name](const QString& text) -> QAccessibleTextInterface* {
                name->setText(text);
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(name);
                return face ? face->textInterface() : nullptr;
            },
            kWindowsLineBreakQuestions);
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
