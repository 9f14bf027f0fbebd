/*
 * Paints a black-outlined rectangle filled in its brush colour and signals each mouse press with
 * its button.
 */
#include "platform/Shape.h"

#include <QMouseEvent>
#include <QPainter>

namespace lumarest {

Shape::Shape(QWidget* parent) : QWidget(parent) {}

void Shape::setBrushColor(const QColor& color) {
    if (color == m_brushColor) return;
    m_brushColor = color;
    update();
}

void Shape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(m_brushColor);
    // One pixel smaller, so the outline's right and bottom edges stay inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void Shape::mousePressEvent(QMouseEvent* event) {
    emit mousePressed(event->button());
    event->accept();
}

} // namespace lumarest
