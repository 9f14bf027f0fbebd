// The main window and its Go To and Options dialogs as a screen reader meets them: every button and
// every control Tab reaches has a name, the fields are named after the labels beside them, the flat
// menu buttons are menu items that open a menu, and the status shape says what its colour shows.
#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QFontComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <memory>

#include "MainFormFixture.h"
#include "controls/NumberEdit.h"
#include "platform/Shape.h"
#include "settings/Form_optionscreen.h"
#include "support/AccessibilityClient.h"
#include "tools/Form_goto.h"

using namespace mainformtest;
using testsupport::ModalDriver;

namespace {

class AccessibilityTest : public MainFormFixture {
protected:
    void SetUp() override {
        MainFormFixture::SetUp();
        m_client = std::make_unique<testsupport::AccessibilityClient>([](QAccessibleEvent*) {});
        ASSERT_TRUE(QAccessible::isActive());
        openWindow();
    }
    void TearDown() override {
        m_client.reset();
        MainFormFixture::TearDown();
    }

    static QAccessibleInterface* accessible(QObject* object) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
        EXPECT_TRUE(face) << nameOf(qobject_cast<QWidget*>(object)).toStdString();
        return face;
    }
    static QString spokenName(QObject* object) {
        QAccessibleInterface* face = accessible(object);
        return face ? face->text(QAccessible::Name) : QString();
    }

    // Every shown button of the window.
    static QList<QWidget*> shownButtons(QWidget* window) {
        QList<QWidget*> buttons;
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            if (button->isVisibleTo(window)) buttons << button;
        return buttons;
    }

    // Every shown button of the window, and every control Tab stops at from the focused one on.
    static QList<QWidget*> reachableControls(QWidget* window) {
        QList<QWidget*> controls = shownButtons(window);
        QWidget* start = QApplication::focusWidget();
        if (start && start->window() == window && !controls.contains(start)) controls << start;
        for (int i = 0; i < 60 && start; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!now || now == start || now->window() != window) break;
            if (!controls.contains(now)) controls << now;
        }
        return controls;
    }

    // The controls among them that a screen reader cannot name.
    static QStringList unnamed(const QList<QWidget*>& controls) {
        QStringList names;
        for (QWidget* control : controls)
            if (spokenName(control).trimmed().isEmpty()) names << nameOf(control);
        return names;
    }

    // The Options dialog's reachable controls, page by page as the user shows each page.
    static QList<QWidget*> reachableOptionControls(TOptions* dialog) {
        QList<QWidget*> controls;
        QTabBar* tabs = dialog->ThePages->tabBar();
        for (int page = 0; page < tabs->count(); ++page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
            EXPECT_EQ(dialog->ThePages->currentIndex(), page);
            for (QWidget* control : reachableControls(dialog))
                if (!controls.contains(control)) controls << control;
        }
        return controls;
    }

private:
    std::unique_ptr<testsupport::AccessibilityClient> m_client;
};

} // namespace

// Would catch: a glyph-only tool button (Copy, Cut, Paste, or one added later) or a menu button
// that a screen reader announces as a nameless button, or an icon button named other than its hint.
TEST_F(AccessibilityTest, EveryButtonOfTheMainWindowHasAName) {
    const QList<QWidget*> buttons = shownButtons(MainForm);
    EXPECT_GE(buttons.size(), 22); // eight menu buttons and fourteen tool buttons
    EXPECT_EQ(unnamed(buttons), QStringList());

    const std::pair<QWidget*, QString> expected[] = {
        {MainForm->RxSpeedButton1, "New"},
        {MainForm->RxSpeedButton5, "Click to undo the last change."},
        {MainForm->RxSpeedButton7, "Copy text"},
        {MainForm->RxSpeedButton8, "Cut text"},
        {MainForm->RxSpeedButton9, "Paste text"},
        {MainForm->RxSpeedButton14, "Click Here to run a Windows/Dos programm/command."},
        {MainForm->mn1, "File"},
        {MainForm->mn8, "Help"},
    };
    for (const auto& [button, name] : expected)
        EXPECT_EQ(spokenName(button), name) << nameOf(button).toStdString();
}

