#pragma once
#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QWidget>

namespace testsupport {

// Types text into a widget key by key, as a keyboard whose keys give those characters does (the
// test library's own typing knows ASCII only). A character outside the basic plane (an emoji) comes
// from the input method, as an emoji picker commits it.
inline void typeInto(QWidget* widget, const QString& text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(i++, 2));
            QApplication::sendEvent(widget, &commit);
            continue;
        }
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(text[i]));
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(text[i]));
        QApplication::sendEvent(widget, &press);
        QApplication::sendEvent(widget, &release);
    }
}

} // namespace testsupport
