/*
 * Runs the download wizard: a stack of pages known by their object names, walked with Next, Back
 * and Restart. btnNextClick picks the next page from the current page's name and the chosen
 * options, and records each step in WizardPageStack for Back. StartDownload sends the request
 * either to a file or into memory. Progress, status and the end of the transfer arrive through the
 * client's signals, and finishDownload shows the fail or complete page, loading an opened document
 * into the editor. Every close goes through FormCloseQuery, and a transfer that ends while its
 * question is open is held back until the question is answered.
 */
#include "internet/Form_downloadfile.h"

#include <QBuffer>
#include <QCheckBox>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <algorithm>
#include <limits>
#include <utility>

#include "Unit_tools.h"
#include "controls/Animate.h"
#include "dialogs/PlacedField.h"
#include "internet/Form_enterproxysettings.h"
#include "internet/Unit_webtransfer.h"
#include "platform/AccessibleNames.h"
#include "platform/RichEdit.h"
#include "platform/Shell.h"
#include "platform/SpeedButton.h"

TDownloadFiles* DownloadFiles = nullptr;

namespace {

const char* const kWelcomeText =
    "This wizard will help you to download files from the internet.  You will need an internet connection "
    "(either from a dial-up isp or a connection over your network).  If you requre a proxy to connect to "
    "the internet click on the Proxy Settings button below to enter the settings (if you haven't done it "
    "before).\r\n\r\nPress Next to begin the Wizard.";
const char* const kBinaryFilesNote =
    "It is important to download the file to your computer for any binary file (for example, zip files and "
    "images/sound/movies).  Lumarest Notepad cannot open these files.";
const char* const kProtocolsNote =
    "Note: This tool will only download files from a HTTP and HTTPS server.  This tool will not open from "
    "an FTP server.  If you want to download from an FTP server you must use a FTP client such as CuteFTP "
    "or the FTP feature's built into your web browser.";
const char* const kFileNameNote =
    "Note: Be sure to keep the file name intact.  Lumarest Notepad will try and make sure the file name is "
    "correct, but it can sometimes fail.  (For example: If you are downloading a file from "
    "http://www.example.com/downloads/file.zip, you should download it to something like "
    "E:\\downloads\\file.zip).";
const char* const kFailText =
    "Lumarest Notepad failed to download the file.\r\n\r\n - Make sure you are connect to the internet."
    "\r\n - Make sure the file exists.\r\n - Make sure the URL is not a redirecting link.\r\n - Make "
    "sure there is no other internet software conflicting.\r\n\r\nAnd try again.";
const char* const kCompleteText =
    "The Download has been completed sucsessfully.\r\n\r\nClick Finish to close the download wizard.";
const char* const kCancelText =
    "You have cancelled the download.  Click Finish to close the wizard.\r\n\r\nYou may want to click "
    "Restart to go back to the start of the wizard.";

const char* const kInvalidUrlCaption = "Invalid URL!";

constexpr int kPageWidth = 424;
constexpr int kPageHeight = 166;

// Pages that end the wizard: Next closes it from them without a question.
bool isLastPage(const QString& name) {
    return name == QLatin1String("complete") || name == QLatin1String("fail") ||
           name == QLatin1String("cancel");
}

// Each text on a page wraps at its width and starts at the top left, so a long note fills its box
// downwards.
QLabel* addText(QWidget* page, const QString& text, int left, int top, int width, int height) {
    auto* label = new QLabel(text, page);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->setGeometry(left, top, width, height);
    return label;
}

// Takes the style's standard icon at 24 by 24 pixels, the size of its box, so the picture follows
// the platform's style.
QLabel* addPicture(QWidget* page, QStyle::StandardPixmap picture, int left, int top) {
    auto* label = new QLabel(page);
    label->setGeometry(left, top, 24, 24);
    label->setPixmap(page->style()->standardIcon(picture).pixmap(24, 24));
    return label;
}

template <typename Choice>
Choice* addChoice(QWidget* page, const char* name, const QString& caption, int left, int top) {
    auto* choice = new Choice(caption, page);
    choice->setObjectName(QLatin1String(name));
    // Each choice reaches to 8 pixels short of the page's right edge: at left 24 it is 424 - 24 -
    // 8 = 392 pixels wide.
    choice->setGeometry(left, top, kPageWidth - left - 8, 18);
    return choice;
}

// Buttons are 23 pixels high and 80 wide unless another width is given, as Proxy Settings takes
// 105.
TLumarestButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                           int width = 80) {
    auto* button = new TLumarestButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setGeometry(left, top, width, 23);
    return button;
}

} // namespace

