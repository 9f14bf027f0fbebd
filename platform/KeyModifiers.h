#pragma once
#include <QKeyEvent>

namespace lumarest {

// Whether a key was pressed alone: with no modifier but the keypad's (Enter on the keypad is Enter).
inline bool isUnmodifiedKey(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

} // namespace lumarest
