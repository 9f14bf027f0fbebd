#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/NamedMutex.h"

using lumarest::NamedMutex;

// Without XDG_RUNTIME_DIR the lock files live in a folder of the user's in the temporary folder
// (TMPDIR here, a fresh one per test).
class NamedMutexFallback : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_temp.isValid());
        m_savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        m_savedTemp = qgetenv("TMPDIR");
        qunsetenv("XDG_RUNTIME_DIR");
        qputenv("TMPDIR", QFile::encodeName(m_temp.path()));
    }
    void TearDown() override {
        restore("XDG_RUNTIME_DIR", m_savedRuntime);
        restore("TMPDIR", m_savedTemp);
    }
    QString folder() const { return m_temp.path() + QStringLiteral("/lumarest-%1").arg(::getuid()); }
    static mode_t modeOf(const QString& path) {
        struct stat info {};
        return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 07777 : 0;
    }

private:
    static void restore(const char* name, const QByteArray& value) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QTemporaryDir m_temp;
    QByteArray m_savedRuntime, m_savedTemp;
};

// The folder is made private, and one left open by an earlier run is closed: others could
// otherwise read the lock's name or put files in it.
TEST_F(NamedMutexFallback, FolderIsPrivate) {
    {
        NamedMutex mutex("Test");
        ASSERT_TRUE(mutex.isValid());
        EXPECT_EQ(mutex.path(), folder() + "/Test.lock");
        EXPECT_EQ(modeOf(folder()), 0700u);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(folder()).constData(), 0755), 0);
    NamedMutex again("Test");
    EXPECT_TRUE(again.isValid());
    EXPECT_EQ(modeOf(folder()), 0700u);
}

// Names planted by someone else are refused: a link in place of the folder or of the lock file
// would make the program create or lock a file of the planter's choosing.
TEST_F(NamedMutexFallback, PlantedLinksAreNotFollowed) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    ASSERT_TRUE(QFile::link(elsewhere.path(), folder()));
    EXPECT_FALSE(NamedMutex("Test").isValid());
    EXPECT_FALSE(QFile::exists(elsewhere.path() + "/Test.lock"));

    ASSERT_TRUE(QFile::remove(folder()));
    ASSERT_TRUE(QDir().mkdir(folder()));
    const QString target = elsewhere.path() + "/target";
    ASSERT_TRUE(QFile::link(target, folder() + "/Test.lock"));
    EXPECT_FALSE(NamedMutex("Test").isValid());
    EXPECT_FALSE(QFile::exists(target));
}

// A folder of that name that belongs to another user is not used (only root can set one up here).
TEST_F(NamedMutexFallback, FolderOfAnotherUserIsRefused) {
    ASSERT_TRUE(QDir().mkdir(folder()));
    if (::chown(QFile::encodeName(folder()).constData(), 65534, 65534) != 0)
        GTEST_SKIP() << "changing a folder's owner needs root";
    EXPECT_FALSE(NamedMutex("Test").isValid());
    EXPECT_FALSE(QFile::exists(folder() + "/Test.lock"));
}
