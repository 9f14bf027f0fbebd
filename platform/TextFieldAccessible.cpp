/*
 * Gives line edits and plain text edits accessibility interfaces of their own, through a factory
 * that installTextFieldAccessibility registers with QAccessible. Each interface reads and changes
 * its widget directly: value, states, selection, caret, character geometry and editing. Every
 * boundary query comes through around, which takes the field's whole text, resolves the caret
 * offset -2 and hands off to textAround. A line edit outside Normal echo mode gives no characters
 * through its value, text ranges or boundary queries. The multi-line field clamps every offset it
 * turns into a cursor to its character count.
 */
#include "platform/TextFieldAccessible.h"

#include "platform/TextAccessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextDocument>
#include <QValidator>

namespace lumarest {

namespace {

// QLineEdit keeps the rectangle of its caret to itself; it places the characters' rectangles.
struct LineEditCaret : QLineEdit {
    using QLineEdit::cursorRect;
};

// What Qt's own line edit interface offers (name, value, states, selection, caret, editing), with
// every boundary question answered by textAround.
class LineEditAccessible : public TextAccessible {
public:
    // addControllingSignal records these signals with QAccessibleWidget for the Controlled
    // relation it reports; the multi-line field registers none.
    explicit LineEditAccessible(QLineEdit* edit) : TextAccessible(edit) {
        addControllingSignal(QStringLiteral("textChanged(const QString&)"));
        addControllingSignal(QStringLiteral("returnPressed()"));
    }

    // The widget is always the QLineEdit passed to the constructor, so the static cast holds.
    QLineEdit* lineEdit() const { return static_cast<QLineEdit*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        QString result;
        // The value is the text in Normal mode and one '*' per UTF-16 unit in the password modes;
        // NoEcho gives none. Any empty result, an empty field included, falls back to the widget's
        // own text for that kind. An empty description then falls back to the placeholder.
        if (kind == QAccessible::Value && lineEdit()->echoMode() != QLineEdit::NoEcho)
            result = lineEdit()->echoMode() == QLineEdit::Normal
                         ? lineEdit()->text()
                         : QString(lineEdit()->text().size(), QLatin1Char('*'));
        if (result.isEmpty()) result = QAccessibleWidget::text(kind);
        if (result.isEmpty() && kind == QAccessible::Description) result = lineEdit()->placeholderText();
        return result;
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        if (lineEdit()->isReadOnly()) return;
        // validate may rewrite its argument, so the candidate it accepted is set, not the caller's
        // text. Anything short of Acceptable, Intermediate included, leaves the field unchanged,
        // as does a read-only field.
        QString candidate = text;
        int position = 0;
        if (const QValidator* validator = lineEdit()->validator();
            validator && validator->validate(candidate, position) != QValidator::Acceptable)
            return;
        lineEdit()->setText(candidate);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.readOnly = lineEdit()->isReadOnly();
        // Every echo mode but Normal counts as a password field, NoEcho included; editable stays
        // true even when readOnly is set.
        state.passwordEdit = lineEdit()->echoMode() != QLineEdit::Normal;
        state.selectableText = true;
        return state;
    }

    // ---- Selection and caret ----
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // Only selection 0 exists. Any other index, or no selection, reports the empty range 0..0.
        if (selectionIndex != 0 || !lineEdit()->hasSelectedText()) return;
        *startOffset = lineEdit()->selectionStart();
        *endOffset = lineEdit()->selectionEnd();
    }
    int selectionCount() const override { return lineEdit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex == 0) lineEdit()->deselect();
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        // QLineEdit takes a start and a length, so an end before the start gives a negative
        // length, which selects backwards: 5..2 is start 5, length -3.
        if (selectionIndex == 0) lineEdit()->setSelection(startOffset, endOffset - startOffset);
    }
    int cursorPosition() const override { return lineEdit()->cursorPosition(); }
    void setCursorPosition(int position) override { lineEdit()->setCursorPosition(position); }

    // ---- Text ----
    // A password field tells its length, never its characters.
    QString text(int startOffset, int endOffset) const override {
        // Reversed ranges and any echo mode but Normal give empty text; mid clips a range that
        // runs past the end.
        if (startOffset > endOffset || lineEdit()->echoMode() != QLineEdit::Normal) return {};
        return lineEdit()->text().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(lineEdit()->text().size()); }

