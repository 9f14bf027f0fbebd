#include "controls/Lumarestbutton.h"

#include <QDialog>
#include <QKeyEvent>

TLumarestButton::TLumarestButton(QWidget* Owner) : QPushButton(Owner) {
    resize(80, 23);
    QFont buttonFont(QStringLiteral("Tahoma"));
    buttonFont.setPointSize(8);
    buttonFont.setStyleHint(QFont::SansSerif);
    setFont(buttonFont);
    // The caption starts as the component's name, empty while it is being built, so that the
    // form gives every button its own caption.
    setText(objectName());
    // Connected first, so the dialog's result is set before the form's own click handler runs;
    // the handler may still change it.
    connect(this, &QPushButton::clicked, this, &TLumarestButton::endDialogWithModalResult);
}

void TLumarestButton::setCancel(bool cancel) {
    m_cancel = cancel;
    watchWindow();
}

void TLumarestButton::watchWindow() {
    QWidget* top = m_cancel ? window() : nullptr;
    if (top == m_watchedWindow) return;
    if (m_watchedWindow) m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = top;
    if (m_watchedWindow && m_watchedWindow != this) m_watchedWindow->installEventFilter(this);
}

bool TLumarestButton::event(QEvent* event) {
    // A button moved to another form, or built on a page before the page joined its form,
    // follows its form with its Escape key.
    if ((event->type() == QEvent::ParentChange || event->type() == QEvent::Show) && m_cancel) watchWindow();
    return QPushButton::event(event);
}

bool TLumarestButton::eventFilter(QObject* watched, QEvent* event) {
    // Escape that no control of the window used reaches the window: the cancel button takes it.
    if (watched == m_watchedWindow && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && isVisible() &&
            isEnabled()) {
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

void TLumarestButton::endDialogWithModalResult() {
    if (m_modalResult == mrNone) return;
    if (auto* dialog = qobject_cast<QDialog*>(window())) dialog->done(m_modalResult);
}
