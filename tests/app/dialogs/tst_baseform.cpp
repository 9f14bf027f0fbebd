#include <gtest/gtest.h>

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>

#include "dialogs/Form_baseform.h"
#include "platform/OwnerDrawMenu.h"
#include "settings/Unit_options.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

using testsupport::ModalDriver;

namespace {

const QString kColourSetting = QStringLiteral("Use normal Window Colours for Windows");
constexpr TColor kSteelBlue = 10714164;
constexpr TColor kGrey = 8224125;

class BaseFormTest : public testsupport::ProgramFixture {
protected:
    // Shows a frame dialog (not modally) and waits until it is on screen and active.
    static void showActive(QWidget* dialog) {
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        dialog->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    }
    // The colour the user sees at a point of the dialog.
    static QRgb pixel(QWidget* dialog, QPoint at) { return dialog->grab().toImage().pixel(at); }
};

void clickLabel(QWidget* label) {
    QTest::mouseClick(label, Qt::LeftButton, {}, label->rect().center());
}

// A dialog that opens a nested frame dialog from its button, by the nested-dialog convention.
class OuterDialog : public TBaseForm {
public:
    explicit OuterDialog(QWidget* owner) : TBaseForm(owner, "Outer", "outer hint", 300, 200) {
        auto* nestedButton = new TLumarestButton(this);
        nestedButton->setText("&Nested");
        nestedButton->move(100, 100);
        connect(nestedButton, &QPushButton::clicked, this, [this] {
            Deactivate();
            auto* nested = new TBaseForm(this, "Nested", "", 250, 150);
            nested->exec();
            delete nested;
            Activate();
        });
    }
};

} // namespace

// An empty hint leaves no hint line; a hint shows under the band in the workspace colour.
TEST_F(BaseFormTest, HintLineOnlyForANonEmptyHint) {
    TBaseForm withHint(nullptr, "Caption", "A hint for the user", 300, 200);
    TBaseForm withoutHint(nullptr, "Caption", "", 300, 200);
    showActive(&withHint);
    EXPECT_TRUE(withHint.HintCaption->isVisible());
    EXPECT_EQ(withHint.HintCaption->text(), "A hint for the user");
    EXPECT_EQ(withHint.HintCaption->geometry().topLeft(), QPoint(48, 44));
    const QImage shown = withHint.grab().toImage();
    const QColor workspace = lumarest::colorFromValue(clAppWorkSpace);
    bool hintDrawn = false;
    for (int x = 48; x < 48 + withHint.HintCaption->width() && !hintDrawn; ++x)
        for (int y = 44; y < 44 + withHint.HintCaption->height(); ++y)
            if (shown.pixelColor(x, y).rgb() == workspace.rgb()) hintDrawn = true;
    EXPECT_TRUE(hintDrawn) << "no pixel of the hint in the workspace colour";
    EXPECT_EQ(withHint.WindowLabel->text(), "Caption");

    showActive(&withoutHint);
    EXPECT_FALSE(withoutHint.HintCaption->isVisible());
}

