#pragma once
#include <QColor>
#include <QtGlobal>

// Colour values as Windows keeps them: 32 bits, red in the low byte, then green, then blue, the
// high byte zero (255 is red, 16711680 blue). A value with the high bit set plus n names the
// system colour with index n, resolved from the desktop's palette each time it is drawn.
namespace lumarest {

constexpr quint32 kSystemColorFlag = 0x80000000u;

// The Windows indices of the system colours.
enum class SystemColor : int {
    ScrollBar = 0,
    Desktop = 1,
    ActiveCaption = 2,
    InactiveCaption = 3,
    Menu = 4,
    Window = 5,
    WindowFrame = 6,
    MenuText = 7,
    WindowText = 8,
    CaptionText = 9,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    Highlight = 13,
    HighlightText = 14,
    ButtonFace = 15,
    ButtonShadow = 16,
    GrayText = 17,
    ButtonText = 18,
    InactiveCaptionText = 19,
    ButtonHighlight = 20,
    DarkShadow3D = 21,
    Light3D = 22,
    InfoText = 23,
    InfoBackground = 24,
};

// The value naming a system colour.
constexpr quint32 systemColorValue(SystemColor index) {
    return kSystemColorFlag | quint32(index);
}
// The value of an RGB colour.
constexpr quint32 rgbColorValue(int red, int green, int blue) {
    return quint32(red & 0xFF) | (quint32(green & 0xFF) << 8) | (quint32(blue & 0xFF) << 16);
}

// The colour to draw with: an RGB value as it is, a system colour from the application's palette.
QColor colorFromValue(quint32 value);
// The value of a colour as RGB (the alpha channel is dropped).
quint32 colorValueOf(const QColor& color);

} // namespace lumarest
