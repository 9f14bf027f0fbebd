// The options dialog from the real Options menu: what OK, Cancel, Escape and " X " store, the
// number fields, the font list, the colour swatches, the folder picker, the default formats and
// what the editor shows afterwards.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QColorDialog>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QLineEdit>

#include "OptionsDialogFixture.h"
#include "controls/ColorValue.h"
#include "internet/Form_emailaccounts.h"
#include "internet/Form_enterproxysettings.h"
#include "internet/Unit_emailaccountmgr.h"
#include "internet/Unit_proxy.h"
#include "platform/MessageBox.h"
#include "platform/RichEdit.h"
#include "platform/SpeedButton.h"

using namespace optionstest;

namespace {

class OptionsDialogTest : public OptionsDialogFixture {};

// The options frame's title bar while the dialog is in front and while a nested dialog is.
constexpr TColor kActiveFrame = 10714164;
constexpr TColor kInactiveFrame = 8224125;

// The 24 settings of the dialog with their registry kinds.
struct SettingKindRow {
    const char* name;
    QMetaType::Type kind;
};
const SettingKindRow kAllSettings[] = {
    {"Font Name", QMetaType::QString},
    {"Backup Extention", QMetaType::QString},
    {"Time format", QMetaType::QString},
    {"Date format", QMetaType::QString},
    {"Custom User Area Path", QMetaType::QString},
    {"Word Wrap", QMetaType::Int},
    {"Auto Detect URL Links", QMetaType::Int},
    {"Show Selection Bar", QMetaType::Int},
    {"Show File Name on print", QMetaType::Int},
    {"Play a typeing sound", QMetaType::Int},
    {"Use the default Windows Colour Scheme", QMetaType::Int},
    {"Backups on save", QMetaType::Int},
    {"Backups on open", QMetaType::Int},
    {"Use normal Window Colours for Windows", QMetaType::Int},
    {"Backup on Timer", QMetaType::Int},
    {"Inherit Places Bar from OS", QMetaType::Int},
    {"Unicode Support", QMetaType::Int},
    {"Hide disabled menu items", QMetaType::Int},
    {"Undo and Redo Limit", QMetaType::Int},
    {"Font Size", QMetaType::Int},
    {"Background Colour", QMetaType::Int},
    {"Font Colour", QMetaType::Int},
    {"Tab stops", QMetaType::Int},
    {"Backup Every", QMetaType::Int},
};

// An installed font family whose name has letters, to type in another case.
QString someInstalledFamily() {
    for (const QString& family : QFontDatabase::families())
        if (family.toLower() != family.toUpper() && !QFontDatabase::isPrivateFamily(family)) return family;
    return QString();
}

// Picks a font that has every size from the list, as the user does (the editor's first font has
// only a few sizes).
void pickScalableFont(TOptions* dialog) {
    const int index = dialog->FO_FontName->findText("DejaVu Sans Mono");
    ASSERT_GE(index, 0);
    dialog->FO_FontName->setCurrentIndex(index);
}

} // namespace

// Would catch: a setting missing from OK, written under another name, or with the wrong kind.
TEST_F(OptionsDialogTest, OkOnAFreshStoreWritesAllTwentyFourWithTheirKinds) {
    ASSERT_TRUE(storedSettings().isEmpty());
    withOptions([](TOptions* dialog) {
        EXPECT_EQ(dialog->FO_FontName->currentIndex(), -1);
        EXPECT_EQ(dialog->EO_TabStops->text(), "0");
        clickOk(dialog);
    });
    const auto stored = storedSettings();
    EXPECT_EQ(stored.size(), int(std::size(kAllSettings)));
    for (const auto& row : kAllSettings) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(stored.contains(row.name));
        EXPECT_EQ(stored[row.name].typeId(), row.kind);
        EXPECT_EQ(stored[row.name], row.kind == QMetaType::QString ? QVariant(QString()) : QVariant(0));
    }
}

