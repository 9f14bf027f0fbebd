#pragma once
#include <QString>
#include <QStringList>

#include "Unit_strings.h"
#include "platform/FileWriter.h"  // WriteOutcome
#include "platform/MessageBox.h"  // ShowMessageBox, the program's one way to show a message
#include "platform/ProgramPath.h" // GetProgramPath, paths under the program folder

class QFileDialog;
namespace lumarest {
class RichEdit;
}

// The document layer: the one way to the editor and the current document from outside the main
// window. Free functions without state of their own; they work on the main window (MainForm): its
// editor MainCtrl, its open and save dialogs and its document fields CurrentFileName and FileSaved.
// Every operation that returns bool reports its own failure and returns false; a cancelled dialog
// is no failure and is not reported.

// Document states, as GetDocumentState returns them.
enum DocumentStateCode { DocumentSaved = 100, DocumentUnsaved = 200, DocumentNotUpToDate = 300 };

// ---- The editor and the document ----------------------------------------------------------------
lumarest::RichEdit* GetEditor();
// Replaces the selection with the text and puts the caret count characters before the end of the
// inserted text (at its end for 0), nothing selected. A position outside the text becomes its
// nearest end.
void InsertTextAtCaret(const QString& text, int count);
// The same with the text as the editor's bytes (RichEdit::textBytes), kept as they are.
void InsertBytesAtCaret(const QByteArray& text, int count);
int GetDocumentState();
QString GetCurrentFileName();
// The description of the file class of the name's extension; empty when unknown.
QString GetFileClassDescription(const QString& fileName);

// ---- Document operations -------------------------------------------------------------------------
bool NewDocument();
bool OpenDocumentFile(const QString& fileName);
bool OpenDocumentWithDialog();
bool QuerySaveChanges();
bool SaveDocument();
bool SaveDocumentAs();
bool SaveDocumentToFile(const QString& fileName);
void SetCurrentFile(const QString& fileName);
bool CreateBackup();

// The editor's whole text loaded from or saved to a file by the document rules (the format from the
// extension and the Unicode mode, the retry in the other format when reading), with nothing else of
// the document changed and nothing shown. The file commands that load a template or save a copy use
// them. A save replaces the file only once it was written whole, or writes it in place with its old
// content kept aside (see lumarest::replaceFileContent).
bool loadEditorFromFile(const QString& fileName);
lumarest::WriteOutcome saveEditorToFile(const QString& fileName);
// Tells the user that an in-place write failed half way: the file may be damaged, its old content
// is kept in keptCopy.
void reportDamagedFile(const QString& fileName, const QString& keptCopy);
// Tells the user why a file that could be written was left as it was, where the writer says more
// than that it failed (the old content could not be kept aside, another save was writing it). False,
// and nothing shown, for any other failure: the caller reports it.
bool reportWriteRefusal(const QString& fileName, const lumarest::WriteOutcome& outcome);

// ---- Plain text files (always 8-bit text, CR LF after every line) ---------------------------------
// The text is bytes as they are in the file, in whatever code page it is written.
bool LoadTextFile(const QString& fileName, QByteArray& text);
bool SaveTextFile(const QString& fileName, const QByteArray& text);

// ---- The main window's open and save dialogs, lent to other windows ------------------------------
bool ExecuteOpenDialog();
bool ExecuteSaveDialog();
QString GetOpenDialogFileName();
QString GetSaveDialogFileName();
// Filters in the Windows form ("Text Files|*.txt; *.me|All Files|*.*").
void SetOpenDialogFilter(const QString& filter);
void SetSaveDialogFilter(const QString& filter);
// Extensions without the dot; empty for none.
void SetOpenDialogDefaultExt(const QString& ext);
void SetSaveDialogDefaultExt(const QString& ext);
void SetSaveDialogFileName(const QString& name);

// A Windows filter text as the file dialog's name filters: one "Description (patterns)" entry per
// pair; "*.*" (every file on Windows) becomes "*".
QStringList nameFiltersFromWindowsFilter(const QString& filter);
// Gives a file dialog of the main window its places bar: the desktop's own places when inheritFromOS
// is true, otherwise "Desktop", "My Computer", "My Documents" and "User Area" (userAreaFolder) with
// the icons 2, 0, 1 and 3 of the icon file "dialog.u" beside the program (an icon file with one
// image per icon). The user cannot edit it. The program's places ride on the dialog's property
// "places" as {url, caption, icon} maps.
void SetFileDialogPlaces(QFileDialog* dialog, bool inheritFromOS, const QString& userAreaFolder);
