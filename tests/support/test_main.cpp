// GoogleTest main with the program's application object, offscreen unless a display is asked for.
#include <gtest/gtest.h>

#include "platform/Application.h"
#include "support/ModalDriver.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    lumarest::Application app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    testsupport::ModalDriver::installStrayModalGuard();
    return RUN_ALL_TESTS();
}
