#pragma once
#include <QString>
#include <QStringList>

// The program's file class and the file extensions given to it, in the registry (HKEY_CLASSES_ROOT,
// read by the program's own look-ups) and on the desktop (platform/DesktopDefaults). Each
// operation changes both or, when either fails, neither, and says whether it succeeded; the
// caller reports.

extern const char* const FileClassName;        // "Lumarest.Notepad.File.Class"
extern const char* const FileClassDescription; // "Lumarest Notepad Documents and Projects"

// The class's description, open command and icon in the registry, and its desktop entry starting
// the program.
bool WriteFileClass(const QString& program);
// The open command of the class: the program and the file argument, each between double quotes
// as a Windows command line quotes them.
QString FileClassOpenCommand(const QString& program);

// Points the extension (".txt") at the class and makes the program its files' default
// application. previousClass gets the class the extension had: empty when its key had no default
// value or none that reads as text.
bool AssociateFileType(const QString& extension, QString& previousClass);
// Gives the extension back its previous class, and its files their earlier default application;
// the desktop types of the kept extensions stay with the program.
bool RevertFileType(const QString& extension, const QString& previousClass,
                    const QStringList& keptExtensions);

// Whether a text can name an extension: not only dots, and no blank, control character or one of
// \ / : * ? " < > | (it becomes a registry key and a file name).
bool IsUsableExtension(const QString& extension);
