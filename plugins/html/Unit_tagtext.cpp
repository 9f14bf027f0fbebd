/*
 * Turns plain values into the HTML texts the plug-in inserts, with no widgets involved. A table
 * maps message codes 1000-1011 to a fixed tag and a caret-back count. The other functions assemble
 * the style attributes, the hexadecimal colour, and the horizontal-line, link and comment tags
 * from the dialogs' choices.
 */
#include "Unit_tagtext.h"

#include <QColor>

#include <array>

namespace {

struct FixedTagEntry {
    std::uint32_t code;
    const char* text;
    std::int32_t goBack;
};

// Paired tags leave the caret between the two tags (the count is the closing tag's length);
// headings leave it right after the opening tag, before the line feed.
constexpr std::array<FixedTagEntry, 12> kFixedTags{{
    {1000, "&nbsp;", 0},
    {1001, "<br>", 0},
    {1002, "<blockquote></blockquote>", 13},
    {1003, "<b></b>", 4},
    {1004, "<i></i>", 4},
    {1005, "<u></u>", 4},
    {1006, "<font size=\"+1\"></font>", 7},
    {1007, "<font size=\"-1\"></font>", 7},
    {1008, "<center></center>", 9},
    {1009, "<h1>\n</h1>", 6},
    {1010, "<h2>\n</h2>", 6},
    {1011, "<h3>\n</h3>", 6},
}};

QString quotedAttribute(const QString& name, const QString& value) {
    return name + "=\"" + value + "\"";
}

} // namespace

bool FixedTagForCode(std::uint32_t code, FixedTag& tag) {
    // Linear scan of the table. The first match fills tag and returns true; otherwise tag is left
    // as it was.
    for (const auto& entry : kFixedTags) {
        if (entry.code == code) {
            tag = {QString::fromLatin1(entry.text), entry.goBack};
            return true;
        }
    }
    return false;
}

QString BuildStyleAttributes(const _TagStyles& styles) {
    QString text;
    // Each present value but STYLE is followed by a blank. For example, ID "a" with STYLE "x"
    // gives ID="a" STYLE="x", while ID alone leaves a trailing blank.
    if (!styles.ID.isEmpty()) text += quotedAttribute("ID", styles.ID) + " ";
    if (!styles.Name.isEmpty()) text += quotedAttribute("NAME", styles.Name) + " ";
    if (!styles.Class.isEmpty()) text += quotedAttribute("CLASS", styles.Class) + " ";
    if (!styles.Style.isEmpty()) text += quotedAttribute("STYLE", styles.Style);
    return text;
}

QString ColorToHtml(TColor colour) {
    // A system colour stands for its current value.
    const QColor resolved = lumarest::colorFromValue(colour);
    // Each channel becomes two zero-padded hex digits, then the whole is upper-cased: red 10,
    // green 200, blue 0 gives #0AC800.
    return QStringLiteral("#%1%2%3")
        .arg(resolved.red(), 2, 16, QLatin1Char('0'))
        .arg(resolved.green(), 2, 16, QLatin1Char('0'))
        .arg(resolved.blue(), 2, 16, QLatin1Char('0'))
        .toUpper();
}

QString BuildHLineTag(const HLineChoices& line) {
    QString tag = "<hr";
    if (line.noShade) tag += " noshade";
    if (line.alignment == HLineChoices::Left) tag += " " + quotedAttribute("align", "left");
    if (line.alignment == HLineChoices::Right) tag += " " + quotedAttribute("align", "right");
    tag += " " + quotedAttribute("size", line.height);
    // Width 50 with widthInPercent gives width="50%". Size and colour are written even when empty.
    tag += " " + quotedAttribute("width", line.width + (line.widthInPercent ? "%" : ""));
    tag += " " + quotedAttribute("color", line.colourText);
    // The blank stays even when there are no style attributes.
    return tag + " " + line.styleAttributes + ">";
}

QString LinkAddress(const LinkChoices& link) {
    if (!link.emailLink) return link.webAddress;
    QString address = "mailto:" + link.emailAddress;
    if (!link.subject.isEmpty()) address += "?subject=" + link.subject;
    // The body joins with "?" when no subject came first, else with "&": address a, subject Hi,
    // body x gives mailto:a?subject=Hi&body=x.
    if (!link.body.isEmpty()) address += (link.subject.isEmpty() ? "?" : "&") + QString("body=") + link.body;
    return address;
}

QString BuildLinkTag(const LinkChoices& link) {
    QString tag = "<A HREF=\"" + LinkAddress(link) + "\"";
    if (!link.emailLink && !link.targetFrame.isEmpty())
        tag += " " + quotedAttribute("TARGET", link.targetFrame);
    return tag + " " + link.styleAttributes + ">" + link.linkText + "</A>";
}

QString BuildCommentTag(const QString& text) {
    QString body = text;
    // Closing brackets first, then opening ones; the replacements hold neither, so one pass each.
    body.replace(">", "&gt");
    body.replace("<", "&lt");
    return "<!-- " + body + " -->";
}
