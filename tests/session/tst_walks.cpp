// Keyboard-only walks through dialogs that open a nested window (a file dialog, a question, a
// message box): after each nested window closes, the window under it takes the next keys, and
// after the last one the editor does.
#include <QDir>
#include <optional>

#include "SessionFixture.h"

using namespace sessiontest;

namespace {

struct Step {
    enum Kind { Keys, Type, Shows, ShowsInactive, Click };
    Kind kind;
    // Key names, text to type, the caption of the window that must be active (or only shown: a tool
    // window leaves the main window active), or "x,y": a point of the window last shown, clicked with
    // the mouse (the browse buttons take no keyboard focus).
    QString text;
};

struct ExpectedFile {
    QString name;                       // in the work folder, under "{program}", or "{registry}"
    std::optional<QByteArray> contents; // none: the file exists
    bool part = false;                  // the contents are one part of the file
};

struct Walk {
    const char* name;
    QList<Step> steps; // "{work}" in a text stands for the work folder, "{program}" for the program's
    QList<ExpectedFile> files;
};

const QList<Walk> kWalks = {
    {"SaveAsOverAnExistingFile",
     {{Step::Type, "new text"},
      {Step::Keys, "alt+f a"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}existing.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "Overwrite File?"},
      {Step::Keys, "Return"},
      {Step::Shows, "existing.txt  - Lumarest Notepad"},
      {Step::Type, "!"},
      {Step::Keys, "ctrl+s"}},
     {{"existing.txt", "new text!"}}},
    {"SaveEncryptedThroughTheSaveDialog",
     {{Step::Type, "secret"},
      {Step::Keys, "alt+f f s"},
      {Step::Shows, "Save Encrypted"},
      {Step::Type, "abcde"},
      {Step::Keys, "Tab"},
      {Step::Type, "abcde"},
      {Step::Keys, "Return"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}secure.lsf"},
      {Step::Keys, "Return"},
      {Step::Shows, "Encryption complete!"},
      {Step::Keys, "Return"},
      {Step::Shows, "Lumarest Notepad"},
      {Step::Type, "!"},
      {Step::Keys, "alt+f a"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}plain.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "plain.txt  - Lumarest Notepad"}},
     {{"plain.txt", "secret!"}, {"secure.lsf", std::nullopt}}},
    // Both browse buttons of the encryption tool, then the open dialog that comes before the
    // password of "Open Encrypred": the password fields and OK take the keys in between.
    {"EncryptionBrowseButtonsThenOpenEncrypted",
     {{Step::Keys, "alt+t e e"},
      {Step::Shows, "Encrypt/Decrypt Files"},
      {Step::Click, "359,182"},
      {Step::Shows, kOpenDialog},
      {Step::Type, "{work}existing.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "Encrypt/Decrypt Files"},
      {Step::Keys, "Tab"},
      {Step::Type, "abcde"},
      {Step::Keys, "Tab"},
      {Step::Type, "abcde"},
      {Step::Click, "359,206"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}secure.lsf"},
      {Step::Keys, "Return"},
      {Step::Shows, "Encrypt/Decrypt Files"},
      {Step::Keys, "Return"},
      {Step::Shows, "Lumarest Notepad"},
      {Step::Keys, "alt+f f o"},
      {Step::Shows, kOpenDialog},
      {Step::Type, "{work}secure.lsf"},
      {Step::Keys, "Return"},
      {Step::Shows, "Open Encrypted."},
      {Step::Type, "abcde"},
      {Step::Keys, "Return"},
      {Step::Shows, "Lumarest Notepad"},
      {Step::Type, "!"},
      {Step::Keys, "alt+f a"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}plain.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "plain.txt  - Lumarest Notepad"}},
     {{"plain.txt", "!old text\r\n"}}},
    // "Add/Edit Item" opened from the list of My Tools, its browse button, and back.
    {"ConfigureListBrowseButton",
     {{Step::Keys, "alt+t m c"},
      {Step::Shows, "Configure Item"},
      {Step::Keys, "alt+a"},
      {Step::Shows, "Add/Edit Item"},
      {Step::Type, "Lister"},
      {Step::Click, "282,110"},
      {Step::Shows, kOpenDialog},
      {Step::Type, "{work}existing.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "Add/Edit Item"},
      {Step::Type, "2"},
      {Step::Keys, "Return"},
      {Step::Shows, "Configure Item"},
      {Step::Keys, "Return"},
      {Step::Shows, "Lumarest Notepad"}},
     {{"{program}Data/My Tools List.u", "Lister2:{work}existing.txt\r\n"}}},
    // "Create passage" from "Insert Passage" and back: the new passage is chosen and inserted.
    {"PassageCreatedFromInsertPassage",
     {{Step::Keys, "alt+p i"},
      {Step::Shows, "Insert Passage"},
      {Step::Keys, "Tab space"}, // "&Create passage" shares its key with "&Cancel"
      {Step::Shows, "Create new passage."},
      {Step::Type, "Hello"},
      {Step::Keys, "Tab"},
      {Step::Type, "greeting"},
      {Step::Keys, "Return"},
      {Step::Shows, "Insert Passage"},
      {Step::Keys, "shift+Tab space Return"},
      {Step::Shows, "Lumarest Notepad"},
      {Step::Type, "!"},
      {Step::Keys, "alt+f a"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}passage.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "passage.txt  - Lumarest Notepad"}},
     {{"passage.txt", "Hello\r\n!"}}},
    // The project manager's add button, then its menu's "Update Project", which asks for a name.
    {"ProjectManagerAddButton",
     {{Step::Keys, "F2"},
      {Step::ShowsInactive, "Project Manager"},
      {Step::Click, "12,12"},
      {Step::Shows, kOpenDialog},
      {Step::Type, "{work}existing.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "Project Manager"},
      {Step::Click, "72,12"},
      {Step::Keys, "Down Return"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}list.lpj"},
      {Step::Keys, "Return"},
      {Step::Shows, "Project Manager"}},
     {{"list.lpj", "{work}existing.txt\r\n"}}},
    // The options dialog's folder picker: the chosen folder lands in the field, and OK saves it.
    {"OptionsFolderPicker",
     {{Step::Keys, "alt+o l"},
      {Step::Shows, "Lumarest Notepad Options"},
      {Step::Keys, "alt+m"},
      {Step::Click, "330,116"},
      {Step::Shows, "Select User Area Folder"},
      {Step::Type, "{work}folder"},
      {Step::Keys, "Return"},
      {Step::Shows, "Lumarest Notepad Options"},
      {Step::Keys, "Return"},
      {Step::Shows, "Lumarest Notepad"}},
     {{"{registry}", "\"Custom User Area Path\"=\"{work}folder\"", true}}},
    // The run dialog's browse button: the chosen program, then its parameter typed in the next field.
    {"RunDialogBrowseButton",
     {{Step::Keys, "ctrl+y"},
      {Step::Shows, "Run Windows/Dos Program"},
      {Step::Click, "368,94"},
      {Step::Shows, kOpenDialog},
      {Step::Type, "/usr/bin/touch"},
      {Step::Keys, "Return"},
      {Step::Shows, "Run Windows/Dos Program"},
      {Step::Keys, "Tab"},
      {Step::Type, "{work}ran.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "Lumarest Notepad"},
      {Step::Type, "typed"},
      {Step::Keys, "alt+f a"},
      {Step::Shows, kSaveDialog},
      {Step::Type, "{work}after-run.txt"},
      {Step::Keys, "Return"},
      {Step::Shows, "after-run.txt  - Lumarest Notepad"}},
     {{"ran.txt", std::nullopt}, {"after-run.txt", "typed"}}},
};

// A failing walk is named, not dumped as bytes.
void PrintTo(const Walk& walk, std::ostream* out) {
    *out << walk.name;
}

class WalkTest : public SessionFixture, public ::testing::WithParamInterface<Walk> {};

} // namespace

