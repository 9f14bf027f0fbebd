/*
 * Checks the message box wrappers by letting ModalDriver act on each box while it is shown. The
 * driver checks the box's icon and button count, reads the style word back from the box, and
 * presses a button. The wrapper must then return that button's Windows id.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>

#include "platform/MessageBox.h"
#include "support/ModalDriver.h"

using testsupport::ModalDriver;

// The Windows style word must map to the right buttons and icon, and the pressed button come back
// as its Windows id.
TEST(MessageBox, StyleMapsToButtonsIconAndResult) {
    struct Case {
        int style;
        int press;
        QMessageBox::Icon icon;
        // 1 for OK, 2 for Yes/No, 3 for Yes/No/Cancel.
        int buttonCount;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONERROR, IDOK, QMessageBox::Critical, 1},
        {MB_YESNO | MB_ICONQUESTION, IDNO, QMessageBox::Question, 2},
        {MB_YESNOCANCEL | MB_ICONQUESTION, IDCANCEL, QMessageBox::Question, 3},
        {MB_YESNO | MB_ICONERROR, IDYES, QMessageBox::Critical, 2},
        {MB_OK | MB_ICONINFORMATION, IDOK, QMessageBox::Information, 1},
    };
    for (const auto& c : cases) {
        // A fresh driver for each case, and waitDone is checked before the next case starts.
        ModalDriver driver;
        driver.on<QMessageBox>("box", [&](QMessageBox* box) {
            EXPECT_EQ(box->icon(), c.icon);
            EXPECT_EQ(box->buttons().size(), c.buttonCount);
            // The style word read back from the built box must equal the word passed in, for
            // example MB_YESNO | MB_ICONERROR.
            EXPECT_EQ(lumarest::messageBoxStyle(*box), c.style);
            lumarest::pressMessageBoxButton(*box, c.press);
        });
        EXPECT_EQ(ShowMessageBox("text", "caption", c.style), c.press) << "style " << c.style;
        EXPECT_TRUE(driver.waitDone());
    }
}

// Escape on a Yes/No/Cancel question must mean Cancel, never Yes.
TEST(MessageBox, EscapeOnQuestionIsCancel) {
    ModalDriver driver;
    driver.onModal("escape", [](QWidget* box) {
        // Sent straight to the box, as a user pressing Escape would.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(box, &press);
    });
    EXPECT_EQ(ShowOwnerlessMessageBox("Save?", "Question", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
    EXPECT_TRUE(driver.waitDone());
}
