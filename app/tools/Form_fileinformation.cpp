/*
 * Builds the File Information dialog and fills it from the current document and its file. The
 * constructor lays out fixed-position fields. It then widens the state field and the parts beside
 * it to fit the longest state text, records the three date fields in FileDateEdits, and calls
 * FormCreate. FormCreate always fills the state, character and line fields. It goes on to the
 * name, folder, class, dates and icon only when the current file name is non-empty. Otherwise the
 * six file and date fields show a no-information text. ShowFileDates writes through the global
 * FileDateEdits rather than through its Dialog argument, so that array must be set before
 * FormCreate runs.
 */
#include "tools/Form_fileinformation.h"

#include <QDateTime>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>
#include <algorithm>

#include "Unit_tools.h"
#include "platform/AccessibleNames.h"
#include "platform/FileTimes.h"
#include "platform/FileTypeIcon.h"
#include "platform/RichEdit.h"
#include "tools/ToolDialogParts.h"

TFileInformation* FileInformation = nullptr;
// Reassigned by each constructor before its FormCreate, so it holds the fields of the most
// recently built dialog; the index order is opened, modified, created.
std::array<QLineEdit*, 3> FileDateEdits{};

namespace {

// Indexed by the month minus one in FileDateText, so entry 0 is month 1.
const char* const kMonthNames[12] = {"January", "Febuary", "March",     "April",   "May",      "June",
                                     "July",    "Auguest", "September", "October", "November", "December"};
const QString kNoInformation = QStringLiteral("No information is avilable for this field!");
const QString kNoFileTime = QStringLiteral("The file time could not be gotten!");
const QString kSavedText = QStringLiteral("Saved!");
const QString kUnsavedText = QStringLiteral("Unsaved!");
const QString kNotUpToDateText = QStringLiteral("Not Up-To-Date!");

// A labelled field of the dialog: read-only in the button-face colours unless it may be edited.
QLineEdit* addField(QWidget* parent, const char* name, const QString& label, int labelLeft, int left,
                    int top, int width, bool readOnly = true) {
    QLabel* caption = tools::placeLabel(label, parent, labelLeft, top + 3);
    QLineEdit* field = tools::placeEdit(parent, left, top, width);
    field->setObjectName(QLatin1String(name));
    // The field takes its accessible name from its caption.
    lumarest::nameAfterLabel(field, caption);
    field->setReadOnly(readOnly);
    // Every field gets the button-face colours, the editable fd_lines too; readOnly only decides
    // whether the text can be changed.
    tools::setEditColours(field, clBtnFace, tools::clBtnText);
    return field;
}

// The width a one-line field needs to show a text whole: the text, the caret, the two pixels the
// field keeps at each side of them, and the field's frame.
int fieldWidthFor(const QLineEdit* field, const QString& text) {
    // The option describes the field as it stands, so the style sizes the frame for this very
    // field; a frameless field counts no frame line.
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.rect = field->rect();
    frame.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
    const QMargins margins = field->textMargins();
    // The text's advance, one pixel for the caret and two pixels at each side: a text 80 pixels
    // wide with no margins needs 85 before the style adds the frame.
    const int contents =
        field->fontMetrics().horizontalAdvance(text) + 1 + 2 * 2 + margins.left() + margins.right();
    return field->style()
        ->sizeFromContents(QStyle::CT_LineEdit, &frame, QSize(contents, field->height()), field)
        .width();
}

} // namespace

