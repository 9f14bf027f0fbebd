// "Edit E-Mail Accounts" from the real Options menu over the account file of a temporary program
// folder: adding, finding by name, rewriting in place, deleting, names the file must give back,
// pasted line breaks and a file that cannot be written.
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>

#include "InternetDialogFixture.h"
#include "internet/Form_emailaccounts.h"
#include "internet/Unit_emailaccountmgr.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "support/FileFaults.h"

using namespace internettest;

namespace {

const QByteArray kTwoAccounts = "[Work]\r\nSMTP Server=smtp.work.test\r\nE-Mail Address=me@work.test\r\n"
                                "Account Holder=Me at Work\r\nLogin ID=me.work\r\n"
                                "[Home]\r\nSMTP Server=mail.home.test\r\nE-Mail Address=me@home.test\r\n"
                                "Account Holder=Me at Home\r\nLogin ID=\r\n";

class EmailAccountsTest : public InternetDialogFixture {
protected:
    QString accountFile() const { return programPath("Data/Email Accounts.u"); }

    // Opens the dialog from the menu and runs the step on it, then closes it. The boxes the step
    // brings up are scripted by nestedSteps.
    static void withAccounts(const std::function<void(TEditAccounts*)>& step,
                             const std::function<void(ModalDriver&)>& nestedSteps = {}) {
        ModalDriver driver;
        driver.on<TEditAccounts>("accounts", [step](TEditAccounts* dialog) {
            step(dialog);
            dialog->LumarestButton3->click();
        });
        if (nestedSteps) nestedSteps(driver);
        chooseMore(MainForm->MultipleMailAccounts1, driver);
    }