// Would catch: a control that shows a value other than the stored one, or writes back another,
// such as a system colour turned into the RGB colour it shows.
TEST_F(OptionsDialogTest, StoredValuesComeBackUnchanged) {
    const QString family = someInstalledFamily();
    ASSERT_FALSE(family.isEmpty());
    const QMap<QString, QVariant> before = {{"Font Name", family},
                                            {"Backup Extention", ".old"},
                                            {"Time format", "hh:nn"},
                                            {"Date format", "yyyy-mm-dd"},
                                            {"Custom User Area Path", workFolder()},
                                            {"Word Wrap", 1},
                                            {"Auto Detect URL Links", 0},
                                            {"Show Selection Bar", 1},
                                            {"Show File Name on print", 0},
                                            {"Play a typeing sound", 1},
                                            {"Use the default Windows Colour Scheme", 0},
                                            {"Backups on save", 1},
                                            {"Backups on open", 0},
                                            {"Use normal Window Colours for Windows", 1},
                                            {"Backup on Timer", 0},
                                            {"Inherit Places Bar from OS", 1},
                                            {"Unicode Support", 0},
                                            {"Hide disabled menu items", 1},
                                            {"Undo and Redo Limit", 250},
                                            {"Font Size", 11},
                                            {"Background Colour", int(clWindow)},
                                            {"Font Colour", int(clWindowText)},
                                            {"Tab stops", 4},
                                            {"Backup Every", 600}};
    for (auto it = before.begin(); it != before.end(); ++it) {
        if (it->typeId() == QMetaType::QString)
            WriteStringSetting(it.key(), it->toString());
        else
            WriteIntSetting(it.key(), it->toInt());
    }
    withOptions([&](TOptions* dialog) {
        EXPECT_EQ(dialog->FO_FontName->currentText(), family);
        EXPECT_TRUE(dialog->EO_WordWrap->isChecked());
        EXPECT_FALSE(dialog->EO_AutoURLS->isChecked());
        EXPECT_EQ(dialog->FO_BackgroundColor->Value(), clWindow);
        EXPECT_EQ(dialog->BO_BackupEvery->text(), "600");
        clickOk(dialog);
    });
    EXPECT_EQ(storedSettings(), before);
}

// Would catch: Cancel, Escape or " X " storing the edits, or the window not re-applying the
// settings after a dialog that was not confirmed.
TEST_F(OptionsDialogTest, CancelEscapeAndCloseWriteNothingYetTheSettingsAreApplied) {
    const std::pair<const char*, std::function<void(TOptions*)>> ways[] = {
        {"Cancel", [](TOptions* dialog) { dialog->LumarestButton3->click(); }},
        {"Escape", [](TOptions* dialog) { QTest::keyClick(dialog->EO_WordWrap, Qt::Key_Escape); }},
        {"X",
         [](TOptions* dialog) {
             QTest::mouseClick(dialog->btnClose, Qt::LeftButton, {}, dialog->btnClose->rect().center());
         }},
    };
    for (const auto& [way, close] : ways) {
        SCOPED_TRACE(way);
        ASSERT_FALSE(editor()->wordWrap());
        ModalDriver driver;
        driver.on<TOptions>("options", [close = close](TOptions* dialog) {
            dialog->EO_SelectionBar->setChecked(true);
            typeOver(dialog->EO_TabStops, "9");
            dialog->ThePages->setCurrentWidget(dialog->page_2);
            QTest::mouseClick(dialog->FO_BackgroundColor, Qt::LeftButton);
            EXPECT_EQ(dialog->FO_BackgroundColor->Value(), clRed);
            // Another running editor changes a setting meanwhile; the window must show it.
            WriteBoolSetting("Word Wrap", true);
            close(dialog);
        });
        driver.on<QColorDialog>("colour", [](QColorDialog* colours) {
            colours->setCurrentColor(Qt::red);
            colours->accept();
        });
        openOptions(driver);
        EXPECT_EQ(storedSettings(), (QMap<QString, QVariant>{{"Word Wrap", 1}}));
        EXPECT_TRUE(editor()->wordWrap());
        EXPECT_TRUE(MainForm->mnWordWrap->isChecked());
        // Back to a fresh store for the next way.
        lumarest::Registry registry(lumarest::RootKey::LocalMachine);
        ASSERT_TRUE(registry.openKey(kSettingsKey, false));
        registry.deleteValue("Word Wrap");
        MainForm->ApplyOptions();
    }
}

