/*
 * Gives frameless dialogs a painted frame that behaves like a window frame. TBaseForm builds its
 * parts as child widgets: a title bar with three text buttons, borders, a round shape, a logo, a
 * top bar, a caption and a hint. It also builds a popup menu and routes mouse events from every
 * part through one eventFilter. Title buttons press and release like buttons, a double click on
 * the title bar folds the form, and other left presses start a move. Activation changes repaint
 * the frame in active or inactive colours. The form activated last is kept in a file-level
 * pointer, so activation of the whole application, including after " _ " minimised every window,
 * repaints that form.
 */
#include "dialogs/Form_baseform.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QList>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "platform/OwnerDrawMenu.h"
#include "settings/Unit_options.h"

namespace {

constexpr TColor kSteelBlue = 10714164; // red 52, green 124, blue 163
constexpr TColor kGrey = 8224125;       // red, green and blue 125
constexpr int kTitleBarHeight = 17;
constexpr int kBorderWidth = 3;

// Sizes are in pixels, not points, so the text fits the frame's fixed pixel geometry, such as the
// 17-pixel title bar.
QFont tahoma(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// The application object's one pair of activation events: the dialog whose frame follows them.
QPointer<TBaseForm> activationHolder;

// The windows " _ " minimised, brought back together when the program is activated again.
QList<QPointer<QWidget>> minimizedWindows;

// On activation, windows " _ " minimised are restored first, and then the frame of the activation
// holder is repainted to match the new state.
void followApplicationState(Qt::ApplicationState state) {
    const bool active = state == Qt::ApplicationActive;
    if (active) {
        // The list is emptied before the loop, so windows minimised later start a new list;
        // deleted windows (null pointers) and windows already restored are skipped.
        const auto windows = std::exchange(minimizedWindows, {});
        for (const auto& window : windows)
            if (window && window->isMinimized())
                window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
    }
    TBaseForm::ApplicationActivationChanged(active);
}

// Connects only once per process, however often forms activate or minimise; a second connection
// would run the handler twice for each change.
void listenToApplicationState() {
    static bool listening = false;
    if (listening) return;
    listening = true;
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, qApp, &followApplicationState);
}

} // namespace

// ---- frame parts -------------------------------------------------------------------------------

FramePanel::FramePanel(QWidget* parent) : QWidget(parent) {}

void FramePanel::setColor(TColor color) {
    m_color = color;
    update();
}

void FramePanel::setFontColor(TColor color) {
    m_fontColor = color;
    update();
    // Labels without a colour of their own show the panel's font colour.
    for (auto* label : findChildren<FrameLabel*>(Qt::FindDirectChildrenOnly))
        if (!label->hasOwnFontColor()) label->update();
}

void FramePanel::setCaption(const QString& caption) {
    m_caption = caption;
    update();
}

// The caption is drawn on one line, left-aligned and centred vertically; its leading spaces give
// it a left margin.
void FramePanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), lumarest::colorFromValue(m_color));
    painter.setFont(font());
    painter.setPen(lumarest::colorFromValue(m_fontColor));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}

FrameShape::FrameShape(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind) {}

void FrameShape::setColors(TColor pen, TColor brush) {
    m_penColor = pen;
    m_brushColor = brush;
    update();
}

void FrameShape::setPenWidth(int width) {
    m_penWidth = width;
    update();
}

void FrameShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(QPen(lumarest::colorFromValue(m_penColor), m_penWidth));
    painter.setBrush(lumarest::colorFromValue(m_brushColor));
    // The outline's pixels all lie inside the shape.
    const int before = m_penWidth / 2, after = m_penWidth - before;
    // For pen width 3, before is 1 and after is 2, so the outline of a 20 by 20 shape is drawn on
    // the rectangle starting at 1 with a size of 17.
    const QRect outline = rect().adjusted(before, before, -after, -after);
    if (m_kind == Circle) {
        // Only the circle is antialiased, so rectangles stay pixel-exact.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.drawEllipse(outline);
    } else {
        painter.drawRect(outline);
    }
}

