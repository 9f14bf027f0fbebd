#pragma once
#include <QString>
#include <array>

#include "bars/Form_barform.h"

class QLineEdit;
namespace lumarest {
class SpeedButton;
}

// "Quick Text": seven one-line slots whose text one click on the small button beside a slot
// inserts at the caret, saved to and loaded from quick-text files (.lqt, INI files with the
// section QuickTextSection and the keys QuickTextKeyPrefix + 1 to 7). The slot texts live only in
// the edits: nothing keeps them at exit.
class TQuickText : public TTBarForm {
    Q_OBJECT
public:
    explicit TQuickText(QWidget* Owner);
    ~TQuickText() override;

    QLineEdit *qt1, *qt2, *qt3, *qt4, *qt5, *qt6, *qt7;
    // The insert buttons of slots 1 to 7, in this order; each one's Tag is its slot's index from 0.
    FrameShape *Shape8, *Shape2, *Shape3, *Shape4, *Shape5, *Shape6, *Shape7;
    // Opens a quick-text file into the slots; saves the slots to one.
    lumarest::SpeedButton* RxSpeedButton3;
    lumarest::SpeedButton* RxSpeedButton2;

    // Press and release on an insert button: the left button's press lights it; any button's
    // release inserts the slot's text at the caret, in place of the selection.
    void Shape7MouseDown(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void Shape7MouseUp(QObject* Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
    void RxSpeedButton1Click(QObject* Sender);
    void RxSpeedButton2Click(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::array<FrameShape*, 7> m_insertButtons{};
};

// The slot edits qt1 to qt7 (index 0 to 6), filled by the TQuickText constructor.
extern std::array<QLineEdit*, 7> QuickTextEdits;
// The section and the key prefix (followed by the slot number 1 to 7) of a quick-text file.
extern const QString QuickTextSection;
extern const QString QuickTextKeyPrefix;

extern TQuickText* QuickText;
