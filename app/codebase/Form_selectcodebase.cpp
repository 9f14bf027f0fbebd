/*
 * Builds the dialog that lists the installed codebases and lets the user choose one. The
 * constructor lays out the controls, wires list selection and the Activate button, then calls
 * FormCreate to fill the list through the codebase engine. Selecting an item enables Activate, and
 * pressing it stores the chosen item's base name in the "Active Codebase" setting. "Download More"
 * is a plain QLabel that eventFilter makes clickable; a click opens ProductPageAddress through the
 * shell.
 */
#include "codebase/Form_selectcodebase.h"

#include <QLabel>
#include <QMouseEvent>

#include "codebase/Unit_codebase.h"
#include "internet/Unit_webtransfer.h"
#include "platform/AccessibleNames.h"
#include "platform/Shell.h"
#include "settings/Unit_options.h"

const char* const TSelectCodebase::ProductPageAddress = ::ProductPageAddress;

TSelectCodebase::TSelectCodebase(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Select Codebase"),
                QStringLiteral("Here you can switch between installed Codebases."), 377, 275) {
    Label1 = new QLabel(QStringLiteral("Installed Codebase Plugins: "), this);
    Label1->move(12, 66);
    Label1->adjustSize();

    Label2 = new QLabel(QStringLiteral("Download More"), this);
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setPointSize(8);
    linkFont.setStyleHint(QFont::SansSerif);
    linkFont.setUnderline(true);
    Label2->setFont(linkFont);
    QPalette linkPalette = Label2->palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    Label2->setPalette(linkPalette);
    Label2->setCursor(Qt::PointingHandCursor);
    Label2->adjustSize();
    // The width is known only after adjustSize, so the link's right edge is aligned to x 365, the
    // list's right edge (12 + 353).
    Label2->move(365 - Label2->width(), 66);
    // A QLabel has no click signal, so this form's eventFilter turns a left release inside it into
    // Label2Click.
    Label2->installEventFilter(this);

    InstalledItems = new TAutoListBox(this);
    InstalledItems->setObjectName(QStringLiteral("InstalledItems"));
    InstalledItems->setGeometry(12, 84, 353, 149);
    InstalledItems->SetItemColor(clLime);
    InstalledItems->SetFontColor(clBlack);
    lumarest::nameAfterLabel(InstalledItems, Label1);

    LumarestButton1 = new TLumarestButton(this);
    LumarestButton1->setText(QStringLiteral("&Close"));
    LumarestButton1->setGeometry(197, 243, 80, 23);
    LumarestButton1->setModalResult(mrCancel);
    LumarestButton1->setCancel(true);

    btnOK = new TLumarestButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("&Activeate"));
    btnOK->setGeometry(285, 243, 80, 23);
    btnOK->setModalResult(mrOk);
    btnOK->setDefault(true);
    // Starts disabled, and InstalledItemsClick enables it only while an item is selected, so
    // btnOKClick is not offered with nothing chosen.
    btnOK->setEnabled(false);

    // Selection changes made with the keyboard arrive here as well as mouse clicks, so the button
    // state always follows the list.
    connect(InstalledItems, &QListWidget::itemSelectionChanged, this,
            [this] { InstalledItemsClick(InstalledItems); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });

    FormCreate(this);
}

void TSelectCodebase::FormCreate(QObject*) {
    QStringList names;
    ListInstalledCodebases(names);
    InstalledItems->addItems(names);
    // After filling, no row is current or selected, so Activate stays disabled until the user
    // picks one.
    InstalledItems->setCurrentRow(-1);
    InstalledItems->clearSelection();
}

void TSelectCodebase::InstalledItemsClick(QObject*) {
    btnOK->setEnabled(!InstalledItems->Selected().isEmpty());
}

void TSelectCodebase::btnOKClick(QObject*) {
    // The list shows display names, so InstalledCodebaseFile maps the selected one back to its
    // base name from "Installed.u".
    WriteStringSetting(QStringLiteral("Active Codebase"), InstalledCodebaseFile(InstalledItems->Selected()));
}

void TSelectCodebase::Label2Click(QObject*) {
    lumarest::shellOpen(QString::fromLatin1(ProductPageAddress));
}

bool TSelectCodebase::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Label2 && event->type() == QEvent::MouseButtonRelease) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        // Only a left-button release still over the label counts, so pressing and dragging off the
        // link cancels the click.
        if (mouse->button() == Qt::LeftButton && Label2->rect().contains(mouse->position().toPoint())) {
            Label2Click(Label2);
            return true;
        }
    }
    // Other events, and events for every other watched widget, go to the frame's filter, which
    // handles the title bar and its buttons.
    return TBaseForm::eventFilter(watched, event);
}