FrameLabel::FrameLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void FrameLabel::setFontColor(TColor color) {
    m_fontColor = color;
    m_ownFontColor = true;
    update();
}

void FrameLabel::paintEvent(QPaintEvent*) {
    TColor color = m_fontColor;
    // A label without its own colour reads the panel's font colour at paint time, which is why
    // FramePanel::setFontColor only has to repaint such labels.
    if (!m_ownFontColor)
        if (auto* panel = qobject_cast<FramePanel*>(parentWidget())) color = panel->FontColor();
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(lumarest::colorFromValue(color));
    // The QLabel's alignment and word-wrap settings are passed on, so this custom painting still
    // honours them.
    painter.drawText(contentsRect(), int(alignment()) | (wordWrap() ? Qt::TextWordWrap : 0), text());
}

// ---- the frame ---------------------------------------------------------------------------------

TBaseForm::TBaseForm(QWidget* Owner, const QString& Caption, const QString& Hint, int ClientWidth,
                     int ClientHeight)
    : QDialog(Owner, Qt::Dialog | Qt::FramelessWindowHint) {
    setWindowTitle(Caption);
    setFont(tahoma(11));
    QPalette formPalette = palette();
    formPalette.setColor(QPalette::Window, lumarest::colorFromValue(clBtnFace));
    formPalette.setColor(QPalette::WindowText, lumarest::colorFromValue(clWindowText));
    setPalette(formPalette);
    resize(ClientWidth, ClientHeight);
    // Must run before the lines below, which use WindowLabel and HintCaption created there.
    buildFrame();
    buildPopupMenu();

    WindowLabel->setText(Caption);
    WindowLabel->adjustSize();
    if (!Hint.isEmpty()) {
        HintCaption->setText(Hint);
        HintCaption->adjustSize();
    } else {
        // Without a hint, the label is hidden rather than left empty.
        HintCaption->hide();
    }
    // The unfolded height that TitleBarClick returns to; it is taken only here, from the size
    // passed in.
    RestoreHeight = height();
    // The setting is read once per form, so changing it affects only forms built afterwards.
    if (ReadBoolSetting(QStringLiteral("Use normal Window Colours for Windows"))) {
        ActiveBarColour = clActiveCaption;
        InactiveBarColour = clInactiveCaption;
        ActiveTextColour = clCaptionText;
        InactiveTextColour = clInactiveCaptionText;
    } else {
        ActiveBarColour = kSteelBlue;
        InactiveBarColour = kGrey;
        ActiveTextColour = clWhite;
        InactiveTextColour = clWhite;
    }
}

TBaseForm::~TBaseForm() {
    // Cleared as soon as this destructor runs, before QObject's destructor would null the
    // QPointer, so no activation event reaches a half-destroyed form.
    if (activationHolder == this) activationHolder = nullptr;
}

