/*
 * Builds the about dialog with every widget at a fixed position, fills in the version text once
 * all labels exist, and makes a text label and a picture act as links by watching their mouse
 * events in the form's event filter. A right-click on the picture pops up an owner-drawn menu with
 * two items: one opens the picture's address and the other saves the picture as a bitmap through
 * the shared save dialog. The constructor installs the filters and builds the menu before calling
 * FormCreate, which moves labels relative to one another and so needs them all to exist.
 */
#include "tools/Form_aboutbox.h"

#include <QContextMenuEvent>
#include <QImageWriter>
#include <QLabel>
#include <QMouseEvent>
#include <QSaveFile>

#include "Unit_tools.h"
#include "internet/Unit_webtransfer.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/Shell.h"
#include "tools/ToolDialogParts.h"

TAboutBox* AboutBox = nullptr;

const char* const TAboutBox::ProductAddress = ::ProductPageAddress;
const char* const TAboutBox::PictureAddress = "https://www.qt.io/";

namespace {

// A pixel size of 0 or less keeps the font's default size, so tahoma(0, true) only adds bold.
QFont tahoma(int pixelSize, bool bold = false) {
    QFont font(QStringLiteral("Tahoma"));
    font.setStyleHint(QFont::SansSerif);
    if (pixelSize > 0) font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}

// Saves the picture as a Windows bitmap through a temporary file, so a failed save leaves no part
// of a file behind.
bool saveBitmap(const QPixmap& picture, const QString& fileName) {
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) return false;
    QImageWriter writer(&file, "bmp");
    if (!writer.write(picture.toImage())) {
        // Cancelling discards the temporary file, so an existing file of that name keeps its old
        // contents.
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

} // namespace

QString VersionLabelText(int buildNumber) {
    const QString digits = QString::number(buildNumber).left(4);
    return QStringLiteral("Version: ") + QStringList(digits.split(QString(), Qt::SkipEmptyParts)).join('.');
}

TAboutBox::TAboutBox(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("About Lumarest Notepad"), QString(), 276, 230) {
    Shape1 = new FrameShape(FrameShape::Rectangle, this);
    // The shape runs from x = -56 to 944, well beyond both edges of the 276-wide form, so it shows
    // as a band across the whole width.
    Shape1->setGeometry(-56, 40, 1000, 85);
    Shape1->setColors(10714164, 10714164);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(44, 48, 200, 75);
    Image1->setPixmap(QPixmap(QStringLiteral(":/tools/logo.png")));

    Label1 = tools::placeLabel(QStringLiteral("Lumarest Notepad"), this, 8, 132);
    Label2 = tools::placeLabel(QStringLiteral(" Professional"), this, 88, 132);
    Label2->setFont(tahoma(0, true));
    Label2->adjustSize();
    // Starts empty; FormCreate sets the text.
    lbVer = tools::placeLabel(QString(), this, 170, 132);
    lbVer->setObjectName(QStringLiteral("lbVer"));

    Bevel1 = new QFrame(this);
    Bevel1->setFrameShape(QFrame::HLine);
    Bevel1->setFrameShadow(QFrame::Sunken);
    Bevel1->setGeometry(8, 147, 257, 2);

    Label4 = tools::placeLabel(QStringLiteral("A text editor for the Linux desktop."), this, 8, 156);
    Label6 = tools::placeLabel(QStringLiteral("www.lumarest.com/notepad.html"), this, 8, 172);
    Label6->setObjectName(QStringLiteral("Label6"));
    QFont linkFont = Label6->font();
    linkFont.setUnderline(true);
    Label6->setFont(linkFont);
    QPalette linkPalette = Label6->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label6->setPalette(linkPalette);
    Label6->setCursor(Qt::PointingHandCursor);
    Label6->adjustSize();
    Label5 = tools::placeLabel(QStringLiteral("Free software"), this, 8, 188);
    Label5->setFont(tahoma(15));
    Label5->adjustSize();

    Image2 = new QLabel(this);
    Image2->setObjectName(QStringLiteral("Image2"));
    const QPixmap picture(QStringLiteral(":/tools/picture.png"));
    Image2->setPixmap(picture);
    // The label is exactly the size of the picture, so the hit test in eventFilter covers the
    // picture and nothing else.
    Image2->setGeometry(184, 160, picture.width(), picture.height());
    Image2->setCursor(Qt::PointingHandCursor);
    Image2->setToolTip(QString::fromLatin1(PictureAddress));

    Label7 = tools::placeLabel(QStringLiteral("Thanks for using Lumarest Notepad."), this, 8, 208);

    LumarestButton1 = new TLumarestButton(this);
    LumarestButton1->setText(QStringLiteral("&OK"));
    LumarestButton1->setGeometry(184, 200, 80, 23);
    LumarestButton1->setDefault(true);
    LumarestButton1->setCancel(true);
    LumarestButton1->setModalResult(mrOk);

    PictureImage = new lumarest::OwnerDrawMenu(QString(), this);
    PictureImage->setObjectName(QStringLiteral("PictureImage"));
    // Items are drawn by DrawMenuItem and measured by CustomMeasureMenuItem.
    PictureImage->setItemHandlers([this](QAction* item, QPainter& canvas, QRect rect,
                                         bool selected) { DrawMenuItem(item, canvas, rect, selected); },
                                  [this](QAction* item, QPainter& canvas, int& height, int& width) {
                                      CustomMeasureMenuItem(item, canvas, height, width);
                                  });
    VisitPictureLink1 = PictureImage->addItem(QStringLiteral("Visit the Qt web site"));
    VisitPictureLink1->setObjectName(QStringLiteral("VisitPictureLink1"));
    VisitPictureLink1->setIcon(QIcon(QStringLiteral(":/glyphs/open.png")));
    SavePictureasBitmap1 = PictureImage->addItem(QStringLiteral("Save Picture as Bitmap"));
    SavePictureasBitmap1->setObjectName(QStringLiteral("SavePictureasBitmap1"));
    SavePictureasBitmap1->setIcon(QIcon(QStringLiteral(":/glyphs/save.png")));
    // The menu actions reuse the click methods with the action as Sender, which those methods
    // ignore.
    connect(VisitPictureLink1, &QAction::triggered, this, [this] { Image2Click(VisitPictureLink1); });
    connect(SavePictureasBitmap1, &QAction::triggered, this,
            [this] { SavePictureasBitmap1Click(SavePictureasBitmap1); });

    // QLabel emits no click signal, so clicks on these labels are caught here through eventFilter.
    Label6->installEventFilter(this);
    Image2->installEventFilter(this);
    FormCreate(this);
}

void TAboutBox::FormCreate(QObject*) {
    lbVer->setText(VersionLabelText(ProgramVersionNumber));
    lbVer->adjustSize();
    // The line's three parts follow each other where the font is wider than the form was laid out
    // for, instead of overlapping.
    Label2->move(qMax(Label2->x(), Label1->geometry().right() + 1), Label2->y());
    lbVer->move(qMax(lbVer->x(), Label2->geometry().right() + 1), lbVer->y());
}

void TAboutBox::Label6Click(QObject*) {
    lumarest::shellOpen(QString::fromLatin1(ProductAddress));
}

void TAboutBox::Image2Click(QObject*) {
    lumarest::shellOpen(QString::fromLatin1(PictureAddress));
}

void TAboutBox::CustomMeasureMenuItem(QAction*, QPainter&, int&, int& Width) {
    // Only the width is set, so every item is 140 pixels wide and keeps the height the menu passed
    // in.
    Width = 140;
}

void TAboutBox::SavePictureasBitmap1Click(QObject*) {
    // The save dialog is shared, so its filter and default extension are set here and restored at
    // the end for the next user of the dialog.
    SetSaveDialogFilter(QStringLiteral("Windows Bitmap Images|*.bmp"));
    SetSaveDialogDefaultExt(QStringLiteral("bmp"));
    SetSaveDialogFileName(QStringLiteral("Built with Qt.bmp"));
    // The message appears only after the user confirmed a file name and the save then failed;
    // cancelling the dialog shows nothing.
    if (ExecuteSaveDialog() && !saveBitmap(Image2->pixmap(), GetSaveDialogFileName())) {
        ShowMessageBox(QStringLiteral("Lumarest Notepad did not save the bitmap because an error occured!"),
                       QStringLiteral("Cannot save bitmap!"), MB_OK | MB_ICONERROR);
    }
    SetSaveDialogDefaultExt(QString());
    SetSaveDialogFilter(DefaultSaveFilter);
}

bool TAboutBox::eventFilter(QObject* watched, QEvent* event) {
    if ((watched == Label6 || watched == Image2) && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        auto* label = static_cast<QLabel*>(watched);
        // Only a left-button release inside the widget counts as a click, so a press that is
        // dragged off the widget before release does nothing.
        if (mouse->button() == Qt::LeftButton && label->rect().contains(mouse->position().toPoint())) {
            watched == Label6 ? Label6Click(Label6) : Image2Click(Image2);
            return true;
        }
    }
    // Consuming the event keeps any default context menu from also opening.
    if (watched == Image2 && event->type() == QEvent::ContextMenu) {
        PictureImage->popup(static_cast<QContextMenuEvent*>(event)->globalPos());
        return true;
    }
    return TBaseForm::eventFilter(watched, event);
}
