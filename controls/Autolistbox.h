#pragma once
#include <QListWidget>
#include <QStyle>

#include "controls/ColorValue.h"

// An owner-drawn list box: every item is 20 pixels high; the selected item is painted in
// ItemColor with its text in FontColor, the others in the system window colours. It takes the
// keys as a list box does (listBoxKeyPress).
class TAutoListBox : public QListWidget {
    Q_OBJECT
    Q_PROPERTY(TColor ItemColor READ GetItemColor WRITE SetItemColor)
    Q_PROPERTY(TColor FontColor READ GetFontColor WRITE SetFontColor)
public:
    explicit TAutoListBox(QWidget* Owner = nullptr);

    TColor GetItemColor() const { return FItemColor; }
    // The setters only store the colour; it shows at the next repaint.
    void SetItemColor(TColor value) { FItemColor = value; }
    TColor GetFontColor() const { return FFontColor; }
    void SetFontColor(TColor value) { FFontColor = value; }

    // The text of the selected item, or the empty text when no item is selected.
    QString Selected() const;

    // Draws one item into its rectangle.
    virtual void DrawItem(QPainter* painter, int Index, const QRect& Rect, QStyle::State State);

    static constexpr int ItemHeight = 20;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    TColor FItemColor = clNavy;
    TColor FFontColor = clWhite;
};