void TBaseForm::buildFrame() {
    TitleBar = new FramePanel(this);
    TitleBar->setObjectName(QStringLiteral("TitleBar"));
    // Starts in the inactive grey; Thisform_Activate repaints it when the form first becomes
    // active.
    TitleBar->setColor(kGrey);
    TitleBar->setCaption(QStringLiteral("  Lumarest Notepad"));
    TitleBar->setFont(tahoma(11, true));
    TitleBar->setFontColor(clWhite);

    auto makeShape = [this](FrameShape::Kind kind, const char* name) {
        auto* shape = new FrameShape(kind, this);
        shape->setObjectName(QLatin1String(name));
        shape->setColors(kSteelBlue, kSteelBlue);
        return shape;
    };
    // The three borders get their geometry from resizeEvent, not here.
    Border1 = makeShape(FrameShape::Rectangle, "Border1");
    Border3 = makeShape(FrameShape::Rectangle, "Border3");
    Border2 = makeShape(FrameShape::Rectangle, "Border2");

    auto makeTitleButton = [this](const char* caption, const char* name, const QFont& font) {
        auto* label = new FrameLabel(QLatin1String(caption), TitleBar);
        label->setObjectName(QLatin1String(name));
        label->setFont(font);
        label->setFontColor(clWhite);
        label->adjustSize();
        return label;
    };
    btnClose = makeTitleButton(" X ", "btnClose", tahoma(13, true));
    btnMinimize = makeTitleButton(" _ ", "btnMinimize", tahoma(13, true));
    Label3 = makeTitleButton(" ^ ", "Label3", TitleBar->font());
    // " ^ " shows the title bar's colour until it is first pressed.
    Label3->m_ownFontColor = false;

    RoundShape = makeShape(FrameShape::Circle, "RoundShape");
    // The negative origin puts most of the ellipse outside the form, so only about its lower-right
    // quarter shows in the top-left corner, under the logo created after it.
    RoundShape->setGeometry(-76, -56, 149, 121);

    FormLogo = new QLabel(this);
    FormLogo->setObjectName(QStringLiteral("FormLogo"));
    FormLogo->setGeometry(2, 20, 32, 32);
    FormLogo->setPixmap(QPixmap(QStringLiteral(":/frame/logo.png")));

    TopBar = makeShape(FrameShape::Rectangle, "TopBar");
    // At 1000 wide, the bar reaches past the right edge of any of these forms, and the form clips
    // it.
    TopBar->setGeometry(44, 16, 1000, 25);

    WindowLabel = new FrameLabel(QString(), this);
    WindowLabel->setObjectName(QStringLiteral("WindowLabel"));
    WindowLabel->move(56, 16);
    WindowLabel->setFont(tahoma(19));
    WindowLabel->setFontColor(clWhite);

    HintCaption = new FrameLabel(QString(), this);
    HintCaption->setObjectName(QStringLiteral("HintCaption"));
    HintCaption->move(48, 44);
    HintCaption->setFont(tahoma(11));
    HintCaption->setFontColor(clAppWorkSpace);

    // The title bar is a window of its own and lies over the parts drawn on the form.
    TitleBar->raise();
    // With the default policy, right clicks arrive as a QContextMenuEvent, which eventFilter turns
    // into the popup menu.
    TitleBar->setContextMenuPolicy(Qt::DefaultContextMenu);

    // One filter on the form handles all twelve parts and tells them apart by comparing the
    // watched object with these members.
    for (QWidget* part :
         {static_cast<QWidget*>(TitleBar), static_cast<QWidget*>(Border1), static_cast<QWidget*>(Border2),
          static_cast<QWidget*>(Border3), static_cast<QWidget*>(RoundShape), static_cast<QWidget*>(FormLogo),
          static_cast<QWidget*>(TopBar), static_cast<QWidget*>(WindowLabel),
          static_cast<QWidget*>(HintCaption), static_cast<QWidget*>(btnClose),
          static_cast<QWidget*>(btnMinimize), static_cast<QWidget*>(Label3)})
        part->installEventFilter(this);
}

