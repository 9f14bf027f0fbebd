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

#include "support/MainWindowFixture.h"

namespace editingtest {

class EditingFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        // Undo is off while no limit is stored.
        WriteIntSetting("Undo and Redo Limit", 100);
        openWindow();
    }
};

} // namespace editingtest
