/*
 * Builds SQL filters over business-object types, views and one database procedure, and returns the
 * matching objects as lists. Most methods take a filter builder from a new list, join conditions
 * into one text and pass both to loaded(), which runs the query and prefetches the objects. The
 * simple registers go through registerByName(), which ends in the same place. Two methods go their
 * own way: the day count reads plain rows, and the code search builds joins with bound values. The
 * class has no fields, so its methods can be called in any order; the single instance lives in
 * WEXQuerys.
 */
#include "store/cWEXQuerys.h"

#include "domain/BOAllyksus.h"
#include "domain/BOAnalyytika.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/IScheduleOwner.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/cQFilter.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"

std::unique_ptr<TWEXQuerys> WEXQuerys;

TWEXQuerys& EnsureWEXQuerys()
{
    // Creates the catalogue on first use and reuses it afterwards. The returned reference is good
    // only while WEXQuerys keeps that object, so don't hold it past the reset at program end.
    if (!WEXQuerys)
        WEXQuerys = std::make_unique<TWEXQuerys>();
    return *WEXQuerys;
}

namespace {

// Has no spaces around it, so the conditions on both sides must be bracketed: "(a)AND(b)".
const QString And = QStringLiteral("AND");
const QString ByName = QStringLiteral("[Name]");

// Loads the list and fills its objects (and the objects they refer to) by type, so that a caller reading
// them costs no statement per row. By ID, not by the list's filter again: the filters name columns of
// views that a join with the type's own table would make ambiguous.
Ref<IBOList> loaded(const Ref<TBaseBOList>& list, const QString& filter, const QString& orderBy, bool distinct)
{
    list->Load(filter, orderBy, distinct);
    // Holds a reference to each object of the list, so that the prefetch gets them in one batch
    // instead of one by one.
    std::vector<Ref<IBOBase>> items;
    items.reserve(static_cast<size_t>(list->GetCount()));
    for (int i = 0; i < list->GetCount(); ++i)
        items.push_back(list->GetItem(i));
    opfService().PrefetchBOs(items);
    // A second reference to the same list; it keeps the list alive once the caller's temporary Ref
    // is gone.
    return Ref<IBOList>(list.get());
}

Ref<IBOList> registerByName(const QUuid& type, bool distinct, const QString& filter = {})
{
    return loaded(makeRef<TBaseBOList>(type, true), filter, ByName, distinct);
}

// The view offers the columns that both callers sort and filter by, such as Perenimi, Eesnimi and
// [Allyksus]. UID names its contract column.
Ref<TBaseBOList> contractsOfView()
{
    return makeRef<TExQueryBOList>(IBOTooleping::iid(), QStringLiteral("VIEW_Tootaja_Lepingud"), QStringLiteral("UID"));
}

// "AND" and the same-object condition, when the object is there and saved.
QString andSameBO(IOPFFilterBuilder* fb, const QString& field, IBOBase* bo)
{
    // The result starts with AND or is empty, so it can only be appended after another condition.
    // Null is tested before GetID is called.
    return bo && bo->GetID() != 0 ? And + fb->SameBO(field, bo) : QString();
}

QString activeProjects(IOPFFilterBuilder* fb, TDateTime alates, TDateTime kuni)
{
    // Only projects without a parent pass. For a single day the caller gives the same date as both
    // ends of the range.
    return QStringLiteral("([Projekt] IS NULL)AND")
         + fb->InDateRange(QStringLiteral("[Alates]"), QStringLiteral("[Kuni]"), alates, kuni);
}

}  // namespace

Ref<IBOList> TWEXQuerys::GetAllyksused()
{
    // The database knows whom the session belongs to; the view answers for the logged-in user.
    return registerByName(IBOAllyksus::iid(), true, QStringLiteral("(UID IN (SELECT VUA.UID FROM VIEW_Usr_Allyksus VUA))"));
}

Ref<IBOList> TWEXQuerys::GetAmetid()
{
    return registerByName(IBOAmet::iid(), true);
}

Ref<IBOList> TWEXQuerys::GetOsakonnad()
{
    // The departments' access class works as the units' does: 3 all, 1 and 2 the granted ones, 0 none.
    static const QString Nahtavad = QStringLiteral(
        "((UID IN (SELECT R.Osakond FROM SYS_WEX_Users U JOIN SYS_UsrR_Osakond R ON (R.UserID = U.UID)"
        " WHERE (U.OsakLPK IN (1, 2)) AND (UPPER(U.UserName) = CURRENT_USER)))"
        "OR(EXISTS (SELECT 1 FROM SYS_WEX_Users U WHERE (U.OsakLPK = 3) AND (UPPER(U.UserName) = CURRENT_USER))))");
    return registerByName(IBOOsakond::iid(), false, Nahtavad);
}

Ref<IBOList> TWEXQuerys::GetLisatasuLiigid()
{
    return registerByName(IBOLisatasu::iid(), false);
}

