/*
 * Keeps the program's users and roles and decides what a user may see. The role is not a stored
 * field of the user but is read from the server's privilege tables and kept after the first hit.
 * Two access classes, one for units and one for departments, say whether everything, a granted
 * list or nothing is open, and the contract checks combine them so that either one can let a
 * contract in. A stored contract filter can then only narrow that result. For each kind there are
 * two lists: the rows granted to the user, which are edited, and the visible rows, which are
 * worked out from the class and cached.
 */
#include "schedule/BOSystemUser.h"

#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOTooleping.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/fb/FbNames.h"
#include "schedule/BOVaadeFilter.h"

// The enumeration properties take these names by position, so their order has to follow
// TLigipaasuKlass.
const QStringList& LigipaasuKlassNimed()
{
    static const QStringList names = {QStringLiteral("lpkNone"), QStringLiteral("lpkList"), QStringLiteral("lpkListEx"),
                                      QStringLiteral("lpkAll")};
    return names;
}

// --- roles

const BOClassInfo& TSystemRole::staticClass()
{
    using C = TSystemRole;
    static const BOClassInfo info{
        QStringLiteral("TSystemRole"), &TBORegister::staticClass(),
        PropertyTable(&TBORegister::staticClass().properties, {
            prop::string("SysName", &C::GetSysName, &C::SetSysName),
        }),
        boFactory<TSystemRole>()};
    return info;
}

bool TSystemRole::IsValid(IBOErrorList* errors)
{
    TBORegister::IsValid(errors);
    // SysName is compared with role names in the database by TSystemUser::GetRoll, so it must be
    // usable as a database identifier.
    if (!fb::isValidIdentifier(GetSysName()))
        errors->Add(CreateErrInf(QStringLiteral("Rolli süsteemne nimi \"%1\" ei sobi: lubatud on ladina tähed, numbrid ja "
                                                "alakriips, esimene märk täht, kuni 31 märki!").arg(GetSysName()),
                                 bekMessage));
    return errors->GetCount() == 0;
}

void TSystemRole::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_sysName.clear();
}

// --- users

const BOClassInfo& TSystemUser::staticClass()
{
    using C = TSystemUser;
    // SysSetup has no setter and is only read. Each access class appears twice, once as a named
    // enumeration and once as an ordinal.
    static const BOClassInfo info{
        QStringLiteral("TSystemUser"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::string("UserName", &C::GetUserName, &C::SetUserName),
            prop::string("Password", &C::GetPassWord, &C::SetPassWord),
            prop::string("Eesnimi", &C::GetEesnimi, &C::SetEesnimi),
            prop::string("Perenimi", &C::GetPerenimi, &C::SetPerenimi),
            prop::reference("Roll", &C::GetRoll, &C::SetRoll),
            prop::boolean("Export", &C::GetExport, &C::SetExport),
            prop::boolean("Import", &C::GetImport, &C::SetImport),
            prop::boolean("GrMuutmine", &C::GetGrMuutmine, &C::SetGrMuutmine),
            prop::boolean("LisatasuNagemine", &C::GetLisatasuNagemine, &C::SetLisatasuNagemine),
            prop::boolean("LisatasuMaaramine", &C::GetLisatasuMaaramine, &C::SetLisatasuMaaramine),
            prop::boolean("GrPlaaniKinnitamine", &C::GetGrPlaaniKinnitamine, &C::SetGrPlaaniKinnitamine),
            prop::boolean("NaebIsikukoodi", &C::GetNaebIsikukoodi, &C::SetNaebIsikukoodi),
            prop::enumeration("LPKAllyksused", QStringLiteral("TLigipaasuKlass"), LigipaasuKlassNimed(),
                              &C::GetLPKAllyksused, &C::SetLPKAllyksused),
            prop::enumeration("LPKOsakonnad", QStringLiteral("TLigipaasuKlass"), LigipaasuKlassNimed(),
                              &C::GetLPKOsakonnad, &C::SetLPKOsakonnad),
            prop::reference("SysSetup", &C::GetSysSetup),
            prop::stream("TLFDef", &C::GetTLFDef, &C::SetTLFDef),
            prop::integer("LPKAYksOrd", &C::GetLPKAYksOrd, &C::SetLPKAYksOrd),
            prop::integer("LPKOsakOrd", &C::GetLPKOsakOrd, &C::SetLPKOsakOrd),
        }),
        boFactory<TSystemUser>()};
    return info;
}

