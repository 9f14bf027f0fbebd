#pragma once
#include <QSize>
#include <QToolButton>

namespace lumarest {

// A flat speed button: no frame until the mouse is over it (raised) or presses it (sunken); its
// glyph keeps its colours either way. A captioned button shows its glyph left of the caption with
// 5 pixels between, both centred together. Screen readers name a button by its caption; a button
// that shows only its glyph is named after its hint (tool tip) unless it was given a name.
class SpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit SpeedButton(QWidget* parent = nullptr);

    // The size the button is laid out for. Its height is kept; a captioned button is widened where
    // its glyph and caption need more room in the font it draws with (fonts differ from machine
    // to machine), never made narrower.
    void setDesignSize(const QSize& size);
    // A speed button takes no focus; a reachable one is a stop of Tab, and Space or Enter press
    // it as a click does.
    void setKeyboardReachable(bool reachable);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override {
        return m_designSize.isValid() ? sizeHint() : QToolButton::minimumSizeHint();
    }

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    // The glyph, and the gap and caption when there is one.
    int contentWidth() const;

    QSize m_designSize;
    // The accessible name last taken from the hint, so that a later hint replaces it.
    QString m_nameFromHint;
};

} // namespace lumarest
