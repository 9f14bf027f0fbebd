// What a new user sees first: the window's size, the tool buttons with their captions and hints,
// the editor's scroll bars and the places bar of the file dialogs.
#include <QFileDialog>
#include <QHelpEvent>
#include <QListView>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>

#include "MainFormFixture.h"

using namespace mainformtest;
using testsupport::ModalDriver;

namespace {

class FirstScreenTest : public MainFormFixture {};

// Would catch: the window opening at its bare design size on a large screen, or squeezed below it
// on a small one.
TEST_F(FirstScreenTest, WindowOpensAtThreeQuartersOfTheScreenButNeverBelowItsDesign) {
    const struct {
        QSize available, expected;
    } cases[] = {
        {{1920, 1040}, {1440, 780}}, {{800, 600}, {600, 450}},  {{640, 480}, {494, 366}},
        {{400, 300}, {494, 366}},    {{1000, 400}, {750, 366}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DefaultWindowSize(c.available), c.expected)
            << c.available.width() << "x" << c.available.height();

    openWindow();
    const QSize available = MainForm->screen()->availableGeometry().size();
    EXPECT_EQ(MainForm->size(), DefaultWindowSize(available));
    EXPECT_GT(MainForm->width(), 494) << "the test screen is larger than the design size";
}

// Would catch: a caption running into the next button's glyph where the font is wider than the one
// the buttons were designed for, or a button made narrower than its design.
TEST_F(FirstScreenTest, CaptionedToolButtonsFitTheirCaptions) {
    openWindow();
    const struct {
        QToolButton* button;
        int designWidth;
    } buttons[] = {{MainForm->RxSpeedButton1, 49}, {MainForm->RxSpeedButton2, 49},
                   {MainForm->RxSpeedButton3, 53}, {MainForm->RxSpeedButton4, 49},
                   {MainForm->RxSpeedButton5, 22}, {MainForm->RxSpeedButton14, 22}};
    for (const auto& [button, designWidth] : buttons) {
        ASSERT_TRUE(button);
        const QString name = button->objectName();
        EXPECT_EQ(button->height(), 22) << name.toStdString();
        if (button->text().isEmpty()) {
            EXPECT_EQ(button->width(), designWidth) << name.toStdString();
            continue;
        }
        // The glyph, 5 pixels, the caption, and a little room at both ends.
        const int content = 16 + 5 + button->fontMetrics().horizontalAdvance(button->text());
        EXPECT_GE(button->width(), content + 4) << name.toStdString();
        EXPECT_GE(button->width(), designWidth) << name.toStdString();
    }
    QList<QWidget*> band;
    for (QObject* child : MainForm->PanelToolbar->children())
        if (auto* widget = qobject_cast<QWidget*>(child)) band << widget;
    std::sort(band.begin(), band.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
    for (qsizetype i = 1; i < band.size(); ++i)
        EXPECT_GE(band[i]->x(), band[i - 1]->geometry().right() + 1)
            << band[i]->objectName().toStdString() << " overlaps "
            << band[i - 1]->objectName().toStdString();
}

// Would catch: a tool button's hint missing, wrong, or not shown when the mouse rests on it.
TEST_F(FirstScreenTest, ToolButtonsShowTheirHints) {
    openWindow();
    const struct {
        QToolButton* button;
        const char* hint;
    } cases[] = {
        {MainForm->RxSpeedButton5, "Click to undo the last change."},
        {MainForm->RxSpeedButton6, "Click to redo the last undo."},
        {MainForm->RxSpeedButton10, "Click to insert a passage."},
        {MainForm->RxSpeedButton11, "Click to find text."},
        {MainForm->RxSpeedButton12, "Click to insert a special charactor"},
        {MainForm->RxSpeedButton13, "Click to send your document using your e-mail account."},
        {MainForm->RxSpeedButton14, "Click Here to run a Windows/Dos programm/command."},
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.button);
        const QPoint at(c.button->width() / 2, c.button->height() / 2);
        QHelpEvent rest(QEvent::ToolTip, at, c.button->mapToGlobal(at));
        QApplication::sendEvent(c.button, &rest);
        EXPECT_TRUE(QToolTip::isVisible()) << c.hint;
        EXPECT_EQ(QToolTip::text(), c.hint);
        QToolTip::hideText();
    }
}

// Would catch: either scroll bar of the editor hidden, before or after Word Wrap is switched (the
// editing surface drops the horizontal one while it wraps), or a bar under Word Wrap that still
// scrolls the wrapped text sideways.
TEST_F(FirstScreenTest, BothScrollBarsAlwaysShowAlsoUnderWordWrap) {
    openWindow();
    type(QString("word ").repeated(200));
    for (bool wrapped : {false, true, false}) {
        ASSERT_EQ(editor()->wordWrap(), wrapped);
        QApplication::processEvents();
        EXPECT_TRUE(editor()->horizontalScrollBar()->isVisible()) << "wrapped " << wrapped;
        EXPECT_TRUE(editor()->verticalScrollBar()->isVisible()) << "wrapped " << wrapped;
        EXPECT_EQ(editor()->horizontalScrollBar()->maximum() > 0, !wrapped) << "wrapped " << wrapped;
        choose({MainForm->Edit1, MainForm->mnWordWrap});
    }
}

// Would catch: the places bar sized for its first place, cutting "My Computer" and "My Documents"
// off at its edge.
TEST_F(FirstScreenTest, PlacesBarShowsItsCaptionsWhole) {
    openWindow();
    ModalDriver driver;
    int places = 0;
    driver.on<QFileDialog>("the open dialog", [&](QFileDialog* dialog) {
        auto* sidebar = dialog->findChild<QListView*>("sidebar");
        if (!sidebar) ModalDriver::failStep("the open dialog", "it has no places bar");
        for (int row = 0; sidebar && row < sidebar->model()->rowCount(); ++row, ++places) {
            const QModelIndex place = sidebar->model()->index(row, 0);
            // The width the place's icon and caption take as the bar draws them.
            EXPECT_LE(sidebar->sizeHintForIndex(place).width(), sidebar->viewport()->width())
                << "place " << row;
        }
        dialog->reject();
    });
    press(Qt::Key_O);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(places, 3) << "Desktop, My Computer, My Documents (no user area is set)";
}

} // namespace
