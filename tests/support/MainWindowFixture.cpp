/*
 * Drives the real main window through Qt's test input. Keys go to the editor or to the focused
 * widget, menus pop up at a fixed point in the window and their items are clicked at their
 * centres, and file dialogs are filled in by typing into their name field. SetUp loads the
 * program-wide lists after the base fixture has run; TearDown deletes the window before those
 * lists, then restores the mount table and the current folder. release() and MenuTyper are local
 * helpers.
 */
#include "support/MainWindowFixture.h"

#include <QAction>
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>

#include "platform/DriveType.h"
#include "platform/Shape.h"

namespace testsupport {
namespace {
// Deletes the object and sets the pointer to null, so a second release is a no-op and the next
// test's loaders start from null.
template <typename T> void release(T*& object) {
    delete object;
    object = nullptr;
}

// Types keys into the menus as each one drops down: the first key into the first menu to open,
// the next into the next menu (a submenu the first key opened), and so on. Started before the key
// that drops the first menu down, since a menu holds the keyboard until it closes.
class MenuTyper {
public:
    // Polls every 20 ms; the timer only fires while something runs the event loop, such as the key
    // click that opens a menu or the wait that follows it.
    explicit MenuTyper(QList<Qt::Key> keys) : m_keys(std::move(keys)) {
        m_timer.setInterval(20);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }
    bool done() const { return m_keys.isEmpty(); }

private:
    void poll() {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // Each menu gets exactly one key: with keys {F, U}, the Edit menu gets F; the submenu that
        // F opens is then a different popup and gets U. The QPointer turns null when a menu is
        // deleted.
        if (m_keys.isEmpty() || !menu || !menu->isVisible() || menu == m_lastMenu) return;
        m_lastMenu = menu;
        // Taking the key off the list is what makes done() true after the last one.
        QTest::keyClick(menu, m_keys.takeFirst());
    }

