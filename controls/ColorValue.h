#pragma once
#include "platform/Colors.h"

// A colour value as the forms give it (red in the low byte; the high bit plus n names the system
// colour n), with the named colours the dialogs use. lumarest::colorFromValue resolves one when
// it is drawn, so a change of the system colours shows at the next repaint.
using TColor = quint32;

constexpr TColor clBlack = 0x000000;
constexpr TColor clWhite = 0xFFFFFF;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clNavy = 0x800000;
constexpr TColor clLime = 0x00FF00;
constexpr TColor clOlive = 0x008080;

constexpr TColor clActiveCaption = lumarest::systemColorValue(lumarest::SystemColor::ActiveCaption);
constexpr TColor clInactiveCaption = lumarest::systemColorValue(lumarest::SystemColor::InactiveCaption);
constexpr TColor clWindow = lumarest::systemColorValue(lumarest::SystemColor::Window);
constexpr TColor clWindowText = lumarest::systemColorValue(lumarest::SystemColor::WindowText);
constexpr TColor clCaptionText = lumarest::systemColorValue(lumarest::SystemColor::CaptionText);
constexpr TColor clAppWorkSpace = lumarest::systemColorValue(lumarest::SystemColor::AppWorkspace);
constexpr TColor clBtnFace = lumarest::systemColorValue(lumarest::SystemColor::ButtonFace);
constexpr TColor clInactiveCaptionText =
    lumarest::systemColorValue(lumarest::SystemColor::InactiveCaptionText);
