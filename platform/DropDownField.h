#pragma once

class QComboBox;

namespace lumarest {

// Makes a combo box an editable drop-down field, as such a field behaves on the desktop the program
// comes from: the user types freely and the list offers earlier values to choose from. Nothing
// typed is completed or replaced behind the user's back: no inline completion (Tab or Enter would
// take a longer listed value), no listed value taken on Enter because it matches in another case,
// and nothing typed is added to the list.
void makeEditableDropDown(QComboBox* field);

} // namespace lumarest
