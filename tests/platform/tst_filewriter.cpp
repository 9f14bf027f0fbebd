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
    ASSERT_EQ(::chown(QFile::encodeName(cache).constData(), 65534, 65534), 0);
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

namespace {

// An in-place write of `text` on a thread of its own that stops half way until it is let go (or a
// minute passed), so that a test can start a second write of the same file meanwhile. It is
// joined before the test goes on, however it ended: a thread left running would end the whole test
// program.
class HalfWayWriter {
public:
    HalfWayWriter(const QString& path, const QByteArray& text)
        : m_thread([this, path, text] {
              m_outcome = lumarest::replaceFileContent(
                  path,
                  [&](QIODevice& device) {
                      auto* file = qobject_cast<QFile*>(&device);
                      if (!file) return device.write(text) == text.size(); // the count before the write
                      const qsizetype half = text.size() / 2;
                      const bool begun = file->write(text.left(half)) == half && file->flush();
                      m_halfWritten.release();
                      m_letGo.tryAcquire(1, 60000);
                      return begun && file->write(text.mid(half)) == text.size() - half;
                  },
                  {}, true);
          }) {}
    ~HalfWayWriter() { finish(); }

    // Whether the write reached its half way point.
    bool waitHalfWritten() { return m_halfWritten.tryAcquire(1, 60000); }
    void letGo() { m_letGo.release(); }
    const lumarest::WriteOutcome& finish() {
        letGo();
        if (m_thread.joinable()) m_thread.join();
        return m_outcome;
    }

private:
    QSemaphore m_halfWritten, m_letGo;
    lumarest::WriteOutcome m_outcome;
    std::thread m_thread;
};

} // namespace

// Two in-place writes of one file at the same time: the second, started while the first is half
// way, does not write into it; the file ends whole with the first's text.
TEST_F(FileWriter, TwoInPlaceWritesNeverMixTheFile) {
    const QString path = writeFile(workFolder() + "doc.txt", "old");
    ASSERT_EQ(
        ::link(QFile::encodeName(path).constData(), QFile::encodeName(workFolder() + "second").constData()),
        0);
    const QByteArray first(64 * 1024, 'a'), second(64 * 1024, 'b');

    HalfWayWriter firstWriter(path, first);
    const bool firstBegun = firstWriter.waitHalfWritten();
    EXPECT_TRUE(firstBegun) << "the first write never began";
    lumarest::WriteOutcome secondOutcome;
    if (firstBegun)
        secondOutcome = lumarest::replaceFileContent(
            path, [&](QIODevice& file) { return file.write(second) == second.size(); }, {}, true);
    const lumarest::WriteOutcome firstOutcome = firstWriter.finish();
    if (!firstBegun) return;

    EXPECT_TRUE(firstOutcome.written);
    EXPECT_FALSE(secondOutcome.written);
    EXPECT_FALSE(secondOutcome.damaged);
    EXPECT_EQ(secondOutcome.refusal, lumarest::WriteOutcome::Refusal::InUse);
    EXPECT_EQ(readFile(path), first);
}

namespace {

// How many descriptors of this process stand for the file at path.
int openDescriptorsOf(const QString& path) {
    struct stat file {};
    if (::stat(QFile::encodeName(path).constData(), &file) != 0) return 0;
    int count = 0;
    for (const QString& fd : QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
        struct stat opened {};
        if (::stat(QFile::encodeName("/proc/self/fd/" + fd).constData(), &opened) == 0 &&
            opened.st_dev == file.st_dev && opened.st_ino == file.st_ino)
            ++count;
    }
    return count;
}

} // namespace

// An in-place write that waited for another to finish writes over what that one left, whatever its
// length: the old content it keeps is that text whole, and it is not refused.
TEST_F(FileWriter, InPlaceWriteAfterWaitingKeepsTheTextWaitedFor) {
    const struct {
        const char* name;
        qsizetype oldLength, firstLength;
    } cases[] = {{"the first text is shorter", 64 * 1024, 20 * 1024},
                 {"the first text is longer", 3, 64 * 1024}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString folder = workFolder() + QString::fromLatin1(row.name).replace(' ', '-') + '/';
        const QString path = writeFile(folder + "doc.txt", QByteArray(row.oldLength, 'o'));
        ASSERT_EQ(
            ::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "second").constData()),
            0);
        const QByteArray first(row.firstLength, 'a'), second(40 * 1024, 'b');

        HalfWayWriter firstWriter(path, first);
        const bool firstBegun = firstWriter.waitHalfWritten();
        EXPECT_TRUE(firstBegun) << "the first write never began";
        // Lets the first write finish once the second has the file open.
        std::thread watcher([&] {
            for (int waited = 0; firstBegun && waited < 60000 && openDescriptorsOf(path) < 2; waited += 1)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            firstWriter.letGo();
        });
        QList<QByteArray> keptWhileWriting; // the first write's own copy may still be there
        lumarest::WriteOutcome secondOutcome;
        if (firstBegun)
            secondOutcome = lumarest::replaceFileContent(
                path,
                [&](QIODevice& file) {
                    if (qobject_cast<QFile*>(&file))
                        for (const QString& name : QDir(lumarest::keptCopiesFolder()).entryList(QDir::Files))
                            keptWhileWriting << readFile(lumarest::keptCopiesFolder() + '/' + name);
                    return file.write(second) == second.size();
                },
                {}, true);
        watcher.join();
        const lumarest::WriteOutcome firstOutcome = firstWriter.finish();
        if (!firstBegun) continue;

        EXPECT_TRUE(firstOutcome.written);
        EXPECT_TRUE(secondOutcome.written);
        EXPECT_EQ(secondOutcome.refusal, lumarest::WriteOutcome::Refusal::None);
        EXPECT_EQ(secondOutcome.keepFoldersTried, QStringList());
        EXPECT_TRUE(keptWhileWriting.contains(first));
        EXPECT_EQ(readFile(folder + "second"), second);
        EXPECT_EQ(QDir(lumarest::keptCopiesFolder()).entryList(QDir::Files), QStringList());
    }
}

// Root running with a user's home makes no folder in that user's cache: the user's own runs would
// refuse it. The old content is kept beside the document instead, and the save succeeds.
TEST_F(FileWriter, RootMakesNoKeptCopiesFolderInAnotherUsersCache) {
    if (geteuid() != 0) GTEST_SKIP() << "a cache folder of another user needs root to make";
    const QString cache = QFileInfo(lumarest::keptCopiesFolder()).absolutePath();
    QDir().mkpath(cache);
    ASSERT_EQ(::chown(QFile::encodeName(cache).constData(), 65534, 65534), 0);
    const QString folder = workFolder() + "docs/";
    const QString path = writeFile(folder + "doc.txt", "old");
    ASSERT_EQ(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + "second").constData()),
              0);

    const lumarest::WriteOutcome outcome = lumarest::replaceFileContent(
        path, [](QIODevice& file) { return file.write("new text") == 8; }, {}, true);
    EXPECT_TRUE(outcome.written);
    EXPECT_EQ(readFile(folder + "second"), "new text");
    EXPECT_EQ(QDir(cache).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              (QStringList{"doc.txt", "second"}));
}
