// The Options menu and its dialogs driven from the keyboard alone, as a new user tries them: the
// menu keys, the focus at opening, Tab through each page, the page keys, Enter and Escape.
#include <QApplication>
#include <QCheckBox>
#include <QFontComboBox>
#include <QMenu>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include "OptionsDialogFixture.h"
#include "internet/Form_emailaccounts.h"
#include "internet/Form_enterproxysettings.h"
#include "internet/Unit_emailaccountmgr.h"
#include "internet/Unit_proxy.h"

using namespace optionstest;

namespace {

class OptionsKeyboardTest : public OptionsDialogFixture {
protected:
    // Alt plus the Options menu's letter, then the letters of the items.
    static void typeMenuKeys(Qt::Key menuKey, const QList<Qt::Key>& itemKeys) {
        MainWindowFixture::typeMenuKeys(MainForm->mn7, menuKey, itemKeys);
    }
};

} // namespace

// Would catch: the options dialog out of reach of Alt+O, L, opening with the focus elsewhere, a
// page key that does not show its page, or Tab wandering off the order the user reads.
TEST_F(OptionsKeyboardTest, OptionsDialogByKeysTabOrderAndPageKeys) {
    ModalDriver driver;
    driver.on<TOptions>("options", [](TOptions* d) {
        QApplication::setActiveWindow(d);
        EXPECT_EQ(QApplication::focusWidget(), d->EO_WordWrap);
        QWidget* tabs = d->ThePages->tabBar();
        const QList<QWidget*> buttonsAndTabs = {d->LumarestButton1, d->LumarestButton3, tabs};
        const struct {
            Qt::Key pageKey; // Key_unknown: the tab bar's Right arrow from the first page
            QWidget* page;
            QList<QWidget*> controls;
        } pages[] = {
            {Qt::Key_E,
             d->page_1,
             {d->EO_AutoURLS, d->EO_SelectionBar, d->EO_FileNameOnPrint, d->EO_SoundOnType, d->EO_Unicode,
              d->EO_TabStops, d->EO_UndoRedoLimit}},
            {Qt::Key_unknown,
             d->page_2,
             {d->FO_FontName, d->FO_FontSize, d->FO_UseWindowsClrs, d->FO_BackgroundColor, d->FO_FontColour,
              d->FO_UseWindowsWindowClrs}},
            {Qt::Key_B,
             d->pages_3,
             {d->BO_OnSave, d->BO_OnOpen, d->BO_OnTimer, d->BO_BackupExt, d->BO_BackupEvery}},
            {Qt::Key_T,
             d->page_4,
             {d->TDO_TimeFormat, d->LumarestButton4, d->TDO_DateFormat, d->LumarestButton5,
              d->LumarestButton6}},
            {Qt::Key_M,
             d->page_5,
             {d->MO_CustomFolder, d->MO_InheripPB, d->MO_HideDisMenuItems, d->Label18, d->Label19}},
        };
        // From the first control of page 1, Tab walks the rest of it, the buttons, the tabs.
        EXPECT_EQ(tabWalk(d), namesOf(pages[0].controls + buttonsAndTabs));
        for (const auto& page : pages) {
            SCOPED_TRACE(page.page->objectName().toStdString());
            if (page.pageKey == Qt::Key_unknown) {
                d->ThePages->setCurrentWidget(d->page_1);
                tabs->setFocus();
                pressIn(d, Qt::Key_Right);
            } else {
                d->ThePages->setCurrentWidget(d->page_5 == page.page ? d->page_1 : d->page_5);
                pressIn(d, page.pageKey, Qt::AltModifier);
            }
            EXPECT_EQ(d->ThePages->currentWidget(), page.page);
            tabs->setFocus();
            QList<QWidget*> expected = page.controls + buttonsAndTabs;
            if (page.page == d->page_1) expected.prepend(d->EO_WordWrap);
            expected.removeLast(); // the walk stops where it started: the tabs
            EXPECT_EQ(tabWalk(d), namesOf(expected));
        }
        d->LumarestButton3->click();
    });
    typeMenuKeys(Qt::Key_O, {Qt::Key_L});
    EXPECT_TRUE(driver.waitDone());
}

