#include "controls/ListBoxKeys.h"

#include "platform/KeyModifiers.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

// Whether the key moves and selects as it does alone. A single-selection list takes Shift with the
// movement keys as these keys alone (there is no range to extend).
bool movesAsAlone(const QListWidget* list, const QKeyEvent* event) {
    if (lumarest::isUnmodifiedKey(event)) return true;
    return list->selectionMode() == QAbstractItemView::SingleSelection &&
           (event->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

// Selected through the selection model, so the dialogs hear of it as of a click.
void selectEntry(QListWidget* list, QListWidgetItem* entry) {
    list->setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(entry);
}

} // namespace

void listBoxKeyPress(QListWidget* list, QKeyEvent* event, const std::function<void()>& standardHandling) {
    const int key = event->key();
    const bool alone = movesAsAlone(list, event);
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && alone && list->count() > 0 && list->selectedItems().isEmpty()) {
        selectEntry(list, list->currentItem() ? list->currentItem() : list->item(0));
        event->accept();
        return;
    }
    standardHandling();
    const bool jump =
        key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!jump || !alone) return;
    // The list moves the focus and its selection with it, but selects nothing when the focus stays
    // where it is, and leaves the key to its parent then (a dialog would take it); it is the list's.
    QListWidgetItem* current = list->currentItem();
    if (!current) return;
    if (!current->isSelected()) selectEntry(list, current);
    event->accept();
}