TDownloadFiles::TDownloadFiles(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Download File Wizard"),
                QStringLiteral("This wizard will help you download a file from the internet."), 440, 267),
      m_largestDocument(lumarest::RichEdit::kLargestDocument) {
    Pages = new QStackedWidget(this);
    Pages->setObjectName(QStringLiteral("Pages"));
    // The page stack starts at 62, below the frame's coloured band, and ends above the button row
    // at 236.
    Pages->setGeometry(8, 62, kPageWidth, kPageHeight);

    btnRestart = addButton(this, "btnRestart", QStringLiteral("&Restart"), 8, 236);
    LumarestButton3 = addButton(this, "LumarestButton3", QStringLiteral("&Cancel"), 96, 236);
    // Escape asks to close, as the button does.
    LumarestButton3->setCancel(true);
    btnBack = addButton(this, "btnBack", QStringLiteral("&Back"), 264, 236);
    btnNext = addButton(this, "btnNext", QStringLiteral("&Next"), 352, 236);
    // Next is the default button, so Enter in a field moves the wizard on.
    btnNext->setDefault(true);

    // The pages are built before the tab order and the connections, which need the fields the
    // pages create.
    buildPages();

    Http = new lumarest::HttpClient(this);
    Http->setObjectName(QStringLiteral("Http"));

    // The tab order of every page's fields, then the buttons from left to right; hidden pages drop out.
    const QList<QWidget*> order = {
        LumarestButton5, NeedLogin,      NeedSSL, DO_Open,    DO_File,         LoginID, LoginPWD, URL,
        DownloadTo,      RxSpeedButton2, lb_RD,   btnRestart, LumarestButton3, btnBack, btnNext};
    // Each widget is linked to the next one in the list, so these fifteen widgets give fourteen
    // links.
    for (qsizetype i = 0; i + 1 < order.size(); ++i)
        setTabOrder(order[i], order[i + 1]);

    connect(LumarestButton5, &QPushButton::clicked, this, [this] { LumarestButton5Click(LumarestButton5); });
    connect(btnNext, &QPushButton::clicked, this, [this] { btnNextClick(btnNext); });
    connect(btnBack, &QPushButton::clicked, this, [this] { btnBackClick(btnBack); });
    connect(btnRestart, &QPushButton::clicked, this, [this] { btnRestartClick(btnRestart); });
    connect(LumarestButton3, &QPushButton::clicked, this, [this] { LumarestButton3Click(LumarestButton3); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { RxSpeedButton2Click(RxSpeedButton2); });
    // The client reports the expected length, then bytes so far and status text; each goes to its
    // handler with the client as the sender.
    connect(Http, &lumarest::HttpClient::workBegin, this,
            [this](qint64 expected) { HttpWorkBegin(Http, expected); });
    connect(Http, &lumarest::HttpClient::work, this, [this](qint64 bytes) { HttpWork(Http, bytes); });
    connect(Http, &lumarest::HttpClient::status, this,
            [this](const QString& text) { HttpStatus(Http, text); });
    connect(Http, &lumarest::HttpClient::finished, this, &TDownloadFiles::HttpFinished);

    // FormCreate runs last, so the first page and the animation are set on a complete form.
    FormCreate(this);
}

QWidget* TDownloadFiles::addPage(const char* name, const QString& banner) {
    auto* page = new QWidget(Pages);
    // The object name is the page's key: showPage finds the page by it, and btnNextClick and
    // FormCloseQuery branch on it.
    page->setObjectName(QLatin1String(name));
    auto* bannerLabel = new QLabel(banner, page);
    bannerLabel->setObjectName(QStringLiteral("Banner"));
    bannerLabel->setGeometry(0, 0, kPageWidth, 24);
    bannerLabel->setAlignment(Qt::AlignCenter);
    bannerLabel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The banner fills its own background, white with black text, whatever the dialog's palette
    // is.
    bannerLabel->setAutoFillBackground(true);
    QPalette bannerColours = bannerLabel->palette();
    bannerColours.setColor(QPalette::Window, Qt::white);
    bannerColours.setColor(QPalette::WindowText, Qt::black);
    bannerLabel->setPalette(bannerColours);
    Pages->addWidget(page);
    return page;
}

void TDownloadFiles::buildPages() {
    QWidget* page = addPage("0", QStringLiteral("Welcome to the Download Wizard"));
    addText(page, QString::fromLatin1(kWelcomeText), 8, 32, 408, 100);
    LumarestButton5 = addButton(page, "LumarestButton5", QStringLiteral("&Proxy Settings"), 8, 138, 105);

    page = addPage("1", QStringLiteral("Specify download options."));
    NeedLogin = addChoice<QCheckBox>(
        page, "NeedLogin", QStringLiteral("This site requires me to login with a username and password."), 8,
        30);
    NeedSSL = addChoice<QCheckBox>(page, "NeedSSL",
                                   QStringLiteral("This is a secure server (e.g. needs SSL)"), 8, 50);
    addText(page, QStringLiteral("Select download Method: "), 8, 74, 408, 16);
    DO_Open = addChoice<QRadioButton>(
        page, "DO_Open", QStringLiteral("Open the document in Lumarest Notepad (e.g. HTML, TXT files)."), 24,
        90);
    DO_File = addChoice<QRadioButton>(
        page, "DO_File", QStringLiteral("Download file to my computer (e.g. EXE, ZIP, JPG, GIF, Any File)."),
        24, 108);
    // Opening in the editor is the preselected method, so DO_File must be chosen to reach page
    // "3".
    DO_Open->setChecked(true);
    addText(page, QString::fromLatin1(kBinaryFilesNote), 8, 132, 408, 32);

    page = addPage("login", QStringLiteral("Enter your login details"));
    QLabel* loginLabel = addText(page, QStringLiteral("Login Name: "), 8, 44, 90, 16);
    LoginID = addField<QLineEdit>(page, "LoginID", 100, 41, 220);
    lumarest::nameAfterLabel(LoginID, loginLabel);
    QLabel* passwordLabel = addText(page, QStringLiteral("Password: "), 8, 76, 90, 16);
    LoginPWD = addField<QLineEdit>(page, "LoginPWD", 100, 73, 220);
    lumarest::nameAfterLabel(LoginPWD, passwordLabel);
    LoginPWD->setEchoMode(QLineEdit::Password);
    // 42 is "*"; the style's own echo character would be a dot.
    LoginPWD->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));

    page = addPage("2", QStringLiteral("Please enter the URL of the file you want to download."));
    QLabel* addressLabel = addText(page, QStringLiteral("URL: "), 8, 44, 40, 16);
    URL = addField<QLineEdit>(page, "URL", 48, 41, 368);
    lumarest::nameAfterLabel(URL, addressLabel);
    addText(page, QString::fromLatin1(kProtocolsNote), 8, 90, 408, 70);

    page = addPage("3", QStringLiteral("Where would you like to download the file to."));
    QLabel* targetLabel = addText(page, QStringLiteral("Download to: "), 8, 44, 80, 16);
    DownloadTo = addField<QLineEdit>(page, "DownloadTo", 88, 41, 300);
    lumarest::nameAfterLabel(DownloadTo, targetLabel);
    RxSpeedButton2 = new lumarest::SpeedButton(page);
    RxSpeedButton2->setObjectName(QStringLiteral("RxSpeedButton2"));
    RxSpeedButton2->setText(QStringLiteral("..."));
    // Strong focus puts the browse button in the tab order, between DownloadTo and the link.
    RxSpeedButton2->setFocusPolicy(Qt::StrongFocus);
    RxSpeedButton2->setGeometry(392, 41, 24, 21);
    RxSpeedButton2->setAccessibleName(QStringLiteral("Browse for the file to download to"));
    addText(page, QString::fromLatin1(kFileNameNote), 8, 80, 408, 80);

    page = addPage("downloading", QStringLiteral("Downloading.  Please Wait."));
    addText(page, QStringLiteral("Lumarest Notepad is now downloading your file.  Please wait."), 8, 32, 408,
            16);
    Anim = new TAnimate(page);
    Anim->setObjectName(QStringLiteral("Anim"));
    Anim->setGeometry(8, 54, 408, 44);
    addText(page, QStringLiteral("Status: "), 8, 106, 48, 16);
    lbStatus = addText(page, QString(), 56, 106, 360, 16);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    // Status text stays on one line; addText turned wrapping on, so it is turned off again here.
    lbStatus->setWordWrap(false);
    pb = new QProgressBar(page);
    pb->setObjectName(QStringLiteral("pb"));
    pb->setGeometry(8, 130, 408, 18);
    // A percentage range until the transfer announces its length in HttpWorkBegin.
    pb->setRange(0, 100);
    pb->setValue(0);

    page = addPage("fail", QStringLiteral("Woops.  Failed to download file."));
    addPicture(page, QStyle::SP_MessageBoxCritical, 8, 32);
    // Kept so that showFailure can measure this text and place the cause under it.
    m_failText = addText(page, QString::fromLatin1(kFailText), 40, 32, 376, 130);
    // Placed under the text once that is laid out in the font in use (see showFailure()).
    lbFailCause = addText(page, QString(), 8, 146, 408, 20);
    lbFailCause->setObjectName(QStringLiteral("lbFailCause"));
    // Words from the server (its reason, an address it names) are shown as they are, never as markup.
    lbFailCause->setTextFormat(Qt::PlainText);
    // The user may copy the cause, to look it up or pass it on.
    lbFailCause->setTextInteractionFlags(Qt::TextSelectableByMouse);

    page = addPage("complete", QStringLiteral("Download Completed Sucsessfully"));
    addPicture(page, QStyle::SP_DialogApplyButton, 8, 32);
    addText(page, QString::fromLatin1(kCompleteText), 40, 32, 376, 60);
    // This link is shown only after a download to a file (see finishDownload).
    lb_RD = new QLabel(QStringLiteral("Click Here to run/execute the download filoe."), page);
    lb_RD->setObjectName(QStringLiteral("lb_RD"));
    QFont linkFont = lb_RD->font();
    linkFont.setUnderline(true);
    lb_RD->setFont(linkFont);
    QPalette linkColours = lb_RD->palette();
    linkColours.setColor(QPalette::WindowText, Qt::blue);
    lb_RD->setPalette(linkColours);
    lb_RD->setCursor(Qt::PointingHandCursor);
    // Reachable with Tab and pressed with Enter or Space, like a link in a browser.
    lb_RD->setFocusPolicy(Qt::StrongFocus);
    lb_RD->setGeometry(40, 100, 376, 18);
    // Clicks and keys on the link go through eventFilter, which runs lb_RDClick.
    lb_RD->installEventFilter(this);

    page = addPage("cancel", QStringLiteral("Action Cancelled."));
    addText(page, QString::fromLatin1(kCancelText), 8, 32, 408, 80);
}