// Would catch: Enter not confirming or Escape not discarding what was changed by keys.
TEST_F(OptionsKeyboardTest, EnterIsOkAndEscapeIsCancel) {
    for (const Qt::Key closeKey : {Qt::Key_Escape, Qt::Key_Return}) {
        ModalDriver driver;
        driver.on<TOptions>("options", [closeKey](TOptions* dialog) {
            pressIn(dialog, Qt::Key_Space);
            EXPECT_TRUE(dialog->EO_WordWrap->isChecked());
            pressIn(dialog, closeKey);
        });
        typeMenuKeys(Qt::Key_O, {Qt::Key_L});
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(ReadBoolSetting("Word Wrap"), closeKey == Qt::Key_Return);
        EXPECT_EQ(editor()->wordWrap(), closeKey == Qt::Key_Return);
    }
}

// Would catch: the proxy dialog out of reach of Alt+O, M, P, opening without the focus in the
// server field, Tab skipping the port, or Enter not storing.
TEST_F(OptionsKeyboardTest, ProxySettingsByKeys) {
    ModalDriver driver;
    driver.on<TEnterProxySettings>("proxy", [](TEnterProxySettings* dialog) {
        EXPECT_EQ(QApplication::focusWidget(), dialog->ProxyServer);
        QApplication::setActiveWindow(dialog);
        QTest::keyClicks(dialog->ProxyServer, "gateway");
        pressIn(dialog, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialog->ProxyPort);
        QTest::keyClicks(dialog->ProxyPort, "8080");
        pressIn(dialog, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialog->LumarestButton1);
        pressIn(dialog, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), dialog->LumarestButton2);
        pressIn(dialog, Qt::Key_Tab);
        pressIn(dialog, Qt::Key_Return);
    });
    typeMenuKeys(Qt::Key_O, {Qt::Key_M, Qt::Key_P});
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(GetProxyServer(), "gateway");
    EXPECT_EQ(GetProxyPort(), 8080);
}

// Would catch: the accounts dialog out of reach of Alt+O, M, M, opening without the focus in the
// name field, or Tab not walking the fields top to bottom.
TEST_F(OptionsKeyboardTest, EmailAccountsByKeys) {
    ModalDriver driver;
    driver.on<TEditAccounts>("accounts", [](TEditAccounts* dialog) {
        EXPECT_EQ(QApplication::focusWidget(), dialog->an);
        QApplication::setActiveWindow(dialog);
        for (const char* text : {"Home", "mail.home.test", "me", "me@home.test", "Me Myself"}) {
            QTest::keyClicks(QApplication::focusWidget(), text);
            pressIn(dialog, Qt::Key_Tab);
        }
        EXPECT_EQ(QApplication::focusWidget(), dialog->btnAdd);
        pressIn(dialog, Qt::Key_A, Qt::AltModifier);
        // A button pressed by its key clicks a moment later.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->accounts->count() == 1; }, 10000));
        pressIn(dialog, Qt::Key_Escape);
    });
    typeMenuKeys(Qt::Key_O, {Qt::Key_M, Qt::Key_M});
    EXPECT_TRUE(driver.waitDone());
    QStringList names;
    ListAccounts(names);
    EXPECT_EQ(names, QStringList{"Home"});
    SetCurrentAccount("Home");
    EXPECT_EQ(ReadAccountValue(AccountKeySmtpServer), "mail.home.test");
    EXPECT_EQ(ReadAccountValue(AccountKeyLoginId), "me");
    EXPECT_EQ(ReadAccountValue(AccountKeyEmailAddress), "me@home.test");
    EXPECT_EQ(ReadAccountValue(AccountKeyHolder), "Me Myself");
}
