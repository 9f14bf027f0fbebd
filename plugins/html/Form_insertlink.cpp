/*
 * Builds the modal link dialog, which collects either a web link or an e-mail link plus the link
 * text. Two checkable buttons on a grey strip each carry a Tag property. A click turns that tag
 * into a page name and shows the stacked page of that name, so the pages must stay named "0" and
 * "1". OK takes the link kind from the page showing, checks that page's address, gathers every
 * field and the current style attributes into a LinkChoices, and stores the built tag as the
 * message's result.
 */
#include "Form_insertlink.h"

#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QPainter>
#include <QPainterPath>
#include <QStackedWidget>
#include <QToolButton>

#include "DialogParts.h"
#include "html.h"
#include "platform/AccessibleNames.h"
#include "platform/DropDownField.h"
#include "platform/MessageBox.h"

TInsertLink* InsertLink = nullptr;

namespace {
// Dynamic property name under which each page button keeps its page number; addPageButton writes
// it and RxSpeedButton1Click reads it back.
const char* const kTagProperty = "Tag";

// The page buttons' pictures: a globe for a web link, an envelope for an e-mail link.
QIcon pagePicture(bool email) {
    QPixmap picture(32, 32);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 2));
    if (email) {
        painter.setBrush(QColor(70, 110, 170));
        painter.drawRect(QRectF(3, 7, 26, 18));
        painter.drawPolyline(QPolygonF({QPointF(3, 7), QPointF(16, 18), QPointF(29, 7)}));
    } else {
        painter.setBrush(QColor(40, 120, 190));
        painter.drawEllipse(QRectF(4, 4, 24, 24));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(QRectF(11, 4, 10, 24));
        painter.drawLine(QPointF(4, 16), QPointF(28, 16));
        painter.drawLine(QPointF(16, 4), QPointF(16, 28));
    }
    return QIcon(picture);
}

QToolButton* addPageButton(QWidget* parent, const QString& name, const QString& caption, int tag, int top) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText(caption);
    // Tag 1 is the e-mail page, so it gets the envelope; any other tag gets the globe.
    button->setIcon(pagePicture(tag == 1));
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setGeometry(8, top, 65, 65);
    button->setAutoRaise(true);
    button->setCheckable(true);
    // Checkable plus auto-exclusive makes the two buttons, which share the strip as parent, act as
    // a radio pair.
    button->setAutoExclusive(true);
    button->setProperty(kTagProperty, tag);
    QPalette palette = button->palette();
    palette.setColor(QPalette::ButtonText, Qt::white);
    button->setPalette(palette);
    return button;
}
} // namespace

