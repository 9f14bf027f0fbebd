/*
 * Options dialog with five tabbed pages of editor, font and colour, backup, time and date, and
 * miscellaneous settings. Most settings sit in tables that pair a setting name with a pointer to
 * the member control that shows it. LoadOptions and SaveOptions walk the same tables, so adding a
 * setting means one table entry. The constructor builds the pages, sets the Tab chain, connects
 * handlers and loads values, in that order, because each step needs the widgets the earlier steps
 * made. SaveOptions checks every number field before writing anything. Nested dialogs run between
 * Deactivate and Activate of this form.
 */
#include "settings/Form_optionscreen.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDir>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyleOptionFocusRect>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>

#include "controls/NumberEdit.h"
#include "dialogs/PlacedField.h"
#include "internet/Form_emailaccounts.h"
#include "internet/Form_enterproxysettings.h"
#include "platform/AccessibleNames.h"
#include "platform/MessageBox.h"
#include "platform/SpeedButton.h"
#include "settings/Unit_options.h"

TOptions* Options = nullptr;

// Text put into the time and date edits by the three Default buttons. It is stored only when OK
// saves the options.
const char* const DefaultTimeFormat = "hh:nn:ss";
const char* const DefaultDateFormatNonUs = "dd/mm/yyyy";
const char* const DefaultDateFormatUs = "mm/dd/yyyy";

