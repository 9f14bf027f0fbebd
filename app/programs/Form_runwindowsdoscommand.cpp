/*
 * A dialog starts a program with parameters in a working folder, either directly or as one /bin/sh
 * command line. Three editable drop-downs, each inside a group box with a browse button, are
 * filled by FormCreate from the program, parameter and folder histories. OK is enabled only while
 * the file field has text. btnOKClick expands placeholders through ExpandFileVariables, passing
 * one shell-quoting state from the file field, across the joining blank, into the parameters. It
 * then saves all three histories and starts the program. The dialog closes only when the start
 * succeeds.
 */
#include "programs/Form_runwindowsdoscommand.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "LumarestNotepad.h"
#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/DropDownField.h"
#include "platform/Shell.h"
#include "platform/SpeedButton.h"

TRunWindowsDosCommand* RunWindowsDosCommand = nullptr;

namespace {

// The command interpreter that runs a command line when the user asks for it.
const char* const kCommandInterpreter = "/bin/sh";

} // namespace

TRunWindowsDosCommand::TRunWindowsDosCommand(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Run Windows/Dos Program"),
                QStringLiteral("Here you can run/execute Windows and Dos programs/commands."), 398, 338) {
    // A group box at the left and top given, holding an editable drop-down and its browse button.
    const auto makeField = [this](const char* caption, int top, QGroupBox*& group, QComboBox*& field,
                                  lumarest::SpeedButton*& browse, const char* fieldName,
                                  const char* browseName) {
        // Each group is 45 pixels high and the fields sit 48 apart (68, 116, 164), so the three
        // groups stack without overlap.
        group = new QGroupBox(QLatin1String(caption), this);
        group->setGeometry(8, top, 381, 45);
        field = new QComboBox(group);
        field->setObjectName(QLatin1String(fieldName));
        // The histories fill the list; what the user types runs as typed, and OK adds it there.
        lumarest::makeEditableDropDown(field);
        field->setGeometry(8, 16, 333, 21);
        browse = new lumarest::SpeedButton(group);
        browse->setObjectName(QLatin1String(browseName));
        browse->setIcon(QIcon(QStringLiteral(":/glyphs/open.png")));
        browse->setGeometry(348, 16, 25, 21);
        // The field takes its accessible name from the group caption. The browse button's name is
        // "Browse for the " followed by that caption in readable form.
        lumarest::nameAfterGroup(field, group);
        browse->setAccessibleName(QStringLiteral("Browse for the ") +
                                  lumarest::readableCaption(group->title()));
    };
    makeField("File name/Command", 68, GroupBox1, CB_FileName, RxSpeedButton1, "CB_FileName",
              "RxSpeedButton1");
    makeField("Command Line params", 116, GroupBox2, CB_CommandLine, RxSpeedButton2, "CB_CommandLine",
              "RxSpeedButton2");
    makeField("Working Directory", 164, GroupBox3, CB_WorkingDir, RxSpeedButton3, "CB_WorkingDir",
              "RxSpeedButton3");

    GroupBox4 = new QGroupBox(QStringLiteral("Varible information"), this);
    GroupBox4->setGeometry(8, 212, 381, 73);
    var_info = new QPlainTextEdit(GroupBox4);
    var_info->setObjectName(QStringLiteral("var_info"));
    var_info->setReadOnly(true);
    var_info->setFocusPolicy(Qt::NoFocus);
    QFont infoFont(QStringLiteral("Tahoma"));
    infoFont.setStyleHint(QFont::SansSerif);
    infoFont.setPointSize(9);
    var_info->setFont(infoFont);
    var_info->setPlainText(QStringLiteral("<filename>  =  Inserts the Path and File Name.\n"
                                          "<file>  =  Inserts just the name of the file.\n"
                                          "<path>  =  Inserts just the path."));
    // The legend fills the group's contents rectangle, which is only known after the group's
    // geometry was set just above.
    var_info->setGeometry(GroupBox4->contentsRect());

    RunCmdPrompt = new QCheckBox(QStringLiteral("Run though the (DOS) Command Prompt."), this);
    RunCmdPrompt->setObjectName(QStringLiteral("RunCmdPrompt"));
    RunCmdPrompt->setGeometry(8, 288, 225, 15);

    btnOK = new TLumarestButton(this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setText(QStringLiteral("&OK"));
    btnOK->setGeometry(308, 308, 80, 23);
    btnOK->setDefault(true);
    // OK stays disabled until the file field holds text; CB_FileNameChange keeps it in step.
    btnOK->setEnabled(false);

    LumarestButton2 = new TLumarestButton(this);
    LumarestButton2->setText(QStringLiteral("&Cancel"));
    LumarestButton2->setGeometry(220, 308, 80, 23);
    LumarestButton2->setCancel(true);
    // Cancel closes with mrCancel by itself. OK has no modal result, so btnOKClick alone decides
    // whether the dialog closes.
    LumarestButton2->setModalResult(mrCancel);

    DirDialog = new QFileDialog(this, QStringLiteral("Select Working Directory"));
    DirDialog->setObjectName(QStringLiteral("DirDialog"));
    DirDialog->setOption(QFileDialog::DontUseNativeDialog);
    DirDialog->setOption(QFileDialog::ShowDirsOnly);
    DirDialog->setFileMode(QFileDialog::Directory);
    DirDialog->setLabelText(QFileDialog::LookIn, QStringLiteral("Select a directory"));

    // Edits in any of the three fields rerun the check, but the check only looks at CB_FileName.
    for (QComboBox* field : {CB_FileName, CB_CommandLine, CB_WorkingDir})
        connect(field, &QComboBox::editTextChanged, this, [this, field] { CB_FileNameChange(field); });
    connect(RxSpeedButton1, &QToolButton::clicked, this, [this] { RxSpeedButton1Click(RxSpeedButton1); });
    connect(RxSpeedButton2, &QToolButton::clicked, this, [this] { RxSpeedButton2Click(RxSpeedButton2); });
    connect(RxSpeedButton3, &QToolButton::clicked, this, [this] { RxSpeedButton3Click(RxSpeedButton3); });
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(btnOK); });

    FormCreate(this);
}

