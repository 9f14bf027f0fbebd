/*
 * A centred line edit that, through a private validator, accepts only decimal digits up to the int
 * maximum, and reads and writes its value as int text.
 */
#include "controls/NumberEdit.h"

#include <QValidator>
#include <limits>

namespace {

// Digits only, within the integer range; an empty field is allowed while the user edits it.
class DecimalDigitsValidator : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override {
        // Returning Intermediate lets the field be cleared while typing; toInt then gives ok
        // false.
        if (input.isEmpty()) return Intermediate;
        for (QChar c : input)
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
        bool ok = false;
        const qlonglong value = input.toLongLong(&ok);
        // qlonglong holds digit strings beyond the int range, so "2147483648" parses but is
        // rejected; strings too long even for qlonglong fail ok.
        return ok && value <= std::numeric_limits<int>::max() ? Acceptable : Invalid;
    }
};

} // namespace

TumNumberEdit::TumNumberEdit(QWidget* Owner) : QLineEdit(Owner) {
    setAlignment(Qt::AlignCenter);
    setValidator(new DecimalDigitsValidator(this));
    setText(QStringLiteral("0"));
}

int TumNumberEdit::Value(bool* ok) const {
    return text().toInt(ok);
}

void TumNumberEdit::SetValue(int value) {
    setText(QString::number(value));
}
