/*
 * Builds the base of the floating tool bars: a frameless tool window with a title strip (TitleBar,
 * holding the caption label Title and, at its right, Panel2 with the close and roll-up buttons)
 * above a coloured body (MainPanel). The constructor creates the parts, and resizeEvent lays them
 * out after every size change, so rolling up is only a resize of the window. The window filters
 * mouse events of the title strip, the caption and the body. A press starts m_mover, moves and
 * releases go to m_mover.follow, and a double-click on the strip toggles the roll-up.
 * FlatCaptionButton paints its own caption in the colour that setTitleBarColours gives it.
 */
#include "bars/Form_barform.h"

#include <QMouseEvent>
#include <QPainter>
#include <qdrawutil.h>

namespace {

// The height of the title strip; a rolled-up bar is exactly this high, and the body starts below
// it.
constexpr int kTitleBarHeight = 13;
constexpr TColor kTitleBarColour = 8404992; // red 0, green 64, blue 128
constexpr TColor kBodyColour = 15138815;    // red 255, green 255, blue 230

// Sized in pixels rather than points, so the captions keep their height inside the fixed 13-pixel
// strip; the style hint picks a sans-serif face if Tahoma is absent.
QFont tahomaPixels(int pixels) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    return font;
}

} // namespace

// ---- FlatCaptionButton -------------------------------------------------------------------------

FlatCaptionButton::FlatCaptionButton(const QString& caption, QWidget* parent) : QToolButton(parent) {
    setText(caption);
    setAutoRaise(true);
    setFocusPolicy(Qt::NoFocus);
    // Hover events make the widget repaint as the mouse enters and leaves, which paintEvent needs
    // to show and drop the hover frame; NoFocus keeps a click from taking the focus from the
    // editor.
    setAttribute(Qt::WA_Hover);
}

void FlatCaptionButton::setFontColor(TColor color) {
    m_fontColor = color;
    update();
}

// Draws everything itself without the QToolButton drawing, so the button has no background of its
// own.
void FlatCaptionButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Transparent: only a thin frame while the mouse is over it or presses it.
    if (isDown())
        qDrawShadePanel(&painter, rect(), palette(), true, 1);
    else if (underMouse())
        qDrawShadePanel(&painter, rect(), palette(), false, 1);
    painter.setFont(font());
    painter.setPen(lumarest::colorFromValue(m_fontColor));
    // The caption moves one pixel right and down while the button is held, for a pushed-in look.
    painter.drawText(rect().translated(isDown() ? 1 : 0, isDown() ? 1 : 0), Qt::AlignCenter, text());
}

// ---- TTBarForm ---------------------------------------------------------------------------------

