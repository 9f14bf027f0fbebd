#include "platform/OwnerDrawMenu.h"

#include <QApplication>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <qdrawutil.h>

namespace lumarest {

namespace {
const char* const kTagProperty = "Tag";
const char* const kHelpContextProperty = "HelpContext";
const char* const kShortCutProperty = "ShortCut";
// A menu's frame: a raised two-pixel panel and one pixel of margin inside it, as on Windows.
constexpr int kPanelWidth = 2;
constexpr int kMargin = 1;
} // namespace

int itemTag(const QObject* item) {
    return item ? item->property(kTagProperty).toInt() : 0;
}
void setItemTag(QObject* item, int tag) {
    item->setProperty(kTagProperty, tag);
}
int itemHelpContext(const QObject* item) {
    return item ? item->property(kHelpContextProperty).toInt() : 0;
}
void setItemHelpContext(QObject* item, int helpContext) {
    item->setProperty(kHelpContextProperty, helpContext);
}
QKeySequence itemShortCut(const QObject* item) {
    return item ? item->property(kShortCutProperty).value<QKeySequence>() : QKeySequence();
}
void setItemShortCut(QObject* item, const QKeySequence& keys) {
    item->setProperty(kShortCutProperty, QVariant::fromValue(keys));
}

// Lets the menu's own handlers size its items: QMenu asks the style for each item's size while it
// lays the menu out, right after it prepared the item's style option.
class OwnerDrawMenuStyle : public QProxyStyle {
public:
    static OwnerDrawMenuStyle* instance() {
        static QPointer<OwnerDrawMenuStyle> style;
        if (!style) {
            style = new OwnerDrawMenuStyle;
            style->setParent(qApp);
        }
        return style;
    }

    QSize sizeFromContents(ContentsType type, const QStyleOption* option, const QSize& size,
                           const QWidget* widget) const override {
        if (type == CT_MenuItem)
            if (auto* menu = qobject_cast<const OwnerDrawMenu*>(widget))
                if (menu->m_itemBeingLaidOut) return menu->measureItem(menu->m_itemBeingLaidOut);
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (qobject_cast<const OwnerDrawMenu*>(widget)) {
            switch (metric) {
            case PM_MenuPanelWidth:
                return kPanelWidth;
            case PM_MenuHMargin:
            case PM_MenuVMargin:
                return kMargin;
            case PM_MenuTearoffHeight:
            case PM_MenuScrollerHeight:
                return 0;
            default:
                break;
            }
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

OwnerDrawMenu::OwnerDrawMenu(const QString& title, QWidget* parent) : QMenu(title, parent) {
    setStyle(OwnerDrawMenuStyle::instance());
    // Separators are items the handlers draw, not gaps the style leaves.
    setSeparatorsCollapsible(false);
}

void OwnerDrawMenu::setItemHandlers(MenuDrawHandler draw, MenuMeasureHandler measure) {
    m_defaultHandlers = {std::move(draw), std::move(measure)};
}

// An item's own handlers, kept by the item itself so that they go with it: a menu learns nothing
// when one of its items is deleted (QMenu cuts the item's connections to it on the way).
class ItemHandlers : public QObject {
public:
    ItemHandlers(QAction* item, OwnerDrawMenu::Handlers handlers)
        : QObject(item), handlers(std::move(handlers)) {}
    static ItemHandlers* of(const QAction* item) {
        if (item)
            for (QObject* child : item->children())
                if (auto* own = dynamic_cast<ItemHandlers*>(child)) return own;
        return nullptr;
    }
    OwnerDrawMenu::Handlers handlers;
};

void OwnerDrawMenu::setItemHandlers(QAction* item, MenuDrawHandler draw, MenuMeasureHandler measure) {
    delete ItemHandlers::of(item);
    new ItemHandlers(item, {std::move(draw), std::move(measure)});
}

QAction* OwnerDrawMenu::addItem(const QString& caption) {
    auto* item = new QAction(caption, this);
    item->setSeparator(caption == QLatin1String("-"));
    addAction(item);
    return item;
}

OwnerDrawMenu* OwnerDrawMenu::subMenu(QAction* item) {
    if (auto* existing = qobject_cast<OwnerDrawMenu*>(item->menu())) return existing;
    auto* menu = new OwnerDrawMenu(item->text(), this);
    menu->m_defaultHandlers = m_defaultHandlers;
    item->setMenu(menu);
    return menu;
}

const OwnerDrawMenu::Handlers& OwnerDrawMenu::handlersOf(const QAction* item) const {
    const ItemHandlers* own = ItemHandlers::of(item);
    return own ? own->handlers : m_defaultHandlers;
}

QSize OwnerDrawMenu::measureItem(const QAction* item) const {
    int height = 20, width = 200;
    const auto& handlers = handlersOf(item);
    if (handlers.measure) {
        QImage scratch(1, 1, QImage::Format_ARGB32_Premultiplied);
        // Text measures in the menu's own resolution, as wide as the menu will draw it.
        scratch.setDotsPerMeterX(qRound(logicalDpiX() / 0.0254));
        scratch.setDotsPerMeterY(qRound(logicalDpiY() / 0.0254));
        QPainter canvas(&scratch);
        canvas.setFont(font());
        handlers.measure(const_cast<QAction*>(item), canvas, height, width);
    }
    return QSize(width, height);
}

void OwnerDrawMenu::initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const {
    QMenu::initStyleOption(option, action);
    m_itemBeingLaidOut = action;
}

void OwnerDrawMenu::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Button));
    qDrawWinPanel(&painter, rect(), palette(), false);
    for (QAction* item : actions()) {
        if (!item->isVisible()) continue;
        const QRect itemRect = actionGeometry(item);
        if (itemRect.isEmpty() || !event->rect().intersects(itemRect)) continue;
        painter.save();
        painter.setClipRect(itemRect);
        const auto& handlers = handlersOf(item);
        const bool selected = activeAction() == item;
        if (handlers.draw) handlers.draw(item, painter, itemRect, selected);
        // The arrow of an item that opens a submenu is the menu's own part, as on Windows.
        if (item->menu() && !item->isSeparator()) {
            const int middle = itemRect.center().y();
            const int right = itemRect.right() - 6;
            const QPointF arrow[3] = {
                {right - 3.5, middle - 4.0}, {right + 0.5, middle + 0.5}, {right - 3.5, middle + 5.0}};
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
            painter.drawPolygon(arrow, 3);
        }
        painter.restore();
    }
}

} // namespace lumarest