Ref<IBOList> TWEXQuerys::GetTasuliigid()
{
    return registerByName(IBOTasuliik::iid(), false);
}

Ref<IBOList> TWEXQuerys::GetTyypgraafikud()
{
    return registerByName(IBOTyypgraafik::iid(), false);
}

Ref<IBOList> TWEXQuerys::GetTyypPaevad()
{
    return registerByName(IBOTyypPaev::iid(), false);
}

QHash<TBOID, int> TWEXQuerys::GetTyypgraafikuPaevadeArv()
{
    // Keeps the read work open until the method returns, so it covers the whole loop over the
    // rows.
    const std::unique_ptr<IOPFWork> lugemine = OPFService->BeginRead();
    QHash<TBOID, int> arv;
    for (const std::vector<QVariant>& r :
         OPFService->SetRows(IBOTyypgraafik::iid(), QStringLiteral("SELECT Graafik, COUNT(*) FROM TAB_TyypGrPaev GROUP BY Graafik")))
        arv.insert(r[0].toLongLong(), r[1].toInt());
    // A regime without days has no key here; value() on the hash then gives 0, the right count.
    return arv;
}

Ref<IBOList> TWEXQuerys::GetVahetusteLiigid()
{
    return registerByName(IBOVahetuseLiik::iid(), false);
}

Ref<IBOList> TWEXQuerys::GetAktiivsedProjektid(TDateTime paev)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOProjekt::iid(), true);
    return loaded(list, activeProjects(list->GetFilterBuilder(), paev, paev), ByName, true);
}

Ref<IBOList> TWEXQuerys::GetAktiivsedProjektid(quint16 aasta, quint16 kuu)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOProjekt::iid(), true);
    return loaded(list, activeProjects(list->GetFilterBuilder(), kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu)), ByName,
                  true);
}

Ref<IBOList> TWEXQuerys::GetAktiivsedTeamid(quint16 aasta, quint16 kuu)
{
    // One row a membership: a team with several in the month is listed once.
    Ref<TBaseBOList> list = makeRef<TExQueryBOList>(IBOTeam::iid(), QStringLiteral("VIEW_Tiimid"), QStringLiteral("UID"));
    const QString filter = list->GetFilterBuilder()->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"),
                                                                 kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu));
    return loaded(list, filter, QStringLiteral("Nimi"), true);
}

Ref<IBOList> TWEXQuerys::GetToolepingud(quint16 aasta, quint16 kuu, IBOAllyksus* allyksus, IBOAmet* amet)
{
    Ref<TBaseBOList> list = contractsOfView();
    IOPFFilterBuilder* fb = list->GetFilterBuilder();
    const QString filter =
        fb->InDateRange(QStringLiteral("[Alates]"), QStringLiteral("[Kuni]"), kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu))
        + andSameBO(fb, QStringLiteral("[Allyksus]"), allyksus) + andSameBO(fb, QStringLiteral("[Amet]"), amet);
    return loaded(list, filter, QStringLiteral("Perenimi,Eesnimi,[Alates]"), false);
}

Ref<IBOList> TWEXQuerys::GetOsakonnaToolepingud(quint16 aasta, quint16 kuu, IBOOsakond* osakond, IBOAmet* amet)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    IOPFFilterBuilder* fb = list->GetFilterBuilder();
    // The department goes straight to SameBO, not through andSameBO, so a missing one still adds a
    // condition instead of widening the list. The position is optional and drops out when absent
    // or unsaved.
    const QString filter =
        fb->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), kuuAlgus(aasta, kuu), kuuLopp(aasta, kuu))
        + And + fb->SameBO(QStringLiteral("Osakond"), osakond) + andSameBO(fb, QStringLiteral("[Amet]"), amet);
    return loaded(list, filter, QString(), false);
}

Ref<IBOList> TWEXQuerys::GetGraafikutaToolepingud(IBOAllyksus* allyksus, IBOAmet* amet, TDateTime alates, TDateTime kuni)
{
    Ref<TBaseBOList> list = contractsOfView();
    IOPFFilterBuilder* fb = list->GetFilterBuilder();
    // Inside the subquery the bare Tooline belongs to VIEW_Graafiku_Vahetus, while the qualified
    // one refers to the outer contract row. The view name must therefore stay the one
    // contractsOfView() queries. Both dates are inclusive: one shift on alates or on kuni is
    // enough to drop the contract.
    QString filter = QStringLiteral("(NOT EXISTS(SELECT UID FROM VIEW_Graafiku_Vahetus WHERE"
                                    "(VIEW_Tootaja_Lepingud.Tooline = Tooline)AND(Kuupaev >= ")
                   + fb->DateToStr(alates) + QStringLiteral(")AND(Kuupaev <= ") + fb->DateToStr(kuni)
                   + QStringLiteral(")))") + And
                   + fb->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), alates, kuni);
    // Tests only for null, unlike andSameBO: a unit that is present but unsaved still adds its
    // condition.
    if (allyksus)
        filter += And + fb->SameBO(QStringLiteral("[Allyksus]"), allyksus);
    if (amet)
        filter += And + fb->SameBO(QStringLiteral("[Amet]"), amet);
    return loaded(list, filter, QStringLiteral("Perenimi,Eesnimi"), true);
}

