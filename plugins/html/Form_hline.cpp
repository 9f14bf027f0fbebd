/*
 * Builds the "Horizonal Line" dialog and turns its fields into an <hr> tag. The constructor lays
 * out the size, alignment and colour groups and three buttons, then FormCreate fills in the
 * default width and height. OK gathers every field into HLineChoices, renders them with
 * BuildHLineTag, stores the text with SetResultText and accepts. Style opens the shared style
 * dialog through ShowStyleDialog.
 */
#include "Form_hline.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QRegularExpressionValidator>

#include "ColorPickerButton.h"
#include "DialogParts.h"
#include "html.h"
#include "platform/AccessibleNames.h"

THLine* HLine = nullptr;

namespace {
// A numeric edit: digits only.
QLineEdit* addNumberEdit(QWidget* parent, const QString& name, int left, int top) {
    auto* edit = addEdit(parent, name, left, top, 57);
    // The whole text must be digits. An empty field passes, but a sign, unit or decimal point is
    // refused.
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

QRadioButton* addRadio(QWidget* parent, const QString& name, const QString& caption, int left, int top) {
    auto* radio = new QRadioButton(caption, parent);
    radio->setObjectName(name);
    radio->move(left, top);
    return radio;
}

// No default button here: Enter must not close the dialog by chance.
TLumarestButton* addPlainButton(QWidget* parent, const QString& name, const QString& caption, int left,
                                int top) {
    auto* button = addButton(parent, name, caption, left, top);
    button->setAutoDefault(false);
    return button;
}
} // namespace

THLine::THLine(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Horizonal Line");
    setFont(QFont("Tahoma", 8));
    setFixedSize(276, 247);

    auto* sizeGroup = new QGroupBox("Line Size", this);
    sizeGroup->setGeometry(8, 6, 260, 96);
    QLabel* l_widthLabel = addLabel(sizeGroup, "Width: ", 12, 26);
    l_width = addNumberEdit(sizeGroup, "l_width", 60, 22);
    lumarest::nameAfterLabel(l_width, l_widthLabel);
    l_percent = addRadio(sizeGroup, "l_percent", "Percent of Window", 128, 16);
    RadioButton2 = addRadio(sizeGroup, "RadioButton2", "Pixels.", 128, 38);
    // Radio buttons with the same parent exclude each other. The group boxes as parents make the
    // two width units one choice and the three alignments another.
    l_percent->setChecked(true);
    QLabel* l_heightLabel = addLabel(sizeGroup, "Height: ", 12, 64);
    l_height = addNumberEdit(sizeGroup, "l_height", 60, 60);
    QLabel* l_heightUnit = addLabel(sizeGroup, "pixels.", 124, 64);
    lumarest::nameAfterLabel(l_height, l_heightLabel, l_heightUnit);

    auto* alignGroup = new QGroupBox("Alignment", this);
    alignGroup->setGeometry(8, 106, 260, 48);
    a_left = addRadio(alignGroup, "a_left", "Left", 12, 20);
    a_right = addRadio(alignGroup, "a_right", "Right", 90, 20);
    a_center = addRadio(alignGroup, "a_center", "Centre.", 168, 20);
    a_center->setChecked(true);

    auto* colourGroup = new QGroupBox("Colour/Shading", this);
    colourGroup->setGeometry(8, 158, 260, 50);
    colors = new TColorPickerButton(colourGroup);
    colors->setObjectName("colors");
    colors->move(12, 18);
    colors->SetSelectionColor(0); // black
    noshade = new QCheckBox("No Shading.", colourGroup);
    noshade->setObjectName("noshade");
    noshade->move(128, 22);

    LumarestButton3 = addPlainButton(this, "LumarestButton3", "&Style", 8, 216);
    LumarestButton2 = addPlainButton(this, "LumarestButton2", "&Cancel", 102, 216);
    // Cancel gets mrCancel as its modal result and no handler. Style and OK are wired to handlers
    // instead.
    LumarestButton1 = addPlainButton(this, "LumarestButton1", "&OK", 188, 216);
    connect(LumarestButton3, &QAbstractButton::clicked, this, &THLine::LumarestButton3Click);
    LumarestButton2->setCancel(true);
    LumarestButton2->setModalResult(mrCancel);
    connect(LumarestButton1, &QAbstractButton::clicked, this, &THLine::LumarestButton1Click);

    // This runs last, once every field it fills exists.
    FormCreate();
}

THLine::~THLine() = default;

// With Percent of Window checked by default, width 100 means the full window, and the line starts
// 2 pixels high.
void THLine::FormCreate() {
    l_width->setText("100");
    l_height->setText("2");
}

void THLine::LumarestButton3Click() {
    ShowStyleDialog();
}

void THLine::LumarestButton1Click() {
    HLineChoices line;
    line.width = l_width->text();
    line.height = l_height->text();
    // Only the percent radio is read: RadioButton2 being checked simply leaves this false.
    line.widthInPercent = l_percent->isChecked();
    // Left wins, then right, else centre. So centre is also the result if neither of the other two
    // is checked.
    line.alignment = a_left->isChecked()    ? HLineChoices::Left
                     : a_right->isChecked() ? HLineChoices::Right
                                            : HLineChoices::Centre;
    line.noShade = noshade->isChecked();
    // The colour goes in as ColorToHtml text, the same text the picker shows as its tooltip.
    line.colourText = ColorToHtml(colors->SelectionColor());
    line.styleAttributes = BuildStyleAttributes();
    SetResultText(BuildHLineTag(line));
    // accept comes last, once SetResultText already holds the finished tag.
    accept();
}