    QList<Qt::Key> m_keys;
    QPointer<QMenu> m_lastMenu;
    QTimer m_timer;
};
} // namespace

// The base fixture comes first, since the loaders read its program folder; each ASSERT ends SetUp
// at the first loader that fails.
void MainWindowFixture::SetUp() {
    ProgramFixture::SetUp();
    ASSERT_TRUE(LoadMenuLists());
    ASSERT_TRUE(LoadHistories());
    ASSERT_TRUE(OpenEmailAccountsIni());
    // Clearing the clipboard keeps an earlier test's contents from showing up in this one.
    clipboard()->clear();
}

void MainWindowFixture::TearDown() {
    // The window and the tool windows go before the lists and histories are deleted.
    closeWindow();
    // Nothing of this test's program folder may reach the next test.
    release(FileHistory);
    release(RunProgramsHistory);
    release(RunCommandLinesHistory);
    release(RunWorkingDirsHistory);
    release(OpenWithList);
    release(MyToolsList);
    release(EmailAccountsIni);
    clipboard()->clear();
    // Passes an empty name, so a table set by useMountTable does not reach the next test.
    lumarest::setMountTableFile(QString());
    // The current folder is restored only if workInWorkFolder() saved it.
    if (!m_savedCurrent.isNull()) QDir::setCurrent(m_savedCurrent);
    ProgramFixture::TearDown();
}

void MainWindowFixture::workInWorkFolder() {
    // Saves only on the first call, so calling twice still restores the folder from before the
    // first call.
    if (m_savedCurrent.isNull()) m_savedCurrent = QDir::currentPath();
    QDir::setCurrent(workFolder());
}

void MainWindowFixture::useMountTable(const QByteArray& extraLines) {
    // One line marks "/" as an ext4 mount; extraLines follow after its newline, so each of them
    // needs its own newline.
    const QString table =
        writeFile(homeFolder() + "/mountinfo", "28 1 0:40 / / rw - ext4 /dev/vda rw\n" + extraLines);
    lumarest::setMountTableFile(table);
}

TMainForm* MainWindowFixture::openWindow() {
    auto* form = new TMainForm; // sets MainForm
    CreateToolWindows();
    form->show();
    activateMainWindow();
    // EXPECT rather than ASSERT, because a gtest ASSERT cannot stand in a function that returns a
    // value.
    EXPECT_TRUE(QTest::qWaitForWindowActive(form));
    return form;
}

void MainWindowFixture::closeWindow() {
    // MainForm is set to null afterwards, so closing twice is harmless: delete on a null pointer
    // does nothing.
    FreeToolWindows();
    delete MainForm;
    MainForm = nullptr;
}

void MainWindowFixture::activateMainWindow() {
    QApplication::setActiveWindow(MainForm);
    editor()->setFocus();
    // Lets the activation and focus events arrive before the test goes on.
    QApplication::processEvents();
}

QClipboard* MainWindowFixture::clipboard() {
    return QGuiApplication::clipboard();
}

QColor MainWindowFixture::statusColour() {
    return MainForm->StatusPanel->brushColor();
}

// A times value of zero or less types nothing.
void MainWindowFixture::typeKey(Qt::Key key, int times) {
    for (int i = 0; i < times; ++i)
        QTest::keyClick(editor(), key);
}

void MainWindowFixture::press(Qt::Key key, Qt::KeyboardModifiers modifiers) {
    // Activation and focus are set again on every press, because a dialog that closed since the
    // last one may have kept them.
    QApplication::setActiveWindow(MainForm);
    editor()->setFocus();
    QTest::keyClick(editor(), key, modifiers);
}

void MainWindowFixture::typeMenuKeys(QToolButton* menuButton, Qt::Key menuKey, const QList<Qt::Key>& itemKeys) {
    // The spy is made before the key is pressed, so a release during the press is not missed; the
    // typer is made before it too, as MenuTyper requires.
    MenuTyper typer(itemKeys);
    QSignalSpy buttonUp(menuButton, &QAbstractButton::released);
    press(menuKey, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return typer.done(); }, 10000));
    // A button pressed by its key comes up a moment after its menu closed and takes no key
    // until then; a user's next key comes later than that.
    EXPECT_TRUE(!buttonUp.isEmpty() || buttonUp.wait(10000));
}

void MainWindowFixture::select(int start, int length) {
    editor()->setSelStart(start);
    editor()->setSelLength(length);
}

void MainWindowFixture::pressIn(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QApplication::setActiveWindow(window);
    QTest::keyClick(QApplication::focusWidget(), key, modifiers);
}

// The starting widget is not listed. With focus on A and the Tab order A, B, C, the result is {B,
// C}. The walk also ends when focus leaves the window or is lost, and after 40 steps at most.
QStringList MainWindowFixture::tabWalk(QWidget* window) {
    QStringList visited;
    QWidget* start = QApplication::focusWidget();
    for (int i = 0; i < 40; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QWidget* now = QApplication::focusWidget();
        if (!now || now == start || now->window() != window) break;
        visited << nameOf(now);
    }
    return visited;
}

