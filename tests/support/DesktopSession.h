#pragma once
#include <QByteArray>
#include <QImage>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>

namespace testsupport {

// A desktop of its own for one test: an X server (Xvfb, on a display number free on the machine), the
// openbox window manager, and the program started there with a private home, private XDG folders
// and no session bus. The test drives it with real X key and mouse events (xdotool) and reads what
// the window manager knows (xprop): the windows it manages, their captions (_NET_WM_NAME), their
// stacking order and the active window (_NET_ACTIVE_WINDOW). Everything it started is stopped when
// it goes.
//
// Every wait polls for its condition with a generous time-out; a condition that never comes is a
// test failure, never a hang.
class DesktopSession {
public:
    using WindowId = quint32;
    struct Window {
        WindowId id = 0;
        QString caption;
    };

    // The session's files (home, XDG folders, the window manager's settings) live in folder.
    explicit DesktopSession(const QString& folder);
    ~DesktopSession();
    DesktopSession(const DesktopSession&) = delete;
    DesktopSession& operator=(const DesktopSession&) = delete;

    // Starts the X server and the window manager; false (with a test failure) when one cannot.
    bool start();
    // Starts a program on this desktop. Its environment is the session's, plus extra.
    bool startProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& extra = QProcessEnvironment());
    // The program's output so far (both channels), for failure messages.
    QByteArray programOutput();

    // The managed windows, from the bottom of the stacking order to the top.
    QList<Window> windows();
    QString caption(WindowId window);
    WindowId activeWindow();
    QRect geometry(WindowId window);
    // What the window shows (its pixels); a null image when it cannot be read.
    QImage grab(WindowId window);

    // Waits for a managed window with exactly this caption; 0 (with a test failure) on time-out.
    WindowId waitForWindow(const QString& caption);
    // Waits until the window is no longer managed (closed).
    bool waitForWindowGone(WindowId window);
    // Waits until this window is the active one.
    bool waitForActive(WindowId window);
    // Waits until the condition holds; the description names it in the failure message.
    bool waitUntil(const std::function<bool()>& condition, const QString& description);

    // X key events to whatever has the keyboard focus: xdotool key names separated by blanks
    // ("alt+f", "Tab Tab Return").
    void key(const QString& keys);
    // Types the text character by character.
    void type(const QString& text);
    // A left click at a point of the window (window coordinates).
    void click(WindowId window, QPoint at);
    // The mouse moved to a point of the window (window coordinates), no button pressed.
    void moveMouse(WindowId window, QPoint at);

    // What a failure message should show: the windows, the active one, the program's output.
    QString describe();

    // Milliseconds every wait allows.
    static constexpr int kTimeoutMs = 60000;

private:
    // Numbers from here up are tried; ordinary X servers and their tools start at 0 or 99.
    static constexpr int kFirstDisplay = 500;

    bool reserveDisplay();
    QByteArray run(const QString& program, const QStringList& arguments);
    QProcessEnvironment baseEnvironment() const;
    bool writeWindowManagerSettings();
    void stop(QProcess& process);

    QString m_folder;
    QString m_display;
    int m_displayLock = -1;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_program;
};

} // namespace testsupport