// Would catch: the menu buttons announced as plain buttons (a client cannot tell that they open a
// menu), or their popup state not following the menu.
TEST_F(AccessibilityTest, MenuButtonsAreMenuItemsThatOpenAMenu) {
    for (QToolButton* button : {MainForm->mn1, MainForm->mn2, MainForm->mn3, MainForm->mn4, MainForm->mn5,
                                MainForm->mn6, MainForm->mn7, MainForm->mn8}) {
        QAccessibleInterface* face = accessible(button);
        ASSERT_TRUE(face);
        EXPECT_EQ(face->role(), QAccessible::MenuItem) << nameOf(button).toStdString();
        EXPECT_TRUE(face->state().hasPopup) << nameOf(button).toStdString();
        EXPECT_FALSE(face->state().expanded) << nameOf(button).toStdString();
    }
    QAccessibleInterface* edit = accessible(MainForm->mn2);
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->text(QAccessible::Accelerator),
              QKeySequence(Qt::ALT | Qt::Key_E).toString(QKeySequence::NativeText));
    withDroppedMenu(MainForm->mn2, [edit](QMenu* menu) {
        EXPECT_EQ(menu, MainForm->Edit1->menu());
        EXPECT_TRUE(edit->state().expanded);
    });
    EXPECT_FALSE(edit->state().expanded);

    // A screen reader's "show menu" drops the menu down as a click does.
    ASSERT_TRUE(edit->actionInterface());
    EXPECT_TRUE(
        edit->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
    // The menu runs its own event loop: it is looked for, and closed, from inside that loop.
    bool dropped = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&dropped] {
        if (QApplication::activePopupWidget() != MainForm->Edit1->menu()) return;
        dropped = true;
        MainForm->Edit1->menu()->close();
    });
    poll.start(10);
    edit->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(QTest::qWaitFor([&dropped] { return dropped && !QApplication::activePopupWidget(); }));
}

// Would catch: the document's state shown only by the shape's colour.
TEST_F(AccessibilityTest, StatusShapeSaysWhetherTheDocumentIsSaved) {
    EXPECT_EQ(spokenName(MainForm->StatusPanel), "The file is saved.");
    type("x");
    EXPECT_EQ(spokenName(MainForm->StatusPanel), "The file has not been saved.");
    EXPECT_EQ(statusColour(), kRed);
    // The hint stays what the shape offers on a click.
    QAccessibleInterface* face = accessible(MainForm->StatusPanel);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->text(QAccessible::Description),
              "Click Here to learn more about the current file status.");
}

// Would catch: the Go To list or its fields without a name, or named after something else than the
// label the user reads beside them.
TEST_F(AccessibilityTest, GoToControlsAreNamedAfterTheirLabels) {
    type("enough text to go somewhere");
    ModalDriver driver;
    driver.on<TGoTo>("go to", [this](TGoTo* d) {
        EXPECT_EQ(spokenName(d->ThePos), "Locations:");
        EXPECT_EQ(spokenName(d->Custom), "Location:");
        EXPECT_EQ(unnamed(reachableControls(d)), QStringList());
        d->LumarestButton2->click();
    });
    choose({MainForm->Edit1, MainForm->Goto1});
    EXPECT_TRUE(driver.waitDone());
}

// Would catch: an Options field without a name, a field named after its group box ("Edit
// Font/Colours" for both colours), or a field inside a sentence named after half of it.
TEST_F(AccessibilityTest, OptionsControlsAreNamedAfterTheirLabels) {
    ModalDriver driver;
    driver.on<TOptions>("options", [this](TOptions* d) {
        const std::pair<QWidget*, QString> expected[] = {
            {d->EO_TabStops, "When I press TAB insert characters."},
            {d->EO_UndoRedoLimit, "Undo and Redo Limits:"},
            {d->FO_FontName, "Font Name:"},
            {d->FO_FontSize, "Font Size:"},
            {d->FO_BackgroundColor, "Background Colour:"},
            {d->FO_FontColour, "Font Colour:"},
            {d->BO_BackupExt, "Backup Extention:"},
            {d->BO_BackupEvery, "Backup every secconds."},
            {d->TDO_TimeFormat, "Time Format:"},
            {d->MO_CustomFolder, "Custom User Directory:"},
            {d->EO_WordWrap, "Enable Word Wrap on Startup"},
            {d->LumarestButton1, "OK"},
        };
        for (const auto& [control, name] : expected)
            EXPECT_EQ(spokenName(control), name) << nameOf(control).toStdString();
        EXPECT_EQ(unnamed(reachableOptionControls(d)), QStringList());
        d->LumarestButton3->click();
    });
    choose({MainForm->Options1, MainForm->LumarestNotepadOptions1});
    EXPECT_TRUE(driver.waitDone());
}
