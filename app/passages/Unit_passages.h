#pragma once
#include <QString>
#include <QStringList>

// Passages: named pieces of text, one plain-text file each ("<name>.psg") in the program's folder
// "Data/Passages/", which is installed with the program and never created by it. The text is kept
// in the system code page with CR LF after every line. The functions that return bool report
// their own failure and return false.

// Empties the list and fills it with the passages' names: every entry of the folder whose name
// ends in ".psg" (files and folders alike), in the file system's order.
void ListPassages(QStringList& List);
// Writes the passage, creating or replacing it. The text goes to a temporary file in the folder
// that replaces the passage only once it was written whole.
bool SavePassage(const QString& Name, const QString& Text);
// Reads the passage: its lines, each followed by CR LF. Text is unchanged on failure.
bool LoadPassage(const QString& Name, QString& Text);
bool PassageExists(const QString& Name);
// Deletes the passage's file (never a folder); true when it was deleted. Reports nothing.
bool DeletePassage(const QString& Name);
// The name of a passage file's passage: its file name without the last 4 characters.
QString PassageNameOfFile(const QString& FileName);
// The passage's file: the folder, the name as it is, ".psg".
QString PassageFileName(const QString& Name);
// Not empty, and none of \ / : " ? < > | in it, so no name leaves the folder.
bool IsValidPassageName(const QString& Name);