void TBaseForm::buildPopupMenu() {
    TheSystemPopupMenu = new lumarest::OwnerDrawMenu(QString(), this);
    TheSystemPopupMenu->setObjectName(QStringLiteral("TheSystemPopupMenu"));
    // Items are drawn by DrawMenuItem and measured by Minimize1MeasureItem, so every item has the
    // same fixed 70 by 18 size.
    TheSystemPopupMenu->setItemHandlers(
        [this](QAction* item, QPainter& canvas, QRect rect, bool selected) {
            DrawMenuItem(item, canvas, rect, selected);
        },
        [this](QAction* item, QPainter& canvas, int& height, int& width) {
            Minimize1MeasureItem(item, canvas, height, width);
        });
    auto addItem = [this](const QString& caption, const char* name, const char* picture) {
        QAction* item = TheSystemPopupMenu->addItem(caption);
        item->setObjectName(QLatin1String(name));
        item->setIcon(QIcon(QLatin1String(picture)));
        return item;
    };
    Close1 = addItem(QStringLiteral("Close"), "Close1", ":/frame/close.png");
    Restore1 = addItem(QStringLiteral("Restore"), "Restore1", ":/frame/restore.png");
    Minimize1 = addItem(QStringLiteral("Minimize"), "Minimize1", ":/frame/minimize.png");
    // DrawMenuItem draws the default action's text in bold.
    TheSystemPopupMenu->setDefaultAction(Close1);
    connect(Close1, &QAction::triggered, this, [this] { btnCloseClick(Close1); });
    // "Restore" folds or unfolds the form through TitleBarClick, like a double click on the title
    // bar.
    connect(Restore1, &QAction::triggered, this, [this] { TitleBarClick(Restore1); });
    connect(Minimize1, &QAction::triggered, this, [this] { btnMinimizeClick(Minimize1); });
}

// The aligned parts follow the form's size: the title bar along the top, the bottom border along
// the bottom, the side borders between them; the title-bar buttons from the right.
void TBaseForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    const int w = width(), h = height();
    TitleBar->setGeometry(0, 0, w, kTitleBarHeight);
    const int sideTop = kTitleBarHeight;
    // Clamped at zero: a form folded to 17 pixels gives 17 - 17 - 3 = -3, so the side borders get
    // height 0 instead of a negative one.
    const int sideHeight = std::max(0, h - kTitleBarHeight - kBorderWidth);
    Border2->setGeometry(0, h - kBorderWidth, w, kBorderWidth);
    Border1->setGeometry(0, sideTop, kBorderWidth, sideHeight);
    Border3->setGeometry(w - kBorderWidth, sideTop, kBorderWidth, sideHeight);
    int right = w;
    // Laid out from right to left, so close sits at the far right, then minimise, then " ^ ". For
    // example, on a 377-wide form a 20-wide close button starts at x 357.
    for (FrameLabel* button : {btnClose, btnMinimize, Label3}) {
        right -= button->width();
        button->setGeometry(right, 0, button->width(), kTitleBarHeight);
    }
}

void TBaseForm::setVisible(bool visible) {
    // Placed at the centre of the screen when shown, not over its owner.
    if (visible && !m_placed) {
        // Only the first show centres the dialog, so one the user has moved keeps its place when
        // it is hidden and shown again.
        m_placed = true;
        if (QScreen* screen = QGuiApplication::primaryScreen())
            move(screen->availableGeometry().center() - QPoint(width() / 2, height() / 2));
    }
    QDialog::setVisible(visible);
}

void TBaseForm::paintFrame(TColor bar, TColor text) {
    TitleBar->setColor(bar);
    TitleBar->setFontColor(text);
    WindowLabel->setFontColor(text);
    // All five shapes take the bar colour for both outline and fill.
    for (FrameShape* shape : {TopBar, RoundShape, Border2, Border1, Border3})
        shape->setColors(bar, bar);
}

void TBaseForm::Activate() {
    Thisform_Activate(this);
}

void TBaseForm::Deactivate() {
    Thisform_Deactivate(this);
}

TBaseForm* TBaseForm::ApplicationActivationHolder() {
    return activationHolder;
}

void TBaseForm::ApplicationActivationChanged(bool active) {
    // Always the frame's own handlers, also where a dialog replaced Thisform_Activate.
    if (!activationHolder) return;
    // The holder's own handlers receive qApp as the sender.
    if (active)
        activationHolder->TBaseForm::Thisform_Activate(qApp);
    else
        activationHolder->TBaseForm::Thisform_Deactivate(qApp);
}

