// "Run Windows/Dos Program" from Ctrl+Y, the Tools menu and its tool button: the fields and their
// histories, starting a recording program with split arguments, the shell running a command line,
// the browse buttons and the failures.
#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>

#include "ProgramsFixture.h"
#include "platform/MessageBox.h"
#include "platform/SpeedButton.h"
#include "programs/Form_runwindowsdoscommand.h"
#include "support/ShellRecorder.h"

namespace {

using testsupport::clickButtonNamed;
using testsupport::ModalDriver;
using RunDialog = TRunWindowsDosCommand;

class RunProgram : public ProgramsFixture {
protected:
    void SetUp() override {
        ProgramsFixture::SetUp();
        workInWorkFolder();
    }
    // Scripts the dialog; the test opens it with Ctrl+Y once the steps after it are queued.
    static void onRunDialog(ModalDriver& driver, const std::function<void(RunDialog*)>& step) {
        driver.on<RunDialog>("Run Windows/Dos Program", step);
    }
    static void typeInto(QComboBox* field, const QString& text) {
        field->lineEdit()->setFocus();
        QTest::keyClicks(field->lineEdit(), text);
    }
    static QStringList itemsOf(const QComboBox* field) {
        QStringList items;
        for (int i = 0; i < field->count(); ++i)
            items << field->itemText(i);
        return items;
    }
    // The expected start of a history file after a run put this value on top.
    static QByteArray firstLine(const QByteArray& file) { return file.left(file.indexOf("\r\n") + 2); }
};

// The dialog comes from its three places, with the fields empty and the earlier values offered; OK
// waits for a file name, whatever else is filled in.
TEST_F(RunProgram, OpensWithEmptyFieldsAndTheRunHistories) {
    writeFile(programPath("Data/History/Run Programs.u"), "/bin/newest\r\n/bin/older\r\n");
    writeFile(programPath("Data/History/Run CommandLines.u"), "-a\r\n\r\n");
    writeFile(programPath("Data/History/Run Working Dirs.u"), "/tmp\r\n");
    ASSERT_TRUE(LoadHistories());
    openWindow();
    const std::function<void()> ways[] = {
        [] { press(Qt::Key_Y); },
        [] {
            choose({MainForm->Tools1, MainForm->RunDosWindowsProgram1});
        },
        [] { MainForm->RxSpeedButton14->click(); },
    };
    for (const auto& open : ways) {
        ModalDriver driver;
        driver.on<RunDialog>("Run Windows/Dos Program", [](RunDialog* dialog) {
            EXPECT_EQ(dialog->windowTitle(), "Run Windows/Dos Program");
            EXPECT_EQ(dialog->HintCaption->text(),
                      "Here you can run/execute Windows and Dos programs/commands.");
            EXPECT_EQ(dialog->GroupBox1->title(), "File name/Command");
            EXPECT_EQ(dialog->GroupBox2->title(), "Command Line params");
            EXPECT_EQ(dialog->GroupBox3->title(), "Working Directory");
            EXPECT_EQ(dialog->GroupBox4->title(), "Varible information");
            EXPECT_EQ(dialog->var_info->toPlainText(), "<filename>  =  Inserts the Path and File Name.\n"
                                                       "<file>  =  Inserts just the name of the file.\n"
                                                       "<path>  =  Inserts just the path.");
            EXPECT_EQ(dialog->RunCmdPrompt->text(), "Run though the (DOS) Command Prompt.");
            EXPECT_FALSE(dialog->RunCmdPrompt->isChecked());
            EXPECT_EQ(itemsOf(dialog->CB_FileName), (QStringList{"/bin/newest", "/bin/older"}));
            EXPECT_EQ(itemsOf(dialog->CB_CommandLine), (QStringList{"-a", ""}));
            EXPECT_EQ(itemsOf(dialog->CB_WorkingDir), QStringList{"/tmp"});
            for (QComboBox* field : {dialog->CB_FileName, dialog->CB_CommandLine, dialog->CB_WorkingDir})
                EXPECT_TRUE(field->currentText().isEmpty());
            EXPECT_FALSE(dialog->btnOK->isEnabled());
            typeInto(dialog->CB_CommandLine, "-v");
            typeInto(dialog->CB_WorkingDir, "/tmp");
            EXPECT_FALSE(dialog->btnOK->isEnabled());
            typeInto(dialog->CB_FileName, "x");
            EXPECT_TRUE(dialog->btnOK->isEnabled());
            clickButtonNamed(dialog, "&Cancel");
        });
        open();
        EXPECT_TRUE(driver.waitDone());
        activateMainWindow();
    }
}

// The program gets the parameters split as the shell would, with the placeholders' values as
// single arguments, in the working folder; the histories keep the expanded texts, and an entry
// chosen again runs the same command.
TEST_F(RunProgram, StartsTheProgramWithSplitArguments) {
    const QString recorder = makeRecorder();
    const QString folder = workFolder() + "run here";
    QDir().mkpath(folder);
    openWindow();
    const QString document = openDocument("my doc's \"file\".txt", "text");
    const QString parameters = "<filename> 'two words' \"in $HOME\" x;y * <path><file>";
    ModalDriver driver;
    onRunDialog(driver, [&](RunDialog* dialog) {
        typeInto(dialog->CB_FileName, recorder);
        typeInto(dialog->CB_CommandLine, parameters);
        typeInto(dialog->CB_WorkingDir, folder);
        clickButtonNamed(dialog, "&OK");
    });
    press(Qt::Key_Y);
    ASSERT_TRUE(driver.waitDone());
    EXPECT_EQ(RunWindowsDosCommand, nullptr) << "the dialog closes after a start";
    const QStringList expected{physical(folder), document, "two words", "in $HOME", "x;y", "*", document};
    auto record = waitForRecord(recorder);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, expected);

