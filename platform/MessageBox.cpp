/*
 * Shows Windows-style message boxes with QMessageBox. runBox turns the style word into buttons, an
 * icon, a default button and an Escape button, runs the box modally and maps the pressed button
 * back to its Windows id through kButtons. The style word is kept on the box as a property, so
 * test drivers can read it back with messageBoxStyle and press buttons by id with
 * pressMessageBoxButton.
 */
#include "platform/MessageBox.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPointer>

#include "platform/NestedWindows.h"

namespace {
const char* const kStyleProperty = "lumarestMessageBoxStyle";

struct ButtonMapping {
    int id;
    QMessageBox::StandardButton button;
};
// The one table both ways between Windows ids and Qt buttons: a button missing here maps to
// IDCANCEL, and an id missing here cannot be pressed.
constexpr ButtonMapping kButtons[] = {
    {IDOK, QMessageBox::Ok},       {IDCANCEL, QMessageBox::Cancel}, {IDRETRY, QMessageBox::Retry},
    {IDYES, QMessageBox::Yes},     {IDNO, QMessageBox::No},
};

QList<QMessageBox::StandardButton> buttonsOf(int style) {
    switch (style & 0xF) {
    case MB_OKCANCEL: return {QMessageBox::Ok, QMessageBox::Cancel};
    case MB_YESNOCANCEL: return {QMessageBox::Yes, QMessageBox::No, QMessageBox::Cancel};
    case MB_YESNO: return {QMessageBox::Yes, QMessageBox::No};
    case MB_RETRYCANCEL: return {QMessageBox::Retry, QMessageBox::Cancel};
    default: return {QMessageBox::Ok};
    }
}

QMessageBox::Icon iconOf(int style) {
    switch (style & 0xF0) {
    case MB_ICONERROR: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONWARNING: return QMessageBox::Warning;
    case MB_ICONINFORMATION: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

int idOf(QMessageBox::StandardButton button) {
    for (const auto& mapping : kButtons)
        if (mapping.button == button) return mapping.id;
    return IDCANCEL;
}

int runBox(QWidget* owner, const QString& text, const QString& caption, int style) {
    QMessageBox box(iconOf(style), caption, text, QMessageBox::NoButton, owner);
    box.setProperty(kStyleProperty, style);
    const auto buttons = buttonsOf(style);
    for (auto button : buttons) box.addButton(button);
    // Example: MB_YESNOCANCEL | MB_DEFBUTTON2 (259) makes No the default; an index past the last
    // button, as with MB_OK | MB_DEFBUTTON3, falls back to the first button.
    const int defaultIndex = (style & MB_DEFBUTTON3) ? 2 : (style & MB_DEFBUTTON2) ? 1 : 0;
    box.setDefaultButton(buttons.value(defaultIndex, buttons.first()));
    // As on Windows: Escape cancels where there is a Cancel button, and closes a lone OK box.
    if (buttons.contains(QMessageBox::Cancel))
        box.setEscapeButton(QMessageBox::Cancel);
    else if (buttons.size() == 1)
        box.setEscapeButton(buttons.first());
    box.exec();
    auto* clicked = box.clickedButton();
    // When the box reports no clicked button, the result is Cancel where the box has one, else the
    // id of the first button.
    if (!clicked) return buttons.contains(QMessageBox::Cancel) ? IDCANCEL : idOf(buttons.first());
    return idOf(box.standardButton(clicked));
}
} // namespace

int ShowMessageBox(const QString& text, const QString& caption, int style) {
    return runBox(lumarest::nestedWindowOwner(), text, caption, style);
}

int ShowOwnerlessMessageBox(const QString& text, const QString& caption, int style) {
    return runBox(nullptr, text, caption, style);
}

namespace lumarest {
// Gives 0 for a box not built by runBox, since the property is then absent.
int messageBoxStyle(const QMessageBox& box) {
    return box.property(kStyleProperty).toInt();
}

bool pressMessageBoxButton(QMessageBox& box, int buttonId) {
    for (const auto& mapping : kButtons) {
        if (mapping.id != buttonId) continue;
        if (auto* button = box.button(mapping.button)) {
            button->click();
            return true;
        }
    }
    return false;
}
} // namespace lumarest
