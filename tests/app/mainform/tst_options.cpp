// The stored settings as the main window applies them: what the editor, the menus, the code bar,
// the file dialogs and the backup timer look like with and without them, and the code bar's splitter.
#include <QDir>
#include <QFileDialog>
#include <QListWidget>
#include <QTimer>

#include "MainFormFixture.h"
#include "Unit_tools.h"
#include "platform/Splitter.h"

using namespace mainformtest;

namespace {

class OptionsTest : public MainFormFixture {
protected:
    // The colour most of the editor's text area shows.
    static QColor backgroundShown() {
        const QImage image = editor()->viewport()->grab().toImage();
        return image.pixelColor(image.width() - 10, image.height() - 10);
    }
    static QString editorFontName() {
        char name[256] = {};
        editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETFONT, QsciScintillaBase::STYLE_DEFAULT, name);
        return QString::fromUtf8(name);
    }
    static long defaultStyle(unsigned message) {
        return editor()->SendScintilla(message, QsciScintillaBase::STYLE_DEFAULT);
    }
    // How many pixels of the editor show the colour: full blocks typed in the text colour fill
    // their character cells.
    static int pixelsShowing(const QColor& colour) {
        const QImage image = editor()->viewport()->grab().toImage();
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y) == colour) ++count;
        return count;
    }
};

// Would catch: defaults other than "nothing stored" gives (a missing value is 0, false or empty).
TEST_F(OptionsTest, WithNoSettingsStoredEverythingIsOff) {
    openWindow();
    EXPECT_FALSE(editor()->wordWrap());
    EXPECT_FALSE(MainForm->mnWordWrap->isChecked());
    EXPECT_FALSE(editor()->autoUrlDetect());
    EXPECT_FALSE(editor()->selectionBar());
    EXPECT_EQ(editor()->undoLimit(), 0);
    EXPECT_FALSE(editor()->unicodeMode());
    EXPECT_FALSE(MainForm->mnUnicode->isChecked());
    EXPECT_EQ(editorFontName(), "Fixedsys");
    EXPECT_EQ(backgroundShown(), QColor(Qt::black));
    EXPECT_EQ(MainForm->CodeBar->width(), 0);
    EXPECT_FALSE(MainForm->BackupTimer->isActive());
}

// Would catch: a setting not reaching the editor or its menu check mark.
TEST_F(OptionsTest, SwitchesReachTheEditorAndTheCheckMarks) {
    WriteBoolSetting("Word Wrap", true);
    WriteBoolSetting("Auto Detect URL Links", true);
    WriteBoolSetting("Show Selection Bar", true);
    WriteIntSetting("Undo and Redo Limit", 25);
    WriteBoolSetting("Unicode Support", true);
    WriteIntSetting("Code bar size", 77);
    openWindow();
    EXPECT_TRUE(editor()->wordWrap());
    EXPECT_TRUE(MainForm->mnWordWrap->isChecked());
    EXPECT_TRUE(editor()->autoUrlDetect());
    EXPECT_TRUE(editor()->selectionBar());
    EXPECT_EQ(editor()->undoLimit(), 25);
    EXPECT_TRUE(editor()->unicodeMode());
    EXPECT_TRUE(MainForm->mnUnicode->isChecked());
    EXPECT_EQ(MainForm->CodeBar->width(), 77);

    // Applied again after a change, as the options command does.
    WriteBoolSetting("Word Wrap", false);
    WriteBoolSetting("Unicode Support", false);
    MainForm->ApplyOptions();
    EXPECT_FALSE(editor()->wordWrap());
    EXPECT_FALSE(MainForm->mnWordWrap->isChecked());
    EXPECT_FALSE(editor()->unicodeMode());
    EXPECT_FALSE(MainForm->mnUnicode->isChecked());
}

// Would catch: an over-long name passed on whole, or an empty name resetting the font.
TEST_F(OptionsTest, FontNameIsCutTo31CharactersAndAnEmptyNameKeepsIt) {
    const QString longName = "Abcdefghijklmnopqrstuvwxyz Font Family";
    WriteStringSetting("Font Name", longName);
    WriteIntSetting("Font Size", 14);
    openWindow();
    EXPECT_EQ(editorFontName(), longName.left(31));
    EXPECT_EQ(defaultStyle(QsciScintillaBase::SCI_STYLEGETSIZE), 14);
    WriteStringSetting("Font Name", "");
    MainForm->ApplyOptions();
    EXPECT_EQ(editorFontName(), longName.left(31));
}

// Would catch: colour values read in the wrong byte order, or the default scheme ignored.
TEST_F(OptionsTest, ColoursComeFromTheValuesOrFromTheSystemScheme) {
    WriteIntSetting("Font Colour", 255);            // red
    WriteIntSetting("Background Colour", 16711680); // blue
    openWindow();
    editor()->setText(QString(8, QChar(0x2588)));
    EXPECT_EQ(backgroundShown(), QColor(0, 0, 255));
    EXPECT_GT(pixelsShowing(QColor(255, 0, 0)), 20);

    WriteBoolSetting("Use the default Windows Colour Scheme", true);
    MainForm->ApplyOptions();
    EXPECT_EQ(backgroundShown(), QApplication::palette().color(QPalette::Base));
    EXPECT_GT(pixelsShowing(QApplication::palette().color(QPalette::Text)), 20);
    EXPECT_EQ(pixelsShowing(QColor(255, 0, 0)), 0);
}

