#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRegularExpression>

#include "StartupSupport.h"
#include "platform/MessageBox.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"

namespace {

using startup_test::closeMainWindowWhenShown;
using startup_test::startProgram;

// The windows a start can show before its main window, in the order they must come.
enum class Shown { PrintDialog, EmptyNotice, OpenDialog };

struct CommandLineCase {
    const char* what;
    QStringList arguments; // "DOC" stands for the document's full name, "ODD" for the odd one's
    const char* opened;    // the same stand-ins; empty: nothing opened
    std::vector<Shown> shown;
};

class CommandLineTest : public testsupport::MainWindowFixture {
protected:
    // Runs the program on the arguments, cancelling each window the case expects and checking
    // that the main window is still hidden under it. Returns the document the main window shows.
    QString run(const QStringList& arguments, const std::vector<Shown>& shown) {
        testsupport::ModalDriver driver;
        for (Shown window : shown) {
            switch (window) {
            case Shown::PrintDialog:
                driver.on<QPrintDialog>("print dialog", [](QPrintDialog* dialog) {
                    EXPECT_FALSE(MainForm->isVisible());
                    dialog->reject();
                });
                break;
            case Shown::EmptyNotice:
                driver.on<QMessageBox>("empty notice", [](QMessageBox* box) {
                    EXPECT_FALSE(MainForm->isVisible());
                    EXPECT_EQ(box->windowTitle(), "File empty!");
                    EXPECT_EQ(box->text(), "The file is empty so Lumarest Notepad won't print it!");
                    lumarest::pressMessageBoxButton(*box, IDOK);
                });
                break;
            case Shown::OpenDialog:
                driver.on<QFileDialog>("open dialog", [](QFileDialog* dialog) {
                    EXPECT_FALSE(MainForm->isVisible());
                    EXPECT_EQ(dialog, MainForm->OpenDialog);
                    dialog->reject();
                });
                break;
            }
        }
        QString opened = "?";
        closeMainWindowWhenShown([&opened](TMainForm* window) { opened = window->CurrentFileName; });
        EXPECT_EQ(startProgram(arguments), 0);
        EXPECT_TRUE(driver.done());
        return opened;
    }
};

// Would catch: a switch taken as a file name, "/print" or "--print" counted, a repeated switch
// acting twice, the actions in the wrong order or after the window is shown, an odd file name
// split, unquoted or run through a shell, or a leading "-" name opened.
TEST_F(CommandLineTest, FirstArgumentAndSwitchesAsTheStartGetsThem) {
    workInWorkFolder();
    const QString document = writeFile(workFolder() + "a.txt", "some text");
    const QString odd = writeFile(workFolder() + "my \"odd\"; $(touch hacked) name.txt", "odd text");
    writeFile(workFolder() + "-nosuch", "a file named like a switch");
    const CommandLineCase cases[] = {
        {"file then print", {"DOC", "-print"}, "DOC", {Shown::PrintDialog}},
        {"print alone", {"-print"}, "", {Shown::EmptyNotice}},
        {"openfile alone", {"-openfile"}, "", {Shown::OpenDialog}},
        {"print before openfile",
         {"DOC", "-OpenFile", "-print"},
         "DOC",
         {Shown::PrintDialog, Shown::OpenDialog}},
        {"switch name first, any case", {"-PRINT", "DOC"}, "", {Shown::EmptyNotice}},
        {"unknown switch first", {"-nosuch", "DOC"}, "", {}},
        {"empty first argument", {"", "-x"}, "", {}},
        {"odd name", {"ODD"}, "ODD", {}},
        {"repeated switch", {"ODD", "-print", "-Print", "-PRINT"}, "ODD", {Shown::PrintDialog}},
        {"slash and double dash", {"DOC", "/print", "--print", "/openfile", "--openfile"}, "DOC", {}},
    };
    for (const CommandLineCase& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList arguments = c.arguments;
        arguments.replaceInStrings(QRegularExpression("^DOC$"), document);
        arguments.replaceInStrings(QRegularExpression("^ODD$"), odd);
        const QString expected = QString(c.opened) == "DOC"   ? document
                                 : QString(c.opened) == "ODD" ? odd
                                                              : "";
        EXPECT_EQ(run(arguments, c.shown), expected);
    }
    EXPECT_FALSE(QFile::exists(workFolder() + "hacked"));
}

// Would catch: the open switch showing the dialog without opening what the user picks there.
TEST_F(CommandLineTest, OpenFileSwitchOpensTheChosenDocument) {
    const QString document = writeFile(workFolder() + "chosen.txt", "chosen text");
    testsupport::ModalDriver driver;
    driver.on<QFileDialog>("open dialog", [&](QFileDialog* dialog) { chooseFile(dialog, document); });
    QString opened, shown;
    closeMainWindowWhenShown([&](TMainForm* window) {
        opened = window->CurrentFileName;
        shown = window->MainCtrl->text();
    });
    EXPECT_EQ(startProgram({"-openfile"}), 0);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_EQ(opened, document);
    EXPECT_EQ(shown, "chosen text");
}

} // namespace
