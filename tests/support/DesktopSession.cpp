/*
 * Reserves a display number by holding a lock on a per-number file, starts Xvfb and waits for it
 * to print its number, writes openbox's settings and theme, then starts openbox and waits until
 * the root window names a supporting window-manager window. Every query runs a short-lived xprop,
 * xdotool or import process on the session's display and parses its text output. Each wait is a
 * poll loop every kPollMs up to kTimeoutMs that fails the test with the windows, the active one
 * and the program's output. start must come first, because DISPLAY only exists once a number is
 * reserved.
 */
#include "support/DesktopSession.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace testsupport {
namespace {

// With kTimeoutMs at 60000, a wait checks its condition at most about 1200 times.
constexpr int kPollMs = 50;

// Click to focus and raise, as a desktop user expects (bound to the client, whose clicks the window
// manager passes on; a binding on the frame would keep them); one desktop.
const char* const kWindowManagerSettings = R"(<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <theme><name>Session</name></theme>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
    </context>
    <context name="Titlebar">
      <mousebind button="Left" action="Press"><action name="Focus"/><action name="Raise"/></mousebind>
      <mousebind button="Left" action="Drag"><action name="Move"/></mousebind>
    </context>
  </mouse>
</openbox_config>
)";

// The window ids of an xprop line "NAME: window id # 0x400007, 0x600003".
QList<DesktopSession::WindowId> windowIds(const QByteArray& line) {
    QList<DesktopSession::WindowId> ids;
    // A line without '#' (xprop's answer for a property that is not set) gives no ids.
    const qsizetype hash = line.indexOf('#');
    if (hash < 0) return ids;
    for (const QByteArray& part : line.mid(hash + 1).split(',')) {
        bool ok = false;
        const auto id = part.trimmed().toUInt(&ok, 16);
        // Zero is dropped, so "window id # 0x0" (no active window) gives an empty list and
        // activeWindow() returns 0 through value(0).
        if (ok && id != 0) ids << id;
    }
    return ids;
}

// The text of an xprop line "NAME = "text"", with xprop's escapes undone.
QString quotedValue(const QByteArray& line) {
    // Takes the first and the last quote, so inner escaped quotes stay in the text: "a \"b\""
    // gives a "b". A backslash before 'n' becomes a newline; before any other character it is
    // dropped and that character is kept.
    const qsizetype open = line.indexOf('"');
    const qsizetype close = line.lastIndexOf('"');
    if (open < 0 || close <= open) return QString();
    QByteArray value;
    for (qsizetype i = open + 1; i < close; ++i) {
        char c = line[i];
        if (c == '\\' && i + 1 < close) {
            c = line[++i];
            if (c == 'n') c = '\n';
        }
        value += c;
    }
    // The bytes are decoded as UTF-8 only after unescaping, so multibyte characters that xprop
    // passes through come out whole.
    return QString::fromUtf8(value);
}

// The desktop's processes end with the test program, also when it is killed (a time-out).
void endWithTheTest(QProcess& process) {
    // The child asks the kernel for SIGKILL when its parent goes, so a killed test leaves no Xvfb,
    // openbox or program behind.
    process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
}

} // namespace

