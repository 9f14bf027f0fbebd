#pragma once
#include <QStringList>

#include "Lumarestlist.h"
#include "dialogs/Unit_history.h"
#include "platform/IniFile.h"

// The program's entry point, callable in-process so tests can drive a whole start and read its
// exit code: 0 after a normal run, -1 when a required data file cannot be loaded.
int LumarestMain(int argc, char** argv);

// Like an installer, starts a user's empty settings store from "Data/Initial Settings.reg" beside
// the program (the program itself writes no default settings). Does nothing once a store exists,
// but a store found damaged later in the run starts again from the same file.
void InstallInitialSettings();

// Start-up steps, each true on success.
bool LoadMenuLists();
bool LoadHistories();
bool OpenEmailAccountsIni();
// Opens the file named by the first argument, unless it is empty or begins with "-".
void OpenCommandLineFile();
// Acts on the switches "-print" (the Print command) and then "-openfile" (the open dialog), each at
// most once however often it is given.
void HandleCommandLineSwitches();
// The tool windows QuickText, WinampBar and ProjectManager, made hidden after the main window and
// kept for the whole run; freed in the reverse order.
void CreateToolWindows();
void FreeToolWindows();

// Program-wide objects created at start-up and kept until the process ends.
extern TLumarestList* OpenWithList;
extern TLumarestList* MyToolsList;
extern _History* FileHistory;
extern _History* RunProgramsHistory;
extern _History* RunCommandLinesHistory;
extern _History* RunWorkingDirsHistory;
extern lumarest::IniFile* EmailAccountsIni;

// The program's command-line arguments after its own name, as the start-up received them (Qt's own
// options taken out), every byte kept: a name that is not UTF-8 names its file.
QStringList ProgramArguments();
