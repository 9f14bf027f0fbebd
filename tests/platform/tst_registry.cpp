#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

#include "platform/Registry.h"
#include "settings/Unit_options.h"
#include "support/FileFaults.h"
#include "support/NativeFiles.h"
#include "support/ProgramFixture.h"

using lumarest::Registry;
using lumarest::RootKey;

class RegistryTest : public testsupport::ProgramFixture {};

// Both value types must survive a write and a fresh read from the file, names without regard to case.
TEST_F(RegistryTest, RoundTripOfBothTypes) {
    Registry writer(RootKey::LocalMachine);
    ASSERT_TRUE(writer.openKey("software\\Lumarest\\Notepad Engine", true));
    EXPECT_TRUE(writer.writeString("Font Name", "Courier \"New\"\\ C:\\x"));
    EXPECT_TRUE(writer.writeInteger("Tab stops", -7));
    EXPECT_TRUE(writer.writeString("", "default value"));

    Registry reader(RootKey::LocalMachine);
    ASSERT_TRUE(reader.openKey("SOFTWARE\\lumarest\\notepad engine", false));
    EXPECT_EQ(reader.readString("font name").value_or("?"), "Courier \"New\"\\ C:\\x");
    EXPECT_EQ(reader.readInteger("TAB STOPS").value_or(0), -7);
    EXPECT_EQ(reader.readString("").value_or("?"), "default value");
    EXPECT_EQ(reader.valueNames().size(), 3);
    const QByteArray file = readFile(registryFile());
    EXPECT_TRUE(file.startsWith("Windows Registry Editor Version 5.00\r\n"));
    EXPECT_TRUE(file.contains("\"Tab stops\"=dword:fffffff9"));
}

// A read of the wrong type must give nothing rather than a converted value.
TEST_F(RegistryTest, WrongTypeReadsGiveNothing) {
    Registry registry(RootKey::CurrentUser);
    ASSERT_TRUE(registry.openKey("a\\b", true));
    registry.writeString("s", "12");
    registry.writeInteger("i", 12);
    EXPECT_FALSE(registry.readInteger("s").has_value());
    EXPECT_FALSE(registry.readString("i").has_value());
    EXPECT_FALSE(registry.readString("missing").has_value());
}

// The three roots are separate trees, and a key can be deleted with everything below it.
TEST_F(RegistryTest, RootsAreSeparateAndKeysDelete) {
    Registry classes(RootKey::ClassesRoot);
    ASSERT_TRUE(classes.openKey(".txt", true));
    classes.writeString("", "txtfile");
    ASSERT_TRUE(classes.openKey("Lumarest.Class\\shell\\open\\command", true));
    EXPECT_FALSE(Registry(RootKey::LocalMachine).keyExists(".txt"));
    EXPECT_TRUE(classes.keyExists("lumarest.class\\SHELL"));
    ASSERT_TRUE(classes.openKey("Lumarest.Class", false));
    EXPECT_EQ(classes.subKeyNames(), QStringList{"shell"});
    EXPECT_TRUE(classes.deleteKey("Lumarest.Class"));
    EXPECT_FALSE(classes.keyExists("Lumarest.Class\\shell\\open\\command"));
    EXPECT_TRUE(classes.keyExists(".txt"));
}

// A key that does not exist is not opened without leave to create it.
TEST_F(RegistryTest, MissingKeyIsNotOpenedWithoutCreate) {
    Registry registry(RootKey::LocalMachine);
    EXPECT_FALSE(registry.openKey("nothing\\here", false));
    EXPECT_FALSE(registry.writeString("x", "y"));
    EXPECT_FALSE(QFile::exists(registryFile()));
}

// Root running the program with a user's home (sudo -E) leaves that user's settings the user's: a
// rewritten file keeps its owner, group and mode, its new lock takes that owner, and the user's next
// run still locks and reads them. A store made new in the user's folder (with its folder) is the
// user's too. Would catch root:root files that the user's runs cannot open, so that they read no
// settings at all.
TEST_F(RegistryTest, SettingsOfAnotherUserStayTheirs) {
    if (geteuid() != 0) GTEST_SKIP() << "files of another owner need root to make";
    constexpr uid_t kNobody = 65534;
    constexpr gid_t kNoGroup = 65534;
    const auto identity = [](const QString& path) {
        return testsupport::ownerGroupMode(QFile::encodeName(path));
    };
    const auto readAsUser = [] {
        testsupport::AsUnprivilegedUser user;
        Registry registry(RootKey::LocalMachine);
        return registry.openKey("software\\Lumarest\\Notepad Engine", false)
                   ? registry.readInteger("Tab stops").value_or(-1)
                   : -1;
    };
    testsupport::openToOthers(workFolder(), QFileInfo(registryFile()).absolutePath());

    const struct {
        const char* name;
        QString file;
        mode_t mode; // of the existing file; 0: none yet, in a folder of the user's to be made
    } cases[] = {{"existing", registryFile(), 0640},
                 {"new", workFolder() + "user/.config/lumarest/registry.reg", 0}};
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const QString folder = QFileInfo(row.file).absolutePath();
        if (row.mode) {
            writeFile(row.file, "Windows Registry Editor Version 5.00\r\n\r\n");
            ASSERT_EQ(::chown(QFile::encodeName(row.file).constData(), kNobody, kNoGroup), 0);
            ASSERT_EQ(::chmod(QFile::encodeName(row.file).constData(), row.mode), 0);
        } else {
            QDir().mkpath(workFolder() + "user");
            ASSERT_EQ(::chown(QFile::encodeName(workFolder() + "user").constData(), kNobody, kNoGroup), 0);
        }
        qputenv("LUMAREST_REGISTRY", QFile::encodeName(row.file));
        Registry registry(RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey("software\\Lumarest\\Notepad Engine", true));
        ASSERT_TRUE(registry.writeInteger("Tab stops", 4));

        EXPECT_EQ(identity(row.file), std::tuple(kNobody, kNoGroup, row.mode ? row.mode : mode_t(0600)));
        EXPECT_EQ(identity(row.file + ".lock"), std::tuple(kNobody, kNoGroup, mode_t(0600)));
        if (!row.mode) {
            EXPECT_EQ(std::get<0>(identity(folder)), kNobody);
        }
        EXPECT_EQ(readAsUser(), 4);
    }
}