    static void fill(TEditAccounts* dialog, const QString& name, const QString& server, const QString& login,
                     const QString& address, const QString& holder) {
        typeOver(dialog->an, name);
        typeOver(dialog->s, server);
        typeOver(dialog->li, login);
        typeOver(dialog->ea, address);
        typeOver(dialog->ahn, holder);
    }
    static QStringList listed(TEditAccounts* dialog) {
        QStringList names;
        for (int row = 0; row < dialog->accounts->count(); ++row)
            names << dialog->accounts->item(row)->text();
        return names;
    }
    static QStringList fields(TEditAccounts* dialog) {
        return {dialog->an->text(), dialog->s->text(), dialog->li->text(), dialog->ea->text(),
                dialog->ahn->text()};
    }
    static void clickAccount(TEditAccounts* dialog, const QString& name) {
        const auto found = dialog->accounts->findItems(name, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        QTest::mouseClick(dialog->accounts->viewport(), Qt::LeftButton, {},
                          dialog->accounts->visualItemRect(found.first()).center());
    }
};

} // namespace

// Would catch: a first account written in another layout or key order, an empty login id left
// out, a password key, or the dialog not back to empty fields afterwards; and the focus left on
// "&Close" after the keyboard's Add, where the next Enter would close the dialog instead of
// starting the next account in the name field.
TEST_F(EmailAccountsTest, TheFirstAddMakesOneSectionOfFourKeysInOrder) {
    ASSERT_FALSE(QFile::exists(accountFile()));
    withAccounts([](TEditAccounts* dialog) {
        EXPECT_EQ(dialog->windowTitle(), "Edit E-Mail Accounts");
        EXPECT_EQ(dialog->HintCaption->text(), "Lets you Add/Edit and Remove e-mail accounts.");
        EXPECT_EQ(dialog->accounts->GetItemColor(), TColor(12713921));
        EXPECT_EQ(dialog->accounts->GetFontColor(), TColor(6381921));
        EXPECT_EQ(dialog->accounts->count(), 0);
        EXPECT_FALSE(dialog->btnAdd->isEnabled());
        EXPECT_FALSE(dialog->btnDelete->isEnabled());
        EXPECT_EQ(QApplication::focusWidget(), dialog->an);
        fill(dialog, "Work", "smtp.work.test", "", "me@work.test", "Me at Work");
        ASSERT_TRUE(dialog->btnAdd->isEnabled());
        pressIn(dialog, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dialog->btnAdd);
        pressIn(dialog, Qt::Key_Space);
        EXPECT_EQ(QApplication::focusWidget(), dialog->an);
        EXPECT_EQ(listed(dialog), QStringList{"Work"});
        EXPECT_EQ(fields(dialog), QStringList(5, QString()));
        EXPECT_TRUE(dialog->accounts->selectedItems().isEmpty());
        EXPECT_FALSE(dialog->btnAdd->isEnabled());
        QTest::keyClicks(QApplication::focusWidget(), "Home");
        EXPECT_EQ(dialog->an->text(), "Home");
    });
    EXPECT_EQ(readFile(accountFile()),
              "[Work]\r\nSMTP Server=smtp.work.test\r\nE-Mail Address=me@work.test\r\n"
              "Account Holder=Me at Work\r\nLogin ID=\r\n");
}

// Would catch: Add offered while a required field is empty or only the name's blanks are given.
TEST_F(EmailAccountsTest, AddIsDisabledWhileARequiredFieldIsEmpty) {
    withAccounts([](TEditAccounts* dialog) {
        fill(dialog, "Work", "smtp.work.test", "", "me@work.test", "Me at Work");
        EXPECT_TRUE(dialog->btnAdd->isEnabled());
        const std::pair<QLineEdit*, const char*> required[] = {
            {dialog->an, ""}, {dialog->an, "   "}, {dialog->s, ""}, {dialog->ea, ""}, {dialog->ahn, ""}};
        for (const auto& [field, text] : required) {
            const QString kept = field->text();
            typeOver(field, text);
            EXPECT_FALSE(dialog->btnAdd->isEnabled())
                << field->objectName().toStdString() << " '" << text << "'";
            typeOver(field, kept);
            EXPECT_TRUE(dialog->btnAdd->isEnabled());
        }
    });
}

// Would catch: a name typed in another case not found, an empty name matching, or the look-up
// running on the other fields and putting the stored value back over the user's typing.
TEST_F(EmailAccountsTest, TypingAnAccountsNameLoadsItAndItsFieldsStayEditable) {
    writeFile(accountFile(), kTwoAccounts);
    withAccounts([](TEditAccounts* dialog) {
        EXPECT_EQ(listed(dialog), QStringList({"Work", "Home"}));
        typeOver(dialog->an, "WORK");
        EXPECT_EQ(fields(dialog),
                  QStringList({"Work", "smtp.work.test", "me.work", "me@work.test", "Me at Work"}));
        EXPECT_EQ(dialog->accounts->selectedItems().value(0), dialog->accounts->item(0));
        EXPECT_TRUE(dialog->btnDelete->isEnabled());
        typeOver(dialog->s, "smtp.other.test");
        EXPECT_EQ(dialog->s->text(), "smtp.other.test");
        typeOver(dialog->an, "   ");
        EXPECT_EQ(dialog->an->text(), "   ");
    });
}

// Would catch: an Add with an existing name (in any case) adding a second section instead of
// rewriting the first in place, or changing the others.
TEST_F(EmailAccountsTest, AnEditedServerRewritesTheAccountInPlace) {
    writeFile(accountFile(), kTwoAccounts);
    withAccounts([](TEditAccounts* dialog) {
        typeOver(dialog->an, "work");
        typeOver(dialog->s, "smtp.new.test");
        dialog->btnAdd->click();
        EXPECT_EQ(listed(dialog), QStringList({"Work", "Home"}));
    });
    QByteArray expected = kTwoAccounts;
    expected.replace("smtp.work.test", "smtp.new.test");
    EXPECT_EQ(readFile(accountFile()), expected);
}

// Would catch: a delete without asking, with the wrong question, on No, or one that leaves the
// list or the fields stale.
TEST_F(EmailAccountsTest, DeleteAsksAndOnlyYesDeletes) {
    writeFile(accountFile(), kTwoAccounts);
    for (const int answer : {IDNO, IDYES}) {
        SCOPED_TRACE(answer);
        withAccounts(
            [answer](TEditAccounts* dialog) {
                clickAccount(dialog, "Work");
                EXPECT_EQ(dialog->s->text(), "smtp.work.test");
                dialog->btnDelete->click();
                EXPECT_EQ(listed(dialog),
                          answer == IDYES ? QStringList{"Home"} : QStringList({"Work", "Home"}));
                if (answer == IDYES) {
                    EXPECT_EQ(fields(dialog), QStringList(5, QString()));
                }
            },
            [answer](ModalDriver& driver) {
                driver.answerBox("Are you sure you want to delete the account \"Work\"?", "Delete account?",
                                 20, answer);
            });
    }
    EXPECT_EQ(readFile(accountFile()), kTwoAccounts.mid(kTwoAccounts.indexOf("[Home]")));
}

// Would catch: names the file cannot give back: cut at a "]", taken for a key, trimmed into
// another name on every Add, mangled outside ASCII, or limited in length; and any of them left
// behind by Delete.
TEST_F(EmailAccountsTest, NamesComeBackFromTheFileAndCanBeDeleted) {
    const QString longName = QString(1000, QLatin1Char('n'));
    const struct {
        QString typed;
        QString stored;
    } names[] = {
        {"a]b", "a]b"},
        {"Work]", "Work]"},
        {"x=y", "x=y"},
        {"[z", "[z"},
        {";semi", ";semi"},
        {"  padded  ", "padded"},
        {QString::fromUtf8("Zürich Ωmega"), QString::fromUtf8("Zürich Ωmega")},
        {longName, longName},
    };
    for (const auto& name : names) {
        SCOPED_TRACE(name.stored.left(20).toStdString());
        withAccounts(
            [&](TEditAccounts* dialog) {
                for (int add = 0; add < 2; ++add) {
                    fill(dialog, name.typed, "smtp.test", "id", "a@b.test", "Holder");
                    dialog->btnAdd->click();
                }
                EXPECT_EQ(listed(dialog), QStringList{name.stored});
                SetCurrentAccount(name.stored);
                EXPECT_EQ(ReadAccountValue(AccountKeySmtpServer), "smtp.test");
                typeOver(dialog->an, name.typed);
                EXPECT_EQ(dialog->li->text(), "id");
                clickAccount(dialog, name.stored);
                dialog->btnDelete->click();
                EXPECT_EQ(dialog->accounts->count(), 0);
            },
            [](ModalDriver& driver) { driver.pressOnBox(IDYES); });
        EXPECT_EQ(readFile(accountFile()), "");
    }
}

// Would catch: a pasted line break reaching the file, where it would start a forged section or key.
TEST_F(EmailAccountsTest, PastedLineBreaksStayOutOfTheFile) {
    withAccounts([](TEditAccounts* dialog) {
        fill(dialog, "", "smtp.test", "id", "a@b.test", "Holder");
        QGuiApplication::clipboard()->setText("Evil\r\n[Forged]\r\n");
        dialog->an->setFocus();
        QTest::keyClick(dialog->an, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog->an->text(), "Evil[Forged]");
        QGuiApplication::clipboard()->setText("x\nLogin ID=forged");
        dialog->s->setFocus();
        dialog->s->selectAll();
        QTest::keyClick(dialog->s, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(dialog->s->text(), "xLogin ID=forged");
        dialog->btnAdd->click();
        EXPECT_EQ(listed(dialog), QStringList{"Evil[Forged]"});
    });
    EXPECT_EQ(readFile(accountFile()),
              "[Evil[Forged]]\r\nSMTP Server=xLogin ID=forged\r\nE-Mail Address=a@b.test\r\n"
              "Account Holder=Holder\r\nLogin ID=id\r\n");
}

// Would catch: a write the file refused being taken for success, the list refilled as if it had
// worked, or the user's fields emptied.
TEST_F(EmailAccountsTest, AReadOnlyFileIsReportedAndTheFieldsKept) {
    writeFile(accountFile(), kTwoAccounts);
    testsupport::openToOthers(QFileInfo(accountFile()).absolutePath(),
                              QFileInfo(homeFolder()).absolutePath());
    QFile::setPermissions(accountFile(), QFileDevice::ReadOwner | QFileDevice::ReadOther);
    const QString failure = "Unable to write to " + accountFile();
    withAccounts(
        [](TEditAccounts* dialog) {
            fill(dialog, "Third", "smtp.third.test", "", "a@third.test", "Third Holder");
            {
                testsupport::AsUnprivilegedUser nobody;
                dialog->btnAdd->click();
            }
            EXPECT_EQ(fields(dialog),
                      QStringList({"Third", "smtp.third.test", "", "a@third.test", "Third Holder"}));
            EXPECT_EQ(listed(dialog), QStringList({"Work", "Home"}));
        },
        [&](ModalDriver& driver) {
            driver.answerBox(failure, lumarest::applicationTitle(), MB_OK | MB_ICONERROR, IDOK);
        });
    EXPECT_EQ(readFile(accountFile()), kTwoAccounts);
}
