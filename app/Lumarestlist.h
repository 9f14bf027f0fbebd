#pragma once
#include <QString>

#include "platform/StringList.h"

// A list of "key:value" lines (the key is the text before the first colon) loaded from and saved
// to a list file. Keys are not unique; every lookup finds the first line with the key.
class TLumarestList {
public:
    TLumarestList();
    ~TLumarestList();
    TLumarestList(const TLumarestList&) = delete;
    TLumarestList& operator=(const TLumarestList&) = delete;

    lumarest::StringList* Items;

    // Replaces all lines with those of the file; false on any failure, the old lines then kept.
    bool LoadFromFile(const QString& path);
    // Writes all lines; false on any failure. Shows no message: callers report.
    bool SaveToFile(const QString& path) const;
    void AddItem(const QString& key, const QString& value);
    // Index of the first line whose key equals the key exactly (case-sensitive); -1 when none.
    int IndexOfKey(const QString& key) const;
    static QString KeyOf(const QString& line);
    // The index must exist (std::out_of_range otherwise), as for the other index operations.
    QString ValueAt(int index) const;
    QString ValueOfKey(const QString& key) const;
    void SetValueAt(int index, const QString& value);
    void DeleteItem(int index);
    // The keys of all lines in order, each followed by CR LF.
    QString GetKeys() const;

private:
    void checkIndex(int index) const;
};