QString MainWindowFixture::nameOf(QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QStringList MainWindowFixture::namesOf(const QList<QWidget*>& widgets) {
    QStringList names;
    for (QWidget* widget : widgets) names << nameOf(widget);
    return names;
}

// Selecting all first makes the first key replace the old text; for an empty text, Delete removes
// the selection.
void MainWindowFixture::typeOver(QLineEdit* field, const QString& text) {
    field->setFocus();
    field->selectAll();
    if (text.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
    for (const QChar c : text) {
        // For example, "é" (U+00E9, above 127) is sent as a committed input-method string; ASCII
        // letters go through as key clicks.
        if (c.unicode() < 128) {
            QTest::keyClick(field, c.toLatin1());
            continue;
        }
        // Letters the keyboard has no key for come from an input method.
        QInputMethodEvent composed;
        composed.setCommitString(c);
        QApplication::sendEvent(field, &composed);
    }
}

QString MainWindowFixture::openDocument(const QString& name, const QByteArray& bytes) {
    const QString path = writeFile(workFolder() + name, bytes);
    // While this driver lives, no step is scripted: any modal window that shows up is failed and
    // closed after about one second.
    ModalDriver noQuestion(1000);
    EXPECT_TRUE(OpenDocumentFile(path));
    return path;
}

QStringList MainWindowFixture::folderEntries(const QString& folder) {
    // Names only, hidden and system entries included, "." and ".." left out.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool MainWindowFixture::isAvailable(QAction* item) {
    return item->isVisible() && item->isEnabled();
}

QMenu* MainWindowFixture::dropDown(QAction* menuItem) {
    QMenu* menu = menuItem->menu();
    EXPECT_TRUE(menu) << menuItem->objectName().toStdString() << " has no menu";
    if (!menu) return nullptr;
    // Pops the menu up at (40, 40) in the window and waits up to 2 s for it to show; an item
    // without a menu fails and returns null.
    menu->popup(MainForm->mapToGlobal(QPoint(40, 40)));
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000));
    return menu;
}

void MainWindowFixture::openMenu(QAction* menuItem) {
    if (QMenu* menu = dropDown(menuItem)) menu->hide();
}

void MainWindowFixture::closeMenus() {
    // Closes the topmost popup, then lets events run so that the next one up becomes the active
    // popup.
    while (QWidget* popup = QApplication::activePopupWidget()) {
        popup->close();
        QApplication::processEvents();
    }
}

// path must not be empty; an item that is not available is reported but still clicked.
QMenu* MainWindowFixture::openMenus(const std::vector<QAction*>& path) {
    QMenu* menu = dropDown(path.front());
    for (size_t i = 1; menu && i < path.size(); ++i) {
        QAction* item = path[i];
        EXPECT_TRUE(isAvailable(item)) << item->objectName().toStdString() << " is not available";
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        menu = item->menu();
        // The submenu must open within 2 s, or the walk stops with a failure and null.
        const bool open = menu && QTest::qWaitFor([menu] { return menu->isVisible(); }, 2000);
        EXPECT_TRUE(open) << item->objectName().toStdString() << " did not open";
        if (!open) return nullptr;
    }
    return menu;
}

void MainWindowFixture::choose(const std::vector<QAction*>& path) {
    // path needs at least two entries, because everything but the last item is passed to
    // openMenus().
    QMenu* menu = openMenus(std::vector<QAction*>(path.begin(), path.end() - 1));
    QAction* item = path.back();
    // An item that is hidden, disabled, or has an empty rectangle in its menu gives a failure
    // instead of a click.
    if (menu && isAvailable(item) && !menu->actionGeometry(item).isEmpty()) {
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    } else {
        ADD_FAILURE() << item->objectName().toStdString() << " cannot be clicked";
    }
    // Menus are closed on both branches, so a failed choice leaves no popup behind.
    closeMenus();
    QApplication::processEvents();
}

void MainWindowFixture::chooseFile(QFileDialog* dialog, const QString& path) {
    // Splits the path into its folder and its file name.
    typeFileName(dialog, QFileInfo(path).absolutePath(), QFileInfo(path).fileName());
}

void MainWindowFixture::typeFileName(QFileDialog* dialog, const QString& folder, const QString& typed) {
    dialog->setDirectory(folder);
    // "fileNameEdit" is the object name of Qt's own name field, so this only works with Qt's
    // non-native dialog.
    auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
    ASSERT_TRUE(nameField);
    // The dialog in front, as it is again for the user once a question above it has closed (the
    // offscreen platform does not do that by itself).
    QApplication::setActiveWindow(dialog);
    nameField->setFocus();
    nameField->selectAll();
    QTest::keyClicks(nameField, typed);
    // Makes sure the field holds exactly what was typed before Return confirms it.
    ASSERT_EQ(nameField->text(), typed);
    QTest::keyClick(nameField, Qt::Key_Return);
}

} // namespace testsupport
