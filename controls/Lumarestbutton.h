#pragma once
#include <QPushButton>

// Modal results of the dialogs, in the Windows numbering: a dialog run returns one of them.
enum TModalResult {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrIgnore = 5,
    mrYes = 6,
    mrNo = 7
};

// The push button of every dialog of the editor and of its plug-ins: 80 by 23 pixels in Tahoma 8
// (the nearest sans font where Tahoma is not installed); it may carry a glyph (setIcon).
// Beside QPushButton's default flag (Enter presses it) a form gives each button:
//  - a modal result: a click ends the dialog the button sits on with that result;
//  - a cancel flag: Escape pressed anywhere in the button's window presses it, while it is
//    visible and enabled.
class TLumarestButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(int ModalResult READ ModalResult WRITE setModalResult)
    Q_PROPERTY(bool Cancel READ Cancel WRITE setCancel)
public:
    explicit TLumarestButton(QWidget* Owner = nullptr);

    int ModalResult() const { return m_modalResult; }
    void setModalResult(int result) { m_modalResult = result; }
    bool Cancel() const { return m_cancel; }
    void setCancel(bool cancel);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    void watchWindow();
    void endDialogWithModalResult();

    int m_modalResult = mrNone;
    bool m_cancel = false;
    QWidget* m_watchedWindow = nullptr;
};