namespace {

// The settings of the dialog by kind, each with the control that shows it. The font name has a
// control of its own kind and is handled apart.
struct TextSetting {
    const char* name;
    // A pointer to a member, read as this->*edit, so one table serves any TOptions object.
    QLineEdit* TOptions::*edit;
};
const TextSetting kTextSettings[] = {
    {"Backup Extention", &TOptions::BO_BackupExt},
    {"Time format", &TOptions::TDO_TimeFormat},
    {"Date format", &TOptions::TDO_DateFormat},
    {"Custom User Area Path", &TOptions::MO_CustomFolder},
};
// The font name shows in a QFontComboBox, not a QLineEdit, so it cannot go in kTextSettings.
const char* const kFontNameSetting = "Font Name";
// Shared by the folder picker's title and the folder button's accessible name, so the two stay
// equal.
const QString kBrowseDirTitle = QStringLiteral("Select User Area Folder");

struct BoolSetting {
    const char* name;
    QCheckBox* TOptions::*box;
};
const BoolSetting kBoolSettings[] = {
    {"Word Wrap", &TOptions::EO_WordWrap},
    {"Auto Detect URL Links", &TOptions::EO_AutoURLS},
    {"Show Selection Bar", &TOptions::EO_SelectionBar},
    {"Show File Name on print", &TOptions::EO_FileNameOnPrint},
    {"Play a typeing sound", &TOptions::EO_SoundOnType},
    {"Use the default Windows Colour Scheme", &TOptions::FO_UseWindowsClrs},
    {"Backups on save", &TOptions::BO_OnSave},
    {"Backups on open", &TOptions::BO_OnOpen},
    {"Use normal Window Colours for Windows", &TOptions::FO_UseWindowsWindowClrs},
    {"Backup on Timer", &TOptions::BO_OnTimer},
    {"Inherit Places Bar from OS", &TOptions::MO_InheripPB},
    {"Unicode Support", &TOptions::EO_Unicode},
    {"Hide disabled menu items", &TOptions::MO_HideDisMenuItems},
};

// Integers shown in a number field or, for colour values, a swatch; in the order the fields
// stand in the dialog, which is the order they are checked in.
struct IntegerSetting {
    const char* name;
    TumNumberEdit* TOptions::*field;
    // Each entry sets exactly one of field and swatch; LoadOptions and SaveOptions choose by
    // whether field is null.
    TColourSwatch* TOptions::*swatch;
};
// When both Tab stops and Backup Every are empty, firstEmptyNumberField reports Tab stops, because
// it comes first here.
const IntegerSetting kIntegerSettings[] = {
    {"Tab stops", &TOptions::EO_TabStops, nullptr},
    {"Undo and Redo Limit", &TOptions::EO_UndoRedoLimit, nullptr},
    {"Font Size", &TOptions::FO_FontSize, nullptr},
    {"Background Colour", nullptr, &TOptions::FO_BackgroundColor},
    {"Font Colour", nullptr, &TOptions::FO_FontColour},
    {"Backup Every", &TOptions::BO_BackupEvery, nullptr},
};

// ---- building the pages ----

QLabel* addLabel(QWidget* parent, const QString& caption, int left, int top) {
    auto* label = new QLabel(caption, parent);
    label->move(left, top);
    // adjustSize makes geometry().right() follow the caption's width, which addNumberAfter and the
    // build methods use to place the next control.
    label->adjustSize();
    return label;
}

// A label wrapped to a width.
QLabel* addNote(QWidget* parent, const QString& caption, int left, int top, int width) {
    auto* label = new QLabel(caption, parent);
    label->setWordWrap(true);
    // The height comes from wrapping the caption at the given width, so a long note takes as many
    // lines as it needs.
    label->setGeometry(left, top, width, label->heightForWidth(width));
    return label;
}

QCheckBox* addCheckBox(QWidget* parent, const char* name, const QString& caption, int left, int top) {
    auto* box = new QCheckBox(caption, parent);
    box->setObjectName(QLatin1String(name));
    box->move(left, top);
    box->adjustSize();
    return box;
}

// A number field right after its label at a row's top.
TumNumberEdit* addNumberAfter(QWidget* parent, const char* name, QLabel* label, int width) {
    // The field sits 4 pixels right of the label and 3 pixels higher. For a label at x 8, width
    // 133 and y 142, right() is 140, so the field goes to (144, 139).
    auto* field =
        addField<TumNumberEdit>(parent, name, label->geometry().right() + 4, label->y() - 3, width);
    lumarest::nameAfterLabel(field, label);
    return field;
}

TLumarestButton* addButton(QWidget* parent, const char* name, const QString& caption, int left, int top,
                           int width = 80) {
    auto* button = new TLumarestButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setGeometry(left, top, width, 23);
    return button;
}

QWidget* addPage(QTabWidget* pages, const char* name, const QString& caption) {
    // The page is created without a parent; addTab makes the tab widget its parent.
    auto* page = new QWidget;
    page->setObjectName(QLatin1String(name));
    pages->addTab(page, caption);
    return page;
}

// The installed font family of that name, in any case; -1 when none is installed.
int indexOfFontFamily(const QFontComboBox* list, const QString& name) {
    // -1 for an empty or uninstalled name leaves the combo box with no selection, and SaveOptions
    // then writes an empty name.
    if (name.isEmpty()) return -1;
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

void drawFocusFrame(QWidget* widget, QPainter& painter) {
    QStyleOptionFocusRect focus;
    focus.initFrom(widget);
    focus.rect = widget->rect();
    // The frame covers the whole widget, so the link label's one-pixel margins keep it off the
    // text.
    widget->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, widget);
}

} // namespace

// ---- the swatch and the link ----

TColourSwatch::TColourSwatch(QWidget* parent) : QWidget(parent) {
    // StrongFocus lets both Tab and a click reach the swatch, so it can also be used from the
    // keyboard.
    setFocusPolicy(Qt::StrongFocus);
}

void TColourSwatch::SetValue(TColor value) {
    m_value = value;
    update();
}

void TColourSwatch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(lumarest::colorFromValue(m_value));
    // The rectangle is one pixel smaller than the widget, so its right and bottom edges stay
    // inside the widget.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    if (hasFocus()) drawFocusFrame(this, painter);
}

void TColourSwatch::mousePressEvent(QMouseEvent* event) {
    setFocus(Qt::MouseFocusReason);
    // Every mouse button emits; the dialog's handlers ignore which one.
    emit mousePressed(event->button());
}

void TColourSwatch::keyPressEvent(QKeyEvent* event) {
    // Space with no modifier acts as a left click. Other keys go to QWidget, so Tab still moves
    // focus.
    if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier) {
        emit mousePressed(Qt::LeftButton);
        return;
    }
    QWidget::keyPressEvent(event);
}

