#pragma once
#include <QPoint>

class QEvent;
class QWidget;

namespace lumarest {

// Moves a borderless window with the mouse, from a press on one of its parts, once the mouse
// moves with the button held (so a double-click on the part stays a double-click): through the
// window system's own move where it offers one, otherwise by following the mouse by hand until
// the button is released. The pressed part keeps the mouse meanwhile and hands its events on here.
class WindowMover {
public:
    explicit WindowMover(QWidget* window) : m_window(window) {}

    // A left-button press at this point of the part.
    void start(QWidget* part, const QPoint& at);
    // The part's mouse moves and release: true when the move used the event.
    bool follow(QEvent* event);

private:
    QWidget* m_window;
    bool m_pressed = false;
    bool m_byHand = false;
    QPoint m_offset;
};

} // namespace lumarest
