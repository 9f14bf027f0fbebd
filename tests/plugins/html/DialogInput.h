#pragma once
// Typing into and clicking the plug-in's dialogs, which the tests reach only as widgets (the
// plug-in exports nothing but its three functions), found by their component names.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QWidget>

#include "support/ModalDriver.h"

inline QString classOf(const QWidget* widget) {
    return QString::fromLatin1(widget->metaObject()->className());
}

// The component of this name; a missing one fails the test and ends the running step.
template <typename T> T* component(QWidget* form, const char* name) {
    return testsupport::requireChild<T>(form, QString::fromLatin1(name));
}

inline void typeInto(QWidget* form, const char* name, const QString& text) {
    if (auto* edit = component<QLineEdit>(form, name)) QTest::keyClicks(edit, text);
}

// Types the lines into a memo, pressing Return between them as a user does.
inline void typeLines(QWidget* form, const char* name, const QStringList& lines) {
    auto* memo = component<QPlainTextEdit>(form, name);
    if (!memo) return;
    for (int i = 0; i < lines.size(); ++i) {
        if (i > 0) QTest::keyClick(memo, Qt::Key_Return);
        QTest::keyClicks(memo, lines[i]);
    }
}

inline void click(QWidget* form, const char* name) {
    if (auto* button = component<QAbstractButton>(form, name)) button->click();
}
