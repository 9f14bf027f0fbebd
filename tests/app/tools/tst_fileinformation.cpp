// "File Information" from the Tools menu and Ctrl+M, on unnamed, named and deleted documents.
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMimeDatabase>
#include <QStyle>
#include <QStyleOptionFrame>
#include <ctime>
#include <utime.h>

#include "ToolsFixture.h"
#include "tools/Form_fileinformation.h"

using testsupport::ModalDriver;
using namespace toolstest;

namespace {

const QString kNoInformation = QStringLiteral("No information is avilable for this field!");
const QString kNoFileTime = QStringLiteral("The file time could not be gotten!");

// What the dialog shows, field by field.
struct Shown {
    QString filename, directory, fileclass, num, lines, saved, opened, modified, created;
    QImage icon;
    int savedSpare = 0;       // pixels of the "Saved:" field left over by its text; negative: text cut
    bool savedInView = false; // the field lies wholly inside its group box, and that inside the dialog
};

// The room a one-line field leaves beside its whole text: the width where it draws text (its contents
// less the two pixels it keeps at each side) less the text's width and the caret's.
int spareWidth(const QLineEdit* field) {
    QStyleOptionFrame frame;
    frame.initFrom(field);
    frame.rect = field->rect();
    frame.lineWidth =
        field->hasFrame() ? field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, field) : 0;
    const QRect contents = field->style()
                               ->subElementRect(QStyle::SE_LineEditContents, &frame, field)
                               .marginsRemoved(field->textMargins());
    return contents.width() - 2 * 2 - (field->fontMetrics().horizontalAdvance(field->text()) + 1);
}

class FileInformationTest : public ToolsFixture {
protected:
    void TearDown() override {
        if (m_timeZoneSet) {
            m_savedTimeZone.isNull() ? qunsetenv("TZ") : qputenv("TZ", m_savedTimeZone);
            tzset();
        }
        ToolsFixture::TearDown();
    }

    // The local time zone from now on (restored at tear-down).
    void useTimeZone(const QByteArray& zone) {
        if (!m_timeZoneSet) m_savedTimeZone = qgetenv("TZ");
        m_timeZoneSet = true;
        qputenv("TZ", zone);
        tzset();
    }

    // Opens the dialog with Ctrl+M, reads it and closes it.
    static Shown showInformation() {
        Shown shown;
        ModalDriver driver;
        driver.on<TFileInformation>("file information", [&shown](TFileInformation* d) {
            EXPECT_EQ(FileInformation, d);
            shown = {d->fd_filename->text(),
                     d->fd_directory->text(),
                     d->fd_fileclass->text(),
                     d->fd_num->text(),
                     d->fd_lines->text(),
                     d->fd_saved->text(),
                     d->dd_opened->text(),
                     d->dd_modified->text(),
                     d->dd_created->text(),
                     d->file_icon->pixmap().toImage(),
                     spareWidth(d->fd_saved),
                     d->GroupBox1->contentsRect().contains(d->fd_saved->geometry()) &&
                         d->rect().contains(d->GroupBox1->geometry())};
            d->LumarestButton1->click();
        });
        press(Qt::Key_M);
        EXPECT_TRUE(driver.waitDone());
        EXPECT_EQ(FileInformation, nullptr);
        return shown;
    }

    static QImage defaultIcon() { return QPixmap(QStringLiteral(":/tools/document.png")).toImage(); }

    // Sets a file's last access and modification time (seconds since 1970, UTC).
    static void setFileTimes(const QString& path, qint64 accessed, qint64 modified) {
        const utimbuf times{time_t(accessed), time_t(modified)};
        ASSERT_EQ(utime(QFile::encodeName(path).constData(), &times), 0);
    }

private:
    QByteArray m_savedTimeZone;
    bool m_timeZoneSet = false;
};

} // namespace

// A new unnamed empty document is saved, has 0 characters and 1 line; once typed into it is
// unsaved and counts its characters as the editor does (an accented letter or a line break is
// one); the six file fields carry the notice and the icon is the default one.
TEST_F(FileInformationTest, UnnamedDocument) {
    Shown shown = showInformation();
    EXPECT_EQ(shown.saved, "Saved!");
    EXPECT_EQ(shown.num, "0");
    EXPECT_EQ(shown.lines, "1");
    for (const QString& field :
         {shown.filename, shown.directory, shown.fileclass, shown.opened, shown.modified, shown.created})
        EXPECT_EQ(field, kNoInformation);
    EXPECT_EQ(shown.icon, defaultIcon());

    typeLines(QString::fromUtf8("d\xc3\xa9j\xc3\xa0\nvu"));
    shown = showInformation();
    EXPECT_EQ(shown.saved, "Unsaved!");
    EXPECT_EQ(shown.num, "7");
    EXPECT_EQ(shown.lines, "2");
}

