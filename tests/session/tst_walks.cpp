// Keyboard-only walks through dialogs that open a nested window (a file dialog, a question, a
// message box): after each nested window closes, the window under it takes the next keys, and
// after the last one the editor does.
#include <optional>

#include "SessionFixture.h"

using namespace sessiontest;

namespace {

struct Step {
    enum Kind { Keys, Type, Shows };
    Kind kind;
    QString text; // key names, text to type, or the caption of the window that must be active
};

struct ExpectedFile {
    QString name;                       // in the work folder
    std::optional<QByteArray> contents; // none: the file exists
};

struct Walk {
    const char* name;
    QList<Step> steps; // "{work}" in a text stands for the work folder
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
    ASSERT_TRUE(startProgram());
    ASSERT_NE(activeWindowNamed("Lumarest Notepad"), 0u);
    for (const Step& step : GetParam().steps) {
        const QString text = QString(step.text).replace("{work}", workFolder());
        switch (step.kind) {
        case Step::Keys:
            session().key(text);
            break;
        case Step::Type:
            session().type(text);
            break;
        case Step::Shows:
            ASSERT_NE(activeWindowNamed(text), 0u);
            break;
        }
    }
    for (const ExpectedFile& file : GetParam().files) {
        const QString path = workFolder() + file.name;
        if (file.contents)
            EXPECT_TRUE(waitForFileContents(path, *file.contents));
        else
            EXPECT_TRUE(session().waitUntil([&] { return QFile::exists(path); }, path + " exists"));
    }
}

INSTANTIATE_TEST_SUITE_P(Session, WalkTest, ::testing::ValuesIn(kWalks),
                         [](const ::testing::TestParamInfo<Walk>& info) {
                             return std::string(info.param.name);
                         });
