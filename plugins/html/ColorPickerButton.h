#pragma once
#include <QToolButton>

#include "Unit_tagtext.h"

class QFrame;

// A flat colour drop-down: the button shows the chosen colour; its popup offers "Default", a grid
// of basic colours, the system colours (kept as system colours, resolved when used) and "More"
// for any other colour.
class TColorPickerButton : public QToolButton {
    Q_OBJECT
public:
    explicit TColorPickerButton(QWidget* parent);

    TColor SelectionColor() const { return m_selection; }
    void SetSelectionColor(TColor colour);
    // The colour "Default" chooses.

signals:
    void colorChanged(TColor colour);

private:
    void showPopup();
    void choose(TColor colour);
    void chooseMore();
    QFrame* buildPopup();

    TColor m_selection = 0;
    const TColor m_default = 0; // "Default" is the dialog's starting colour, black
    QFrame* m_popup = nullptr;
};
