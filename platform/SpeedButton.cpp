#include "platform/SpeedButton.h"

#include <QPainter>
#include <qdrawutil.h>

namespace lumarest {

namespace {
constexpr int kGlyphSize = 16;
constexpr int kSpacing = 5;
} // namespace

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = isDown() || isChecked();
    if (pressed)
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    else if (underMouse() && isEnabled())
        qDrawShadePanel(&painter, rect(), palette(), false, 1);

    const QString caption = text();
    const int textWidth = caption.isEmpty() ? 0 : fontMetrics().horizontalAdvance(caption);
    const int contentWidth = kGlyphSize + (caption.isEmpty() ? 0 : kSpacing + textWidth);
    const int shift = pressed ? 1 : 0;
    int left = (width() - contentWidth) / 2 + shift;
    const int top = (height() - kGlyphSize) / 2 + shift;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    painter.drawPixmap(left, top, icon().pixmap(kGlyphSize, kGlyphSize, mode));
    if (caption.isEmpty()) return;
    left += kGlyphSize + kSpacing;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    painter.drawText(QRect(left, shift, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     caption);
}

} // namespace lumarest
