#include "internet/Form_sendingmail.h"

#include <QFrame>
#include <QLabel>
#include <QThread>
#include <atomic>

#include "Unit_tools.h"
#include "controls/Animate.h"

TSendingMail* SendingMail = nullptr;

namespace {

const char* const kSendFailed =
    "Lumarest Notepad failed to send your e-mail!\n\nPlease make sure of the following things:\n"
    " - You are connected to the right internet connection/network to send mail\n\n"
    " - The account settings you have specified are correct\n\n"
    " - There are no other programs running that would cause a connection to the server to timeout\n\n"
    " - No firewall settings are stopping Lumarest Notepad from making a connection to your mail server.\n\n"
    "Please ensure these values are OK and try again!";

} // namespace

// One send: what goes to the server and how it ended, shared by the dialog and the sending thread.
struct TSendingMail::Transfer {
    lumarest::SmtpRequest request;
    lumarest::SmtpAbort abort;
    lumarest::SmtpResult result;
    // Set by the thread once result holds the outcome.
    std::atomic<bool> done{false};
};

TSendingMail::TSendingMail(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("SendingMail"), QStringLiteral("Please wait while I send your mail."),
                283, 189) {
    Panel1 = new QFrame(this);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setGeometry(10, 64, 263, 86);
    Label1 = new QLabel(QStringLiteral("Graphic could not be displayed"), Panel1);
    Label1->setAlignment(Qt::AlignCenter);
    Label1->setGeometry(2, 2, 259, 82);
    Anim = new TAnimate(Panel1);
    Anim->setObjectName(QStringLiteral("Anim"));
    Anim->setGeometry(2, 2, 259, 82);

    btnFinish = new TLumarestButton(this);
    btnFinish->setObjectName(QStringLiteral("btnFinish"));
    btnFinish->setText(QStringLiteral("&Cancel"));
    btnFinish->setGeometry(193, 158, 80, 23);
    btnFinish->setDefault(true);
    btnFinish->setCancel(true);
    btnFinish->setFocus();
    connect(btnFinish, &QPushButton::clicked, this, [this] { btnCloseClick(btnFinish); });

    FormCreate(this);
}

TSendingMail::~TSendingMail() {
    // Nothing more leaves for a transfer still running; its thread ends by itself at once.
    if (m_transfer) m_transfer->abort.abort();
}

void TSendingMail::FormCreate(QObject*) {
    Anim->SetResName(QStringLiteral("SENDINGEMAIL"));
    Anim->SetActive(true);
}

bool TSendingMail::Sending() const {
    return m_transfer && !m_transfer->done;
}

void TSendingMail::Thisform_Activate(QObject* Sender) {
    TBaseForm::Thisform_Activate(Sender);
    // The window is activated again after every box shown above it: one transfer per showing.
    if (m_transfer) return;
    m_transfer = std::make_shared<Transfer>();
    QString cause;
    if (!BuildMailRequest(Message, QDateTime::currentDateTime(), &m_transfer->request, &cause)) {
        m_transfer->result = {lumarest::SmtpResult::Failed, cause};
        m_transfer->done = true;
        QMetaObject::invokeMethod(this, &TSendingMail::TransferEnded, Qt::QueuedConnection);
        return;
    }
    QThread* thread = QThread::create([transfer = m_transfer] {
        transfer->result = lumarest::sendMail(transfer->request, &transfer->abort);
        transfer->done = true;
    });
    connect(thread, &QThread::finished, this, &TSendingMail::TransferEnded);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void TSendingMail::TransferEnded() {
    const lumarest::SmtpResult& result = m_transfer->result;
    Sent = result.sent();
    if (result.outcome == lumarest::SmtpResult::Failed)
        ShowMessageBox(QLatin1String(kSendFailed) + QLatin1String("\n\n") + result.cause,
                       QStringLiteral("Cannot send mail right now!"), MB_OK | MB_ICONERROR);
    btnFinish->setText(QStringLiteral("Finish!"));
}

void TSendingMail::btnCloseClick(QObject* Sender) {
    if (m_transfer) {
        m_transfer->abort.abort();
        // A transfer that ended a moment ago, before its end was handled, counts as it ended.
        if (m_transfer->done) Sent = m_transfer->result.sent();
    }
    TBaseForm::btnCloseClick(Sender);
}