TLinkLabel::TLinkLabel(const QString& caption, QWidget* parent) : QLabel(caption, parent) {
    QFont linkFont(QStringLiteral("Tahoma"));
    linkFont.setStyleHint(QFont::SansSerif);
    linkFont.setPointSize(8);
    linkFont.setUnderline(true);
    setFont(linkFont);
    QPalette linkPalette = palette();
    linkPalette.setColor(QPalette::WindowText, Qt::blue);
    setPalette(linkPalette);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    // The one-pixel margins leave room for the focus frame, and adjustSize after the font and
    // margins sizes the label to fit them.
    setContentsMargins(1, 1, 1, 1);
    adjustSize();
}

void TLinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) return;
    QPainter painter(this);
    drawFocusFrame(this, painter);
}

void TLinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click counts only if the press is released inside the label, so dragging off cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
        return;
    }
    QLabel::mouseReleaseEvent(event);
}

void TLinkLabel::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        event->modifiers() == Qt::NoModifier) {
        emit clicked();
        return;
    }
    QLabel::keyPressEvent(event);
}

// ---- the dialog ----

TOptions::TOptions(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Lumarest Notepad Options"),
                QStringLiteral("Lets you configure the Lumarest Notepad options."), 361, 363) {
    ThePages = new QTabWidget(this);
    ThePages->setObjectName(QStringLiteral("ThePages"));
    ThePages->setGeometry(12, 72, 337, 253);
    ThePages->tabBar()->setAttribute(Qt::WA_Hover);
    // The arrows that scroll the tabs when they do not all fit take no focus: Tab goes from the
    // buttons to the tabs and on into the page, and the arrow keys change the page.
    for (auto* arrow : ThePages->tabBar()->findChildren<QToolButton*>())
        arrow->setFocusPolicy(Qt::NoFocus);
    // Pages are added as tabs in call order, which also fixes the tab positions.
    buildEditorPage();
    buildFontPage();
    buildBackupPage();
    buildTimeDatePage();
    buildMiscPage();

    LumarestButton1 = addButton(this, "LumarestButton1", QStringLiteral("&OK"), 181, 333);
    LumarestButton1->setDefault(true);
    LumarestButton3 = addButton(this, "LumarestButton3", QStringLiteral("&Cancel"), 269, 333);
    LumarestButton3->setModalResult(mrCancel);
    LumarestButton3->setCancel(true);

    // One colour dialog is reused for both swatches. chooseColour sets its colour before each run.
    ColourDialog = new QColorDialog(this);
    ColourDialog->setObjectName(QStringLiteral("ColourDialog"));
    ColourDialog->setOption(QColorDialog::DontUseNativeDialog);

    BrowseDir = new QFileDialog(this, kBrowseDirTitle);
    BrowseDir->setObjectName(QStringLiteral("BrowseDir"));
    BrowseDir->setOption(QFileDialog::DontUseNativeDialog);
    BrowseDir->setOption(QFileDialog::ShowDirsOnly);
    // Directory mode with ShowDirsOnly lets the picker return only folders.
    BrowseDir->setFileMode(QFileDialog::Directory);

    // The Tab chain and the connections need every control built first. FormCreate comes last, so
    // values are loaded into finished controls.
    setTabChain();
    connectHandlers();
    FormCreate(this);
}

void TOptions::buildEditorPage() {
    page_1 = addPage(ThePages, "page_1", QStringLiteral("&Editor Options"));
    EO_WordWrap = addCheckBox(page_1, "EO_WordWrap", QStringLiteral("Enable Word Wrap on Startup"), 8, 8);
    EO_AutoURLS = addCheckBox(page_1, "EO_AutoURLS",
                              QStringLiteral("Automatically Detect Internet Links (URLS)."), 8, 28);
    EO_SelectionBar =
        addCheckBox(page_1, "EO_SelectionBar", QStringLiteral("Enable the Selection Bar."), 8, 48);
    EO_FileNameOnPrint =
        addCheckBox(page_1, "EO_FileNameOnPrint",
                    QStringLiteral("Display the File Name of a document at the top, when printing."), 8, 68);
    EO_SoundOnType =
        addCheckBox(page_1, "EO_SoundOnType", QStringLiteral("Play a sound whenever I type."), 8, 88);
    EO_Unicode = addCheckBox(page_1, "EO_Unicode", QStringLiteral("Unicodde Support"), 8, 108);

    QLabel* tabLabel = addLabel(page_1, QStringLiteral("When I press TAB insert "), 8, 142);
    EO_TabStops = addNumberAfter(page_1, "EO_TabStops", tabLabel, 50);
    lumarest::nameAfterLabel(
        EO_TabStops, tabLabel,
        addLabel(page_1, QStringLiteral("characters."), EO_TabStops->geometry().right() + 4, 142));
    QLabel* undoLabel = addLabel(page_1, QStringLiteral("Undo and Redo Limits: "), 8, 172);
    EO_UndoRedoLimit = addNumberAfter(page_1, "EO_UndoRedoLimit", undoLabel, 70);
}

