#include "Form_mainform.h"

#include <QCloseEvent>

TMainForm* MainForm = nullptr;

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    setWindowTitle("Lumarest Notepad Professional");
    resize(760, 540);
}

TMainForm::~TMainForm() {
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::closeEvent(QCloseEvent* event) {
    event->accept();
    emit closed();
}
