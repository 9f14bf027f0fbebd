#pragma once
#include <QString>

#include "bars/Form_barform.h"

class QLabel;

// "Winamp Bar": five hot areas over a picture of the player's buttons (play, stop, pause, next,
// last) that send the desktop's media player those commands. Each area's Tag is its command.
class TWinampBar : public TTBarForm {
    Q_OBJECT
public:
    explicit TWinampBar(QWidget* Owner);

    QLabel* Image1;
    QLabel *Label1, *Label2, *Label3, *Label4, *Label5;

    // The player as last looked up (its bus name); empty when none was found.
    QString WinampWindow;

    // Looks the player up; says so and returns false when none runs.
    bool FindWinamp();
    // A click on one of the five areas: looks the player up again and sends it the area's command.
    void Label1Click(QObject* Sender);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TWinampBar* WinampBar;
