#include <QLabel>
#include <QMessageBox>

#include "OutsideFixture.h"
#include "platform/MessageBox.h"
#include "settings/Unit_options.h"
#include "support/ShellRecorder.h"

namespace {

using testsupport::ModalDriver;

const QString kRefusal = "Lumarest Notepad only opens web addresses (http, https, ftp and www.) and e-mail "
                         "addresses (mailto) in your Web Browser.";

class AddressesTest : public outsidetest::OutsideFixture {
protected:
    void SetUp() override {
        OutsideFixture::SetUp();
        WriteBoolSetting("Auto Detect URL Links", true);
        openWindow();
    }

    // Clicks the address in the text with a mouse button, as the user does.
    static void clickOn(const QString& address, Qt::MouseButton button) {
        const int at = editor()->text().indexOf(address);
        ASSERT_GE(at, 0) << address.toStdString();
        editor()->setSelStart(at + 1);
        const long byte = editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
        const QPoint point(
            int(editor()->SendScintilla(QsciScintillaBase::SCI_POINTXFROMPOSITION, 0ul, byte)) + 2,
            int(editor()->SendScintilla(QsciScintillaBase::SCI_POINTYFROMPOSITION, 0ul, byte)) + 4);
        QTest::mouseClick(editor()->viewport(), button, {}, point);
    }

    static QString question(const QString& address) {
        return "Would you like to use your Web Browser to connect to:\n" + address + "?";
    }
    // A text as the user reads it: invisible formatting characters (break hints) show nothing.
    static QString shownText(QString text) {
        text.removeIf([](QChar c) { return c.category() == QChar::Other_Format; });
        return text;
    }
    // Expects the question about this address and answers it.
    static void answerGoOnline(ModalDriver& driver, const QString& address, int buttonId) {
        driver.on<QMessageBox>("Go online? " + address.left(40), [=](QMessageBox* box) {
            EXPECT_EQ(shownText(box->text()), question(address));
            EXPECT_EQ(box->windowTitle(), "Go online?");
            EXPECT_EQ(lumarest::messageBoxStyle(*box), MB_YESNO | MB_ICONQUESTION);
            lumarest::pressMessageBoxButton(*box, buttonId);
        });
    }
};

struct AddressCase {
    const char* what;
    QString address;
    QString opened; // empty: refused
};

// Would catch: web or mail addresses refused or changed, "www." opened as a local name, or a local
// file, news or other address handed to the desktop, which would open or run what it points at.
TEST_F(AddressesTest, YesOpensWebAndMailAddressesOnly) {
    const QString longAddress = "http://example.com/" + QString("segment/").repeated(600) + "end";
    const QString foreign = QString::fromUtf8("https://example.org/stra\xc3\x9f"
                                              "e/\xe6\x97\xa5\xe6\x9c\xac");
    const AddressCase cases[] = {
        {"http", "http://example.com/a?b=1&c=2#part", "http://example.com/a?b=1&c=2#part"},
        {"https", "https://secure.example.com/", "https://secure.example.com/"},
        {"ftp", "ftp://files.example.com/pub/file.txt", "ftp://files.example.com/pub/file.txt"},
        {"mailto", "mailto:someone@example.com", "mailto:someone@example.com"},
        {"scheme in capitals", "HTTP://EXAMPLE.COM/", "HTTP://EXAMPLE.COM/"},
        {"www", "www.example.org/page", "http://www.example.org/page"},
        {"non-ASCII", foreign, foreign},
        {"very long", longAddress, longAddress},
        {"local file", "file:///etc/passwd", ""},
        {"news", "news:comp.editors", ""},
        {"telnet", "telnet://host.example", ""},
    };
    for (const AddressCase& c : cases) {
        SCOPED_TRACE(c.what);
        editor()->setText("go to " + c.address + " now");
        testsupport::ShellRecorder shell;
        ModalDriver driver;
        answerGoOnline(driver, c.address, IDYES);
        if (c.opened.isEmpty())
            driver.answerBox(kRefusal, "Cannot open this address!", MB_OK | MB_ICONERROR, IDOK);
        clickOn(c.address, Qt::LeftButton);
        EXPECT_TRUE(driver.waitDone());
        if (c.opened.isEmpty()) {
            EXPECT_TRUE(shell.calls().isEmpty());
        } else {
            ASSERT_EQ(shell.calls().size(), 1);
            EXPECT_EQ(shell.calls()[0].verb, "open");
            EXPECT_EQ(shell.calls()[0].file, c.opened);
            EXPECT_TRUE(shell.calls()[0].arguments.isEmpty());
        }
    }
}

// Would catch: No opening the address anyway, or right and middle clicks asking (or opening) at
// all. The clicks' reports arrive in order, so the one question asked must be the last click's.
TEST_F(AddressesTest, NoAndOtherButtonsOpenNothing) {
    editor()->setText("first http://first.example/ then http://second.example/ end");
    testsupport::ShellRecorder shell;
    ModalDriver driver;
    answerGoOnline(driver, "http://first.example/", IDNO);
    clickOn("http://first.example/", Qt::LeftButton);
    EXPECT_TRUE(driver.waitDone());

    answerGoOnline(driver, "http://second.example/", IDNO);
    clickOn("http://first.example/", Qt::RightButton);
    closeMenus(); // the editor's own popup menu, should the right click open it
    activateMainWindow();
    clickOn("http://first.example/", Qt::MiddleButton);
    clickOn("http://second.example/", Qt::LeftButton);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_TRUE(shell.calls().isEmpty());
}

// Would catch: a long address cut at the box's edge, so that the user agrees to open an address
// they cannot see whole, instead of wrapped inside the box.
TEST_F(AddressesTest, LongAddressIsShownWholeWrapped) {
    const QString address = "https://example.com/" + QString("averylongpathsegment").repeated(8) +
                            "?q=" + QString("x").repeated(120) + "&end=1";
    editor()->setText("see " + address + " here");
    testsupport::ShellRecorder shell;
    ModalDriver driver;
    driver.on<QMessageBox>("Go online?", [&](QMessageBox* box) {
        EXPECT_EQ(shownText(box->text()), question(address));
        auto* label = testsupport::requireChild<QLabel>(box, "qt_msgbox_label");
        const QRect room = label->contentsRect();
        const QRect needed = label->fontMetrics().boundingRect(room, Qt::TextWordWrap, label->text());
        EXPECT_LE(needed.width(), room.width());
        EXPECT_LE(needed.height(), room.height());
        EXPECT_TRUE(box->rect().contains(label->geometry()));
        lumarest::pressMessageBoxButton(*box, IDNO);
    });
    clickOn(address, Qt::LeftButton);
    EXPECT_TRUE(driver.waitDone());
    EXPECT_TRUE(shell.calls().isEmpty());
}

} // namespace