void TOptions::buildFontPage() {
    page_2 = addPage(ThePages, "page_2", QStringLiteral("Font/Colour Options"));
    GroupBox1 = new QGroupBox(QStringLiteral("Font Options"), page_2);
    GroupBox1->setGeometry(8, 6, 315, 76);
    QLabel* nameLabel = addLabel(GroupBox1, QStringLiteral("Font Name: "), 10, 24);
    FO_FontName = addField<QFontComboBox>(GroupBox1, "FO_FontName", 80, 20, 222);
    lumarest::nameAfterLabel(FO_FontName, nameLabel);
    FO_FontName->setFixedHeight(22);
    // Not editable, so only an installed family, or none, can be chosen.
    FO_FontName->setEditable(false);
    QLabel* sizeLabel = addLabel(GroupBox1, QStringLiteral("Font Size: "), 10, 52);
    // Placed like addNumberAfter but at a fixed left of 80, so it lines up under the font combo
    // box.
    FO_FontSize = addField<TumNumberEdit>(GroupBox1, "FO_FontSize", 80, sizeLabel->y() - 3, 50);
    lumarest::nameAfterLabel(FO_FontSize, sizeLabel);

    GroupBox2 = new QGroupBox(QStringLiteral("Edit Font/Colours"), page_2);
    GroupBox2->setGeometry(8, 88, 315, 104);
    FO_UseWindowsClrs = addCheckBox(GroupBox2, "FO_UseWindowsClrs",
                                    QStringLiteral("Use the default Windows Colours."), 10, 20);
    addLabel(GroupBox2, QStringLiteral("Or ..."), 10, 42);
    QLabel* backgroundLabel = addLabel(GroupBox2, QStringLiteral("Background Colour: "), 26, 60);
    FO_BackgroundColor = new TColourSwatch(GroupBox2);
    FO_BackgroundColor->setObjectName(QStringLiteral("FO_BackgroundColor"));
    FO_BackgroundColor->setGeometry(140, 59, 117, 17);
    lumarest::nameAfterLabel(FO_BackgroundColor, backgroundLabel);
    QLabel* fontColourLabel = addLabel(GroupBox2, QStringLiteral("Font Colour: "), 26, 82);
    FO_FontColour = new TColourSwatch(GroupBox2);
    FO_FontColour->setObjectName(QStringLiteral("FO_FontColour"));
    FO_FontColour->setGeometry(140, 81, 117, 17);
    lumarest::nameAfterLabel(FO_FontColour, fontColourLabel);

    FO_UseWindowsWindowClrs =
        addCheckBox(page_2, "FO_UseWindowsWindowClrs",
                    QStringLiteral("Use the Default Windows Colours for Windows."), 8, 200);
}

