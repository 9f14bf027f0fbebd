// "Windows Intergration" from the Options menu: extensions added and removed in the real dialog,
// checked in the registry, in "File Types.u" and on the desktop as GLib's own tools see it.
#include <QClipboard>
#include <QFileInfo>

#include "DesktopFixture.h"
#include "platform/DesktopDefaults.h"
#include "tools/Form_fileinformation.h"

using testsupport::ModalDriver;
using namespace toolstest;

namespace {

const QString kOwnZzqType = QStringLiteral("application/x-lumarest-notepad-zzq");
const QByteArray kEarlierDefaults = "# the user's own\n"
                                    "[Added Associations]\n"
                                    "text/x-csrc=other.desktop;\n"
                                    "\n"
                                    "[Default Applications]\n"
                                    "text/plain=other.desktop;\n"
                                    "image/png=other.desktop;\n";

QString updateFailure(const QString& extension) {
    return "Lumarest Notepad could not update the file type \"" + extension +
           "\"; it keeps its earlier setting.";
}

class FileTypesTest : public DesktopFixture {
protected:
    // Another application that is the default for plain text before the program takes it.
    void installOtherDefault() {
        writeFile(
            dataHome() + "/applications/other.desktop",
            "[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\nMimeType=text/plain;image/png;\n");
        writeFile(mimeAppsPath(), kEarlierDefaults);
        setClassesRootValue(".txt", "txtfile");
    }
    void removeExtensions(TSetupFileTypes* d, const QStringList& extensions) {
        for (const QString& extension : extensions) {
            const int row = int(listed(d).indexOf(extension));
            ASSERT_GE(row, 0) << extension.toStdString();
            clickItem(d->ExtentionList, row);
            d->btnRemove->click(); // the question, answered by the driver
        }
    }
    static void expectRemoveQuestion(ModalDriver& driver, const QString& extension, int answer) {
        driver.answerBox("Are you sure you want files with the extention \"" + extension +
                             "\" not to open with Lumarest Notepad?",
                         "Revert file type?", MB_YESNO | MB_ICONERROR, answer);
    }
};

// The program in a folder whose path needs no quotes in a desktop entry, on a desktop that is
// none of the big ones (openbox, i3, sway), where xdg-utils read mimeapps.list and the desktop
// entry themselves.
class FreedesktopToolsTest : public FileTypesTest {
protected:
    QString programFolderName() const override { return QString::fromUtf8("Lumarest-Pro-\xc3\xa9"); }

    // No desktop named; a display set (xdg-open asks for one) that nothing answers on. The
    // fallbacks xdg-open tries when no default application takes the file fail, so that only the
    // default can start.
    QProcessEnvironment genericDesktop() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable :
             {"XDG_CURRENT_DESKTOP", "XDG_SESSION_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION",
              "KDE_SESSION_VERSION", "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID",
              "LXQT_SESSION_CONFIG", "XDG_MENU_PREFIX", "WAYLAND_DISPLAY"})
            environment.remove(variable);
        environment.insert("DISPLAY", ":65000");
        environment.insert("BROWSER", "false");
        const QString failing = homeFolder() + "/failing-fallbacks";
        for (const char* fallback : {"run-mailcap", "mimeopen"}) {
            writeFile(failing + '/' + fallback, "#!/bin/sh\nexit 1\n");
            QFile::setPermissions(failing + '/' + fallback, QFile::ReadOwner | QFile::ExeOwner);
        }
        environment.insert("PATH", failing + ':' + environment.value("PATH"));
        return environment;
    }
};

// Removes the desktop defaults it installed when it goes.
class DesktopDefaultsGuard {
public:
    explicit DesktopDefaultsGuard(lumarest::DesktopDefaults* defaults) {
        lumarest::installDesktopDefaults(defaults);
    }
    ~DesktopDefaultsGuard() { lumarest::installDesktopDefaults(nullptr); }
};

// The desktop's files, but one extension cannot be taken.
class OneExtensionFails : public lumarest::XdgDesktopDefaults {
public:
    explicit OneExtensionFails(QString extension) : m_extension(std::move(extension)) {}
    bool takeExtension(const QString& id, const QString& extension) override {
        return extension != m_extension && XdgDesktopDefaults::takeExtension(id, extension);
    }

private:
    QString m_extension;
};

} // namespace

