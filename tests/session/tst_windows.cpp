// The program's windows as the window manager of a real desktop sees them: their captions, which
// one is active, which covers which, and where typed keys land after dialogs close.
#include "SessionFixture.h"

using namespace sessiontest;

namespace {

class WindowsTest : public SessionFixture {
protected:
    // The position of a window in the stacking order (higher is nearer the top); -1 when absent.
    int stackingPosition(WindowId window) {
        const auto windows = session().windows();
        for (int i = 0; i < windows.size(); ++i)
            if (windows[i].id == window) return i;
        return -1;
    }
};

} // namespace

// Would catch: a caption with anything added to it (the application's name appended by the
// toolkit), in the main window named and untitled, a dialog or a message box.
TEST_F(WindowsTest, CaptionsAreExactlyTheProgramsOwn) {
    const QString notes = writeFile(workFolder() + "notes.txt", "some notes\r\n");
    ASSERT_TRUE(startProgram({notes}));
    const WindowId main = activeWindowNamed("notes.txt  - Lumarest Notepad");
    ASSERT_NE(main, 0u);

    session().key("ctrl+g");
    const WindowId goTo = activeWindowNamed("Go to location");
    ASSERT_NE(goTo, 0u);
    session().key("Escape");
    ASSERT_TRUE(session().waitForWindowGone(goTo));

    ASSERT_TRUE(session().waitForActive(main));
    session().key("ctrl+n"); // the document is unchanged: no question, a new untitled document
    ASSERT_NE(activeWindowNamed("Lumarest Notepad"), 0u);

    session().key("ctrl+b"); // an untitled document has no backup
    const WindowId box = activeWindowNamed("No file name selected!");
    ASSERT_NE(box, 0u);
    session().key("Return");
    EXPECT_TRUE(session().waitForWindowGone(box));
}

// Would catch: keys going nowhere (or into the document) after a file dialog and a message box
// closed, because the main window was not active again or its focus was not back in the editor.
TEST_F(WindowsTest, MainWindowTakesItsShortcutsAfterDialogsClose) {
    const QString other = writeFile(workFolder() + "other.txt", "other\r\n");
    const QString saved = workFolder() + "saved.txt";
    ASSERT_TRUE(startProgram());
    const WindowId main = activeWindowNamed("Lumarest Notepad");
    ASSERT_NE(main, 0u);
    session().type("hello");

    session().key("ctrl+o");
    ASSERT_NE(activeWindowNamed(kOpenDialog), 0u);
    session().type(other);
    session().key("Return");
    // The typed text is not saved: the program asks first; Escape cancels the opening.
    const WindowId question = activeWindowNamed("Save before you continue?");
    ASSERT_NE(question, 0u);
    session().key("Escape");
    ASSERT_TRUE(session().waitForWindowGone(question));
    ASSERT_TRUE(session().waitForActive(main));

    // Alt+F drops the File menu; "a" is its "Save document &As".
    session().key("alt+f");
    session().key("a");
    ASSERT_NE(activeWindowNamed(kSaveDialog), 0u);
    session().type(saved);
    session().key("Return");
    ASSERT_NE(activeWindowNamed("saved.txt  - Lumarest Notepad"), 0u);
    EXPECT_TRUE(waitForFileContents(saved, "hello"));
}

// Would catch: the project manager (a tool window) covering a modal dialog of the program, or
// dropping below the main window.
TEST_F(WindowsTest, ToolWindowStaysAboveTheMainWindowAndUnderDialogs) {
    ASSERT_TRUE(startProgram());
    const WindowId main = activeWindowNamed("Lumarest Notepad");
    ASSERT_NE(main, 0u);
    session().key("F2");
    const WindowId projects = session().waitForWindow("Project Manager");
    ASSERT_NE(projects, 0u);
    ASSERT_TRUE(session().waitUntil([&] { return stackingPosition(projects) > stackingPosition(main); },
                                    "the project manager is above the main window"));

    ASSERT_TRUE(session().waitForActive(main));
    session().key("ctrl+h");
    const WindowId history = activeWindowNamed("Manager History");
    ASSERT_NE(history, 0u);
    EXPECT_GT(stackingPosition(history), stackingPosition(projects));

    // A click on the tool window does not bring it over the dialog.
    const QRect area = session().geometry(projects);
    session().click(projects, QPoint(area.width() / 2, area.height() / 2));
    EXPECT_TRUE(session().waitUntil(
        [&] {
            return session().activeWindow() == history &&
                   stackingPosition(history) > stackingPosition(projects);
        },
        "the history manager is active and above the project manager"));

    session().key("Escape");
    ASSERT_TRUE(session().waitForWindowGone(history));
    EXPECT_GT(stackingPosition(projects), stackingPosition(main));
}
