// How the main window's menu items look, and when they are offered.
#include "Form_mainform.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>

#include "platform/Colors.h"
#include "platform/OwnerDrawMenu.h"
#include "settings/Unit_options.h"

namespace {

QFont tahoma8() {
    return QFont(QStringLiteral("Tahoma"), 8);
}

QString captionOf(const QAction* item) {
    return item->isSeparator() ? QStringLiteral("-") : item->text();
}

QColor systemColour(lumarest::SystemColor index) {
    return lumarest::colorFromValue(lumarest::systemColorValue(index));
}

// The text an item shows: its caption, and its shortcut after five blanks in parentheses.
QString drawnText(const QAction* item) {
    const QString caption = captionOf(item);
    const QKeySequence shortCut = lumarest::itemShortCut(item);
    if (caption == "-" || shortCut.isEmpty()) return caption;
    return caption + "     (" + shortCut.toString(QKeySequence::PortableText) + ")";
}

// Where DrawMenuItems starts an item's text: past the glyph column (20), its line (1) and a gap
// (5); a check mark takes 11 more.
constexpr int kTextIndent = 26;
constexpr int kTickWidth = 11;
// Room at the right for the arrow of an item that opens a submenu, and a margin.
constexpr int kRightRoom = 16;

// The width the menu was designed with: 200, a recent file's path plus 22, or the item's Tag.
int designedWidth(const QAction* item, QPainter& canvas) {
    // The case items use their Tag as a command number, not as a width.
    if (lumarest::itemHelpContext(item) != 0) return 200;
    const int tag = lumarest::itemTag(item);
    if (tag == 300) {
        // The recent-file items are as wide as the paths they show.
        canvas.setFont(tahoma8());
        return canvas.fontMetrics().horizontalAdvance(captionOf(item)) + 22;
    }
    return tag != 0 ? tag : 200;
}

// The width the item needs to show its whole text as DrawMenuItems draws it.
int drawnWidth(const QAction* item, QPainter& canvas) {
    canvas.setFont(tahoma8());
    const int text = canvas.fontMetrics().size(Qt::TextShowMnemonic, drawnText(item)).width();
    return kTextIndent + (item->isCheckable() ? kTickWidth : 0) + text + kRightRoom;
}

} // namespace

void TMainForm::SetMenuItemAvailable(QAction* Item, bool Available) {
    if (ReadBoolSetting("Hide disabled menu items"))
        Item->setVisible(Available);
    else
        Item->setEnabled(Available);
}

void TMainForm::MeasureItem(QAction* Item, QPainter& Canvas, int& Height, int& Width) {
    const bool separator = captionOf(Item) == "-";
    Height = separator ? 1 : 20;
    Width = designedWidth(Item, Canvas);
    // The designed widths suit narrower fonts than many machines have: an item is never narrower
    // than its caption and shortcut need, so neither is cut off.
    if (!separator) Width = std::max(Width, drawnWidth(Item, Canvas));
}

void TMainForm::DrawMenuItems(QAction* Item, QPainter& Canvas, QRect Rect, bool Selected) {
    const QString caption = captionOf(Item);
    const QString text = drawnText(Item);
    Canvas.setPen(Qt::black);

    if (caption == "-") {
        Canvas.drawLine(Rect.left(), Rect.top(), Rect.right(), Rect.top());
        return;
    }

    Canvas.fillRect(Rect, Qt::white);
    const QIcon glyph = Item->icon();
    if (!glyph.isNull())
        Canvas.drawPixmap(Rect.left() + 2, Rect.top() + 2, glyph.pixmap(16, 16, QIcon::Normal));
    Rect.setLeft(Rect.left() + 20);
    Canvas.drawLine(Rect.left(), Rect.top(), Rect.left(), Rect.bottom());
    Rect.setLeft(Rect.left() + 1);

    using lumarest::SystemColor;
    const QColor fill = systemColour(Selected ? SystemColor::Highlight : SystemColor::ButtonFace);
    const QColor textColour = systemColour(Selected ? SystemColor::HighlightText : SystemColor::ButtonText);
    QFont font = tahoma8();
    font.setStrikeOut(!Item->isEnabled());
    Canvas.setFont(font);
    Canvas.fillRect(Rect, fill);

    if (Item->isChecked()) {
        Rect.setLeft(Rect.left() + 1);
        Canvas.setPen(QPen(textColour, 2));
        const QPoint tick[3] = {{Rect.left(), Rect.top() + 10},
                                {Rect.left() + 5, Rect.top() + 15},
                                {Rect.left() + 10, Rect.top() + 2}};
        Canvas.drawPolyline(tick, 3);
        Rect.setLeft(Rect.left() + 10);
    }

    Rect.setLeft(Rect.left() + 5);
    Rect.setTop(Rect.top() + 2);
    Canvas.setPen(textColour);
    Canvas.drawText(Rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic, text);
}
