/*
 * Dialog with a program name and a program file. OK is enabled only while both fields hold text. A
 * result of mrOk passes through the AcceptEntry hook in done, which can keep the dialog open. The
 * browse button fills the file field from the main window's open dialog.
 */
#include "programs/Form_addedititem.h"

#include <QLabel>
#include <QLineEdit>

#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/SpeedButton.h"

TAddEditItem* AddEditItem = nullptr;

TAddEditItem::TAddEditItem(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Add/Edit Item"), QString(), 307, 165) {
    Label1 = new QLabel(QStringLiteral("Program name: "), this);
    Label1->move(16, 76);
    Label1->adjustSize();
    Label2 = new QLabel(QStringLiteral("Program File: "), this);
    Label2->move(16, 104);
    Label2->adjustSize();

    ProgramName = new QLineEdit(this);
    ProgramName->setObjectName(QStringLiteral("ProgramName"));
    ProgramName->setGeometry(96, 72, 197, 21);
    ProgramFile = new QLineEdit(this);
    ProgramFile->setObjectName(QStringLiteral("ProgramFile"));
    ProgramFile->setGeometry(96, 100, 173, 21);
    // The two fields take their accessible names from the labels beside them.
    lumarest::nameAfterLabel(ProgramName, Label1);
    lumarest::nameAfterLabel(ProgramFile, Label2);

    RxSpeedButton1 = new lumarest::SpeedButton(this);
    RxSpeedButton1->setObjectName(QStringLiteral("RxSpeedButton1"));
    RxSpeedButton1->setIcon(QIcon(QStringLiteral(":/glyphs/open.png")));
    RxSpeedButton1->setGeometry(272, 100, 21, 21);
    // The button shows only an icon, so its accessible name says what it does.
    RxSpeedButton1->setAccessibleName(QStringLiteral("Browse for the Program File"));

    btnOK = new TLumarestButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("&OK"));
    btnOK->setGeometry(212, 132, 80, 23);
    btnOK->setDefault(true);
    btnOK->setEnabled(false);
    btnOK->setModalResult(mrOk);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setText(QStringLiteral("&Cancel"));
    LumarestButton2->setGeometry(124, 132, 80, 23);
    LumarestButton2->setCancel(true);
    LumarestButton2->setModalResult(mrCancel);

    connect(ProgramName, &QLineEdit::textChanged, this, [this] { AddEditItemChange(ProgramName); });
    connect(ProgramFile, &QLineEdit::textChanged, this, [this] { AddEditItemChange(ProgramFile); });
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton1); });
}

void TAddEditItem::AddEditItemChange(QObject*) {
    // Any text counts, blanks included: a name of " " with any file enables OK.
    btnOK->setEnabled(!ProgramName->text().isEmpty() && !ProgramFile->text().isEmpty());
}

void TAddEditItem::done(int result) {
    // mrOk closes only when AcceptEntry is unset or returns true. A false leaves the dialog open
    // with its fields as typed. Every other result, mrCancel among them, closes.
    if (result == mrOk && AcceptEntry && !AcceptEntry()) return;
    TBaseForm::done(result);
}

void TAddEditItem::RxSpeedButton1Click(QObject*) {
    // The main window's open dialog as it stands: its filter and folder stay the user's.
    if (ExecuteOpenDialog()) ProgramFile->setText(GetOpenDialogFileName());
}
