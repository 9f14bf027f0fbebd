#pragma once
#include <QString>
#include <QStringList>

// The e-mail accounts in the account file EmailAccountsIni ("Data/Email Accounts.u", opened at
// start-up): one section per account, named as the user named the account, with the four keys
// below, written in that order. No password is ever stored.
//
// Reads never fail visibly: a missing file, section or key reads as the empty text. Writes go to
// the file at once; one that fails throws lumarest::Exception ("Unable to write to <file>").

inline const QString AccountKeySmtpServer = QStringLiteral("SMTP Server");
inline const QString AccountKeyEmailAddress = QStringLiteral("E-Mail Address");
inline const QString AccountKeyHolder = QStringLiteral("Account Holder");
inline const QString AccountKeyLoginId = QStringLiteral("Login ID");

// The account ReadAccountValue and WriteAccountValue act on; kept after a dialog closes.
extern QString CurrentAccount;

void SetCurrentAccount(const QString& name);
// The key's value in the current account.
QString ReadAccountValue(const QString& key);
// Writes key=value into the current account, creating the file and the section when needed.
void WriteAccountValue(const QString& key, const QString& value);
// Empties the list, then adds every account name in file order.
void ListAccounts(QStringList& list);
// Removes the account with all its keys.
void DeleteAccount(const QString& name);

// The name an account is stored under for what the user typed: without edge blanks, which the
// file does not keep (only blanks give the empty name).
QString AccountNameOf(const QString& typed);
// Whether a typed name and a stored one name the same account, as the file matches sections.
bool IsSameAccount(const QString& typed, const QString& stored);
