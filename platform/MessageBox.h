#pragma once
#include <QString>

class QMessageBox;

// Message boxes in the Windows convention.
// Style: buttons in the low bits (0 OK, 1 OK/Cancel, 3 Yes/No/Cancel, 4 Yes/No, 5 Retry/Cancel),
// icon 16 error, 32 question, 48 warning, 64 information; 256/512 make the second/third button
// the default. Result: the id of the button pressed (1 OK, 2 Cancel, 4 Retry, 6 Yes, 7 No).
enum MessageBoxResult { IDOK = 1, IDCANCEL = 2, IDRETRY = 4, IDYES = 6, IDNO = 7 };
enum MessageBoxStyle {
    MB_OK = 0,
    MB_OKCANCEL = 1,
    MB_YESNOCANCEL = 3,
    MB_YESNO = 4,
    MB_RETRYCANCEL = 5,
    MB_ICONERROR = 16,
    MB_ICONQUESTION = 32,
    MB_ICONWARNING = 48,
    MB_ICONINFORMATION = 64,
    MB_DEFBUTTON2 = 256,
    MB_DEFBUTTON3 = 512,
};

// A box owned by the window in front: the modal window, else the active window, else the main
// window (by none before the main window exists).
int ShowMessageBox(const QString& text, const QString& caption, int style);
// A box with no owner window (start-up failures, the codebase engine).
int ShowOwnerlessMessageBox(const QString& text, const QString& caption, int style);

namespace lumarest {
// The Windows style word a box was built from, read back from the box (used by test drivers).
int messageBoxStyle(const QMessageBox& box);
// Presses the button with the given Windows id; false when the box has no such button.
bool pressMessageBoxButton(QMessageBox& box, int buttonId);
} // namespace lumarest