Ref<IBOList> TWEXQuerys::GetVahetused(bool kasutaja, bool systeemsed, TBOID liik)
{
    if (!kasutaja && !systeemsed)
        return {};
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOVahetus::iid(), true);
    IOPFFilterBuilder* fb = list->GetFilterBuilder();
    QString filter;
    // When both groups are wanted no condition is needed. When they differ, systeemsed alone gives
    // the value to match: kasutaja true and systeemsed false asks for [Systeemne] false.
    if (kasutaja != systeemsed)
        filter = fb->BoolExp(QStringLiteral("[Systeemne]"), systeemsed);
    if (liik != 0) {
        if (!filter.isEmpty())
            filter += And;
        filter += fb->Expression(QStringLiteral("[Liik]"), fb->BOIDToStr(liik), fekEqual);
    }
    // 'F' sorts before 'T': user shifts come first.
    return loaded(list, filter, QStringLiteral("[Systeemne],[AlgKell],[Name]"), false);
}

Ref<IBOList> TWEXQuerys::GetSamaAjagaVahetused(quint16 algMinut, quint16 kestus)
{
    // Two numbers of the program's own: the clock is written "h:nn" as the start column compares it.
    const QString kell = QStringLiteral("%1:%2").arg((algMinut % 1440) / 60).arg(algMinut % 60, 2, 10, QLatin1Char('0'));
    const QString filter = QStringLiteral("([Kestus]=%1)AND([AlgKell]='%2')").arg(kestus).arg(kell);
    return loaded(makeRef<TBaseBOList>(IBOVahetus::iid(), true), filter, ByName, false);
}

Ref<IBOList> TWEXQuerys::GetTyypgraafikuLepingud(IBOTyypgraafik* reziim, TDateTime alates, TDateTime kuni,
                                                 const TLepinguteValik& valik)
{
    // Only IDs and dates reach the call text.
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    QString source = QStringLiteral("ListTyypgraafikuLepingud(") + fb->BOIDToStr(reziim) + u',' + fb->DateToStr(alates)
                   + u',' + fb->DateToStr(kuni);
    // The arguments go by position, so each of the five is written even when not chosen, and this
    // order must match the procedure's parameters.
    for (IBOBase* bo : {valik.allyksus, valik.osakond, valik.amet, valik.team, valik.projekt})
        source += u',' + fb->BOIDToStr(bo);
    source += u')';
    return loaded(makeRef<TExQueryBOList>(IBOTooleping::iid(), source, QStringLiteral("Tooleping")), QString(),
                  QString(), true);
}

Ref<IBOList> TWEXQuerys::GetKoodidegaAnalGrupid(const QList<TBOID>& koodid)
{
    // Without codes there would be no term to narrow the groups.
    if (koodid.isEmpty())
        return {};
    // TAB_AnalGrupp, then one row of TAB_AnalGrItem per code, each of the same group as the one before.
    static const PropInfo koodiVeerg = [] {
        PropInfo p;
        p.name = QStringLiteral("Kood");
        p.typeName = QStringLiteral("Integer");
        return p;
    }();
    const QString items = QStringLiteral("TAB_AnalGrItem");
    Ref<TQueryBOList> list = makeRef<TQueryBOList>(IBOAnalGrupp::iid(), false);
    // For codes 5 and 9, AGI0 is joined on the group's ID and AGI1 on AGI0's Grupp, then AGI0.Kood
    // = 5 AND AGI1.Kood = 9 is required. One row cannot hold two codes, hence a join for each. A
    // left join that finds no row yields a null Kood, which fails the equality, so such groups
    // fall out.
    Ref<IQueryJOIN> join = list->GetJoins()->LeftJOIN(QStringLiteral("ID"), items, QStringLiteral("Grupp"), QStringLiteral("AGI0"));
    TQFilterNodes terms;
    for (int i = 0; i < koodid.size(); ++i) {
        if (i > 0)
            join = join->LeftJOIN(QStringLiteral("Grupp"), items, QStringLiteral("Grupp"), QStringLiteral("AGI%1").arg(i));
        auto term = Ref<IQFilterTerm>(new TQFilterTerm(join.get(), QStringLiteral("K%1").arg(i), QVariant(koodid[i]), ftoEq,
                                                       QStringLiteral("Kood")));
        term->SetPropInfo(&koodiVeerg);
        terms.emplace_back(term.get());
    }
    // A single term becomes the root itself; only several need an AND node.
    if (terms.size() == 1)
        list->GetFilter()->_SetROOT(terms.front().get());
    else
        list->GetFilter()->_AND(terms);
    list->Load(true);
    return Ref<IBOList>(static_cast<IQueryBOList*>(list.get()));
}
