#pragma once
// The real main window over a temporary program folder, driven as the user drives it: text typed
// into the editor, shortcut keys pressed, menus dropped down and their items clicked, names typed
// into the file dialogs.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QStringList>
#include <QTest>
#include <ostream>
#include <vector>

#include "Form_mainform.h"
#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "platform/RichEdit.h"
#include "settings/Unit_options.h"
#include "support/ModalDriver.h"
#include "support/ProgramFixture.h"

class QAction;
class QClipboard;
class QFileDialog;
class QLineEdit;
class QMenu;
class QToolButton;

// Failure messages show texts as texts.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace testsupport {

// The program-wide lists, histories and account file are opened as the start-up opens them; the
// window itself is made by openWindow(), so that a test can store the settings it starts with
// first. Tear-down deletes the window without its close query: each test decides what happens to
// its document.
class MainWindowFixture : public ProgramFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // The status shape's colours: saved, changed while untitled, changed since the last save.
    static inline const QColor kGreen{0, 128, 0};
    static inline const QColor kRed{255, 0, 0};
    static inline const QColor kBlue{0, 0, 255};

    // The work folder as the current folder until tear-down, as for a user who started the
    // program there.
    void workInWorkFolder();
    // Mounts as the drive checks see them: the root on a local disk, so the work folder counts as
    // one whatever the machine mounts at /tmp, plus the given lines (mountinfo form).
    void useMountTable(const QByteArray& extraLines = QByteArray());

    // Creates and shows the window with the settings stored so far, active with the editor focused,
    // and the hidden tool windows the start-up makes with it.
    static TMainForm* openWindow();
    // Deletes the window and the tool windows, if they are open.
    static void closeWindow();
    // The window back in front with the editor focused, as after the user closed a box above it
    // (the offscreen platform has no window manager that gives the activation back).
    static void activateMainWindow();

    static lumarest::RichEdit* editor() { return MainForm->MainCtrl; }
    static QClipboard* clipboard();
    static QColor statusColour();
    static QString caption() { return MainForm->windowTitle(); }

    static void type(const QString& text) { QTest::keyClicks(editor(), text); }
    // A key without modifiers typed into the editor, as often as asked.
    static void typeKey(Qt::Key key, int times = 1);
    // A shortcut key pressed in the editor, with its window in front as it is for the user.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier);
    static void select(int start, int length);
    // Types into a field as the user does: clicked into, its text selected and typed over (an
    // empty text deletes it); letters beyond ASCII come as an input method gives them.
    static void typeOver(QLineEdit* field, const QString& text);

    // A document on disk, opened through the document layer. A question on the way fails the test
    // instead of hanging it.
    QString openDocument(const QString& name, const QByteArray& bytes);
    static QStringList folderEntries(const QString& folder);

    // Visible and enabled: what the user can click.
    static bool isAvailable(QAction* item);
    // Drops down the menu of an item (its opening handler runs, as a click on it does) and leaves
    // it open for the test to look at.
    static QMenu* dropDown(QAction* menuItem);
    // The same, closed again: for the states its opening handler sets.
    static void openMenu(QAction* menuItem);
    static void closeMenus();
    // Drops down a menu and clicks through its submenus as the user does, running every opening
    // handler on the way: {Edit1, FindTools1} leaves "Find Tools..." open. Returns the last menu.
    static QMenu* openMenus(const std::vector<QAction*>& path);
    // Clicks an item through its menus: {Edit1, mnCase, Uppercase1} drops down Edit, opens
    // "Case..." and clicks "Upper case". Fails the test when the item cannot be clicked.
    static void choose(const std::vector<QAction*>& path);

    // Alt plus a menu button's letter, then the letters of the items as each menu drops down, as
    // the user types them; returns once the menu button is up again.
    static void typeMenuKeys(QToolButton* menuButton, Qt::Key menuKey, const QList<Qt::Key>& itemKeys);
    // A key pressed at the focused widget of a window in front.
    static void pressIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
    // The widgets Tab visits from the focused one until it comes back to where it started, by
    // name (class name for those without one).
    static QStringList tabWalk(QWidget* window);
    static QString nameOf(QWidget* widget);
    static QStringList namesOf(const QList<QWidget*>& widgets);

    // Types a name over the one in a file dialog's name field and presses Enter, as the user
    // confirms a file.
    static void chooseFile(QFileDialog* dialog, const QString& path);
    // The same with the name typed as it is, relative to the folder the dialog shows.
    static void typeFileName(QFileDialog* dialog, const QString& folder, const QString& typed);

private:
    QString m_savedCurrent;
};

} // namespace testsupport