TInsertLink::TInsertLink(QWidget* owner) : QDialog(owner) {
    setWindowTitle("Insert Link");
    setFont(QFont("Tahoma", 8));
    setFixedSize(388, 188);

    Shape1 = new QFrame(this);
    Shape1->setObjectName("Shape1");
    Shape1->setGeometry(0, 0, 81, 188);
    Shape1->setAutoFillBackground(true);
    QPalette grey = Shape1->palette();
    grey.setColor(QPalette::Window, QColor(128, 128, 128));
    Shape1->setPalette(grey);
    RxSpeedButton1 = addPageButton(Shape1, "RxSpeedButton1", "Web Link", 0, 8);
    RxSpeedButton2 = addPageButton(Shape1, "RxSpeedButton2", "E-Mail Link", 1, 80);
    RxSpeedButton1->setChecked(true);
    // Both buttons reach one handler with the pressed button passed in, so the page comes from
    // that button's tag.
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton1); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton2); });

    Pages = new QStackedWidget(this);
    Pages->setObjectName("Pages");
    Pages->setGeometry(90, 8, 290, 84);
    auto* webPage = new QWidget(Pages);
    // The object name is the page's key: showPage finds pages by it, and the OK handler compares
    // it with "1".
    webPage->setObjectName("0");
    QLabel* wLinkToLabel = addLabel(webPage, "Link To: ", 0, 4);
    wLinkTo = addEdit(webPage, "wLinkTo", 88, 0, 200);
    lumarest::nameAfterLabel(wLinkTo, wLinkToLabel);
    QLabel* wFrameLabel = addLabel(webPage, "Target Frame: ", 0, 32);
    wFrame = new QComboBox(webPage);
    wFrame->setObjectName("wFrame");
    lumarest::nameAfterLabel(wFrame, wFrameLabel);
    wFrame->setGeometry(88, 28, 200, 21);
    lumarest::makeEditableDropDown(wFrame);
    wFrame->addItems({"_blank", "_parent", "_self", "_top"});
    // Nothing is selected at first, so currentText is empty and TARGET is left out unless the user
    // picks or types a frame.
    wFrame->setCurrentIndex(-1);
    Pages->addWidget(webPage);

    auto* emailPage = new QWidget(Pages);
    emailPage->setObjectName("1");
    QLabel* eLinkToLabel = addLabel(emailPage, "E-Mail Address: ", 0, 4);
    eLinkTo = addEdit(emailPage, "eLinkTo", 88, 0, 200);
    lumarest::nameAfterLabel(eLinkTo, eLinkToLabel);
    QLabel* eSebjectLabel = addLabel(emailPage, "Subject: ", 0, 32);
    eSebject = addEdit(emailPage, "eSebject", 88, 28, 200);
    lumarest::nameAfterLabel(eSebject, eSebjectLabel);
    QLabel* eBodyLabel = addLabel(emailPage, "Body: ", 0, 60);
    eBody = addEdit(emailPage, "eBody", 88, 56, 200);
    lumarest::nameAfterLabel(eBody, eBodyLabel);
    Pages->addWidget(emailPage);

    auto* common = new QGroupBox("Common Elements", this);
    common->setGeometry(90, 96, 290, 52);
    QLabel* cLinkTextLabel = addLabel(common, "Link text: ", 8, 24);
    cLinkText = addEdit(common, "cLinkText", 88, 20, 192);
    lumarest::nameAfterLabel(cLinkText, cLinkTextLabel);

    LumarestButton1 = addButton(this, "LumarestButton1", "&Style", 90, 157);
    LumarestButton3 = addButton(this, "LumarestButton3", "&Cancel", 214, 157);
    LumarestButton2 = addButton(this, "LumarestButton2", "&OK", 300, 157);
    LumarestButton2->setDefault(true);
    connect(LumarestButton1, &QAbstractButton::clicked, this, &TInsertLink::LumarestButton1Click);
    LumarestButton3->setCancel(true);
    LumarestButton3->setModalResult(mrCancel);
    connect(LumarestButton2, &QAbstractButton::clicked, this, &TInsertLink::LumarestButton2Click);

    FormCreate();
}

TInsertLink::~TInsertLink() = default;

void TInsertLink::FormCreate() {
    showPage("0");
}

void TInsertLink::showPage(const QString& name) {
    // Only direct children of the stack are searched; an unknown name leaves the current page
    // showing.
    if (auto* page = Pages->findChild<QWidget*>(name, Qt::FindDirectChildrenOnly))
        Pages->setCurrentWidget(page);
}

void TInsertLink::RxSpeedButton1Click(QToolButton* pressed) {
    // For example, the e-mail button's tag 1 becomes the name "1" and shows the e-mail page.
    showPage(QString::number(pressed->property(kTagProperty).toInt()));
}

void TInsertLink::LumarestButton1Click() {
    ShowStyleDialog();
}

void TInsertLink::LumarestButton2Click() {
    LinkChoices link;
    link.emailLink = Pages->currentWidget()->objectName() == "1";
    // Only the active page's address is required. If it is empty, a message box explains, and the
    // dialog stays open with nothing stored.
    if (!link.emailLink && wLinkTo->text().isEmpty()) {
        ShowMessageBox("You must specify a Link To Location!", "Specify Link To Location!",
                       MB_OK | MB_ICONERROR);
        return;
    }
    if (link.emailLink && eLinkTo->text().isEmpty()) {
        ShowMessageBox("You must specify a E-Mail Address!", "Specify E-Mail Address!",
                       MB_OK | MB_ICONERROR);
        return;
    }
    // Every field is copied whatever page is active; BuildLinkTag uses only those of the chosen
    // kind, e.g. the target frame is ignored for an e-mail link.
    link.webAddress = wLinkTo->text();
    link.targetFrame = wFrame->currentText();
    link.emailAddress = eLinkTo->text();
    link.subject = eSebject->text();
    link.body = eBody->text();
    link.linkText = cLinkText->text();
    // Holds whatever the Style button chose during this message, or nothing if it was never
    // pressed.
    link.styleAttributes = BuildStyleAttributes();
    SetResultText(BuildLinkTag(link));
    accept();
}
