/*
 * A dialog for editing e-mail accounts, with a list of stored account names on the left and five
 * single-line fields on the right. Selecting a name loads that account's values into the fields.
 * Typing a name that matches a listed account selects that account and loads it in the same way.
 * Add/Edit writes the fields under the typed name, and Delete removes the selected account after a
 * confirmation. Both then refill the list and clear the fields. m_filling marks field changes made
 * by the code, so that atChange does not take them for the user's typing in the name.
 */
#include "internet/Form_emailaccounts.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QValidator>

#include "internet/Unit_emailaccountmgr.h"
#include "platform/AccessibleNames.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"

TEditAccounts* EditAccounts = nullptr;

namespace {

constexpr TColor kSelectedItemColour = 12713921; // light green
constexpr TColor kSelectedTextColour = 6381921;  // dark grey

// Keeps line breaks out of a field: pasted into a name or value, one would start a forged section
// or key in the account file.
class SingleLineValidator : public QValidator {
public:
    using QValidator::QValidator;

    // Strips line breaks rather than rejecting the input, so it always returns Acceptable. The
    // caret moves back by the breaks removed before it: "ab\ncd" with the caret at 5 becomes
    // "abcd" with the caret at 4.
    State validate(QString& input, int& caret) const override {
        QString kept;
        kept.reserve(input.size());
        int removedBeforeCaret = 0;
        for (qsizetype i = 0; i < input.size(); ++i) {
            if (input[i] == QLatin1Char('\r') || input[i] == QLatin1Char('\n')) {
                if (i < caret) ++removedBeforeCaret;
                continue;
            }
            kept += input[i];
        }
        input = kept;
        caret -= removedBeforeCaret;
        return Acceptable;
    }
};

} // namespace

TEditAccounts::TEditAccounts(QWidget* Owner)
    : TBaseForm(Owner, QStringLiteral("Edit E-Mail Accounts"),
                QStringLiteral("Lets you Add/Edit and Remove e-mail accounts."), 428, 363) {
    Label1 = new QLabel(QStringLiteral("Select account: "), this);
    Label1->move(12, 66);
    Label1->adjustSize();
    accounts = new TAutoListBox(this);
    accounts->setObjectName(QStringLiteral("accounts"));
    accounts->setGeometry(12, 84, 160, 239);
    accounts->SetItemColor(kSelectedItemColour);
    accounts->SetFontColor(kSelectedTextColour);
    lumarest::nameAfterLabel(accounts, Label1);

    GroupBox1 = new QGroupBox(QStringLiteral("Account Details/Controls"), this);
    GroupBox1->setGeometry(184, 66, 232, 257);
    // One validator, owned by the form, serves all five fields.
    auto* validator = new SingleLineValidator(this);
    int top = 20;
    // Each call places a label and its field 42 pixels below the previous pair, starting at 20.
    // After the five fields, top is 230, so the buttons sit at 234.
    const auto addField = [&](QLabel*& label, const QString& caption, QLineEdit*& edit, const char* name) {
        label = new QLabel(caption, GroupBox1);
        label->setGeometry(10, top, 212, 14);
        edit = new QLineEdit(GroupBox1);
        edit->setObjectName(QLatin1String(name));
        edit->setGeometry(10, top + 15, 212, 21);
        edit->setValidator(validator);
        lumarest::nameAfterLabel(edit, label);
        top += 42;
    };
    addField(Label2, QStringLiteral("Account Name: "), an, "an");
    addField(Label3, QStringLiteral("Server (e.g. mail.example.com)"), s, "s");
    addField(Label4, QStringLiteral("Login ID: "), li, "li");
    addField(Label5, QStringLiteral("E-Mail Address: "), ea, "ea");
    addField(Label6, QStringLiteral("Account Holder's Name: "), ahn, "ahn");

    btnAdd = new TLumarestButton(GroupBox1);
    btnAdd->setObjectName(QStringLiteral("btnAdd"));
    btnAdd->setText(QStringLiteral("&Add/Edit account"));
    btnAdd->setGeometry(10, top + 4, 105, 23);
    // Both buttons start disabled: atChange enables Add, and accountsClick enables Delete.
    btnAdd->setEnabled(false);
    btnDelete = new TLumarestButton(GroupBox1);
    btnDelete->setObjectName(QStringLiteral("btnDelete"));
    btnDelete->setText(QStringLiteral("&Delete account"));
    btnDelete->setGeometry(117, top + 4, 105, 23);
    btnDelete->setEnabled(false);

    LumarestButton3 = new TLumarestButton(this);
    LumarestButton3->setText(QStringLiteral("&Close"));
    LumarestButton3->setGeometry(336, 332, 80, 23);
    LumarestButton3->setModalResult(mrOk);
    LumarestButton3->setDefault(true);
    LumarestButton3->setCancel(true);

    // Each widget is chained to the next, so Tab runs through the fields and buttons and ends at
    // the list.
    QWidget* tabOrder[] = {an, s, li, ea, ahn, btnAdd, btnDelete, LumarestButton3, accounts};
    for (size_t i = 1; i < std::size(tabOrder); ++i)
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    an->setFocus();

    connect(accounts, &QListWidget::itemSelectionChanged, this, [this] { accountsClick(accounts); });
    for (QLineEdit* edit : {an, s, li, ea, ahn})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { atChange(edit); });
    connect(btnAdd, &QPushButton::clicked, this, [this] { btnAddClick(btnAdd); });
    connect(btnDelete, &QPushButton::clicked, this, [this] { btnDeleteClick(btnDelete); });

    // Fills the list once the widgets exist; the blocked signals keep the buttons disabled.
    FormCreate(this);
}

