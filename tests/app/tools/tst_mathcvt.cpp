// The number conversions and the check that tells a number a method can read from one it would
// silently take for 0.
#include <gtest/gtest.h>

#include "tools/Form_insertnumber.h"
#include "tools/Mathcvt.h"

namespace {

struct Conversion {
    QString input;
    int method;
    QString result;
};

} // namespace

// Every method on the inputs whose results are known, the 32-bit wrap of the weights, invalid
// digits counting 0, and negative values as 32-bit two's complement digits: a wrong base, digit
// order, weight or sign handling changes a result.
TEST(Mathcvt, ConversionsByMethod) {
    const std::vector<Conversion> table = {
        {"1010", BinToDec, "10"},
        {"1010", BinToHex, "A"},
        {"1010", DecToBin, "1111110010"},
        {"1010", DecToHex, "3F2"},
        {"1010", DecToOct, "1762"},
        {"1010", HexToDec, "4112"},
        {"1010", HexToBin, "1000000010000"},
        {"1010", OctToDec, "520"},
        {"ff", HexToDec, "255"},
        {"FF", HexToDec, "255"},
        {"ff", HexToBin, "11111111"},
        {"FF", HexToBin, "11111111"},
        {"12a", BinToDec, "0"},
        {"12a", OctToDec, "0"},
        {"12a", DecToHex, "0"},
        {"FFFFFFFF", HexToDec, "-1"},
        {"80000000", HexToDec, "-2147483648"},
        {"100000000", HexToDec, "0"},
        {"37777777777", OctToDec, "-1"},
        {"40000000000", OctToDec, "0"},
        {"0", DecToBin, "0"},
        {"0", DecToHex, "0"},
        {"0", DecToOct, "0"},
        {"", BinToDec, "0"},
        {"2147483647", DecToHex, "7FFFFFFF"},
        {"-5", DecToBin, "11111111111111111111111111111011"},
        {"-1", DecToHex, "FFFFFFFF"},
        {"-1", DecToOct, "37777777777"},
        {"-2147483648", DecToHex, "80000000"},
        {"FFFFFFFF", HexToBin, QString(32, '1')},
        {QString(32, '1'), BinToHex, "FFFFFFFF"},
        {"1" + QString(32, '0'), BinToDec, "0"},
        {"00000000000000000001", HexToDec, "1"},
        {"7", 8, "0"}, // no such method
    };
    for (const Conversion& row : table) {
        SCOPED_TRACE(row.input.toStdString() + " method " + std::to_string(row.method));
        EXPECT_EQ(ConvertNumberText(row.input, row.method).shown(), row.result);
    }
    // The three methods that end in decimal give integers, the others texts.
    EXPECT_FALSE(ConvertNumberText("1", HexToDec).isText);
    EXPECT_TRUE(ConvertNumberText("1", HexToBin).isText);
}

// Power keeps only the low 32 bits of each product: overflowing powers of two give 0, others wrap.
TEST(Mathcvt, PowerKeepsTheLow32Bits) {
    const struct {
        uint16_t base, exponent;
        int32_t result;
    } table[] = {{16, 8, 0},         {2, 32, 0},         {8, 11, 0},          {7, 0, 1},           {0, 0, 1},
                 {2, 31, INT32_MIN}, {16, 7, 268435456}, {10, 9, 1000000000}, {10, 10, 1410065408}};
    for (const auto& row : table)
        EXPECT_EQ(Power(row.base, row.exponent), row.result) << row.base << "^" << row.exponent;
}

// A method reads a number only when it is digits of its base worth less than 2 to the 32, or a
// decimal with an optional minus in the 32-bit range: anything else would be inserted as 0 or
// with its high digits dropped.
TEST(Mathcvt, WhatAMethodCanRead) {
    const struct {
        const char* input;
        int method;
        bool readable;
    } table[] = {
        {"12a", DecToHex, false},
        {" FF", HexToDec, false},
        {"FF ", HexToBin, false},
        {"-", DecToBin, false},
        {"", DecToBin, false},
        {"+5", DecToBin, false},
        {"100000000", HexToDec, false},
        {"FFFFFFFF", HexToDec, true},
        {"0000000000FF", HexToDec, true},
        {"ff", HexToBin, true},
        {"2147483648", DecToBin, false},
        {"2147483647", DecToBin, true},
        {"-2147483648", DecToHex, true},
        {"-2147483649", DecToHex, false},
        {"007", DecToOct, true},
        {"012", BinToDec, false},
        {"11111111111111111111111111111111", BinToHex, true},
        {"111111111111111111111111111111111", BinToHex, false},
        {"37777777777", OctToDec, true},
        {"40000000000", OctToDec, false},
        {"8", OctToDec, false},
        {"1", 8, false},
    };
    for (const auto& row : table)
        EXPECT_EQ(MethodCanRead(QString::fromLatin1(row.input), row.method), row.readable)
            << '"' << row.input << "\" method " << row.method;
}
