#pragma once
#include <QList>
#include <QPixmap>
#include <QTimer>
#include <QWidget>

namespace lumarest {

// A short looping animation from the program's resources, shown while something runs: the frames
// ":/animations/<name>/<n>.png" from 0 up, at a steady pace. It shows its first frame while
// stopped.
class Animation : public QWidget {
    Q_OBJECT
public:
    explicit Animation(QWidget* parent = nullptr);

    // Loads the frames of the animation of this name (none when it has no frames).
    void setResourceName(const QString& name);
    QString resourceName() const { return m_name; }
    int frameCount() const { return int(m_frames.size()); }
    int currentFrame() const { return m_current; }
    // Plays (true) or stops on the first frame (false).
    void setActive(bool active);
    bool isActive() const { return m_timer.isActive(); }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_name;
    QList<QPixmap> m_frames;
    int m_current = 0;
    QTimer m_timer;
};

} // namespace lumarest
