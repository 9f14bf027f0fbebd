/*
 * Checks that an exception thrown from an event handler is shown in an error box carrying the set
 * application title, and that the event loop keeps running afterwards. Two events are posted and
 * two box answers queued, so the second box can only appear if the loop survived the first throw.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>

#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "support/ModalDriver.h"

namespace {
class Thrower : public QObject {
public:
    int handled = 0;
    bool event(QEvent* event) override {
        // Only User events throw; all other events go to QObject::event unchanged.
        if (event->type() != QEvent::User) return QObject::event(event);
        ++handled;
        throw lumarest::Exception("'abc' is not a valid integer value");
    }
};
} // namespace

// An exception escaping a handler is shown in the standard box and the program goes on.
TEST(Application, EscapingExceptionShowsTheBoxAndGoesOn) {
    lumarest::setApplicationTitle("Lumarest Notepad Professional");
    Thrower thrower;
    testsupport::ModalDriver driver;
    driver.answerBox("'abc' is not a valid integer value", "Lumarest Notepad Professional",
                     MB_OK | MB_ICONERROR, IDOK);
    driver.answerBox("'abc' is not a valid integer value", "Lumarest Notepad Professional",
                     MB_OK | MB_ICONERROR, IDOK);
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    EXPECT_TRUE(driver.waitDone());
    // A count of 2 shows that the second event was still delivered after the first one threw.
    EXPECT_EQ(thrower.handled, 2);
}
