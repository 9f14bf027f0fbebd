#pragma once
#include <QString>

// The program keeps its data in folders beside its own program file ("Data/", "CodeBase/").
// Paths given with Windows separators ("Data\\History\\") are accepted and turned into "/".

// The folder of the running program, ending in "/".
QString ProgramFolder();
// Tests point the program at a temporary copy of its data; an empty folder restores the real one.
void SetProgramFolder(const QString& folder);
// The program folder joined with a relative path.
QString GetProgramPath(const QString& relativePath);
// The full path of the running program file. A program folder set by SetProgramFolder holds the
// program under its own name, LumarestNotepad.
QString ProgramFilePath();
