#pragma once
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QRadioButton;
class TColorPickerButton;
class TLumarestButton;

// "Horizonal Line": builds an <hr> tag from the line's size, alignment, colour and shading.
class THLine : public QDialog {
    Q_OBJECT
public:
    explicit THLine(QWidget* owner);
    ~THLine() override;

    QLineEdit* l_width;
    QLineEdit* l_height;
    QRadioButton* l_percent;
    QRadioButton* RadioButton2; // width in pixels
    QRadioButton* a_left;
    QRadioButton* a_right;
    QRadioButton* a_center;
    TColorPickerButton* colors;
    QCheckBox* noshade;
    TLumarestButton* LumarestButton3; // "&Style"
    TLumarestButton* LumarestButton2; // "&Cancel"
    TLumarestButton* LumarestButton1; // "&OK"

private:
    void FormCreate();
    void LumarestButton3Click();
    void LumarestButton1Click();
};

// The horizontal-line dialog while it is shown.
extern THLine* HLine;