    const QString quotedName = "my doc'\\''s \"file\".txt";
    const QString expanded = "'" + workFolder() + quotedName + "' 'two words' \"in $HOME\" x;y * '" +
                             workFolder() + "''" + quotedName + "'";
    EXPECT_EQ(historyFile("Run Programs"), (recorder + "\r\n").toUtf8());
    EXPECT_EQ(historyFile("Run CommandLines"), (expanded + "\r\n").toUtf8());
    EXPECT_EQ(historyFile("Run Working Dirs"), (folder + "\r\n").toUtf8());

    ASSERT_TRUE(QFile::remove(recordOf(recorder)));
    activateMainWindow();
    onRunDialog(driver, [&](RunDialog* dialog) {
        for (QComboBox* field : {dialog->CB_FileName, dialog->CB_CommandLine, dialog->CB_WorkingDir}) {
            ASSERT_EQ(field->count(), 1);
            field->setCurrentIndex(0);
        }
        EXPECT_EQ(dialog->CB_CommandLine->currentText(), expanded);
        clickButtonNamed(dialog, "&OK");
    });
    press(Qt::Key_Y);
    ASSERT_TRUE(driver.waitDone());
    record = waitForRecord(recorder);
    ASSERT_TRUE(record);
    EXPECT_EQ(*record, expected);
}

// Would catch: a field completing the typed text inline from its history, so that Tab takes a
// longer earlier folder, program or parameter text and the command runs with that instead; also
// through the shell. The lists still offer the earlier values.
TEST_F(RunProgram, TypedValuesRunAsTypedNeverCompleted) {
    const QString recorder = makeRecorder();
    const QString docs = workFolder() + "docs";
    QDir().mkpath(docs + "/odd");
    writeFile(programPath("Data/History/Run Programs.u"), (recorder + "-old\r\n").toUtf8());
    writeFile(programPath("Data/History/Run CommandLines.u"), "-a -b\r\n");
    writeFile(programPath("Data/History/Run Working Dirs.u"), (docs + "/odd/\r\n").toUtf8());
    ASSERT_TRUE(LoadHistories());
    openWindow();
    for (const bool throughShell : {false, true}) {
        SCOPED_TRACE(throughShell ? "through the shell" : "directly");
        ModalDriver driver;
        onRunDialog(driver, [&](RunDialog* dialog) {
            const struct {
                QComboBox* field;
                QString text, earlier;
            } typed[] = {{dialog->CB_FileName, recorder, recorder + "-old"},
                         {dialog->CB_CommandLine, "-a", "-a -b"},
                         {dialog->CB_WorkingDir, docs, docs + "/odd/"}};
            for (const auto& [field, text, earlier] : typed) {
                EXPECT_TRUE(itemsOf(field).contains(earlier)) << earlier.toStdString();
                typeInto(field, text);
                QTest::keyClick(field->lineEdit(), Qt::Key_Tab);
                EXPECT_EQ(field->currentText(), text);
            }
            if (throughShell) dialog->RunCmdPrompt->click();
            clickButtonNamed(dialog, "&OK");
        });
        press(Qt::Key_Y);
        ASSERT_TRUE(driver.waitDone());
        const auto record = waitForRecord(recorder);
        ASSERT_TRUE(record);
        EXPECT_EQ(*record, QStringList({physical(docs), "-a"}));
        ASSERT_TRUE(QFile::remove(recordOf(recorder)));
        activateMainWindow();
    }
}

