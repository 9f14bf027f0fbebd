#include "LumarestNotepad.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <memory>

#include "Form_mainform.h"
#include "Unit_cmdlineswitchs.h"
#include "Unit_tools.h"
#include "bars/Form_quicktext.h"
#include "bars/Form_winampbar.h"
#include "platform/Application.h"
#include "platform/FileNames.h"
#include "platform/MessageBox.h"
#include "platform/NamedMutex.h"
#include "platform/ProgramPath.h"
#include "platform/Registry.h"
#include "platform/StringList.h"
#include "platform/UserFiles.h"
#include "projects/Form_projectmanager.h"

TLumarestList* OpenWithList = nullptr;
TLumarestList* MyToolsList = nullptr;
_History* FileHistory = nullptr;
_History* RunProgramsHistory = nullptr;
_History* RunCommandLinesHistory = nullptr;
_History* RunWorkingDirsHistory = nullptr;
lumarest::IniFile* EmailAccountsIni = nullptr;

namespace {
QStringList& arguments() {
    static QStringList value;
    return value;
}

template <typename T> void replaceObject(T*& object, T* newObject) {
    delete object; // only a second in-process start (tests) finds an old one
    object = newObject;
}

void showStartupFailure(const QString& text, const QString& caption) {
    ShowOwnerlessMessageBox(text, caption, MB_OK | MB_ICONERROR);
}

// Settings that cannot be read or locked would leave the program running on its defaults and losing
// every change without a word: said once, as the run starts.
void reportUnusableSettings() {
    const std::optional<lumarest::RegistryProblem> problem = lumarest::registryProblem();
    if (!problem) return;
    ShowMessageBox("Lumarest Notepad could not read or lock its settings: \"" + problem->file +
                       "\" could not be used (" + problem->reason +
                       ").  Lumarest Notepad will run with its default settings and will not keep any "
                       "change to them.\n\nPlease make sure that this file and its folder belong to you "
                       "and try again!",
                   "Cannot load settings!", MB_OK | MB_ICONERROR);
}
} // namespace

QStringList ProgramArguments() {
    return arguments();
}

void InstallInitialSettings() {
    const QString store = lumarest::registryFilePath();
    const QString initial = GetProgramPath("Data/Initial Settings.reg");
    lumarest::setInitialStoreFile(initial);
    if (QFileInfo::exists(store) || !QFileInfo::exists(initial)) return;
    QByteArray settings;
    // Private to the owner of the settings folder, also when root starts the program for a user.
    if (lumarest::readFileBytes(initial, settings))
        lumarest::writeUserFile(store, settings, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

bool LoadMenuLists() {
    replaceObject(OpenWithList, new TLumarestList);
    replaceObject(MyToolsList, new TLumarestList);
    return MyToolsList->LoadFromFile(GetProgramPath("Data/My Tools List.u")) &&
           OpenWithList->LoadFromFile(GetProgramPath("Data/Open With List.u"));
}

bool LoadHistories() {
    replaceObject(FileHistory, OpenHistory("History"));
    replaceObject(RunProgramsHistory, OpenHistory("Run Programs"));
    replaceObject(RunCommandLinesHistory, OpenHistory("Run CommandLines"));
    replaceObject(RunWorkingDirsHistory, OpenHistory("Run Working Dirs"));
    return FileHistory->FileLoaded && RunProgramsHistory->FileLoaded && RunCommandLinesHistory->FileLoaded &&
           RunWorkingDirsHistory->FileLoaded;
}

bool OpenEmailAccountsIni() {
    try {
        replaceObject(EmailAccountsIni, new lumarest::IniFile(GetProgramPath("Data/Email Accounts.u")));
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void CreateToolWindows() {
    // Tool windows of the main window: the desktop keeps them above it, and the program's own
    // dialogs come up above them.
    QuickText = new TQuickText(MainForm);
    WinampBar = new TWinampBar(MainForm);
    ProjectManager = new TProjectManager(MainForm);
}

void FreeToolWindows() {
    delete std::exchange(ProjectManager, nullptr);
    delete std::exchange(WinampBar, nullptr);
    delete std::exchange(QuickText, nullptr);
}

void OpenCommandLineFile() {
    const QStringList args = ProgramArguments();
    if (args.isEmpty() || args.first().isEmpty() || args.first().startsWith('-')) return;
    OpenDocumentFile(args.first()); // reports its own failure; the program goes on with an empty document
}

void HandleCommandLineSwitches() {
    const QStringList args = ProgramArguments();
    if (FindCmdLineSwitch(args, "print")) ExecuteSwitchAction(SwitchPrint);
    if (FindCmdLineSwitch(args, "openfile")) ExecuteSwitchAction(SwitchOpenFile);
}

int LumarestMain(int argc, char** argv) {
    std::unique_ptr<lumarest::Application> ownApp;
    if (!QApplication::instance()) ownApp = std::make_unique<lumarest::Application>(argc, argv);
    // The application has taken Qt's own options (-platform, -style, ...) out of argc and argv. The
    // rest are read from their bytes: QApplication::arguments() turns a byte that is not UTF-8 into
    // U+FFFD, and a file named in Latin-1 would not be found.
    arguments().clear();
    for (int i = 1; i < argc; ++i)
        arguments() << lumarest::fileNameFromNative(argv[i]);

    // Held for the run; whether another instance holds it too does not matter.
    static std::unique_ptr<lumarest::NamedMutex> mutex;
    mutex = std::make_unique<lumarest::NamedMutex>("LumarestNotepadMutexObject");

    if (!LoadMenuLists()) {
        showStartupFailure(
            "Lumarest Notepad was unable to load two important files.  Please make sure Lumarest "
            "Notepad is correcly installed and try again!",
            "Failure to load Lumarest Notepad!");
        return -1;
    }
    if (!LoadHistories()) {
        showStartupFailure(
            "Lumarest Notepad was unable to load the history manager and all of its required "
            "files that is uses.  Please make sure Lumarest Notepad is correctly installed and "
            "try again!",
            "Cannot start Lumarest Notepad!");
        return -1;
    }
    if (!OpenEmailAccountsIni()) {
        showStartupFailure("Some important Lumarest Notepad files could not be opened.  Please make sure "
                           "Lumarest Notepad is installed and try again!",
                           "Failure to load Lumarest Notepad!");
        return -1;
    }

    reportUnusableSettings();

    std::unique_ptr<TMainForm> mainForm;
    try {
        lumarest::setApplicationTitle("Lumarest Notepad Professional");
        QApplication::setWindowIcon(QIcon(":/frame/logo.png")); // every window shows the program's icon
        mainForm = std::make_unique<TMainForm>();
        MainForm = mainForm.get();
        CreateToolWindows();
        // Both before the window is first shown: a switch's dialog comes up on its own.
        OpenCommandLineFile();
        HandleCommandLineSwitches();
    } catch (const std::exception& error) {
        lumarest::showException(error);
        FreeToolWindows();
        MainForm = nullptr;
        return 0;
    }

    QEventLoop loop;
    QObject::connect(MainForm, &TMainForm::closed, &loop, &QEventLoop::quit);
    MainForm->show();
    loop.exec();
    // The windows go in the reverse order of their creation.
    FreeToolWindows();
    mainForm.reset();
    MainForm = nullptr;
    return 0;
}
