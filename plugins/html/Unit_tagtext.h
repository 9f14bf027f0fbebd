#pragma once
// The texts the html codebase produces, built from plain values so that every rule of a tag can be
// checked without a window: the fixed tags, the style attributes, the colour text, and the tags of
// the horizontal-line, link and comment dialogs.
#include <QString>
#include <cstdint>

#include "controls/ColorValue.h"

// The values of the ID, NAME, STYLE and CLASS attributes chosen in the style dialog.
struct _TagStyles {
    QString ID;
    QString Name;
    QString Style;
    QString Class;
};

// The answer to one of the fixed message codes (1000-1011).
struct FixedTag {
    QString text;
    std::int32_t goBack = 0;
};
// The fixed text of a message code, or nothing for any code outside 1000-1011.
bool FixedTagForCode(std::uint32_t code, FixedTag& tag);

// ID="a" NAME="b" CLASS="c" STYLE="d": one part for each non-empty member, values as typed.
QString BuildStyleAttributes(const _TagStyles& styles);

// "#RRGGBB" of a colour; a system colour is first replaced by its current value.
QString ColorToHtml(TColor colour);

// What the horizontal-line dialog holds when OK is pressed.
struct HLineChoices {
    enum Alignment { Left, Right, Centre };
    QString width;
    QString height;
    bool widthInPercent = true;
    Alignment alignment = Centre;
    bool noShade = false;
    QString colourText; // ColorToHtml of the chosen colour
    QString styleAttributes;
};
QString BuildHLineTag(const HLineChoices& line);

// What the link dialog holds when OK is pressed; the page decides which fields count.
struct LinkChoices {
    bool emailLink = false;
    QString webAddress;
    QString targetFrame;
    QString emailAddress;
    QString subject;
    QString body;
    QString linkText;
    QString styleAttributes;
};
// The HREF value: the web address, or "mailto:" with the subject and body joined on.
QString LinkAddress(const LinkChoices& link);
QString BuildLinkTag(const LinkChoices& link);

// <!-- text --> with every ">" and "<" of the text made harmless.
QString BuildCommentTag(const QString& text);
