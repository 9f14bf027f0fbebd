#pragma once
#include <QString>
#include <QStringList>
#include <cstdint>

#include "platform/CodebaseInterface.h"

class TLumarestList;
namespace lumarest {
class DynamicLibrary;
}

// The codebase engine: the editor's side of the codebase plug-in interface. A codebase is a plug-in
// library (base name + ".cbp") with its definition file (base name + ".cbl") in the "CodeBase"
// folder beside the program; "Installed.u" there lists the installed ones as "display name:base
// name". At most one plug-in is loaded at a time. Everything runs on the user-interface thread.

// One answer of the plug-in: the text to insert and how many characters before the end of that
// text the caret is to stand.
struct TCodebaseData {
    QString Text;
    std::int32_t GoBack = 0;
};

// ---- Engine state, one for the process --------------------------------------------------------------
// The lines of "Installed.u"; created by LoadInstalledCodebases and kept for the whole run.
extern TLumarestList* InstalledCodebases;
// The lines of the active codebase's definition file; reloaded by every activation.
extern TLumarestList* CodebaseLibrary;
// The loaded plug-in library, or null.
extern lumarest::DynamicLibrary* CodebasePluginHandle;
// The stem of the loaded codebase (CodeBase folder + base name + ".cb"); empty when none is loaded.
extern QString CodebasePluginPath;
// The three functions bound in the loaded library; null when none is loaded.
extern TCodebaseSendMessage SendMessageEntry;
extern TCodebaseGetString GetStringEntry;
extern TCodebaseGetGoBackValue GetGoBackValueEntry;

// ---- Operations -----------------------------------------------------------------------------------------
// Creates the two lists and loads "Installed.u"; false when it cannot be read.
bool LoadInstalledCodebases();
// Activates the codebase of a base name: loads its library, binds the three functions and loads its
// definition file. A failure is shown in an ownerless box and leaves no codebase active.
bool LoadCodebasePlugin(const QString& baseName);
// Forgets the active codebase: frees its library and clears the three functions.
void UnloadCodebasePlugin();
// One request to the plug-in: the code, and on true its answer copied into data.
bool SendCodebaseMessage(std::uint32_t code, TCodebaseData& data);
// Replaces the items with the captions of the active codebase's definition, in file order.
void FillCodeBarItems(QStringList& items);
// The message code of a caption: the value of the first definition line with that caption as a
// decimal integer. Text that is no decimal integer throws lumarest::Exception.
int CodebaseItemCode(const QString& caption);
// Replaces the items with the display names of the installed codebases, in file order.
void ListInstalledCodebases(QStringList& items);
// The base name of the installed codebase with this display name.
QString InstalledCodebaseFile(const QString& displayName);