    // ---- Geometry ----
    // Measured from the caret, which the line edit places (scrolling and margins included).
    QRect characterRect(int offset) const override {
        // displayText is what is drawn (asterisks in password mode), so widths are measured on the
        // glyphs actually shown.
        const QString shown = lineEdit()->displayText();
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics(lineEdit()->font());
        const int width = metrics.horizontalAdvance(shown.mid(offset, 1));
        // A character that takes no width gets no rectangle.
        if (width <= 0) return {};
        // The member pointer is named through LineEditCaret, which makes the protected cursorRect
        // reachable. Its type is a pointer to a QLineEdit member, so it can be called on the line
        // edit itself.
        const QRect caret = (lineEdit()->*(&LineEditCaret::cursorRect))();
        // The caret's centre is taken as the x of the cursor position, and the width of the text
        // between shifts it to the character. For example, caret centre 40, left(5) 50 wide and
        // left(3) 30 wide with the cursor at 3 give x = 40 + 50 - 30 = 60.
        const int x = caret.center().x() + metrics.horizontalAdvance(shown.left(offset)) -
                      metrics.horizontalAdvance(shown.left(lineEdit()->cursorPosition()));
        // Widget coordinates are mapped to the screen; the rectangle takes the caret's top and
        // height.
        return QRect(lineEdit()->mapToGlobal(QPoint(x, caret.top())), QSize(width, caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        // The point comes in screen coordinates and cursorPositionAt wants widget ones.
        return lineEdit()->cursorPositionAt(lineEdit()->mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // Setting the caret makes the line edit scroll it into view: the end first, then the
        // start, which is where the caret is left.
        lineEdit()->setCursorPosition(endIndex);
        lineEdit()->setCursorPosition(startIndex);
    }
    // A line edit's text has no attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    // ---- Editing ----
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (lineEdit()->isReadOnly()) return;
        // text() returns a copy; replace edits that copy, which is then set back whole.
        lineEdit()->setText(lineEdit()->text().replace(startOffset, endOffset - startOffset, text));
    }

private:
    // -2 stands for the caret.
    QString around(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* startOffset,
                   int* endOffset) const override {
        // Outside Normal echo mode every boundary query answers (-1, -1) and no text, so the
        // characters cannot be read a piece at a time.
        if (lineEdit()->echoMode() != QLineEdit::Normal) {
            *startOffset = *endOffset = -1;
            return {};
        }
        // The caret must be resolved first: textAround would take -2 as outside the text and
        // answer nothing.
        if (offset == -2) offset = cursorPosition();
        return textAround(lineEdit()->text(), offset, boundary, side, startOffset, endOffset);
    }
};

// A multi-line plain text field (the passage text, the HTML plug-in's styles and comments): what Qt's
// own interface offers through the field's cursor, with every boundary question answered by
// textAround. Offsets are the document's positions; toPlainText() counts each paragraph break as one
// line break, as the document does.
class PlainTextEditAccessible : public TextAccessible {
public:
    explicit PlainTextEditAccessible(QPlainTextEdit* edit) : TextAccessible(edit) {}

    QPlainTextEdit* textEdit() const { return static_cast<QPlainTextEdit*>(widget()); }

    QString text(QAccessible::Text kind) const override {
        // The value is the whole text, with paragraph breaks as line feeds; other kinds come from
        // the widget.
        if (kind == QAccessible::Value) return textEdit()->toPlainText();
        return QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override {
        if (kind != QAccessible::Value) {
            QAccessibleWidget::setText(kind, text);
            return;
        }
        // Writing the value replaces the whole document; a read-only field ignores it.
        if (!textEdit()->isReadOnly()) textEdit()->setPlainText(text);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !textEdit()->isReadOnly();
        state.readOnly = textEdit()->isReadOnly();
        state.multiLine = true;
        state.selectableText = true;
        return state;
    }

    // ---- Selection and caret ----
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        // textCursor() is a copy of the field's cursor. selectionStart and selectionEnd come
        // ordered, whichever end holds the anchor.
        const QTextCursor cursor = textEdit()->textCursor();
        if (selectionIndex != 0 || !cursor.hasSelection()) return;
        *startOffset = cursor.selectionStart();
        *endOffset = cursor.selectionEnd();
    }
    int selectionCount() const override { return textEdit()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0) return;
        // The cursor is a copy, so clearing its selection changes nothing until it is set back on
        // the field.
        QTextCursor cursor = textEdit()->textCursor();
        cursor.clearSelection();
        textEdit()->setTextCursor(cursor);
    }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        // The anchor goes to the start and the caret to the end, both clamped to
        // 0..characterCount(). A reversed range becomes a backward selection with the caret at its
        // lower end.
        QTextCursor cursor = cursorAt(startOffset);
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        textEdit()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return textEdit()->textCursor().position(); }
    void setCursorPosition(int position) override { textEdit()->setTextCursor(cursorAt(position)); }

