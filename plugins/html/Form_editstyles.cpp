#include "Form_editstyles.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "controls/Lumarestbutton.h"

TEditStyles* EditStyles = nullptr;

namespace {
QLabel* addLabel(QWidget* form, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, form);
    label->move(left, top);
    return label;
}
} // namespace

TEditStyles::TEditStyles(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
    setWindowTitle("Choose Tag/Object Style");
    setFont(QFont("Tahoma", 8));
    setFixedSize(315, 244);

    addLabel(this, "ID", 8, 12);
    ctID = new QLineEdit(this);
    ctID->setObjectName("ctID");
    ctID->setGeometry(64, 8, 243, 21);

    addLabel(this, "Name: ", 8, 40);
    ctName = new QLineEdit(this);
    ctName->setObjectName("ctName");
    ctName->setGeometry(64, 36, 243, 21);

    addLabel(this, "Class: ", 8, 68);
    ctClass = new QLineEdit(this);
    ctClass->setObjectName("ctClass");
    ctClass->setGeometry(64, 64, 243, 21);

    addLabel(this, "Style: ", 8, 96);
    ctStyle = new QPlainTextEdit(this);
    ctStyle->setObjectName("ctStyle");
    ctStyle->setGeometry(64, 92, 243, 110);
    ctStyle->setFont(QFont("Courier New", 10));
    ctStyle->setLineWrapMode(QPlainTextEdit::NoWrap);
    ctStyle->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    ctStyle->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setObjectName("LumarestButton2");
    LumarestButton2->setText("&Cancel");
    LumarestButton2->move(141, 212);
    LumarestButton2->setCancel(true);
    LumarestButton2->setModalResult(mrCancel);

    LumarestButton1 = new TLumarestButton(this);
    LumarestButton1->setObjectName("LumarestButton1");
    LumarestButton1->setText("&OK");
    LumarestButton1->move(227, 212);
    LumarestButton1->setDefault(true);
    LumarestButton1->setModalResult(mrOk);
}

TEditStyles::~TEditStyles() = default;
