#pragma once
#include <QString>
#include <cstdint>

// Conversions of signed 32-bit integers to and from digit texts in the bases 2, 8, 10 and 16.
// Digit texts carry no sign, prefix or separator; the most significant digit comes first; output
// uses the capitals A to F, input takes both cases.

// base to the power exponent, every product kept to its low 32 bits (Power(2, 32) is 0).
int32_t Power(uint16_t base, uint16_t exponent);

// The value of a digit text; 0 when any character is not a digit of the base, and for the empty
// text. Digits whose weight reaches 2 to the 32 add nothing; a sum with the top bit set reads
// negative (Hex2Dec("FFFFFFFF") is -1).
int32_t Bin2Dec(const QString& text);
int32_t Oct2Dec(const QString& text);
int32_t Hex2Dec(const QString& text);

// The digits of a value without leading zeros ("0" for 0). A negative value gives the digits of
// its 32-bit two's complement (Dec2Hex(-1) is "FFFFFFFF").
QString Dec2Bin(int32_t value);
QString Dec2Oct(int32_t value);
QString Dec2Hex(int32_t value);

QString Hex2Bin(const QString& text); // Dec2Bin(Hex2Dec(text))
QString Bin2Hex(const QString& text); // Dec2Hex(Bin2Dec(text))

// Whether the conversions above read a text for what it says: a digit text of the base worth less
// than 2 to the 32 (leading zeros allowed), or a decimal of an optional minus and digits within
// the signed 32-bit range. The conversions themselves turn other texts into 0 without a word.
bool IsDigitTextOfBase(const QString& text, int base);
bool IsDecimalInteger(const QString& text);