void TBaseForm::Thisform_Activate(QObject*) {
    // Ensures the application-state listener is connected once any form has been active.
    listenToApplicationState();
    // The form activated last becomes the holder and replaces any earlier one.
    activationHolder = this;
    paintFrame(ActiveBarColour, ActiveTextColour);
}

void TBaseForm::Thisform_Deactivate(QObject*) {
    paintFrame(InactiveBarColour, InactiveTextColour);
}

void TBaseForm::FormClose(QObject*) {
    activationHolder = nullptr;
}

void TBaseForm::done(int result) {
    // However the dialog ends (a button, a key, a handler), no activation event is left
    // pointing at it.
    FormClose(this);
    QDialog::done(result);
}

void TBaseForm::reject() {
    // Escape and other rejects go through done, so FormClose always runs; the result is mrCancel.
    done(mrCancel);
}

void TBaseForm::btnCloseClick(QObject*) {
    // Closing a visible QDialog calls reject(), so this path also ends the dialog through done
    // with mrCancel.
    close();
}

void TBaseForm::btnMinimizeClick(QObject*) {
    // The whole program goes to the task bar, not only this dialog.
    const auto windows = QApplication::topLevelWidgets();
    for (QWidget* window : windows) {
        // Hidden and already minimised windows are left out, so a later restore touches only the
        // windows this call minimised.
        if (!window->isVisible() || window->isMinimized()) continue;
        // Menus and tooltips are neither minimised nor remembered.
        if (window->windowType() == Qt::Popup || window->windowType() == Qt::ToolTip) continue;
        minimizedWindows.append(window);
        window->setWindowState(window->windowState() | Qt::WindowMinimized);
    }
    // Connects the restore-on-activation handler, even if no form has been activated yet.
    listenToApplicationState();
}

void TBaseForm::TitleBarClick(QObject*) {
    // Works as a toggle: a 275-high form shrinks to the title bar's 17 pixels, and the next call
    // brings it back to RestoreHeight.
    if (height() == TitleBar->height())
        resize(width(), RestoreHeight);
    else
        resize(width(), TitleBar->height());
}

void TBaseForm::TitleBarMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers, int X,
                                  int Y) {
    if (Button != Qt::LeftButton) return;
    // Hands the pressed part and the press point to m_mover, which eventFilter then feeds every
    // move and release.
    m_mover.start(qobject_cast<QWidget*>(Sender), QPoint(X, Y));
}

void TBaseForm::si_Down(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    if (auto* label = qobject_cast<FrameLabel*>(Sender)) label->setFontColor(clBlue);
}

void TBaseForm::si_Up(QObject* Sender, Qt::MouseButton, Qt::KeyboardModifiers, int, int) {
    // A release always sets white as the label's own colour, so from now on " ^ " no longer
    // follows the title bar's colour.
    if (auto* label = qobject_cast<FrameLabel*>(Sender)) label->setFontColor(clWhite);
}

// Every item gets this size, whatever its text.
void TBaseForm::Minimize1MeasureItem(QAction*, QPainter&, int& Height, int& Width) {
    Width = 70;
    Height = 18;
}

