// How the main window's menu items look, and when they are offered.
#include "Form_mainform.h"

#include <QAction>
#include <QFontMetrics>
#include <QPainter>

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

} // namespace

void TMainForm::SetMenuItemAvailable(QAction* Item, bool Available) {
    if (ReadBoolSetting("Hide disabled menu items"))
        Item->setVisible(Available);
    else
        Item->setEnabled(Available);
}

void TMainForm::MeasureItem(QAction* Item, QPainter& Canvas, int& Height, int& Width) {
    Width = 200;
    Height = captionOf(Item) == "-" ? 1 : 20;
    // The case items use their Tag as a command number, not as a width.
    if (lumarest::itemHelpContext(Item) != 0) return;
    const int tag = lumarest::itemTag(Item);
    if (tag == 300) {
        // The recent-file items are as wide as the paths they show.
        Canvas.setFont(tahoma8());
        Width = Canvas.fontMetrics().horizontalAdvance(captionOf(Item)) + 22;
    } else if (tag != 0) {
        Width = tag;
    }
}

void TMainForm::DrawMenuItems(QAction* Item, QPainter& Canvas, QRect Rect, bool Selected) {
    const QString caption = captionOf(Item);
    QString text = caption;
    const QKeySequence shortCut = lumarest::itemShortCut(Item);
    if (caption != "-" && !shortCut.isEmpty())
        text = caption + "     (" + shortCut.toString(QKeySequence::PortableText) + ")";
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