QString TSystemUser::Description()
{
    // Gives "Mari Maasikas (MARI)"; the blank and the brackets stay when a name is empty.
    return GetEesnimi() + u' ' + GetPerenimi() + QStringLiteral(" (") + GetUserName() + u')';
}

// Finds the role by joining the role table to Firebird's RDB$USER_PRIVILEGES, where privilege 'M'
// is membership in a role and user type 8 is a user. The server keeps the role's name in
// RDB$RELATION_NAME, hence the join on the upper-case SysName.
Ref<ISystemRole> TSystemUser::GetRoll()
{
    BeforeGetProperty();
    if (m_roll)
        return m_roll;
    // The login's name is compared through the filter builder, never spliced as typed.
    Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(
        ISystemRole::iid(), QStringLiteral("SYS_Rollid SR JOIN RDB$USER_PRIVILEGES UP ON(UP.RDB$RELATION_NAME = UPPER(SR.SysName))"),
        QStringLiteral("SR.UID"));
    // A role granted twice (by two grantors) is still one role.
    list->Load(GetFilterBuilder()->EqualStrings(QStringLiteral("UP.RDB$USER"), m_userName)
                   + QStringLiteral("AND(UP.RDB$PRIVILEGE='M')AND(UP.RDB$USER_TYPE=8)"),
               QString(), true);
    // Only a single match counts. With none or several known roles the result is null, and since
    // null is not kept, the next call asks the database again.
    if (list->GetCount() == 1)
        m_roll = list->itemAs<ISystemRole>(0);
    return m_roll;
}

QString TSystemUser::GetUserName()
{
    BeforeGetProperty();
    return m_userName;
}

void TSystemUser::SetUserName(const QString& value)
{
    // The login can be set only by a load or before the user is stored; for a stored user the call
    // is silently ignored.
    if (state() == boLoading || id() == 0)
        SetStrProp(m_userName, value);
}

// What differs between units and departments, so that one set of methods serves both: the type of
// the listed objects, the column in the access table, which also ends that table's name, and the
// table of the objects themselves.
struct TSystemUser::AccessKind {
    QUuid type;
    const char* column;
    const char* table;
};

const TSystemUser::AccessKind& TSystemUser::units()
{
    static const AccessKind k{IBOAllyksus::iid(), "Allyksus", "TAB_Allyksus"};
    return k;
}

const TSystemUser::AccessKind& TSystemUser::departments()
{
    static const AccessKind k{IBOOsakond::iid(), "Osakond", "TAB_Osakond"};
    return k;
}

Ref<IBOList> TSystemUser::grantedRows(const AccessKind& kind)
{
    const QString column = QString::fromLatin1(kind.column), table = QString::fromLatin1(kind.table);
    // For units this reads SYS_UsrR_Allyksus JOIN TAB_Allyksus ON(TAB_Allyksus.UID =
    // SYS_UsrR_Allyksus.Allyksus), with the column Allyksus as the object's ID.
    Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(
        kind.type, QStringLiteral("SYS_UsrR_%1 JOIN %2 ON(%2.UID = SYS_UsrR_%1.%1)").arg(column, table), column);
    list->Load(QStringLiteral("UserID=") + GetFilterBuilder()->BOIDToStr(id()), table + QStringLiteral(".Nimi"));
    return list;
}

// Works out the rows the user sees and keeps them in the caller's cache. It does not treat lpkNone
// specially: a stored user of that class still gets its granted rows, so the callers that check
// access test for lpkNone first.
Ref<IBOList> TSystemUser::visible(Ref<IBOList>& cache, TLigipaasuKlass access, Ref<IBOList>& granted,
                                  const AccessKind& kind)
{
    BeforeGetProperty();
    // Once filled, the cache is returned whatever the access class is by then.
    if (cache)
        return cache;
    if (access == lpkAll) {
        Ref<TBaseBOList> all = makeRef<TBaseBOList>(kind.type, true);
        all->Load(QString(), QStringLiteral("[Name]"));
        cache = all;
    } else if (id() == 0) {
        // A user not stored yet sees what it is granted.
        cache = granted ? granted : Ref<IBOList>(makeRef<TBaseBOList>(kind.type, true));
    } else {
        cache = grantedRows(kind);
    }
    return cache;
}

