#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/IniFile.h"
#include "support/ProgramFixture.h"

class IniFileTest : public testsupport::ProgramFixture {};

// Sections and keys are found without regard to case, order is kept, and writes go through at once.
TEST_F(IniFileTest, ProfileRules) {
    const QString path =
        writeFile(workFolder() + "a.ini", "; accounts\r\n[Home]\r\nSMTP Server = mail.home\r\n"
                                          "\r\n[Work]\r\nLogin ID=\"me\"\r\n");
    lumarest::IniFile ini(path);
    EXPECT_EQ(ini.readString("HOME", "smtp server", "?"), "mail.home");
    EXPECT_EQ(ini.readString("work", "login id", "?"), "me");
    EXPECT_EQ(ini.readString("work", "missing", "dflt"), "dflt");
    EXPECT_EQ(ini.readSections(), (QStringList{"Home", "Work"}));
    ini.writeString("home", "E-Mail Address", "a@home");
    ini.writeString("New", "Key", "v");
    ini.writeInteger("Work", "Login ID", 7);
    EXPECT_EQ(readFile(path),
              QByteArray("; accounts\r\n[Home]\r\nSMTP Server = mail.home\r\nE-Mail Address=a@home\r\n"
                         "\r\n[Work]\r\nLogin ID=7\r\n[New]\r\nKey=v\r\n"));
    EXPECT_EQ(lumarest::IniFile(path).readSection("home"), (QStringList{"SMTP Server", "E-Mail Address"}));
    ini.eraseSection("Home");
    ini.deleteKey("New", "key");
    EXPECT_EQ(readFile(path), QByteArray("; accounts\r\n[Work]\r\nLogin ID=7\r\n[New]\r\n"));
    EXPECT_TRUE(ini.sectionExists("new"));
    EXPECT_FALSE(ini.valueExists("New", "Key"));
}

// Binding does not create the file; a write that cannot land raises the error for the exception box.
TEST_F(IniFileTest, BindingCreatesNothingAndFailedWritesRaise) {
    lumarest::IniFile ini(workFolder() + "absent.ini");
    EXPECT_FALSE(QFile::exists(workFolder() + "absent.ini"));
    EXPECT_EQ(ini.readString("s", "k", "d"), "d");
    lumarest::IniFile unwritable(workFolder() + "no/folder/x.ini");
    EXPECT_THROW(unwritable.writeString("s", "k", "v"), lumarest::Exception);
    EXPECT_THROW({ lumarest::IniFile folder(workFolder()); }, lumarest::Exception);
}

// An account file holding bytes that are not UTF-8 keeps them through a write of another key: in
// the lines the write did not touch, in a value read and written back, and in a last character
// cut off at the end. Would catch bytes turned into U+FFFD by the rewrite.
TEST_F(IniFileTest, BytesThatAreNotUtf8SurviveAWrite) {
    const QByteArray before = "[Caf\xe9]\r\nReal Name=Ren\xe9\r\nSMTP Server=mail.home\r\n"
                              "[Work]\r\nSignature=caf\xc3";
    const QString path = writeFile(workFolder() + "Email Accounts.u", before);
    lumarest::IniFile ini(path);
    ini.writeString("Work", "Login ID", "me");
    EXPECT_EQ(readFile(path), before + "\r\nLogin ID=me\r\n");
    const QString section = ini.readSections().value(0);
    ini.writeString(section, "Real Name", ini.readString(section, "Real Name", QString()));
    EXPECT_EQ(readFile(path), before + "\r\nLogin ID=me\r\n");
}
