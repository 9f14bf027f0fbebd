/*
 * Builds the overwrite question on the shared dialog frame, and runs it from the save dialog's
 * name check. The OK button ends the dialog with mrOk only while the overwrite choice is checked.
 * Every other end, Escape and the frame's close included, gives mrCancel, which SaveDialogCanClose
 * turns into false so that the save dialog stays open.
 */
#include "dialogs/Form_overwritefile.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>

#include "platform/NestedWindows.h"

TOverwriteFile* OverwriteFile = nullptr;

TOverwriteFile::TOverwriteFile(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Overwrite File?"),
                QStringLiteral("You are about to overwrite a file!"), 282, 191) {
    Label1 = new QLabel(QStringLiteral("You are about to replace an existing file on your computer.  "
                                       "What action would you like to take?"),
                        this);
    Label1->setWordWrap(true);
    // The label is as high as its text needs once wrapped at the fixed width of 234 pixels.
    Label1->setGeometry(8, 72, 234, Label1->heightForWidth(234));

    o1 = new QRadioButton(QStringLiteral("Overwrite the file."), this);
    o1->move(20, 108);
    o1->adjustSize();
    o2 = new QRadioButton(QStringLiteral("Choose a new file name to save to."), this);
    o2->move(20, 128);
    o2->adjustSize();

    LumarestButton1 = new TLumarestButton(this);
    LumarestButton1->setText(QStringLiteral("&OK"));
    LumarestButton1->setGeometry(192, 160, 80, 23);
    LumarestButton1->setDefault(true);
    connect(LumarestButton1, &QPushButton::clicked, this, [this] { LumarestButton1Click(LumarestButton1); });

    // FormCreate runs last, after o1 exists, because it checks that button.
    FormCreate(this);
}

void TOverwriteFile::FormCreate(QObject*) {
    o1->setChecked(true);
}

void TOverwriteFile::LumarestButton1Click(QObject*) {
    done(o1->isChecked() ? mrOk : mrCancel);
}

void TOverwriteFile::keyPressEvent(QKeyEvent* event) {
    // Escape backs out as the frame's close button does: choose another name. It must never
    // replace the file, whichever choice is selected.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        event->accept();
        btnCloseClick(this);
        return;
    }
    TBaseForm::keyPressEvent(event);
}

bool SaveDialogCanClose(const QString& FileName) {
    // A name that is not yet taken needs no question, and the save dialog may close at once.
    if (!QFileInfo::exists(FileName)) return true;
    // Owned by the save dialog that asks, also before the desktop has made it the active window.
    OverwriteFile = new TOverwriteFile(lumarest::nestedWindowOwner());
    const int result = OverwriteFile->exec();
    delete OverwriteFile;
    OverwriteFile = nullptr;
    // Only mrCancel keeps the save dialog open; any other result accepts the name.
    return result != mrCancel;
}
