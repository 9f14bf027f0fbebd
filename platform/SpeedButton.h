#pragma once
#include <QToolButton>

namespace lumarest {

// A flat speed button: no frame until the mouse is over it (raised) or presses it (sunken); its
// glyph keeps its colours either way. A captioned button shows its glyph left of the caption with
// 5 pixels between, both centred together.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace lumarest
