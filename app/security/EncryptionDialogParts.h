#pragma once
// The pieces the three encryption dialogs are built from, each placed where its form puts it.
#include <QLabel>
#include <QLineEdit>
#include <QString>

#include "controls/Lumarestbutton.h"

// A password field: every character is shown as "*", and the field takes no character that would
// make the password longer than the 15 bytes a secure file's key holds (counted in the system
// code page, where one character may take several bytes).
class PasswordEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit PasswordEdit(QWidget* parent = nullptr);
};

// A password may protect a file when it has 5 to 15 bytes in the system code page (every length
// rule counts bytes).
bool PasswordFitsForEncryption(const QString& password);

namespace securitydialogs {

QLabel* addLabel(QWidget* parent, const QString& caption, int left, int top);
// One-line fields 21 pixels high.
QLineEdit* addEdit(QWidget* parent, const char* name, int left, int top, int width);
PasswordEdit* addPasswordEdit(QWidget* parent, const char* name, int left, int top, int width);
// The dialog's default button, disabled until its fields are filled.
TLumarestButton* addDefaultButton(QWidget* parent, const char* name, const QString& caption, int left,
                                  int top);
// "&Cancel": closes the dialog with mrCancel; Escape presses it.
TLumarestButton* addCancelButton(QWidget* parent, int left, int top);

} // namespace securitydialogs
