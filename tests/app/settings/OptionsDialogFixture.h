#pragma once
// The options dialog opened from the real main window's Options menu, and the settings store read
// back from the registry file.
#include <gtest/gtest.h>

#include <QAction>
#include <QMap>
#include <QTabWidget>
#include <QTest>
#include <QVariant>
#include <functional>

#include "controls/NumberEdit.h"
#include "platform/Registry.h"
#include "settings/Form_optionscreen.h"
#include "support/MainWindowFixture.h"

namespace optionstest {

using testsupport::ModalDriver;

inline const QString kSettingsKey = QStringLiteral("software\\Lumarest\\Notepad Engine");

class OptionsDialogFixture : public testsupport::MainWindowFixture {
protected:
    void SetUp() override {
        MainWindowFixture::SetUp();
        openWindow();
    }

    // Opens the dialog from "&Options", "&Lumarest Notepad Options" with the steps already given
    // to the driver, and waits until they have all run.
    static void openOptions(ModalDriver& driver) {
        choose({MainForm->Options1, MainForm->LumarestNotepadOptions1});
        EXPECT_TRUE(driver.waitDone());
    }
    // The same with one step on the dialog.
    static void withOptions(const std::function<void(TOptions*)>& step) {
        ModalDriver driver;
        driver.on<TOptions>("options", step);
        openOptions(driver);
    }

    // Every value of the settings key as the registry file holds it: a text for REG_SZ, an int
    // for REG_DWORD.
    static QMap<QString, QVariant> storedSettings() {
        lumarest::Registry registry(lumarest::RootKey::LocalMachine);
        QMap<QString, QVariant> values;
        if (!registry.openKey(kSettingsKey, false)) return values;
        for (const QString& name : registry.valueNames()) {
            if (registry.valueType(name) == lumarest::Registry::ValueType::String)
                values.insert(name, *registry.readString(name));
            else if (registry.valueType(name) == lumarest::Registry::ValueType::Integer)
                values.insert(name, int(*registry.readInteger(name)));
        }
        return values;
    }
    static void clickOk(TOptions* dialog) { dialog->LumarestButton1->click(); }
};

} // namespace optionstest