// Would catch: an OK with an empty number field writing half the settings, closing the dialog, or
// leaving the user to find the field.
TEST_F(OptionsDialogTest, AnEmptyNumberFieldIsShownAndNothingIsWritten) {
    const struct {
        const char* field;
        const char* shownAs;
        const char* page;
    } rows[] = {
        {"EO_TabStops", "Tab stops", "page_1"},
        {"FO_FontSize", "Font Size", "page_2"},
        {"BO_BackupEvery", "Backup Every", "pages_3"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        ModalDriver driver;
        driver.on<TOptions>("options", [&](TOptions* dialog) {
            auto* field = testsupport::requireChild<TumNumberEdit>(dialog, row.field);
            dialog->ThePages->setCurrentWidget(dialog->page_5);
            typeOver(field, "");
            clickOk(dialog);
            EXPECT_TRUE(dialog->isVisible());
            EXPECT_EQ(dialog->ThePages->currentWidget()->objectName(), row.page);
            EXPECT_EQ(dialog->focusWidget(), field);
            dialog->LumarestButton3->click();
        });
        driver.answerBox(QStringLiteral("Please enter a number for \"%1\".").arg(row.shownAs),
                         "Number missing!", MB_OK | MB_ICONERROR, IDOK);
        openOptions(driver);
        EXPECT_TRUE(storedSettings().isEmpty());
    }
}

// Would catch: word wrap or font size chosen in the dialog not reaching the editor.
TEST_F(OptionsDialogTest, WordWrapAndFontSizeShowInTheEditor) {
    withOptions([](TOptions* dialog) {
        pickScalableFont(dialog);
        QTest::mouseClick(dialog->EO_WordWrap, Qt::LeftButton, {},
                          QPoint(6, dialog->EO_WordWrap->height() / 2));
        typeOver(dialog->FO_FontSize, "20");
        clickOk(dialog);
    });
    EXPECT_TRUE(ReadBoolSetting("Word Wrap"));
    EXPECT_TRUE(editor()->wordWrap());
    EXPECT_EQ(editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT),
              20);
}

// Would catch: a font name matched in the wrong case, or a substitute font put in for one that is
// not installed (and then written back as if the user had chosen it).
TEST_F(OptionsDialogTest, FontNameMatchesInstalledFamiliesOnly) {
    const QString family = someInstalledFamily();
    ASSERT_FALSE(family.isEmpty());
    const struct {
        QString stored;
        QString shown;
    } rows[] = {
        {family.toUpper(), family},
        {family.toLower(), family},
        {"No Such Font Family 9", ""},
        {"", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.stored.toStdString());
        WriteStringSetting("Font Name", row.stored);
        withOptions([&](TOptions* dialog) {
            EXPECT_EQ(dialog->FO_FontName->currentText(), row.shown);
            EXPECT_EQ(dialog->FO_FontName->currentIndex() >= 0, !row.shown.isEmpty());
            clickOk(dialog);
        });
        EXPECT_EQ(ReadStringSetting("Font Name"), row.shown);
    }
}

// Would catch: a number field taking letters or a pasted text, overflowing past the integer range,
// or the window overflowing or crashing on the largest number (the tab width above all).
TEST_F(OptionsDialogTest, NumberFieldsTakeDigitsUpToTheLargestIntegerWhichIsApplied) {
    withOptions([](TOptions* dialog) {
        pickScalableFont(dialog);
        TumNumberEdit* fields[] = {dialog->EO_TabStops, dialog->EO_UndoRedoLimit, dialog->FO_FontSize,
                                   dialog->BO_BackupEvery};
        for (TumNumberEdit* field : fields) {
            typeOver(field, "21474836479");
            EXPECT_EQ(field->text(), "2147483647") << field->objectName().toStdString();
        }
        typeOver(dialog->EO_TabStops, "1x2-");
        EXPECT_EQ(dialog->EO_TabStops->text(), "12");
        QGuiApplication::clipboard()->setText("34a");
        dialog->EO_TabStops->selectAll();
        QTest::keyClick(dialog->EO_TabStops, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog->EO_TabStops->text(), "12");
        QGuiApplication::clipboard()->setText("2147483647");
        dialog->EO_TabStops->selectAll();
        QTest::keyClick(dialog->EO_TabStops, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog->EO_TabStops->text(), "2147483647");
        clickOk(dialog);
    });
    for (const char* name : {"Tab stops", "Undo and Redo Limit", "Font Size", "Backup Every"})
        EXPECT_EQ(ReadIntSetting(name), 2147483647) << name;
    EXPECT_EQ(editor()->undoLimit(), 2147483647);
    EXPECT_EQ(editor()->SendScintilla(QsciScintillaBase::SCI_GETTABWIDTH), 1000);
    EXPECT_EQ(editor()->SendScintilla(QsciScintillaBase::SCI_STYLEGETSIZE, QsciScintillaBase::STYLE_DEFAULT),
              1638);
    type("\tA");
    EXPECT_EQ(editor()->text(), "\tA");
}

