/*
 * Reads and writes e-mail accounts in the account file, one section per account. ReadAccountValue
 * and WriteAccountValue act on the section named by CurrentAccount, so SetCurrentAccount must come
 * first.
 */
#include "internet/Unit_emailaccountmgr.h"

#include "LumarestNotepad.h"

QString CurrentAccount;

namespace {
lumarest::IniFile& accountFile() {
    // Asserts only in debug builds; the file must be open before any account call.
    Q_ASSERT_X(EmailAccountsIni, "accounts", "the start-up opens the account file first");
    return *EmailAccountsIni;
}
} // namespace

void SetCurrentAccount(const QString& name) {
    CurrentAccount = name;
}

QString ReadAccountValue(const QString& key) {
    return accountFile().readString(CurrentAccount, key, QString());
}

void WriteAccountValue(const QString& key, const QString& value) {
    accountFile().writeString(CurrentAccount, key, value);
}

void ListAccounts(QStringList& list) {
    list = accountFile().readSections();
}

void DeleteAccount(const QString& name) {
    accountFile().eraseSection(name);
}

QString AccountNameOf(const QString& typed) {
    return typed.trimmed();
}

bool IsSameAccount(const QString& typed, const QString& stored) {
    const QString name = AccountNameOf(typed);
    // Empty or blank input never matches any account; otherwise the names are compared as the file
    // compares sections.
    return !name.isEmpty() && lumarest::IniFile::sameName(name, stored);
}
