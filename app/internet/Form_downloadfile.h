#pragma once
#include <QStringList>
#include <optional>

#include "dialogs/Form_baseform.h"
#include "platform/Http.h"

class QCheckBox;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class TAnimate;
namespace lumarest {
class SpeedButton;
} // namespace lumarest

// "Download File Wizard": fetches one file over HTTP or HTTPS, through the proxy of the settings,
// into a new document or onto disk. Its notebook's pages are walked with Next, Back and Restart:
// "0" welcome, "1" options, "login", "2" address, "3" target file, then "downloading" and one of
// "complete", "fail" or "cancel". While the transfer runs the window stays alive: the status and
// progress move, and a close request asks whether to abort it.
class TDownloadFiles : public TBaseForm {
    Q_OBJECT
public:
    explicit TDownloadFiles(QWidget* Owner);

    QStackedWidget* Pages;
    TLumarestButton* btnRestart;      // "&Restart"
    TLumarestButton* LumarestButton3; // "&Cancel"
    TLumarestButton* btnBack;         // "&Back"
    TLumarestButton* btnNext;         // "&Next"
    // Page "0"
    TLumarestButton* LumarestButton5; // "&Proxy Settings"
    // Page "1"
    QCheckBox* NeedLogin;
    QCheckBox* NeedSSL;
    QRadioButton* DO_Open;
    QRadioButton* DO_File;
    // Page "login"
    QLineEdit* LoginID;
    QLineEdit* LoginPWD;
    // Page "2"
    QLineEdit* URL;
    // Page "3"
    QLineEdit* DownloadTo;
    lumarest::SpeedButton* RxSpeedButton2;
    // Page "downloading"
    TAnimate* Anim;
    QLabel* lbStatus;
    QProgressBar* pb;
    // Page "fail": why the transfer failed, in plain words.
    QLabel* lbFailCause;
    // Page "complete"
    QLabel* lb_RD;

    lumarest::HttpClient* Http;
    // The pages Next left, oldest first: Back returns to the last.
    QStringList WizardPageStack;

    void FormCreate(QObject* Sender);
    void LumarestButton5Click(QObject* Sender);
    void btnNextClick(QObject* Sender);
    void btnBackClick(QObject* Sender);
    void btnRestartClick(QObject* Sender);
    void LumarestButton3Click(QObject* Sender);
    void RxSpeedButton2Click(QObject* Sender);
    void lb_RDClick(QObject* Sender);
    void HttpWorkBegin(QObject* Sender, qint64 ExpectedBytes);
    void HttpWork(QObject* Sender, qint64 BytesSoFar);
    void HttpStatus(QObject* Sender, const QString& StatusText);
    // CanClose false keeps the wizard open.
    void FormCloseQuery(QObject* Sender, bool& CanClose);

    // Whether the address suits the options of page "1"; says what is wrong with it when not.
    bool CheckURL();
    // The address's last part after "/" (the whole address when it has none).
    QString URLFileName();
    // Shows "downloading" and starts the transfer; its end shows "complete" or "fail".
    void StartDownload();

    // The longest body "Open the document" takes: a longer one fails the transfer as soon as it
    // passes it. The editor's largest document unless set.
    void setLargestDocument(qint64 bytes) { m_largestDocument = bytes; }

    // The name of the page shown.
    QString currentPageName() const;
    // Shows the page of this name with the focus on its first field (on Next for pages without).
    void showPage(const QString& name);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildPages();
    QWidget* addPage(const char* name, const QString& banner);
    void HttpFinished(const lumarest::HttpResult& result);
    void finishDownload(const lumarest::HttpResult& result);
    void setTransferButtonsEnabled(bool enabled);
    // Shows "fail" with its cause.
    void showFailure(const QString& cause);

    // How the progress bar counts: bytes shifted right so that any length fits its int range.
    int m_progressShift = 0;
    qint64 m_largestDocument;
    // The fixed text of page "fail", above the cause.
    QLabel* m_failText = nullptr;
    // The transfer ended while the user was being asked whether to abort it: its outcome, shown
    // once the question is answered.
    bool m_askingToAbort = false;
    std::optional<lumarest::HttpResult> m_endedWhileAsking;
};

extern TDownloadFiles* DownloadFiles;
