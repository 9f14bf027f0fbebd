/*
 * Builds and runs the project manager window: a row of buttons, a list of file paths and a
 * drop-down menu, all created by the constructor and stacked in one column. The project's state
 * lives in two members: adding or removing an entry clears ProjectSaved, while loading or saving
 * sets it and records the file's absolute path in ProjectFileName. Saving runs UpdateProject, then
 * SaveProjectAs when there is no name yet, then SaveProjectToFile. Loading first goes through
 * QuerySaveProject, which may save the old project. The open and save dialogs get project filters
 * only for the length of one call, and their defaults are set back afterwards.
 */
#include "projects/Form_projectmanager.h"

#include <QAction>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QScopeGuard>
#include <QVBoxLayout>

#include "Form_mainform.h"
#include "Unit_tools.h"
#include "controls/ColorValue.h"
#include "controls/ListBoxKeys.h"
#include "platform/KeyModifiers.h"
#include "platform/OwnerDrawList.h"
#include "platform/OwnerDrawMenu.h"
#include "platform/SpeedButton.h"
#include "platform/StringList.h"

// The open and save dialogs use this filter while a project file is being picked, and
// ProjectFileExt is the save dialog's default extension for it.
const QString ProjectFilesFilter = QStringLiteral("Lumarest Project Files|*.lpj");
const QString ProjectFileExt = QStringLiteral("lpj");
// Null at start.
TProjectManager* ProjectManager = nullptr;