void TEditAccounts::FormCreate(QObject*) {
    refillAccounts();
}

QListWidgetItem* TEditAccounts::selectedAccount() const {
    const auto selected = accounts->selectedItems();
    // Takes the first selected item, or null when nothing is selected.
    return selected.isEmpty() ? nullptr : selected.first();
}

void TEditAccounts::refillAccounts() {
    QStringList names;
    ListAccounts(names);
    // Refilling is no click: the buttons keep their state.
    const QSignalBlocker quiet(accounts);
    accounts->clear();
    accounts->addItems(names);
}

void TEditAccounts::accountsClick(QObject*) {
    QListWidgetItem* item = selectedAccount();
    if (item) {
        // Holds m_filling true until the end of this block. The setText calls below fire atChange,
        // which must not look the account up again.
        const QScopedValueRollback filling(m_filling, true);
        const QString name = item->text();
        // A name typed with edge blanks already names this account: the user's typing stays.
        if (AccountNameOf(an->text()) != name) an->setText(name);
        // The reads below take only a key, so the account has to be chosen before them.
        SetCurrentAccount(name);
        s->setText(ReadAccountValue(AccountKeySmtpServer));
        ea->setText(ReadAccountValue(AccountKeyEmailAddress));
        ahn->setText(ReadAccountValue(AccountKeyHolder));
        li->setText(ReadAccountValue(AccountKeyLoginId));
    }
    // Delete is enabled only while an account is selected, and disabled again when the selection
    // clears.
    btnDelete->setEnabled(item != nullptr);
}

void TEditAccounts::atChange(QObject* Sender) {
    // The login ID is the one field that may stay empty. The name counts only as what
    // AccountNameOf makes of it.
    btnAdd->setEnabled(!AccountNameOf(an->text()).isEmpty() && !s->text().isEmpty() &&
                       !ea->text().isEmpty() && !ahn->text().isEmpty());
    // Only the user's typing in the name looks the account up: a look-up after a change of the
    // other fields would put the stored value back over what the user just typed.
    if (Sender != an || m_filling) return;
    // Selects the first listed account that matches the typed name. Signals stay blocked while it
    // is selected, so accountsClick runs once, from the explicit call.
    for (int row = 0; row < accounts->count(); ++row) {
        QListWidgetItem* item = accounts->item(row);
        if (!IsSameAccount(an->text(), item->text())) continue;
        {
            const QSignalBlocker quiet(accounts);
            accounts->setCurrentItem(item);
        }
        accountsClick(accounts);
        return;
    }
}

void TEditAccounts::btnAddClick(QObject*) {
    try {
        // The account is stored under AccountNameOf of the typed text, the same form that atChange
        // tests for emptiness.
        SetCurrentAccount(AccountNameOf(an->text()));
        WriteAccountValue(AccountKeySmtpServer, s->text());
        WriteAccountValue(AccountKeyEmailAddress, ea->text());
        WriteAccountValue(AccountKeyHolder, ahn->text());
        WriteAccountValue(AccountKeyLoginId, li->text());
    } catch (const lumarest::Exception& error) {
        // The fields keep their text for another try.
        lumarest::showException(error);
        return;
    }
    // A newly added name then appears in the list. Clearing the fields fires atChange, which
    // disables Add again.
    refillAccounts();
    ClearFields();
    // The next account starts in the name field; the Add button, disabled now, would hand the
    // focus on to "&Close".
    an->setFocus();
}

void TEditAccounts::btnDeleteClick(QObject*) {
    QListWidgetItem* item = selectedAccount();
    if (!item) return;
    const QString name = item->text();
    // Only a Yes answer goes on to delete; any other answer leaves the account as it is.
    if (ShowMessageBox(QStringLiteral("Are you sure you want to delete the account \"%1\"?").arg(name),
                       QStringLiteral("Delete account?"), MB_YESNO | MB_ICONERROR) != IDYES)
        return;
    try {
        DeleteAccount(name);
    } catch (const lumarest::Exception& error) {
        lumarest::showException(error);
        return;
    }
    refillAccounts();
    ClearFields();
}

void TEditAccounts::ClearFields() {
    // With m_filling set, clearing the name does not look up an account, while atChange still
    // updates the Add button.
    const QScopedValueRollback filling(m_filling, true);
    for (QLineEdit* edit : {an, s, ahn, li, ea})
        edit->clear();
}
