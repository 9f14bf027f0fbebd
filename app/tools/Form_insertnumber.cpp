/*
 * Builds the Insert Number dialog and converts a typed number between binary, octal, decimal and
 * hexadecimal. The index of the chosen Cvrts row is passed as the method, so the list's order
 * decides which conversion runs. NumberChange enables Insert and Display together, only while
 * there is text and a chosen method. Each button first runs ValidateNumberInput and then
 * ConvertNumber: Insert puts the result at the caret and closes, and Display shows it in a message
 * box.
 */
#include "tools/Form_insertnumber.h"

#include <QLabel>
#include <QLineEdit>

#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "tools/Mathcvt.h"
#include "tools/ToolDialogParts.h"

TInsertNumber* InsertNumber = nullptr;

ConvertedNumber ConvertNumberText(const QString& number, int method) {
    bool isDecimal = false;
    // The text is read as a decimal once for every method; only the methods that start from
    // decimal use it.
    const int32_t decimal = number.toInt(&isDecimal);
    // A text that is not a decimal integer becomes 0 here: "1A" with DecToHex would give the
    // result for 0, which is why ValidateNumberInput checks MethodCanRead first.
    const int32_t value = isDecimal ? decimal : 0;
    switch (method) {
    // Conversions that end in decimal return a number with the flag false and empty text; the
    // others return text with the flag true. "1010" with BinToDec passes the text itself, not the
    // value.
    case BinToDec:
        return {false, QString(), Bin2Dec(number)};
    case BinToHex:
        return {true, Bin2Hex(number), 0};
    case DecToBin:
        return {true, Dec2Bin(value), 0};
    case DecToHex:
        return {true, Dec2Hex(value), 0};
    case HexToBin:
        return {true, Hex2Bin(number), 0};
    case HexToDec:
        return {false, QString(), Hex2Dec(number)};
    case OctToDec:
        return {false, QString(), Oct2Dec(number)};
    case DecToOct:
        return {true, Dec2Oct(value), 0};
    // An unknown method gives a default-constructed result.
    default:
        return {};
    }
}

bool MethodCanRead(const QString& number, int method) {
    // The text is checked in the base the method starts from; an unknown method is never readable,
    // so validation refuses it.
    switch (method) {
    case BinToDec:
    case BinToHex:
        return IsDigitTextOfBase(number, 2);
    case HexToBin:
    case HexToDec:
        return IsDigitTextOfBase(number, 16);
    case OctToDec:
        return IsDigitTextOfBase(number, 8);
    case DecToBin:
    case DecToHex:
    case DecToOct:
        return IsDecimalInteger(number);
    default:
        return false;
    }
}

