#include "store/FBBOManagerWEXSysteem.h"

#include "opf/fb/FbDatabase.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbNames.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbUsers.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOVaadeFilter.h"
#include "store/DBCreate.h"

namespace {

// A login or role name goes into GRANT, REVOKE and the login statements as written: only a plain
// identifier is accepted.
QString checkedName(const QString& name, const QString& what)
{
    if (!fb::isValidIdentifier(name))
        throw EActionError(QStringLiteral("%1 \"%2\" ei sobi: lubatud on ladina tähed, numbrid ja alakriips, "
                                          "esimene märk täht, kuni 31 märki!").arg(what, name));
    return name;
}

ISystemUser& systemUser(IBOBase* bo)
{
    auto* user = supports<ISystemUser>(bo);
    if (!user)
        throw EBOMngrError(QStringLiteral("Objekt ei ole süsteemi kasutaja!"));
    return *user;
}

// The built-in logins (the database administrator and the system's administrator) are never removed.
bool builtIn(TBOID id)
{
    return id == TSystemUser::SysdbaID || id == TSystemUser::DororozoID;
}

}  // namespace

void TFBBOManagerWEXSysteem::registerUserActions()
{
    registerAction(QStringLiteral("SaveTSystemUser"), &TFBBOManagerWEXSysteem::SaveTSystemUser);
    registerAction(QStringLiteral("DeleteTSystemUser"), &TFBBOManagerWEXSysteem::DeleteTSystemUser);
    registerAction(QStringLiteral("SaveTBOFilter"), &TFBBOManagerWEXSysteem::SaveTBOFilter);
}

QStringList TFBBOManagerWEXSysteem::grantedRoles(MapperAction& action, const QString& userName)
{
    fb::Statement& st = action.statement(QStringLiteral(
        "SELECT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES WHERE(RDB$USER=UPPER(:UserName))and(RDB$PRIVILEGE='M')"));
    st.setString(QStringLiteral("UserName"), userName);
    st.open();
    QStringList roles;
    while (st.fetch())
        roles << st.asString(0).trimmed();
    st.close();
    return roles;
}

bool TFBBOManagerWEXSysteem::loginExists(MapperAction& action, const QString& userName)
{
    fb::Statement& st = action.statement(QStringLiteral("SELECT 1 FROM SEC$USERS WHERE SEC$USER_NAME = UPPER(:UserName)"));
    st.setString(QStringLiteral("UserName"), userName);
    st.execute();
    const bool found = st.hasRow();
    st.close();
    return found;
}

void TFBBOManagerWEXSysteem::runLoginChange(const std::function<void()>& change)
{
    // The embedded engine keeps no logins: a single-machine database has only its rows and grants.
    if (database().isEmbedded())
        return;
    try {
        change();
    } catch (const fb::Error& e) {
        // The statement holds the password: the server's message alone, in the log; the user reads its Estonian form.
        logEngineText(e.message());
        throw EActionError(QStringLiteral("Serveri kasutajakontot ei saanud muuta: ") + fb::userMessage(e));
    }
}

void TFBBOManagerWEXSysteem::SaveUsrStruYksused(MapperAction& action, IBOList* list, const QString& name,
                                                TBOID userID, TLigipaasuKlass access)
{
    const bool listed = (access == lpkList || access == lpkListEx) && list;
    fb::Statement& del = action.statement(QStringLiteral("DELETE FROM SYS_UsrR_%1 WHERE(UserID = :UserID)").arg(name));
    del.setInt(QStringLiteral("UserID"), userID);
    del.execute();
    del.close();
    if (!listed)
        return;
    fb::Statement& ins = action.statement(
        QStringLiteral("INSERT INTO SYS_UsrR_%1(UID,UserID,%1,Changed) VALUES(GEN_ID(GEN_SYS_UsrR_%1,1),:UserID,:Obj,"
                       "CURRENT_TIMESTAMP)").arg(name));
    for (int i = 0; i < list->GetCount(); ++i) {
        ins.setInt(QStringLiteral("UserID"), userID);
        ins.setInt(QStringLiteral("Obj"), list->GetItem(i)->GetID());
        ins.execute();
        ins.close();
    }
}