// The date is taken after converting to UTC, so it can differ from the local date: 00:30 on 8
// August at UTC+2 is 22:30 UTC on 7 August. The day is not padded ("7"), and the year is padded to
// four digits with zeros (987 gives "0987").
QString FileDateText(const QDateTime& time) {
    const QDate date = time.toUTC().date();
    return QStringLiteral("%1 %2 %3")
        .arg(date.day())
        .arg(QLatin1String(kMonthNames[date.month() - 1]))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

TFileInformation::TFileInformation(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("File Information"),
                QStringLiteral("Displays information about the document and file."), 367, 346) {
    GroupBox1 = new QGroupBox(QStringLiteral("File details:"), this);
    GroupBox1->setGeometry(12, 68, 345, 133);
    fd_filename = addField(GroupBox1, "fd_filename", QStringLiteral("File Name: "), 8, 100, 16, 237);
    fd_directory = addField(GroupBox1, "fd_directory", QStringLiteral("Directory: "), 8, 100, 44, 237);
    fd_fileclass =
        addField(GroupBox1, "fd_fileclass", QStringLiteral("File Class Details: "), 8, 100, 72, 237);
    fd_num = addField(GroupBox1, "fd_num", QStringLiteral("Charactors: "), 8, 72, 104, 65);
    fd_lines = addField(GroupBox1, "fd_lines", QStringLiteral("Lines: "), 142, 176, 104, 65, false);
    fd_saved = addField(GroupBox1, "fd_saved", QStringLiteral("Saved:"), 250, 288, 104, 45);

    file_icon = new QLabel(this);
    file_icon->setObjectName(QStringLiteral("file_icon"));
    file_icon->setGeometry(16, 208, 41, 41);
    file_icon->setAlignment(Qt::AlignCenter);
    file_icon->setPixmap(QPixmap(QStringLiteral(":/tools/document.png")));

    GroupBox2 = new QGroupBox(QStringLiteral("Date Details:"), this);
    GroupBox2->setGeometry(64, 204, 293, 105);
    dd_opened = addField(GroupBox2, "dd_opened", QStringLiteral("Last opened: "), 8, 84, 18, 201);
    dd_modified = addField(GroupBox2, "dd_modified", QStringLiteral("Last Modified: "), 8, 84, 46, 201);
    dd_created = addField(GroupBox2, "dd_created", QStringLiteral("Created: "), 8, 84, 74, 201);

    LumarestButton1 = new TLumarestButton(this);
    LumarestButton1->setText(QStringLiteral("&Close"));
    LumarestButton1->setGeometry(278, 316, 80, 23);
    LumarestButton1->setDefault(true);
    LumarestButton1->setCancel(true);
    LumarestButton1->setModalResult(mrOk);

    // The widths depend only on the three fixed state texts and the field's font and style, not on
    // the document, so this can run before anything is filled in.
    widenForStateTexts();
    // Must come before FormCreate, since ShowFileDates, reached from it, writes only through this
    // array.
    FileDateEdits = {dd_opened, dd_modified, dd_created};
    FormCreate(this);
}

void TFileInformation::widenForStateTexts() {
    // The designed 45 pixels of "Saved:" hold "Saved!" but not "Not Up-To-Date!": the field takes
    // the width of its longest text, and the dialog grows to the right by as much, its right-hand
    // parts keeping their place against the right edge.
    int needed = fd_saved->width();
    for (const QString& text : {kSavedText, kUnsavedText, kNotUpToDateText})
        needed = std::max(needed, fieldWidthFor(fd_saved, text));
    // For example, if "Not Up-To-Date!" needs 98 pixels, grow is 53. fd_saved becomes 98 wide with
    // its left edge unchanged. The two group boxes and their long fields grow by 53, the Close
    // button moves 53 to the right, and the dialog grows by 53. fd_num, fd_lines and the icon lie
    // to the left and stay as they are.
    const int grow = needed - fd_saved->width();
    // Fields never shrink: when the designed width already fits every text, nothing changes.
    if (grow <= 0) return;
    fd_saved->resize(needed, fd_saved->height());
    for (QWidget* stretched :
         std::initializer_list<QWidget*>{GroupBox1, fd_filename, fd_directory, fd_fileclass, GroupBox2,
                                         dd_opened, dd_modified, dd_created})
        stretched->resize(stretched->width() + grow, stretched->height());
    LumarestButton1->move(LumarestButton1->x() + grow, LumarestButton1->y());
    resize(width() + grow, height());
}

void TFileInformation::FormCreate(QObject*) {
    ShowDocumentDetails(this);
    if (!GetCurrentFileName().isEmpty()) {
        ShowFileDetails(this);
        ShowFileDates(this);
        ShowFileIcon(this);
        return;
    }
    // Without a file name, the state, character and line fields keep the document's values and the
    // icon keeps the built-in document picture.
    for (QLineEdit* field : {fd_filename, fd_directory, fd_fileclass, dd_opened, dd_modified, dd_created})
        field->setText(kNoInformation);
}

void ShowDocumentDetails(TFileInformation* Dialog) {
    // Any state other than saved or unsaved shows "Not Up-To-Date!".
    switch (GetDocumentState()) {
    case DocumentSaved:
        Dialog->fd_saved->setText(kSavedText);
        break;
    case DocumentUnsaved:
        Dialog->fd_saved->setText(kUnsavedText);
        break;
    default:
        Dialog->fd_saved->setText(kNotUpToDateText);
        break;
    }
    lumarest::RichEdit* editor = GetEditor();
    Dialog->fd_num->setText(QString::number(editor->textLength()));
    Dialog->fd_lines->setText(QString::number(editor->displayLineCount()));
}

void ShowFileDetails(TFileInformation* Dialog) {
    const QString fileName = GetCurrentFileName();
    const QFileInfo file(fileName);
    Dialog->fd_filename->setText(file.fileName());
    // For a file in the root folder, absolutePath already ends in "/" and gets no second one;
    // "/home/a/b.txt" gives "/home/a/".
    QString folder = file.absolutePath();
    if (!folder.endsWith('/')) folder += '/';
    Dialog->fd_directory->setText(folder);
    Dialog->fd_fileclass->setText(GetFileClassDescription(fileName));
}

void ShowFileDates(TFileInformation* Dialog) {
    const std::optional<lumarest::FileTimes> times = lumarest::readFileTimes(GetCurrentFileName());
    // When the times cannot be read at all, every date field says so, the creation field included.
    if (!times) {
        for (QLineEdit* field : FileDateEdits)
            field->setText(kNoFileTime);
        return;
    }
    // Slot 0, "Last opened", shows the last access time, and slot 1 shows the last write time.
    FileDateEdits[0]->setText(FileDateText(times->lastAccess));
    FileDateEdits[1]->setText(FileDateText(times->lastWrite));
    // A file system without birth times cannot tell when the file was made.
    FileDateEdits[2]->setText(times->creation ? FileDateText(*times->creation) : kNoFileTime);
}

void ShowFileIcon(TFileInformation* Dialog) {
    const QIcon icon = lumarest::fileTypeIcon(GetCurrentFileName());
    // A null icon leaves the built-in document picture; any other icon is drawn at 32 by 32,
    // centred in the 41-pixel label.
    if (!icon.isNull()) Dialog->file_icon->setPixmap(icon.pixmap(32, 32));
}
