/*
 * Converts colour values in the forms' layout (red in the low byte, then green and blue, with a
 * flag bit for system colours) to QColor and back. System colour indices map to roles of the
 * application's current palette.
 */
#include "platform/Colors.h"

#include <QApplication>
#include <QPalette>

namespace lumarest {

namespace {

// The nearest role of the desktop's palette for each Windows system colour.
QColor systemColor(int index) {
    // The palette is read on every call, so a changed desktop palette shows at the next lookup.
    const QPalette palette = QApplication::palette();
    // Indices with no case here leave the switch and get the Window colour below.
    switch (SystemColor(index)) {
    case SystemColor::ScrollBar:
        return palette.color(QPalette::Button);
    case SystemColor::Desktop:
        return palette.color(QPalette::Dark);
    case SystemColor::ActiveCaption:
        return palette.color(QPalette::Active, QPalette::Highlight);
    case SystemColor::InactiveCaption:
        return palette.color(QPalette::Mid);
    case SystemColor::Menu:
        return palette.color(QPalette::Window);
    case SystemColor::Window:
        return palette.color(QPalette::Base);
    case SystemColor::WindowFrame:
        return palette.color(QPalette::Shadow);
    case SystemColor::MenuText:
        return palette.color(QPalette::WindowText);
    case SystemColor::WindowText:
        return palette.color(QPalette::Text);
    case SystemColor::CaptionText:
        return palette.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColor::ActiveBorder:
    case SystemColor::InactiveBorder:
        return palette.color(QPalette::Window);
    case SystemColor::AppWorkspace:
        return palette.color(QPalette::Dark);
    case SystemColor::Highlight:
        return palette.color(QPalette::Highlight);
    case SystemColor::HighlightText:
        return palette.color(QPalette::HighlightedText);
    case SystemColor::ButtonFace:
        return palette.color(QPalette::Button);
    case SystemColor::ButtonShadow:
        return palette.color(QPalette::Dark);
    case SystemColor::GrayText:
        return palette.color(QPalette::Disabled, QPalette::Text);
    case SystemColor::ButtonText:
        return palette.color(QPalette::ButtonText);
    case SystemColor::InactiveCaptionText:
        return palette.color(QPalette::Disabled, QPalette::WindowText);
    case SystemColor::ButtonHighlight:
        return palette.color(QPalette::Light);
    case SystemColor::DarkShadow3D:
        return palette.color(QPalette::Shadow);
    case SystemColor::Light3D:
        return palette.color(QPalette::Midlight);
    case SystemColor::InfoText:
        return palette.color(QPalette::ToolTipText);
    case SystemColor::InfoBackground:
        return palette.color(QPalette::ToolTipBase);
    }
    // The later indices (hot-tracking, gradient captions, flat menus) have no role of their own.
    return palette.color(QPalette::Window);
}

} // namespace

QColor colorFromValue(quint32 value) {
    // With the flag set, only the low byte matters, as the system colour index. Otherwise the
    // bytes are red, green and blue from low to high: 0x800000 gives red 0, green 0, blue 128.
    if (value & kSystemColorFlag) return systemColor(int(value & 0xFF));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

quint32 colorValueOf(const QColor& color) {
    // Alpha is dropped. A colour that came from a system colour returns as its fixed RGB and no
    // longer follows the palette.
    return rgbColorValue(color.red(), color.green(), color.blue());
}

} // namespace lumarest
