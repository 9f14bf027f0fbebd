// The main window: construction, layout and the window's own events.
#include "Form_mainform.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QScopeGuard>
#include <QScreen>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

#include "Unit_tools.h"
#include "platform/Colors.h"
#include "platform/FileDialog.h"
#include "platform/NestedWindows.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/RichEdit.h"
#include "platform/Shape.h"
#include "platform/Splitter.h"
#include "projects/Form_projectmanager.h"

TMainForm* MainForm = nullptr;

namespace {

const char* const kStatusPanelHint = "Click Here to learn more about the current file status.";
const char* const kCurrentWordHint =
    "Right Click to search for the shown word on some popular search engines.";

QFont tahoma8() {
    return QFont(QStringLiteral("Tahoma"), 8);
}

// A 2-pixel sunken line between the status bar's fields.
QFrame* statusBevel(QWidget* parent, const char* name) {
    auto* bevel = new QFrame(parent);
    bevel->setObjectName(QLatin1String(name));
    bevel->setFrameStyle(QFrame::VLine | QFrame::Sunken);
    bevel->setLineWidth(1);
    bevel->setFixedSize(2, 15);
    return bevel;
}

// Centres a dialog on the screen each time it is shown, as the program's file dialogs open.
class CentreOnScreen : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show) {
            auto* dialog = static_cast<QWidget*>(watched);
            if (QScreen* screen = dialog->screen()) {
                QRect frame = dialog->frameGeometry();
                frame.moveCenter(screen->availableGeometry().center());
                dialog->move(frame.topLeft());
            }
        }
        return false;
    }
};

} // namespace

QSize DefaultWindowSize(const QSize& availableArea) {
    const QSize designed(494, 366);
    return (availableArea * 3 / 4).expandedTo(designed);
}

TMainForm::TMainForm(QWidget* parent) : QMainWindow(parent) {
    // The window is reached through MainForm by the document layer, and the settings are applied
    // while the window is being built, so it is known by that name from the start.
    MainForm = this;
    // The owner of the program's windows when no other window of it is in front.
    lumarest::setMainWindow(this);
    setObjectName("MainForm");
    setWindowTitle("Lumarest Notepad");
    setFont(tahoma8());
    resize(DefaultWindowSize(screen()->availableGeometry().size()));

    createEditor();
    createActions();
    createMenus();
    CoolbarMain = new QWidget(this);
    CoolbarMain->setObjectName("CoolbarMain");
    createMenuButtons();
    createToolButtons();
    createCodeBarAndStatusBar();
    createFileDialogs();
    createPrintDialogs();
    layOutWindow();
    connectEvents();

    FormCreate(this);
}

TMainForm::~TMainForm() {
    if (MainForm == this) MainForm = nullptr;
}

