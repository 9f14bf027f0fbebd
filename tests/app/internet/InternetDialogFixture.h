#pragma once
// The proxy and e-mail account dialogs opened from the real main window's Options menu, with the
// registry file and the account file of a temporary program folder read back.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

#include "support/MainWindowFixture.h"

namespace internettest {

using testsupport::ModalDriver;

class InternetDialogFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openWindow();
    }

    // "&Options", "&More...", then the item: the dialog opens with the driver's steps given.
    static void chooseMore(QAction* item, ModalDriver& driver) {
        choose({MainForm->Options1, MainForm->More1, item});
        EXPECT_TRUE(driver.waitDone());
    }
};

} // namespace internettest