namespace {

// Both the height of the button row and the width and height of most of its buttons and gaps.
constexpr int kButtonSize = 25;
// Row height passed to the owner-drawn list, so each entry is one line of 7-point text.
constexpr int kEntryHeight = 13;

// The SansSerif hint lets the font lookup fall back to a sans-serif face where Tahoma is not
// installed.
QFont tahomaPoints(int points) {
    QFont font(QStringLiteral("Tahoma"), points);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

// A sunken line: VLine for the gaps between buttons, HLine for the rule under the button row.
QFrame* separator(QWidget* parent, const char* name, QFrame::Shape shape) {
    auto* line = new QFrame(parent);
    line->setObjectName(QLatin1String(name));
    line->setFrameStyle(shape | QFrame::Sunken);
    return line;
}

// The project's list takes the keys as a list box does, and Enter on the selected entry does what
// a double-click does.
class ProjectListBox : public QListWidget {
public:
    ProjectListBox(QWidget* parent, std::function<void()> open)
        : QListWidget(parent), m_open(std::move(open)) {}

protected:
    // Only plain Enter with a selected entry is handled here; everything else goes to the shared
    // list-box key handling.
    void keyPressEvent(QKeyEvent* event) override {
        const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
        // With no entry selected, or with a modifier held, Enter falls through to the list-box
        // handling below.
        if (enter && lumarest::isUnmodifiedKey(event) && !selectedItems().isEmpty()) {
            m_open();
            event->accept();
            return;
        }
        // listBoxKeyPress is given a callback that runs QListWidget's own handler.
        listBoxKeyPress(this, event, [this, event] { QListWidget::keyPressEvent(event); });
    }

private:
    std::function<void()> m_open;
};

} // namespace

// Splits after the last '/': for "/home/me/a.txt" lastIndexOf gives 8, so split is 9, the name is
// "a.txt" and the folder is "/home/me/". A path with no '/' gives split 0, which shows as "a.txt"
// in "". Only '/' counts as a separator.
QString ProjectEntryCaption(const QString& path) {
    const qsizetype split = path.lastIndexOf('/') + 1;
    return '"' + path.mid(split) + "\" in \"" + path.left(split) + '"';
}

// A tool window stays above its owner (the main window) and never above the program's dialogs.
TProjectManager::TProjectManager(QWidget* Owner) : QWidget(Owner, Qt::Tool) {
    setObjectName(QStringLiteral("ProjectManager"));
    setWindowTitle(QStringLiteral("Project Manager"));
    setFont(tahomaPoints(8));
    resize(258, 196);
    // The menu button's click handler reads ProjectManagerMenu only when it runs, so the menu can
    // be built after the buttons. All three parts must exist before the layout below adds them.
    buildButtons();
    buildList();
    buildMenu();

    // There are no margins or spacing. Only the list has stretch 1, so it takes all the height
    // left over by the fixed-height row and rule.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(Panel1);
    column->addWidget(Bevel3);
    column->addWidget(ProjectList, 1);
}

void TProjectManager::buildButtons() {
    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(kButtonSize);
    auto* row = new QHBoxLayout(Panel1);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The glyph buttons show no caption: a screen reader names them after their commands. Tab
    // reaches them, so the keyboard alone can add, remove and open files.
    const auto button = [this, row](const char* name, const char* glyph, int width, const char* command) {
        // Each button gets its object name, its command as accessible name, the icon
        // ":/glyphs/<glyph>.png" and a fixed size of the given width by kButtonSize. It is then
        // appended to the row, so the order of the calls below is the order on screen.
        auto* speedButton = new lumarest::SpeedButton(Panel1);
        speedButton->setObjectName(QLatin1String(name));
        speedButton->setAccessibleName(QLatin1String(command));
        speedButton->setKeyboardReachable(true);
        speedButton->setIcon(QIcon(QStringLiteral(":/glyphs/%1.png").arg(QLatin1String(glyph))));
        speedButton->setFixedSize(width, kButtonSize);
        row->addWidget(speedButton);
        return speedButton;
    };
    const auto gap = [this, row](const char* name) {
        // A gap is a 6-pixel-wide vertical line as high as the buttons.
        QFrame* line = separator(Panel1, name, QFrame::VLine);
        line->setFixedSize(6, kButtonSize);
        row->addWidget(line);
        return line;
    };
    RxSpeedButton1 = button("RxSpeedButton1", "addfile", kButtonSize, "Add File");
    btnRemove = button("btnRemove", "removefile", kButtonSize, "Remove File");
    Bevel1 = gap("Bevel1");
    // The menu button is 33 pixels wide rather than 25.
    RxSpeedButton3 = button("RxSpeedButton3", "projectmenu", 33, "Project Menu");
    RxSpeedButton4 = button("RxSpeedButton4", "open", kButtonSize, "Open Project");
    Bevel2 = gap("Bevel2");
    btnOpen = button("btnOpen", "openfile", kButtonSize, "Open File");
    // The list starts with no selection, so Remove and Open start disabled until ProjectListClick
    // enables them.
    btnRemove->setEnabled(false);
    btnOpen->setEnabled(false);

    StaticText1 = new QLabel(QStringLiteral("Project Manager"), Panel1);
    StaticText1->setObjectName(QStringLiteral("StaticText1"));
    QFont bold = tahomaPoints(7);
    bold.setBold(true);
    StaticText1->setFont(bold);
    // A 4-pixel space before the title. The stretch after it keeps the buttons and title packed to
    // the left.
    row->addSpacing(4);
    row->addWidget(StaticText1);
    row->addStretch(1);

    // Each handler gets its own button as sender, which the handlers do not use.
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton1); });
    connect(btnRemove, &QToolButton::clicked, this, [this] { btnRemoveClick(btnRemove); });
    connect(RxSpeedButton4, &QToolButton::clicked, this, [this] { RxSpeedButton4Click(RxSpeedButton4); });
    connect(btnOpen, &QToolButton::clicked, this, [this] { btnOpenClick(btnOpen); });
    // The drop-down menu opens under its button.
    connect(RxSpeedButton3, &QToolButton::clicked, this, [this] {
        // popup does not block. The menu's aboutToShow signal runs ProjectManagerMenuPopup first,
        // so the enabled states are fresh each time.
        ProjectManagerMenu->popup(RxSpeedButton3->mapToGlobal(QPoint(0, RxSpeedButton3->height())));
    });
}

