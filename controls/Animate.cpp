/*
 * Shows a QMovie in a centred, white-backed QLabel. SetResName swaps in a new movie, and SetActive
 * starts or stops it, hiding the label when the movie cannot be read.
 */
#include "controls/Animate.h"

#include <QMovie>

TAnimate::TAnimate(QWidget* Owner) : QLabel(Owner) {
    setAlignment(Qt::AlignCenter);
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
}

void TAnimate::SetResName(const QString& name) {
    m_resName = name;
    // The previous movie is freed before its replacement is made. On the first call m_movie is
    // null, and deleting it does nothing.
    delete m_movie;
    m_movie = new QMovie(QStringLiteral(":/animations/") + name, QByteArray(), this);
    setMovie(m_movie);
}

void TAnimate::SetActive(bool active) {
    if (!m_movie) return;
    if (!active) {
        m_movie->stop();
        return;
    }
    if (!m_movie->isValid()) {
        hide();
        return;
    }
    show();
    m_movie->start();
}

bool TAnimate::Active() const {
    return m_movie && m_movie->state() == QMovie::Running;
}