// Title bar, band, circle and borders take the active and inactive colours that the setting
// chooses; a frame that kept one colour, or read the setting wrongly, shows the wrong one.
TEST_F(BaseFormTest, ColoursActiveAndInactiveForBothSettings) {
    struct Case {
        const char* setting; // "missing", "off", "on"
        TColor activeBar, inactiveBar, activeText, inactiveText;
    };
    const Case cases[] = {
        {"missing", kSteelBlue, kGrey, clWhite, clWhite},
        {"off", kSteelBlue, kGrey, clWhite, clWhite},
        {"on", clActiveCaption, clInactiveCaption, clCaptionText, clInactiveCaptionText},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        if (QString(c.setting) != "missing") WriteBoolSetting(kColourSetting, QString(c.setting) == "on");
        TBaseForm dialog(nullptr, "Colours", "hint", 300, 200);
        QWidget otherWindow;
        otherWindow.resize(100, 100);
        showActive(&dialog);
        const struct {
            bool active;
            TColor bar, text;
        } states[] = {{true, c.activeBar, c.activeText}, {false, c.inactiveBar, c.inactiveText}};
        for (const auto& state : states) {
            if (state.active)
                showActive(&dialog);
            else
                showActive(&otherWindow); // the user switches to another window
            ASSERT_EQ(dialog.isActiveWindow(), state.active);
            EXPECT_EQ(dialog.TitleBar->Color(), state.bar);
            EXPECT_EQ(dialog.TitleBar->FontColor(), state.text);
            EXPECT_EQ(dialog.WindowLabel->FontColor(), state.text);
            for (FrameShape* shape :
                 {dialog.TopBar, dialog.RoundShape, dialog.Border1, dialog.Border2, dialog.Border3}) {
                EXPECT_EQ(shape->PenColor(), state.bar) << shape->objectName().toStdString();
                EXPECT_EQ(shape->BrushColor(), state.bar) << shape->objectName().toStdString();
            }
            const QRgb bar = lumarest::colorFromValue(state.bar).rgb();
            EXPECT_EQ(pixel(&dialog, {3, 3}), bar) << "title bar";
            EXPECT_EQ(pixel(&dialog, {250, 38}), bar) << "band";
            EXPECT_EQ(pixel(&dialog, {1, 150}), bar) << "left border";
            EXPECT_EQ(pixel(&dialog, {150, 198}), bar) << "bottom border";
            EXPECT_EQ(pixel(&dialog, {298, 150}), bar) << "right border";
        }
        otherWindow.hide();
    }
    WriteBoolSetting(kColourSetting, false);
}

// With the system colours chosen, a change of the desktop's colours shows at the next repaint.
TEST_F(BaseFormTest, SystemColoursFollowAPaletteChange) {
    WriteBoolSetting(kColourSetting, true);
    TBaseForm dialog(nullptr, "Colours", "hint", 300, 200);
    showActive(&dialog);
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Active, QPalette::Highlight, QColor(200, 20, 90));
    QApplication::setPalette(changed);
    EXPECT_EQ(pixel(&dialog, {3, 3}), QColor(200, 20, 90).rgb());
    QApplication::setPalette(saved);
}

// " ^ ", a double-click on the title bar and the popup item "Restore" each roll the dialog up to
// its 17-pixel title bar and back to the height it was built with, keeping width and position.
TEST_F(BaseFormTest, RollUpAndRestore) {
    TBaseForm dialog(nullptr, "Roll", "hint", 320, 230);
    showActive(&dialog);
    const QPoint position = dialog.pos();
    ASSERT_EQ(dialog.restoreHeight(), 230);
    const std::function<void()> toggles[] = {
        [&] { clickLabel(dialog.Label3); },
        [&] {
            QTest::mouseDClick(dialog.TitleBar, Qt::LeftButton, {}, {60, 8});
        },
        [&] {
            // Right click on the title bar, then the item "Restore" of the frame's popup menu.
            QContextMenuEvent rightClick(QContextMenuEvent::Mouse, {60, 8},
                                         dialog.TitleBar->mapToGlobal(QPoint(60, 8)));
            QApplication::sendEvent(dialog.TitleBar, &rightClick);
            QMenu* menu = dialog.TheSystemPopupMenu;
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(dialog.Restore1).center());
        },
    };
    for (const auto& toggle : toggles) {
        toggle();
        EXPECT_EQ(dialog.height(), 17);
        EXPECT_EQ(dialog.width(), 320);
        toggle();
        EXPECT_EQ(dialog.height(), 230);
        EXPECT_EQ(dialog.pos(), position);
    }
}

// The popup's items are owner-drawn 70 by 18, "Close" is the default item.
TEST_F(BaseFormTest, PopupMenuItems) {
    TBaseForm dialog(nullptr, "Menu", "", 300, 200);
    const auto items = dialog.TheSystemPopupMenu->actions();
    ASSERT_EQ(items.size(), 3);
    EXPECT_EQ(items[0]->text(), "Close");
    EXPECT_EQ(items[1]->text(), "Restore");
    EXPECT_EQ(items[2]->text(), "Minimize");
    EXPECT_EQ(dialog.TheSystemPopupMenu->defaultAction(), dialog.Close1);
    for (QAction* item : items) {
        EXPECT_EQ(dialog.TheSystemPopupMenu->measureItem(item), QSize(70, 18));
        EXPECT_FALSE(item->icon().isNull());
    }
}