// ---- handlers -----------------------------------------------------------------------------------

void TDownloadFiles::FormCreate(QObject*) {
    // The wizard opens on the welcome page, and the download animation's resource is set once
    // here.
    showPage(QStringLiteral("0"));
    Anim->SetResName(QStringLiteral("DOWNLOADINGFILE"));
}

void TDownloadFiles::LumarestButton5Click(QObject*) {
    // The wizard deactivates itself before the nested proxy dialog and takes its activation back
    // afterwards, as the frame requires of nested dialogs.
    Deactivate();
    ShowModalDialog(EnterProxySettings, this);
    Activate();
}

void TDownloadFiles::btnNextClick(QObject*) {
    const QString page = currentPageName();
    // Also when this step stays on the page: Back skips such entries.
    WizardPageStack.append(page);
    // Next on complete, fail or cancel ends the dialog with mrOk.
    if (isLastPage(page)) {
        done(mrOk);
    } else if (page == QLatin1String("0")) {
        showPage(QStringLiteral("1"));
    } else if (page == QLatin1String("1")) {
        // Page "login" comes only when the site needs a login; otherwise the URL page follows
        // directly.
        showPage(NeedLogin->isChecked() ? QStringLiteral("login") : QStringLiteral("2"));
    } else if (page == QLatin1String("login")) {
        showPage(QStringLiteral("2"));
    } else if (page == QLatin1String("2")) {
        // A refused address stays on page "2" with its name already pushed, and a later Back skips
        // that entry.
        if (!CheckURL()) return;
        // Opening in the editor needs no target file, so the transfer starts straight from the URL
        // page.
        if (DO_File->isChecked())
            showPage(QStringLiteral("3"));
        else
            StartDownload();
    } else if (page == QLatin1String("3")) {
        if (DownloadTo->text().isEmpty()) {
            ShowMessageBox(
                "You must specify a file name to download the file to.  If you want to download the "
                "file and have it open in Lumarest Notepad go back and change the option to Open the "
                "file with Lumarest Notepad!",
                "Specify download location!", MB_OK | MB_ICONERROR);
            return;
        }
        StartDownload();
    }
}

