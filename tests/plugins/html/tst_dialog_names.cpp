// The codebase's dialogs as a screen reader meets them: every field, box and button on any page
// has a name, and no two controls of one dialog share one.
#include <QDialog>
#include <memory>

#include "HtmlPlugin.h"
#include "support/AccessibilityClient.h"
#include "support/AccessibleNames.h"
#include "support/ModalDriver.h"

using testsupport::clickButtonNamed;
using testsupport::ModalDriver;

namespace {

constexpr std::uint32_t kHLine = 1013, kLink = 1014, kComment = 1015;

class DialogNamesTest : public HtmlPluginTest {
protected:
    void SetUp() override {
        HtmlPluginTest::SetUp();
        m_client = std::make_unique<testsupport::AccessibilityClient>([](QAccessibleEvent*) {});
    }
    void TearDown() override { m_client.reset(); }

    static void expectNamed(QDialog* dialog) {
        const testsupport::NameReport report = testsupport::nameReport(dialog);
        EXPECT_EQ(report.unnamed.join(", ").toStdString(), "") << dialog->metaObject()->className();
        EXPECT_EQ(report.repeated.join(", ").toStdString(), "") << dialog->metaObject()->className();
    }

    static std::string spokenName(QDialog* dialog, const char* field) {
        QWidget* control = dialog->findChild<QWidget*>(QLatin1String(field));
        EXPECT_NE(control, nullptr) << field;
        return control ? testsupport::spokenName(control).toStdString() : std::string();
    }

private:
    std::unique_ptr<testsupport::AccessibilityClient> m_client;
};

} // namespace

// Would catch: a field of the line, link, comment or style dialog announced without a name, or
// named after its group box.
TEST_F(DialogNamesTest, EveryControlHasANameOfItsOwn) {
    const std::pair<std::uint32_t, const char*> dialogs[] = {
        {kHLine, "THLine"}, {kLink, "TInsertLink"}, {kComment, "TInsertComment"}};
    for (const auto& [code, dialogClass] : dialogs) {
        SCOPED_TRACE(dialogClass);
        ModalDriver driver;
        driver.onClass<QDialog>(dialogClass, dialogClass, [](QDialog* dialog) {
            expectNamed(dialog);
            clickButtonNamed(dialog, "&Cancel");
        });
        send(code);
        EXPECT_TRUE(driver.waitDone());
    }

    // The style dialog, from the line dialog's Style button.
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        clickButtonNamed(dialog, "&Style");
        clickButtonNamed(dialog, "&Cancel");
    });
    driver.onClass<QDialog>("TEditStyles", "style dialog", [](QDialog* styles) {
        expectNamed(styles);
        clickButtonNamed(styles, "&Cancel");
    });
    send(kHLine);
    EXPECT_TRUE(driver.waitDone());
}

// The fields are named after the labels beside them, a field inside a sentence after both halves.
TEST_F(DialogNamesTest, FieldsAreNamedAfterTheirLabels) {
    ModalDriver driver;
    driver.onClass<QDialog>("THLine", "line dialog", [](QDialog* dialog) {
        EXPECT_EQ(spokenName(dialog, "l_width"), "Width:");
        EXPECT_EQ(spokenName(dialog, "l_height"), "Height: pixels.");
        clickButtonNamed(dialog, "&Cancel");
    });
    send(kHLine);
    EXPECT_TRUE(driver.waitDone());
    driver.onClass<QDialog>("TInsertLink", "link dialog", [](QDialog* dialog) {
        EXPECT_EQ(spokenName(dialog, "eSebject"), "Subject:");
        EXPECT_EQ(spokenName(dialog, "cLinkText"), "Link text:");
        clickButtonNamed(dialog, "&Cancel");
    });
    send(kLink);
    EXPECT_TRUE(driver.waitDone());
}
