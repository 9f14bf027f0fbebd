/*
 * Builds the fixed-size "Choose Tag/Object Style" dialog with every widget at a fixed pixel
 * position. It holds one-line edits for ID, name and class, and a monospaced, unwrapped box for
 * the style. Each is named for screen readers after its label. Cancel and OK carry the modal
 * results mrCancel and mrOk.
 */
#include "Form_editstyles.h"

#include <QPlainTextEdit>

#include "DialogParts.h"
#include "platform/AccessibleNames.h"

TEditStyles* EditStyles = nullptr;

// CustomizeWindowHint with only WindowTitleHint gives a title bar without Qt's default close,
// minimise and maximise buttons.
TEditStyles::TEditStyles(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Choose Tag/Object Style");
    setFont(QFont("Tahoma", 8));
    setFixedSize(315, 244);

    QLabel* ctIDLabel = addLabel(this, "ID", 8, 12);
    ctID = addEdit(this, "ctID", 64, 8, 243);
    lumarest::nameAfterLabel(ctID, ctIDLabel);

    QLabel* ctNameLabel = addLabel(this, "Name: ", 8, 40);
    ctName = addEdit(this, "ctName", 64, 36, 243);
    lumarest::nameAfterLabel(ctName, ctNameLabel);

    QLabel* ctClassLabel = addLabel(this, "Class: ", 8, 68);
    ctClass = addEdit(this, "ctClass", 64, 64, 243);
    lumarest::nameAfterLabel(ctClass, ctClassLabel);

    QLabel* ctStyleLabel = addLabel(this, "Style: ", 8, 96);
    ctStyle = new QPlainTextEdit(this);
    ctStyle->setObjectName("ctStyle");
    lumarest::nameAfterLabel(ctStyle, ctStyleLabel);
    ctStyle->setGeometry(64, 92, 243, 110);
    ctStyle->setFont(QFont("Courier New", 10));
    // With wrapping off and both scroll bars always shown, long style lines keep their layout and
    // the box never changes its inner width.
    ctStyle->setLineWrapMode(QPlainTextEdit::NoWrap);
    ctStyle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctStyle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    LumarestButton2 = addButton(this, "LumarestButton2", "&Cancel", 141, 212);
    LumarestButton2->setCancel(true);
    LumarestButton2->setModalResult(mrCancel);

    LumarestButton1 = addButton(this, "LumarestButton1", "&OK", 227, 212);
    LumarestButton1->setDefault(true);
    LumarestButton1->setModalResult(mrOk);
}

TEditStyles::~TEditStyles() = default;