// An extension typed with or without its dot gives one entry, other capitals select the listed
// one; OK points each at the program's class in the registry, remembers its earlier class in
// "File Types.u", and makes the program the desktop's default for its files, before the earlier
// default, with the other lines of mimeapps.list kept. An extension the MIME database does not
// know gets a type of the program's own. gio then opens both kinds of files with the program,
// each file as one argument, and the file information names the program's class.
TEST_F(FileTypesTest, OkGivesExtensionsToTheProgram) {
    installOtherDefault();
    ModalDriver driver;
    driver.on<TSetupFileTypes>("file types", [](TSetupFileTypes* d) {
        EXPECT_EQ(SetupFileTypes, d);
        EXPECT_EQ(d->WindowLabel->text(), "Setup File Types");
        EXPECT_EQ(d->HintCaption->text(), "Lets you quickly intergrate Lumarest Notepad with Windows.");
        EXPECT_TRUE(listed(d).isEmpty());
        EXPECT_FALSE(d->btnAdd->isEnabled());
        addExtension(d, "txt");
        EXPECT_EQ(listed(d), QStringList{".txt"});
        EXPECT_EQ(d->TheExt->text(), "");
        EXPECT_FALSE(d->btnAdd->isEnabled());
        EXPECT_EQ(d->focusWidget(), d->TheExt);
        addExtension(d, ".TXT");
        EXPECT_EQ(listed(d), QStringList{".txt"});
        EXPECT_EQ(d->ExtentionList->Selected(), ".txt");
        addExtension(d, "ZZQ");
        EXPECT_EQ(listed(d), (QStringList{".txt", ".ZZQ"}));
        d->LumarestButton3->click();
    });
    runFileTypes(driver);

    EXPECT_EQ(readFile(fileTypesPath()), ".txt:txtfile\r\n.ZZQ:\r\n");
    EXPECT_EQ(classesRootValue(".txt"), kClassName);
    EXPECT_EQ(classesRootValue(".ZZQ"), kClassName);
    EXPECT_EQ(classesRootValue(kClassName), "Lumarest Notepad Documents and Projects");
    QString quotedProgram = program();
    quotedProgram.replace("\"", "\\\"");
    EXPECT_EQ(classesRootValue(kClassName + "\\shell\\Open\\command"), '"' + quotedProgram + "\" \"%1\"");
    EXPECT_EQ(classesRootValue(kClassName + "\\DefaultIcon"), program());

    const QStringList entry = keyFileLines(readFile(classEntryPath()));
    EXPECT_TRUE(entry.contains("Type=Application"));
    EXPECT_TRUE(entry.contains("Name=Lumarest Notepad Professional"));
    EXPECT_TRUE(entry.contains("Exec=" + expectedExec()));
    EXPECT_TRUE(entry.contains("NoDisplay=true"));
    EXPECT_TRUE(entry.contains("MimeType=text/plain;" + kOwnZzqType + ";"));
    EXPECT_EQ(keyFileLines(readFile(mimeAppsPath())),
              (QStringList{"# the user's own", "[Added Associations]", "text/x-csrc=other.desktop;",
                           "[Default Applications]", "text/plain=" + kClassEntry + ";other.desktop;",
                           "image/png=other.desktop;", kOwnZzqType + "=" + kClassEntry + ";"}));

    EXPECT_EQ(defaultApplication("text/plain"), kClassEntry);
    EXPECT_EQ(defaultApplication("image/png"), "other.desktop");
    const QString text = writeFile(workFolder() + "a \"quoted\" $name é.txt", "x");
    const QString own = writeFile(workFolder() + "notes.zzq", "x");
    EXPECT_EQ(contentType(own), kOwnZzqType);
    runTool("gio", {"open", text});
    EXPECT_TRUE(waitLaunchedWith(text));
    runTool("gio", {"open", own});
    EXPECT_TRUE(waitLaunchedWith(own));

    openDocument("letter.txt", "text");
    ModalDriver information;
    information.on<TFileInformation>("file information", [](TFileInformation* d) {
        EXPECT_EQ(d->fd_fileclass->text(), "Lumarest Notepad Documents and Projects");
        d->LumarestButton1->click();
    });
    press(Qt::Key_M);
    EXPECT_TRUE(information.waitDone());
}

