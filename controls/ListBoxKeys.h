#pragma once
#include <functional>

class QKeyEvent;
class QListWidget;

// The keys of a single-selection list as a list box takes them. With nothing selected, Up and Down
// first select the entry the focus rectangle is on (the first when there is none): moving on from
// an unselected current entry would leave the only entry of a one-entry list out of reach. Home,
// End, Page Up and Page Down select the entry they lead to also when the focus stays where it is
// (Home on the first entry), so that Home then Down is the second entry; the list keeps these keys
// then. Shift with them is the same in a single-selection list. Every other key, and these with
// another modifier, go to standardHandling (the list's own key handling).
void listBoxKeyPress(QListWidget* list, QKeyEvent* event, const std::function<void()>& standardHandling);
