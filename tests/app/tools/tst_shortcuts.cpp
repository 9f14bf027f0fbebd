// "Create now" of the file types dialog: a shortcut to the program in each place, launched by
// GLib as the desktop launches it.
#include <QComboBox>
#include <QFileInfo>

#include "DesktopFixture.h"

using testsupport::ModalDriver;
using namespace toolstest;

namespace {

const QString kShortcutName = QStringLiteral("Lumarest Notepad Professional.desktop");

class ShortcutsTest : public DesktopFixture {
protected:
    // Scripts the dialog: a place chosen with the keyboard in the drop-down list, "Create now"
    // pressed, the dialog left with Cancel.
    static void scriptShortcut(ModalDriver& driver, int place) {
        driver.on<TSetupFileTypes>("file types", [place](TSetupFileTypes* d) {
            d->shortcut_list->setFocus();
            for (int i = 0; i <= place; ++i)
                QTest::keyClick(d->shortcut_list, Qt::Key_Down);
            EXPECT_EQ(d->shortcut_list->currentIndex(), place);
            EXPECT_TRUE(d->btnCreateNow->isEnabled());
            d->btnCreateNow->click();
            d->LumarestButton4->click();
        });
    }
};

} // namespace

// Each place gets the shortcut in its folder, made when missing: the desktop folder of the user's
// XDG directories, the applications folder for the Start and Favourites menus, the file manager's
// Send To folder. It is an executable launcher that starts the program on the file it is given,
// kept when the dialog is cancelled.
TEST_F(ShortcutsTest, EachPlace) {
    writeFile(configHome() + "/user-dirs.dirs", "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n");
    const struct {
        int place;
        QString folder;
    } places[] = {{0, homeFolder() + "/Schreibtisch"},
                  {1, dataHome() + "/applications"},
                  {2, dataHome() + "/Thunar/sendto"},
                  {3, dataHome() + "/applications"}};
    const QString document = writeFile(workFolder() + "to send é.txt", "x");
    for (const auto& row : places) {
        SCOPED_TRACE(row.folder.toStdString());
        const QString shortcut = row.folder + "/" + kShortcutName;
        QFile::remove(shortcut);
        QFile::remove(launchedFile());
        ModalDriver driver;
        scriptShortcut(driver, row.place);
        runFileTypes(driver);
        ASSERT_TRUE(QFileInfo::exists(shortcut));
        EXPECT_TRUE(QFileInfo(shortcut).isExecutable());
        const QStringList entry = keyFileLines(readFile(shortcut));
        EXPECT_EQ(entry.value(0), "[Desktop Entry]");
        EXPECT_TRUE(entry.contains("Type=Application"));
        EXPECT_TRUE(entry.contains("Name=Lumarest Notepad Professional"));
        EXPECT_TRUE(entry.contains("Exec=" + expectedExec()));
        runTool("gio", {"launch", shortcut, document});
        EXPECT_TRUE(waitLaunchedWith(document));
    }
}

// "Create now" waits for a place to be chosen.
TEST_F(ShortcutsTest, CreateNowWaitsForAPlace) {
    ModalDriver driver;
    driver.on<TSetupFileTypes>("file types", [](TSetupFileTypes* d) {
        EXPECT_EQ(d->shortcut_list->currentIndex(), -1);
        EXPECT_FALSE(d->btnCreateNow->isEnabled());
        EXPECT_EQ(d->shortcut_list->count(), 4);
        EXPECT_EQ(d->shortcut_list->itemText(3), "Favourites Menu");
        d->LumarestButton4->click();
    });
    runFileTypes(driver);
}

// A shortcut that cannot be written is reported with its folder.
TEST_F(ShortcutsTest, ShortcutThatCannotBeWritten) {
    writeFile(homeFolder() + "/Desktop", "a file where the folder should be");
    ModalDriver driver;
    scriptShortcut(driver, 0);
    driver.answerBox("Lumarest Notepad could not create the shortcut in \"" + homeFolder() + "/Desktop\".",
                     "Cannot create shortcut!", MB_OK | MB_ICONERROR, IDOK);
    runFileTypes(driver);
    EXPECT_EQ(readFile(homeFolder() + "/Desktop"), "a file where the folder should be");
}
