#pragma once
#include <QMainWindow>
#include <QString>

class QFileDialog;
namespace lumarest {
class RichEdit;
}

// The main window: the editor, its menus, bars and the current document.
class TMainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TMainForm(QWidget* parent = nullptr);
    ~TMainForm() override;

    // The editing surface.
    lumarest::RichEdit* MainCtrl = nullptr;
    // Full path of the open document; empty while the document is untitled.
    QString CurrentFileName;
    // True while the editor's text equals what was last loaded or saved.
    bool FileSaved = false;
    // The open and save dialogs other windows borrow through the document layer.
    QFileDialog* OpenDialog = nullptr;
    QFileDialog* SaveDialog = nullptr;
    // Set by the codebase engine when it started.
    bool CodebaseAvailable = false;

signals:
    // The window has closed for good: the program's message loop ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
};

extern TMainForm* MainForm;
