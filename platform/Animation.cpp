/*
 * Plays a numbered series of PNG resources as a loop. setResourceName loads the frames, a 100 ms
 * timer advances the current index and repaints, and paintEvent centres that frame in the widget.
 */
#include "platform/Animation.h"

#include <QFile>
#include <QPainter>

namespace lumarest {

namespace {
constexpr int kFrameMilliseconds = 100;
}

Animation::Animation(QWidget* parent) : QWidget(parent) {
    m_timer.setInterval(kFrameMilliseconds);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_frames.isEmpty()) return;
        // Wraps to frame 0 after the last one: with 3 frames the order is 0, 1, 2, 0.
        m_current = (m_current + 1) % int(m_frames.size());
        update();
    });
}

void Animation::setResourceName(const QString& name) {
    m_name = name;
    m_frames.clear();
    // Frames are read from 0 up to the first missing number, so a gap in the numbering ends the
    // series there.
    for (int n = 0;; ++n) {
        const QString frame = QStringLiteral(":/animations/%1/%2.png").arg(name).arg(n);
        if (!QFile::exists(frame)) break;
        m_frames << QPixmap(frame);
    }
    m_current = 0;
    updateGeometry();
    update();
}

void Animation::setActive(bool active) {
    if (active) {
        m_timer.start();
    } else {
        m_timer.stop();
        m_current = 0;
        update();
    }
}

QSize Animation::sizeHint() const {
    return m_frames.isEmpty() ? QSize() : m_frames.first().size();
}

void Animation::paintEvent(QPaintEvent*) {
    if (m_frames.isEmpty()) return;
    QPainter painter(this);
    const QPixmap& frame = m_frames.at(m_current);
    painter.drawPixmap((width() - frame.width()) / 2, (height() - frame.height()) / 2, frame);
}

} // namespace lumarest