// Returns the list that is edited and checked, regardless of the access class. For a user not
// stored yet it is null until a list is set, so callers must allow for null.
Ref<IBOList> TSystemUser::grantedList(Ref<IBOList>& granted, const AccessKind& kind)
{
    BeforeGetProperty();
    // A stored user's grants are its access rows until a list is set: saving other fields keeps them.
    if (!granted && id() != 0)
        granted = grantedRows(kind);
    return granted;
}

void TSystemUser::setGranted(Ref<IBOList>& granted, IBOList* value)
{
    BeforeSetProperty();
    // Setting null on a stored user makes the next grantedList read the access rows again.
    granted = value;
    AfterSetProperty();
}

Ref<IBOList> TSystemUser::GetAllyksused()
{
    return visible(m_allyksused, m_lpkAllyksused, m_usrYksused, units());
}

Ref<IBOList> TSystemUser::GetOsakonnad()
{
    return visible(m_osakonnad, m_lpkOsakonnad, m_usrOsakonnad, departments());
}

// Not the counterpart of GetAllyksused: this sets the granted list, which is read back through
// GetUsrYksused, while GetAllyksused gives the visible rows. The department methods are paired the
// same way.
void TSystemUser::SetAllyksused(IBOList* value)
{
    setGranted(m_usrYksused, value);
}

void TSystemUser::SetOsakonnad(IBOList* value)
{
    setGranted(m_usrOsakonnad, value);
}

Ref<IBOList> TSystemUser::GetUsrYksused()
{
    return grantedList(m_usrYksused, units());
}

Ref<IBOList> TSystemUser::GetUsrOkonnad()
{
    return grantedList(m_usrOsakonnad, departments());
}

// Reads the reports tied to the user's role, ordered by name. Nothing is cached, so each call runs
// the query.
Ref<IBOList> TSystemUser::GetAruanded()
{
    const Ref<ISystemRole> roll = GetRoll();
    Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(
        boTypeGuid(true, 0x0A), QStringLiteral("TAB_REP_Roles TRR JOIN TAB_REP_Aruanne TRA ON(TRA.UID=TRR.Report)"),
        QStringLiteral("TRA.UID"));
    // Without a role the comparison is with 0, the ID of an object not stored.
    list->Load(QStringLiteral("TRR.Roll=") + GetFilterBuilder()->BOIDToStr(roll ? roll->GetID() : 0),
               QStringLiteral("TRA.Nimi"));
    return list;
}

Ref<IBOList> TSystemUser::GetRutiinid()
{
    BeforeGetProperty();
    if (!m_rutiinid) {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(boTypeGuid(false, 0x2A), true);
        const Ref<ISystemRole> roll = GetRoll();
        // The viewer's role gets a list that is never loaded and so stays empty; a user without a
        // role gets all routines. Either result is kept for later calls.
        if (!roll || roll->GetID() != VaatlejaRollID)
            list->Load(QString(), QString());
        m_rutiinid = list;
    }
    return m_rutiinid;
}

Ref<IBOSysUser> TSystemUser::GetSysSetup()
{
    // The setup object is looked up under the user's own ID.
    return supports<IBOSysUser>(opfService().GetBO(IBOSysUser::iid(), id()));
}

bool TSystemUser::GetLisatasuMaaramine()
{
    BeforeGetProperty();
    // The right to set needs the right to see: with the second flag stored but the first off, the
    // answer is false.
    return m_lisatasuNagemine && m_lisatasuMaaramine;
}

bool TSystemUser::GetGrMuutmine()
{
    BeforeGetProperty();
    // The viewer's role writes no schedule in the database: its stored flag offers nothing it could save.
    if (m_grMuutmine && onVaatleja())
        return false;
    return m_grMuutmine;
}

