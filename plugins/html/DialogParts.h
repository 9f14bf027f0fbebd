#pragma once
// The widgets the codebase's dialogs are built from, each placed where its form puts it.
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "controls/Lumarestbutton.h"

inline QLabel* addLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    return label;
}

// A one-line edit 21 pixels high.
inline QLineEdit* addEdit(QWidget* parent, const QString& name, int left, int top, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setGeometry(left, top, width, 21);
    return edit;
}

inline TLumarestButton* addButton(QWidget* parent, const QString& name, const QString& caption, int left,
                                  int top) {
    auto* button = new TLumarestButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    button->move(left, top);
    return button;
}