void TFBBOManagerWEXSysteem::SaveTSystemUser(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    ISystemUser& user = systemUser(bo);
    const QString name = checkedName(user.GetUserName(), QStringLiteral("Kasutajanimi"));
    const Ref<ISystemRole> roll = user.GetRoll();
    const QString rollName = roll ? checkedName(roll->GetSysName(), QStringLiteral("Rolli süsteemne nimi")) : QString();
    const bool uus = obj.id() == 0;
    TBOID id = obj.id();
    // Login, grants and rows in one transaction: the server applies login changes at its commit, so a
    // failure anywhere leaves the server and the database as they were.
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        const fb::UserAccount account{name, user.GetPassWord(), user.GetEesnimi(), user.GetPerenimi()};
        if (uus || !account.password.isEmpty())
            runLoginChange([&] {
                // The server checks a login only when the transaction commits: ask first, so that a taken name
                // gets a clear message, and a stored user whose login this server lacks gets one.
                const bool exists = loginExists(action, name);
                if (uus && exists)
                    throw EActionError(QStringLiteral("Kasutajanimi \"%1\" on serveris juba kasutusel!").arg(name));
                exists ? fb::alterUser(action.tr(), account) : fb::createUser(action.tr(), account);
            });

        QStringList others;
        bool granted = false;
        bool reader = false;  // the role of report SQL, which every login holds beside its own
        for (const QString& r : grantedRoles(action, name)) {
            if (!rollName.isEmpty() && r.compare(rollName, Qt::CaseInsensitive) == 0)
                granted = true;
            else if (r.compare(wexdb::ReportReaderRole, Qt::CaseInsensitive) == 0)
                reader = true;
            else
                others << r;
        }
        fb::revokeRoles(action.tr(), others, name);
        if (!rollName.isEmpty() && !granted)
            fb::grantRole(action.tr(), rollName, name);
        if (!reader)
            fb::grantRole(action.tr(), wexdb::ReportReaderRole, name);

        try {
            id = SaveBORow(action, obj, info);
        } catch (const fb::Error& e) {
            // Another workstation stored the name meanwhile (the check of validation ran before).
            if (e.message().contains(QStringLiteral("UQ_USR_USERNAME"), Qt::CaseInsensitive))
                throw EActionError(TSystemUser::KasutajanimiKasutusel(name));
            throw;
        }
        SaveUsrStruYksused(action, user.GetUsrYksused(), QStringLiteral("Allyksus"), id, user.GetLPKAllyksused());
        SaveUsrStruYksused(action, user.GetUsrOkonnad(), QStringLiteral("Osakond"), id, user.GetLPKOsakonnad());
    });
    obj.SetID(id);
}

void TFBBOManagerWEXSysteem::DeleteTSystemUser(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    ISystemUser& user = systemUser(bo);
    if (builtIn(obj.id()))
        throw EActionError(QStringLiteral("Süsteemi sisseehitatud kasutajat ei saa kustutada!"));
    const QString name = checkedName(user.GetUserName(), QStringLiteral("Kasutajanimi"));
    // Grants, the row and the login go together or not at all.
    RunAction(ActionEnd::Write, [&](MapperAction& action) {
        fb::revokeRoles(action.tr(), grantedRoles(action, name), name);
        action.run(QStringLiteral("DELETE FROM %1 WHERE UID = %2").arg(info.tableName, BOIDToStr(obj.id())));
        // A login this server lacks leaves nothing to drop.
        runLoginChange([&] {
            if (loginExists(action, name))
                fb::dropUser(action.tr(), name);
        });
    });
}

void TFBBOManagerWEXSysteem::SaveTBOFilter(IBOBase* bo, TBOOPFInfo& info)
{
    TBOBase& obj = boObject(bo);
    auto* filter = supports<IBOFilter>(bo);
    if (!filter)
        throw EBOMngrError(QStringLiteral("Objekt ei ole filter!"));
    TBOID id = 0;
    RunAction(
        ActionEnd::Write,
        [&](MapperAction& action) {
            id = SaveBORow(action, obj, info, {}, [filter](fb::Statement& st) {
                // Owner 0: a filter every user sees.
                if (filter->GetKasutajaID() == 0)
                    st.setNull(QStringLiteral("KasutajaID"));
            });
        },
        ActionReport::Description);
    obj.SetID(id);
}
