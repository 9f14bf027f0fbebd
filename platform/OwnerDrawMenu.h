#pragma once
#include <QKeySequence>
#include <QMenu>
#include <QProxyStyle>
#include <functional>

class QPainter;

namespace lumarest {

// The owner-draw events of a menu item, as a window binds them to its items.
// The draw handler paints the whole item into rect on canvas; the measure handler sets the item's
// height and width (canvas is a scratch painter whose font the handler may set to measure text).
using MenuDrawHandler = std::function<void(QAction* item, QPainter& canvas, QRect rect, bool selected)>;
using MenuMeasureHandler = std::function<void(QAction* item, QPainter& canvas, int& height, int& width)>;

// The numbers a window keeps on its components: Tag (free for the program's use, e.g. a width or
// a command variant) and HelpContext. Both are 0 until set.
int itemTag(const QObject* item);
void setItemTag(QObject* item, int tag);
int itemHelpContext(const QObject* item);
void setItemHelpContext(QObject* item, int helpContext);
// The shortcut an item shows in its caption (the keys of the action it is bound to). Only shown:
// the keys themselves belong to the action, so they work while the menu is closed.
QKeySequence itemShortCut(const QObject* item);
void setItemShortCut(QObject* item, const QKeySequence& keys);

// A popup menu whose items are drawn and measured by the window's handlers instead of the style.
// A separator is an action with isSeparator() and the caption "-". An item's submenu should be an
// OwnerDrawMenu too (subMenu() makes one that shares the handlers).
class OwnerDrawMenu : public QMenu {
    Q_OBJECT
public:
    explicit OwnerDrawMenu(const QString& title = QString(), QWidget* parent = nullptr);

    // The handlers for every item that has none of its own.
    void setItemHandlers(MenuDrawHandler draw, MenuMeasureHandler measure);
    // Handlers for one item (the run-time items that draw themselves), in whatever menu it is
    // shown; they live as long as the item.
    void setItemHandlers(QAction* item, MenuDrawHandler draw, MenuMeasureHandler measure);

    // Adds an item; "-" makes a separator.
    QAction* addItem(const QString& caption);
    // The submenu of an item, made on first use with this menu's handlers.
    OwnerDrawMenu* subMenu(QAction* item);

    // The size the measure handler gives an item.
    QSize measureItem(const QAction* item) const;

protected:
    void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
    void paintEvent(QPaintEvent* event) override;

private:
    friend class OwnerDrawMenuStyle;
    friend class ItemHandlers;
    struct Handlers {
        MenuDrawHandler draw;
        MenuMeasureHandler measure;
    };
    const Handlers& handlersOf(const QAction* item) const;

    Handlers m_defaultHandlers;
    // The item the menu is laying out right now: the style asks for sizes without naming it.
    mutable const QAction* m_itemBeingLaidOut = nullptr;
};

} // namespace lumarest
