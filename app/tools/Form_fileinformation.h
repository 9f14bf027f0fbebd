#pragma once
#include <QString>
#include <array>

#include "dialogs/Form_baseform.h"

class QDateTime;
class QGroupBox;
class QLabel;
class QLineEdit;

// "File Information": the document's state, characters and lines and, for a document with a
// file, its name, folder, file class, dates and the desktop's icon for its type.
class TFileInformation : public TBaseForm {
    Q_OBJECT
public:
    explicit TFileInformation(QWidget* Owner);

    QGroupBox* GroupBox1;
    QLineEdit* fd_filename;
    QLineEdit* fd_directory;
    QLineEdit* fd_fileclass;
    QLineEdit* fd_num;
    QLineEdit* fd_lines;
    QLineEdit* fd_saved;
    QLabel* file_icon;
    QGroupBox* GroupBox2;
    QLineEdit* dd_opened;
    QLineEdit* dd_modified;
    QLineEdit* dd_created;
    TLumarestButton* LumarestButton1; // "&Close"

    void FormCreate(QObject* Sender);

private:
    void widenForStateTexts();
};

// The date fields in the order the date routine fills them: last opened, last modified, created.
extern std::array<QLineEdit*, 3> FileDateEdits;

void ShowDocumentDetails(TFileInformation* Dialog);
void ShowFileDetails(TFileInformation* Dialog);
void ShowFileDates(TFileInformation* Dialog);
void ShowFileIcon(TFileInformation* Dialog);

// A date as the dialog writes it: the day, the month's name and the year of the calendar date in
// Coordinated Universal Time ("7 Auguest 2002").
QString FileDateText(const QDateTime& time);

extern TFileInformation* FileInformation;