    // ---- Text ----
    QString text(int startOffset, int endOffset) const override {
        if (startOffset > endOffset) return {};
        return textEdit()->toPlainText().mid(startOffset, endOffset - startOffset);
    }
    // QTextDocument also counts the paragraph separator that ends every document; without it the
    // count matches toPlainText(). For example, "ab" is 3 document characters and 2 here.
    int characterCount() const override { return textEdit()->document()->characterCount() - 1; }

    // ---- Geometry ----
    QRect characterRect(int offset) const override {
        // cursorRect of a cursor at the offset gives the caret in viewport coordinates, and its
        // left edge is taken as the character's.
        if (offset < 0 || offset >= characterCount()) return {};
        const QTextCursor cursor = cursorAt(offset);
        const QRect caret = textEdit()->cursorRect(cursor);
        const QChar character = textEdit()->document()->characterAt(offset);
        // The width is at least 1, so a character the font gives no advance still gets a
        // rectangle.
        const int width = QFontMetrics(textEdit()->font()).horizontalAdvance(character);
        return QRect(textEdit()->viewport()->mapToGlobal(caret.topLeft()),
                     QSize(qMax(width, 1), caret.height()));
    }
    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = textEdit()->viewport()->mapFromGlobal(point);
        // A point outside the visible viewport has no offset (-1); one inside is mapped through a
        // cursor placed there.
        if (!textEdit()->viewport()->rect().contains(local)) return -1;
        return textEdit()->cursorForPosition(local).position();
    }
    void scrollToSubstring(int startIndex, int endIndex) override {
        // The field's own cursor, selection included, is kept and put back after the end and then
        // the start have been scrolled into view.
        const QTextCursor kept = textEdit()->textCursor();
        textEdit()->setTextCursor(cursorAt(endIndex));
        textEdit()->ensureCursorVisible();
        textEdit()->setTextCursor(cursorAt(startIndex));
        textEdit()->ensureCursorVisible();
        textEdit()->setTextCursor(kept);
    }
    // Plain text has no attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

    // ---- Editing ----
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        if (textEdit()->isReadOnly()) return;
        // A separate cursor on the document does the edit, selecting from start to end (both
        // clamped) and typing over it. The field's own cursor is only shifted by the change.
        QTextCursor cursor = cursorAt(startOffset);
        cursor.setPosition(clamped(endOffset), QTextCursor::KeepAnchor);
        cursor.insertText(text);
    }

private:
    // With 5 characters, for example, 9 becomes 5 and -3 becomes 0.
    int clamped(int offset) const { return qBound(0, offset, characterCount()); }
    QTextCursor cursorAt(int offset) const {
        // A new cursor on the document, not the field's, so moving it changes neither caret nor
        // selection.
        QTextCursor cursor(textEdit()->document());
        cursor.setPosition(clamped(offset));
        return cursor;
    }

    // -2 stands for the caret.
    QString around(int offset, QAccessible::TextBoundaryType boundary, TextSide side, int* startOffset,
                   int* endOffset) const override {
        // As in the line edit, -2 must become the caret before textAround, which would answer
        // nothing for it.
        if (offset == -2) offset = cursorPosition();
        return textAround(textEdit()->toPlainText(), offset, boundary, side, startOffset, endOffset);
    }
};

// The class name is not used: qobject_cast matches subclasses of either widget as well. Returning
// nullptr leaves the object to other factories and to Qt's own interfaces.
QAccessibleInterface* textFieldAccessible(const QString&, QObject* object) {
    if (auto* edit = qobject_cast<QLineEdit*>(object)) {
        // A spin box's field is part of the spin box, which answers for it (as Qt's own factory
        // leaves it); the program has no spin box.
        if (edit->objectName() == QLatin1String("qt_spinbox_lineedit")) return nullptr;
        // QAccessible takes over the interface returned here.
        return new LineEditAccessible(edit);
    }
    if (auto* edit = qobject_cast<QPlainTextEdit*>(object)) return new PlainTextEditAccessible(edit);
    return nullptr;
}

} // namespace

void installTextFieldAccessibility() {
    // Qt keeps one interface per object once it has made it, so fields asked about before this
    // call keep the interface they already have.
    QAccessible::installFactory(textFieldAccessible);
}

} // namespace lumarest
