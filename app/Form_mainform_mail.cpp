// The main window's mail command: the document sent through an e-mail account.
#include "Form_mainform.h"

#include "internet/Form_sendemail.h"

void TMainForm::SendviaEMail1Click(QObject* Sender) {
    ShowModalDialog(SendEmail, this);
}
