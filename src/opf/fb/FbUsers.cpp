/*
 * Builds the SQL for server logins and their roles and runs it. The builders only make text,
 * passing names through checkedIdentifier and values through quoteLiteral, since they become part
 * of the statement itself. The Database forms commit at once, while the Transaction forms leave
 * the commit to the caller.
 */
#include "opf/fb/FbUsers.h"

#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

namespace fb {

namespace {
void run(Transaction& tr, const QString& sql)
{
    // Sent raw, so a ':' inside a quoted password is not read as a parameter.
    Statement(tr, sql, Statement::Markers::Raw).execute();
}

void run(Database& db, const QString& sql)
{
    // If execute() throws, the destructor of tr rolls back.
    Transaction tr(db);
    run(tr, sql);
    tr.commit();
}

QString nameParts(const UserAccount& u)
{
    // Null and empty differ: a null name is left out, an empty one is written as an empty literal
    // and so overwrites.
    QString s;
    if (!u.firstName.isNull())
        s += QStringLiteral(" FIRSTNAME ") + quoteLiteral(u.firstName);
    if (!u.lastName.isNull())
        s += QStringLiteral(" LASTNAME ") + quoteLiteral(u.lastName);
    return s;
}
QString createSql(const UserAccount& u)
{
    // The three texts go into one arg() call, so a "%3" inside a password is not replaced in its
    // turn.
    return QStringLiteral("CREATE USER %1 PASSWORD %2%3")
        .arg(checkedIdentifier(u.name), quoteLiteral(u.password), nameParts(u));
}

// Empty when nothing would change.
QString alterSql(const UserAccount& u)
{
    const QString set = (u.password.isEmpty() ? QString() : QStringLiteral(" PASSWORD ") + quoteLiteral(u.password))
                        + nameParts(u);
    if (set.isEmpty())
        return {};
    // The values are appended after arg(), which keeps a '%' in them as typed.
    return QStringLiteral("ALTER USER %1 SET").arg(checkedIdentifier(u.name)) + set;
}

QString dropSql(const QString& name)
{
    return QStringLiteral("DROP USER %1").arg(checkedIdentifier(name));
}

QString grantSql(const QString& role, const QString& user)
{
    return QStringLiteral("GRANT %1 TO %2").arg(checkedIdentifier(role), checkedIdentifier(user));
}

QString revokeSql(const QStringList& roles, const QString& user)
{
    // Expects at least one role; revokeRoles tests for that before it calls.
    QStringList checked;
    for (const QString& r : roles)
        checked << checkedIdentifier(r);
    return QStringLiteral("REVOKE %1 FROM %2").arg(checked.join(QStringLiteral(", ")), checkedIdentifier(user));
}
}  // namespace

void createUser(Database& db, const UserAccount& u) { run(db, createSql(u)); }

void alterUser(Database& db, const UserAccount& u)
{
    if (const QString sql = alterSql(u); !sql.isEmpty())
        run(db, sql);
}

void dropUser(Database& db, const QString& name) { run(db, dropSql(name)); }

void grantRole(Database& db, const QString& role, const QString& user) { run(db, grantSql(role, user)); }

void revokeRole(Database& db, const QString& role, const QString& user) { run(db, revokeSql({role}, user)); }

void createUser(Transaction& tr, const UserAccount& u) { run(tr, createSql(u)); }

void alterUser(Transaction& tr, const UserAccount& u)
{
    if (const QString sql = alterSql(u); !sql.isEmpty())
        run(tr, sql);
}

void dropUser(Transaction& tr, const QString& name) { run(tr, dropSql(name)); }

void grantRole(Transaction& tr, const QString& role, const QString& user) { run(tr, grantSql(role, user)); }

void revokeRoles(Transaction& tr, const QStringList& roles, const QString& user)
{
    if (!roles.isEmpty())
        run(tr, revokeSql(roles, user));
}

}  // namespace fb
