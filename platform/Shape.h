#pragma once
#include <QColor>
#include <QWidget>

namespace lumarest {

// A filled rectangle with a black outline that tells of a button pressed on it (a form's shape).
class Shape : public QWidget {
    Q_OBJECT
public:
    explicit Shape(QWidget* parent = nullptr);

    QColor brushColor() const { return m_brushColor; }
    // Repaints only when the fill changes.
    void setBrushColor(const QColor& color);

signals:
    void mousePressed(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    QColor m_brushColor = Qt::white;
};

} // namespace lumarest