// Would catch: a dialog or the main window that does not take the keys after a nested window
// closed (not active again, or its focus lost), seen as a walk that stalls or a file that does
// not come out as typed.
TEST_P(WalkTest, KeysReachTheWindowInFrontAfterEveryNestedWindow) {
    writeFile(workFolder() + "existing.txt", "old text\r\n");
    ASSERT_TRUE(QDir().mkpath(workFolder() + "folder"));
    ASSERT_TRUE(startProgram());
    WindowId shown = activeWindowNamed("Lumarest Notepad");
    ASSERT_NE(shown, 0u);
    const auto expand = [this](QString text) {
        return text.replace("{work}", workFolder()).replace("{program}", programPath(""));
    };
    for (const Step& step : GetParam().steps) {
        const QString text = expand(step.text);
        switch (step.kind) {
        case Step::Keys:
            session().key(text);
            break;
        case Step::Type:
            session().type(text);
            break;
        case Step::Shows:
            shown = activeWindowNamed(text);
            ASSERT_NE(shown, 0u);
            break;
        case Step::ShowsInactive:
            shown = session().waitForWindow(text);
            ASSERT_NE(shown, 0u);
            break;
        case Step::Click:
            session().click(shown, QPoint(text.section(',', 0, 0).toInt(), text.section(',', 1).toInt()));
            break;
        }
    }
    for (const ExpectedFile& file : GetParam().files) {
        const QString path = file.name == "{registry}"           ? registryFile()
                             : file.name.startsWith("{program}") ? expand(file.name)
                                                                 : workFolder() + file.name;
        if (!file.contents) {
            EXPECT_TRUE(session().waitUntil([&] { return QFile::exists(path); }, path + " exists"));
            continue;
        }
        const QByteArray expected = expand(QString::fromUtf8(*file.contents)).toUtf8();
        if (file.part)
            EXPECT_TRUE(session().waitUntil([&] { return readFile(path).contains(expected); },
                                            path + " holds " + QString::fromUtf8(expected)));
        else
            EXPECT_TRUE(waitForFileContents(path, expected));
    }
}

INSTANTIATE_TEST_SUITE_P(Session, WalkTest, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             return std::string(info.param.name);
                         });
