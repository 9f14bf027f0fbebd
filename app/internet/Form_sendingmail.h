#pragma once
#include <memory>

#include "dialogs/Form_baseform.h"
#include "internet/Unit_mailmessage.h"

class QFrame;
class QLabel;
class TAnimate;

// "SendingMail": sends Message once, the first time it is shown, while an animation plays. The
// transfer runs beside the window, which keeps painting and answering: "&Cancel" ends it before the
// message is complete (nothing delivered, no message). A failure is shown with its cause; then the
// button reads "Finish!" and the dialog waits to be closed. Sent tells the caller whether the server
// took the message.
class TSendingMail : public TBaseForm {
    Q_OBJECT
public:
    explicit TSendingMail(QWidget* Owner);
    ~TSendingMail() override;

    QFrame* Panel1; // sunken, with the text shown when the animation cannot play
    QLabel* Label1;
    TAnimate* Anim;
    TLumarestButton* btnFinish;

    // What to send, filled in by the send dialog before it shows this one.
    MailMessage Message;
    // True once the server took the message.
    bool Sent = false;

    void FormCreate(QObject* Sender);
    // The frame's activate event: the first one starts the transfer.
    void Thisform_Activate(QObject* Sender) override;
    // "&Cancel"/"Finish!", " X " and "Close": ends a running transfer, then closes.
    void btnCloseClick(QObject* Sender) override;

    // Whether the transfer runs now.
    bool Sending() const;

private:
    struct Transfer;
    void TransferEnded();

    // Shared with the thread that runs it, which may outlive the dialog by a moment after an abort.
    std::shared_ptr<Transfer> m_transfer;
};

extern TSendingMail* SendingMail;
