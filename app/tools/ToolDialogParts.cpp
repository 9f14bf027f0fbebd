/*
 * Implements the helpers the tool dialogs share for placing widgets and reading a list's
 * selection.
 */
#include "tools/ToolDialogParts.h"

#include <QLabel>

namespace tools {

int selectedIndex(const QListWidget* list) {
    const QListWidgetItem* current = list->currentItem();
    // A list can keep a current item that is not selected, so both are required before its row
    // counts.
    return current && current->isSelected() ? list->currentRow() : -1;
}

QLabel* placeLabel(const QString& text, QWidget* parent, int left, int top) {
    auto* label = new QLabel(text, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

QLineEdit* placeEdit(QWidget* parent, int left, int top, int width) {
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(left, top, width, 21);
    return edit;
}

void setEditColours(QLineEdit* edit, TColor surface, TColor text) {
    // Changes a copy of the palette and sets it back, touching only the Base and Text roles.
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, lumarest::colorFromValue(surface));
    palette.setColor(QPalette::Text, lumarest::colorFromValue(text));
    edit->setPalette(palette);
}

} // namespace tools
