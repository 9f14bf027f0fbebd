/*
 * Keeps passages as files in one folder under the program path. PassageFileName maps a name to its
 * file and PassageNameOfFile maps it back. Saving and loading go through lumarest::StringList and
 * show a message box on failure.
 */
#include "passages/Unit_passages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "Unit_tools.h"
#include "platform/StringList.h"

namespace {

const QString kPassageFolder = QStringLiteral("Data/Passages/");
const QString kPassageExtension = QStringLiteral(".psg");

} // namespace

void ListPassages(QStringList& List) {
    List.clear();
    const QDir folder(GetProgramPath(kPassageFolder));
    // Hidden and system entries are listed too; "." and ".." are left out, and the order is the
    // file system's.
    const QStringList entries = folder.entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
    // Only names ending exactly in ".psg": "abc.PSG" would name a file that PassageFileName never
    // reaches.
    for (const QString& entry : entries)
        if (entry.endsWith(kPassageExtension, Qt::CaseSensitive)) List << PassageNameOfFile(entry);
}

bool SavePassage(const QString& Name, const QString& Text) {
    lumarest::StringList lines;
    lines.setText(Text);
    // True only when saveToFile succeeded; the message box appears only on failure.
    if (lines.saveToFile(PassageFileName(Name))) return true;
    ShowMessageBox(
        "Lumarest Notepad could not create your passage.  Possibly the file name is invalid, a "
        "passage with this name already exists and is being used or your out of disk space.  Please "
        "check your options and try again!",
        "Cannot create passage!", MB_OK | MB_ICONERROR);
    return false;
}

bool LoadPassage(const QString& Name, QString& Text) {
    lumarest::StringList lines;
    // Text is assigned only after a successful load, so a failed one leaves it as the caller had
    // it.
    if (!lines.loadFromFile(PassageFileName(Name))) {
        ShowMessageBox(
            "Lumarest Notepad could not load this passage.  Make sure the file is not being used by "
            "another programme, you have enough memoary to open the file and try again!",
            "Cannot open passage!", MB_OK | MB_ICONERROR);
        return false;
    }
    Text = lines.text();
    return true;
}

bool PassageExists(const QString& Name) {
    return QFileInfo::exists(PassageFileName(Name));
}

bool DeletePassage(const QString& Name) {
    // QFile::remove never removes a folder, let alone what is inside one.
    return QFile::remove(PassageFileName(Name));
}

QString PassageNameOfFile(const QString& FileName) {
    const QString name = QFileInfo(FileName).fileName();
    // "Notes.psg" gives "Notes". The max makes a name shorter than 4 characters give the empty
    // text instead of a negative count.
    return name.left(std::max<qsizetype>(0, name.size() - 4));
}

QString PassageFileName(const QString& Name) {
    // The name is added after the folder's path is made, so nothing in it is taken as a separator.
    return GetProgramPath(kPassageFolder) + Name + kPassageExtension;
}

bool IsValidPassageName(const QString& Name) {
    static const QString forbidden = QStringLiteral("\\/:\"?<>|");
    // The empty name is refused before the loop, which would otherwise find nothing forbidden in
    // it.
    if (Name.isEmpty()) return false;
    for (const QChar c : Name)
        if (forbidden.contains(c)) return false;
    return true;
}
