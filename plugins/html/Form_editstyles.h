#pragma once
#include <QDialog>

class QLineEdit;
class QPlainTextEdit;
class TLumarestButton;

// "Choose Tag/Object Style": the ID, NAME, CLASS and STYLE attributes of the tag being built.
// It has no handlers of its own; ShowStyleDialog reads its fields after OK.
class TEditStyles : public QDialog {
    Q_OBJECT
public:
    explicit TEditStyles(QWidget* owner);
    ~TEditStyles() override;

    QLineEdit* ctID;
    QLineEdit* ctName;
    QLineEdit* ctClass;
    QPlainTextEdit* ctStyle;
    TLumarestButton* LumarestButton1; // "&OK"
    TLumarestButton* LumarestButton2; // "&Cancel"
};

// The style dialog of the message being handled; it exists only during that message.
extern TEditStyles* EditStyles;