// Would catch: a colour picked in the dialog not stored as its RGB value, a cancelled colour
// dialog changing the swatch, or a nested dialog run with the options frame left active.
TEST_F(OptionsDialogTest, ColourSwatchesTakeThePickedColour) {
    WriteIntSetting("Font Colour", int(clWindowText));
    ModalDriver driver;
    driver.on<TOptions>("options", [](TOptions* dialog) {
        dialog->ThePages->setCurrentWidget(dialog->page_2);
        QTest::mouseClick(dialog->FO_BackgroundColor, Qt::LeftButton);
        QTest::mouseClick(dialog->FO_FontColour, Qt::RightButton);
        EXPECT_EQ(dialog->FO_FontColour->Value(), clWindowText);
        EXPECT_EQ(dialog->TitleBar->Color(), kActiveFrame);
        clickOk(dialog);
    });
    driver.on<QColorDialog>("background", [](QColorDialog* colours) {
        EXPECT_EQ(Options->TitleBar->Color(), kInactiveFrame);
        colours->setCurrentColor(QColor(1, 2, 3));
        colours->accept();
    });
    driver.on<QColorDialog>("font", [](QColorDialog* colours) {
        EXPECT_EQ(colours->currentColor(), lumarest::colorFromValue(clWindowText));
        colours->setCurrentColor(QColor(200, 100, 50));
        colours->reject();
    });
    openOptions(driver);
    EXPECT_EQ(ReadIntSetting("Background Colour"), int(lumarest::rgbColorValue(1, 2, 3)));
    EXPECT_EQ(ReadIntSetting("Font Colour"), int(clWindowText));
}

// Would catch: the folder picker not filling the edit, or the default-format buttons filling
// nothing or the wrong formats.
TEST_F(OptionsDialogTest, FolderPickerAndDefaultFormatsFillTheirEdits) {
    const QString folder = workFolder() + "area";
    ASSERT_TRUE(QDir().mkpath(folder));
    ModalDriver driver;
    driver.on<TOptions>("options", [](TOptions* dialog) {
        dialog->ThePages->setCurrentWidget(dialog->page_5);
        dialog->MO_CustomFolder->setText("/somewhere/else");
        dialog->RxSpeedButton1->click();
        dialog->ThePages->setCurrentWidget(dialog->page_4);
        dialog->LumarestButton4->click();
        dialog->LumarestButton6->click();
        EXPECT_EQ(dialog->TDO_DateFormat->text(), "mm/dd/yyyy");
        dialog->LumarestButton5->click();
        clickOk(dialog);
    });
    driver.on<QFileDialog>("folder", [&](QFileDialog* picker) {
        EXPECT_EQ(picker->windowTitle(), "Select User Area Folder");
        EXPECT_EQ(picker->directory().absolutePath(), QDir::rootPath());
        EXPECT_EQ(Options->TitleBar->Color(), kInactiveFrame);
        chooseFile(picker, folder);
    });
    openOptions(driver);
    EXPECT_EQ(ReadStringSetting("Custom User Area Path"), folder);
    EXPECT_EQ(ReadStringSetting("Time format"), "hh:nn:ss");
    EXPECT_EQ(ReadStringSetting("Date format"), "dd/mm/yyyy");
}

