#pragma once
#include <QLatin1String>
#include <QWidget>

// An edit field of a designed dialog: named for look-ups, at its designed place and width, one
// standard field high.
template <typename Field> Field* addField(QWidget* parent, const char* name, int left, int top, int width) {
    auto* field = new Field(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(left, top, width, 21);
    return field;
}