void TDownloadFiles::btnBackClick(QObject*) {
    // Removes every copy of the current page's name, then shows the newest one left. Example:
    // after 0, 1, then two refused Nexts on page "2", the stack is [0, 1, 2, 2]; Back removes both
    // entries for page "2", shows page "1" and leaves [0].
    WizardPageStack.removeAll(currentPageName());
    // With nothing left, as on page "0" or just after Restart, Back does nothing.
    if (WizardPageStack.isEmpty()) return;
    showPage(WizardPageStack.takeLast());
}

void TDownloadFiles::btnRestartClick(QObject*) {
    showPage(QStringLiteral("0"));
    WizardPageStack.clear();
    // A new walk from the start may go back again.
    btnBack->setEnabled(true);
}

void TDownloadFiles::LumarestButton3Click(QObject*) {
    // close() goes through closeEvent, so this button asks the same questions as the frame's
    // close.
    close();
}

void TDownloadFiles::RxSpeedButton2Click(QObject*) {
    // The save dialog starts with the file name taken from the end of the URL.
    SetSaveDialogFileName(URLFileName());
    if (ExecuteSaveDialog()) DownloadTo->setText(GetSaveDialogFileName());
}

void TDownloadFiles::lb_RDClick(QObject*) {
    // The link hands the path in DownloadTo, where the file was written, to the shell.
    lumarest::shellOpen(DownloadTo->text());
}

