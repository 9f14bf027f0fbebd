#include "platform/MenuButton.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QMenu>
#include <QTimer>

#include "platform/AccessibleNames.h"

namespace lumarest {

namespace {

// A menu bar's item as screen readers know it: Qt reports a tool button with a menu as a button
// ("push button" to AT-SPI clients); a menu item is read as a menu entry, and the popup state says
// that it opens a menu.
class MenuButtonAccessible : public QAccessibleWidget {
public:
    explicit MenuButtonAccessible(MenuButton* button) : QAccessibleWidget(button, QAccessible::MenuItem) {}

    QString text(QAccessible::Text kind) const override {
        const auto* button = static_cast<const QToolButton*>(widget());
        switch (kind) {
        case QAccessible::Name:
            return button->accessibleName().isEmpty() ? readableCaption(button->text())
                                                      : button->accessibleName();
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(button->text()).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(kind);
        }
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        const auto* button = static_cast<const QToolButton*>(widget());
        state.hasPopup = true;
        state.expandable = true;
        state.expanded = button->menu() && button->menu()->isVisible();
        return state;
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }

    void doAction(const QString& action) override {
        auto* button = static_cast<QToolButton*>(widget());
        if (!button->isEnabled() || (action != showMenuAction() && action != pressAction())) return;
        // The menu runs its own event loop: the client's call returns first.
        QMetaObject::invokeMethod(button, &QToolButton::showMenu, Qt::QueuedConnection);
    }
};

QAccessibleInterface* menuButtonAccessible(const QString& className, QObject* object) {
    if (className == QLatin1String(MenuButton::staticMetaObject.className()))
        if (auto* button = qobject_cast<MenuButton*>(object)) return new MenuButtonAccessible(button);
    return nullptr;
}

} // namespace

MenuButton::MenuButton(QMenu* menu, QWidget* parent) : QToolButton(parent) {
    static const bool factoryInstalled = [] {
        QAccessible::installFactory(menuButtonAccessible);
        return true;
    }();
    Q_UNUSED(factoryInstalled);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    setMenu(menu);
    setPopupMode(QToolButton::InstantPopup);
    connect(menu, &QMenu::aboutToShow, this, [this] { reportExpanded(); });
    connect(menu, &QMenu::aboutToHide, this, [this] {
        reportExpanded();
        // Once the menu has gone, after its own last events.
        QTimer::singleShot(0, this, &MenuButton::watchMouseAfterMenu);
    });
}

void MenuButton::reportExpanded() {
    QAccessible::State changed;
    changed.expanded = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void MenuButton::watchMouseAfterMenu() {
    if (m_watching || leaveUnlessOver(QCursor::pos())) return;
    // Every mouse event reaches the application's filters through the window it happens in, even
    // where no widget takes it.
    qApp->installEventFilter(this);
    m_watching = true;
}

bool MenuButton::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    case QEvent::Leave:
        // Qt's own leaving: it knows where the mouse is again.
        if (watched == this) stopWatching();
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        if (auto* pointer = dynamic_cast<QSinglePointEvent*>(event))
            if (leaveUnlessOver(pointer->globalPosition().toPoint())) stopWatching();
        break;
    default:
        break;
    }
    return false;
}

bool MenuButton::leaveUnlessOver(const QPoint& global) {
    if (!underMouse()) return true;
    if (rect().contains(mapFromGlobal(global))) return false;
    // What Qt does when the mouse leaves a widget: the flag first, then the event.
    setAttribute(Qt::WA_UnderMouse, false);
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(this, &leave);
    update();
    return true;
}

void MenuButton::stopWatching() {
    if (!m_watching) return;
    qApp->removeEventFilter(this);
    m_watching = false;
}

} // namespace lumarest
