#include <gtest/gtest.h>

#include <QDir>
#include <algorithm>

#include "LumarestNotepad.h"
#include "platform/Registry.h"
#include "platform/RegularFile.h"
#include "platform/StringList.h"
#include "settings/Unit_options.h"
#include "support/ProgramFixture.h"

class SettingsTest : public testsupport::ProgramFixture {
protected:
    void storeRaw(const QString& name, const QVariant& value) {
        lumarest::Registry registry(lumarest::RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey("software\\Lumarest\\Notepad Engine", true));
        if (value.typeId() == QMetaType::QString)
            registry.writeString(name, value.toString());
        else
            registry.writeInteger(name, value.toInt());
    }
};

// A fresh store reads empty, 0 and false, and the first read creates the settings key.
TEST_F(SettingsTest, FreshStoreReadsDefaultsAndCreatesKey) {
    EXPECT_EQ(ReadStringSetting("Font Name"), "");
    EXPECT_EQ(ReadIntSetting("Tab stops"), 0);
    EXPECT_FALSE(ReadBoolSetting("Word Wrap"));
    EXPECT_TRUE(
        lumarest::Registry(lumarest::RootKey::LocalMachine).keyExists("software\\Lumarest\\Notepad Engine"));
}

// Values come back as written; a value of another type reads as empty or 0; any non-zero is true.
TEST_F(SettingsTest, KindsAndWrongTypes) {
    WriteStringSetting("Font Name", "Courier New");
    WriteIntSetting("Font Size", 12);
    WriteBoolSetting("Word Wrap", true);
    EXPECT_EQ(ReadStringSetting("Font Name"), "Courier New");
    EXPECT_EQ(ReadIntSetting("Font Size"), 12);
    EXPECT_TRUE(ReadBoolSetting("Word Wrap"));
    WriteBoolSetting("Word Wrap", false);
    EXPECT_FALSE(ReadBoolSetting("Word Wrap"));

    storeRaw("Time format", 5);
    storeRaw("Tab stops", QString("8"));
    storeRaw("Show Selection Bar", 2);
    storeRaw("Hide disabled menu items", QString("1"));
    EXPECT_EQ(ReadStringSetting("Time format"), "");
    EXPECT_EQ(ReadIntSetting("Tab stops"), 0);
    EXPECT_TRUE(ReadBoolSetting("Show Selection Bar"));
    EXPECT_FALSE(ReadBoolSetting("Hide disabled menu items"));
}

// An unknown kind reads and writes nothing.
TEST_F(SettingsTest, UnknownKindDoesNothing) {
    QString text = "unchanged";
    int number = 9;
    bool flag = true;
    WriteSetting("X", 400, "v", 1, true);
    ReadSetting("X", 400, text, number, flag);
    EXPECT_EQ(text, "unchanged");
    EXPECT_EQ(number, 9);
    EXPECT_TRUE(flag);
    EXPECT_EQ(ReadStringSetting("X"), "");
}

// Where the key cannot be created, writes are lost without a message and reads give defaults.
TEST_F(SettingsTest, UnwritableStoreIsQuiet) {
    writeFile(workFolder() + "blocker", "a file where a folder should be");
    qputenv("LUMAREST_REGISTRY", (workFolder() + "blocker/registry.reg").toUtf8());
    WriteIntSetting("Font Size", 12);
    EXPECT_EQ(ReadIntSetting("Font Size"), 0);
    EXPECT_EQ(ReadStringSetting("Font Name"), "");
}

// A first run starts the store from the shipped initial settings (readable colours, a code bar,
// undo); an existing store, even an empty one, is never replaced.
TEST_F(SettingsTest, FirstRunInstallsTheInitialSettingsOnce) {
    InstallInitialSettings();
    EXPECT_TRUE(ReadBoolSetting("Use the default Windows Colour Scheme"));
    EXPECT_EQ(ReadIntSetting("Code bar size"), 133);
    EXPECT_GT(ReadIntSetting("Undo and Redo Limit"), 0);
    EXPECT_FALSE(ReadStringSetting("Time format").isEmpty());
    WriteIntSetting("Code bar size", 40);
    InstallInitialSettings();
    EXPECT_EQ(ReadIntSetting("Code bar size"), 40);
}

// A damaged store is kept aside and the new one starts from the initial settings, said once on
// stderr: starting it empty would leave the editor black on black, and for good.
TEST_F(SettingsTest, DamagedStoreStartsAgainFromTheInitialSettings) {
    const QByteArray damaged = "Windows Registry Editor Version 5.00\r\n\r\n"
                               "[HKEY_LOCAL_MACHINE\\software\\Lumarest\\Notepad Engine]\r\n"
                               "\"Code bar size\"=dword:40\r\n\"Tab stops\"=dword:123456789\r\n";
    writeFile(registryFile(), damaged);
    InstallInitialSettings(); // a store exists, so nothing is installed yet
    testing::internal::CaptureStderr();
    EXPECT_TRUE(ReadBoolSetting("Use the default Windows Colour Scheme"));
    EXPECT_EQ(ReadIntSetting("Code bar size"), 133);
    WriteIntSetting("Tab stops", 4);
    EXPECT_EQ(ReadIntSetting("Tab stops"), 4);
    EXPECT_EQ(ReadStringSetting("Active Codebase"), "html");
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("Initial Settings.reg"), std::string::npos) << said;
    const QString folder = QFileInfo(registryFile()).absolutePath();
    const QStringList kept = QDir(folder).entryList({"registry.reg.damaged-*"});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(readFile(folder + "/" + kept.first()), damaged);
}

// A settings file holding bytes that are not UTF-8 (a folder named in Latin-1, a character cut off
// by a hand edit), as the other data files may. An unrelated change keeps every byte, the folder
// reads back as the name the lists give those bytes, and a value holding such a byte is written as
// that byte. Would catch the file read or written as UTF-8 (EF BF BD in place of the byte, "?" for
// a written one).
TEST_F(SettingsTest, BytesThatAreNotUtf8SurviveAnUnrelatedWrite) {
    const QByteArray values = "Windows Registry Editor Version 5.00\r\n\r\n"
                              "[HKEY_LOCAL_MACHINE\\software\\Lumarest\\Notepad Engine]\r\n"
                              "\"Custom User Area Path\"=\"/home/user/caf\xe9\"\r\n"
                              "\"Font Name\"=\"Cut \xc3\"\r\n";
    writeFile(registryFile(), values + "\r\n");
    WriteIntSetting("Tab stops", 8);
    EXPECT_EQ(readFile(registryFile()), values + "\"Tab stops\"=dword:00000008\r\n\r\n");

    const QString folder = ReadStringSetting("Custom User Area Path");
    EXPECT_EQ(folder, lumarest::fromSystemCodePage("/home/user/caf\xe9"));
    EXPECT_EQ(lumarest::nativeFileName(folder), "/home/user/caf\xe9");
    WriteStringSetting("Custom User Area Path", folder + "/notes");
    EXPECT_TRUE(
        readFile(registryFile()).contains("\"Custom User Area Path\"=\"/home/user/caf\xe9/notes\"\r\n"));
}
