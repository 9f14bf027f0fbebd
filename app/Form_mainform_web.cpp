// The main window's web commands: "Open &Internet File" (File menu) and "&Check for update" (Help
// menu).
#include "Form_mainform.h"

#include "internet/Form_autoupdate.h"
#include "internet/Form_downloadfile.h"

void TMainForm::OpenfromTheInternet1Click(QObject* Sender) {
    ShowModalDialog(DownloadFiles, this);
}

void TMainForm::Checkforupdate1Click(QObject* Sender) {
    ShowModalDialog(AutoUpdate, this);
}
