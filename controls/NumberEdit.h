#pragma once
#include <QLineEdit>

// A decimal number field: centred text, initial text "0". Only the digits 0 to 9 can be typed or
// pasted, and a change that would leave a value beyond the integer range (2147483647) is undone.
// The field may be emptied; Value() then reports that it holds no number.
class TumNumberEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit TumNumberEdit(QWidget* Owner = nullptr);

    // The number shown; ok is false for an empty field.
    int Value(bool* ok = nullptr) const;
    void SetValue(int value);
};
