#pragma once
#include <QString>
#include <cstdint>

#include "controls/Autolistbox.h"
#include "dialogs/Form_baseform.h"

class QLabel;
class QLineEdit;

// The result of a conversion: a digit text, or an integer shown in decimal.
struct ConvertedNumber {
    bool isText = false;
    QString text;
    int32_t integer = 0;
    // What the user gets: the text, or the integer in decimal.
    QString shown() const { return isText ? text : QString::number(integer); }
};

// The conversion methods, by their index in the method list.
enum ConversionMethod {
    BinToDec,
    BinToHex,
    DecToBin,
    DecToHex,
    HexToBin,
    HexToDec,
    OctToDec,
    DecToOct,
};

// Converts a number as the method says (Mathcvt); any other method gives the integer 0.
ConvertedNumber ConvertNumberText(const QString& number, int method);
// Whether the method reads the typed number for what it is (digits of its base worth less than 2
// to the 32, or a decimal in the 32-bit range) instead of taking it for 0.
bool MethodCanRead(const QString& number, int method);

// "Insert Number": converts a typed number between the bases 2, 8, 10 and 16 and inserts the
// result at the caret (Insert, which ends the dialog) or shows it (Display, which keeps it open).
// A number the chosen method cannot read is refused instead of converted to 0.
class TInsertNumber : public TBaseForm {
    Q_OBJECT
public:
    explicit TInsertNumber(QWidget* Owner);

    QLabel* Label5;
    QLabel* Label1;
    QLineEdit* Number;
    QLabel* Label2;
    TAutoListBox* Cvrts;
    TLumarestButton* btn2;            // "&Display"
    TLumarestButton* LumarestButton2; // "&Cancel"
    TLumarestButton* btn1;            // "&Insert"

    void NumberChange(QObject* Sender);
    void btn1Click(QObject* Sender);
    void btn2Click(QObject* Sender);
    bool ValidateNumberInput();
    ConvertedNumber ConvertNumber();
};

extern TInsertNumber* InsertNumber;
