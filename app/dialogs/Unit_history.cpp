/*
 * Opens, edits and saves the most-recent-first lists kept under the history folder. A failed read
 * leaves the list empty and a failed write returns false, and each failure first shows an error
 * box.
 */
#include "dialogs/Unit_history.h"

#include <QFileInfo>

#include "platform/MessageBox.h"
#include "platform/ProgramPath.h"

_History* OpenHistory(const QString& name) {
    auto* history = new _History;
    history->FileName = GetProgramPath("Data/History/" + name + ".u");
    if (QFileInfo::exists(history->FileName)) {
        // FileLoaded stays false when no file exists, so it tells a list read from disk apart from
        // a new one.
        history->FileLoaded = history->loadFromFile(history->FileName);
        if (!history->FileLoaded) {
            history->clear();
            ShowMessageBox("Lumarest Notepad could not load the history file.  Please make sure Lumarest "
                           "Notepad is installed and try again!",
                           "Cannot load history!", MB_OK | MB_ICONERROR);
        }
    }
    return history;
}

void _History::AddItem(const QString& text) {
    // Entries are file names, commands and folders, whose letter case tells them apart here:
    // "/x/Notes.txt" is not "/x/notes.txt".
    const auto index = indexOf(text);
    // Removing first keeps each entry only once: adding "b" to [a, b, c] gives [b, a, c].
    if (index >= 0) removeAt(index);
    insert(0, text);
}

void _History::ClearItems() {
    clear();
}

bool _History::SaveHistory() {
    if (saveToFile(FileName)) return true;
    ShowMessageBox("The History File could not be updated.  Please make sure there are no other Lumarest "
                   "Notepad's using the history and try again!",
                   "Cannot update history!", MB_OK | MB_ICONERROR);
    return false;
}