// Dragging the band with the left button moves the dialog; the right button does not, and a
// press on a title-bar button starts no drag.
TEST_F(BaseFormTest, DragWithTheLeftButtonOnly) {
    TBaseForm dialog(nullptr, "Drag", "hint", 300, 200);
    showActive(&dialog);
    const QPoint start = dialog.pos();
    auto drag = [&](QWidget* part, Qt::MouseButton button) {
        const QPoint from(part->width() / 2, part->height() / 2);
        QTest::mousePress(part, button, {}, from);
        QTest::mouseMove(part, from + QPoint(30, 20));
        QTest::mouseRelease(part, button, {}, from + QPoint(30, 20));
    };
    drag(dialog.TopBar, Qt::RightButton);
    EXPECT_EQ(dialog.pos(), start);
    drag(dialog.Label3, Qt::LeftButton); // a press on " ^ " rolls up but must not move
    EXPECT_EQ(dialog.pos(), start);
    clickLabel(dialog.Label3);
    drag(dialog.TopBar, Qt::LeftButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(30, 20));
    drag(dialog.Border2, Qt::LeftButton);
    EXPECT_EQ(dialog.pos(), start + QPoint(60, 40));
}

// " X " ends a modal dialog with the Cancel result; " _ " minimises every window of the program.
TEST_F(BaseFormTest, CloseButtonCancelsMinimiseTakesTheWholeProgram) {
    QWidget mainWindow;
    mainWindow.resize(400, 300);
    showActive(&mainWindow);
    auto* dialog = new TBaseForm(&mainWindow, "Buttons", "hint", 300, 200);
    ModalDriver driver;
    driver.onModal("minimise, then close", [&](QWidget*) {
        clickLabel(dialog->btnMinimize);
        EXPECT_TRUE(dialog->isMinimized());
        EXPECT_TRUE(mainWindow.isMinimized());
        clickLabel(dialog->btnClose);
    });
    EXPECT_EQ(dialog->exec(), mrCancel);
    EXPECT_TRUE(driver.waitDone());
    delete dialog;
}

// The activation events belong to the dialog in front: the nested one while it runs, the outer
// one again after it (so switching programs still repaints it), and nobody once all are closed.
TEST_F(BaseFormTest, ActivationSlotFollowsNestedDialogs) {
    auto* outer = new OuterDialog(nullptr);
    ModalDriver driver;
    driver.onModal("outer", [&](QWidget* modal) {
        ASSERT_EQ(modal, outer);
        EXPECT_EQ(TBaseForm::ApplicationActivationHolder(), outer);
        // The nested dialog runs inside this click and is closed when it returns.
        testsupport::clickButtonNamed(outer, "&Nested");
        EXPECT_EQ(TBaseForm::ApplicationActivationHolder(), outer);
        EXPECT_EQ(outer->TitleBar->Color(), kSteelBlue);
        // The user switches to another program and back.
        emit qApp->applicationStateChanged(Qt::ApplicationInactive);
        EXPECT_EQ(outer->TitleBar->Color(), kGrey);
        emit qApp->applicationStateChanged(Qt::ApplicationActive);
        EXPECT_EQ(outer->TitleBar->Color(), kSteelBlue);
        clickLabel(outer->btnClose);
    });
    driver.onModal("nested", [&](QWidget* modal) {
        auto* nested = qobject_cast<TBaseForm*>(modal);
        ASSERT_TRUE(nested && nested != outer);
        EXPECT_EQ(TBaseForm::ApplicationActivationHolder(), nested);
        EXPECT_EQ(outer->TitleBar->Color(), kGrey) << "outer frame painted inactive";
        clickLabel(nested->btnClose);
    });
    EXPECT_EQ(outer->exec(), mrCancel);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(TBaseForm::ApplicationActivationHolder(), nullptr);
    delete outer;
    // With nobody holding the events, a switch of programs touches no freed dialog.
    emit qApp->applicationStateChanged(Qt::ApplicationInactive);
    emit qApp->applicationStateChanged(Qt::ApplicationActive);
}
