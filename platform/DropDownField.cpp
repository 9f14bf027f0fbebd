#include "platform/DropDownField.h"

#include <QComboBox>

namespace lumarest {

void makeEditableDropDown(QComboBox* field) {
    field->setEditable(true);
    field->setInsertPolicy(QComboBox::NoInsert);
    // The completer an editable combo box makes for itself completes inline from the list, and lets
    // Enter pick a listed value that differs from the typed text in case.
    field->setCompleter(nullptr);
}

} // namespace lumarest
