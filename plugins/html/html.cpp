// The html codebase plug-in: answers the editor's message codes with HTML text and a caret-back
// count. Everything here runs inside the editor's call, on its user-interface thread.
#include "html.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include <cstring>
#include <memory>

#include "Form_editstyles.h"
#include "Form_hline.h"
#include "Form_insertcomment.h"
#include "Form_insertlink.h"
#include "controls/Lumarestbutton.h"
#include "platform/CodebaseInterface.h"
#include "platform/NestedWindows.h"

_TagStyles TagStyles;
QString ResultText;

namespace {

// The text of the last message, owned here until the next message begins; null when it produced
// nothing.
std::unique_ptr<char[]> ReturnedString;
std::int32_t GoBackValue = 0;

enum MessageCode : std::uint32_t {
    StyleAttributesCode = 1012,
    HorizontalLineCode = 1013,
    LinkCode = 1014,
    CommentCode = 1015,
};

// Shows one tag dialog for the current message, owned by the editor's window in front. Only its OK
// handler hands over a text, so the modal result does not matter.
template <typename Dialog> QString RunTagDialog(Dialog*& formPointer) {
    std::unique_ptr<Dialog> dialog(new Dialog(lumarest::nestedWindowOwner()));
    formPointer = dialog.get();
    dialog->exec();
    formPointer = nullptr;
    return ResultText;
}

} // namespace

void ShowStyleDialog() {
    if (EditStyles->exec() != mrOk) return;
    TagStyles.ID = EditStyles->ctID->text();
    TagStyles.Name = EditStyles->ctName->text();
    TagStyles.Style = MemoText(EditStyles->ctStyle);
    TagStyles.Class = EditStyles->ctClass->text();
}

QString BuildStyleAttributes() {
    return BuildStyleAttributes(TagStyles);
}

void SetResultText(const QString& text) {
    ResultText = text;
}

QString MemoText(const QPlainTextEdit* memo) {
    return memo->toPlainText().replace('\n', QStringLiteral("\r\n"));
}

extern "C" {

bool Codebase_SendMessage(std::uint32_t code) {
    TagStyles = {};
    ResultText.clear();
    ReturnedString.reset();
    GoBackValue = 0;

    QString produced;
    std::int32_t goBack = 0;
    // A fresh style dialog for every message, so its fields start empty each time.
    std::unique_ptr<TEditStyles> styles(new TEditStyles(lumarest::nestedWindowOwner()));
    EditStyles = styles.get();
    FixedTag fixed;
    if (FixedTagForCode(code, fixed)) {
        produced = fixed.text;
        goBack = fixed.goBack;
    } else if (code == StyleAttributesCode) {
        ShowStyleDialog();
        produced = BuildStyleAttributes();
    } else if (code == HorizontalLineCode) {
        produced = RunTagDialog(HLine);
    } else if (code == LinkCode) {
        produced = RunTagDialog(InsertLink);
    } else if (code == CommentCode) {
        produced = RunTagDialog(InsertComment);
    }
    EditStyles = nullptr;
    styles.reset();

    if (produced.isEmpty()) return false;
    const QByteArray bytes = produced.toLocal8Bit();
    ReturnedString.reset(new char[bytes.size() + 1]);
    std::memcpy(ReturnedString.get(), bytes.constData(), bytes.size() + 1);
    GoBackValue = goBack;
    return true;
}

const char* Codebase_GetString() {
    return ReturnedString.get();
}

std::int32_t Codebase_GetGoBackValue() {
    return GoBackValue;
}

} // extern "C"
