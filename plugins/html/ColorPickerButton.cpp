/*
 * Draws a colour drop-down button and its popup of swatches. The constructor paints the face and
 * opens the popup on each click. showPopup builds the popup once and places it under the button. A
 * swatch, "Default" and the colour dialog behind "More" all end in choose, which hides the popup,
 * sets the selection and emits colorChanged. TColor values are drawn by parsing their ColorToHtml
 * text into a QColor.
 */
#include "ColorPickerButton.h"

#include <QColorDialog>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A swatch's value and the name used as its tooltip and accessible name.
struct NamedColour {
    TColor value;
    const char* name;
};

// Values in the Windows byte order (red in the low byte).
constexpr NamedColour kBasicColours[] = {
    {0x000000, "Black"},  {0x000080, "Maroon"},  {0x008000, "Green"}, {0x008080, "Olive"},
    {0x800000, "Navy"},   {0x800080, "Purple"},  {0x808000, "Teal"},  {0x808080, "Grey"},
    {0xC0C0C0, "Silver"}, {0x0000FF, "Red"},     {0x00FF00, "Lime"},  {0x00FFFF, "Yellow"},
    {0xFF0000, "Blue"},   {0xFF00FF, "Fuchsia"}, {0xFFFF00, "Aqua"},  {0xFFFFFF, "White"},
};

using lumarest::SystemColor;
// It is constexpr, so the system-colour table below can be a constexpr array built from
// systemColorValue.
constexpr TColor systemColour(SystemColor index) {
    return lumarest::systemColorValue(index);
}
constexpr NamedColour kSystemColours[] = {
    {systemColour(SystemColor::ButtonFace), "Button Face"},
    {systemColour(SystemColor::ButtonText), "Button Text"},
    {systemColour(SystemColor::ButtonShadow), "Button Shadow"},
    {systemColour(SystemColor::ButtonHighlight), "Button Highlight"},
    {systemColour(SystemColor::Window), "Window"},
    {systemColour(SystemColor::WindowText), "Window Text"},
    {systemColour(SystemColor::Highlight), "Highlight"},
    {systemColour(SystemColor::HighlightText), "Highlight Text"},
    {systemColour(SystemColor::ActiveCaption), "Active Caption"},
    {systemColour(SystemColor::InactiveCaption), "Inactive Caption"},
    {systemColour(SystemColor::CaptionText), "Caption Text"},
    {systemColour(SystemColor::GrayText), "Grey Text"},
    {systemColour(SystemColor::AppWorkspace), "Application Workspace"},
    {systemColour(SystemColor::Menu), "Menu"},
    {systemColour(SystemColor::InfoBackground), "Info Background"},
    {systemColour(SystemColor::InfoText), "Info Text"},
};

// These are swatches per grid row. Each table has 16 entries, so each grid fills exactly two rows.
constexpr int kColumns = 8;
constexpr int kPopupSpacing = 8;
constexpr int kCellSize = 18;

QColor displayColour(TColor colour) {
    return QColor(ColorToHtml(colour));
}

// A filled square with a dark-grey outline. The outline rectangle is one pixel short on the right
// and bottom, so with a one-pixel pen it ends on the picture's last column and row.
QIcon swatch(TColor colour, QSize size) {
    QPixmap picture(size);
    picture.fill(displayColour(colour));
    QPainter painter(&picture);
    painter.setPen(Qt::darkGray);
    painter.drawRect(0, 0, size.width() - 1, size.height() - 1);
    return QIcon(picture);
}

// The button's face: the chosen colour and a small arrow that marks it as a drop-down.
QIcon buttonFace(TColor colour, QSize size) {
    constexpr int arrowWidth = 12;
    QPixmap picture(size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The sample takes the width left of the 12-pixel arrow strip. With the 52x14 icon this gives
    // a 39 by 13 outline.
    const QRect sample(0, 0, size.width() - arrowWidth - 1, size.height() - 1);
    painter.fillRect(sample, displayColour(colour));
    painter.setPen(Qt::darkGray);
    painter.drawRect(sample);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::black);
    // A downward triangle 7 wide and 4 high, set 3 pixels into the arrow strip. For the 52x14
    // icon, left is 43 and middle is 7.
    const qreal left = size.width() - arrowWidth + 3, middle = size.height() / 2.0;
    painter.drawPolygon(QPolygonF(
        {QPointF(left, middle - 2), QPointF(left + 7, middle - 2), QPointF(left + 3.5, middle + 2)}));
    return QIcon(picture);
}

} // namespace