bool TSystemUser::onVaatleja()
{
    // A stored user's role comes from the database grant. For a user not stored yet only the role
    // chosen on the object counts, and the database is not asked.
    const Ref<ISystemRole> roll = id() != 0 ? GetRoll() : m_roll;
    return roll && roll->GetID() == VaatlejaRollID;
}

void TSystemUser::SetGrMuutmine(bool value)
{
    // A load stores the row's value as it is.
    if (state() == boLoading) {
        m_grMuutmine = value;
        return;
    }
    BeforeSetProperty();
    // Compared with the stored flag, not with GetGrMuutmine, which hides a stored true for the
    // viewer. Setting false there still gets through and clears the flag.
    if (value == m_grMuutmine)
        return;
    // The role decides the outcome: setting false gives false for the input operator but true for
    // an ordinary other role, and setting true gives false for the viewer.
    const Ref<ISystemRole> roll = GetRoll();
    // Only the input operator (or a user without a role) is given the choice; the viewer never changes
    // schedules, every other role always may.
    m_grMuutmine = !roll || roll->GetID() == SisestajaRollID ? value : roll->GetID() != VaatlejaRollID;
    AfterSetProperty();
}

Ref<IBOList> TSystemUser::GetFiltrid(bool common, bool own)
{
    // With neither kind wanted the filter would be empty, and an empty filter loads every row, so
    // null is returned instead.
    if (!common && !own)
        return {};
    QString filter;
    if (common)
        filter = QStringLiteral("(Kasutaja IS NULL)");
    // Both kinds for user 5 give (Kasutaja IS NULL)OR(Kasutaja=5).
    if (common && own)
        filter += QStringLiteral("OR");
    if (own)
        filter += QStringLiteral("(Kasutaja=") + QString::number(id()) + u')';
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(boTypeGuid(false, 0x29), true);
    list->Load(filter, QStringLiteral("[Name]"));
    return list;
}

Ref<IBOToolepinguteFilter> TSystemUser::GetTLFilter()
{
    // Made on first use. The checks below test m_tlFilter directly, so that null means no filter
    // and asking does not create one.
    if (!m_tlFilter)
        m_tlFilter = newBO<TBOToolepinguteFilter>().get();
    return m_tlFilter;
}

QByteArray TSystemUser::GetTLFDef()
{
    BeforeGetProperty();
    // Reading the definition creates the filter object when there is none, so an existing object
    // does not mean that a filter is set.
    return GetTLFilter()->GetQuery();
}

void TSystemUser::SetTLFDef(const QByteArray& value)
{
    BeforeSetProperty();
    GetTLFilter()->SetQuery(value);
    AfterSetProperty();
}

// The two classes are alternatives: a contract passes when its unit or its department is listed,
// and lpkAll in either lets everything through. The contract must not be null; the callers check
// that. The stored filter plays no part here.
bool TSystemUser::accessAllows(IBOTooleping* leping)
{
    BeforeGetProperty();
    if (m_lpkAllyksused == lpkAll || m_lpkOsakonnad == lpkAll)
        return true;
    // Compares IDs, so a different object for the same row still matches. A missing object or list
    // counts as not listed.
    const auto listed = [](const Ref<IBOList>& list, IBOBase* bo) { return bo && list && list->IndexOf(bo->GetID()) >= 0; };
    // The class is tested before GetAllyksused is called, since that would return granted rows for
    // lpkNone too.
    if (m_lpkAllyksused != lpkNone && listed(GetAllyksused(), leping->GetAllyksys()))
        return true;
    if (m_lpkOsakonnad != lpkNone) {
        const Ref<IBOOsakond> osakond = leping->GetOsakond();
        if (listed(GetOsakonnad(), osakond))
            return true;
        // lpkListEx adds to the listed departments the contracts that have no department.
        if (m_lpkOsakonnad == lpkListEx && !osakond)
            return true;
    }
    return false;
}

bool TSystemUser::VoibNahaToolepingut(IBOTooleping* leping, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    // The units and departments always apply; a stored filter only narrows what they allow.
    if (!leping || !accessAllows(leping))
        return false;
    // The filter is asked for the given month, so the same contract may show in one month and not
    // in another.
    return !m_tlFilter || m_tlFilter->Matches(leping, aasta, kuu);
}

