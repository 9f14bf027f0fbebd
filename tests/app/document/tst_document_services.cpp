// The platform services under the document layer: drive types, the desktop's recent documents and
// file-class descriptions.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QUrl>
#include <QXmlStreamReader>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "platform/DriveType.h"
#include "platform/FileClassDescription.h"
#include "platform/FileNames.h"
#include "platform/RecentDocuments.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "support/NativeFiles.h"
#include "support/ProgramFixture.h"

using lumarest::DriveType;

namespace {

// ---- Drive types -----------------------------------------------------------------------------------

const QByteArray kMountTable = "22 28 0:21 / /proc rw,relatime - proc proc rw\n"
                               "28 1 254:0 / / rw,relatime - ext4 /dev/vda rw\n"
                               "40 28 0:50 / /mnt/share rw - nfs4 server:/export rw\n"
                               "41 28 0:51 / /mnt/win\\040share rw - cifs //host/share rw\n"
                               "42 28 0:52 / /tmp rw - tmpfs tmpfs rw\n"
                               "43 28 11:0 / /media/user/DISC ro - iso9660 /dev/sr0 ro\n"
                               "44 28 8:17 / /media/user/STICK rw shared:5 - vfat /dev/sdb1 rw\n"
                               "45 28 0:53 / /home/u/remote rw - fuse.sshfs u@h:/ rw\n"
                               "46 40 0:54 / /mnt/share/local rw - ext4 /dev/vdb1 rw\n"
                               "47 28 0:55 / /srv/box rw - fuse.unknownfs box:/data rw\n";

struct DriveCase {
    const char* path;
    DriveType expected;
};

// Each row would catch a wrong family of file systems, a prefix taken for a folder, an escaped
// mount point not decoded, or a nested mount not preferred over its parent.
const DriveCase kDriveCases[] = {
    {"/home/u/a.txt", DriveType::Fixed},
    {"/mnt/share/a.txt", DriveType::Remote},
    {"/mnt/sharewood/a.txt", DriveType::Fixed},
    {"/mnt/win share/a.txt", DriveType::Remote},
    {"/tmp/a.txt", DriveType::RamDisk},
    {"/media/user/DISC/a.txt", DriveType::CdRom},
    {"/media/user/STICK/a.txt", DriveType::Removable},
    {"/home/u/remote/a.txt", DriveType::Remote},
    {"/mnt/share/local/a.txt", DriveType::Fixed},
    {"/srv/box/a.txt", DriveType::Remote},
    {"/proc/1/status", DriveType::Unknown},
};

TEST(DriveType, FileSystemsOfTheMountTable) {
    for (const auto& row : kDriveCases)
        EXPECT_EQ(lumarest::driveTypeFromMountTable(row.path, kMountTable), row.expected) << row.path;
    // Without a table no drive is known, so nothing is taken for a fixed disk.
    EXPECT_EQ(lumarest::driveTypeFromMountTable("/home/u/a.txt", QByteArray()), DriveType::Unknown);
}

class DriveTypeOfPaths : public testsupport::ProgramFixture {
protected:
    void TearDown() override {
        lumarest::setMountTableFile(QString());
        ProgramFixture::TearDown();
    }
};

// A document not yet on disk, and one reached through a link, are judged by where the data lives.
TEST_F(DriveTypeOfPaths, MissingFilesAndLinksFollowTheirFolder) {
    const QString share = workFolder() + "share";
    ASSERT_TRUE(QDir().mkpath(share + "/sub"));
    ASSERT_TRUE(QFile::link(share, workFolder() + "link"));
    const QString canonicalShare = QFileInfo(share).canonicalFilePath();
    const QString table =
        writeFile(workFolder() + "mountinfo", "28 1 254:0 / / rw - ext4 /dev/vda rw\n40 28 0:50 / " +
                                                  canonicalShare.toUtf8() + " rw - nfs server:/x rw\n");
    lumarest::setMountTableFile(table);
    EXPECT_EQ(lumarest::driveTypeOf(share + "/sub/not-yet/a.txt"), DriveType::Remote);
    EXPECT_EQ(lumarest::driveTypeOf(workFolder() + "link/a.txt"), DriveType::Remote);
    EXPECT_EQ(lumarest::driveTypeOf(workFolder() + "a.txt"), DriveType::Fixed);
}

// ---- Recent documents --------------------------------------------------------------------------------

struct Bookmark {
    QString href;
    QString added;
    QStringList applications; // "name:count"
};

QList<Bookmark> readBookmarks(const QString& listFile) {
    QFile file(listFile);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader reader(&file);
    QList<Bookmark> bookmarks;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        if (reader.name() == u"bookmark" && reader.namespaceUri().isEmpty())
            bookmarks.append({reader.attributes().value("href").toString(),
                              reader.attributes().value("added").toString(),
                              {}});
        if (reader.name() == u"application" && !bookmarks.isEmpty())
            bookmarks.last().applications << reader.attributes().value("name").toString() + ":" +
                                                 reader.attributes().value("count").toString();
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return bookmarks;
}

class RecentDocuments : public testsupport::ProgramFixture {};

// The list is created private to its owner, and a document opened twice is one bookmark counted twice.
TEST_F(RecentDocuments, NewListAndRepeatedVisits) {
    const QString document = writeFile(workFolder() + "my notes ä.txt", "x");
    const QString listFile = lumarest::recentDocumentsFile();
    EXPECT_EQ(listFile, homeFolder() + "/.local/share/recently-used.xbel");
    ASSERT_TRUE(lumarest::addToRecentDocuments(document));
    EXPECT_EQ(QFile::permissions(listFile), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ReadUser | QFileDevice::WriteUser);
    ASSERT_TRUE(lumarest::addToRecentDocuments(document));
    const auto bookmarks = readBookmarks(listFile);
    ASSERT_EQ(bookmarks.size(), 1);
    EXPECT_EQ(QUrl(bookmarks[0].href).toLocalFile(), document);
    EXPECT_FALSE(bookmarks[0].href.contains(' ')) << "the address must be encoded";
    EXPECT_EQ(bookmarks[0].applications, QStringList{"Lumarest Notepad:2"});
}

// Other programs' bookmarks and their registrations on our document survive our update, whether
// they name it "file:///..." or "file://localhost/...".
TEST_F(RecentDocuments, KeepsWhatOtherProgramsWrote) {
    for (const QString host : {QString(), QStringLiteral("localhost")}) {
        SCOPED_TRACE(host.toStdString());
        const QString document = writeFile(workFolder() + "a.txt", "x");
        QUrl address = QUrl::fromLocalFile(document);
        address.setHost(host);
        const QString href = address.toString(QUrl::FullyEncoded);
        const QString listFile = writeFile(
            lumarest::recentDocumentsFile(),
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<xbel version=\"1.0\" "
            "xmlns:bookmark=\"http://www.freedesktop.org/standards/desktop-bookmarks\" "
            "xmlns:mime=\"http://www.freedesktop.org/standards/shared-mime-info\">\n"
            "  <bookmark href=\"file:///other/b.png\" added=\"2020-01-01T00:00:00Z\" "
            "modified=\"2020-01-01T00:00:00Z\" visited=\"2020-01-01T00:00:00Z\">\n"
            "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"image/png\"/>"
            "<bookmark:applications><bookmark:application name=\"Viewer\" exec=\"&apos;viewer %u&apos;\" "
            "modified=\"2020-01-01T00:00:00Z\" count=\"3\"/></bookmark:applications></metadata></info>\n"
            "  </bookmark>\n"
            "  <bookmark href=\"" +
                href.toUtf8() +
                "\" added=\"2021-05-05T00:00:00Z\" modified=\"2021-05-05T00:00:00Z\" "
                "visited=\"2021-05-05T00:00:00Z\">\n"
                "    <info><metadata owner=\"http://freedesktop.org\"><mime:mime-type type=\"text/plain\"/>"
                "<bookmark:applications><bookmark:application name=\"gedit\" exec=\"&apos;gedit %u&apos;\" "
                "modified=\"2021-05-05T00:00:00Z\" count=\"1\"/></bookmark:applications></metadata></info>\n"
                "  </bookmark>\n"
                "</xbel>\n");
        ASSERT_TRUE(lumarest::addToRecentDocuments(document));
        const auto bookmarks = readBookmarks(listFile);
        ASSERT_EQ(bookmarks.size(), 2);
        EXPECT_EQ(bookmarks[0].href, "file:///other/b.png");
        EXPECT_EQ(bookmarks[0].applications, QStringList{"Viewer:3"});
        EXPECT_EQ(bookmarks[1].added, "2021-05-05T00:00:00Z");
        EXPECT_EQ(bookmarks[1].applications, (QStringList{"gedit:1", "Lumarest Notepad:1"}));
        EXPECT_TRUE(readFile(listFile).contains("bookmark:applications")) << "prefixes must be kept";
    }
}

// Two names that read alike but differ in their bytes ("caf\xE9.txt", whose byte that is not UTF-8
// reads as U+FFFD, and "caf\xEF\xBF\xBD.txt", a real U+FFFD) are two documents: each keeps a bookmark
// of its own, whichever is opened first, and a visit counts on its own.
TEST_F(RecentDocuments, NamesAreComparedByTheirBytes) {
    const QByteArray folder = lumarest::nativeFileName(workFolder());
    const QByteArray latin1 = folder + "caf\xe9.txt";
    const QByteArray replacement = folder + "caf\xef\xbf\xbd.txt";
    ASSERT_TRUE(testsupport::writeNative(latin1, "x"));
    testsupport::RemovedAtEnd latin1Removed(latin1);
    ASSERT_TRUE(testsupport::writeNative(replacement, "y"));
    struct Order {
        const char* name;
        QByteArray first;
        QByteArray second;
    };
    const Order orders[] = {{"latin-1 name first", latin1, replacement},
                            {"U+FFFD name first", replacement, latin1}};
    for (const Order& order : orders) {
        SCOPED_TRACE(order.name);
        QFile::remove(lumarest::recentDocumentsFile());
        ASSERT_TRUE(lumarest::addToRecentDocuments(lumarest::fileNameFromNative(order.first)));
        ASSERT_TRUE(lumarest::addToRecentDocuments(lumarest::fileNameFromNative(order.second)));
        ASSERT_TRUE(lumarest::addToRecentDocuments(lumarest::fileNameFromNative(order.first)));
        const auto bookmarks = readBookmarks(lumarest::recentDocumentsFile());
        ASSERT_EQ(bookmarks.size(), 2);
        // Each address holds the bytes of its own name.
        const auto nameIn = [](const Bookmark& bookmark) {
            EXPECT_TRUE(bookmark.href.startsWith("file:///")) << bookmark.href.toStdString();
            return QByteArray::fromPercentEncoding(bookmark.href.mid(7).toLatin1());
        };
        EXPECT_EQ(nameIn(bookmarks[0]), order.first);
        EXPECT_EQ(bookmarks[0].applications, QStringList{"Lumarest Notepad:2"});
        EXPECT_EQ(nameIn(bookmarks[1]), order.second);
        EXPECT_EQ(bookmarks[1].applications, QStringList{"Lumarest Notepad:1"});
    }
}

// A list we cannot understand is never overwritten.
TEST_F(RecentDocuments, BrokenListIsLeftAlone) {
    const QByteArray broken = "<?xml version=\"1.0\"?>\n<xbel version=\"1.0\"><bookmark href=\"x\">";
    const QString listFile = writeFile(lumarest::recentDocumentsFile(), broken);
    EXPECT_FALSE(lumarest::addToRecentDocuments(writeFile(workFolder() + "a.txt", "x")));
    EXPECT_EQ(readFile(listFile), broken);
}

// Root running the program with a user's home (sudo -E) leaves the user's list the user's: a new
// one, in a folder it makes there, belongs to the user and is private; an existing one keeps owner,
// group and mode. Would catch a root:root list that the user's desktop can no longer read.
TEST_F(RecentDocuments, ListOfAnotherUserStaysTheirs) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another owner need root to make";
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    const auto identity = [](const QString& path) {
        return testsupport::ownerGroupMode(QFile::encodeName(path));
    };
    const QString document = writeFile(workFolder() + "a.txt", "x");
    const QString dataFolder = homeFolder() + "/.local/share";
    ASSERT_TRUE(QDir(dataFolder).removeRecursively());
    ASSERT_EQ(::chown(QFile::encodeName(homeFolder() + "/.local").constData(), kNobody, kNoGroup), 0);
    const QString listFile = lumarest::recentDocumentsFile();