void TOptions::buildBackupPage() {
    pages_3 = addPage(ThePages, "pages_3", QStringLiteral("&Backup Options"));
    QLabel* heading =
        addNote(pages_3, QStringLiteral("When you would you like Lumarest Notepad to backup your document?"),
                8, 6, 315);
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);
    // addNote measured the height with the normal font; the bold text is measured again at the
    // same width, since it may wrap to more lines.
    heading->setFixedHeight(heading->heightForWidth(315));
    BO_OnSave = addCheckBox(pages_3, "BO_OnSave", QStringLiteral("When I save my document."), 16, 40);
    BO_OnOpen = addCheckBox(pages_3, "BO_OnOpen", QStringLiteral("When I open the document."), 16, 60);
    BO_OnTimer = addCheckBox(pages_3, "BO_OnTimer", QStringLiteral("On a Time Shedule."), 16, 80);
    QLabel* extensionLabel = addLabel(pages_3, QStringLiteral("Backup Extention: "), 8, 110);
    BO_BackupExt =
        addField<QLineEdit>(pages_3, "BO_BackupExt", extensionLabel->geometry().right() + 4, 107, 80);
    lumarest::nameAfterLabel(BO_BackupExt, extensionLabel);

    GroupBox3 = new QGroupBox(QStringLiteral("Time Schedule Settings"), pages_3);
    GroupBox3->setGeometry(8, 134, 315, 48);
    QLabel* everyLabel = addLabel(GroupBox3, QStringLiteral("Backup every "), 10, 22);
    BO_BackupEvery = addNumberAfter(GroupBox3, "BO_BackupEvery", everyLabel, 70);
    lumarest::nameAfterLabel(
        BO_BackupEvery, everyLabel,
        addLabel(GroupBox3, QStringLiteral("secconds."), BO_BackupEvery->geometry().right() + 4, 22));

    addNote(pages_3,
            QStringLiteral(
                "Note: Backups will only occur when working with files that are on your hard drive.  "
                "E.g. Backups will not be preformed when opening/saving files to your CD/CD-R drive."),
            8, 188, 315);
}

void TOptions::buildTimeDatePage() {
    page_4 = addPage(ThePages, "page_4", QStringLiteral("&Time/Date options"));
    QLabel* timeLabel = addLabel(page_4, QStringLiteral("Time Format: "), 8, 14);
    TDO_TimeFormat = addField<QLineEdit>(page_4, "TDO_TimeFormat", 90, 11, 217);
    lumarest::nameAfterLabel(TDO_TimeFormat, timeLabel);
    LumarestButton4 = addButton(page_4, "LumarestButton4", QStringLiteral("Defaul"), 90, 38);
    QLabel* dateLabel = addLabel(page_4, QStringLiteral("Date Format: "), 8, 80);
    TDO_DateFormat = addField<QLineEdit>(page_4, "TDO_DateFormat", 90, 77, 217);
    lumarest::nameAfterLabel(TDO_DateFormat, dateLabel);
    LumarestButton5 =
        addButton(page_4, "LumarestButton5", QStringLiteral("Default (non-US, e.g. NZ)"), 90, 104, 133);
    LumarestButton6 = addButton(page_4, "LumarestButton6", QStringLiteral("Default (US)"), 227, 104);
}

void TOptions::buildMiscPage() {
    page_5 = addPage(ThePages, "page_5", QStringLiteral("&Misc Options"));
    QLabel* folderLabel = addLabel(page_5, QStringLiteral("Custom User Directory: "), 8, 14);
    MO_CustomFolder =
        addField<QLineEdit>(page_5, "MO_CustomFolder", folderLabel->geometry().right() + 4, 11, 173);
    lumarest::nameAfterLabel(MO_CustomFolder, folderLabel);
    RxSpeedButton1 = new lumarest::SpeedButton(page_5);
    RxSpeedButton1->setObjectName(QStringLiteral("RxSpeedButton1"));
    // A folder picture and no hint: named after the picker it opens.
    RxSpeedButton1->setAccessibleName(kBrowseDirTitle);
    RxSpeedButton1->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    // The folder button sits 3 pixels right of the edit it fills.
    RxSpeedButton1->setGeometry(MO_CustomFolder->geometry().right() + 3, 10, 23, 23);
    MO_InheripPB = addCheckBox(page_5, "MO_InheripPB",
                               QStringLiteral("Inherit Places Bar from Operating System."), 8, 44);
    MO_HideDisMenuItems = addCheckBox(page_5, "MO_HideDisMenuItems",
                                      QStringLiteral("Hide menu items which are disabled."), 8, 64);
    auto* separator = new QFrame(page_5);
    separator->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    separator->setGeometry(8, 94, 315, 2);
    Label18 = new TLinkLabel(QStringLiteral("Click Here to Enter/Change your Proxy Settings"), page_5);
    Label18->setObjectName(QStringLiteral("Label18"));
    Label18->move(8, 104);
    Label19 = new TLinkLabel(QStringLiteral("Click Here to configure your E-Mail Accounts."), page_5);
    Label19->setObjectName(QStringLiteral("Label19"));
    Label19->move(8, 124);
}

