#include "Form_insertcomment.h"

#include <QLabel>
#include <QPlainTextEdit>

#include "controls/Lumarestbutton.h"
#include "html.h"

TInsertComment* InsertComment = nullptr;

TInsertComment::TInsertComment(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Insert Comment");
    setFont(QFont("Tahoma", 8));
    setFixedSize(415, 190);

    auto* label = new QLabel("Type your comment and press OK.", this);
    label->move(8, 8);
    Comment = new QPlainTextEdit(this);
    Comment->setObjectName("Comment");
    Comment->setGeometry(8, 26, 397, 121);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setObjectName("LumarestButton2");
    LumarestButton2->setText("&Cancel");
    LumarestButton2->move(239, 157);
    LumarestButton2->setCancel(true);
    LumarestButton1 = new TLumarestButton(this);
    LumarestButton1->setObjectName("LumarestButton1");
    LumarestButton1->setText("&OK");
    LumarestButton1->move(325, 157);
    LumarestButton1->setDefault(true);
    connect(LumarestButton2, &QAbstractButton::clicked, this, &TInsertComment::LumarestButton2Click);
    connect(LumarestButton1, &QAbstractButton::clicked, this, &TInsertComment::LumarestButton1Click);
}

TInsertComment::~TInsertComment() = default;

void TInsertComment::LumarestButton1Click() {
    SetResultText(BuildCommentTag(MemoText(Comment)));
    accept();
}

void TInsertComment::LumarestButton2Click() {
    reject();
}