DesktopSession::DesktopSession(const QString& folder) : m_folder(folder) {
    // These are the folders that baseEnvironment() points the XDG variables at.
    for (const char* sub :
         {"/home/.config", "/home/.local/share", "/home/.cache", "/data-dirs", "/config-dirs", "/run"})
        QDir().mkpath(m_folder + sub);
    // The runtime folder is owner-only (0700), as XDG_RUNTIME_DIR is expected to be.
    QFile::setPermissions(m_folder + "/run",
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    // Merged, so programOutput() holds stdout and stderr in the order they came.
    m_program.setProcessChannelMode(QProcess::MergedChannels);
    for (QProcess* process : {&m_server, &m_windowManager, &m_program})
        endWithTheTest(*process);
}

DesktopSession::~DesktopSession() {
    // Stops in the reverse order of starting: the program before the window manager and server it
    // uses; closing the lock last frees the display number.
    stop(m_program);
    stop(m_windowManager);
    stop(m_server);
    if (m_displayLock >= 0) ::close(m_displayLock);
}

void DesktopSession::stop(QProcess& process) {
    if (process.state() == QProcess::NotRunning) return;
    // SIGTERM first, with 10 s to end, then SIGKILL and another 10 s.
    process.terminate();
    if (!process.waitForFinished(10000)) {
        process.kill();
        process.waitForFinished(10000);
    }
}

QProcessEnvironment DesktopSession::baseEnvironment() const {
    // Nothing of the machine's own desktop reaches the session: only what is set here.
    QProcessEnvironment environment;
    environment.insert("PATH", qEnvironmentVariable("PATH", "/usr/bin:/bin"));
    environment.insert("LANG", "C.UTF-8");
    environment.insert("HOME", m_folder + "/home");
    environment.insert("XDG_CONFIG_HOME", m_folder + "/home/.config");
    environment.insert("XDG_DATA_HOME", m_folder + "/home/.local/share");
    environment.insert("XDG_CACHE_HOME", m_folder + "/home/.cache");
    environment.insert("XDG_RUNTIME_DIR", m_folder + "/run");
    environment.insert("XDG_DATA_DIRS", m_folder + "/data-dirs");
    environment.insert("XDG_CONFIG_DIRS", m_folder + "/config-dirs");
    // No session bus: an address nobody listens on, so nothing starts one on demand.
    environment.insert("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + m_folder + "/run/no-bus");
    // Before reserveDisplay() succeeds there is no DISPLAY at all, so nothing can reach the
    // machine's own X server.
    if (!m_display.isEmpty()) environment.insert("DISPLAY", m_display);
    return environment;
}

bool DesktopSession::writeWindowManagerSettings() {
    // The window manager stops without a theme; it finds this one in the session's own data folder.
    const QString themeFolder = m_folder + "/data-dirs/themes/Session/openbox-3";
    QFile theme(themeFolder + "/themerc");
    QFile settings(m_folder + "/openbox-rc.xml");
    // Short-circuits at the first failing step; a write of 0 bytes or an error counts as failure.
    // Both files are flushed and closed when the QFile objects go out of scope.
    return QDir().mkpath(themeFolder) && theme.open(QIODevice::WriteOnly) &&
           theme.write("border.width: 1\npadding.width: 2\n") > 0 && settings.open(QIODevice::WriteOnly) &&
           settings.write(kWindowManagerSettings) > 0;
}

bool DesktopSession::reserveDisplay() {
    // The X server compiles its keymap into a file named after the display number in a folder that
    // every server of the machine shares, so two sessions must never use the same number, also
    // when each has its own network namespace (where -displayfd alone would give each the first
    // number). A number is ours while we hold the lock of its file; it is freed when we end.
    for (int number = kFirstDisplay; number < kFirstDisplay + 1000; ++number) {
        const QByteArray path =
            QStringLiteral("/tmp/lumarest-session-display-%1.lock").arg(number).toLocal8Bit();
        // O_CLOEXEC keeps the descriptor out of every started process, so only this object holds
        // the lock.
        const int file = ::open(path.constData(), O_CREAT | O_RDWR | O_CLOEXEC, 0600);
        if (file < 0) continue;
        // Non-blocking: a number another session holds is skipped at once, not waited for.
        if (::flock(file, LOCK_EX | LOCK_NB) == 0) {
            m_displayLock = file;
            m_display = ":" + QString::number(number);
            return true;
        }
        ::close(file);
    }
    // Reached after numbers 500 to 1499 are all held or cannot be opened.
    ADD_FAILURE() << "no free display number";
    return false;
}

bool DesktopSession::start() {
    if (!reserveDisplay()) return false;
    m_server.setProcessEnvironment(baseEnvironment());
    m_server.setProgram("Xvfb");
    // Only the abstract local socket of the test's own network namespace and no lock file: nothing
    // of it in /tmp for another server to meet. -displayfd: it writes the number when it is ready.
    m_server.setArguments({m_display, "-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                           "-nolisten", "unix", "-nolock"});
    m_server.start();
    QByteArray number;
    QDeadlineTimer deadline(kTimeoutMs);
    // Ends on a full line, the deadline, or Xvfb exiting; each waitForReadyRead returns after at
    // most 50 ms, so an exit is noticed quickly.
    while (!number.contains('\n') && !deadline.hasExpired() && m_server.state() != QProcess::NotRunning) {
        m_server.waitForReadyRead(kPollMs);
        number += m_server.readAllStandardOutput();
    }
    // Only the presence of the line matters; the number itself is already known from the
    // reservation.
    if (!number.contains('\n')) {
        // Stderr is read here because the server's channels are not merged.
        ADD_FAILURE() << "Xvfb did not start: " << m_server.readAllStandardError().toStdString();
        return false;
    }

    if (!writeWindowManagerSettings()) {
        ADD_FAILURE() << "cannot write the window manager's settings";
        return false;
    }
    m_windowManager.setProcessEnvironment(baseEnvironment());
    m_windowManager.setProcessChannelMode(QProcess::MergedChannels);
    m_windowManager.start("openbox", {"--config-file", m_folder + "/openbox-rc.xml"});
    // Openbox is ready once it sets _NET_SUPPORTING_WM_CHECK on the root window; an empty answer
    // means it has not yet.
    const bool running = waitUntil(
        [this] {
            return !windowIds(run("xprop", {"-root", "-notype", "_NET_SUPPORTING_WM_CHECK"})).isEmpty();
        },
        "the window manager runs");
    if (!running)
        ADD_FAILURE() << "openbox " << (m_windowManager.state() == QProcess::NotRunning ? "ended" : "runs")
                      << " (exit code " << m_windowManager.exitCode()
                      << "): " << m_windowManager.readAll().toStdString();
    return running;
}

bool DesktopSession::startProgram(const QString& program, const QStringList& arguments,
                                  const QProcessEnvironment& extra) {
    QProcessEnvironment environment = baseEnvironment();
    // Set before extra is inserted, so extra can override the platform, as it can every other
    // variable here.
    environment.insert("QT_QPA_PLATFORM", "xcb");
    environment.insert(extra);
    m_program.setProcessEnvironment(environment);
    m_program.start(program, arguments);
    if (!m_program.waitForStarted(kTimeoutMs)) {
        ADD_FAILURE() << "cannot start " << program.toStdString();
        return false;
    }
    return true;
}

QByteArray DesktopSession::programOutput() {
    // readAll consumes: each call returns only output that came since the last one, and describe()
    // also takes it.
    return m_program.readAll();
}

QByteArray DesktopSession::run(const QString& program, const QStringList& arguments) {
    // A fresh process with the session's environment, so every tool talks to this session's
    // display.
    QProcess process;
    process.setProcessEnvironment(baseEnvironment());
    process.start(program, arguments);
    // On a time-out the tool is killed and an empty array returned; callers then see no ids, an
    // empty caption or a null image.
    if (!process.waitForFinished(kTimeoutMs)) {
        process.kill();
        process.waitForFinished();
        ADD_FAILURE() << program.toStdString() << " did not finish";
        return QByteArray();
    }
    return process.readAllStandardOutput();
}

QList<DesktopSession::Window> DesktopSession::windows() {
    QList<Window> result;
    // One xprop for the list plus one per window for its caption: n windows cost n + 1 processes.
    for (WindowId id : windowIds(run("xprop", {"-root", "-notype", "_NET_CLIENT_LIST_STACKING"})))
        result << Window{id, caption(id)};
    return result;
}

QImage DesktopSession::grab(WindowId window) {
    QImage image;
    // import writes PNG to stdout; empty or broken data leaves the image null.
    image.loadFromData(run("import", {"-silent", "-window", QString::number(window), "png:-"}), "PNG");
    return image;
}

QString DesktopSession::caption(WindowId window) {
    return quotedValue(run("xprop", {"-id", QString::number(window), "-notype", "_NET_WM_NAME"}));
}

DesktopSession::WindowId DesktopSession::activeWindow() {
    return windowIds(run("xprop", {"-root", "-notype", "_NET_ACTIVE_WINDOW"})).value(0);
}

QRect DesktopSession::geometry(WindowId window) {
    QRect rect;
    const QByteArray shell = run("xdotool", {"getwindowgeometry", "--shell", QString::number(window)});
    for (const QByteArray& line : shell.split('\n')) {
        // A line without '=' gives index -1 and the whole line, which matches none of the prefixes
        // below; a missing key leaves that part of the rect at zero.
        const int value = line.mid(line.indexOf('=') + 1).toInt();
        if (line.startsWith("X=")) rect.moveLeft(value);
        if (line.startsWith("Y=")) rect.moveTop(value);
        if (line.startsWith("WIDTH=")) rect.setWidth(value);
        if (line.startsWith("HEIGHT=")) rect.setHeight(value);
    }
    return rect;
}

bool DesktopSession::waitUntil(const std::function<bool()>& condition, const QString& description) {
    QDeadlineTimer deadline(kTimeoutMs);
    // The condition is tested before the deadline, so one already true returns at once without
    // sleeping.
    while (!condition()) {
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "timed out waiting until " << description.toStdString() << "\n"
                          << describe().toStdString();
            return false;
        }
        QThread::msleep(kPollMs);
    }
    return true;
}

DesktopSession::WindowId DesktopSession::waitForWindow(const QString& wanted) {
    WindowId found = 0;
    waitUntil(
        [&] {
            for (const Window& window : windows())
                if (window.caption == wanted) found = window.id;
            return found != 0;
        },
        "a window \"" + wanted + "\" shows");
    // Stays 0 on a time-out, since found is only set on a match.
    return found;
}

bool DesktopSession::waitForWindowGone(WindowId window) {
    return waitUntil(
        [&] {
            const auto all = windows();
            return std::none_of(all.begin(), all.end(),
                                [window](const Window& w) { return w.id == window; });
        },
        "the window " + QString::number(window, 16) + " closes");
}

bool DesktopSession::waitForActive(WindowId window) {
    return waitUntil([&] { return activeWindow() == window; },
                     "the window " + QString::number(window, 16) + " is active");
}

void DesktopSession::key(const QString& keys) {
    // "Tab Tab Return" becomes three keys pressed 60 ms apart.
    run("xdotool", QStringList{"key", "--delay", "60"} + keys.split(' ', Qt::SkipEmptyParts));
}

void DesktopSession::type(const QString& text) {
    // "--" keeps text starting with '-' from being read as an xdotool option.
    run("xdotool", {"type", "--delay", "40", "--", text});
}

void DesktopSession::click(WindowId window, QPoint at) {
    // --sync waits until the pointer is there before the click is sent.
    run("xdotool", {"mousemove", "--sync", "--window", QString::number(window), QString::number(at.x()),
                    QString::number(at.y()), "click", "1"});
}

void DesktopSession::moveMouse(WindowId window, QPoint at) {
    run("xdotool", {"mousemove", "--sync", "--window", QString::number(window), QString::number(at.x()),
                    QString::number(at.y())});
}

QString DesktopSession::describe() {
    QString text = "windows, bottom to top:\n";
    for (const Window& window : windows())
        text += QStringLiteral("  %1 \"%2\"\n").arg(window.id, 0, 16).arg(window.caption);
    text += QStringLiteral("active: %1\n").arg(activeWindow(), 0, 16);
    // Consumes the program's output, so a later describe() shows only what came after this one.
    text += "program output:\n" + QString::fromLocal8Bit(programOutput());
    return text;
}

} // namespace testsupport
