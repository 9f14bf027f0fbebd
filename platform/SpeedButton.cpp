/*
 * Implements a flat tool button that paints its own frame, focus mark, glyph and caption instead
 * of leaving them to the style. setDesignSize fixes the size layouts give it, and sizeHint widens
 * a captioned button to fit. paintEvent centres the content with the same contentWidth that
 * sizeHint measures, so the two must stay in step. event() keeps a glyph-only button's accessible
 * name following its tool tip. keyPressEvent makes Enter click a button that setKeyboardReachable
 * made a Tab stop.
 */
#include "platform/SpeedButton.h"

#include "platform/KeyModifiers.h"

#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <qdrawutil.h>

namespace lumarest {

namespace {
// Shared by sizing and painting; a change here moves the drawn content and the hinted width
// together.
constexpr int kGlyphSize = 16;
constexpr int kSpacing = 5;
constexpr int kMargin = 3; // free space kept at each side of a widened button's content
} // namespace

SpeedButton::SpeedButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    // A fixed policy keeps layouts at sizeHint, so the design size is the size shown.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void SpeedButton::setDesignSize(const QSize& size) {
    m_designSize = size;
    updateGeometry();
}

void SpeedButton::setKeyboardReachable(bool reachable) {
    setFocusPolicy(reachable ? Qt::TabFocus : Qt::NoFocus);
}

void SpeedButton::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Enter clicks only after setKeyboardReachable(true); Enter with modifiers goes on to the base
    // class.
    if (enter && isUnmodifiedKey(event) && focusPolicy() != Qt::NoFocus) {
        click();
        event->accept();
        return;
    }
    QToolButton::keyPressEvent(event);
}

QSize SpeedButton::sizeHint() const {
    if (!m_designSize.isValid()) return QToolButton::sizeHint(); // placed by its owner's geometry
    if (text().isEmpty()) return m_designSize;
    // Example: design 60x22 with a caption 40 pixels wide gives content 16+5+40=61, plus 2*3
    // margin 67, so the hint is 67x22.
    return QSize(qMax(m_designSize.width(), contentWidth() + 2 * kMargin), m_designSize.height());
}

int SpeedButton::contentWidth() const {
    const QString caption = text();
    return caption.isEmpty() ? kGlyphSize : kGlyphSize + kSpacing + fontMetrics().horizontalAdvance(caption);
}

bool SpeedButton::event(QEvent* event) {
    // A name set in code is neither empty nor the one last taken from the hint, so it is never
    // overwritten.
    if (event->type() == QEvent::ToolTipChange && text().isEmpty() &&
        (accessibleName().isEmpty() || accessibleName() == m_nameFromHint)) {
        m_nameFromHint = toolTip();
        setAccessibleName(m_nameFromHint);
    }
    return QToolButton::event(event);
}

void SpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const bool pressed = isDown() || isChecked();
    if (pressed)
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    else if (underMouse() && isEnabled())
        qDrawShadePanel(&painter, rect(), palette(), false, 1);
    // A button the keyboard reaches shows that it has the focus, as a push button does.
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(2, 2, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }

    const QString caption = text();
    const int shift = pressed ? 1 : 0;
    // When pressed, the content moves one pixel right and down so it looks sunken.
    int left = (width() - contentWidth()) / 2 + shift;
    const int top = (height() - kGlyphSize) / 2 + shift;
    const QIcon::Mode mode = isEnabled() ? QIcon::Normal : QIcon::Disabled;
    painter.drawPixmap(left, top, icon().pixmap(kGlyphSize, kGlyphSize, mode));
    if (caption.isEmpty()) return;
    left += kGlyphSize + kSpacing;
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::ButtonText));
    // The caption runs from after the glyph to the right edge, centred vertically in the full
    // height.
    painter.drawText(QRect(left, shift, width() - left, height()), Qt::AlignLeft | Qt::AlignVCenter,
                     caption);
}

} // namespace lumarest
