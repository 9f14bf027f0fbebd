#pragma once
#include "dialogs/Form_baseform.h"
#include "programs/Unit_shellcommand.h"

class QCheckBox;
class QComboBox;
class QFileDialog;
class QGroupBox;
class QPlainTextEdit;
namespace lumarest {
class SpeedButton;
}

// "Run Windows/Dos Program": starts a program or document with parameters in a working folder, or
// hands the file and the parameters to the POSIX shell as one command line. The three fields offer
// the earlier values of the three run histories and may hold the placeholders "<filename>",
// "<file>" and "<path>" for the current document. OK remembers the expanded values in the
// histories, then starts; the dialog closes when the start succeeded and stays as it was otherwise.
class TRunWindowsDosCommand : public TBaseForm {
    Q_OBJECT
public:
    explicit TRunWindowsDosCommand(QWidget* Owner);

    QGroupBox* GroupBox1;
    QComboBox* CB_FileName;
    lumarest::SpeedButton* RxSpeedButton1; // browse for the file
    QGroupBox* GroupBox2;
    QComboBox* CB_CommandLine;
    lumarest::SpeedButton* RxSpeedButton2; // browse for a file to pass
    QGroupBox* GroupBox3;
    QComboBox* CB_WorkingDir;
    lumarest::SpeedButton* RxSpeedButton3; // browse for the working folder
    QGroupBox* GroupBox4;
    QPlainTextEdit* var_info;
    QCheckBox* RunCmdPrompt;
    TLumarestButton* btnOK;
    TLumarestButton* LumarestButton2; // "&Cancel"
    QFileDialog* DirDialog;           // the working-folder picker

    void FormCreate(QObject* Sender);
    void CB_FileNameChange(QObject* Sender);
    void RxSpeedButton1Click(QObject* Sender);
    void RxSpeedButton2Click(QObject* Sender);
    void RxSpeedButton3Click(QObject* Sender);
    void btnOKClick(QObject* Sender);

    // The text with the placeholders replaced by the parts of the current document's name. With
    // Quoting the text is a shell command line read from that state on, and the values are quoted
    // for the shell where they land (expandPlaceholders).
    QString ExpandFileVariables(const QString& Text, ShellQuote* Quoting = nullptr) const;
};

extern TRunWindowsDosCommand* RunWindowsDosCommand;
