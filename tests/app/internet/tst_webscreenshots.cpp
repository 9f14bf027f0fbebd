// Not run by default: under a real display (xvfb-run -a with QT_QPA_PLATFORM=xcb and
// LUMAREST_SCREENSHOT_DIR=<folder>) it saves pictures of the download wizard's pages and of the
// update check, opened from the real menus against peers on 127.0.0.1.
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QUrl>

#include "WebFixture.h"
#include "internet/Form_autoupdate.h"
#include "internet/Unit_webtransfer.h"
#include "platform/MessageBox.h"

using namespace internettest;

namespace {

// Brings the window to the front and lets it settle for 300 ms before grabbing it, then saves the
// picture as <name>.png in the LUMAREST_SCREENSHOT_DIR folder; a failed save fails the test and
// names the picture.
void shoot(QWidget* window, const char* name) {
    QApplication::setActiveWindow(window);
    QTest::qWait(300);
    EXPECT_TRUE(window->grab().save(qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR") + "/" + name + ".png"))
        << name;
}

using WebScreenshots = WebFixture;

TEST_F(WebScreenshots, DISABLED_Dialogs) {
    // Without this folder every picture would be saved at the root, as "/download-wizard.png", so
    // the test stops first.
    ASSERT_FALSE(qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR").isEmpty());
    ASSERT_TRUE(startServer());

    ModalDriver wizardDriver(kNetworkStepMs);
    wizardDriver.on<TDownloadFiles>("wizard", [&](TDownloadFiles* wizard) {
        shoot(wizard, "download-wizard");
        wizard->btnNext->click();
        wizard->DO_File->click();
        shoot(wizard, "download-wizard-options");
        wizard->btnNext->click();
        typeOver(wizard->URL, server().url("/slow"));
        wizard->btnNext->click();
        typeOver(wizard->DownloadTo, workFolder() + "file.zip");
        wizard->btnNext->click();
        // Waits until the progress bar passes half a percent of its maximum, so the picture shows
        // a download under way; for example, a maximum of 1000 needs a value above 5.
        EXPECT_TRUE(QTest::qWaitFor([wizard] { return wizard->pb->value() > wizard->pb->maximum() / 200; },
                                    kNetworkStepMs));
        shoot(wizard, "download-wizard-downloading");
        wizard->LumarestButton3->click();
        wizard->btnNext->click();
    });
    wizardDriver.pressOnBox(IDYES);
    choose({MainForm->File1, MainForm->OpenfromTheInternet1});
    ASSERT_TRUE(wizardDriver.waitDone());

    serve("lumarest/engine/1055.txt", "1191");
    // The proxy stands in for the host in UpdateFileAddress, with a certificate issued for that
    // host, so the update check reaches the local peer instead of the real site.
    const QString siteHost = QUrl(QString::fromLatin1(UpdateFileAddress)).host();
    ASSERT_TRUE(startProxy(siteHost, trustedCa().issue("site", {siteHost})));
    useProxy();
    ModalDriver updateDriver(kNetworkStepMs);
    // Any box the check brings up is answered No, and the update dialog is captured and then
    // cancelled.
    updateDriver.pressOnBox(IDNO);
    updateDriver.on<TAutoUpdate>("after the check", [](TAutoUpdate* dialog) {
        shoot(dialog, "update-check");
        dialog->btnCancel->click();
    });
    choose({MainForm->Help1, MainForm->Checkforupdate1});
    ASSERT_TRUE(updateDriver.waitDone());
}

} // namespace