TTBarForm::TTBarForm(QWidget* Owner, const QString& Caption, int ClientWidth, int ClientHeight)
    // A tool window stays above its owner (the main window) and never above the program's dialogs.
    : QWidget(Owner, Qt::Tool | Qt::FramelessWindowHint) {
    setWindowTitle(Caption);
    // Showing the bar leaves the active window, and so the editor's focus, as it was.
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFont(tahomaPixels(9));
    QPalette colours = palette();
    colours.setColor(QPalette::Window, lumarest::colorFromValue(clBtnFace));
    colours.setColor(QPalette::WindowText, lumarest::colorFromValue(clBlack));
    setPalette(colours);
    // Fills the parts of the window that no child covers with the palette's Window colour.
    setAutoFillBackground(true);
    // No child is placed here: resizeEvent sets every part's geometry from the window's size.
    resize(ClientWidth, ClientHeight);

    MainPanel = new FrameShape(FrameShape::Rectangle, this);
    MainPanel->setObjectName(QStringLiteral("MainPanel"));
    MainPanel->setColors(clRed, kBodyColour);
    MainPanel->setPenWidth(2);

    TitleBar = new FramePanel(this);
    TitleBar->setObjectName(QStringLiteral("TitleBar"));
    TitleBar->setFont(tahomaPixels(9));
    // A child of TitleBar: the buttons' positions are in Panel2's own coordinates.
    Panel2 = new FramePanel(TitleBar);
    Panel2->setObjectName(QStringLiteral("Panel2"));

    TheCloseButton = new FlatCaptionButton(QStringLiteral("X"), Panel2);
    TheCloseButton->setObjectName(QStringLiteral("TheCloseButton"));
    TheCloseButton->setFont(tahomaPixels(8));
    // The two 13-pixel buttons sit at x 4 and 16 inside the 31-pixel Panel2.
    TheCloseButton->setGeometry(16, 0, 13, 13);
    SmallinizeButton = new FlatCaptionButton(QStringLiteral("^"), Panel2);
    SmallinizeButton->setObjectName(QStringLiteral("SmallinizeButton"));
    SmallinizeButton->setFont(tahomaPixels(9));
    SmallinizeButton->setGeometry(4, 0, 13, 13);

    Title = new FrameLabel(QStringLiteral("  ") + Caption, TitleBar);
    Title->setObjectName(QStringLiteral("Title"));
    Title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Needs all five parts, so it comes after the last of them is created.
    setTitleBarColours(kTitleBarColour, clWhite);

    // The roll-up toggle restores this height, e.g. 117 for the Quick Text bar.
    FullHeight = height();

    connect(TheCloseButton, &QToolButton::clicked, this, [this] { TheCloseButtonClick(TheCloseButton); });
    connect(SmallinizeButton, &QToolButton::clicked, this,
            [this] { SmallinizeButtonClick(SmallinizeButton); });
    // The buttons are not filtered, so their clicks reach them directly.
    for (QWidget* part :
         {static_cast<QWidget*>(TitleBar), static_cast<QWidget*>(Title), static_cast<QWidget*>(MainPanel)})
        part->installEventFilter(this);
}

void TTBarForm::setTitleBarColours(TColor bar, TColor text) {
    TitleBar->setColor(bar);
    Panel2->setColor(bar);
    Title->setFontColor(text);
    TheCloseButton->setFontColor(text);
    SmallinizeButton->setFontColor(text);
}

void TTBarForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    TitleBar->setGeometry(0, 0, width(), kTitleBarHeight);
    // Panel2 stays 31 pixels wide at the right, and Title fills the rest: at width 279, Panel2 is
    // at x 248 and Title is 248 wide.
    Panel2->setGeometry(TitleBar->width() - 31, 0, 31, kTitleBarHeight);
    Title->setGeometry(0, 0, Panel2->x(), kTitleBarHeight);
    // The clamp keeps the body's height at 0 rather than negative when the bar is rolled up to 13.
    MainPanel->setGeometry(0, kTitleBarHeight, width(), std::max(0, height() - kTitleBarHeight));
}

void TTBarForm::SmallinizeButtonClick(QObject*) {
    // Only a bar at exactly FullHeight is rolled up; any other height goes back to FullHeight. For
    // example, 117 becomes 13 and 13 becomes 117.
    resize(width(), height() == FullHeight ? TitleBar->height() : FullHeight);
}

void TTBarForm::TheCloseButtonClick(QObject*) {
    hide();
}

void TTBarForm::TitleMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                               int Y) {
    if (Button != Qt::LeftButton) return;
    // The point is in the pressed part's own coordinates, so m_mover gets the widget along with
    // it.
    m_mover.start(qobject_cast<QWidget*>(Sender), QPoint(X, Y));
}

bool TTBarForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != TitleBar && watched != Title && watched != MainPanel)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        TitleMouseDown(watched, mouse->button(), mouse->modifiers(), at.x(), at.y());
        // Every press on these parts is consumed, including right-button presses that start no
        // drag.
        return true;
    }
    case QEvent::MouseButtonDblClick:
        // A double-click on the body is passed on: only the title strip and caption toggle the
        // roll-up.
        if (watched != MainPanel && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            SmallinizeButtonClick(watched);
            return true;
        }
        return false;
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease:
        // m_mover decides whether the move or release is consumed.
        return m_mover.follow(event);
    default:
        return false;
    }
}
