#pragma once
#include <QString>
#include <QWidget>

class QAction;
class QFrame;
class QLabel;
class QListWidget;
class QPainter;
namespace lumarest {
class OwnerDrawMenu;
class SpeedButton;
} // namespace lumarest

// "Project Manager": a tool window above the main window (its owner) holding one project, a list
// of files kept in a project file (.lpj: one path per line, CR LF after each). Files are added, removed and
// opened in the editor from here; a project is opened from here or as a document (the document layer hands
// it over), saved from the drop-down menu, and offered for saving when the program is closed.
// Its close box only hides it: the window lives for the whole run.
class TProjectManager : public QWidget {
    Q_OBJECT
public:
    explicit TProjectManager(QWidget* Owner);

    // The list equals the project as last loaded or saved.
    bool ProjectSaved = true;
    // Full path of the current project file; empty for a new project that was never saved.
    QString ProjectFileName;

    // The button row: add a file, remove the selected one, the drop-down menu, open a project,
    // open the selected file in the editor; then the window's name.
    QWidget* Panel1;
    lumarest::SpeedButton *RxSpeedButton1, *btnRemove, *RxSpeedButton3, *RxSpeedButton4, *btnOpen;
    QFrame *Bevel1, *Bevel2, *Bevel3;
    QLabel* StaticText1;
    // The entries: file paths, in the order added or loaded.
    QListWidget* ProjectList;
    lumarest::OwnerDrawMenu* ProjectManagerMenu;
    QAction *mnUpdateProject, *mnSaveProjectAs;

    // Makes the file the current project (after offering to save the current one); false when
    // that was cancelled or the file could not be read (reported).
    bool LoadProject(const QString& FileName);
    // Whether the current project may be replaced: asks to save it when it has unsaved changes.
    bool QuerySaveProject();
    // Writes the project to the file and makes it the project's name; false after a reported
    // failure, the old file then whole.
    bool SaveProjectToFile(const QString& FileName);
    // Saves under the current name, or asks for one.
    bool UpdateProject();
    bool SaveProjectAs();
    // Before the program closes: offers to save an unsaved project that has entries. False keeps
    // the program running (the save failed or was cancelled).
    bool QuerySaveAtExit();
    // Shows the window with its bottom-right corner on the main window's.
    void ShowAtMainWindowCorner();

    void ProjectListDrawItem(QObject* Sender, int Index, QPainter& Canvas, QRect Rect, bool Selected);
    void ProjectListClick(QObject* Sender);
    void RxSpeedButton1Click(QObject* Sender);
    void btnRemoveClick(QObject* Sender);
    void btnOpenClick(QObject* Sender);
    void RxSpeedButton4Click(QObject* Sender);
    void ProjectManagerMenuPopup(QObject* Sender);
    void mnUpdateProjectClick(QObject* Sender);
    void mnSaveProjectAsClick(QObject* Sender);
    void DrawMenuItem(QAction* Sender, QPainter& Canvas, QRect Rect, bool Selected);
    void MeasureMenuItem(QAction* Sender, QPainter& Canvas, int& Height, int& Width);

private:
    void buildButtons();
    void buildList();
    void buildMenu();
};

// The file-dialog filter of project files and their default extension.
extern const QString ProjectFilesFilter;
extern const QString ProjectFileExt;

// How the list shows an entry: the file name and the folder (with its final separator), each in
// double quotes: "a.txt" in "/home/me/".
QString ProjectEntryCaption(const QString& path);

extern TProjectManager* ProjectManager;