void TProjectManager::buildList() {
    // The 2-pixel rule between the button row and the list.
    Bevel3 = separator(this, "Bevel3", QFrame::HLine);
    Bevel3->setFixedHeight(2);
    // Enter on a selected entry opens it just as the Open button does.
    ProjectList = new ProjectListBox(this, [this] { btnOpenClick(ProjectList); });
    ProjectList->setObjectName(QStringLiteral("ProjectList"));
    ProjectList->setAccessibleName(QStringLiteral("Project Files"));
    ProjectList->setFrameShape(QFrame::NoFrame);
    // Single selection keeps selectedItems to at most one item, which is why the handlers below
    // act on first().
    ProjectList->setSelectionMode(QAbstractItemView::SingleSelection);
    ProjectList->setUniformItemSizes(true);
    // Painting of each entry is handed to ProjectListDrawItem, with rows kEntryHeight pixels high.
    lumarest::setOwnerDrawItems(ProjectList, kEntryHeight,
                                [this](int index, QPainter& canvas, QRect rect, bool selected) {
                                    ProjectListDrawItem(ProjectList, index, canvas, rect, selected);
                                });
    // A selection made with the keyboard counts as a click, as it does for a Windows list box.
    connect(ProjectList, &QListWidget::itemSelectionChanged, this,
            [this] { ProjectListClick(ProjectList); });
    // A double-click opens the entry, like Enter and the Open button.
    connect(ProjectList, &QListWidget::itemDoubleClicked, this, [this] { btnOpenClick(ProjectList); });
}

void TProjectManager::buildMenu() {
    // The menu is owner-drawn: DrawMenuItem paints each item and MeasureMenuItem sizes it.
    ProjectManagerMenu = new lumarest::OwnerDrawMenu(QString(), this);
    ProjectManagerMenu->setObjectName(QStringLiteral("ProjectManagerMenu"));
    ProjectManagerMenu->setItemHandlers(
        [this](QAction* item, QPainter& canvas, QRect rect, bool selected) {
            DrawMenuItem(item, canvas, rect, selected);
        },
        [this](QAction* item, QPainter& canvas, int& height, int& width) {
            MeasureMenuItem(item, canvas, height, width);
        });
    mnUpdateProject = ProjectManagerMenu->addItem(QStringLiteral("Update Project"));
    mnUpdateProject->setObjectName(QStringLiteral("mnUpdateProject"));
    mnUpdateProject->setIcon(QIcon(QStringLiteral(":/glyphs/save.png")));
    mnSaveProjectAs = ProjectManagerMenu->addItem(QStringLiteral("Save Project As..."));
    mnSaveProjectAs->setObjectName(QStringLiteral("mnSaveProjectAs"));
    mnSaveProjectAs->setIcon(QIcon(QStringLiteral(":/glyphs/saveas.png")));
    // The enabled states are recomputed each time the menu is about to open, not when the project
    // changes.
    connect(ProjectManagerMenu, &QMenu::aboutToShow, this,
            [this] { ProjectManagerMenuPopup(ProjectManagerMenu); });
    connect(mnUpdateProject, &QAction::triggered, this, [this] { mnUpdateProjectClick(mnUpdateProject); });
    connect(mnSaveProjectAs, &QAction::triggered, this, [this] { mnSaveProjectAsClick(mnSaveProjectAs); });
}

// ---- The project ---------------------------------------------------------------------------------

bool TProjectManager::LoadProject(const QString& FileName) {
    // A cancel, or a failed save of the current project, keeps the current project and list
    // untouched.
    if (!QuerySaveProject()) return false;
    lumarest::StringList entries;
    // The list is cleared only after a successful read, so a failed load leaves the current
    // entries in place.
    if (!entries.loadFromFile(FileName)) {
        ShowMessageBox(
            "Lumarest Notepad could not load the project.  Make sure the file is not being used by "
            "another programme and try again!",
            "Cannot load project!", MB_OK | MB_ICONERROR);
        return false;
    }
    ProjectList->clear();
    ProjectList->addItems(entries);
    // The list now equals the file, and the absolute path keeps the name valid whatever the
    // current folder is.
    ProjectSaved = true;
    ProjectFileName = QFileInfo(FileName).absoluteFilePath();
    return true;
}

