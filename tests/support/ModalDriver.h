#pragma once
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <exception>
#include <functional>
#include <type_traits>

class QMessageBox;

namespace testsupport {

// Thrown by a failed look-up inside a step (after the failure is recorded): the step ends there and
// the driver closes its window, so a missing component never leads to a null dereference.
struct StepAborted : std::exception {
    const char* what() const noexcept override { return "modal step aborted"; }
};

// Scripts the modal windows a command opens. Each step waits for the next modal widget (a dialog
// or a message box) and acts on it: checks what it shows, fills fields, presses a button.
// A window a step has handled is never taken for a new step while it stays visible: when a nested
// dialog closes, its parent is the active modal widget again, and a late poll must not hand it the
// step meant for the next nested dialog. A step declared for a kind of window waits for a window of
// that kind. A step that never comes fails the test after the time-out instead of hanging, and a
// modal window that appears when no step is left (or stays up while the next step waits for
// another kind) is reported and closed.
class ModalDriver {
public:
    using Step = std::function<void(QWidget*)>;
    using Accepts = std::function<bool(QWidget*)>;
    // Timer: polls by itself every 20 ms. Manual: only pollNow() and waitDone() poll, so a test of
    // the driver decides exactly when a poll happens.
    enum class Polling { Timer, Manual };

    explicit ModalDriver(int timeoutMs = 5000, Polling polling = Polling::Timer);
    ~ModalDriver();

    // Runs the step on the next modal widget, whatever it is.
    ModalDriver& onModal(const QString& what, Step step);
    // Runs the step on the next modal widget of type T.
    template <typename T> ModalDriver& on(const QString& what, std::function<void(T*)> step) {
        return addStep(
            what, [](QWidget* widget) { return qobject_cast<T*>(widget) != nullptr; },
            [step](QWidget* widget) { step(static_cast<T*>(widget)); },
            QString::fromLatin1(T::staticMetaObject.className()));
    }
    // Runs the step on a window of type T that an earlier step handled, once it is in front again
    // because a window opened above it has closed (a file dialog back after its overwrite question).
    template <typename T> ModalDriver& again(const QString& what, std::function<void(T*)> step) {
        addStep(
            what, [](QWidget* widget) { return qobject_cast<T*>(widget) != nullptr; },
            [step](QWidget* widget) { step(static_cast<T*>(widget)); },
            QString::fromLatin1(T::staticMetaObject.className()));
        m_steps.back().again = true;
        return *this;
    }
    // Runs the step on the next modal widget whose class has this name: for windows of a plug-in,
    // whose classes the tests cannot name as types.
    template <typename T = QWidget>
    ModalDriver& onClass(const QString& className, const QString& what,
                         std::type_identity_t<std::function<void(T*)>> step) {
        return addStep(
            what,
            [className](QWidget* widget) {
                return qobject_cast<T*>(widget) && className == QLatin1String(widget->metaObject()->className());
            },
            [step](QWidget* widget) { step(static_cast<T*>(widget)); }, className);
    }
    // Expects a message box with this text, caption and Windows style, and presses a button by id.
    ModalDriver& answerBox(const QString& text, const QString& caption, int style, int buttonId);
    // Presses a button by id on the next message box, whatever it says.
    ModalDriver& pressOnBox(int buttonId);

    // Processes events until every step has run; false (and a test failure) on time-out.
    bool waitDone();
    bool done() const { return m_steps.empty(); }
    // One poll, as the timer makes it.
    void pollNow() { poll(); }
    // Texts of every message box that was handled, in order.
    QStringList boxTexts() const { return m_boxTexts; }

    static void failStep(const QString& what, const QString& why);
    // Watches for modal windows that appear while no driver exists: they fail the running test and
    // are closed after a while, so a forgotten box never hangs the whole test program.
    static void installStrayModalGuard(int timeoutMs = 10000);

private:
    struct PendingStep {
        QString what;
        Accepts accepts;
        Step step;
        QString kind;
        bool again = false; // runs on a handled window in front again, see again()
    };
    ModalDriver& addStep(const QString& what, Accepts accepts, Step step, const QString& kind);
    void poll();
    bool isHandledAndShowing(QWidget* widget) const;
    void closeUnscripted(QWidget* modal, const QString& why);

    std::deque<PendingStep> m_steps;
    QTimer m_timer;
    QList<QPointer<QWidget>> m_handled;
    qint64 m_waitStartedMs = 0;
    qint64 m_strayModalSinceMs = -1;
    bool m_handledWindowClosed = false; // since the last step ran
    QPointer<QWidget> m_handledInFront;  // a handled window in front of everything, and since when
    qint64 m_handledInFrontSinceMs = 0;
    int m_timeoutMs;
    Polling m_polling;
    QStringList m_boxTexts;
    static int s_activeDrivers;
};

// The child of this name and type; records a failure and ends the running step (StepAborted) when
// there is none.
template <typename T> T* requireChild(QWidget* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found) {
        ModalDriver::failStep(name, QStringLiteral("no such %1 on %2")
                                        .arg(QString::fromLatin1(T::staticMetaObject.className()),
                                             QString::fromLatin1(root->metaObject()->className())));
        throw StepAborted();
    }
    return found;
}

// Activates an action or clicks a widget the way a user does, from inside a driver step.
void clickButtonNamed(QWidget* root, const QString& text);

} // namespace testsupport