TInsertNumber::TInsertNumber(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Insert Number"), QStringLiteral("Convert and insert Number Formats."),
                275, 280) {
    Label5 =
        new QLabel(QStringLiteral("Type the number, select the type, select what you want to convert it to "
                                  "and press Insert."),
                   this);
    Label5->setWordWrap(true);
    Label5->setGeometry(12, 64, 251, Label5->heightForWidth(251));

    Label1 = tools::placeLabel(QStringLiteral("Orignal number: "), this, 12, 103);
    Number = tools::placeEdit(this, 98, 100, 165);
    Number->setObjectName(QStringLiteral("Number"));
    lumarest::nameAfterLabel(Number, Label1);

    Label2 = tools::placeLabel(QStringLiteral("Select Convertion Method:"), this, 12, 128);
    Cvrts = new TAutoListBox(this);
    Cvrts->setObjectName(QStringLiteral("Cvrts"));
    Cvrts->setGeometry(10, 144, 253, 93);
    Cvrts->SetItemColor(clBlack);
    Cvrts->SetFontColor(16773345);
    Cvrts->addItems({QStringLiteral("Bin to Dec"), QStringLiteral("Bin to Hex"),
                     QStringLiteral("Dec to Bin"), QStringLiteral("Dec to Hex"),
                     QStringLiteral("Hex to Bin"), QStringLiteral("Hex to Dec"),
                     QStringLiteral("Oct to Dec"), QStringLiteral("Dec to Oct")});
    lumarest::nameAfterLabel(Cvrts, Label2);

    btn2 = new TLumarestButton(this);
    btn2->setObjectName(QStringLiteral("btn2"));
    btn2->setText(QStringLiteral("&Display"));
    btn2->setGeometry(10, 248, 80, 23);
    btn2->setEnabled(false);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setText(QStringLiteral("&Cancel"));
    LumarestButton2->setGeometry(98, 248, 80, 23);
    LumarestButton2->setModalResult(mrCancel);
    LumarestButton2->setCancel(true);

    btn1 = new TLumarestButton(this);
    btn1->setObjectName(QStringLiteral("btn1"));
    btn1->setText(QStringLiteral("&Insert"));
    btn1->setGeometry(183, 248, 80, 23);
    btn1->setDefault(true);
    btn1->setEnabled(false);

    // Tab goes from the number to the methods, then to the buttons.
    setTabOrder(Number, Cvrts);
    setTabOrder(Cvrts, btn2);
    setTabOrder(btn2, LumarestButton2);
    setTabOrder(LumarestButton2, btn1);

    // Both a change of text and a click on a method run NumberChange.
    connect(Number, &QLineEdit::textChanged, this, [this] { NumberChange(Number); });
    tools::connectListClick(Cvrts, this, [this] { NumberChange(Cvrts); });
    connect(btn1, &QPushButton::clicked, this, [this] { btn1Click(btn1); });
    connect(btn2, &QPushButton::clicked, this, [this] { btn2Click(btn2); });
    Number->setFocus();
}

void TInsertNumber::NumberChange(QObject*) {
    btn1->setEnabled(!Number->text().isEmpty() && !Cvrts->Selected().isEmpty());
    // Display simply follows Insert, so the two are always enabled together.
    btn2->setEnabled(btn1->isEnabled());
}

bool TInsertNumber::ValidateNumberInput() {
    // Checks run in order: no number, then no method, then a number the method cannot read. Each
    // shows its own message, moves the focus to the field at fault and returns false.
    if (Number->text().isEmpty()) {
        ShowMessageBox(QStringLiteral("You must specify a number!"), QStringLiteral("Specify Number!"),
                       MB_OK | MB_ICONERROR);
        Number->setFocus();
        return false;
    }
    if (Cvrts->Selected().isEmpty()) {
        ShowMessageBox(QStringLiteral("You must specify a convertion method!"),
                       QStringLiteral("Specify Method!"), MB_OK | MB_ICONERROR);
        Cvrts->setFocus();
        return false;
    }
    // A number the method would silently take for 0 is refused: it would insert a wrong value.
    if (!MethodCanRead(Number->text(), tools::selectedIndex(Cvrts))) {
        ShowMessageBox(
            '"' + Number->text() +
                QStringLiteral("\" is not a number that this conversion can read.  Check the digits "
                               "and that the number fits in 32 bits."),
            QStringLiteral("Cannot convert number!"), MB_OK | MB_ICONERROR);
        Number->setFocus();
        return false;
    }
    return true;
}

ConvertedNumber TInsertNumber::ConvertNumber() {
    return ConvertNumberText(Number->text(), tools::selectedIndex(Cvrts));
}

void TInsertNumber::btn1Click(QObject*) {
    if (!ValidateNumberInput()) return;
    // ConvertNumber reads both fields again, after they have passed validation.
    InsertTextAtCaret(ConvertNumber().shown(), 0);
    done(mrOk);
}

void TInsertNumber::btn2Click(QObject*) {
    if (!ValidateNumberInput()) return;
    // Unlike Insert, Display leaves the dialog open so another conversion can be tried.
    ShowMessageBox(QStringLiteral("And the converted value is: ") + ConvertNumber().shown(),
                   QStringLiteral("Convertion Complete!"), MB_OK | MB_ICONINFORMATION);
}
