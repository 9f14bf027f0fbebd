// Every window of the program as a screen reader meets it: each field, list, box and button on any
// of its pages has a name, and no two controls of one window share a name (a field named after its
// group box, as all four address fields of Send E-Mail once were, repeats the box's title).
#include <QAccessible>
#include <QApplication>
#include <functional>
#include <memory>

#include "Form_mainform.h"
#include "bars/Form_quicktext.h"
#include "bars/Form_winampbar.h"
#include "codebase/Form_selectcodebase.h"
#include "dialogs/Form_finddialog.h"
#include "dialogs/Form_overwritefile.h"
#include "dialogs/Form_replacedialog.h"
#include "internet/Form_autoupdate.h"
#include "internet/Form_downloadfile.h"
#include "internet/Form_emailaccounts.h"
#include "internet/Form_enterproxysettings.h"
#include "internet/Form_sendemail.h"
#include "internet/Form_sendingmail.h"
#include "passages/Form_createpassage.h"
#include "passages/Form_insertpassae.h"
#include "programs/Form_addedititem.h"
#include "programs/Form_configureitem.h"
#include "programs/Form_history.h"
#include "programs/Form_runwindowsdoscommand.h"
#include "projects/Form_projectmanager.h"
#include "security/Form_encryptanddecryptfile.h"
#include "security/Form_openencrypted.h"
#include "security/Form_saveencrypted.h"
#include "settings/Form_optionscreen.h"
#include "support/AccessibilityClient.h"
#include "support/AccessibleNames.h"
#include "support/MainWindowFixture.h"
#include "tools/Form_aboutbox.h"
#include "tools/Form_fileinformation.h"
#include "tools/Form_goto.h"
#include "tools/Form_insertcharacter.h"
#include "tools/Form_insertnumber.h"
#include "tools/Form_setupfiletypes.h"

namespace {

// A window made as the program makes it, over the main window.
struct WindowCase {
    const char* title;
    std::function<QWidget*()> make;
};

void PrintTo(const WindowCase& window, std::ostream* out) {
    *out << window.title;
}

template <class Window> WindowCase dialog(const char* title) {
    return {title, [] { return new Window(MainForm); }};
}

class WindowNamesTest : public testsupport::MainWindowFixture,
                        public ::testing::WithParamInterface<WindowCase> {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        m_client = std::make_unique<testsupport::AccessibilityClient>([](QAccessibleEvent*) {});
        openWindow();
    }
    void TearDown() override {
        m_client.reset();
        MainWindowFixture::TearDown();
    }

private:
    std::unique_ptr<testsupport::AccessibilityClient> m_client;
};

} // namespace

