#pragma once
#include <QToolButton>

class QMenu;

namespace lumarest {

// A flat button of a row that stands in for a menu bar: a press drops its menu down under it.
// Screen readers meet it as a menu bar's item, a menu item that opens a menu (QAccessible::MenuItem
// with the popup state, expanded while the menu shows), and its press and show-menu actions drop
// the menu down.
//
// The button is raised while the mouse is over it. Once its menu has been open, Qt's record of
// which widget the mouse was last in points into the menu (or its submenu), so the button is never
// told that the mouse left it: it would stay raised. So from the menu's closing until the mouse is
// off it, the button watches the mouse itself and goes flat when the mouse is elsewhere.
class MenuButton : public QToolButton {
    Q_OBJECT
public:
    MenuButton(QMenu* menu, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tells screen readers that the menu opened or closed.
    void reportExpanded();
    void watchMouseAfterMenu();
    // Goes flat when the mouse at that point of the screen is not on the button; true when the
    // button is flat (nothing left to watch).
    bool leaveUnlessOver(const QPoint& global);
    void stopWatching();

    bool m_watching = false;
};

} // namespace lumarest
