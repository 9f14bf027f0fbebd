#pragma once
#include <QString>

#include "platform/StringList.h"

// A most-recent-first list of entries bound to a file in "Data/History/"; entry 0 is the newest.
class _History : public lumarest::StringList {
public:
    QString FileName;
    bool FileLoaded = false;

    // Removes the first entry equal to the text (letter case counts), then inserts the text at the
    // top. Does not save.
    void AddItem(const QString& text);
    // Removes all entries. Does not save.
    void ClearItems();
    // Writes every entry to the file; on failure shows "Cannot update history!" and returns false.
    bool SaveHistory();
};

// A new history bound to "Data/History/<name>.u", read from its file when that exists. A file that
// exists but cannot be read shows "Cannot load history!" and leaves the history empty.
_History* OpenHistory(const QString& name);
