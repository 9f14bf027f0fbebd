/*
 * Builds the Go to location dialog and moves the editor's caret to the chosen position.
 * PrepareGoTo must run first: it writes the document length into MaxLen, and fieldNumber throws on
 * that field while it is empty. A click on a choice runs ThePosClick, which computes the position
 * from MaxLen and writes it into Custom. Custom's textChanged then runs CustomChange, which allows
 * OK only for positions not past the length. btnOKClick places the caret there and closes with
 * mrOk. Every number is read back from a field's text through fieldNumber.
 */
#include "tools/Form_goto.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <limits>

#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/Application.h"
#include "platform/RichEdit.h"
#include "tools/ToolDialogParts.h"

TGoTo* GoTo = nullptr;

namespace {

// A field read as an integer, as the platform's conversion reads it: an empty text is no integer
// and raises the standard error. The field takes digits only, so a number too large for an
// integer is larger than any document and reads as the largest integer.
int fieldNumber(const QLineEdit* field) {
    const QString text = field->text();
    // Callers get this exception for any empty field, for example Custom after its digits are
    // deleted.
    if (text.isEmpty()) throw lumarest::Exception(QStringLiteral("'' is not a valid integer value"));
    bool ok = false;
    const int value = text.toInt(&ok);
    // With digits only, toInt fails only on overflow: "99999999999" reads as 2147483647.
    return ok ? value : std::numeric_limits<int>::max();
}

} // namespace

TGoTo::TGoTo(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Go to location"),
                QStringLiteral("Lets you go to locations in your document"), 305, 300) {
    Label1 = tools::placeLabel(QStringLiteral("Locations: "), this, 12, 72);

    ThePos = new TAutoListBox(this);
    ThePos->setObjectName(QStringLiteral("ThePos"));
    ThePos->setGeometry(12, 88, 281, 125);
    ThePos->SetItemColor(15529983);
    ThePos->SetFontColor(clBlack);
    // The row index chosen here is what ThePosClick switches on: 0 is the start, 1 to 3 the
    // quarters and 5 the custom position.
    ThePos->addItems(
        {QStringLiteral("The start of the document"), QStringLiteral("25% way though the document"),
         QStringLiteral("The middle of the document"), QStringLiteral("75% way though the document"),
         QStringLiteral("The end of the document"), QStringLiteral("Custom pos...")});

    GroupBox1 = new QGroupBox(QStringLiteral("Custom Position: "), this);
    GroupBox1->setGeometry(12, 216, 281, 45);
    Label2 = tools::placeLabel(QStringLiteral("Location: "), GroupBox1, 12, 19);
    Custom = tools::placeEdit(GroupBox1, 76, 16, 81);
    Custom->setObjectName(QStringLiteral("Custom"));
    // Only ASCII digits are accepted, so Custom never holds a sign or a negative number; the star
    // also lets it be empty.
    Custom->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), Custom));
    Custom->setText(QStringLiteral("0"));
    Custom->setReadOnly(true);
    tools::setEditColours(Custom, clBtnFace, tools::clBtnText);
    Label3 = tools::placeLabel(QStringLiteral("/"), GroupBox1, 162, 19);
    MaxLen = tools::placeEdit(GroupBox1, 172, 16, 89);
    MaxLen->setObjectName(QStringLiteral("MaxLen"));
    MaxLen->setReadOnly(true);
    tools::setEditColours(MaxLen, clBtnFace, clWindowText);
    lumarest::nameAfterLabel(ThePos, Label1);
    lumarest::nameAfterLabel(Custom, Label2);
    lumarest::nameAfterLabel(MaxLen, Label3);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setText(QStringLiteral("&Cancel"));
    LumarestButton2->setGeometry(124, 268, 80, 23);
    LumarestButton2->setModalResult(mrCancel);
    LumarestButton2->setCancel(true);

    btnOK = new TLumarestButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("&OK"));
    btnOK->setGeometry(212, 268, 80, 23);
    btnOK->setDefault(true);
    // OK stays disabled until a choice is clicked.
    btnOK->setEnabled(false);

    tools::connectListClick(ThePos, this, [this] { ThePosClick(ThePos); });
    connect(Custom, &QLineEdit::textChanged, this, [this] { CustomChange(Custom); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });
    ThePos->setFocus();
}

bool TGoTo::PrepareGoTo() {
    const int length = GetEditor()->textLength();
    // A length over 9 means 10 characters or more; MaxLen is left as it was when the document is
    // shorter.
    if (length > 9) {
        MaxLen->setText(QString::number(length));
        // Selected without its click event: OK waits for the user's own choice.
        const QSignalBlocker blocker(ThePos);
        ThePos->setCurrentRow(0);
        return true;
    }
    ShowMessageBox(
        QStringLiteral("To use the Go To function your document must be 10 characters or more in length!"),
        QStringLiteral("Incorrect length to use Go To!"), MB_OK | MB_ICONINFORMATION);
    return false;
}

void TGoTo::ThePosClick(QObject*) {
    // The index is -1 with nothing selected; that case still reads MaxLen and locks Custom before
    // the default branch returns.
    const int index = tools::selectedIndex(ThePos);
    btnOK->setEnabled(index >= 0);
    const int length = fieldNumber(MaxLen);
    Custom->setReadOnly(true);
    tools::setEditColours(Custom, clBtnFace, tools::clBtnText);
    int position = 0;
    switch (index) {
    case 0:
        position = 0;
        break;
    case 1:
    case 2:
    case 3:
        // Cut toward zero: a length of 99 gives 24, 49 and 74.
        position = int(qint64(length) * index / 4);
        break;
    case 4:
        position = length;
        break;
    case 5:
        // Starts from whatever Custom already shows, such as the last computed position, and
        // unlocks the field for typing.
        position = fieldNumber(Custom);
        Custom->setReadOnly(false);
        tools::setEditColours(Custom, clWindow, clWindowText);
        break;
    default:
        return;
    }
    // This change of text fires textChanged, which runs CustomChange.
    Custom->setText(QString::number(position));
}

void TGoTo::CustomChange(QObject*) {
    const int position = fieldNumber(Custom);
    const int length = fieldNumber(MaxLen);
    // A position equal to the length is allowed and means the end of the text; 100 of 100 enables
    // OK, 101 does not.
    btnOK->setEnabled(position <= length);
}

void TGoTo::btnOKClick(QObject*) {
    // Nothing happens, and the dialog stays open, with no position or no choice.
    if (Custom->text().isEmpty() || tools::selectedIndex(ThePos) < 0) return;
    lumarest::RichEdit* editor = GetEditor();
    // The caret never leaves the text: a position past its end is the end.
    editor->setSelStart(qMin(fieldNumber(Custom), editor->textLength()));
    editor->setSelLength(0);
    editor->ensureCursorVisible();
    done(mrOk);
}
