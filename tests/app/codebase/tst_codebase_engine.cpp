// The codebase engine on its own: installed list, binding plug-ins, requests, captions and codes.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QWidget>

#include "CodebaseFixture.h"
#include "Lumarestlist.h"
#include "platform/Application.h"
#include "platform/DynamicLibrary.h"
#include "platform/MessageBox.h"
#include "support/ModalDriver.h"

#include <QMessageBox>

namespace {

const char* const kUnableToLoad =
    "Lumarest Notepad was unable to load this plugin.  Make sure this plugin can be acsessed and try again!";
const char* const kNotValid =
    "This is not a valid plugin as it does not contain the correct features.  If this is another sort of "
    "plugin install it to the correct location, otherwise uninstall the plugin or obtain a plugin "
    "compatable "
    "with this version of Lumarest Notepad!";
const char* const kNoDefinition =
    "Lumarest Notepad cannot load the plugin because the Codebase Library Definition file could not be "
    "loaded.  Make sure you are not out of memory and try again!";

class CodebaseEngineTest : public CodebaseFixture {
protected:
    void SetUp() override {
        CodebaseFixture::SetUp();
        ASSERT_TRUE(LoadInstalledCodebases());
    }

    // Activates a codebase whose activation must fail with the given box (ownerless, OK, error icon).
    void expectRefused(const QString& baseName, const QString& text, const QString& caption) {
        testsupport::ModalDriver driver;
        expectEngineBox(driver, text, caption);
        EXPECT_FALSE(LoadCodebasePlugin(baseName)) << baseName.toStdString();
        driver.waitDone();
        EXPECT_EQ(CodebasePluginHandle, nullptr);
        EXPECT_TRUE(CodebasePluginPath.isEmpty());
        EXPECT_EQ(SendMessageEntry, nullptr);
        EXPECT_EQ(GetStringEntry, nullptr);
        EXPECT_EQ(GetGoBackValueEntry, nullptr);
    }
};

QStringList codeBarCaptions() {
    QStringList items{"stale entry"};
    FillCodeBarItems(items);
    return items;
}

// Loading the shipped html codebase binds it and its definition; a request answers with its text.
TEST_F(CodebaseEngineTest, BindsTheShippedHtmlCodebase) {
    ASSERT_TRUE(LoadCodebasePlugin("html"));
    EXPECT_EQ(CodebasePluginPath, programPath("CodeBase/html.cb"));
    EXPECT_TRUE(isMapped(programPath("CodeBase/html.cbp")));
    const QStringList captions = codeBarCaptions();
    ASSERT_FALSE(captions.isEmpty());
    EXPECT_FALSE(captions.contains("stale entry"));
    EXPECT_EQ(captions.first(), TLumarestList::KeyOf(CodebaseLibrary->Items->first()));

    TCodebaseData data;
    ASSERT_TRUE(SendCodebaseMessage(1003, data));
    EXPECT_EQ(data.Text, "<b></b>");
    EXPECT_EQ(data.GoBack, 4);
    // A code the plug-in does not know leaves the record empty.
    TCodebaseData nothing;
    EXPECT_FALSE(SendCodebaseMessage(999, nothing));
    EXPECT_TRUE(nothing.Text.isEmpty());
    EXPECT_EQ(nothing.GoBack, 0);
}

// Without "Installed.u" the engine cannot start (the caller reports it).
TEST_F(CodebaseEngineTest, InstalledListMissing) {
    ASSERT_TRUE(QFile::remove(codebaseFile("Installed.u")));
    EXPECT_FALSE(LoadInstalledCodebases());
}

// Display names come from "Installed.u" in file order; a display name gives its base name.
TEST_F(CodebaseEngineTest, ListsInstalledCodebases) {
    writeFile(codebaseFile("Installed.u"), "HTML Codebase:html\r\nMine: with blanks:mine\r\nEmpty:\r\n");
    ASSERT_TRUE(LoadInstalledCodebases());
    QStringList names{"old"};
    ListInstalledCodebases(names);
    EXPECT_EQ(names, QStringList({"HTML Codebase", "Mine", "Empty"}));
    EXPECT_EQ(InstalledCodebaseFile("HTML Codebase"), "html");
    EXPECT_EQ(InstalledCodebaseFile("Mine"), " with blanks:mine"); // the text after the first colon
    EXPECT_EQ(InstalledCodebaseFile("Empty"), "");
}

struct RefusedCase {
    const char* name;
    const char* baseName;
    const char* text;
    const char* caption;
};

// Every kind of bad codebase is refused with its own message and leaves no codebase active; the
// library is freed, and a valid codebase can be chosen afterwards.
TEST_F(CodebaseEngineTest, RefusesBadCodebasesAndRecovers) {
    installFake("fakecb_nosendmessage", "nosend", "Entry:1\r\n");
    installFake("fakecb_nogetstring", "nostring", "Entry:1\r\n");
    installFake("fakecb_nogetgobackvalue", "nogoback", "Entry:1\r\n");
    installFake("fakecb_scripted", "nodefinition", nullptr);
    writeFile(codebaseFile("notalibrary.cbp"), "This is a text file, not a shared library.\r\n");
    writeFile(codebaseFile("notalibrary.cbl"), "Entry:1\r\n");
    const RefusedCase cases[] = {
        {"missing library", "absent", kUnableToLoad, "Cannot load plugin!"},
        {"not a shared library", "notalibrary", kUnableToLoad, "Cannot load plugin!"},
        {"no Codebase_SendMessage", "nosend", kNotValid, "Invalid Codebase Plguin Found!"},
        {"no Codebase_GetString", "nostring", kNotValid, "Invalid Codebase Plguin Found!"},
        {"no Codebase_GetGoBackValue", "nogoback", kNotValid, "Invalid Codebase Plguin Found!"},
        {"no definition file", "nodefinition", kNoDefinition, "Cannot load plugin!"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.name);
        ASSERT_TRUE(LoadCodebasePlugin("html")); // a working codebase is active before each
        expectRefused(refused.baseName, refused.text, refused.caption);
        // Nothing of the refused library (nor of the one before) stays in the process.
        EXPECT_FALSE(isMapped(codebaseFile(QString(refused.baseName) + ".cbp")));
        EXPECT_FALSE(isMapped(codebaseFile("html.cbp")));
        TCodebaseData data;
        EXPECT_FALSE(SendCodebaseMessage(1003, data));
        ASSERT_TRUE(LoadCodebasePlugin("html"));
        EXPECT_TRUE(SendCodebaseMessage(1003, data));
        EXPECT_EQ(data.Text, "<b></b>");
    }
}

// A base name from "Installed.u" or the settings never reaches a library outside the CodeBase
// folder, however it is written.
TEST_F(CodebaseEngineTest, RefusesBaseNamesThatLeaveTheCodebaseFolder) {
    // A perfectly loadable codebase, but in the wrong place.
    const QString outside = programPath("Data/outside");
    ASSERT_TRUE(QFile::copy(LUMAREST_BIN_DIR "/fakeplugins/fakecb_scripted.cbp", outside + ".cbp"));
    writeFile(outside + ".cbl", "Entry:1\r\n");
    for (const QString& baseName : {QString("../Data/outside"), outside, QString("..\\Data\\outside")}) {
        SCOPED_TRACE(baseName.toStdString());
        expectRefused(baseName, kUnableToLoad, "Cannot load plugin!");
        EXPECT_FALSE(isMapped(outside + ".cbp"));
    }
}

// Requests: the copy of the text is taken before the plug-in is called again, a null text is the
// empty text, the answer false leaves the record empty, the text is read in the locale's code page.
TEST_F(CodebaseEngineTest, CopiesTheAnswerOfARequest) {
    TCodebaseData none;
    EXPECT_FALSE(SendCodebaseMessage(1, none)) << "no plug-in loaded";

    installFake("fakecb_scripted", "fake", "Entry:1\r\n");
    ASSERT_TRUE(LoadCodebasePlugin("fake"));
    struct Case {
        std::uint32_t code;
        bool result;
        const char* text;
        int goBack;
    } const cases[] = {
        {1, true, "<b></b>", 4},
        {2, true, "", 3},     // true with a null text
        {5, false, "", 0},    // nothing produced
        {6, true, "kept", 0}, // the plug-in spoils its text on its next call
        {7, true, "gr\u00fc\u00df", 0},
        {4, true, "abc", -1000}, // counts are passed on as they are
        {123456, true, "code:123456", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        TCodebaseData data;
        EXPECT_EQ(SendCodebaseMessage(c.code, data), c.result);
        EXPECT_EQ(data.Text, QString::fromUtf8(c.text));
        EXPECT_EQ(data.GoBack, c.goBack);
    }
}

// Captions are the keys of the definition lines in file order, equal captions included; a caption's
// code is the value of the first line with that caption, as a decimal integer.
TEST_F(CodebaseEngineTest, CaptionsAndCodes) {
    installFake("fakecb_scripted", "fake",
                "First:2000\r\nSame:17\r\nSame:18\r\nNegative:-5\r\nPlus:+7\r\nZero:0\r\n"
                "Letters:abc\r\nEmpty:\r\nHex:$1F\r\nBlank: 5\r\nTrailing:12x\r\nHuge:99999999999\r\n");
    ASSERT_TRUE(LoadCodebasePlugin("fake"));
    EXPECT_EQ(codeBarCaptions(), QStringList({"First", "Same", "Same", "Negative", "Plus", "Zero", "Letters",
                                              "Empty", "Hex", "Blank", "Trailing", "Huge"}));
    EXPECT_EQ(CodebaseItemCode("First"), 2000);
    EXPECT_EQ(CodebaseItemCode("Same"), 17);
    EXPECT_EQ(CodebaseItemCode("Negative"), -5);
    EXPECT_EQ(CodebaseItemCode("Plus"), 7);
    EXPECT_EQ(CodebaseItemCode("Zero"), 0);
    for (const char* notDecimal : {"Letters", "Empty", "Hex", "Blank", "Trailing", "Huge"}) {
        SCOPED_TRACE(notDecimal);
        EXPECT_THROW(CodebaseItemCode(notDecimal), lumarest::Exception);
    }
    try {
        CodebaseItemCode("Letters");
    } catch (const lumarest::Exception& error) {
        EXPECT_EQ(error.message(), "'abc' is not a valid integer value");
    }
}

// A plug-in's windows are removed before its library is freed: a window it left open and a dialog
// whose deletion it only requested would otherwise run code that is gone.
TEST_F(CodebaseEngineTest, UnloadRemovesThePluginsWindowsFirst) {
    installFake("fakecb_scripted", "fake", "Entry:1\r\n");
    ASSERT_TRUE(LoadCodebasePlugin("fake"));
    TCodebaseData data;
    ASSERT_TRUE(SendCodebaseMessage(8, data));
    ASSERT_TRUE(SendCodebaseMessage(9, data));
    auto pluginWindows = [] {
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (QString(window->metaObject()->className()).contains("FakePlugin")) ++count;
        return count;
    };
    EXPECT_EQ(pluginWindows(), 2);
    UnloadCodebasePlugin();
    EXPECT_FALSE(isMapped(codebaseFile("fake.cbp")));
    EXPECT_EQ(pluginWindows(), 0);
    // Events reach every remaining window; none of them runs into the freed library.
    QApplication::processEvents();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The platform's library loader refuses a name the system would search for in its folders.
TEST(DynamicLibraryTest, LoadsOnlyAbsolutePaths) {
    lumarest::DynamicLibrary library;
    EXPECT_FALSE(library.load("libc.so.6"));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_FALSE(library.errorString().isEmpty());
    ASSERT_TRUE(library.load(LUMAREST_BIN_DIR "/fakeplugins/fakecb_scripted.cbp"));
    EXPECT_NE(library.symbol("Codebase_SendMessage"), nullptr);
    EXPECT_EQ(library.symbol("FakePluginWindow"), nullptr);
    EXPECT_FALSE(library.errorString().isEmpty());
    EXPECT_TRUE(library.containsAddress(library.symbol("Codebase_GetString")));
    EXPECT_FALSE(library.containsAddress(reinterpret_cast<const void*>(&QApplication::topLevelWidgets)));
    EXPECT_TRUE(library.unload());
    EXPECT_FALSE(library.isLoaded());
}

} // namespace
