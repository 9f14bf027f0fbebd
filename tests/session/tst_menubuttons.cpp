// The flat menu buttons under a real mouse: raised while the mouse is over one, flat again once
// the mouse has gone, however it left the menu.
#include "SessionFixture.h"

using namespace sessiontest;

namespace {

class MenuButtonsTest : public SessionFixture {
protected:
    // The part of the window's picture inside the region.
    QImage shown(WindowId window, const QRect& region) { return session().grab(window).copy(region); }
};

// Places in the main window's coordinates: the "&File" button at the top left, its menu dropped
// under it with "More New..." as its second item, and that item's submenu to the right of the menu.
const QRect kFileButton(0, 0, 38, 26);
const QPoint kOnFileButton(15, 12);
const QPoint kOnMoreNew(70, 54);
const QRect kInFileMenu(60, 90, 60, 30);
const QPoint kInMoreNewSubmenu(330, 60);
const QRect kInSubmenu(300, 70, 60, 30);

} // namespace

// Would catch: the "&File" button left drawn raised after its menu closed, when the mouse went
// from the menu into a submenu and out of it (Qt's record of the widget the mouse was last in points
// into the submenu, so the button is never told that the mouse left it).
TEST_F(MenuButtonsTest, MenuButtonIsFlatAgainAfterTheMouseLeftThroughASubmenu) {
    ASSERT_TRUE(startProgram());
    const WindowId main = activeWindowNamed("Lumarest Notepad");
    ASSERT_NE(main, 0u);
    const QRect area = session().geometry(main);
    const QPoint inEditor(area.width() / 2, area.height() / 2);

    session().moveMouse(main, inEditor);
    const QImage before = session().grab(main);
    ASSERT_FALSE(before.isNull());
    const QImage flat = before.copy(kFileButton);
    session().moveMouse(main, kOnFileButton);
    ASSERT_TRUE(session().waitUntil([&] { return shown(main, kFileButton) != flat; },
                                    "the File button is raised under the mouse"));

    session().click(main, kOnFileButton);
    ASSERT_TRUE(session().waitUntil([&] { return shown(main, kInFileMenu) != before.copy(kInFileMenu); },
                                    "the File menu shows"));
    session().moveMouse(main, kOnMoreNew);
    ASSERT_TRUE(session().waitUntil([&] { return shown(main, kInSubmenu) != before.copy(kInSubmenu); },
                                    "the More New submenu shows"));
    session().moveMouse(main, kInMoreNewSubmenu);
    // Out of the submenu onto the editor, whose click closes the menus.
    session().click(main, inEditor);
    ASSERT_TRUE(session().waitUntil([&] { return shown(main, kInFileMenu) == before.copy(kInFileMenu); },
                                    "the menus close"));

    EXPECT_TRUE(session().waitUntil([&] { return shown(main, kFileButton) == flat; },
                                    "the File button is drawn flat again"));
}
