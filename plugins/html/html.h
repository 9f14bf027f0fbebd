#pragma once
// The html codebase's state for the message being handled, and the helpers its dialogs share.
#include <QString>

#include "Unit_tagtext.h"

class QPlainTextEdit;

// The style attributes chosen in the style dialog during the current message.
extern _TagStyles TagStyles;
// The text a tag dialog's OK handler built during the current message.
extern QString ResultText;

// Shows the current message's style dialog; its OK replaces all four attributes.
void ShowStyleDialog();
// The attribute text of the current message's style attributes.
QString BuildStyleAttributes();
void SetResultText(const QString& text);

// A memo's text with its lines joined by CR LF, as the inserted tags carry it.
QString MemoText(const QPlainTextEdit* memo);
