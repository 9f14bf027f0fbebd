#include "platform/NestedWindows.h"

#include <QApplication>
#include <QCompleter>
#include <QDialog>
#include <QEvent>
#include <QHash>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>

namespace lumarest {
namespace {

QPointer<QWidget>& mainWindowPointer() {
    static QPointer<QWidget> window;
    return window;
}

// The window a modal window came up over, and the control there that had the keyboard focus.
struct Opener {
    QPointer<QWidget> window;
    QPointer<QWidget> focus;
};

class NestedWindowWatcher : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        // Shown or hidden by the program, not by the desktop minimising or restoring it.
        if ((type != QEvent::Show && type != QEvent::Hide) || event->spontaneous() ||
            !watched->isWidgetType())
            return false;
        auto* window = static_cast<QWidget*>(watched);
        if (!window->isWindow() || !window->isModal()) return false;
        if (type == QEvent::Show)
            remember(window);
        else
            handBack(window);
        return false;
    }

private:
    void remember(QWidget* modal) {
        QWidget* opener = modal->parentWidget() ? modal->parentWidget()->window() : nullptr;
        if (!opener && QApplication::activeWindow() != modal) opener = QApplication::activeWindow();
        if (!opener) opener = mainWindow();
        if (!opener || opener == modal) return;
        QWidget* focus = QApplication::focusWidget();
        if (!focus || focus->window() != opener) focus = opener->focusWidget();
        if (!m_openers.contains(modal))
            connect(modal, &QObject::destroyed, this, [this, modal] { m_openers.remove(modal); });
        m_openers.insert(modal, Opener{opener, focus});
    }

    // A file name field's completer lists its folder as the folder loads, which may be after the
    // window closed: it would then pop up its list over the window handed back, and that list
    // would take the next keys. Its field takes it back when it has the focus again.
    static void detachCompleters(QWidget* modal) {
        for (QCompleter* completer : modal->findChildren<QCompleter*>())
            if (qobject_cast<QLineEdit*>(completer->widget())) completer->setWidget(nullptr);
    }

    void handBack(QWidget* modal) {
        detachCompleters(modal);
        const Opener opener = m_openers.value(modal);
        if (!opener.window) return;
        // The control comes back at once, so code that runs after the modal run may still move
        // the focus elsewhere; it shows when the window is active again.
        if (opener.focus && opener.focus->window() == opener.window && opener.focus->isVisible() &&
            opener.focus->isEnabled())
            opener.focus->setFocus(Qt::ActiveWindowFocusReason);
        // Activation waits until the modal run has ended: a window that came up in front meanwhile
        // (a message box after a file dialog) keeps it.
        QMetaObject::invokeMethod(
            this,
            [window = opener.window] {
                if (!window || !window->isVisible() || window->isActiveWindow()) return;
                QWidget* front = QApplication::activeModalWidget();
                if (front && front != window) return;
                window->activateWindow();
            },
            Qt::QueuedConnection);
    }

    QHash<QWidget*, Opener> m_openers;
};

} // namespace

void setMainWindow(QWidget* window) {
    mainWindowPointer() = window;
}

QWidget* mainWindow() {
    return mainWindowPointer();
}

QWidget* nestedWindowOwner() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow()) return active;
    return mainWindow();
}

int execNested(QDialog* dialog) {
    QPointer<QWidget> keeper = dialog->parentWidget();
    QWidget* owner = nestedWindowOwner();
    const bool lent = owner && owner != keeper && owner != dialog;
    if (lent) dialog->setParent(owner, dialog->windowFlags());
    const int result = dialog->exec();
    if (lent) dialog->setParent(keeper, dialog->windowFlags());
    return result;
}

void watchNestedWindows(QObject* application) {
    application->installEventFilter(new NestedWindowWatcher(application));
}

} // namespace lumarest
