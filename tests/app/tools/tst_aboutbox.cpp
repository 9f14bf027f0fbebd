// "About Lumarest Notepad" from the Help menu: its version, its links and the picture saved as a
// bitmap through the main window's save dialog.
#include <QContextMenuEvent>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QMenu>

#include "ToolsFixture.h"
#include "platform/OwnerDrawMenu.h"
#include "support/ShellRecorder.h"
#include "tools/Form_aboutbox.h"

using testsupport::ModalDriver;
using testsupport::ShellRecorder;
using namespace toolstest;

namespace {

const QStringList kBitmapFilter = {QStringLiteral("Windows Bitmap Images (*.bmp)")};
const QStringList kAllFiles = {QStringLiteral("All Files (*)")};

class AboutBoxTest : public ToolsFixture {
protected:
    static void chooseAbout() { choose({MainForm->Help1, MainForm->AboutLumarestNotepad1}); }

    // A right click on the picture, then an item of its popup menu.
    static void choosePictureItem(TAboutBox* d, QAction* item) {
        QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {10, 10},
                                     d->Image2->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(d->Image2, &rightClick);
        QMenu* menu = d->PictureImage;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    }

    // The main window's save dialog as it is between commands.
    static void expectDefaultSaveDialog() {
        EXPECT_EQ(MainForm->SaveDialog->nameFilters(), kAllFiles);
        EXPECT_EQ(MainForm->SaveDialog->defaultSuffix(), "");
    }
};

} // namespace

// The box shows "Version: 1.1.9.0" for build 1190 and no hint line; the link, the picture and the
// popup's first item open their addresses through the shell; the popup's items are 140 wide.
TEST_F(AboutBoxTest, VersionAndLinks) {
    EXPECT_EQ(VersionLabelText(1190), "Version: 1.1.9.0");
    EXPECT_EQ(VersionLabelText(20345), "Version: 2.0.3.4");
    ShellRecorder shell;
    ModalDriver driver;
    driver.on<TAboutBox>("about", [](TAboutBox* d) {
        EXPECT_EQ(AboutBox, d);
        EXPECT_EQ(d->WindowLabel->text(), "About Lumarest Notepad");
        EXPECT_TRUE(d->HintCaption->isHidden());
        EXPECT_EQ(d->lbVer->text(), "Version: 1.1.9.0");
        EXPECT_EQ(d->PictureImage->measureItem(d->SavePictureasBitmap1).width(), 140);
        QTest::mouseClick(d->Label6, Qt::LeftButton);
        QTest::mouseClick(d->Image2, Qt::LeftButton);
        choosePictureItem(d, d->VisitPictureLink1);
        QTest::keyClick(d, Qt::Key_Return);
    });
    chooseAbout();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(AboutBox, nullptr);
    ASSERT_EQ(shell.calls().size(), 3);
    EXPECT_EQ(shell.calls()[0].verb, "open");
    EXPECT_EQ(shell.calls()[0].file, QLatin1String(TAboutBox::ProductAddress));
    EXPECT_EQ(shell.calls()[1].file, QLatin1String(TAboutBox::PictureAddress));
    EXPECT_EQ(shell.calls()[2].file, QLatin1String(TAboutBox::PictureAddress));
}

// "Save Picture as Bitmap" offers bitmaps with the extension "bmp", adds it to a name typed without
// it and writes a real Windows bitmap of the picture; the save dialog then has its own filter and
// no default extension again, also after a cancel.
TEST_F(AboutBoxTest, SavePictureAsBitmap) {
    ModalDriver driver;
    driver
        .on<TAboutBox>("about",
                       [](TAboutBox* d) {
                           choosePictureItem(d, d->SavePictureasBitmap1); // saved
                           expectDefaultSaveDialog();
                           choosePictureItem(d, d->SavePictureasBitmap1); // cancelled
                           expectDefaultSaveDialog();
                           d->LumarestButton1->click();
                       })
        .on<QFileDialog>("save bitmap",
                         [this](QFileDialog* d) {
                             EXPECT_EQ(d->nameFilters(), kBitmapFilter);
                             EXPECT_EQ(d->defaultSuffix(), "bmp");
                             typeFileName(d, workFolder(), "badge");
                         })
        .on<QFileDialog>("save bitmap again", [](QFileDialog* d) { d->reject(); });
    chooseAbout();
    EXPECT_TRUE(driver.waitDone());
    const QByteArray bytes = readFile(workFolder() + "badge.bmp");
    ASSERT_TRUE(bytes.startsWith("BM"));
    QImage saved;
    ASSERT_TRUE(saved.loadFromData(bytes, "BMP"));
    const QImage picture = QPixmap(QStringLiteral(":/tools/picture.png")).toImage();
    EXPECT_EQ(saved.size(), picture.size());
    EXPECT_EQ(saved.pixelColor(40, 15).rgb(), picture.pixelColor(40, 15).rgb());
    expectDefaultSaveDialog();
}

// A bitmap that cannot be written is reported, leaves no file behind, and the save dialog gets
// its defaults back all the same.
TEST_F(AboutBoxTest, BitmapThatCannotBeWritten) {
    ModalDriver driver;
    driver
        .on<TAboutBox>("about",
                       [](TAboutBox* d) {
                           choosePictureItem(d, d->SavePictureasBitmap1);
                           expectDefaultSaveDialog();
                           d->LumarestButton1->click();
                       })
        .on<QFileDialog>("save bitmap", [](QFileDialog* d) { chooseFile(d, "/sys/badge.bmp"); })
        .answerBox("Lumarest Notepad did not save the bitmap because an error occured!",
                   "Cannot save bitmap!", MB_OK | MB_ICONERROR, IDOK);
    chooseAbout();
    EXPECT_TRUE(driver.waitDone());
    EXPECT_FALSE(QFileInfo::exists("/sys/badge.bmp"));
    EXPECT_TRUE(folderEntries("/sys").filter("badge").isEmpty());
}
