/*
 * Builds the modal comment dialog, a memo with Cancel and OK. OK turns the memo text, lines joined
 * by CR LF, into a comment tag, stores it as the message's result and closes. Cancel closes and
 * leaves the result untouched.
 */
#include "Form_insertcomment.h"

#include <QPlainTextEdit>

#include "DialogParts.h"
#include "html.h"
#include "platform/AccessibleNames.h"

TInsertComment* InsertComment = nullptr;

TInsertComment::TInsertComment(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Insert Comment");
    setFont(QFont("Tahoma", 8));
    setFixedSize(415, 190);

    QLabel* commentLabel = addLabel(this, "Type your comment and press OK.", 8, 8);
    Comment = new QPlainTextEdit(this);
    Comment->setObjectName("Comment");
    lumarest::nameAfterLabel(Comment, commentLabel);
    Comment->setGeometry(8, 26, 397, 121);

    LumarestButton2 = addButton(this, "LumarestButton2", "&Cancel", 239, 157);
    LumarestButton2->setCancel(true);
    LumarestButton1 = addButton(this, "LumarestButton1", "&OK", 325, 157);
    LumarestButton1->setDefault(true);
    connect(LumarestButton2, &QAbstractButton::clicked, this, &TInsertComment::LumarestButton2Click);
    connect(LumarestButton1, &QAbstractButton::clicked, this, &TInsertComment::LumarestButton1Click);
}

TInsertComment::~TInsertComment() = default;

void TInsertComment::LumarestButton1Click() {
    // The result is stored before accept() because whoever runs the dialog reads the shared result
    // text once exec() returns.
    SetResultText(BuildCommentTag(MemoText(Comment)));
    accept();
}

void TInsertComment::LumarestButton2Click() {
    reject();
}
