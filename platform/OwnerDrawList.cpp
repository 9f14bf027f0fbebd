/*
 * Lets a list view's items be painted by a caller's handler: a delegate installed on the list
 * fixes each row's height and passes the row, painter, rectangle and selection state to the
 * handler.
 */
#include "platform/OwnerDrawList.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyledItemDelegate>

namespace lumarest {
namespace {

class OwnerDrawItemDelegate : public QStyledItemDelegate {
public:
    OwnerDrawItemDelegate(QObject* parent, int itemHeight, ListDrawHandler draw)
        : QStyledItemDelegate(parent), m_itemHeight(itemHeight), m_draw(std::move(draw)) {}

    // The width still comes from the base delegate; only the height is fixed.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), m_itemHeight);
    }
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        painter->save();
        m_draw(index.row(), *painter, option.rect, option.state.testFlag(QStyle::State_Selected));
        painter->restore();
    }

private:
    int m_itemHeight;
    ListDrawHandler m_draw;
};

} // namespace

void setOwnerDrawItems(QAbstractItemView* list, int itemHeight, ListDrawHandler draw) {
    // The delegate is a child of the list, so it is deleted with it.
    list->setItemDelegate(new OwnerDrawItemDelegate(list, itemHeight, std::move(draw)));
}

} // namespace lumarest