// Giving an extension back (after No once) restores its earlier class in the registry, deletes
// its line, and takes the program out of the desktop's defaults and its entry's types, so the
// earlier default application opens the files again.
TEST_F(FileTypesTest, GiveBackRestoresTheEarlierSetting) {
    installOtherDefault();
    ModalDriver driver;
    driver.on<TSetupFileTypes>("add", [](TSetupFileTypes* d) {
        addExtension(d, "txt");
        d->LumarestButton3->click();
    });
    runFileTypes(driver);
    ASSERT_EQ(defaultApplication("text/plain"), kClassEntry);

    driver.on<TSetupFileTypes>("remove", [this](TSetupFileTypes* d) {
        EXPECT_EQ(listed(d), QStringList{".txt"});
        EXPECT_FALSE(d->btnRemove->isEnabled());
        removeExtensions(d, {".txt"}); // No
        EXPECT_EQ(listed(d), QStringList{".txt"});
        removeExtensions(d, {".txt"}); // Yes
        EXPECT_TRUE(listed(d).isEmpty());
        EXPECT_FALSE(d->btnRemove->isEnabled());
        d->LumarestButton3->click();
    });
    expectRemoveQuestion(driver, ".txt", IDNO);
    expectRemoveQuestion(driver, ".txt", IDYES);
    runFileTypes(driver);

    EXPECT_EQ(readFile(fileTypesPath()), "");
    EXPECT_EQ(classesRootValue(".txt"), "txtfile");
    EXPECT_EQ(readFile(mimeAppsPath()), kEarlierDefaults);
    EXPECT_TRUE(keyFileLines(readFile(classEntryPath())).filter("MimeType=").isEmpty());
    EXPECT_EQ(defaultApplication("text/plain"), "other.desktop");
}

// Cancel applies nothing: no extension in the registry, the list file and the desktop's defaults
// as they were; only the class registered when the dialog was created stays.
TEST_F(FileTypesTest, CancelAppliesNothing) {
    ModalDriver driver;
    driver.on<TSetupFileTypes>("file types", [](TSetupFileTypes* d) {
        addExtension(d, "txt");
        d->LumarestButton4->click();
    });
    runFileTypes(driver);
    EXPECT_EQ(readFile(fileTypesPath()), "");
    EXPECT_EQ(classesRootValue(".txt"), std::nullopt);
    EXPECT_EQ(classesRootValue(kClassName), "Lumarest Notepad Documents and Projects");
    EXPECT_TRUE(keyFileLines(readFile(classEntryPath())).contains("Exec=" + expectedExec()));
    EXPECT_FALSE(QFileInfo::exists(mimeAppsPath()));
    EXPECT_EQ(defaultApplication("text/plain"), "");
}

// Within one run, an extension added and removed again is never touched, one removed and added
// again stays as it was, and one added, removed and added again is given to the program once.
TEST_F(FileTypesTest, ChangesUndoneInOneRun) {
    writeFile(fileTypesPath(), ".old:oldclass\r\n");
    setClassesRootValue(".old", kClassName);
    ModalDriver driver;
    driver.on<TSetupFileTypes>("file types", [this](TSetupFileTypes* d) {
        EXPECT_EQ(listed(d), QStringList{".old"});
        addExtension(d, "new");
        removeExtensions(d, {".new", ".old"});
        addExtension(d, "old");
        addExtension(d, "twice");
        removeExtensions(d, {".twice"});
        addExtension(d, "twice");
        EXPECT_EQ(listed(d), (QStringList{".old", ".twice"}));
        d->LumarestButton3->click();
    });
    for (const char* extension : {".new", ".old", ".twice"})
        expectRemoveQuestion(driver, extension, IDYES);
    runFileTypes(driver);
    EXPECT_EQ(readFile(fileTypesPath()), ".old:oldclass\r\n.twice:\r\n");
    EXPECT_EQ(classesRootValue(".new"), std::nullopt);
    EXPECT_EQ(classesRootValue(".old"), kClassName);
    EXPECT_EQ(classesRootValue(".twice"), kClassName);
    EXPECT_EQ(keyFileLines(readFile(mimeAppsPath())),
              (QStringList{"[Default Applications]",
                           "application/x-lumarest-notepad-twice=" + kClassEntry + ";"}));
}

// Texts that cannot name an extension (dots only; a blank, a control character or a character
// that paths and keys forbid) are refused with their name; the typed text stays for correction.
TEST_F(FileTypesTest, InvalidExtensionsAreRefused) {
    const QStringList typed = {".",  "..", "a b",  "a\tb", "a/b", "a\\b", "a:b",
                               "a*", "a?", "a\"b", "a<b",  "a>b", "a|b",  QString("a") + QChar(0x7f)};
    ModalDriver driver;
    driver.on<TSetupFileTypes>("file types", [&typed](TSetupFileTypes* d) {
        for (const QString& text : typed) {
            // Pasted: a control character cannot be typed into the field.
            clipboard()->setText(text);
            d->TheExt->setFocus();
            d->TheExt->selectAll();
            QTest::keyClick(d->TheExt, Qt::Key_V, Qt::ControlModifier);
            ASSERT_EQ(d->TheExt->text(), text);
            d->btnAdd->click();
            EXPECT_EQ(d->TheExt->text(), text);
            EXPECT_TRUE(listed(d).isEmpty()) << text.toStdString();
        }
        addExtension(d, "a.b-c_d+é");
        EXPECT_EQ(listed(d), QStringList{QString::fromUtf8(".a.b-c_d+\xc3\xa9")});
        d->LumarestButton4->click();
    });
    for (const QString& text : typed)
        driver.answerBox('"' + (text.startsWith('.') ? text : '.' + text) +
                             "\" cannot be used as an extension.",
                         "Invalid extension!", MB_OK | MB_ICONERROR, IDOK);
    runFileTypes(driver);
}

