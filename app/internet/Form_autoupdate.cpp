/*
 * Runs the update check dialog. Its first activation sends one request for the update file, capped
 * in size, and the build number in the reply is compared with the running build. The reply arrives
 * in HttpFinished, which holds it back while the cancel question is open. btnCancelClick then
 * reports the held reply on a No answer, or aborts and drops it on Yes. reportCheck shows the
 * outcome in a message box and in the label, and renames the cancel button "Close".
 */
#include "internet/Form_autoupdate.h"

#include <QLabel>
#include <utility>

#include "Unit_strings.h"
#include "internet/Unit_webtransfer.h"
#include "platform/MessageBox.h"
#include "platform/Shell.h"

TAutoUpdate* AutoUpdate = nullptr;

namespace {
// An update file holds one build number: anything longer is not one.
constexpr qint64 kLongestUpdateFile = 64;
} // namespace

TAutoUpdate::TAutoUpdate(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Auto Update Checker"), QString(), 297, 159) {
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(12, 62, 32, 32);
    Image1->setPixmap(QPixmap(QStringLiteral(":/frame/logo.png")));

    operation = new QLabel(
        QStringLiteral("Lumarest Notepad is now checking for an update.\r\nPlease Wait..."), this);
    operation->setObjectName(QStringLiteral("operation"));
    operation->setGeometry(56, 62, 228, 53);
    operation->setWordWrap(true);
    operation->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    btnGetUpdate = new TLumarestButton(this);
    btnGetUpdate->setObjectName(QStringLiteral("btnGetUpdate"));
    btnGetUpdate->setText(QStringLiteral("&Get Update"));
    btnGetUpdate->setGeometry(116, 124, 80, 23);
    // This button is shown only once the check finds a newer build.
    btnGetUpdate->hide();

    btnCancel = new TLumarestButton(this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setText(QStringLiteral("&Cancel"));
    btnCancel->setGeometry(204, 124, 80, 23);
    btnCancel->setDefault(true);
    // Escape presses this button too, so it asks the same question before it aborts.
    btnCancel->setCancel(true);
    btnCancel->setFocus();

    Http = new lumarest::HttpClient(this);
    Http->setObjectName(QStringLiteral("Http"));

    connect(btnGetUpdate, &QPushButton::clicked, this, [this] { btnGetUpdateClick(btnGetUpdate); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(btnCancel); });
    connect(Http, &lumarest::HttpClient::finished, this, &TAutoUpdate::HttpFinished);
}

void TAutoUpdate::Thisform_Activate(QObject* Sender) {
    // The frame's handler runs first, as the frame requires of overrides. The flag below then
    // stops the activations that follow each closed message box from starting a second check.
    TBaseForm::Thisform_Activate(Sender);
    if (m_checkStarted) return;
    m_checkStarted = true;
    lumarest::HttpRequest request = WebRequest(QString::fromLatin1(UpdateFileAddress));
    // The reply is capped at kLongestUpdateFile bytes, because the file holds only one build
    // number.
    request.maxBodyBytes = kLongestUpdateFile;
    Http->get(request);
}

void TAutoUpdate::btnCancelClick(QObject*) {
    if (Http->isRunning()) {
        // The message box runs the event loop, so the check can end while it is open; the flag
        // makes HttpFinished store that result instead of reporting it.
        m_askingToCancel = true;
        const int answer =
            ShowMessageBox("Lumarest Notepad seems to be working.  Are you sure you want to cancel?",
                           "Cancel?", MB_YESNO | MB_ICONQUESTION);
        m_askingToCancel = false;
        if (answer != IDYES) {
            // On No, a check that ended during the question is reported now; std::exchange empties
            // the slot, so that result is reported only once.
            if (m_endedWhileAsking) reportCheck(*std::exchange(m_endedWhileAsking, std::nullopt));
            return;
        }
        // A check the user cancelled reports nothing, also one that ended while they were asked.
        Http->abort();
        m_endedWhileAsking.reset();
    }
    // A check that is no longer running ends the dialog without a question.
    done(mrCancel);
}

void TAutoUpdate::btnGetUpdateClick(QObject*) {
    lumarest::shellOpen(QString::fromLatin1(ProductPageAddress));
}

void TAutoUpdate::HttpFinished(const lumarest::HttpResult& result) {
    if (m_askingToCancel) {
        m_endedWhileAsking = result;
        return;
    }
    reportCheck(result);
}

void TAutoUpdate::reportCheck(const lumarest::HttpResult& result) {
    // A failed transfer and a body without a readable build number both take the failure path.
    const std::optional<int> newestBuild = result.succeeded ? ParseBuildNumber(result.body) : std::nullopt;
    if (!newestBuild) {
        // The check will not run again, so the button only closes the dialog from now on.
        btnCancel->setText(QStringLiteral("Close"));
        ShowMessageBox(
            "The AutoUpdate wizard failed to check for an update.  See \"Auto Update Tool\" in the Help "
            "File for more information!",
            "Cannot check for updates at this time!", MB_OK | MB_ICONERROR);
        return;
    }
    // Only a strictly higher build counts as new; an equal number reports that there are no
    // updates.
    if (*newestBuild > ProgramVersionNumber) {
        btnGetUpdate->show();
        if (ShowMessageBox("There is a new version available!  Would you like to get the update now?",
                           "There is a new version available!", MB_YESNO | MB_ICONINFORMATION) == IDYES)
            btnGetUpdateClick(this);
        operation->setText(QStringLiteral("There are updates available!"));
    } else {
        ShowMessageBox("There are no updates available!", "No updates available!",
                       MB_OK | MB_ICONINFORMATION);
        operation->setText(QStringLiteral("Sorry but there are not new versions!"));
    }
    btnCancel->setText(QStringLiteral("Close"));
}
