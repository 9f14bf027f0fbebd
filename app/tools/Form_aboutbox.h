#pragma once
#include "dialogs/Form_baseform.h"

class QLabel;

// "About Lumarest Notepad": the product's name, logo and version, a link to its web page and a
// picture link whose popup menu saves the picture as a Windows bitmap.
class TAboutBox : public TBaseForm {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* Owner);

    FrameShape* Shape1; // the band behind the logo
    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* lbVer;
    QFrame* Bevel1;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QLabel* Image2;
    QLabel* Label7;
    TLumarestButton* LumarestButton1; // "&OK"
    lumarest::OwnerDrawMenu* PictureImage;
    QAction* VisitPictureLink1;
    QAction* SavePictureasBitmap1;

    void FormCreate(QObject* Sender);
    void Label6Click(QObject* Sender);
    void Image2Click(QObject* Sender);
    void CustomMeasureMenuItem(QAction* Sender, QPainter& Canvas, int& Height, int& Width);
    void SavePictureasBitmap1Click(QObject* Sender);

    // The product's web page (shown and opened by Label6) and the picture link's address.
    static const char* const ProductAddress;
    static const char* const PictureAddress;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

// "Version: " and the first four digits of the build number, separated by "." (1190 gives
// "Version: 1.1.9.0").
QString VersionLabelText(int buildNumber);

extern TAboutBox* AboutBox;