void TDownloadFiles::HttpWorkBegin(QObject*, qint64 ExpectedBytes) {
    // A negative length means that the server announced none.
    if (ExpectedBytes < 0) {
        // No length announced: the bar shows that something happens, not how much.
        pb->setRange(0, 0);
        return;
    }
    // QProgressBar counts in int, so byte counts are shifted right until the total fits:
    // 6,000,000,000 bytes needs a shift of 2, giving a maximum of 1,500,000,000.
    m_progressShift = 0;
    while ((ExpectedBytes >> m_progressShift) > std::numeric_limits<int>::max())
        ++m_progressShift;
    pb->setRange(0, int(ExpectedBytes >> m_progressShift));
}

void TDownloadFiles::HttpWork(QObject*, qint64 BytesSoFar) {
    // A busy bar (maximum 0) takes no value.
    if (pb->maximum() == 0) return;
    // The clamp keeps a transfer that runs past its announced length at a full bar.
    pb->setValue(int(std::min<qint64>(BytesSoFar >> m_progressShift, pb->maximum())));
}

void TDownloadFiles::HttpStatus(QObject*, const QString& StatusText) {
    lbStatus->setText(StatusText);
}

void TDownloadFiles::FormCloseQuery(QObject*, bool& CanClose) {
    const QString page = currentPageName();
    // Only the cancel page lets the close through. From other pages a Yes moves the wizard to the
    // cancel page, and the dialog stays open.
    CanClose = page == QLatin1String("cancel");
    if (CanClose) return;
    if (page == QLatin1String("downloading")) {
        // The message box runs the event loop, so the transfer can end meanwhile; the flag makes
        // HttpFinished store that result instead.
        m_askingToAbort = true;
        const int answer =
            ShowMessageBox("Lumarest Notepad is busy working.  Are you sure you want to cancel the "
                           "download?",
                           "Cancel download?", MB_YESNO | MB_ICONQUESTION);
        m_askingToAbort = false;
        // A transfer that came to its end meanwhile is not undone: its end is shown instead.
        if (answer == IDYES && Http->abort()) {
            Anim->SetActive(false);
            btnBack->setEnabled(false);
            // Next and Restart come back so that the cancel page can end or restart the wizard;
            // Back stays off.
            setTransferButtonsEnabled(true);
            showPage(QStringLiteral("cancel"));
        } else if (m_endedWhileAsking) {
            finishDownload(*std::exchange(m_endedWhileAsking, std::nullopt));
        }
        return;
    }
    // Any other page asks once; on Yes, the cancel page is where Next ends the dialog and a second
    // close is let through.
    if (ShowMessageBox("Are you sure you want to close the Download File wizard?", "Close wizard?",
                       MB_YESNO | MB_ICONQUESTION) == IDYES) {
        btnBack->setEnabled(false);
        showPage(QStringLiteral("cancel"));
    }
}

