/*
 * Resizes the control during a left-button drag: the press records the global x and the control's
 * width, each move adds the distance travelled through dragControlTo, and the release ends the
 * drag and emits moved().
 */
#include "platform/Splitter.h"

#include <QMouseEvent>

namespace lumarest {

Splitter::Splitter(QWidget* control, int minSize, QWidget* parent)
    : QFrame(parent), m_control(control), m_minSize(minSize) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    setCursor(Qt::SizeHorCursor);
}

void Splitter::dragControlTo(int width) {
    if (!m_control) return;
    // With no parent the limit is the asked width itself, so only the closing rule applies.
    const int limit = parentWidget() ? parentWidget()->width() - m_minSize : width;
    if (width > limit) width = limit;
    // Applied after the clamp: with minSize 50, a width of 50 or less gives 0.
    if (width <= m_minSize) width = 0;
    m_control->setFixedWidth(width);
}

void Splitter::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_control) return;
    m_dragging = true;
    // Global x, because the bar itself moves as the control widens.
    m_dragStartX = int(event->globalPosition().x());
    m_dragStartWidth = m_control->width();
}

void Splitter::mouseMoveEvent(QMouseEvent* event) {
    if (!m_dragging) return;
    dragControlTo(m_dragStartWidth + int(event->globalPosition().x()) - m_dragStartX);
}

void Splitter::mouseReleaseEvent(QMouseEvent* event) {
    if (!m_dragging || event->button() != Qt::LeftButton) return;
    m_dragging = false;
    emit moved();
}

} // namespace lumarest
