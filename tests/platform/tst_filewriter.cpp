// The file writer in a shared folder with the sticky bit (as /tmp): a file of another user that
// this one may write is replaced by no rename there; it is written in place and stays that user's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "platform/FileWriter.h"
#include "support/FileFaults.h"
#include "support/ProgramFixture.h"

#include <sys/stat.h>

namespace {

class FileWriter : public testsupport::ProgramFixture {};

} // namespace

TEST_F(FileWriter, AnotherUsersFileInAStickyFolderIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "a file of another user needs root to make";
    const QString folder = workFolder() + "shared";
    QDir().mkpath(folder);
    const QString path = writeFile(folder + "/theirs.txt", "old text");
    const QByteArray native = QFile::encodeName(path);
    ASSERT_EQ(::chmod(native.constData(), 0666), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 01777), 0);
    testsupport::openToOthers(workFolder(), QFileInfo(homeFolder()).absolutePath());
    // The saver's cache, where the old content waits while the file is written.
    const QString cache = homeFolder() + "/.cache";
    QDir().mkpath(cache);
    ::chmod(QFile::encodeName(cache).constData(), 0777);
    testsupport::openToOthers(cache, QFileInfo(homeFolder()).absolutePath());

    bool written = false;
    {
        testsupport::AsUnprivilegedUser nobody;
        written = bool(lumarest::replaceFileContent(
            path, [](QIODevice& file) { return file.write("new text, longer") == 16; }, {}, true));
    }
    EXPECT_TRUE(written);
    EXPECT_EQ(readFile(path), "new text, longer");
    struct stat status {};
    ASSERT_EQ(::stat(native.constData(), &status), 0);
    EXPECT_EQ(status.st_uid, 0u);
    EXPECT_EQ(status.st_mode & 07777, 0666u);
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{"theirs.txt"});
}
