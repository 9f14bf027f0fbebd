#pragma once
// A running main window over a temporary program folder, driven as the user drives it: menu items
// and tool buttons clicked, shortcut keys pressed, the real dialogs and boxes answered.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QRadioButton>
#include <QTest>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "dialogs/Form_overwritefile.h"
#include "platform/DriveType.h"
#include "platform/RichEdit.h"
#include "platform/Shape.h"
#include "settings/Unit_options.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace filecommandstest {

inline const QColor kGreen(0, 128, 0);
inline const QColor kRed(255, 0, 0);
inline const QColor kBlue(0, 0, 255);

inline const QString kSaveQuestionCaption = "Save before you continue?";

class FileCommandsFixture : public testsupport::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        m_savedCurrent = QDir::currentPath();
        QDir::setCurrent(workFolder());
        // The work folder counts as a local disk whatever the machine mounts at /tmp, so backups
        // are written.
        const QString table =
            writeFile(homeFolder() + "/mountinfo", "28 1 0:40 / / rw - ext4 /dev/vda rw\n");
        lumarest::setMountTableFile(table);
        FileHistory = OpenHistory("History");
        new TMainForm; // sets MainForm
        MainForm->show();
        QApplication::setActiveWindow(MainForm);
        editor()->setFocus();
        QApplication::processEvents();
    }

    void TearDown() override {
        delete MainForm;
        MainForm = nullptr;
        delete FileHistory;
        FileHistory = nullptr;
        QGuiApplication::clipboard()->clear();
        lumarest::setMountTableFile(QString());
        QDir::setCurrent(m_savedCurrent);
        ProgramFixture::TearDown();
    }

    static lumarest::RichEdit* editor() { return MainForm->MainCtrl; }
    static void type(const QString& text) { QTest::keyClicks(editor(), text); }
    // A shortcut key pressed in the editor, as the user presses it.
    // The main window is made active first, as it is again for the user once a dialog above it
    // has closed.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
        QApplication::setActiveWindow(MainForm);
        editor()->setFocus();
        QTest::keyClick(editor(), key, modifiers);
    }
    static QColor statusColour() { return MainForm->StatusPanel->brushColor(); }
    static QString caption() { return MainForm->windowTitle(); }

    // Opens a menu (running its opening handler, as a click on it does) and closes it again.
    static void openMenu(QAction* item) {
        QMenu* menu = item->menu();
        ASSERT_TRUE(menu);
        menu->popup(MainForm->mapToGlobal(QPoint(0, 0)));
        QApplication::processEvents();
        menu->hide();
    }

    // Types a name over the one in a file dialog's name field and presses Enter, as the user
    // confirms a file. The dialog is made active first, as it is again for the user once a question
    // above it has closed (the test's window system does not do that by itself).
    static void chooseFile(QFileDialog* dialog, const QString& path) {
        typeFileName(dialog, QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
    }
    // The same with the name typed as it is, relative to the folder the dialog shows.
    static void typeFileName(QFileDialog* dialog, const QString& folder, const QString& typed) {
        dialog->setDirectory(folder);
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_TRUE(nameField);
        QApplication::setActiveWindow(dialog);
        nameField->setFocus();
        nameField->selectAll();
        QTest::keyClicks(nameField, typed);
        ASSERT_EQ(nameField->text(), typed);
        QTest::keyClick(nameField, Qt::Key_Return);
    }

    // A document on disk, opened through the document layer. A question on the way fails the test
    // instead of hanging it.
    QString openDocument(const QString& name, const QByteArray& bytes) {
        const QString path = writeFile(workFolder() + name, bytes);
        testsupport::ModalDriver noQuestion(1000);
        EXPECT_TRUE(OpenDocumentFile(path));
        return path;
    }

    // Drops whatever the previous round of a test left in the editor: a new, empty document.
    static void startOver() {
        testsupport::ModalDriver driver;
        if (GetDocumentState() != DocumentSaved) driver.pressOnBox(IDNO);
        EXPECT_TRUE(NewDocument());
        EXPECT_TRUE(driver.waitDone());
    }

    static QStringList folderEntries(const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    }

private:
    QString m_savedCurrent;
};

} // namespace filecommandstest
