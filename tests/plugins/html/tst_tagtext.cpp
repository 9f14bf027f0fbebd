// The plug-in's text builders on their own: colour text, style attributes and link addresses.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>

#include "plugins/html/Unit_tagtext.h"

// Each intensity must be two upper-case hex digits, zero-padded, in the order red, green, blue,
// although the value keeps red in its low byte.
TEST(ColorToHtml, FormatsRedGreenBlue) {
    struct Case {
        TColor colour;
        const char* text;
    };
    const Case cases[] = {
        {lumarest::rgbColorValue(8, 128, 255), "#0880FF"},
        {clBlack, "#000000"},
        {clWhite, "#FFFFFF"},
        {clRed, "#FF0000"},
        {clBlue, "#0000FF"},
        {lumarest::rgbColorValue(0xAB, 0x0C, 0xDE), "#AB0CDE"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToHtml(c.colour).toStdString(), c.text) << c.colour;
}

// A system colour must give its current value, following a change of the system colours.
TEST(ColorToHtml, SystemColourGivesItsCurrentValue) {
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    changed.setColor(QPalette::Button, QColor(0x12, 0x34, 0x56));
    QApplication::setPalette(changed);
    EXPECT_EQ(ColorToHtml(clBtnFace).toStdString(), "#123456");
    changed.setColor(QPalette::Button, QColor(0xFE, 0xDC, 0xBA));
    QApplication::setPalette(changed);
    EXPECT_EQ(ColorToHtml(clBtnFace).toStdString(), "#FEDCBA");
    QApplication::setPalette(saved);
}

// Parts in the order ID, NAME, CLASS, STYLE; values untouched; a blank after every part but STYLE.
TEST(BuildStyleAttributes, PartsInOrderWithTheirBlanks) {
    struct Case {
        _TagStyles styles;
        const char* text;
    };
    const Case cases[] = {
        {{"a", "b", "d", "c"}, "ID=\"a\" NAME=\"b\" CLASS=\"c\" STYLE=\"d\""},
        {{"", "", "", ""}, ""},
        {{"a", "", "", ""}, "ID=\"a\" "},
        {{"", "", "x:\"y\"", ""}, "STYLE=\"x:\"y\"\""},
        {{"", "n", "", " c "}, "NAME=\"n\" CLASS=\" c \" "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(BuildStyleAttributes(c.styles).toStdString(), c.text);
}