// A new project with no name and no entries needs no question, even after an entry was added and
// removed. A named project that is saved needs none either. Everything else asks: Yes saves, which
// for an unnamed project opens the save dialog and gives false if that is cancelled or fails; No
// gives true; Cancel gives false.
bool TProjectManager::QuerySaveProject() {
    if (ProjectFileName.isEmpty() && ProjectList->count() == 0) return true;
    if (!ProjectFileName.isEmpty() && ProjectSaved) return true;
    switch (
        ShowMessageBox("This project is not saved or has had changes made to it since the last time you "
                       "saved.  If you continue without saving you may loose your changes/project.  Would "
                       "you like to save now?",
                       "Save project?", MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
        return UpdateProject();
    case IDNO:
        return true;
    default:
        return false;
    }
}

// The entries are written in list order, one per row.
bool TProjectManager::SaveProjectToFile(const QString& FileName) {
    lumarest::StringList entries;
    for (int row = 0; row < ProjectList->count(); ++row)
        entries << ProjectList->item(row)->text();
    // Written whole to a temporary file that then replaces the old one.
    if (!entries.saveToFile(FileName)) {
        ShowMessageBox(
            "Lumarest Notepad was unable to save the project!\n\nMake sure you have enough disk-space "
            "and try again!",
            "Cannot save project.", MB_OK | MB_ICONERROR);
        return false;
    }
    // After success the project counts as saved under this name, so later updates write to this
    // file.
    ProjectSaved = true;
    ProjectFileName = QFileInfo(FileName).absoluteFilePath();
    return true;
}

bool TProjectManager::UpdateProject() {
    // A project that was never saved has no name, so it goes through the save dialog.
    if (ProjectFileName.isEmpty()) return SaveProjectAs();
    return SaveProjectToFile(ProjectFileName);
}

bool TProjectManager::SaveProjectAs() {
    SetSaveDialogFilter(ProjectFilesFilter);
    SetSaveDialogDefaultExt(ProjectFileExt);
    // The guard restores the default filter and an empty extension on every return, whether the
    // dialog was cancelled or the save finished.
    const auto restoreDialog = qScopeGuard([] {
        SetSaveDialogFilter(DefaultSaveFilter);
        SetSaveDialogDefaultExt(QString());
    });
    // A cancelled dialog writes nothing and returns false.
    if (!ExecuteSaveDialog()) return false;
    return SaveProjectToFile(GetSaveDialogFileName());
}

bool TProjectManager::QuerySaveAtExit() {
    // Unlike QuerySaveProject, there is no Cancel here. An unsaved project with no entries passes
    // without a question. If the answer is Yes and the save dialog is then cancelled, the result
    // is false.
    if (ProjectSaved || ProjectList->count() == 0) return true;
    const int answer = ShowMessageBox("If you choose to continue without saving, any unsaved project "
                                      "changes will be lost.  Would you like "
                                      "to save the changes before you close Lumarest Notepad?",
                                      "Save changes first?", MB_YESNO | MB_ICONQUESTION);
    return answer != IDYES || UpdateProject();
}

void TProjectManager::ShowAtMainWindowCorner() {
    // Shown first, so its own frame geometry is measured on the visible window.
    show();
    const QRect main = MainForm->frameGeometry();
    const QRect own = frameGeometry();
    // The two frames' bottom-right corners meet. For example, a main frame at (100, 50) of size
    // 800×600 and an own frame of 270×230 give move(630, 420).
    move(main.left() + main.width() - own.width(), main.top() + main.height() - own.height());
}

// ---- The buttons and the list --------------------------------------------------------------------

void TProjectManager::ProjectListClick(QObject*) {
    // Remove and Open are enabled exactly when an entry is selected. This runs on every selection
    // change and after a removal.
    const bool selected = !ProjectList->selectedItems().isEmpty();
    btnRemove->setEnabled(selected);
    btnOpen->setEnabled(selected);
}

void TProjectManager::RxSpeedButton1Click(QObject*) {
    // Cancelling the dialog adds nothing.
    if (!ExecuteOpenDialog()) return;
    const QString path = GetOpenDialogFileName();
    // A project file keeps one path per line: a name that holds a line break cannot be kept.
    if (path.contains('\r') || path.contains('\n')) {
        ShowMessageBox(
            "The file name \"" + path +
                "\" holds a line break, which a project file cannot keep.  The file was not added "
                "to the project.",
            "Cannot add file!", MB_OK | MB_ICONERROR);
        return;
    }
    // Paths are compared as exact strings. A path already in the list is selected instead of being
    // added twice, and the project stays as saved or unsaved as it was.
    for (int row = 0; row < ProjectList->count(); ++row) {
        if (ProjectList->item(row)->text() == path) {
            ProjectList->setCurrentRow(row);
            return;
        }
    }
    // A new entry goes at the end, is not selected, and marks the project unsaved.
    ProjectList->addItem(path);
    ProjectSaved = false;
}

void TProjectManager::btnRemoveClick(QObject*) {
    const QList<QListWidgetItem*> selected = ProjectList->selectedItems();
    if (selected.isEmpty()) return;
    // Deleting the item also takes it out of the list.
    delete selected.first();
    ProjectSaved = false;
    // The selection is cleared and ProjectListClick then disables Remove and Open to match.
    ProjectList->clearSelection();
    ProjectListClick(ProjectList);
}

void TProjectManager::btnOpenClick(QObject*) {
    const QList<QListWidgetItem*> selected = ProjectList->selectedItems();
    if (selected.isEmpty()) return;
    // A copy: opening a project file replaces the entries.
    const QString path = selected.first()->text();
    OpenDocumentFile(path);
}

void TProjectManager::RxSpeedButton4Click(QObject*) {
    // Only an unsaved project brings this Yes/No question. After Yes and a chosen file,
    // LoadProject still runs QuerySaveProject on the same project.
    if (!ProjectSaved &&
        ShowMessageBox(
            "Your current project is not saved.  If you continue without saving it, the changes you "
            "have made to it since the last save will be lost.  Are you sure you want to continue?",
            "Continue?", MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    SetOpenDialogFilter(ProjectFilesFilter);
    // The guard restores the default open filter after LoadProject returns, or at once when the
    // dialog is cancelled.
    const auto restoreFilter = qScopeGuard([] { SetOpenDialogFilter(DefaultOpenFilter); });
    if (ExecuteOpenDialog()) LoadProject(GetOpenDialogFileName());
}

// ---- The drop-down menu --------------------------------------------------------------------------

void TProjectManager::ProjectManagerMenuPopup(QObject*) {
    // Update applies only to a named project with unsaved changes; an unnamed one goes through
    // Save As, which is always offered.
    mnUpdateProject->setEnabled(!ProjectFileName.isEmpty() && !ProjectSaved);
    mnSaveProjectAs->setEnabled(true);
}

void TProjectManager::mnUpdateProjectClick(QObject*) {
    UpdateProject();
}

void TProjectManager::mnSaveProjectAsClick(QObject*) {
    SaveProjectAs();
}

// ---- Drawing -------------------------------------------------------------------------------------

void TProjectManager::ProjectListDrawItem(QObject*, int Index, QPainter& Canvas, QRect Rect, bool Selected) {
    // The background is filled before the item is looked up, so a row with no item still gets
    // painted.
    Canvas.setFont(tahomaPoints(7));
    // Selected rows are light grey with navy text; other rows use the colour values clWindow and
    // clWindowText.
    Canvas.fillRect(Rect, Selected ? QColor(220, 220, 220) : lumarest::colorFromValue(clWindow));
    Canvas.setPen(Selected ? QColor(0, 0, 128) : lumarest::colorFromValue(clWindowText));
    const QListWidgetItem* entry = ProjectList->item(Index);
    if (!entry) return;
    // The caption is inset 2 pixels from the left and 1 from the top, on a single line.
    Canvas.drawText(Rect.adjusted(2, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                    ProjectEntryCaption(entry->text()));
}

void TProjectManager::DrawMenuItem(QAction* Sender, QPainter& Canvas, QRect Rect, bool Selected) {
    // Red when highlighted and blue otherwise, with grey for a disabled item overriding both.
    QColor text = Selected ? QColor(255, 0, 0) : QColor(0, 0, 255);
    if (!Sender->isEnabled()) text = QColor(192, 192, 192);
    QFont font = tahomaPoints(8);
    font.setUnderline(true);
    Canvas.setFont(font);
    Canvas.fillRect(Rect, Qt::white);
    // The 16×16 icon sits at the item's top-left corner on a white background.
    Canvas.drawPixmap(Rect.topLeft(), Sender->icon().pixmap(16, 16));
    Canvas.setPen(text);
    // The text starts 28 pixels in, or 32 when highlighted, so a highlighted item's caption shifts
    // 4 pixels right.
    Canvas.drawText(Rect.adjusted(Selected ? 32 : 28, 1, 0, 0),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Sender->text());
}

void TProjectManager::MeasureMenuItem(QAction*, QPainter&, int& Height, int& Width) {
    // Every item is 140×18 whatever its text is; the action and painter are not used.
    Width = 140;
    Height = 18;
}
