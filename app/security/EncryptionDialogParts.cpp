/*
 * Provides the password field and the placement helpers the encryption dialogs share. A password's
 * length is always the size of PasswordBytes(password), so every rule counts bytes rather than
 * characters. The validator refuses any edit that would go above MaxPasswordBytes, and
 * PasswordFitsForEncryption adds a lower bound of 5. Each securitydialogs helper creates a child,
 * names it and places it at fixed coordinates.
 */
#include "security/EncryptionDialogParts.h"

#include <QValidator>

#include "security/Unit_filesecurity.h"

namespace {

int passwordLength(const QString& password) {
    return int(PasswordBytes(password).size());
}

class PasswordLengthLimit : public QValidator {
public:
    using QValidator::QValidator;
    // Invalid makes the line edit refuse the typed or pasted change. There is no Intermediate
    // state, so an empty field counts as Acceptable.
    State validate(QString& input, int&) const override {
        return passwordLength(input) <= MaxPasswordBytes ? Acceptable : Invalid;
    }
};

} // namespace

PasswordEdit::PasswordEdit(QWidget* parent) : QLineEdit(parent) {
    setEchoMode(QLineEdit::Password);
    // 42 is "*"; the style's own echo character would be a dot.
    setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    // The validator's parent is the edit, so it is deleted along with it.
    setValidator(new PasswordLengthLimit(this));
}

bool PasswordFitsForEncryption(const QString& password) {
    const int length = passwordLength(password);
    // The bounds are inclusive: a 4-byte password fails and a 5-byte one passes.
    return length >= 5 && length <= MaxPasswordBytes;
}

namespace securitydialogs {

QLabel* addLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    label->adjustSize();
    return label;
}

namespace {
template <typename Edit> Edit* placeEdit(Edit* edit, const char* name, int left, int top, int width) {
    edit->setObjectName(QLatin1String(name));
    // Every edit gets the fixed height of 21 pixels.
    edit->setGeometry(left, top, width, 21);
    return edit;
}
} // namespace

QLineEdit* addEdit(QWidget* parent, const char* name, int left, int top, int width) {
    return placeEdit(new QLineEdit(parent), name, left, top, width);
}

PasswordEdit* addPasswordEdit(QWidget* parent, const char* name, int left, int top, int width) {
    return placeEdit(new PasswordEdit(parent), name, left, top, width);
}

TLumarestButton* addDefaultButton(QWidget* parent, const char* name, const QString& caption, int left,
                                  int top) {
    auto* button = new TLumarestButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->move(left, top);
    button->setDefault(true);
    // It starts disabled and the owning dialog enables it.
    button->setEnabled(false);
    return button;
}

TLumarestButton* addCancelButton(QWidget* parent, int left, int top) {
    auto* button = new TLumarestButton(parent);
    button->setObjectName(QStringLiteral("LumarestButton2"));
    button->setText(QStringLiteral("&Cancel"));
    button->move(left, top);
    // mrCancel is the result the dialog closes with.
    button->setModalResult(mrCancel);
    button->setCancel(true);
    return button;
}

} // namespace securitydialogs
