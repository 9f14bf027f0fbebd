#pragma once
// A running main window over a temporary program folder, for the editing commands: menu items
// clicked in their menus, shortcut keys pressed in the editor, the real dialogs and boxes answered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QTest>
#include <vector>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "platform/RichEdit.h"
#include "settings/Unit_options.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

namespace editingtest {

class EditingFixture : public testsupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        FileHistory = OpenHistory("History");
        // Undo is off while no limit is stored.
        WriteIntSetting("Undo and Redo Limit", 100);
        QGuiApplication::clipboard()->clear();
        new TMainForm; // sets MainForm
        MainForm->show();
        activateMainWindow();
    }

    void TearDown() override {
        delete MainForm;
        MainForm = nullptr;
        delete FileHistory;
        FileHistory = nullptr;
        QGuiApplication::clipboard()->clear();
        ProgramFixture::TearDown();
    }

    static lumarest::RichEdit* editor() { return MainForm->MainCtrl; }
    // The window back in front with the editor focused, as after the user closed a box (the
    // offscreen platform has no window manager that gives the activation back).
    static void activateMainWindow() {
        QApplication::setActiveWindow(MainForm);
        editor()->setFocus();
        QApplication::processEvents();
    }
    static QClipboard* clipboard() { return QGuiApplication::clipboard(); }
    static void type(const QString& text) { QTest::keyClicks(editor(), text); }
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QTest::keyClick(editor(), key, modifiers);
    }
    static void select(int start, int length) {
        editor()->setSelStart(start);
        editor()->setSelLength(length);
    }

    static bool isAvailable(QAction* item) { return item->isVisible() && item->isEnabled(); }

    // Drops down the menu of the first item (its opening handler runs, as a click on it does) and
    // leaves it open for the test to look at.
    static QMenu* dropDown(QAction* menuItem) {
        QMenu* menu = menuItem->menu();
        EXPECT_TRUE(menu);
        if (!menu) return nullptr;
        menu->popup(MainForm->mapToGlobal(QPoint(40, 40)));
        QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
        return menu;
    }

    static void closeMenus() {
        while (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();
            QApplication::processEvents();
        }
    }

    // Drops down a menu and clicks through its submenus as the user does, running every opening
    // handler on the way: {Edit1, FindTools1} leaves "Find Tools..." open. Returns the last menu.
    static QMenu* openMenus(const std::vector<QAction*>& path) {
        QMenu* menu = dropDown(path.front());
        for (size_t i = 1; menu && i < path.size(); ++i) {
            QAction* item = path[i];
            EXPECT_TRUE(isAvailable(item)) << item->objectName().toStdString() << " is not available";
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
            menu = item->menu();
            const bool open = menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
            EXPECT_TRUE(open) << item->objectName().toStdString() << " did not open";
            if (!open) return nullptr;
        }
        return menu;
    }

    // Clicks an item through its menus: {Edit1, mnCase, Uppercase1} drops down Edit, opens
    // "Case..." and clicks "Upper case". Fails the test when the item cannot be clicked.
    static void choose(const std::vector<QAction*>& path) {
        QMenu* menu = openMenus(std::vector<QAction*>(path.begin(), path.end() - 1));
        QAction* item = path.back();
        if (menu && isAvailable(item) && !menu->actionGeometry(item).isEmpty()) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        } else {
            ADD_FAILURE() << item->objectName().toStdString() << " cannot be clicked";
        }
        closeMenus();
        QApplication::processEvents();
    }

    // Types a name into a file dialog's name field and presses Enter, as the user confirms a file.
    static void chooseFile(QFileDialog* dialog, const QString& path) {
        dialog->setDirectory(QFileInfo(path).absolutePath());
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nameField);
        nameField->clear();
        QTest::keyClicks(nameField, QFileInfo(path).fileName());
        QTest::keyClick(nameField, Qt::Key_Return);
    }
};

} // namespace editingtest
