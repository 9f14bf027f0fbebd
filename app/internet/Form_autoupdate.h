#pragma once
#include <optional>

#include "dialogs/Form_baseform.h"
#include "platform/Http.h"

// "Auto Update Checker": the moment it first becomes active it fetches the update file of the
// maker's web site, compares the build number there with the running build, says whether a newer
// one exists, and offers the product page. "&Cancel" asks before it aborts a running check; once
// the check is done it reads "Close".
class TAutoUpdate : public TBaseForm {
    Q_OBJECT
public:
    explicit TAutoUpdate(QWidget* Owner);

    QLabel* Image1;
    QLabel* operation;
    TLumarestButton* btnGetUpdate; // "&Get Update"
    TLumarestButton* btnCancel;    // "&Cancel", later "Close"
    lumarest::HttpClient* Http;

    // Runs the check, once per showing: a message box closing gives the dialog its activation back.
    void Thisform_Activate(QObject* Sender) override;
    void btnCancelClick(QObject* Sender);
    void btnGetUpdateClick(QObject* Sender);

private:
    void HttpFinished(const lumarest::HttpResult& result);
    void reportCheck(const lumarest::HttpResult& result);

    bool m_checkStarted = false;
    // The check ended while the user was being asked whether to cancel it: its outcome, reported
    // when the answer is No.
    bool m_askingToCancel = false;
    std::optional<lumarest::HttpResult> m_endedWhileAsking;
};

extern TAutoUpdate* AutoUpdate;