// With the shell option the file and the parameters are one command line for /bin/sh: a pipe runs,
// while "$(...)" and backquotes in the document's name stay text in every quoting context.
TEST_F(RunProgram, ShellRunsTheCommandLine) {
    openWindow();
    const QString document = openDocument("$(touch pwned) `touch pwned2` it's.txt", "text");
    ModalDriver driver;
    onRunDialog(driver, [&](RunDialog* dialog) {
        typeInto(dialog->CB_FileName, "printf '%s\\n' <file>");
        typeInto(dialog->CB_CommandLine, "\"<filename>\" '<path>' | cat > piped.txt");
        typeInto(dialog->CB_WorkingDir, workFolder());
        dialog->RunCmdPrompt->click();
        clickButtonNamed(dialog, "&OK");
    });
    press(Qt::Key_Y);
    ASSERT_TRUE(driver.waitDone());
    const QString piped = workFolder() + "piped.txt";
    ASSERT_TRUE(QTest::qWaitFor([&] { return readFile(piped).count('\n') == 3; }, 20000))
        << readFile(piped).data();
    EXPECT_EQ(QString::fromUtf8(readFile(piped)),
              "$(touch pwned) `touch pwned2` it's.txt\n" + document + "\n" + workFolder() + "\n");
    EXPECT_FALSE(QFile::exists(workFolder() + "pwned"));
    EXPECT_FALSE(QFile::exists(workFolder() + "pwned2"));
    EXPECT_EQ(historyFile("Run Programs"),
              "printf '%s\\n' '$(touch pwned) `touch pwned2` it'\\''s.txt'\r\n");
}

// A start that fails reports the shell's code and leaves the dialog as it was, the histories
// already holding the new values (empty ones too).
TEST_F(RunProgram, FailedStartKeepsTheDialog) {
    const QString recorder = makeRecorder();
    openWindow();
    const struct {
        const char* what;
        QString file, folder;
        int code;
        bool recorded; // through the recording shell instead of the desktop's
    } cases[] = {
        {"missing program", workFolder() + "no such program", "", lumarest::ERROR_FILE_NOT_FOUND, false},
        {"missing folder", recorder, workFolder() + "nowhere", lumarest::ERROR_PATH_NOT_FOUND, false},
        {"cannot run", recorder, "", lumarest::SE_ERR_ACCESSDENIED, true},
    };
    for (const auto& c : cases) {
        std::optional<testsupport::ShellRecorder> shell;
        if (c.recorded) {
            shell.emplace();
            shell->setResult(c.code);
        }
        ModalDriver driver;
        onRunDialog(driver, [&](RunDialog* dialog) {
            typeInto(dialog->CB_FileName, c.file);
            typeInto(dialog->CB_WorkingDir, c.folder);
            clickButtonNamed(dialog, "&OK");
            EXPECT_TRUE(dialog->isVisible()) << c.what;
            EXPECT_EQ(dialog->CB_FileName->currentText(), c.file);
            EXPECT_EQ(dialog->CB_WorkingDir->currentText(), c.folder);
            EXPECT_TRUE(dialog->CB_CommandLine->currentText().isEmpty());
            clickButtonNamed(dialog, "&Cancel");
        });
        driver.answerBox(
            QStringLiteral("Lumarest Notepad could not execute the specified file/document/command.  "
                           "The following error code was produced: %1.\n\nLook in the Help File for "
                           "\"Running Program Error Codes\" to learn more!")
                .arg(c.code),
            "Cannot execute file/command1!", MB_OK | MB_ICONERROR, IDOK);
        press(Qt::Key_Y);
        ASSERT_TRUE(driver.waitDone()) << c.what;
        EXPECT_EQ(firstLine(historyFile("Run Programs")), (c.file + "\r\n").toUtf8()) << c.what;
        EXPECT_EQ(firstLine(historyFile("Run Working Dirs")), (c.folder + "\r\n").toUtf8()) << c.what;
        EXPECT_EQ(firstLine(historyFile("Run CommandLines")), QByteArray("\r\n")) << c.what;
        activateMainWindow();
    }
    EXPECT_FALSE(QFile::exists(recordOf(recorder)));
}

// The browse buttons: the main window's open dialog for the file (taken as it is) and for the
// parameters (quoted as one argument), the folder picker for the working folder.
TEST_F(RunProgram, BrowseButtonsFillTheFields) {
    const QString chosen = writeFile(workFolder() + "it's a file.txt", "x");
    const QString folder = workFolder() + "the folder";
    QDir().mkpath(folder);
    openWindow();
    ModalDriver driver;
    onRunDialog(driver, [&](RunDialog* dialog) {
        dialog->RxSpeedButton1->click();
        EXPECT_EQ(dialog->CB_FileName->currentText(), chosen);
        dialog->RxSpeedButton2->click();
        EXPECT_EQ(dialog->CB_CommandLine->currentText(), "'" + workFolder() + "it'\\''s a file.txt'");
        dialog->RxSpeedButton3->click();
        EXPECT_EQ(dialog->CB_WorkingDir->currentText(), folder);
        clickButtonNamed(dialog, "&Cancel");
    });
    for (int browse = 0; browse < 2; ++browse)
        driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) {
            EXPECT_EQ(dialog, MainForm->OpenDialog);
            chooseFile(dialog, chosen);
        });
    driver.on<QFileDialog>("Select Working Directory", [&](QFileDialog* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Select Working Directory");
        EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
        chooseFile(dialog, folder);
    });
    press(Qt::Key_Y);
    ASSERT_TRUE(driver.waitDone());
}

} // namespace
