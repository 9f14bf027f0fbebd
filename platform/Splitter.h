#pragma once
#include <QFrame>
#include <QPointer>

namespace lumarest {

// A bar dragged with the mouse to resize the control at its left, live while it moves.
// The control keeps between minSize pixels and the parent's width less minSize; a drag to minSize
// or less closes it (width 0). moved() tells the end of a drag.
class Splitter : public QFrame {
    Q_OBJECT
public:
    explicit Splitter(QWidget* control, int minSize, QWidget* parent = nullptr);

    // Gives the control a width as a drag would, within the limits above.
    void dragControlTo(int width);

signals:
    void moved();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QPointer<QWidget> m_control;
    int m_minSize;
    bool m_dragging = false;
    int m_dragStartX = 0;
    int m_dragStartWidth = 0;
};

} // namespace lumarest