struct TimerCase {
    bool onTimer;
    int seconds;
    bool active;
};

// Would catch: a timer of 0 ms firing at every turn of the event loop, or the switch ignored.
TEST_F(OptionsTest, BackupTimerFollowsItsTwoSettings) {
    openWindow();
    const TimerCase cases[] = {{true, 5, true}, {true, 0, false}, {false, 5, false}, {true, -3, false}};
    for (const auto& c : cases) {
        WriteBoolSetting("Backup on Timer", c.onTimer);
        WriteIntSetting("Backup Every", c.seconds);
        MainForm->ApplyOptions();
        EXPECT_EQ(MainForm->BackupTimer->isActive(), c.active) << c.onTimer << " " << c.seconds;
        if (c.active) {
            EXPECT_EQ(MainForm->BackupTimer->interval(), c.seconds * 1000);
        }
    }
}

// Would catch: applying the settings marking a saved document changed, or a changed one saved.
TEST_F(OptionsTest, ApplyingKeepsTheSavedFlag) {
    const QString path = writeFile(workFolder() + "kept.txt", "text\r\n");
    openWindow();
    ASSERT_TRUE(OpenDocumentFile(path));
    WriteBoolSetting("Word Wrap", true);
    WriteBoolSetting("Unicode Support", true);
    WriteStringSetting("Font Name", "DejaVu Sans Mono");
    MainForm->ApplyOptions();
    EXPECT_TRUE(MainForm->FileSaved);
    EXPECT_EQ(GetDocumentState(), DocumentSaved);

    type("x");
    WriteBoolSetting("Word Wrap", false);
    MainForm->ApplyOptions();
    EXPECT_FALSE(MainForm->FileSaved);
}

// Would catch: the tab-stop setting used unchecked (0 or negative) or not at all.
TEST_F(OptionsTest, TabStopsBelowOneCountAsOne) {
    openWindow();
    editor()->setText("\tX");
    const auto xAfterTab = [] {
        return editor()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0L, 1L);
    };
    WriteIntSetting("Tab stops", 1);
    MainForm->ApplyOptions();
    const long one = xAfterTab();
    for (int n : {0, -3}) {
        WriteIntSetting("Tab stops", n);
        MainForm->ApplyOptions();
        EXPECT_EQ(xAfterTab(), one) << n;
    }
    WriteIntSetting("Tab stops", 8);
    MainForm->ApplyOptions();
    EXPECT_GT(xAfterTab(), one);
}

// Would catch: the user area or the system's places not reaching both dialogs.
TEST_F(OptionsTest, PlacesBarOfBothDialogsFollowsTheSettings) {
    const QString userArea = workFolder() + "area";
    QDir().mkpath(userArea);
    WriteStringSetting("Custom User Area Path", userArea);
    openWindow();
    const QUrl area = QUrl::fromLocalFile(QDir::cleanPath(userArea));
    EXPECT_TRUE(MainForm->OpenDialog->sidebarUrls().contains(area));
    EXPECT_TRUE(MainForm->SaveDialog->sidebarUrls().contains(area));
    EXPECT_TRUE(MainForm->OpenDialog->sidebarUrls().contains(QUrl("file:")));

    WriteBoolSetting("Inherit Places Bar from OS", true);
    MainForm->ApplyOptions();
    EXPECT_FALSE(MainForm->OpenDialog->sidebarUrls().contains(area));
    EXPECT_FALSE(MainForm->SaveDialog->sidebarUrls().contains(area));
}

// Would catch: the code bar squeezed below 30 pixels instead of closed, pushed past the window, or
// the width not stored when the drag ends.
TEST_F(OptionsTest, DraggingTheSplitterResizesTheCodeBarAndStoresItsWidth) {
    WriteIntSetting("Code bar size", 133);
    TMainForm* form = openWindow();
    form->resize(494, 366);
    QApplication::processEvents();
    QWidget* splitter = form->Splitter;
    const auto dragBy = [&](int dx) {
        QTest::mousePress(splitter, Qt::LeftButton, {}, QPoint(1, 20));
        QTest::mouseMove(splitter, QPoint(1 + dx, 20));
        QApplication::processEvents();
    };
    dragBy(40);
    EXPECT_EQ(form->CodeBar->width(), 173) << "resized live while dragged";
    QTest::mouseRelease(splitter, Qt::LeftButton, {}, QPoint(41, 20));
    EXPECT_EQ(ReadIntSetting("Code bar size"), 173);

    dragBy(2000);
    QTest::mouseRelease(splitter, Qt::LeftButton);
    EXPECT_EQ(form->CodeBar->width(), form->centralWidget()->width() - 30);

    dragBy(-form->CodeBar->width() + 30);
    QTest::mouseRelease(splitter, Qt::LeftButton);
    EXPECT_EQ(form->CodeBar->width(), 0);
    EXPECT_EQ(ReadIntSetting("Code bar size"), 0);
}

} // namespace