// A registry that cannot be written: the class registration is reported when the dialog is made,
// the dialog opens all the same with its shortcut ready, and each extension OK cannot give to the
// program is reported and keeps its earlier setting while the list is still saved.
TEST_F(FileTypesTest, RegistryFailure) {
    writeFile(fileTypesPath(), ".old:\r\n");
    // The registry file's folder is a file, so nothing can be written to it.
    writeFile(workFolder() + "blocker", "a file where a folder should be");
    qputenv("LUMAREST_REGISTRY", (workFolder() + "blocker/registry.reg").toUtf8());
    ModalDriver driver;
    driver
        .answerBox(
            "Lumarest Notepad could not register its file class \"Lumarest.Notepad.File.Class\".  Files of "
            "the types given to it may not open with it.",
            kUpdateCaption, MB_OK | MB_ICONERROR, IDOK)
        .on<TSetupFileTypes>("file types", [this](TSetupFileTypes* d) {
            EXPECT_EQ(d->ShellLink.LinkTarget, program());
            addExtension(d, "txt");
            removeExtensions(d, {".old"});
            d->LumarestButton3->click();
        });
    expectRemoveQuestion(driver, ".old", IDYES);
    driver.answerBox(updateFailure(".old"), kUpdateCaption, MB_OK | MB_ICONERROR, IDOK)
        .answerBox(updateFailure(".txt"), kUpdateCaption, MB_OK | MB_ICONERROR, IDOK);
    runFileTypes(driver);
    EXPECT_EQ(readFile(fileTypesPath()), ".old:\r\n");
    EXPECT_FALSE(QFileInfo::exists(mimeAppsPath()));
    qputenv("LUMAREST_REGISTRY", registryFile().toUtf8());
    EXPECT_EQ(classesRootValue(".txt"), std::nullopt);
}

// A desktop file that cannot be read as a key file is never overwritten: the extension is reported
// and keeps its earlier class; another extension is given to the program all the same and its line
// is saved. Would catch a line that is no key taken, or bytes that are not UTF-8 (in the middle, or
// a character cut off at the very end) dropped by a rewrite.
TEST_F(FileTypesTest, DesktopFailureKeepsTheEarlierSetting) {
    setClassesRootValue(".txt", "txtfile");
    const QByteArray unreadable[] = {
        "[Default Applications]\nthis line is no key\n",
        "[Default Applications]\ntext/x-tex=caf\xe9.desktop;\n",
        "[Default Applications]\ntext/x-tex=caf\xc3\xa9.desktop;\n# caf\xc3",
    };
    for (const QByteArray& malformed : unreadable) {
        SCOPED_TRACE(malformed.toStdString());
        writeFile(mimeAppsPath(), malformed);
        ModalDriver driver;
        driver
            .on<TSetupFileTypes>("file types",
                                 [](TSetupFileTypes* d) {
                                     addExtension(d, "txt");
                                     d->LumarestButton3->click();
                                 })
            .answerBox(updateFailure(".txt"), kUpdateCaption, MB_OK | MB_ICONERROR, IDOK);
        runFileTypes(driver);
        EXPECT_EQ(readFile(mimeAppsPath()), malformed);
        EXPECT_EQ(classesRootValue(".txt"), "txtfile");
        EXPECT_EQ(readFile(fileTypesPath()), "");
    }

    ModalDriver driver;
    QFile::remove(mimeAppsPath());
    OneExtensionFails desktop(".bad");
    DesktopDefaultsGuard guard(&desktop);
    driver
        .on<TSetupFileTypes>("file types",
                             [](TSetupFileTypes* d) {
                                 addExtension(d, "bad");
                                 addExtension(d, "txt");
                                 d->LumarestButton3->click();
                             })
        .answerBox(updateFailure(".bad"), kUpdateCaption, MB_OK | MB_ICONERROR, IDOK);
    runFileTypes(driver);
    EXPECT_EQ(readFile(fileTypesPath()), ".txt:txtfile\r\n");
    EXPECT_EQ(classesRootValue(".bad"), std::nullopt);
    EXPECT_EQ(classesRootValue(".txt"), kClassName);
    EXPECT_EQ(defaultApplication("text/plain"), kClassEntry);
}