// Would catch: a field, list or glyph button a screen reader announces without a name, or two
// fields of one window read with the same name.
TEST_P(WindowNamesTest, EveryControlHasANameOfItsOwn) {
    std::unique_ptr<QWidget> window(GetParam().make());
    window->show();
    const testsupport::NameReport report = testsupport::nameReport(window.get());
    EXPECT_EQ(report.unnamed, QStringList());
    EXPECT_EQ(report.repeated, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    EveryWindow, WindowNamesTest,
    ::testing::Values(dialog<TFindDialog>("Find"), dialog<TReplaceDialog>("Replace"),
                      dialog<TOverwriteFile>("OverwriteFile"), dialog<TAutoUpdate>("AutoUpdate"),
                      dialog<TDownloadFiles>("DownloadFile"), dialog<TEditAccounts>("EditEmailAccounts"),
                      dialog<TEnterProxySettings>("ProxySettings"), dialog<TSendEmail>("SendEmail"),
                      dialog<TSendingMail>("SendingMail"), dialog<TCreatePassage>("CreatePassage"),
                      dialog<TInsertPassage>("InsertPassage"), dialog<TAddEditItem>("AddEditItem"),
                      dialog<TConfigureList>("ConfigureItem"), dialog<TFormHistory>("History"),
                      dialog<TRunWindowsDosCommand>("RunCommand"), dialog<TProjectManager>("ProjectManager"),
                      dialog<TEncryptAndDecryptFile>("EncryptDecryptFiles"),
                      dialog<TOpenEncrypted>("OpenEncrypted"), dialog<TSaveEncrypted>("SaveEncrypted"),
                      dialog<TOptions>("Options"), dialog<TAboutBox>("About"),
                      dialog<TFileInformation>("FileInformation"), dialog<TGoTo>("GoTo"),
                      dialog<TInsertCharacter>("InsertCharacter"), dialog<TInsertNumber>("InsertNumber"),
                      dialog<TSetupFileTypes>("SetupFileTypes"), dialog<TSelectCodebase>("SelectCodebase"),
                      dialog<TQuickText>("QuickText"), dialog<TWinampBar>("WinampBar")),
    [](const ::testing::TestParamInfo<WindowCase>& info) { return std::string(info.param.title); });

namespace {

using NamesTest = WindowNamesTest;

struct ExpectedNames {
    WindowCase window;
    std::vector<std::pair<const char*, QString>> names; // object name, spoken name
};

} // namespace

// Would catch: the fields of a group named after the group's title (all four address fields of
// Send E-Mail as "E-Mail Send Information ..."), a field named after another label than its own,
// or a glyph button (also one drawn in a picture the mouse clicks) named after something else than
// its command.
TEST_F(NamesTest, FieldsAreNamedAfterTheirLabelsAndGlyphButtonsAfterTheirCommands) {
    const ExpectedNames cases[] = {
        {dialog<TSendEmail>("SendEmail"),
         {{"ei_subject", "Subject:"}, {"ei_sendto", "Send to:"}, {"ei_cc", "CC:"}, {"ei_bcc", "BCC:"}}},
        {dialog<TEditAccounts>("EditEmailAccounts"),
         {{"accounts", "Select account:"},
          {"an", "Account Name:"},
          {"s", "Server (e.g. mail.example.com)"},
          {"li", "Login ID:"},
          {"ea", "E-Mail Address:"},
          {"ahn", "Account Holder's Name:"}}},
        {dialog<TEnterProxySettings>("ProxySettings"),
         {{"ProxyServer", "Proxy Server:"}, {"ProxyPort", "Proxy Port:"}}},
        {dialog<TSaveEncrypted>("SaveEncrypted"),
         {{"tb_Password", "Enter Password:"}, {"tb_Password_2", "Retype Password:"}}},
        {dialog<TEncryptAndDecryptFile>("EncryptDecryptFiles"),
         {{"pwd_1", "Specify:"},
          {"input_file", "File to work with:"},
          {"output_file", "Output file:"},
          {"RxSpeedButton1", "Browse for the file to work with"},
          {"RxSpeedButton2", "Browse for the output file"}}},
        {dialog<TInsertNumber>("InsertNumber"),
         {{"Number", "Orignal number:"}, {"Cvrts", "Select Convertion Method:"}}},
        {dialog<TInsertPassage>("InsertPassage"), {{"PsgList", "Currently installed passages:"}}},
        {dialog<TCreatePassage>("CreatePassage"),
         {{"PassageContent", "Passage content:"}, {"PassageName", "Passage name:"}}},
        {dialog<TFileInformation>("FileInformation"),
         {{"fd_filename", "File Name:"}, {"fd_lines", "Lines:"}, {"dd_created", "Created:"}}},
        {dialog<TSetupFileTypes>("SetupFileTypes"),
         {{"TheExt", "Extention to add ."},
          {"ExtentionList", "Files of this type will open with Lumarest Notepad:"}}},
        {dialog<TConfigureList>("ConfigureItem"), {{"ListItems", "Item to configure:"}}},
        {dialog<TSelectCodebase>("SelectCodebase"), {{"InstalledItems", "Installed Codebase Plugins:"}}},
        {dialog<TDownloadFiles>("DownloadFile"), {{"URL", "URL:"}, {"DownloadTo", "Download to:"}}},
        {dialog<TQuickText>("QuickText"),
         {{"qt1", "Quick Text 1"},
          {"Shape8", "Insert Quick Text 1"},
          {"qt7", "Quick Text 7"},
          {"Shape7", "Insert Quick Text 7"},
          {"RxSpeedButton3", "Open Quick Texts"},
          {"RxSpeedButton2", "Save Quick Texts"}}},
        {dialog<TWinampBar>("WinampBar"), {{"Label1", "Play"}, {"Label5", "Last"}}},
        {dialog<TProjectManager>("ProjectManager"),
         {{"ProjectList", "Project Files"},
          {"RxSpeedButton1", "Add File"},
          {"btnRemove", "Remove File"},
          {"RxSpeedButton3", "Project Menu"},
          {"RxSpeedButton4", "Open Project"},
          {"btnOpen", "Open File"}}},
    };
    for (const ExpectedNames& c : cases) {
        std::unique_ptr<QWidget> window(c.window.make());
        window->show();
        for (const auto& [objectName, name] : c.names) {
            auto* control = window->findChild<QWidget*>(QLatin1String(objectName));
            ASSERT_NE(control, nullptr) << c.window.title << ": " << objectName;
            EXPECT_EQ(testsupport::spokenName(control), name) << c.window.title << ": " << objectName;
        }
    }
}

// Would catch: the code bar's list or another control of the main window without a name.
TEST_F(NamesTest, EveryControlOfTheMainWindowHasAName) {
    const testsupport::NameReport report = testsupport::nameReport(MainForm);
    EXPECT_EQ(report.unnamed, QStringList());
    EXPECT_EQ(report.repeated, QStringList());
}