void TRunWindowsDosCommand::FormCreate(QObject*) {
    const auto fill = [](QComboBox* field, const QStringList& history) {
        field->addItems(history);
        // The list offers the earlier values; the field itself starts empty.
        field->setCurrentIndex(-1);
        field->clearEditText();
    };
    fill(CB_FileName, *RunProgramsHistory);
    fill(CB_CommandLine, *RunCommandLinesHistory);
    fill(CB_WorkingDir, *RunWorkingDirsHistory);
}

void TRunWindowsDosCommand::CB_FileNameChange(QObject*) {
    // Any text counts, so a field holding only blanks still enables OK.
    btnOK->setEnabled(!CB_FileName->currentText().isEmpty());
}

void TRunWindowsDosCommand::RxSpeedButton1Click(QObject*) {
    // The chosen file name goes into the field unquoted, because a direct start uses it as the
    // program name.
    if (ExecuteOpenDialog()) CB_FileName->setEditText(GetOpenDialogFileName());
}

// With the default None state the name is single-quoted; for example "/tmp/a b" becomes "'/tmp/a
// b'".
void TRunWindowsDosCommand::RxSpeedButton2Click(QObject*) {
    // The chosen name becomes the whole parameter text, as one argument whatever it holds.
    if (ExecuteOpenDialog()) CB_CommandLine->setEditText(quoteForShell(GetOpenDialogFileName()));
}

void TRunWindowsDosCommand::RxSpeedButton3Click(QObject*) {
    // An accepted picker is checked for a non-empty selection before constFirst reads it.
    if (DirDialog->exec() == QDialog::Accepted && !DirDialog->selectedFiles().isEmpty())
        CB_WorkingDir->setEditText(DirDialog->selectedFiles().constFirst());
}

QString TRunWindowsDosCommand::ExpandFileVariables(const QString& Text, ShellQuote* Quoting) const {
    // All placeholders take their values from GetCurrentFileName, the current document's name.
    return expandPlaceholders(Text, GetCurrentFileName(), Quoting);
}

void TRunWindowsDosCommand::btnOKClick(QObject*) {
    // Through the shell the file and the parameters are one command line: the parameters' values
    // are quoted for where the file left the shell, after the blank between the two.
    const bool throughShell = RunCmdPrompt->isChecked();
    // A command line starts outside any quotes.
    ShellQuote quoting = ShellQuote::None;
    // The file field is quoted only for the shell. When started directly it is the program's name
    // and must stay as typed, so no state is passed.
    const QString file = ExpandFileVariables(CB_FileName->currentText(), throughShell ? &quoting : nullptr);
    // The working folder is never parsed by the shell, so its placeholders go in unquoted.
    const QString folder = ExpandFileVariables(CB_WorkingDir->currentText());
    // The state steps over the blank that joins file and parameters. After a file like "x the
    // state stays Double, and the parameters' values are then quoted for the inside of double
    // quotes.
    quoting = shellQuoteAfter(quoting, ' ');
    // Parameters are always read with quoting, even for a direct start, because splitShellWords
    // later splits them by the same shell rules.
    const QString parameters = ExpandFileVariables(CB_CommandLine->currentText(), &quoting);

    // Remembered before the start, so a value that fails to start is offered again.
    RunProgramsHistory->AddItem(file);
    // The histories receive the expanded text, not the placeholders typed.
    RunWorkingDirsHistory->AddItem(folder);
    RunCommandLinesHistory->AddItem(parameters);
    RunProgramsHistory->SaveHistory();
    RunWorkingDirsHistory->SaveHistory();
    RunCommandLinesHistory->SaveHistory();

    // Through the shell, /bin/sh gets "-c" and the file, a blank and the parameters as one string.
    // Otherwise the file is started with the parameters split into separate arguments. The working
    // folder is used either way.
    const int result = throughShell ? lumarest::shellStart(QLatin1String(kCommandInterpreter),
                                                           {"-c", file + ' ' + parameters}, folder)
                                    : lumarest::shellStart(file, splitShellWords(parameters), folder);
    // On failure the dialog stays open with its fields as they were, and the code from shellStart
    // is shown to the user.
    if (lumarest::shellSucceeded(result)) {
        done(mrOk);
        return;
    }
    ShowMessageBox(
        QStringLiteral("Lumarest Notepad could not execute the specified file/document/command.  The "
                       "following error code was produced: %1.\n\nLook in the Help File for "
                       "\"Running Program Error Codes\" to learn more!")
            .arg(result),
        QStringLiteral("Cannot execute file/command1!"), MB_OK | MB_ICONERROR);
}
