#include "LumarestNotepad.h"

#include <QEventLoop>

#include "Form_mainform.h"
#include "platform/Application.h"

int LumarestMain(int argc, char** argv) {
    lumarest::Application* ownApp = nullptr;
    if (!QApplication::instance()) ownApp = new lumarest::Application(argc, argv);
    MainForm = new TMainForm;
    QEventLoop loop;
    QObject::connect(MainForm, &TMainForm::closed, &loop, &QEventLoop::quit);
    MainForm->show();
    loop.exec();
    delete MainForm;
    delete ownApp;
    return 0;
}
