// The main window's Options menu: the options dialog, the proxy settings and the e-mail accounts.
#include "Form_mainform.h"

#include "internet/Form_emailaccounts.h"
#include "internet/Form_enterproxysettings.h"
#include "settings/Form_optionscreen.h"

void TMainForm::LumarestNotepadOptions1Click(QObject* Sender) {
    ShowModalDialog(Options, this);
    // However the dialog closed: the proxy and account links store their data at once, and the
    // settings may have been changed by another running editor meanwhile.
    ApplyOptions();
}

void TMainForm::Proxysettings1Click(QObject* Sender) {
    ShowModalDialog(EnterProxySettings, this);
}

void TMainForm::MultipleMailAccounts1Click(QObject* Sender) {
    ShowModalDialog(EditAccounts, this);
}