void TBaseForm::DrawMenuItem(QAction* Sender, QPainter& Canvas, QRect Rect, bool Selected) {
    bool isDefault = false;
    // The action counts as the default when any menu it belongs to names it so; that item is drawn
    // in bold.
    for (QObject* owner : Sender->associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner); menu && menu->defaultAction() == Sender)
            isDefault = true;
    // The text of the selected item shifts 4 pixels to the right.
    const int offset = Selected ? 4 : 0;
    QFont itemFont(QStringLiteral("Tahoma"));
    itemFont.setStyleHint(QFont::SansSerif);
    itemFont.setPointSize(8);
    itemFont.setUnderline(true);
    itemFont.setBold(isDefault);
    // Saving and restoring keeps the painter's state as it was for the rest of the menu's drawing.
    Canvas.save();
    Canvas.fillRect(Rect, Qt::white);
    Canvas.setFont(itemFont);
    Canvas.setPen(lumarest::colorFromValue(Selected ? clRed : clBlue));
    const QFontMetrics metrics(itemFont);
    // The text starts 20 pixels in, leaving room for the 16-pixel icon drawn at 2, and its
    // baseline is one font ascent plus 1 below the item's top. '&' markers are removed because
    // drawText would show them as written.
    Canvas.drawText(Rect.left() + 20 + offset, Rect.top() + 1 + metrics.ascent(),
                    Sender->text().remove(QLatin1Char('&')));
    Canvas.drawPixmap(Rect.left() + 2, Rect.top() + 2, Sender->icon().pixmap(16, 16));
    Canvas.restore();
}

void TBaseForm::changeEvent(QEvent* event) {
    // The form's own activate and deactivate events.
    if (event->type() == QEvent::ActivationChange && isVisible()) {
        if (isActiveWindow())
            Thisform_Activate(this);
        else
            Thisform_Deactivate(this);
    }
    QDialog::changeEvent(event);
}

void TBaseForm::keyPressEvent(QKeyEvent* event) {
    // Escape reaches the form only when no cancel button took it: a form without one ignores it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // The key is accepted and dropped, so QDialog's default of rejecting on Escape never runs.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TBaseForm::eventFilter(QObject* watched, QEvent* event) {
    const bool titleButton = watched == btnClose || watched == btnMinimize || watched == Label3;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint at = mouse->position().toPoint();
        if (titleButton) {
            // Remembers which button took the press, so a release counts as a click only on that
            // same button.
            m_pressedButton = static_cast<FrameLabel*>(watched);
            si_Down(watched, mouse->button(), mouse->modifiers(), at.x(), at.y());
            return true;
        }
        if (watched == TitleBar && event->type() == QEvent::MouseButtonDblClick &&
            mouse->button() == Qt::LeftButton) {
            // A double click on the title bar folds or unfolds the form and does not start a move.
            TitleBarClick(TitleBar);
            return true;
        }
        // A press on any other part starts a move; only left presses are consumed, so other
        // buttons still reach the part.
        TitleBarMouseDown(watched, mouse->button(), mouse->modifiers(), at.x(), at.y());
        return mouse->button() == Qt::LeftButton;
    }
    case QEvent::MouseMove:
        // While a move is under way, m_mover consumes the motion; title buttons swallow any other
        // motion.
        if (m_mover.follow(event)) return true;
        return titleButton;
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // m_mover sees every release, so a drag ends even when the pointer is released over a
        // title button.
        m_mover.follow(event);
        if (!titleButton) return false;
        auto* label = static_cast<FrameLabel*>(watched);
        const QPoint at = mouse->position().toPoint();
        // For example, pressing on close, dragging off and releasing outside gives false, so
        // nothing closes.
        const bool clicked =
            m_pressedButton == label && mouse->button() == Qt::LeftButton && label->rect().contains(at);
        m_pressedButton = nullptr;
        // btnCloseClick may close and delete the form with its labels, so si_Up runs only if the
        // label still exists.
        QPointer<FrameLabel> guard(label);
        if (clicked) {
            if (label == btnClose)
                btnCloseClick(label);
            else if (label == btnMinimize)
                btnMinimizeClick(label);
            else
                TitleBarClick(label);
        }
        if (guard) si_Up(label, mouse->button(), mouse->modifiers(), at.x(), at.y());
        return true;
    }
    case QEvent::ContextMenu:
        // A right click on the title bar (or one of its buttons) opens the frame's popup menu.
        if (watched == TitleBar || titleButton) {
            // The menu opens at the click's global screen position.
            TheSystemPopupMenu->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        return false;
    default:
        // Every other event goes on to the part unchanged.
        return false;
    }
}