// Would catch: a link that opens nothing, a nested dialog run with the options frame left active
// or not made active again, or Cancel in the options undoing what the nested dialogs stored.
TEST_F(OptionsDialogTest, LinksOpenProxyAndAccountDialogsWhichStoreAtOnce) {
    ModalDriver driver;
    driver.on<TOptions>("options", [&](TOptions* dialog) {
        dialog->ThePages->setCurrentWidget(dialog->page_5);
        QTest::mouseClick(dialog->Label18, Qt::LeftButton);
        EXPECT_EQ(dialog->TitleBar->Color(), kActiveFrame);
        QTest::mouseClick(dialog->Label19, Qt::LeftButton);
        EXPECT_EQ(dialog->TitleBar->Color(), kActiveFrame);
        EXPECT_EQ(TBaseForm::ApplicationActivationHolder(), dialog);
        dialog->LumarestButton3->click();
    });
    driver.on<TEnterProxySettings>("proxy", [](TEnterProxySettings* proxy) {
        EXPECT_EQ(Options->TitleBar->Color(), kInactiveFrame);
        typeOver(proxy->ProxyServer, "gateway");
        typeOver(proxy->ProxyPort, "8080");
        proxy->LumarestButton1->click();
    });
    driver.on<TEditAccounts>("accounts", [](TEditAccounts* accounts) {
        EXPECT_EQ(Options->TitleBar->Color(), kInactiveFrame);
        typeOver(accounts->an, "Work");
        typeOver(accounts->s, "smtp.work.test");
        typeOver(accounts->ea, "me@work.test");
        typeOver(accounts->ahn, "Me");
        accounts->btnAdd->click();
        accounts->LumarestButton3->click();
    });
    openOptions(driver);
    EXPECT_TRUE(storedSettings().isEmpty());
    EXPECT_EQ(GetProxyServer(), "gateway");
    EXPECT_EQ(GetProxyPort(), 8080);
    QStringList names;
    ListAccounts(names);
    EXPECT_EQ(names, QStringList{"Work"});
}

// Pictures of the options dialog's five pages and of the proxy and account dialogs its links open,
// for the documentation: LUMAREST_SCREENSHOT_DIR names the folder they are written to.
TEST_F(OptionsDialogTest, DISABLED_Screenshots) {
    const QString folder = qEnvironmentVariable("LUMAREST_SCREENSHOT_DIR");
    ASSERT_FALSE(folder.isEmpty());
    WriteStringSetting("Font Name", "DejaVu Sans Mono");
    WriteIntSetting("Font Size", 10);
    WriteIntSetting("Tab stops", 8);
    WriteIntSetting("Undo and Redo Limit", 100);
    WriteIntSetting("Background Colour", int(clWhite));
    WriteBoolSetting("Word Wrap", true);
    WriteStringSetting("Time format", "hh:nn:ss");
    WriteStringSetting("Date format", "dd/mm/yyyy");
    writeFile(programPath("Data/Email Accounts.u"),
              "[Work]\r\nSMTP Server=smtp.work.test\r\nE-Mail Address=me@work.test\r\nAccount Holder=Me\r\n"
              "Login ID=me\r\n[Home]\r\nSMTP Server=mail.home.test\r\nE-Mail Address=me@home.test\r\n"
              "Account Holder=Me\r\nLogin ID=\r\n");
    const auto shoot = [&](QWidget* window, const QString& name) {
        QApplication::setActiveWindow(window);
        QTest::qWait(200);
        EXPECT_TRUE(window->grab().save(folder + "/" + name + ".png")) << name.toStdString();
    };
    ModalDriver driver;
    driver.on<TOptions>("options", [&](TOptions* dialog) {
        const char* pages[] = {"options-dialog", "options-font-colour", "options-backup",
                               "options-time-date", "options-misc"};
        for (int page = 0; page < dialog->ThePages->count(); ++page) {
            dialog->ThePages->setCurrentIndex(page);
            shoot(dialog, pages[page]);
        }
        QTest::mouseClick(dialog->Label18, Qt::LeftButton);
        QTest::mouseClick(dialog->Label19, Qt::LeftButton);
        dialog->LumarestButton3->click();
    });
    driver.onModal("proxy", [&](QWidget* proxy) {
        shoot(proxy, "proxy-settings");
        proxy->close();
    });
    driver.onModal("accounts", [&](QWidget* accounts) {
        auto* dialog = qobject_cast<TEditAccounts*>(accounts);
        ASSERT_TRUE(dialog);
        typeOver(dialog->an, "work");
        shoot(accounts, "email-accounts");
        accounts->close();
    });
    openOptions(driver);
}
