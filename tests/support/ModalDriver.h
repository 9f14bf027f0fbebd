#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>
#include <optional>

class QMessageBox;

namespace testsupport {

// Scripts the modal windows a command opens. Each step waits for the next modal widget (a dialog
// or a message box) and acts on it: checks what it shows, fills fields, presses a button.
// A step that never comes fails the test after the time-out instead of hanging, and a modal window
// that appears when no step is left is reported and closed.
class ModalDriver {
public:
    using Step = std::function<void(QWidget*)>;

    explicit ModalDriver(int timeoutMs = 5000);
    ~ModalDriver();

    // Runs the step on the next modal widget.
    ModalDriver& onModal(const QString& what, Step step);
    // Runs the step on the next modal widget of type T (fails the test if another kind comes).
    template <typename T> ModalDriver& on(const QString& what, std::function<void(T*)> step) {
        return onModal(what, [what, step](QWidget* widget) {
            T* typed = qobject_cast<T*>(widget);
            if (!typed) {
                failStep(what, QStringLiteral("a %1 came instead").arg(widget->metaObject()->className()));
                widget->close();
                return;
            }
            step(typed);
        });
    }
    // Expects a message box with this text, caption and Windows style, and presses a button by id.
    ModalDriver& answerBox(const QString& text, const QString& caption, int style, int buttonId);
    // Presses a button by id on the next message box, whatever it says.
    ModalDriver& pressOnBox(int buttonId);

    // Processes events until every step has run; false (and a test failure) on time-out.
    bool waitDone();
    bool done() const { return m_steps.empty(); }
    // Texts of every message box that was handled, in order.
    QStringList boxTexts() const { return m_boxTexts; }

    static void failStep(const QString& what, const QString& why);
    // Watches for modal windows that appear while no driver exists: they fail the running test and
    // are closed after a while, so a forgotten box never hangs the whole test program.
    static void installStrayModalGuard(int timeoutMs = 10000);

private:
    struct PendingStep {
        QString what;
        Step step;
    };
    void poll();

    std::deque<PendingStep> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_lastHandled;
    qint64 m_waitStartedMs = 0;
    qint64 m_strayModalSinceMs = -1;
    int m_timeoutMs;
    QStringList m_boxTexts;
    static int s_activeDrivers;
};

// Activates an action or clicks a widget the way a user does, from inside a driver step.
void clickButtonNamed(QWidget* root, const QString& text);

} // namespace testsupport
