/*
 * Implements the base conversions with two helpers: digitTextToInt sums each digit times a power
 * of the base in 32-bit unsigned arithmetic, and intToDigitText takes off the lowest digit by
 * division until nothing is left. The validity checks make a separate pass that stops at the first
 * bad digit or at a value past 32 bits.
 */
#include "tools/Mathcvt.h"

namespace {

const char* const kDigits = "0123456789ABCDEF";

// The value of a digit character in the base, or -1 when it is none.
int digitValue(QChar c, int base) {
    int value = -1;
    if (c >= '0' && c <= '9')
        value = c.unicode() - '0';
    else if (c >= 'A' && c <= 'F')
        value = c.unicode() - 'A' + 10;
    else if (c >= 'a' && c <= 'f')
        value = c.unicode() - 'a' + 10;
    // A digit at or above the base counts as none: '9' in base 8 gives -1.
    return value < base ? value : -1;
}

int32_t digitTextToInt(const QString& text, int base) {
    uint32_t sum = 0;
    bool valid = true;
    const qsizetype length = text.size();
    // Example Hex2Dec("1A"): '1' at exponent 1 weighs 16 and 'A' at exponent 0 weighs 1, so the
    // sum is 16 + 10 = 26. A bad character clears valid but the loop runs on, and the result is
    // then 0.
    for (qsizetype i = 0; i < length; ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0) {
            valid = false;
            continue;
        }
        const qsizetype exponent = length - 1 - i;
        // A weight of 2 to the 32 or more keeps none of its bits.
        const uint32_t weight = exponent > 0xFFFF ? 0u : uint32_t(Power(uint16_t(base), uint16_t(exponent)));
        sum += uint32_t(digit) * weight;
    }
    // The uint32_t sum read as signed: 0xFFFFFFFF gives -1.
    return valid ? int32_t(sum) : 0;
}

QString intToDigitText(int32_t value, unsigned base) {
    uint32_t n = uint32_t(value); // negative values: their two's complement bits
    QString text;
    // The do/while writes at least one digit, so 0 gives "0".
    do {
        text.prepend(QLatin1Char(kDigits[n % base]));
        n /= base;
    } while (n >= 1);
    return text;
}

} // namespace

int32_t Power(uint16_t base, uint16_t exponent) {
    uint32_t result = 1;
    for (uint16_t i = 0; i < exponent; ++i)
        result *= base;
    return int32_t(result);
}

int32_t Bin2Dec(const QString& text) {
    return digitTextToInt(text, 2);
}

int32_t Oct2Dec(const QString& text) {
    return digitTextToInt(text, 8);
}

int32_t Hex2Dec(const QString& text) {
    return digitTextToInt(text, 16);
}

QString Dec2Bin(int32_t value) {
    return intToDigitText(value, 2);
}

QString Dec2Oct(int32_t value) {
    return intToDigitText(value, 8);
}

QString Dec2Hex(int32_t value) {
    return intToDigitText(value, 16);
}

QString Hex2Bin(const QString& text) {
    return Dec2Bin(Hex2Dec(text));
}

QString Bin2Hex(const QString& text) {
    return Dec2Hex(Bin2Dec(text));
}

bool IsDigitTextOfBase(const QString& text, int base) {
    if (text.isEmpty()) return false;
    uint64_t value = 0;
    for (const QChar c : text) {
        const int digit = digitValue(c, base);
        if (digit < 0) return false;
        // value is at most 0xFFFFFFFF before this step, so times 16 plus 15 still fits in 64 bits;
        // the check stops at the first digit past 32 bits, e.g. hex "100000000".
        value = value * base + digit;
        if (value > 0xFFFFFFFFull) return false;
    }
    return true;
}

bool IsDecimalInteger(const QString& text) {
    const bool negative = text.startsWith('-');
    const QString digits = negative ? text.mid(1) : text;
    if (digits.isEmpty()) return false;
    int64_t value = 0;
    for (const QChar c : digits) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c.unicode() - '0');
        // INT32_MAX + 1 passes here and is kept only with a minus: "-2147483648" is accepted,
        // "2147483648" fails at the return.
        if (value > int64_t(INT32_MAX) + 1) return false;
    }
    return negative || value <= INT32_MAX;
}