// ".c" is C source only: the database's case-sensitive "*.C" (C++) does not match it, so C++
// files keep their own default. Would catch globs matched without regard to case before the
// extension's own capitals were tried.
TEST_F(FileTypesTest, ExtensionsMatchTheirTypesAsTheMimeDatabaseDoes) {
    EXPECT_EQ(lumarest::mimeTypesOfExtension(".C"), QStringList{"text/x-c++src"});
    writeFile(dataHome() + "/applications/other.desktop",
              "[Desktop Entry]\nType=Application\nName=Other\nExec=true %f\nMimeType=text/x-c++src;\n");
    writeFile(mimeAppsPath(), "[Default Applications]\ntext/x-c++src=other.desktop;\n");
    ModalDriver driver;
    driver.on<TSetupFileTypes>("file types", [](TSetupFileTypes* d) {
        addExtension(d, "c");
        d->LumarestButton3->click();
    });
    runFileTypes(driver);
    EXPECT_EQ(keyFileLines(readFile(mimeAppsPath())),
              (QStringList{"[Default Applications]", "text/x-c++src=other.desktop;",
                           "text/x-csrc=" + kClassEntry + ";"}));
    EXPECT_TRUE(keyFileLines(readFile(classEntryPath())).contains("MimeType=text/x-csrc;"));
    EXPECT_EQ(defaultApplication("text/x-csrc"), kClassEntry);
    EXPECT_EQ(defaultApplication("text/x-c++src"), "other.desktop");
}

// After ".txt" is given to the program, xdg-utils name it the default for plain text and xdg-open
// starts it on a text file. Would catch an Exec value whose first word is not the program's path
// (quotes it does not need), which xdg-utils cannot read.
TEST_F(FreedesktopToolsTest, XdgUtilsStartTheProgram) {
    ModalDriver driver;
    driver.on<TSetupFileTypes>("file types", [](TSetupFileTypes* d) {
        addExtension(d, "txt");
        d->LumarestButton3->click();
    });
    runFileTypes(driver);
    EXPECT_TRUE(keyFileLines(readFile(classEntryPath())).contains("Exec=" + program() + " %f"));

    const QProcessEnvironment desktop = genericDesktop();
    EXPECT_EQ(runTool("xdg-mime", {"query", "default", "text/plain"}, desktop).trimmed(), kClassEntry);
    const QString text = writeFile(workFolder() + "a.txt", "plain text\n");
    runTool("xdg-open", {text}, desktop);
    EXPECT_TRUE(waitLaunchedWith(text));
}

// A list that cannot be saved is reported with the support address, its extensions go on the
// clipboard, and the registry keeps what OK did.
TEST_F(FileTypesTest, ListThatCannotBeSaved) {
    ModalDriver driver;
    driver
        .on<TSetupFileTypes>("file types",
                             [this](TSetupFileTypes* d) {
                                 addExtension(d, "txt");
                                 // The list file turns into a folder, which no file can replace.
                                 ASSERT_TRUE(QFile::remove(fileTypesPath()));
                                 ASSERT_TRUE(QDir().mkpath(fileTypesPath()));
                                 d->LumarestButton3->click();
                             })
        .answerBox(
            "Lumarest Notepad could not save the updated File Types list, even though the settings have "
            "been updated in Windows.  Please press OK, go into Notepad, Click Edit->Paste and send it to "
            "support@lumarest.com (with a quick message) and I will send you a program to fix your "
            "registry!",
            kUpdateCaption, MB_OK | MB_ICONERROR, IDOK);
    runFileTypes(driver);
    EXPECT_EQ(clipboard()->text(), ".txt\r\n");
    EXPECT_EQ(classesRootValue(".txt"), kClassName);
}

// Without its list file the dialog is not shown and nothing is said; the class is registered.
TEST_F(FileTypesTest, NoDialogWithoutItsList) {
    ASSERT_TRUE(QFile::remove(fileTypesPath()));
    ModalDriver driver;
    choose({MainForm->Options1, MainForm->WindowsIntergration1});
    EXPECT_TRUE(driver.waitDone());
    EXPECT_TRUE(driver.boxTexts().isEmpty());
    EXPECT_EQ(classesRootValue(kClassName), "Lumarest Notepad Documents and Projects");
    EXPECT_TRUE(QFileInfo::exists(classEntryPath()));
}
