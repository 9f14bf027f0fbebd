#pragma once
#include <QToolButton>
#include <QWidget>

#include "controls/ColorValue.h"
#include "dialogs/Form_baseform.h"
#include "platform/WindowMover.h"

// A flat, transparent speed button that shows only its caption, centred, in its own text colour.
class FlatCaptionButton : public QToolButton {
    Q_OBJECT
public:
    explicit FlatCaptionButton(const QString& caption, QWidget* parent = nullptr);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_fontColor = clWhite;
};

// The floating tool bars' base: a borderless tool window that stays above the main window (its
// owner) but under the program's dialogs, with a small title bar ("X" hides the bar, "^" or a
// double-click rolls it up to its title bar and back) by which the bar is dragged, over a coloured body
// (MainPanel). A bar is created hidden, lives for the whole run and is only shown and hidden; showing it
// does not take the focus from the editor.
class TTBarForm : public QWidget {
    Q_OBJECT
public:
    TTBarForm(QWidget* Owner, const QString& Caption, int ClientWidth, int ClientHeight);

    FramePanel* TitleBar;
    FramePanel* Panel2;
    FlatCaptionButton* TheCloseButton;
    FlatCaptionButton* SmallinizeButton;
    FrameLabel* Title;
    FrameShape* MainPanel;

    // The bar's height when it was built: what the roll-up toggle restores.
    int FullHeight = 0;

    // Roll-up toggle: only the title bar shows, or the whole bar again.
    void SmallinizeButtonClick(QObject* Sender);
    void TheCloseButtonClick(QObject* Sender);
    // A press on the title bar or the body: the left button drags the bar.
    void TitleMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);

    // The title bar's colour, with the colour of its title text and buttons.
    void setTitleBarColours(TColor bar, TColor text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    lumarest::WindowMover m_mover{this};
};
