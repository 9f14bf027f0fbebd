#pragma once
// Small pieces the tool dialogs share: the click event of their lists, the index of a list's
// selected item, a label and an edit placed as the forms place them.
#include <QLineEdit>
#include <QListWidget>
#include <QString>

#include "controls/ColorValue.h"

class QLabel;
class QWidget;

namespace tools {

constexpr TColor clBtnText = lumarest::systemColorValue(lumarest::SystemColor::ButtonText);

// Runs the handler as a list box's click event runs: at every mouse click on an item, the
// selected one too, and at every change of the selection by the keyboard.
template <typename Handler> void connectListClick(QListWidget* list, QObject* context, Handler handler) {
    QObject::connect(list, &QListWidget::itemClicked, context, [handler] { handler(); });
    QObject::connect(list, &QListWidget::itemSelectionChanged, context, [handler] { handler(); });
}

// The index of the selected item, or -1 when no item is selected.
int selectedIndex(const QListWidget* list);

// A label at a position, sized to its text.
QLabel* placeLabel(const QString& text, QWidget* parent, int left, int top);
// A single-line edit at a position with a width (the height edits have on the forms, 21).
QLineEdit* placeEdit(QWidget* parent, int left, int top, int width);
// The colours of an edit's surface and text, as colour values.
void setEditColours(QLineEdit* edit, TColor surface, TColor text);

} // namespace tools
