#pragma once
// Server logins, kept in the server's security database and managed through SQL. Each call without a
// transaction runs and commits its own; given one, the change takes effect only when that transaction
// commits (the server applies login changes at commit), so it can go with the rows that record it.

#include <QString>
#include <QStringList>

namespace fb {

class Database;

struct UserAccount {
    QString name;
    QString password;   // empty: unchanged on alter
    QString firstName;
    QString lastName;
};

class Transaction;

void createUser(Database& db, const UserAccount& user);
void alterUser(Database& db, const UserAccount& user);
void dropUser(Database& db, const QString& name);
void grantRole(Database& db, const QString& role, const QString& user);
void revokeRole(Database& db, const QString& role, const QString& user);

void createUser(Transaction& tr, const UserAccount& user);
void alterUser(Transaction& tr, const UserAccount& user);
void dropUser(Transaction& tr, const QString& name);
void grantRole(Transaction& tr, const QString& role, const QString& user);
// Several roles in one statement ("REVOKE A, B FROM U"); nothing for an empty list.
void revokeRoles(Transaction& tr, const QStringList& roles, const QString& user);

}  // namespace fb