// ---- the download -------------------------------------------------------------------------------

bool TDownloadFiles::CheckURL() {
    const QString address = URL->text();
    // Shows the error and yields false, so each refusal is a single return.
    auto refuse = [](const QString& text, const char* caption) {
        ShowMessageBox(text, caption, MB_OK | MB_ICONERROR);
        return false;
    };
    if (address.isEmpty())
        return refuse(QStringLiteral("You must specify a URL!\n\nPress OK, enter a URL and press Next!"),
                      "Specify URL!");
    // The address must begin with its scheme: "http://" found anywhere else would let any other
    // scheme through.
    if (NeedSSL->isChecked() && !address.startsWith(QLatin1String("https://")))
        return refuse(
            QStringLiteral("You have told Lumarest Notepad you need to connect to a secure server, only "
                           "this address does not point to a secure server because it does not start "
                           "with \"htts://\".\n\nEither deselect the Requires SSL check box or correct "
                           "the mistake in the url!"),
            kInvalidUrlCaption);
    if (!NeedSSL->isChecked() && !address.startsWith(QLatin1String("http://")))
        return refuse(QStringLiteral("This is not a valid URL!\n\nPlease enter a valid URL (for example: "
                                     "http://www.example.com/downloads/file.zip) and press next!"),
                      kInvalidUrlCaption);
    // An address ending in "/" names no file, and URLFileName would give an empty name for it.
    if (address.endsWith(QLatin1Char('/')))
        return refuse(
            QStringLiteral("Lumarest Notepad cannot download a file from this URL.  Please enter a full "
                           "path name of the server and file on the server (e.g. "
                           "http://www.example.com/downloads/ would become "
                           "http://www.example.com/downloads/index.html) and press next!"),
            kInvalidUrlCaption);
    return true;
}

QString TDownloadFiles::URLFileName() {
    const QString address = URL->text();
    return address.mid(address.lastIndexOf(QLatin1Char('/')) + 1);
}

void TDownloadFiles::StartDownload() {
    // Next, Restart and Back stay off until the transfer ends; only the close can interrupt it.
    setTransferButtonsEnabled(false);
    btnBack->setEnabled(false);
    showPage(QStringLiteral("downloading"));
    Anim->SetActive(true);
    lbStatus->clear();
    // Resets a busy bar that an earlier transfer without a length may have left.
    pb->setRange(0, 100);
    pb->setValue(0);

    lumarest::HttpRequest request = WebRequest(URL->text());
    // Credentials go with the request only when a login is asked for and a name is given; a
    // password alone is not sent.
    if (NeedLogin->isChecked() && !LoginID->text().isEmpty()) {
        request.userName = LoginID->text();
        request.password = LoginPWD->text();
    }
    if (DO_File->isChecked()) {
        // A file download is written to the file with no size cap; a body kept in memory is capped
        // at the largest document the editor opens.
        Http->getToFile(request, DownloadTo->text());
    } else {
        request.maxBodyBytes = m_largestDocument;
        Http->get(request);
    }
}

void TDownloadFiles::HttpFinished(const lumarest::HttpResult& result) {
    // The question whether to abort is open: its answer decides first.
    if (m_askingToAbort) {
        m_endedWhileAsking = result;
        return;
    }
    finishDownload(result);
}