    ASSERT_TRUE(lumarest::addToRecentDocuments(document));
    EXPECT_EQ(std::get<0>(identity(dataFolder)), kNobody);
    EXPECT_EQ(std::get<1>(identity(dataFolder)), kNoGroup);
    EXPECT_EQ(identity(listFile), std::tuple(kNobody, kNoGroup, mode_t(0600)));

    ASSERT_EQ(::chmod(QFile::encodeName(listFile).constData(), 0640), 0);
    ASSERT_TRUE(lumarest::addToRecentDocuments(document));
    EXPECT_EQ(identity(listFile), std::tuple(kNobody, kNoGroup, mode_t(0640)));
    EXPECT_EQ(readBookmarks(listFile).value(0).applications, QStringList{"Lumarest Notepad:2"});
}

// ---- File-class descriptions ----------------------------------------------------------------------------

class FileClassDescription : public testsupport::ProgramFixture {
protected:
    void registerClass(const QString& key, const QString& defaultValue) {
        lumarest::Registry registry(lumarest::RootKey::ClassesRoot);
        ASSERT_TRUE(registry.openKey(key, true));
        ASSERT_TRUE(registry.writeString(QString(), defaultValue));
    }
};

// The registered class wins over the desktop's name, in any letter case; a class key that is missing
// or empty leaves the desktop's name.
TEST_F(FileClassDescription, RegistryFirstThenMimeDatabase) {
    registerClass(".txt", "txtfile");
    registerClass("txtfile", "Text Document");
    EXPECT_EQ(lumarest::fileClassDescription("/home/u/notes.txt"), "Text Document");
    EXPECT_EQ(lumarest::fileClassDescription("C:\\NOTES.TXT"), "Text Document");

    registerClass(".html", "nosuchclass");
    const QString htmlComment = QMimeDatabase().mimeTypeForName("text/html").comment();
    ASSERT_FALSE(htmlComment.isEmpty()) << "the MIME database is not installed";
    EXPECT_EQ(lumarest::fileClassDescription("/w/page.html"), htmlComment);
}

// Names without an extension, or with one nobody knows, have no description.
TEST_F(FileClassDescription, UnknownGivesEmpty) {
    for (const char* name : {"/home/u/Makefile", "/home/u/archive.zzqx", "/home/u/dot.", "/home/u.d/readme"})
        EXPECT_EQ(lumarest::fileClassDescription(name), QString()) << name;
}

} // namespace