// Under word wrap the lines are the lines on the screen: a long line wrapped counts several.
TEST_F(FileInformationTest, LinesAsDisplayedUnderWordWrap) {
    type(QString("word ").repeated(200));
    EXPECT_EQ(showInformation().lines, "1");
    choose({MainForm->Edit1, MainForm->mnWordWrap});
    ASSERT_TRUE(editor()->wordWrap());
    const int shownLines = showInformation().lines.toInt();
    EXPECT_GT(shownLines, 1);
    EXPECT_EQ(shownLines, editor()->displayLineCount());
}

// A named file shows its name, its folder ending in "/", its class and the calendar dates of
// Coordinated Universal Time, also where the local date is another (5 February 2002 23:30 UTC
// is the 6th at UTC+14); the creation date is the file's birth or, without one, the failure text;
// the icon is the desktop's for its type; an edit makes the document not up to date.
TEST_F(FileInformationTest, NamedFileAndItsDates) {
    const QString path = openDocument("notes 5 février.txt", "some text\r\n");
    setFileTimes(path, 1012951800 /* 2002-02-05 23:30 UTC */, 1028721600 /* 2002-08-07 12:00 UTC */);
    useTimeZone("XYZ-14");
    Shown shown = showInformation();
    EXPECT_EQ(shown.filename, QString::fromUtf8("notes 5 février.txt"));
    EXPECT_EQ(shown.directory, workFolder());
    EXPECT_EQ(shown.fileclass, QMimeDatabase().mimeTypeForName("text/plain").comment());
    EXPECT_EQ(shown.saved, "Saved!");
    EXPECT_EQ(shown.num, "10");
    EXPECT_EQ(shown.opened, "5 Febuary 2002");
    EXPECT_EQ(shown.modified, "7 Auguest 2002");
    const QDateTime born = QFileInfo(path).birthTime();
    EXPECT_EQ(shown.created, born.isValid() ? FileDateText(born) : kNoFileTime);
    EXPECT_FALSE(shown.icon.isNull());
    EXPECT_NE(shown.icon, defaultIcon());

    type("more");
    EXPECT_EQ(showInformation().saved, "Not Up-To-Date!");
}

// A named document whose file was deleted still shows its name, folder and class; the three dates
// carry the failure text and the icon stays the default one.
TEST_F(FileInformationTest, DeletedFile) {
    const QString path = openDocument("gone.txt", "text");
    ASSERT_TRUE(QFile::remove(path));
    const Shown shown = showInformation();
    EXPECT_EQ(shown.filename, "gone.txt");
    EXPECT_EQ(shown.directory, workFolder());
    EXPECT_FALSE(shown.fileclass.isEmpty());
    EXPECT_EQ(shown.opened, kNoFileTime);
    EXPECT_EQ(shown.modified, kNoFileTime);
    EXPECT_EQ(shown.created, kNoFileTime);
    EXPECT_EQ(shown.icon, defaultIcon());
    EXPECT_EQ(shown.saved, "Saved!");
}

// Would catch: a state text cut in its narrow field ("To-Date!" shown for "Not Up-To-Date!",
// "Insaved!" for "Unsaved!"), or a field widened past the edge of its group box.
TEST_F(FileInformationTest, SavedFieldShowsEveryStateWhole) {
    openDocument("state.txt", "text");
    Shown shown = showInformation();
    EXPECT_EQ(shown.saved, "Saved!");
    EXPECT_GE(shown.savedSpare, 0);
    EXPECT_TRUE(shown.savedInView);
    type("more");
    shown = showInformation();
    EXPECT_EQ(shown.saved, "Not Up-To-Date!");
    EXPECT_GE(shown.savedSpare, 0);
    ModalDriver dropChanges;
    dropChanges.pressOnBox(IDNO);
    ASSERT_TRUE(NewDocument());
    ASSERT_TRUE(dropChanges.waitDone());
    type("new");
    shown = showInformation();
    EXPECT_EQ(shown.saved, "Unsaved!");
    EXPECT_GE(shown.savedSpare, 0);
}

// The dates are written as day, month name (as the table spells them) and year, in UTC.
TEST(FileDateText, MonthNamesAndUtc) {
    const char* const months[] = {"January", "Febuary", "March",     "April",   "May",      "June",
                                  "July",    "Auguest", "September", "October", "November", "December"};
    for (int month = 1; month <= 12; ++month)
        EXPECT_EQ(FileDateText(QDateTime(QDate(2002, month, 7), QTime(0, 0), Qt::UTC)),
                  QStringLiteral("7 %1 2002").arg(QLatin1String(months[month - 1])));
    EXPECT_EQ(FileDateText(QDateTime(QDate(1999, 12, 31), QTime(23, 59, 59), Qt::UTC)), "31 December 1999");
    EXPECT_EQ(FileDateText(QDateTime(QDate(2000, 1, 1), QTime(1, 0), Qt::OffsetFromUTC, 7200)),
              "31 December 1999");
}