TColorPickerButton::TColorPickerButton(QWidget* parent) : QToolButton(parent) {
    setAutoRaise(true);
    setArrowType(Qt::NoArrow);
    setIconSize(QSize(52, 14));
    resize(72, 24);
    // The face and tooltip are drawn at once, so the button never shows without its icon.
    SetSelectionColor(0);
    connect(this, &QToolButton::clicked, this, &TColorPickerButton::showPopup);
}

// This only updates the face and tooltip. Unlike choose, it emits nothing, so values set from code
// don't reach colorChanged's receivers.
void TColorPickerButton::SetSelectionColor(TColor colour) {
    m_selection = colour;
    setIcon(buttonFace(colour, iconSize()));
    setToolTip(ColorToHtml(colour));
}

// Every pick by the user passes through here. The popup is closed first, then the face is updated,
// then the signal is sent.
void TColorPickerButton::choose(TColor colour) {
    if (m_popup) m_popup->hide();
    SetSelectionColor(colour);
    emit colorChanged(colour);
}

void TColorPickerButton::chooseMore() {
    if (m_popup) m_popup->hide();
    // The dialog starts from the current selection. Cancelling returns before choose, so the
    // selection stays and no signal goes out.
    QColorDialog dialog(displayColour(m_selection), window());
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return;
    const QColor picked = dialog.selectedColor();
    // The dialog's QColor is converted back to a TColor, then it takes the same path as a swatch.
    choose(lumarest::colorValueOf(picked));
}

QFrame* TColorPickerButton::buildPopup() {
    // A Qt::Popup frame closes itself on a click outside it. It is a child of the button and is
    // kept in m_popup to be shown again.
    auto* popup = new QFrame(this, Qt::Popup);
    popup->setObjectName("colorsPopup");
    popup->setFrameShape(QFrame::StyledPanel);
    auto* column = new QVBoxLayout(popup);
    column->setContentsMargins(kPopupSpacing, kPopupSpacing, kPopupSpacing, kPopupSpacing);
    column->setSpacing(kPopupSpacing);

    // Full-width text rows, stacked in the column in the order they are added: Default, basic
    // grid, label, system grid, More.
    auto addTextEntry = [&](const QString& caption) {
        auto* entry = new QToolButton(popup);
        entry->setText(caption);
        entry->setAutoRaise(true);
        entry->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        column->addWidget(entry);
        return entry;
    };
    // Swatches are laid row by row: entry i goes to row i / 8 and column i % 8, so entry 10 lands
    // in row 1, column 2.
    auto addGrid = [&](const NamedColour* colours, int count) {
        auto* grid = new QGridLayout;
        grid->setSpacing(kPopupSpacing);
        for (int i = 0; i < count; ++i) {
            auto* cell = new QToolButton(popup);
            cell->setAutoRaise(true);
            cell->setToolTip(colours[i].name);
            cell->setAccessibleName(colours[i].name);
            cell->setIconSize(QSize(kCellSize, kCellSize));
            cell->setIcon(swatch(colours[i].value, cell->iconSize()));
            const TColor value = colours[i].value;
            // The value is captured by copy, because i moves on with each pass of the loop.
            connect(cell, &QToolButton::clicked, this, [this, value] { choose(value); });
            grid->addWidget(cell, i / kColumns, i % kColumns);
        }
        column->addLayout(grid);
    };

    // Default goes through choose like any swatch, with the fixed m_default.
    connect(addTextEntry("Default"), &QToolButton::clicked, this, [this] { choose(m_default); });
    addGrid(kBasicColours, int(std::size(kBasicColours)));
    column->addWidget(new QLabel("System colours", popup));
    addGrid(kSystemColours, int(std::size(kSystemColours)));
    connect(addTextEntry("More"), &QToolButton::clicked, this, &TColorPickerButton::chooseMore);
    return popup;
}

void TColorPickerButton::showPopup() {
    // Built on first use so the system colours' swatches show their current values.
    if (!m_popup) m_popup = buildPopup();
    // The popup is sized to its content each time, then placed at the button's bottom-left corner.
    m_popup->adjustSize();
    m_popup->move(mapToGlobal(QPoint(0, height())));
    m_popup->show();
}
