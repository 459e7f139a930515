#pragma once
// Server logins, kept in the server's security database and managed through SQL.

#include <QString>

namespace fb {

class Database;

struct UserAccount {
    QString name;
    QString password;   // empty: unchanged on alter
    QString firstName;
    QString lastName;
};

void createUser(Database& db, const UserAccount& user);
void alterUser(Database& db, const UserAccount& user);
void dropUser(Database& db, const QString& name);
void grantRole(Database& db, const QString& role, const QString& user);
void revokeRole(Database& db, const QString& role, const QString& user);

}  // namespace fb