// A damaged file must read as empty, be kept aside, and never be overwritten by the next write.
TEST_F(RegistryTest, DamagedFileIsKeptAsideAndReadsEmpty) {
    const QByteArray cases[] = {
        "garbage without header\r\n",
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\a]\r\n\"Font Name\"=\"Couri",
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\a]\r\n\"n\"=dword:123456789\r\n",
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\a]\r\n\"n\"=dword:\r\n",
        "Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\a]\r\n\"n\"=dword:0x12\r\n",
        "Windows Registry Editor Version 5.00\r\n\"orphan\"=\"value\"\r\n",
        QByteArray("\xff\xfe\x00\x01", 4),
    };
    for (const auto& damaged : cases) {
        for (const auto& entry : QDir(QFileInfo(registryFile()).absolutePath()).entryList({"*.damaged-*"}))
            QFile::remove(QFileInfo(registryFile()).absolutePath() + "/" + entry);
        writeFile(registryFile(), damaged);
        Registry registry(RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey("a", true)) << damaged.toStdString();
        EXPECT_FALSE(registry.readInteger("n").has_value());
        EXPECT_TRUE(registry.writeInteger("n", 5));
        const QStringList kept =
            QDir(QFileInfo(registryFile()).absolutePath()).entryList({"registry.reg.damaged-*"});
        ASSERT_EQ(kept.size(), 1) << damaged.toStdString();
        EXPECT_EQ(readFile(QFileInfo(registryFile()).absolutePath() + "/" + kept.first()), damaged);
        EXPECT_EQ(registry.readInteger("n").value_or(0), 5);
    }
}

// A hand-edited dword with fewer than eight digits is a value, not damage: reading it as damage
// would set the whole file aside and lose every setting.
TEST_F(RegistryTest, DwordsOfOneToEightDigitsAreRead) {
    const struct {
        const char* digits;
        qint32 expected;
    } cases[] = {{"4", 4},        {"A", 10}, {"00a", 10}, {"0000000a", 10}, {"7fffffff", 0x7fffffff},
                 {"FFFFFFFF", -1}};
    for (const auto& c : cases) {
        writeFile(registryFile(), QByteArray("Windows Registry Editor Version 5.00\r\n\r\n"
                                             "[HKEY_LOCAL_MACHINE\\software\\Lumarest\\Notepad Engine]\r\n"
                                             "\"Tab stops\"=dword:") +
                                      c.digits + "\r\n\"Font Name\"=\"Kept\"\r\n");
        EXPECT_EQ(ReadIntSetting("Tab stops"), c.expected) << c.digits;
        EXPECT_EQ(ReadStringSetting("Font Name"), "Kept") << c.digits;
    }
    EXPECT_TRUE(QDir(QFileInfo(registryFile()).absolutePath()).entryList({"*.damaged-*"}).isEmpty());
}

// Another instance's write is seen at the next read, not hidden by this process's cache.
TEST_F(RegistryTest, ChangesByAnotherProcessAreSeen) {
    WriteIntSetting("Shared", 1);
    EXPECT_EQ(ReadIntSetting("Shared"), 1);
    QProcess other;
    other.start(QStringLiteral(LUMAREST_BIN_DIR) + "/registry_writer", {"Shared", "3"});
    ASSERT_TRUE(other.waitForFinished(30000));
    ASSERT_EQ(other.exitCode(), 0);
    EXPECT_EQ(ReadIntSetting("Shared-2"), 2);
}

// Two editors writing different settings at the same moment must lose neither's values.
TEST_F(RegistryTest, ConcurrentWritersLoseNothing) {
    const int count = 150;
    QProcess first, second;
    first.start(QStringLiteral(LUMAREST_BIN_DIR) + "/registry_writer", {"first", QString::number(count)});
    second.start(QStringLiteral(LUMAREST_BIN_DIR) + "/registry_writer", {"second", QString::number(count)});
    ASSERT_TRUE(first.waitForFinished(60000));
    ASSERT_TRUE(second.waitForFinished(60000));
    ASSERT_EQ(first.exitCode(), 0);
    ASSERT_EQ(second.exitCode(), 0);
    Registry registry(RootKey::LocalMachine);
    ASSERT_TRUE(registry.openKey("software\\Lumarest\\Notepad Engine", false));
    EXPECT_EQ(registry.valueNames().size(), 2 * count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(registry.readInteger(QStringLiteral("first-%1").arg(i)).value_or(-1), i);
        EXPECT_EQ(registry.readInteger(QStringLiteral("second-%1").arg(i)).value_or(-1), i);
    }
}
