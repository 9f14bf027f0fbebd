#pragma once
#include <QLabel>

class QMovie;

// An animation control: plays an animation resource (":/animations/<name>", a GIF) over and over,
// centred on a white background. One that cannot be played hides the control, so that what lies
// behind it shows instead.
class TAnimate : public QLabel {
    Q_OBJECT
public:
    explicit TAnimate(QWidget* Owner = nullptr);

    // Loads the animation of that resource name, not yet playing.
    void SetResName(const QString& name);
    QString ResName() const { return m_resName; }
    // Starts or stops it; starting one that cannot be played hides the control.
    void SetActive(bool active);
    bool Active() const;

private:
    QMovie* m_movie = nullptr;
    QString m_resName;
};
