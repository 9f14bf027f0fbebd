#pragma once
#include <QString>
#include <QStringList>

namespace lumarest {

// The desktop shell's execute operation, in the Windows convention: a verb ("open" or "find") on a
// file, folder or web address. Results are Windows codes: a value over 32 is success, 32 or less
// an error code.
//
// "open": a web address ("https://...", "mailto:...") or a document or folder opens in the
// desktop's application for it; a program (an executable file, a bare name found on the PATH) is
// started with the argument list in the working folder (empty: this program's own). A bare name
// (no "/" in it) is looked for in the PATH's absolute folders only, never in the current or the
// working folder. The arguments go to the program as they are, one by one: nothing is ever run
// through a command interpreter.
// The Windows programs asked for by name ("notepad.exe", "calc.exe", ...) start the desktop's
// program for the same work, the first of its kind installed; "explorer.exe" opens the home folder
// in the desktop's file manager.
// "find": the desktop's file browser on a folder, where its search finds files and folders.
enum ShellResult {
    SE_ERR_OOM = 0,           // the system could not start anything at all
    ERROR_FILE_NOT_FOUND = 2, // no such file, program or address
    ERROR_PATH_NOT_FOUND = 3, // no such working folder, or the folder to search is missing
    SE_ERR_ACCESSDENIED = 5,  // the program exists but could not be started
    SE_ERR_NOASSOC = 31,      // no application for the document, or an unknown verb
    ShellSucceeded = 42,      // any value over 32 means success
};

inline bool shellSucceeded(int result) {
    return result > 32;
}

// The seam between the program and the desktop: everything the program starts or opens goes
// through the installed shell. The real one talks to the desktop; tests install a recorder.
class Shell {
public:
    virtual ~Shell();
    // The execute operation. An empty working folder means this program's current folder.
    virtual int execute(const QString& verb, const QString& file, const QStringList& arguments,
                        const QString& workingFolder) = 0;
};

// The desktop's own shell (QDesktopServices for documents and addresses, a detached QProcess for
// programs).
class DesktopShell : public Shell {
public:
    int execute(const QString& verb, const QString& file, const QStringList& arguments,
                const QString& workingFolder) override;
};

// The shell in use: the desktop's own unless another is installed.
Shell& currentShell();
// Installs a shell (tests install a recorder); nullptr puts the desktop's own back. The caller keeps
// ownership and must uninstall it before it is destroyed.
void installShell(Shell* shell);

// The verbs through the installed shell.
// Opens a document, folder or web address; starts a program without arguments.
int shellOpen(const QString& fileOrAddress);
// Starts a program (or opens a document) with an argument list, in a working folder.
int shellStart(const QString& program, const QStringList& arguments,
               const QString& workingFolder = QString());
// The desktop's search on a folder.
int shellFind(const QString& folder);

} // namespace lumarest
