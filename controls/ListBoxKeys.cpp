#include "controls/ListBoxKeys.h"

#include <QKeyEvent>
#include <QListWidget>

namespace {

bool isPlain(const QKeyEvent* event) {
    return (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

// Selected through the selection model, so the dialogs hear of it as of a click.
void selectEntry(QListWidget* list, QListWidgetItem* entry) {
    list->setCurrentItem(entry, QItemSelectionModel::ClearAndSelect);
    list->scrollToItem(entry);
}

} // namespace

void listBoxKeyPress(QListWidget* list, QKeyEvent* event, const std::function<void()>& standardHandling) {
    const int key = event->key();
    const bool plain = isPlain(event);
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down;
    if (arrow && plain && list->count() > 0 && list->selectedItems().isEmpty()) {
        selectEntry(list, list->currentItem() ? list->currentItem() : list->item(0));
        event->accept();
        return;
    }
    standardHandling();
    const bool jump =
        key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (!jump || !plain) return;
    // The list moves the focus and its selection with it, but selects nothing when the focus
    // stays where it is.
    QListWidgetItem* current = list->currentItem();
    if (current && !current->isSelected()) selectEntry(list, current);
}
