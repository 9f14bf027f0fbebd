// The main window's code bar and its codebase: starting the engine, filling the bar from the active
// codebase, a double-click's request to the plug-in, the bar's drawing and focus, and the command
// that chooses the active codebase.
#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>

#include "Form_mainform.h"
#include "Unit_tools.h"
#include "codebase/Form_selectcodebase.h"
#include "codebase/Unit_codebase.h"
#include "platform/Colors.h"
#include "platform/OwnerDrawList.h"
#include "platform/RichEdit.h"
#include "settings/Unit_options.h"

namespace {

constexpr int kCodeBarItemHeight = 20;

// The code bar's mouse and key events, handed to the window's handlers. The list itself still
// sees every event (a click selects, a key moves the selection). The filter belongs to the bar, so
// it goes with it; and it turns to the window only for input, never while the window is being torn
// down (the bar still sees events then, after the window's own members are gone).
class CodeBarEvents : public QObject {
public:
    CodeBarEvents(QListWidget* bar, TMainForm* form) : QObject(bar), m_bar(bar), m_form(form) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonDblClick:
            if (watched == m_bar->viewport() && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                m_form->CodeBarDblClick(m_bar);
            break;
        case QEvent::MouseButtonRelease:
            if (watched == m_bar->viewport())
                m_form->CodeBarMouseUp(m_bar, static_cast<QMouseEvent*>(event)->button());
            break;
        case QEvent::KeyPress:
            if (watched == m_bar) m_form->CodeBarKeyDown(m_bar, static_cast<QKeyEvent*>(event)->key());
            break;
        default:
            break;
        }
        return false;
    }

private:
    QListWidget* m_bar;
    TMainForm* m_form;
};

} // namespace

void TMainForm::connectCodeBar() {
    // Every item of the code bar is drawn by the window's DrawCodeBarItems, 20 pixels high.
    lumarest::setOwnerDrawItems(CodeBar, kCodeBarItemHeight,
                                [this](int index, QPainter& canvas, QRect rect, bool selected) {
                                    DrawCodeBarItems(CodeBar, index, canvas, rect, selected);
                                });
    CodeBar->setUniformItemSizes(true);
    CodeBar->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* events = new CodeBarEvents(CodeBar, this);
    CodeBar->installEventFilter(events);
    CodeBar->viewport()->installEventFilter(events);
}

bool TMainForm::StartCodebaseEngine() {
    const bool started = LoadInstalledCodebases();
    if (!started)
        ShowOwnerlessMessageBox(
            QStringLiteral(
                "Lumarest Notepad was unable to start the Codebase engine because the installed "
                "Codebase data file could not be loaded.\n\nPlease make sure the Codebase engine is "
                "correctly installed/setup and try again!"),
            QStringLiteral("Cannot start Codebase engine!"), MB_OK | MB_ICONERROR);
    CodebaseAvailable = started;
    // The engine's state holds for the whole run; the Bars menu applies the same rule as it opens.
    SetMenuItemAvailable(mnSelectLib, CodebaseAvailable);
    return started;
}

void TMainForm::LoadCodeBar() {
    if (!CodebaseAvailable) return;
    const QString active = ReadStringSetting(QStringLiteral("Active Codebase"));
    // No codebase chosen: whatever the bar shows and whatever is loaded stays as it is.
    if (active.isEmpty()) return;
    CodeBar->clear();
    if (!LoadCodebasePlugin(active)) return;
    QStringList captions;
    FillCodeBarItems(captions);
    CodeBar->addItems(captions);
}

void TMainForm::CodeBarDblClick(QObject* Sender) {
    const QList<QListWidgetItem*> selected = CodeBar->selectedItems();
    if (selected.isEmpty()) return;
    // A code that is not a number throws: the exception box reports it and nothing is sent.
    const int code = CodebaseItemCode(selected.first()->text());
    if (code == 0) return;
    TCodebaseData data;
    if (SendCodebaseMessage(static_cast<std::uint32_t>(code), data))
        InsertTextAtCaret(data.Text, data.GoBack);
}

void TMainForm::DrawCodeBarItems(QObject* Sender, int Index, QPainter& Canvas, QRect Rect, bool Selected) {
    using lumarest::SystemColor;
    const QColor fill = Selected
                            ? QColor(0, 79, 157)
                            : lumarest::colorFromValue(lumarest::systemColorValue(SystemColor::ButtonFace));
    const QColor text = Selected
                            ? QColor(214, 235, 235)
                            : lumarest::colorFromValue(lumarest::systemColorValue(SystemColor::ButtonText));
    Canvas.fillRect(Rect, fill);
    Canvas.setPen(text);
    Canvas.setFont(CodeBar->font());
    const QListWidgetItem* item = CodeBar->item(Index);
    if (!item) return;
    Canvas.drawText(Rect.adjusted(2, 2, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    item->text());
}

void TMainForm::CodeBarMouseUp(QObject* Sender, Qt::MouseButton Button) {
    // A click picks an entry; the typing goes on in the document.
    MainCtrl->setFocus();
}

void TMainForm::CodeBarKeyDown(QObject* Sender, int Key) {
    MainCtrl->setFocus();
}

void TMainForm::mnSelectLibClick(QObject* Sender) {
    auto* dialog = new TSelectCodebase(this);
    if (dialog->exec() == mrOk) LoadCodeBar();
    delete dialog;
}