// Does for a whole list what VoibNahaToolepingut does for one contract, deleting from the caller's
// list in place. A list that cannot be edited or does not hold contracts is left as it is.
void TSystemUser::RemoveNonMatchingItems(IBOList* list, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    auto* editable = supports<IEditableBOList>(list);
    if (!editable || !list->IsListOf(IBOTooleping::iid()))
        return;
    // The contracts' rows in one go rather than one statement each, by their IDs: the list's own statement
    // may stand on a view that shares the contract's column names.
    std::vector<Ref<IBOBase>> lepingud;
    for (int i = 0; i < list->GetCount(); ++i)
        lepingud.push_back(list->GetItem(i));
    opfService().PrefetchBOs(lepingud);
    // Runs backwards because DeleteAt shifts the items after it. Entries that give no contract are
    // removed too.
    for (int i = list->GetCount() - 1; i >= 0; --i)
        if (const Ref<IBOTooleping> leping = list->itemAs<IBOTooleping>(i); !leping || !accessAllows(leping))
            editable->DeleteAt(i);
    // The stored filter narrows what access allows, reading what it asks of the contracts for the list at once.
    if (m_tlFilter)
        m_tlFilter->RemoveNonMatchingItems(list, aasta, kuu);
}

// Answers for access alone, without the stored filter and therefore without a month. Null gives
// false.
bool TSystemUser::LubabToolepingut(IBOTooleping* leping)
{
    return leping && accessAllows(leping);
}

bool TSystemUser::VoibNahaAllyksust(IBOAllyksus* yksus)
{
    BeforeGetProperty();
    // The same rule as in accessAllows: full access to departments opens every unit as well.
    if (m_lpkAllyksused == lpkAll || m_lpkOsakonnad == lpkAll)
        return true;
    // lpkNone must not reach GetAllyksused, which would still return the granted rows.
    const Ref<IBOList> listed = m_lpkAllyksused == lpkNone ? Ref<IBOList>() : GetAllyksused();
    return yksus && listed && listed->IndexOf(yksus->GetID()) >= 0;
}

bool TSystemUser::VoibNahaOsakonda(IBOOsakond* osakond)
{
    BeforeGetProperty();
    if (m_lpkAllyksused == lpkAll || m_lpkOsakonnad == lpkAll)
        return true;
    // Null stands for having no department, which only lpkListEx covers once lpkAll is ruled out.
    if (!osakond)
        return m_lpkOsakonnad == lpkListEx;
    const Ref<IBOList> listed = m_lpkOsakonnad == lpkNone ? Ref<IBOList>() : GetOsakonnad();
    return listed && listed->IndexOf(osakond->GetID()) >= 0;
}

bool TSystemUser::VoibNahaFiltrit(IBOBase* filter)
{
    const Ref<IBOFilter> f = supports<IBOFilter>(filter);
    if (!f)
        return false;
    const qint32 omanik = f->GetKasutajaID();
    // Owner 0 marks a filter shared by all; otherwise only the owner sees it. A user not stored
    // yet has ID 0 and so sees just the shared ones.
    return omanik == 0 || omanik == id();
}

bool TSystemUser::NaebKoikiToolepinguid()
{
    BeforeGetProperty();
    if (m_lpkAllyksused != lpkAll && m_lpkOsakonnad != lpkAll)
        return false;
    // A filter with an empty query narrows nothing, and one may exist merely because GetTLFDef was
    // read.
    return !m_tlFilter || m_tlFilter->GetQuery().isEmpty();
}

int TSystemUser::GetLPKAYksOrd()
{
    return GetLPKAllyksused();
}

void TSystemUser::SetLPKAYksOrd(int value)
{
    // A value outside lpkNone..lpkAll leaves the class as it was. The field is written directly,
    // without BeforeSetProperty and AfterSetProperty.
    if (value >= lpkNone && value <= lpkAll)
        m_lpkAllyksused = static_cast<TLigipaasuKlass>(value);
}

int TSystemUser::GetLPKOsakOrd()
{
    return GetLPKOsakonnad();
}

void TSystemUser::SetLPKOsakOrd(int value)
{
    if (value >= lpkNone && value <= lpkAll)
        m_lpkOsakonnad = static_cast<TLigipaasuKlass>(value);
}