void TMainForm::createEditor() {
    MainCtrl = new lumarest::RichEdit(this);
    MainCtrl->setObjectName("MainCtrl");
    m_editorFont = QFont(QStringLiteral("Fixedsys"), 8);
    m_editorFont.setStyleHint(QFont::TypeWriter);
    MainCtrl->setFont(m_editorFont);
    MainCtrl->setColor(
        lumarest::colorFromValue(lumarest::systemColorValue(lumarest::SystemColor::WindowText)));
    MainCtrl->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MainCtrl->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MainCtrl->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TMainForm::createCodeBarAndStatusBar() {
    CodeBar = new QListWidget(this);
    CodeBar->setObjectName("CodeBar");
    CodeBar->setAccessibleName(QStringLiteral("Code Bar"));
    CodeBar->setFixedWidth(133);
    CodeBar->setFont(tahoma8());
    CodeBar->setFocusPolicy(Qt::ClickFocus);
    QPalette codeBarColours = CodeBar->palette();
    codeBarColours.setColor(QPalette::Base, codeBarColours.color(QPalette::Button));
    codeBarColours.setColor(QPalette::Text, codeBarColours.color(QPalette::ButtonText));
    CodeBar->setPalette(codeBarColours);

    Splitter = new lumarest::Splitter(CodeBar, 30, this);
    Splitter->setObjectName("Splitter");
    Splitter->setFixedWidth(3);

    StatusBar = new QWidget(this);
    StatusBar->setObjectName("StatusBar");
    StatusBar->setFixedHeight(15);
    StatusPanel = new lumarest::Shape(StatusBar);
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setFixedSize(15, 15);
    StatusPanel->setToolTip(kStatusPanelHint);
    // Green, and said so to screen readers: the empty untitled document is as good as saved.
    UpdateStatusColour();
    Bevel6 = statusBevel(StatusBar, "Bevel6");
    CurrentWord = new QLabel(StatusBar);
    CurrentWord->setObjectName("CurrentWord");
    CurrentWord->setFixedSize(155, 15);
    CurrentWord->setAlignment(Qt::AlignCenter);
    CurrentWord->setToolTip(kCurrentWordHint);
    CurrentWord->setContextMenuPolicy(Qt::CustomContextMenu);
    Bevel4 = statusBevel(StatusBar, "Bevel4");
    CurrentPos = new QLabel("1,1", StatusBar);
    CurrentPos->setObjectName("CurrentPos");
    CurrentPos->setFixedSize(144, 15);
    CurrentPos->setAlignment(Qt::AlignCenter);
    SizeWindowSep = new QLabel(StatusBar);
    SizeWindowSep->setObjectName("SizeWindowSep");
    SizeWindowSep->setFixedSize(5, 15);
    SizeWindowSep->setPixmap(QPixmap(":/glyphs/sizegrip.png"));

    auto* row = new QHBoxLayout(StatusBar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    row->addWidget(StatusPanel);
    row->addStretch(1);
    for (QWidget* field :
         {static_cast<QWidget*>(Bevel6), static_cast<QWidget*>(CurrentWord), static_cast<QWidget*>(Bevel4),
          static_cast<QWidget*>(CurrentPos), static_cast<QWidget*>(SizeWindowSep)})
        row->addWidget(field);

    BackupTimer = new QTimer(this);
    BackupTimer->setObjectName("BackupTimer");
    BackupTimer->setInterval(0);
}

void TMainForm::createFileDialogs() {
    auto* centre = new CentreOnScreen(this);
    OpenDialog = new QFileDialog(this, "Select an document to have Lumarest Notepad Open ...");
    OpenDialog->setObjectName("OpenDialog");
    OpenDialog->setOption(QFileDialog::DontUseNativeDialog);
    OpenDialog->setAcceptMode(QFileDialog::AcceptOpen);
    OpenDialog->setFileMode(QFileDialog::ExistingFile);
    OpenDialog->installEventFilter(centre);
    SetOpenDialogFilter(DefaultOpenFilter);

    // Every use of the save dialog asks before the name of an existing file is taken.
    auto* saveDialog =
        new lumarest::FileDialog(this, "Select an file name to save the current document to ...");
    saveDialog->setCanClose(
        [this, saveDialog](bool& canClose) { SaveDialogCanClose(saveDialog, canClose); });
    SaveDialog = saveDialog;
    SaveDialog->setObjectName("SaveDialog");
    SaveDialog->setOption(QFileDialog::DontUseNativeDialog);
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setFileMode(QFileDialog::AnyFile);
    SaveDialog->installEventFilter(centre);
    SetSaveDialogFilter(DefaultSaveFilter);
}

void TMainForm::createPrintDialogs() {
    createPrintDialog();
    PrintSetup = new QPageSetupDialog(MainCtrl->printer(), this);
    PrintSetup->setObjectName("PrintSetup");
}

void TMainForm::createPrintDialog() {
    // Qt's dialog keeps the paper and margins it saw when it was first shown: a dialog made anew
    // starts from the printer as the page setup left it, offering the whole document again.
    delete PrintDialog;
    MainCtrl->printer()->setPrintRange(QPrinter::AllPages);
    MainCtrl->printer()->setPageRanges(QPageRanges());
    // Every page or a range of pages; the dialog offers no selection or current page. The range is
    // ours to print: left to the print server, a PDF file would get every page.
    PrintDialog = new QPrintDialog(MainCtrl->printer(), this);
    PrintDialog->setObjectName("PrintDialog");
    PrintDialog->setWindowTitle("Prinr your document from Lumarest Notepad");
    PrintDialog->setOptions(QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize |
                            QAbstractPrintDialog::PrintCollateCopies | QAbstractPrintDialog::PrintPageRange);
    PrintDialog->installEventFilter(new CentreOnScreen(PrintDialog));
}

void TMainForm::layOutWindow() {
    // The cool bar: a border along its top edge, the menu buttons' band above the tool buttons'.
    CoolbarMain->setStyleSheet("#CoolbarMain { border-top: 1px solid palette(dark); }");
    CoolbarMain->setAttribute(Qt::WA_StyledBackground);
    auto* bands = new QVBoxLayout(CoolbarMain);
    bands->setContentsMargins(2, 2, 2, 2);
    bands->setSpacing(2);
    bands->addWidget(ToolbarMenu);
    bands->addWidget(PanelToolbar);

    auto* middle = new QHBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    middle->addWidget(CodeBar);
    middle->addWidget(Splitter);
    middle->addWidget(MainCtrl, 1);

    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(CoolbarMain);
    column->addLayout(middle, 1);
    column->addWidget(StatusBar);
    setCentralWidget(client);
    MainCtrl->setFocus();
}

void TMainForm::connectEvents() {
    connect(MainCtrl, &lumarest::RichEdit::changed, this, [this] { MainCtrlChange(MainCtrl); });
    connect(MainCtrl, &QsciScintilla::selectionChanged, this, [this] { MainCtrlSelectionChange(MainCtrl); });
    connect(StatusPanel, &lumarest::Shape::mousePressed, this,
            [this](Qt::MouseButton button) { StatusPanelMouseDown(StatusPanel, button); });
    connect(Splitter, &lumarest::Splitter::moved, this, [this] { SplitterMoved(Splitter); });
    connect(MainCtrl, &lumarest::RichEdit::urlClicked, this,
            [this](const QString& url, Qt::MouseButton button) { MainCtrlURLClick(MainCtrl, url, button); });
    connectCodeBar();
    connect(MainCtrl, &QWidget::customContextMenuRequested, this,
            [this] { MainCtrl_Popup->popup(QCursor::pos()); });
    connect(CurrentWord, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { SearchForWord->popup(CurrentWord->mapToGlobal(at)); });
    const Handler backup = commandNamed("BackupTimerTimer");
    // A tick that comes while a command still runs (inside the event loop of its question, even in
    // the moment after the box has closed and before the command has read the answer) waits for
    // the next one.
    connect(BackupTimer, &QTimer::timeout, this, [this, backup] {
        if (m_runningCommands == 0) runCommand(backup, BackupTimer);
    });
}

void TMainForm::runCommand(Handler handler, QObject* sender) {
    if (!handler) return;
    ++m_runningCommands;
    const auto finished = qScopeGuard([this] { --m_runningCommands; });
    (this->*handler)(sender);
}

// ---- The window's events ----

void TMainForm::FormCreate(QObject* Sender) {
    ApplyOptions();
    StartCodebaseEngine();
    LoadCodeBar();
}

void TMainForm::FormCloseQuery(QObject* Sender, bool& CanClose) {
    // The document first, then the project; a save of either that failed or was cancelled keeps
    // the program running.
    CanClose = QuerySaveChanges() && ProjectManager->QuerySaveAtExit();
}

void TMainForm::FormResize(QObject* Sender) {
    MainCtrl->viewport()->update();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    bool canClose = true;
    FormCloseQuery(this, canClose);
    if (!canClose) {
        event->ignore();
        return;
    }
    event->accept();
    emit closed();
}

void TMainForm::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    FormResize(this);
}