void TDownloadFiles::finishDownload(const lumarest::HttpResult& result) {
    Anim->SetActive(false);
    setTransferButtonsEnabled(true);
    // The size cap applies only to a body kept in memory, so only the open method gives this
    // message.
    if (result.tooLarge && DO_Open->isChecked()) {
        showFailure(
            QStringLiteral("The file is larger than %1, the largest document Lumarest Notepad opens. "
                           "Download it to your computer instead.")
                .arg(QLocale().formattedDataSize(m_largestDocument)));
        return;
    }
    if (!result.succeeded) {
        showFailure(result.cause);
        return;
    }
    // The run link is offered only when the file was written to disk.
    lb_RD->setVisible(DO_File->isChecked());
    // The body becomes the document as a plain file's bytes do when opened; when the user keeps
    // the old document, the body is dropped.
    if (DO_Open->isChecked() && NewDocument()) {
        QBuffer body;
        body.setData(result.body);
        // The buffer over the body lets the editor read it from a device, as it reads a file.
        body.open(QIODevice::ReadOnly);
        QString error;
        if (!GetEditor()->loadFromDevice(body, lumarest::StreamFormat::PlainText, &error)) {
            showFailure(QStringLiteral("Lumarest Notepad cannot open the file: %1").arg(error));
            return;
        }
    }
    showPage(QStringLiteral("complete"));
}

void TDownloadFiles::showFailure(const QString& cause) {
    // The cause takes the room the fixed text leaves at the bottom of the page.
    const int textBottom = m_failText->y() + m_failText->heightForWidth(m_failText->width());
    // The fixed text shrinks to the height it needs, so it does not cover the cause.
    m_failText->resize(m_failText->width(), textBottom - m_failText->y());
    // The cause starts 6 pixels below the text, but never so low that its first line leaves the
    // 166-pixel page: with a line spacing of 16 its top is at most 150.
    const int top = std::min(textBottom + 6, kPageHeight - lbFailCause->fontMetrics().lineSpacing());
    lbFailCause->setGeometry(8, top, kPageWidth - 16, kPageHeight - top);
    lbFailCause->setText(cause);
    showPage(QStringLiteral("fail"));
}

void TDownloadFiles::setTransferButtonsEnabled(bool enabled) {
    btnNext->setEnabled(enabled);
    btnRestart->setEnabled(enabled);
}

// ---- pages --------------------------------------------------------------------------------------

QString TDownloadFiles::currentPageName() const {
    // The visible page's object name is the name addPage gave it.
    return Pages->currentWidget()->objectName();
}

void TDownloadFiles::showPage(const QString& name) {
    auto* page = Pages->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly);
    // Each name passed here must be one that addPage created; this assertion checks it only in
    // debug builds.
    Q_ASSERT(page);
    Pages->setCurrentWidget(page);
    // Pages with a field start in that field. Other pages give the focus to Next, or to Cancel
    // while Next is off, as on the downloading page.
    QWidget* first = name == QLatin1String("1")       ? static_cast<QWidget*>(NeedLogin)
                     : name == QLatin1String("login") ? static_cast<QWidget*>(LoginID)
                     : name == QLatin1String("2")     ? static_cast<QWidget*>(URL)
                     : name == QLatin1String("3")     ? static_cast<QWidget*>(DownloadTo)
                     : btnNext->isEnabled()           ? static_cast<QWidget*>(btnNext)
                                                      : static_cast<QWidget*>(LumarestButton3);
    first->setFocus();
}

// ---- events -------------------------------------------------------------------------------------

void TDownloadFiles::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(this, canClose);
    // The query can keep the wizard open; the close event is then ignored and the dialog stays on
    // screen.
    if (!canClose) {
        event->ignore();
        return;
    }
    TBaseForm::closeEvent(event);
}

bool TDownloadFiles::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lb_RD) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A press that ends outside the link does not count, as with a button.
            if (mouse->button() == Qt::LeftButton && lb_RD->rect().contains(mouse->position().toPoint())) {
                lb_RDClick(lb_RD);
                return true;
            }
        } else if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Return, Enter and Space open the file as a click does, and the key goes no further.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                lb_RDClick(lb_RD);
                return true;
            }
        }
    }
    // All other events, and those on other objects, go on to the frame's filter.
    return TBaseForm::eventFilter(watched, event);
}
