/*
 * A queue of scripted steps, each waiting for a modal window. poll() runs from a 20 ms timer, or
 * from waitDone() in manual mode; it matches the active modal widget against the front step and
 * runs that step in a zero-delay call. m_handled lists the windows already given to a step, and a
 * HideWatcher takes each one off again when it hides, so a window shown again counts as new.
 * Windows nobody scripted, and windows that stay open too long, are failed and closed after
 * time-outs. s_activeDrivers lets the stray-modal guard stand aside while any driver lives.
 */
#include "support/ModalDriver.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>

#include <utility>

#include "platform/MessageBox.h"

namespace testsupport {
namespace {
// Wall-clock milliseconds, used here only as differences between readings.
qint64 nowMs() {
    return QDateTime::currentMSecsSinceEpoch();
}

// Runs a function once when the watched widget is hidden, then removes itself.
class HideWatcher : public QObject {
public:
    HideWatcher(QObject* parent, std::function<void()> onHide)
        : QObject(parent), m_onHide(std::move(onHide)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Clearing the function before calling it means a Hide that comes during the call, or any
        // later one, runs nothing; returning false still lets the Hide reach the widget.
        if (event->type() == QEvent::Hide && m_onHide) {
            watched->removeEventFilter(this);
            std::exchange(m_onHide, nullptr)();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> m_onHide;
};
} // namespace

int ModalDriver::s_activeDrivers = 0;

// Only timer polling starts the timer; in manual mode, waitDone() calls poll() itself.
ModalDriver::ModalDriver(int timeoutMs, Polling polling) : m_timeoutMs(timeoutMs), m_polling(polling) {
    ++s_activeDrivers;
    m_timer.setInterval(20);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
    if (m_polling == Polling::Timer) m_timer.start();
    m_waitStartedMs = nowMs();
}

ModalDriver::~ModalDriver() {
    --s_activeDrivers;
    m_timer.stop();
    // Every step still queued fails with "it never came".
    for (const auto& step : m_steps) failStep(step.what, QStringLiteral("it never came"));
}

// The guard's state is static and shared across calls; it checks every 100 ms, and only while no
// driver lives.
void ModalDriver::installStrayModalGuard(int timeoutMs) {
    static QTimer guard;
    static QPointer<QWidget> stray;
    static qint64 straySinceMs = 0;
    guard.setInterval(100);
    QObject::connect(&guard, &QTimer::timeout, [timeoutMs] {
        QWidget* modal = QApplication::activeModalWidget();
        if (s_activeDrivers > 0 || !modal || !modal->isVisible()) {
            stray = nullptr;
            return;
        }
        if (modal != stray) {
            stray = modal;
            straySinceMs = nowMs();
            return;
        }
        // The same window must stay in front for timeoutMs: with 3000, the tick that first sees it
        // starts the clock, and the first tick at least 3000 ms later fails it and closes it.
        if (nowMs() - straySinceMs < timeoutMs) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        failStep(QStringLiteral("unscripted %1").arg(modal->metaObject()->className()),
                 box ? box->windowTitle() + ": " + box->text() : modal->windowTitle());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->reject();
        else
            modal->close();
        stray = nullptr;
    });
    guard.start();
}

void ModalDriver::failStep(const QString& what, const QString& why) {
    ADD_FAILURE() << "modal step '" << what.toStdString() << "': " << why.toStdString();
}

ModalDriver& ModalDriver::addStep(const QString& what, Accepts accepts, Step step, const QString& kind) {
    // The wait clock restarts with the first step, so the time before anything was scripted does
    // not count against it.
    if (m_steps.empty()) m_waitStartedMs = nowMs();
    m_steps.push_back({what, std::move(accepts), std::move(step), kind});
    return *this;
}

// Takes any modal widget.
ModalDriver& ModalDriver::onModal(const QString& what, Step step) {
    return addStep(what, [](QWidget*) { return true; }, std::move(step), QStringLiteral("modal window"));
}

ModalDriver& ModalDriver::answerBox(const QString& text, const QString& caption, int style, int buttonId) {
    const QString what = QStringLiteral("box '%1'").arg(caption);
    return on<QMessageBox>(what, [=](QMessageBox* box) {
        EXPECT_EQ(box->text().toStdString(), text.toStdString()) << "in " << what.toStdString();
        EXPECT_EQ(box->windowTitle().toStdString(), caption.toStdString());
        // The default-button bits are masked out, so a box that differs only in which button is
        // its default still matches the style.
        EXPECT_EQ(lumarest::messageBoxStyle(*box) & ~(MB_DEFBUTTON2 | MB_DEFBUTTON3), style)
            << "style of " << what.toStdString();
        // Without the asked-for button, the box is rejected so the test does not hang on it.
        if (!lumarest::pressMessageBoxButton(*box, buttonId)) {
            failStep(what, QStringLiteral("no button %1").arg(buttonId));
            box->reject();
        }
    });
}

ModalDriver& ModalDriver::pressOnBox(int buttonId) {
    // Checks nothing about the box; it only presses the button.
    return on<QMessageBox>(QStringLiteral("any box"), [=](QMessageBox* box) {
        if (!lumarest::pressMessageBoxButton(*box, buttonId)) {
            failStep(QStringLiteral("box ") + box->text(), QStringLiteral("no button %1").arg(buttonId));
            box->reject();
        }
    });
}

// A window counts as handled only while it is visible.
bool ModalDriver::isHandledAndShowing(QWidget* widget) const {
    for (const auto& handled : m_handled)
        if (handled == widget && handled->isVisible()) return true;
    return false;
}

void ModalDriver::closeUnscripted(QWidget* modal, const QString& why) {
    auto* box = qobject_cast<QMessageBox*>(modal);
    failStep(QStringLiteral("unexpected %1").arg(modal->metaObject()->className()),
             why + (box ? box->windowTitle() + ": " + box->text() : modal->windowTitle()));
    // Adding the window to m_handled keeps the next poll from seeing it as a fresh window.
    m_handled << modal;
    if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
    else
        modal->close();
    m_strayModalSinceMs = -1;
}

void ModalDriver::poll() {
    QWidget* modal = QApplication::activeModalWidget();
    // fresh is a visible modal window no step has taken yet; backInFront is a handled window in
    // front again after a handled window closed, which is what a step marked again waits for.
    const bool fresh = modal && modal->isVisible() && !isHandledAndShowing(modal);
    const bool stepWaits = !m_steps.empty();
    const bool backInFront = modal && !fresh && modal->isVisible() && m_handledWindowClosed;
    const bool ready = stepWaits && (m_steps.front().again ? backInFront : fresh);
    if (ready && m_steps.front().accepts(modal)) {
        m_strayModalSinceMs = -1;
        auto step = m_steps.front();
        m_steps.pop_front();
        // Drops null entries and any earlier entry for this window, so the window is listed only
        // once.
        m_handled.removeAll(nullptr);
        m_handled.removeAll(modal);
        m_handled << modal;
        m_handledWindowClosed = false;
        m_handledInFront = nullptr;
        // Hidden, the window no longer counts as handled: shown again (the same object), it is a
        // new step, even when it reappears before the next poll.
        modal->installEventFilter(new HideWatcher(&m_timer, [this, modal] {
            m_handled.removeAll(modal);
            m_handledWindowClosed = true;
        }));
        if (auto* box = qobject_cast<QMessageBox*>(modal)) m_boxTexts << box->text();
        // Run the step once the modal loop is fully up, outside this timer's own call. A step that
        // gives up (a failed look-up) leaves its window open: close it so the test goes on.
        QPointer<QWidget> target = modal;
        // With the window as context, Qt drops the call if the window is destroyed first; the
        // QPointer catches a window destroyed while the step itself runs.
        QTimer::singleShot(0, modal, [target, step] {
            try {
                step.step(target);
            } catch (const StepAborted&) {
                if (!target) return;
                if (auto* dialog = qobject_cast<QDialog*>(target.data()))
                    dialog->reject();
                else
                    target->close();
            }
        });
        // The next step's wait starts now.
        m_waitStartedMs = nowMs();
        return;
    }
    if (fresh) {
        // A window nobody scripted, or not of the kind the next step waits for: give the test a
        // moment (the right window may come on top of it), then fail and close it.
        if (m_strayModalSinceMs < 0) m_strayModalSinceMs = nowMs();
        if (nowMs() - m_strayModalSinceMs > m_timeoutMs)
            closeUnscripted(modal, stepWaits ? QStringLiteral("while waiting for a %1 for '%2': ")
                                                   .arg(m_steps.front().kind, m_steps.front().what)
                                             : QString());
    } else {
        m_strayModalSinceMs = -1;
    }
    // A handled window that stays in front (its step left it open, or the window its next step
    // waits for never came) would block the test for good: fail and close it after the time-out.
    QWidget* stuck = modal && modal->isVisible() && !fresh ? modal : nullptr;
    if (stuck != m_handledInFront) {
        m_handledInFront = stuck;
        m_handledInFrontSinceMs = nowMs();
    } else if (stuck && nowMs() - m_handledInFrontSinceMs > 2 * qint64(m_timeoutMs)) {
        closeUnscripted(stuck, QStringLiteral("still open long after its step: "));
        m_handledInFront = nullptr;
    }
    // A step that waited too long is dropped with a failure, and the clock restarts so the next
    // step gets its full time.
    if (stepWaits && nowMs() - m_waitStartedMs > m_timeoutMs) {
        const auto step = m_steps.front();
        m_steps.pop_front();
        m_waitStartedMs = nowMs();
        failStep(step.what, QStringLiteral("it never came"));
    }
}

bool ModalDriver::waitDone() {
    QElapsedTimer elapsed;
    elapsed.start();
    // The budget is the time-out times (steps + 1), computed again on each pass: with 1000 ms and
    // two steps it is 3000 ms, and once one step has run it is 2000 ms, counted from the start.
    while (!m_steps.empty() && elapsed.elapsed() < m_timeoutMs * qint64(m_steps.size() + 1)) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (m_polling == Polling::Manual) poll();
    }
    // Let the last step's own effects (a closing dialog, a reply) settle.
    QApplication::processEvents();
    // True only if every step has run.
    return m_steps.empty();
}

// findChildren searches the whole tree under root, and the first button whose text matches exactly
// is clicked.
void clickButtonNamed(QWidget* root, const QString& text) {
    for (auto* button : root->findChildren<QAbstractButton*>()) {
        if (button->text() == text) {
            button->click();
            return;
        }
    }
    ModalDriver::failStep(text, QStringLiteral("no such button on ") + root->windowTitle());
    // StepAborted is caught by the step's call in poll(), which then closes the window.
    throw StepAborted();
}

} // namespace testsupport