void TSystemUser::Save()
{
    // These logins are stored with full access whatever was set on them. The fields are changed
    // before TBOBase::Save so that the new values are the ones written.
    if (IsSYSDBA() || IsDOROROZO()) {
        BeforeGetProperty();
        m_lpkAllyksused = lpkAll;
        m_lpkOsakonnad = lpkAll;
        // Emptied so that it cannot narrow the full access; without a filter object there is
        // nothing to empty.
        if (m_tlFilter)
            m_tlFilter->SetQuery(QByteArray());
        m_export = m_import = m_lisatasuNagemine = m_lisatasuMaaramine = m_grPlaaniKinnitamine = true;
    }
    TBOBase::Save();
}

// Collects all errors instead of stopping at the first, so the user sees them together. Errors
// already in the list on entry make the result false too.
bool TSystemUser::IsValid(IBOErrorList* errors)
{
    BeforeGetProperty();
    if (m_userName.isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("UserName"), bekRequired));
    // The server knows no case in login names: "plan_b" would log in as PLAN_B.
    else if (id() == 0 && CheckForDublicate(GetFilterBuilder()->EqualNames(QStringLiteral("[UserName]"), m_userName)))
        errors->Add(CreateErrInf(KasutajanimiKasutusel(m_userName), bekMessage));
    // Only a new user must have a password; a stored one may be saved with the field empty.
    if (m_password.isEmpty() && id() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Password"), bekRequired));
    // A stored user's role is the one granted in the database, also when nobody asked for it yet.
    const Ref<ISystemRole> roll = id() != 0 ? GetRoll() : m_roll;
    if (!roll || roll->GetID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Roll"), bekRequired));
    // With both classes at lpkNone the user could see no contract at all.
    if (m_lpkAllyksused == lpkNone && m_lpkOsakonnad == lpkNone) {
        errors->Add(CreateErrInf(QStringLiteral("Allüksused või osakonnad peavad olema määratud"), bekMessage));
    } else {
        // Null counts as empty, as GetUsrYksused and GetUsrOkonnad give null for a new user
        // without a list.
        const auto empty = [](const Ref<IBOList>& l) { return !l || l->GetCount() == 0; };
        if ((m_lpkAllyksused == lpkList || m_lpkAllyksused == lpkListEx) && empty(GetUsrYksused()))
            errors->Add(CreateErrInf(QStringLiteral("Allyksused"), bekRequired));
        // Unlike for units, lpkListEx may go without a list here: it still lets in the contracts
        // that have no department.
        if (m_lpkOsakonnad == lpkList && empty(GetUsrOkonnad()))
            errors->Add(CreateErrInf(QStringLiteral("Osakonnad"), bekRequired));
    }
    return errors->GetCount() == 0;
}

// Drops the role, the filter and the cached lists together with the login, since they belong to
// the user held before. The flags get a new user's defaults: no units or departments, but schedule
// changes allowed.
void TSystemUser::DoSetEmpty()
{
    m_userName.clear();
    m_password.clear();
    m_eesnimi.clear();
    m_perenimi.clear();
    m_tlFilter.reset();
    m_roll.reset();
    m_allyksused.reset();
    m_osakonnad.reset();
    m_usrYksused.reset();
    m_usrOsakonnad.reset();
    m_rutiinid.reset();
    m_lpkAllyksused = lpkNone;
    m_lpkOsakonnad = lpkNone;
    m_export = false;
    m_import = false;
    m_grMuutmine = true;
    m_lisatasuNagemine = true;
    m_lisatasuMaaramine = false;
    m_grPlaaniKinnitamine = false;
    m_naebIsikukoodi = true;
}

void KustutaKasutajaSeaded(ISystemUser* user)
{
    // A user not stored yet has ID 0 and no settings of its own, so no statement is run.
    if (!user || user->GetID() == 0)
        return;
    const Ref<IBOExecuteSQL> command = opfService().CreateNew<IBOExecuteSQL>();
    // Removes only the rows of SYS_ParamUsr; the user's own record stays.
    command->SetCommand(QStringLiteral("DELETE FROM SYS_ParamUsr WHERE UserID = %1").arg(user->GetID()));
    command->Execute();
}