void TOptions::setTabChain() {
    // Each page's controls top to bottom, then the buttons, then the page tabs; Tab skips the
    // controls of the pages not shown.
    const QList<QWidget*> pages[] = {
        {EO_WordWrap, EO_AutoURLS, EO_SelectionBar, EO_FileNameOnPrint, EO_SoundOnType, EO_Unicode,
         EO_TabStops, EO_UndoRedoLimit},
        {FO_FontName, FO_FontSize, FO_UseWindowsClrs, FO_BackgroundColor, FO_FontColour,
         FO_UseWindowsWindowClrs},
        {BO_OnSave, BO_OnOpen, BO_OnTimer, BO_BackupExt, BO_BackupEvery},
        {TDO_TimeFormat, LumarestButton4, TDO_DateFormat, LumarestButton5, LumarestButton6},
        {MO_CustomFolder, MO_InheripPB, MO_HideDisMenuItems, Label18, Label19}};
    QList<QWidget*> chain;
    for (const auto& page : pages)
        chain += page;
    // After the last page's controls come OK, Cancel and then the tab bar, so the chain ends on
    // the page tabs.
    chain += {LumarestButton1, LumarestButton3, ThePages->tabBar()};
    for (qsizetype i = 1; i < chain.size(); ++i)
        setTabOrder(chain[i - 1], chain[i]);
    // Focus starts on the first control of the first page, which FormCreate also shows.
    EO_WordWrap->setFocus();
}

void TOptions::connectHandlers() {
    // Each lambda passes its own control as the sender argument the handlers take.
    connect(LumarestButton1, &QPushButton::clicked, this, [this] { LumarestButton1Click(LumarestButton1); });
    connect(FO_BackgroundColor, &TColourSwatch::mousePressed, this,
            [this](Qt::MouseButton button) { FO_BackgroundColorMouseDown(FO_BackgroundColor, button); });
    connect(FO_FontColour, &TColourSwatch::mousePressed, this,
            [this](Qt::MouseButton button) { FO_FontColourMouseDown(FO_FontColour, button); });
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton1); });
    connect(Label18, &TLinkLabel::clicked, this, [this] { Label18Click(Label18); });
    connect(Label19, &TLinkLabel::clicked, this, [this] { Label19Click(Label19); });
    connect(LumarestButton4, &QPushButton::clicked, this, [this] { LumarestButton4Click(LumarestButton4); });
    connect(LumarestButton5, &QPushButton::clicked, this, [this] { LumarestButton5Click(LumarestButton5); });
    connect(LumarestButton6, &QPushButton::clicked, this, [this] { LumarestButton6Click(LumarestButton6); });
}

void TOptions::FormCreate(QObject*) {
    // The first page is always shown on opening, whatever page was left showing before.
    ThePages->setCurrentWidget(page_1);
    LoadOptions();
}

void TOptions::LoadOptions() {
    // The stored name is matched without regard to case. A name not installed leaves no selection.
    FO_FontName->setCurrentIndex(indexOfFontFamily(FO_FontName, ReadStringSetting(kFontNameSetting)));
    for (const auto& setting : kTextSettings)
        (this->*setting.edit)->setText(ReadStringSetting(setting.name));
    for (const auto& setting : kBoolSettings)
        (this->*setting.box)->setChecked(ReadBoolSetting(setting.name));
    for (const auto& setting : kIntegerSettings) {
        const int value = ReadIntSetting(setting.name);
        // Colours are stored as plain integers and become a TColor only for the swatch.
        if (setting.field)
            (this->*setting.field)->SetValue(value);
        else
            (this->*setting.swatch)->SetValue(TColor(value));
    }
}

TumNumberEdit* TOptions::firstEmptyNumberField(QString& name) const {
    for (const auto& setting : kIntegerSettings) {
        if (!setting.field) continue;
        TumNumberEdit* field = this->*setting.field;
        bool isNumber = false;
        // Value reports through isNumber whether the field's text reads as a number; the value
        // itself is not used here.
        field->Value(&isNumber);
        if (isNumber) continue;
        // name is set only when a field is found; on nullptr it stays as the caller passed it.
        name = QString::fromLatin1(setting.name);
        return field;
    }
    return nullptr;
}

