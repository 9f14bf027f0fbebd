#pragma once
#include <QDialog>
#include <QLabel>
#include <QPointer>

#include "controls/ColorValue.h"
#include "controls/Lumarestbutton.h"
#include "platform/WindowMover.h"

class QAction;
class QPainter;
namespace lumarest {
class OwnerDrawMenu;
}

// A frame part that fills itself with a colour value (a panel: the title bar), optionally with a
// caption at its left, vertically centred.
class FramePanel : public QWidget {
    Q_OBJECT
public:
    explicit FramePanel(QWidget* parent = nullptr);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    QString Caption() const { return m_caption; }
    void setCaption(const QString& caption);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_color = clBtnFace;
    TColor m_fontColor = clWindowText;
    QString m_caption;
};

// A frame part drawn as a rectangle or an ellipse with one pen and brush colour (a shape).
class FrameShape : public QWidget {
    Q_OBJECT
public:
    enum Kind { Rectangle, Circle };
    explicit FrameShape(Kind kind, QWidget* parent = nullptr);
    TColor PenColor() const { return m_penColor; }
    TColor BrushColor() const { return m_brushColor; }
    // Pen and brush together, as the frame always colours them.
    void setColors(TColor pen, TColor brush);
    // The outline's width in pixels, drawn inside the shape (1 unless set).
    void setPenWidth(int width);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Kind m_kind;
    int m_penWidth = 1;
    TColor m_penColor = clWhite;
    TColor m_brushColor = clWhite;
};

// A transparent label whose text colour is a colour value, resolved when it is drawn.
class FrameLabel : public QLabel {
    Q_OBJECT
public:
    explicit FrameLabel(const QString& text, QWidget* parent = nullptr);
    TColor FontColor() const { return m_fontColor; }
    void setFontColor(TColor color);
    // True once the label follows its own colour instead of its parent's font colour.
    bool hasOwnFontColor() const { return m_ownFontColor; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TColor m_fontColor = clWindowText;
    bool m_ownFontColor = true;
    friend class TBaseForm;
};

// The frame of every secondary dialog of the editor: a borderless dialog that draws its own title
// bar (" X ", " _ ", " ^ " and a popup menu on a right click), a coloured band with a large
// caption, a grey hint line, thin borders and the program's logo in a circle at the top left.
// The dialog's own controls go below the band, from about 60 pixels down.
//
// Show a dialog modally (exec) and delete it afterwards, whatever the result. Results are the
// Windows modal results (mrOk 1, mrCancel 2, ...); the frame's close button, its popup item
// "Close" and a close from outside end the dialog with mrCancel. Escape presses the button marked
// Cancel (TLumarestButton::setCancel) and does nothing on a dialog without one.
//
// Nested dialogs: a dialog that opens another TBaseForm dialog calls its own Deactivate() before
// creating it and Activate() after deleting it, so that it paints itself inactive meanwhile and
// takes the application's activation events back afterwards.
class TBaseForm : public QDialog {
    Q_OBJECT
public:
    // Caption, hint and client size are what the dialog's own form gives the frame; the frame
    // takes them before the dialog adds its controls.
    TBaseForm(QWidget* Owner, const QString& Caption, const QString& Hint, int ClientWidth,
              int ClientHeight);
    ~TBaseForm() override;

    // Components, in their drawing order (later ones on top; the title bar over all of them).
    FramePanel* TitleBar;
    FrameShape* Border1;
    FrameShape* Border3;
    FrameShape* Border2;
    FrameLabel* btnClose;
    FrameLabel* btnMinimize;
    FrameLabel* Label3;
    FrameShape* RoundShape;
    QLabel* FormLogo;
    FrameShape* TopBar;
    FrameLabel* WindowLabel;
    FrameLabel* HintCaption;
    lumarest::OwnerDrawMenu* TheSystemPopupMenu;
    QAction* Close1;
    QAction* Restore1;
    QAction* Minimize1;

    // Raise the form's activate and deactivate events (the nested-dialog convention).
    void Activate();
    void Deactivate();

    // The dialog that holds the application's one pair of activation events (its frame follows
    // the whole program's activation), or none.
    static TBaseForm* ApplicationActivationHolder();
    // The application gained or lost activation: the holder's frame follows.
    static void ApplicationActivationChanged(bool active);

    // Handlers of the frame. A derived dialog may replace Thisform_Activate (calling the frame's
    // first) and btnCloseClick.
    virtual void Thisform_Activate(QObject* Sender);
    virtual void Thisform_Deactivate(QObject* Sender);
    void FormClose(QObject* Sender);
    virtual void btnCloseClick(QObject* Sender);
    void btnMinimizeClick(QObject* Sender);
    void TitleBarClick(QObject* Sender);
    void TitleBarMouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X,
                           int Y);
    void si_Down(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void si_Up(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    // Owner-draw handlers of popup items; derived dialogs may bind their own items to them.
    void Minimize1MeasureItem(QAction* Sender, QPainter& Canvas, int& Height, int& Width);
    void DrawMenuItem(QAction* Sender, QPainter& Canvas, QRect Rect, bool Selected);

    // The height the roll-up toggle restores: the dialog's height when it was built.
    int restoreHeight() const { return RestoreHeight; }

public slots:
    // Every end of the dialog runs FormClose first.
    void done(int result) override;
    // A close from outside (or QDialog's own reject) ends the dialog with mrCancel.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

public:
    void setVisible(bool visible) override;

private:
    void buildFrame();
    void buildPopupMenu();
    void paintFrame(TColor bar, TColor text);

    int RestoreHeight = 0;
    TColor ActiveBarColour = 0;
    TColor InactiveBarColour = 0;
    TColor ActiveTextColour = 0;
    TColor InactiveTextColour = 0;

    // Moving the dialog with the mouse.
    lumarest::WindowMover m_mover{this};
    // The title-bar button pressed and not yet released.
    QPointer<FrameLabel> m_pressedButton;
    // Placed at the centre of the screen once, when first shown.
    bool m_placed = false;
};

// Shows a dialog the way every dialog is shown: created with its owner and kept in its global form
// pointer while it runs modally, then freed whatever the result. Returns the modal result.
template <typename Dialog> int ShowModalDialog(Dialog*& FormPointer, QWidget* Owner) {
    FormPointer = new Dialog(Owner);
    const int result = FormPointer->exec();
    delete FormPointer;
    FormPointer = nullptr;
    return result;
}
