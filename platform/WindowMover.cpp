/*
 * Drags the window by a pressed part. start records the grab point. follow is fed the part's moves
 * and its release. On the first move it hands the drag to the window system, or else it moves the
 * window itself until release.
 */
#include "platform/WindowMover.h"

#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

namespace lumarest {

void WindowMover::start(QWidget* part, const QPoint& at) {
    m_pressed = true;
    m_byHand = false;
    // The grab's offset from the window's position, in global coordinates. With no part, at is
    // taken as already global.
    m_offset = (part ? part->mapToGlobal(at) : at) - m_window->pos();
}

bool WindowMover::follow(QEvent* event) {
    if (event->type() == QEvent::MouseButtonRelease) {
        m_pressed = m_byHand = false;
        return false;
    }
    if (event->type() != QEvent::MouseMove || !m_pressed) return false;
    if (!m_byHand) {
        QWindow* window = m_window->windowHandle();
        if (window && window->startSystemMove()) {
            m_pressed = false; // the window system has the mouse until the button is released
            return true;
        }
        m_byHand = true;
    }
    m_window->move(static_cast<QMouseEvent*>(event)->globalPosition().toPoint() - m_offset);
    return true;
}

} // namespace lumarest
