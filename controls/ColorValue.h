#pragma once
#include <QColor>
#include <QtGlobal>

// Colour values in the Windows form: red in the low byte, then green, then blue, the high byte
// zero (255 is red, 16711680 blue). A value with the high bit set plus n names the system colour
// with index n; it is resolved only when drawn, so a change of the system colours shows at the
// next repaint.
using TColor = quint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clOlive = 0x008080;

constexpr TColor clSystemColor = 0x80000000;
constexpr TColor clActiveCaption = clSystemColor | 2;
constexpr TColor clInactiveCaption = clSystemColor | 3;
constexpr TColor clWindow = clSystemColor | 5;
constexpr TColor clWindowText = clSystemColor | 8;
constexpr TColor clCaptionText = clSystemColor | 9;
constexpr TColor clAppWorkSpace = clSystemColor | 12;
constexpr TColor clBtnFace = clSystemColor | 15;
constexpr TColor clInactiveCaptionText = clSystemColor | 19;

namespace lumarest {

// The colour to draw with: an RGB value as it is, a system colour from the application's palette.
QColor toQColor(TColor value);
// The value of an RGB colour (red in the low byte).
constexpr TColor rgbValue(int red, int green, int blue) {
    return TColor(red & 0xFF) | (TColor(green & 0xFF) << 8) | (TColor(blue & 0xFF) << 16);
}

} // namespace lumarest