bool TOptions::SaveOptions() {
    // Every field is checked before the first write, so a refused OK leaves the settings as
    // they were rather than half changed.
    QString emptyFieldName;
    if (TumNumberEdit* empty = firstEmptyNumberField(emptyFieldName)) {
        ShowMessageBox(QStringLiteral("Please enter a number for \"%1\".").arg(emptyFieldName),
                       QStringLiteral("Number missing!"), MB_OK | MB_ICONERROR);
        // The page holding the empty field is brought to the front first, so the focus lands on a
        // visible control.
        for (int page = 0; page < ThePages->count(); ++page)
            if (ThePages->widget(page)->isAncestorOf(empty)) ThePages->setCurrentIndex(page);
        empty->setFocus();
        return false;
    }
    // With no family selected, an empty name is written rather than whatever text the combo box
    // shows.
    WriteStringSetting(kFontNameSetting,
                       FO_FontName->currentIndex() < 0 ? QString() : FO_FontName->currentText());
    for (const auto& setting : kTextSettings)
        WriteStringSetting(setting.name, (this->*setting.edit)->text());
    for (const auto& setting : kBoolSettings)
        WriteBoolSetting(setting.name, (this->*setting.box)->isChecked());
    for (const auto& setting : kIntegerSettings)
        WriteIntSetting(setting.name, setting.field ? (this->*setting.field)->Value()
                                                    : int((this->*setting.swatch)->Value()));
    return true;
}

void TOptions::LumarestButton1Click(QObject*) {
    // A refused save keeps the dialog open with the user's edits.
    if (SaveOptions()) done(mrOk);
}

template <typename ShowNested> void TOptions::runNested(ShowNested showNested) {
    Deactivate();
    showNested();
    Activate();
}

void TOptions::chooseColour(TColourSwatch* swatch) {
    ColourDialog->setCurrentColor(lumarest::colorFromValue(swatch->Value()));
    bool chosen = false;
    // A cancelled colour dialog leaves the swatch as it was.
    runNested([&] { chosen = ColourDialog->exec() == QDialog::Accepted; });
    if (chosen) swatch->SetValue(lumarest::colorValueOf(ColourDialog->selectedColor()));
}

void TOptions::FO_BackgroundColorMouseDown(QObject*, Qt::MouseButton) {
    chooseColour(FO_BackgroundColor);
}

void TOptions::FO_FontColourMouseDown(QObject*, Qt::MouseButton) {
    chooseColour(FO_FontColour);
}

void TOptions::RxSpeedButton1Click(QObject*) {
    // The picker starts from the top of the file system, not from the folder in the edit.
    BrowseDir->setDirectory(QDir::rootPath());
    bool chosen = false;
    runNested([&] { chosen = BrowseDir->exec() == QDialog::Accepted; });
    // The selection is read whatever the outcome, but used only after an accepted run that gave at
    // least one folder. QDir::toNativeSeparators shows it in the platform's own form.
    const QStringList folders = BrowseDir->selectedFiles();
    if (chosen && !folders.isEmpty()) MO_CustomFolder->setText(QDir::toNativeSeparators(folders.first()));
}

void TOptions::Label18Click(QObject*) {
    // The proxy settings dialog opens modally over this one and saves nothing of these options.
    runNested([this] { ShowModalDialog(EnterProxySettings, this); });
}

void TOptions::Label19Click(QObject*) {
    runNested([this] { ShowModalDialog(EditAccounts, this); });
}

void TOptions::LumarestButton4Click(QObject*) {
    // Only the edit changes; nothing is stored until OK succeeds.
    TDO_TimeFormat->setText(QString::fromLatin1(DefaultTimeFormat));
}

void TOptions::LumarestButton5Click(QObject*) {
    TDO_DateFormat->setText(QString::fromLatin1(DefaultDateFormatNonUs));
}

void TOptions::LumarestButton6Click(QObject*) {
    TDO_DateFormat->setText(QString::fromLatin1(DefaultDateFormatUs));
}
