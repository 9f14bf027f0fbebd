#include <gtest/gtest.h>

#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QRegularExpression>

#include <csignal>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "StartupSupport.h"
#include "platform/MessageBox.h"
#include "platform/RecentDocuments.h"
#include "platform/RichEdit.h"
#include "support/MainWindowFixture.h"
#include "support/ModalDriver.h"
#include "support/NativeFiles.h"

namespace {

using startup_test::closeMainWindowWhenShown;
using startup_test::startProgram;
using startup_test::startProgramWithBytes;
using testsupport::nativeEntries;
using testsupport::readNative;
using testsupport::writeNative;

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

// A file named in Latin-1, as any Linux folder may hold, given as a full name and as a name in the
// folder the program starts in; the user adds a word and presses Ctrl+S. Would catch the name read
// as text (its byte turned into U+FFFD: "could not load it"), a relative name made absolute through
// Qt's file classes (the save then makes a second file under another name), and the history or the
// desktop's recent list naming another file.
TEST_F(CommandLineTest, LatinOneNameOpensAndSavesTheSameFile) {
    workInWorkFolder();
    const QByteArray folder = QFile::encodeName(workFolder());
    const QByteArray name = "caf\xe9.txt";
    const struct {
        const char* what;
        QByteArray argument;
    } cases[] = {{"full name", folder + name}, {"name in the current folder", name}};
    const testsupport::RemovedAtEnd removed(folder + name);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(writeNative(folder + name, "latin text"));
        QFile::remove(lumarest::recentDocumentsFile());
        QString shown;
        closeMainWindowWhenShown([&shown](TMainForm*) {
            shown = editor()->text();
            if (shown != "latin text") return; // nothing to save: the window closes without a question
            type("more ");
            press(Qt::Key_S);
        });
        testsupport::ModalDriver noMessage; // a box on the way ("could not load it") fails the test
        EXPECT_EQ(startProgramWithBytes({c.argument}), 0);
        EXPECT_EQ(shown, "latin text");
        EXPECT_EQ(readNative(folder + name), "more latin text");
        EXPECT_EQ(nativeEntries(folder), QList<QByteArray>{name});
        EXPECT_TRUE(readFile(programPath("Data/History/History.u")).startsWith(folder + name + "\r\n"));
        const QByteArray recent = readFile(lumarest::recentDocumentsFile());
        EXPECT_TRUE(recent.contains("/caf%E9.txt\"")) << recent.data();
    }
}

// The program itself, started as a shell starts it, with options of Qt's own before the name. Would
// catch the name taken from QApplication::arguments() (U+FFFD) or the arguments counted before Qt
// took its options out ("-platform" taken as the file). The opened file's full name in the file
// history shows the open.
TEST_F(CommandLineTest, TheProgramTakesTheNameAfterQtsOwnOptions) {
    for (const char* file : {"LumarestNotepad", "liblumarest_platform.so"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(LUMAREST_BIN_DIR "/") + file, programPath(file))) << file;
    const QByteArray document = QFile::encodeName(workFolder()) + "caf\xe9.txt";
    const testsupport::RemovedAtEnd removed(document);
    ASSERT_TRUE(writeNative(document, "latin text"));
    QList<QByteArray> arguments{QFile::encodeName(programPath("LumarestNotepad")),
                                "-platform",
                                "offscreen",
                                "-style",
                                "Fusion",
                                document};
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    ASSERT_EQ(::posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ), 0);
    const QString history = programPath("Data/History/History.u");
    const bool opened = QTest::qWaitFor([&] { return readFile(history) == document + "\r\n"; }, 30000);
    ::kill(child, SIGKILL); // the window stays open until the user closes it
    ::waitpid(child, nullptr, 0);
    EXPECT_TRUE(opened) << "history: " << readFile(history).toStdString();
}

} // namespace
