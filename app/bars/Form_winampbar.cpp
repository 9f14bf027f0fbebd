/*
 * Builds the Winamp bar: five clickable areas over a painted picture, each sending one player
 * command. The table kAreas drives both the picture, with each symbol and its word centred under
 * its area, and the transparent labels that catch clicks. Each label is tagged with its command.
 * eventFilter turns a left-button release inside a label into Label1Click, which finds the player
 * through currentMediaPlayer on every click and sends it the tag. When no player is found,
 * FindWinamp shows a message and no command is sent.
 */
#include "bars/Form_winampbar.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "Unit_tools.h"
#include "platform/MediaPlayer.h"
#include "platform/OwnerDrawMenu.h"

TWinampBar* WinampBar = nullptr;

namespace {

constexpr TColor kBarTitleColour = 11110190; // red 46, green 135, blue 169
constexpr TColor kBodyPen = 8421440;         // red 64, green 128, blue 128

// field names the TWinampBar member that receives the area's label; left is the area's x on the
// bar.
struct Area {
    const char* name;
    QLabel* TWinampBar::*field;
    int left;
    int command;
    const char* word;
};

// Areas are 25 wide at these x positions; the picture is offset by 2, so Label1's symbol is
// centred at 8 - 2 + 12.5 = 18.5 in the picture.
const Area kAreas[] = {
    {"Label1", &TWinampBar::Label1, 8, lumarest::PlayerPlay, "play"},
    {"Label2", &TWinampBar::Label2, 40, lumarest::PlayerStop, "stop"},
    {"Label3", &TWinampBar::Label3, 80, lumarest::PlayerPause, "pause"},
    {"Label4", &TWinampBar::Label4, 120, lumarest::PlayerNext, "next"},
    {"Label5", &TWinampBar::Label5, 164, lumarest::PlayerPrevious, "last"},
};

// The five button symbols with their words under them, each centred under its area.
QPixmap playerPicture() {
    // Matches the size of Image1, which shows it without scaling.
    QPixmap picture(200, 40);
    picture.fill(QColor(40, 48, 56));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont wordFont(QStringLiteral("Tahoma"));
    wordFont.setStyleHint(QFont::SansSerif);
    wordFont.setPixelSize(9);
    painter.setFont(wordFont);
    const QColor symbol(120, 220, 120);
    for (const Area& area : kAreas) {
        // The picture sits 2 pixels right of the bar's edge; the areas are 25 wide.
        const qreal x = area.left - 2 + 12.5;
        painter.setPen(Qt::NoPen);
        painter.setBrush(symbol);
        QPainterPath path;
        switch (area.command) {
        case lumarest::PlayerPlay:
            path.addPolygon(QPolygonF({{x - 5, 5}, {x + 6, 12}, {x - 5, 19}}));
            break;
        case lumarest::PlayerStop:
            path.addRect(x - 6, 6, 12, 12);
            break;
        case lumarest::PlayerPause:
            path.addRect(x - 6, 6, 4, 12);
            path.addRect(x + 2, 6, 4, 12);
            break;
        case lumarest::PlayerNext:
            path.addPolygon(QPolygonF({{x - 7, 6}, {x + 2, 12}, {x - 7, 18}}));
            path.addRect(x + 3, 6, 3, 12);
            break;
        // Of the commands in kAreas, only PlayerPrevious reaches this case.
        default: // previous track
            path.addRect(x - 6, 6, 3, 12);
            path.addPolygon(QPolygonF({{x + 7, 6}, {x - 2, 12}, {x + 7, 18}}));
            break;
        }
        painter.drawPath(path);
        painter.setPen(Qt::white);
        // The word sits in a 32-pixel box centred on the symbol, below it.
        painter.drawText(QRectF(x - 16, 24, 32, 14), Qt::AlignCenter, QLatin1String(area.word));
    }
    return picture;
}

} // namespace

TWinampBar::TWinampBar(QWidget* Owner) : TTBarForm(Owner, QStringLiteral("Winamp Bar"), 204, 57) {
    setObjectName(QStringLiteral("WinampBar"));
    // Only the pen changes; the body keeps the base's brush.
    MainPanel->setColors(kBodyPen, MainPanel->BrushColor());
    setTitleBarColours(kBarTitleColour, clWhite);

    // Created before the labels, so the labels lie above it and get the mouse.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(2, 15, 200, 40);
    Image1->setPixmap(playerPicture());
    for (const Area& area : kAreas) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(area.name));
        label->setGeometry(area.left, 16, 25, 37);
        label->setCursor(Qt::PointingHandCursor);
        // Named after the word the picture shows under it.
        QString word = QLatin1String(area.word);
        // "play" becomes "Play".
        word[0] = word[0].toUpper();
        label->setAccessibleName(word);
        // eventFilter recognises area labels by a nonzero tag and sends it as the command.
        lumarest::setItemTag(label, area.command);
        label->installEventFilter(this);
        this->*area.field = label;
    }
}

bool TWinampBar::FindWinamp() {
    // An empty result means no player was found.
    WinampWindow = lumarest::currentMediaPlayer().findPlayer();
    if (!WinampWindow.isEmpty()) return true;
    ShowMessageBox(
        "This tool may not work correctly because Lumarest Notepad could not find Winamp.  Please "
        "start Winamp and try again!\n\n\nNote: Not compatable with Winamp v3.x at this time.  Also "
        "not compatable with very eairly versions of Winamp.",
        "Cannot find Nullsoft Winamp!", MB_OK | MB_ICONINFORMATION);
    return false;
}

void TWinampBar::Label1Click(QObject* Sender) {
    // Looked up at every click, so a player started after the bar was shown is found.
    if (!FindWinamp()) return;
    lumarest::currentMediaPlayer().sendCommand(WinampWindow, lumarest::itemTag(Sender));
}

bool TWinampBar::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    // Anything that is not a label with a nonzero tag goes to the base filter, which handles title
    // dragging.
    if (!label || lumarest::itemTag(label) == 0) return TTBarForm::eventFilter(watched, event);
    // The area keeps the mouse from the press, and a release over it is a click.
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseButtonDblClick)
        return true;
    if (event->type() != QEvent::MouseButtonRelease) return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    // A release outside the area, after dragging off it, sends nothing; right-button releases are
    // consumed without a command.
    if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint()))
        Label1Click(label);
    return true;
}
