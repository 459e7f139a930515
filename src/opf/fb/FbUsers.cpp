#include "opf/fb/FbUsers.h"

#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

namespace fb {

namespace {
void run(Database& db, const QString& sql)
{
    Transaction tr(db);
    Statement(tr, sql, Statement::Markers::Raw).execute();
    tr.commit();
}

QString nameParts(const UserAccount& u)
{
    QString s;
    if (!u.firstName.isNull())
        s += QStringLiteral(" FIRSTNAME ") + quoteLiteral(u.firstName);
    if (!u.lastName.isNull())
        s += QStringLiteral(" LASTNAME ") + quoteLiteral(u.lastName);
    return s;
}
}  // namespace

void createUser(Database& db, const UserAccount& u)
{
    run(db, QStringLiteral("CREATE USER %1 PASSWORD %2%3")
                .arg(checkedIdentifier(u.name), quoteLiteral(u.password), nameParts(u)));
}

void alterUser(Database& db, const UserAccount& u)
{
    QString sql = QStringLiteral("ALTER USER %1").arg(checkedIdentifier(u.name));
    const QString set = (u.password.isEmpty() ? QString() : QStringLiteral(" PASSWORD ") + quoteLiteral(u.password))
                        + nameParts(u);
    if (set.isEmpty())
        return;
    run(db, sql + QStringLiteral(" SET") + set);
}

void dropUser(Database& db, const QString& name)
{
    run(db, QStringLiteral("DROP USER %1").arg(checkedIdentifier(name)));
}

void grantRole(Database& db, const QString& role, const QString& user)
{
    run(db, QStringLiteral("GRANT %1 TO %2").arg(checkedIdentifier(role), checkedIdentifier(user)));
}

void revokeRole(Database& db, const QString& role, const QString& user)
{
    run(db, QStringLiteral("REVOKE %1 FROM %2").arg(checkedIdentifier(role), checkedIdentifier(user)));
}

}  // namespace fb
