#pragma once
// What a screen reader says for the controls of one window: the controls it would announce without
// a name, and the names that two controls of the window share. Every page of the window's stacked
// widgets and tab pages is shown in turn, so that controls on pages the user flips to are heard
// too. Header-only, so the html plug-in's tests use it as well.
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace testsupport {

struct NameReport {
    QStringList unnamed;  // "objectName (class)" of each control without a name
    QStringList repeated; // "name: objectA, objectB" for each name two controls share
};

namespace accessiblenames {

inline QString describe(const QWidget* widget) {
    const QString name = widget->objectName().isEmpty() ? QStringLiteral("?") : widget->objectName();
    return name + " (" + widget->metaObject()->className() + ')';
}

// A field, list, box or button the user works with, and not a part of another control (the line
// edit inside a spin box or combo box, a tab bar's scroll buttons).
inline bool isControl(const QWidget* widget, const QWidget* window) {
    for (const QWidget* up = widget->parentWidget(); up && up != window; up = up->parentWidget())
        if (qobject_cast<const QComboBox*>(up) || qobject_cast<const QAbstractSpinBox*>(up) ||
            qobject_cast<const QTabBar*>(up) || qobject_cast<const QAbstractItemView*>(up))
            return false;
    return qobject_cast<const QAbstractButton*>(widget) || qobject_cast<const QLineEdit*>(widget) ||
           qobject_cast<const QComboBox*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QAbstractItemView*>(widget) || qobject_cast<const QPlainTextEdit*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

inline void collectShown(QWidget* window, QList<QWidget*>& controls) {
    for (QWidget* widget : window->findChildren<QWidget*>())
        if (widget->isVisibleTo(window) && isControl(widget, window) && !controls.contains(widget))
            controls << widget;
}

} // namespace accessiblenames

// The window's controls that are shown on any page of its stacked widgets (tab pages included);
// each stack is left on the page it showed.
inline QList<QWidget*> controlsOnEveryPage(QWidget* window) {
    QList<QWidget*> controls;
    accessiblenames::collectShown(window, controls);
    for (QStackedWidget* stack : window->findChildren<QStackedWidget*>()) {
        const int shown = stack->currentIndex();
        for (int page = 0; page < stack->count(); ++page) {
            stack->setCurrentIndex(page);
            accessiblenames::collectShown(window, controls);
        }
        stack->setCurrentIndex(shown);
    }
    return controls;
}

inline QString spokenName(QWidget* widget) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(widget);
    return face ? face->text(QAccessible::Name).trimmed() : QString();
}

inline NameReport nameReport(QWidget* window) {
    NameReport report;
    QMap<QString, QStringList> holders;
    for (QWidget* control : controlsOnEveryPage(window)) {
        const QString name = spokenName(control);
        if (name.isEmpty())
            report.unnamed << accessiblenames::describe(control);
        else
            holders[name] << accessiblenames::describe(control);
    }
    for (auto it = holders.cbegin(); it != holders.cend(); ++it)
        if (it.value().size() > 1) report.repeated << it.key() + ": " + it.value().join(", ");
    return report;
}

} // namespace testsupport
