#pragma once
#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

// Types text into a widget key by key, as a keyboard whose keys give those characters does (the
// test library's own typing knows ASCII only).
inline void typeInto(QWidget* widget, const QString& text) {
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace testsupport
