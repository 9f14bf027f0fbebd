#pragma once
// The base of the program's own text interfaces for accessibility clients (the editor control and
// every text field): a widget that offers Qt's text and editable-text interfaces, whose boundary
// questions all go through one guarded answer (see TextBoundaries.h) and whose insertions and
// deletions are replacements.
#include "platform/TextBoundaries.h"

#include <QAccessibleWidget>

namespace lumarest {

class TextAccessible : public QAccessibleWidget,
                       public QAccessibleTextInterface,
                       public QAccessibleEditableTextInterface {
public:
    explicit TextAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (type == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        return around(offset, boundary, TextSide::Before, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        return around(offset, boundary, TextSide::After, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        return around(offset, boundary, TextSide::At, startOffset, endOffset);
    }

    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, {}); }
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }

protected:
    // The segment of the kind asked for, through textAround; -2 stands for the caret.
    virtual QString around(int offset, QAccessible::TextBoundaryType boundary, TextSide side,
                           int* startOffset, int* endOffset) const = 0;
};

} // namespace lumarest
