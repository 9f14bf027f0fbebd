// The file writer in a shared folder with the sticky bit (as /tmp), and beside other saves of the
// same file running at the same time.
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSemaphore>
#include <thread>

#include "platform/FileWriter.h"
#include "support/FileFaults.h"
#include "support/ProgramFixture.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class FileWriter : public testsupport::ProgramFixture {};

} // namespace

// A file of another user that this one may write is replaced by no rename there; it is written in
// place and stays that user's.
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

// The clean-up after a save removes what killed saves of the file left, never the temporary file
// that another running save holds; while written, a save's own temporary file is held so.
TEST_F(FileWriter, CleanUpLeavesAHeldTemporaryFileAlone) {
    const struct {
        const char* name;
        bool secondName; // written in place
        bool backup;
    } cases[] = {{"save", false, false}, {"save in place", true, false}, {"backup", false, true}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString folder = workFolder() + QString::fromLatin1(row.name).replace(' ', '-') + '/';
        const QString document = writeFile(folder + "doc.txt", "old");
        if (row.secondName)
            ASSERT_EQ(::link(QFile::encodeName(document).constData(),
                             QFile::encodeName(folder + "second").constData()),
                      0);
        const QString target = row.backup ? document + ".bak" : document;
        const QString prefix = folder + '.' + QFileInfo(target).fileName() + ".lumarest-save-";
        const QString held = writeFile(prefix + "h3ld0000", "another save's");
        const QString killed = writeFile(prefix + "k1ll3d00", "a killed save's");
        const int holder = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);

        int ownTemporaries = 0, ownHeld = 0;
        auto write = [&](QIODevice& file) {
            for (const QString& name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
                const QString path = folder + name;
                if (!path.startsWith(prefix) || path == held || path == killed) continue;
                ++ownTemporaries;
                const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
                if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) ++ownHeld;
                if (fd >= 0) ::close(fd);
            }
            return file.write("new") == 3;
        };
        const bool written = row.backup ? lumarest::writeBackupFile(target, document, write)
                                        : bool(lumarest::replaceFileContent(target, write, {}, true));
        EXPECT_TRUE(written);
        EXPECT_EQ(readFile(target), "new");
        EXPECT_EQ(ownHeld, ownTemporaries);
        if (!row.secondName) EXPECT_EQ(ownTemporaries, 1);
        EXPECT_EQ(readFile(held), "another save's");
        EXPECT_FALSE(QFileInfo::exists(killed));
        ::close(holder);
    }
}

// Two in-place writes of one file at the same time: the second, started while the first is half
// way, does not write into it; the file ends whole with the first's text.
TEST_F(FileWriter, TwoInPlaceWritesNeverMixTheFile) {
    const QString path = writeFile(workFolder() + "doc.txt", "old");
    ASSERT_EQ(
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(workFolder() + "second").constData()),
        0);
    const QByteArray first(64 * 1024, 'a'), second(64 * 1024, 'b');
    QSemaphore halfWritten, secondDone;

    lumarest::WriteOutcome firstOutcome;
    std::thread firstWriter([&] {
        firstOutcome = lumarest::replaceFileContent(
            path,
            [&](QIODevice& device) {
                auto* file = qobject_cast<QFile*>(&device);
                if (!file) return device.write(first) == first.size(); // the count before the write
                const qsizetype half = first.size() / 2;
                const bool begun = file->write(first.left(half)) == half && file->flush();
                halfWritten.release();
                // Long enough for any lock wait of the second write; it never takes this long.
                secondDone.tryAcquire(1, 60000);
                return begun && file->write(first.mid(half)) == first.size() - half;
            },
            {}, true);
    });
    ASSERT_TRUE(halfWritten.tryAcquire(1, 60000));
    const lumarest::WriteOutcome secondOutcome = lumarest::replaceFileContent(
        path, [&](QIODevice& file) { return file.write(second) == second.size(); }, {}, true);
    secondDone.release();
    firstWriter.join();

    EXPECT_TRUE(firstOutcome.written);
    EXPECT_FALSE(secondOutcome.written);
    EXPECT_FALSE(secondOutcome.damaged);
    EXPECT_EQ(secondOutcome.refusal, lumarest::WriteOutcome::Refusal::InUse);
    EXPECT_EQ(readFile(path), first);
}
