#pragma once
#include <QString>

// The filters the main window's open and save dialogs start with, in the Windows filter form
// (description|patterns pairs, patterns separated by "; "). A window that puts a filter of its own
// on one of those dialogs puts these back when it is done.
extern const QString DefaultOpenFilter;
extern const QString DefaultSaveFilter;

// The program's build number: the about box shows it as its version, the update check compares
// it with the newest build.
constexpr int ProgramVersionNumber = 1190;
