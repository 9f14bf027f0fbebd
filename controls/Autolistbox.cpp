/*
 * Owner-draws a single-selection list. A delegate hands each item's painting to the list's
 * DrawItem, draws the focus frame over it and fixes every row at ItemHeight. Key presses go
 * through listBoxKeyPress, with the list's own handling as the fallback.
 */
#include "controls/Autolistbox.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QStyledItemDelegate>

#include "controls/ListBoxKeys.h"

namespace {

// Hands the drawing of each item to the list's DrawItem and gives every item the same height.
class AutoListDelegate : public QStyledItemDelegate {
public:
    explicit AutoListDelegate(TAutoListBox* list) : QStyledItemDelegate(list), m_list(list) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        // The style's default item drawing is never called, so DrawItem paints the whole row,
        // background included.
        m_list->DrawItem(painter, index.row(), option.rect, option.state);
        // The focus rectangle goes on the focused item after the item itself.
        if (option.state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = option.rect;
            focus.backgroundColor = option.palette.color(QPalette::Base);
            m_list->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, m_list);
        }
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        // The width still comes from the standard hint so the text fits; only the height is
        // replaced, 20 pixels for every row.
        return {QStyledItemDelegate::sizeHint(option, index).width(), TAutoListBox::ItemHeight};
    }

private:
    TAutoListBox* m_list;
};

} // namespace

TAutoListBox::TAutoListBox(QWidget* Owner) : QListWidget(Owner) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    setItemDelegate(new AutoListDelegate(this));
}

QString TAutoListBox::Selected() const {
    const QListWidgetItem* current = currentItem();
    // The current item wins when it is selected. Otherwise the first selected item is taken, and
    // with none selected the result is the empty text.
    if (current && current->isSelected()) return current->text();
    const auto selected = selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void TAutoListBox::keyPressEvent(QKeyEvent* event) {
    listBoxKeyPress(this, event, [this, event] { QListWidget::keyPressEvent(event); });
}

void TAutoListBox::DrawItem(QPainter* painter, int Index, const QRect& Rect, QStyle::State State) {
    const bool isSelected = State & QStyle::State_Selected;
    // Colours are resolved at each paint, so clWindow and clWindowText follow the desktop palette
    // as it is at that moment.
    const QColor background = lumarest::colorFromValue(isSelected ? FItemColor : clWindow);
    const QColor text = lumarest::colorFromValue(isSelected ? FFontColor : clWindowText);
    painter->save();
    painter->fillRect(Rect, background);
    painter->setPen(text);
    painter->setFont(font());
    const QFontMetrics metrics(font());
    const QListWidgetItem* listItem = item(Index);
    // The text starts 2 pixels in from the left, with its baseline 2 pixels plus the font ascent
    // below the top. An Index with no item paints only the background.
    if (listItem) painter->drawText(Rect.left() + 2, Rect.top() + 2 + metrics.ascent(), listItem->text());
    painter->restore();
}
