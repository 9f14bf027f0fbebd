#pragma once

class QDialog;
class QObject;
class QWidget;

namespace lumarest {

// The program's main window: the owner of last resort of the windows the program opens.
void setMainWindow(QWidget* window);
QWidget* mainWindow();

// The window a nested window (a file dialog, a message box, a dialog) belongs to while it runs:
// the modal window in front, else the active window, else the main window.
QWidget* nestedWindowOwner();

// Runs a dialog that another window keeps (the main window's file dialogs) modally on behalf of
// the window in front: for the run it belongs to nestedWindowOwner(), so the desktop keeps it
// above that window and hands activation back to it; afterwards it belongs to its keeper again.
int execNested(QDialog* dialog);

// Watches every modal window of the application: when one closes, the window it belongs to is
// active again with the keyboard focus on the control that had it, unless another modal window
// has come up in front meanwhile. Installed once by the application object.
void watchNestedWindows(QObject* application);

} // namespace lumarest
