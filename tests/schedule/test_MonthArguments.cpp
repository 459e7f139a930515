// Every entry of the engine that takes a year and a month refuses one that is none, with the Estonian
// message and before anything is read, computed or written; so do the month schedules at the ends of the
// calendar, whose neighbouring days lie outside it.

#include "ItemFixture.h"

#include "domain/BOProjekt.h"
#include "domain/BOTeam.h"
#include "domain/IScheduleOwner.h"
#include "domain/IToolepinguGraafikud.h"
#include "schedule/BOGraafikuJatkamine.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "schedule/YHPSummad.h"
#include "store/cWEXQuerys.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// The month methods of contracts, units, departments, teams and projects are reached through this
// one interface, so the entries below can treat them alike.
IScheduleOwner* owner(IBOBase* bo) { return supports<IScheduleOwner>(bo); }

// Shared by every refusal that concerns a year or a date; a bad month has its own message, which
// repeats the number.
const QString RangeMessage = QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!");

// Runs the call and returns the text of the EAppError it throws, so one comparison checks both
// that it was refused and why.
QString viga(const std::function<void()>& f) { return messageOf<EAppError>(f); }

// The objects are made once for the suite and kept in static members, because the entries are
// built by a static function and read them when called. The tests therefore share one contract,
// unit, department, project and team.
class MonthArguments : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        // Has to come first: everything below is created through the database and services of the
        // base fixture.
        ItemDb::SetUpTestSuite();
        leping = isik(QStringLiteral("KuuArg"));
        yksus = leping->GetAllyksys();
        osak = osakond(QStringLiteral("KuuArg"));
        proj = projekt(QStringLiteral("KuuArg"), d(2010, 1, 1));
        team = OPFService->CreateNew<IBOTeam>();
        team->SetName(QStringLiteral("Brigaad KuuArg"));
        // The contract is both the boss and, below, a member, so the team's entries have a real
        // contract to look at in the good month.
        team->SetBoss(leping);
        Ref<IBOTeamMember> m = OPFService->CreateNew<IBOTeamMember>();
        m->SetTooleping(leping);
        m->SetTeam(team);
        // Membership starts in January 2010, as the project does, so both are already running in
        // December 2010, the month that has to pass.
        m->SetAlates(d(2010, 1, 1));
        // The member joins the list before the team is saved.
        team->GetTeamMembers()->AddTeamMember(m);
        team->Save();
    }
    static void TearDownTestSuite()
    {
        // The references are let go before the base fixture closes down; as statics they would
        // otherwise live on until the program ends, after what they were created from is gone.
        leping.reset();
        yksus.reset();
        osak.reset();
        proj.reset();
        team.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    using Entry = std::function<void(quint16 aasta, quint16 kuu)>;

    // The entries by name; each gets the year and month as they are.
    static std::vector<std::pair<const char*, Entry>> entries()
    {
        // Builds a fresh list at each call, so an entry that narrows its list cannot affect what
        // the next one receives.
        const auto lepingud = [] {
            Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
            list->Add(leping.get());
            return list;
        };
        // A view filter with an empty condition tree: it is readable, so a refusal can come only
        // from the year or month.
        const auto filter = [] {
            Ref<TBOFilter> f = newBO<TBOFilter>();
            f->SetQuery(WriteFilterTree(TFilterTree{}));
            return f;
        };
        // A new function that takes a year and month belongs here; both passes of the test then
        // cover it, and its name appears in a failure. The entries that use the two helpers
        // capture them by copy, since they run after this function has returned and a reference
        // would dangle.
        return {
            {"Create", [](quint16 y, quint16 m) { TBOGraafikuKoostamine::Create(y, m); }},
            {"ContinuationCreate", [](quint16 y, quint16 m) { TBOGraafikuJatkamine::Create(y, m); }},
            {"PeriodStart", [](quint16 y, quint16 m) { PerioodiAlgkuu(leping, y, m); }},
            {"ContractMonth", [](quint16 y, quint16 m) { owner(leping)->GetKuuGraafik(y, m); }},
            {"ContractSchedule", [](quint16 y, quint16 m) { leping->GetGraafik(y, m); }},
            {"ContractPlan", [](quint16 y, quint16 m) { TBOToolepinguKuuPlaan::Loo(y, m, leping, false); }},
            {"ContractExtraPays", [](quint16 y, quint16 m) { leping->GetKuuLisatasud(y, m); }},
            {"ContractValid", [](quint16 y, quint16 m) { leping->LepingKehtib(y, m); }},
            {"ContractSickDays", [](quint16 y, quint16 m) { leping->GetPaeviHaige(y, m); }},
            {"ContractChangedDays", [](quint16 y, quint16 m) { owner(leping)->GetMuutunudPaevad(y, m); }},
            {"ContractChange", [](quint16 y, quint16 m) { owner(leping)->GraafikMuutus(y, m, 1); }},
            {"StoredMonthNorm", [](quint16 y, quint16 m) { SalvestaKuuNormtunnid(leping, y, m, 480); }},
            {"PeriodIndex", [](quint16 y, quint16 m) { leping->GetYHPSummad(d(2010, 3, 1))->GetKuuIndex(y, m); }},
            {"UnitMonth", [](quint16 y, quint16 m) { owner(yksus)->GetKuuGraafik(y, m); }},
            {"UnitContracts", [](quint16 y, quint16 m) { yksus->GetToolepingud(y, m, nullptr); }},
            {"UnitEmployees", [](quint16 y, quint16 m) { yksus->GetToolised(y, m); }},
            {"UnitVisitors", [](quint16 y, quint16 m) { yksus->GetToolKainud(y, m, nullptr); }},
            {"UnitInUse", [](quint16 y, quint16 m) { yksus->OnKasutuses(y, m); }},
            {"UnitShifts", [](quint16 y, quint16 m) { yksus->GetVahetusedKasutusel(y, m, 7, {}); }},
            {"DepartmentMonth", [](quint16 y, quint16 m) { owner(osak)->GetKuuGraafik(y, m); }},
            {"DepartmentContracts", [](quint16 y, quint16 m) { osak->GetToolepingud(y, m, nullptr); }},
            {"TeamMonth", [](quint16 y, quint16 m) { owner(team)->GetKuuGraafik(y, m); }},
            {"TeamContracts", [](quint16 y, quint16 m) { team->GetToolepingud(y, m, nullptr); }},
            {"TeamMember", [](quint16 y, quint16 m) { team->IsMember(leping, y, m); }},
            {"ProjectMonth", [](quint16 y, quint16 m) { owner(proj)->GetKuuGraafik(y, m); }},
            {"ProjectContracts", [](quint16 y, quint16 m) { proj->GetToolepingud(y, m, nullptr); }},
            {"ProjectOwnContracts", [](quint16 y, quint16 m) { proj->GetProjektiToolepingud(y, m); }},
            {"ProjectTeams", [](quint16 y, quint16 m) { proj->GetTeamid(y, m); }},
            {"ProjectHours", [](quint16 y, quint16 m) { proj->GetTootunnid(y, m, true); }},
            {"CalendarNorm", [](quint16 y, quint16 m) { workTimeCalendar().NormTooaegMinutites(y, m); }},
            {"CalendarDayKinds", [](quint16 y, quint16 m) { workTimeCalendar().PaeviTyybist(y, m, ptTavaline); }},
            {"CalendarShortDays", [](quint16 y, quint16 m) { workTimeCalendar().PyhadeeelsedLyhendatudPaevad(y, m); }},
            {"CalendarHolidays", [](quint16 y, quint16 m) { workTimeCalendar().RiigipyhadeKuupaevad(y, m); }},
            {"CatalogueContracts", [](quint16 y, quint16 m) { EnsureWEXQuerys().GetToolepingud(y, m); }},
            {"CatalogueDepartment", [](quint16 y, quint16 m) { EnsureWEXQuerys().GetOsakonnaToolepingud(y, m, osak); }},
            {"CatalogueProjects", [](quint16 y, quint16 m) { EnsureWEXQuerys().GetAktiivsedProjektid(y, m); }},
            {"CatalogueTeams", [](quint16 y, quint16 m) { EnsureWEXQuerys().GetAktiivsedTeamid(y, m); }},
            {"SetLoadMonths", [=](quint16 y, quint16 m) { LaeLepinguteKuuGraafikud(lepingud(), y, m); }},
            {"SetLoadExtraPays", [=](quint16 y, quint16 m) { LaeKuuLisatasud(lepingud(), y, m); }},
            {"UserMaySee", [](quint16 y, quint16 m) { CurrentSysUser->VoibNahaToolepingut(leping, y, m); }},
            {"UserNarrows", [=](quint16 y, quint16 m) { CurrentSysUser->RemoveNonMatchingItems(lepingud(), y, m); }},
            {"ViewFilterMonth", [=](quint16 y, quint16 m) { filter()->SetQueryDateParam(y, m); }},
            {"ViewFilterContracts", [=](quint16 y, quint16 m) { filter()->GetToolepingud(y, m); }},
        };
    }

    static inline Ref<IBOTooleping> leping;
    static inline Ref<IBOAllyksus> yksus;
    static inline Ref<IBOOsakond> osak;
    static inline Ref<IBOProjekt> proj;
    static inline Ref<IBOTeam> team;
};

// Runs every entry with every bad month, checks that nothing was written, and then runs them all
// again with a good month. Without the last pass, an entry that refused everything would also
// succeed.
TEST_F(MonthArguments, EveryMonthEntryRefusesAYearOrMonthThatIsNone)
{
    // A month of the contract held first, so that month 13 could find January's slot.
    leping->GetGraafik(2010, 12);
    const QString normid = QStringLiteral("SELECT COUNT(*) FROM TAB_TLKuuNormH WHERE Tooleping=%1").arg(leping->GetID());
    // The number of stored month norms before any call. It is the trace a bad month would leave if
    // the storing entry wrote before it checked.
    const QString enne = scalar(normid);
    // The values lie just outside each limit: months 0 and 13, years 0 and 10000. Only one of the
    // two is wrong in a row, so the expected message is never in doubt.
    const struct {
        quint16 aasta, kuu;
        QString message;
    } bad[] = {
        {2010, 13, QStringLiteral("Vigane kuu number (13)!")},
        {2010, 0, QStringLiteral("Vigane kuu number (0)!")},
        {0, 1, RangeMessage},
        {10000, 1, RangeMessage},
    };
    for (const auto& [name, entry] : entries()) {
        for (const auto& b : bad) {
            // Names the entry and the month, since one assertion serves all combinations.
            SCOPED_TRACE(QStringLiteral("%1 %2/%3").arg(QLatin1String(name)).arg(b.kuu).arg(b.aasta).toStdString());
            EXPECT_EQ(viga([&] { entry(b.aasta, b.kuu); }), b.message);
        }
    }
    // Must stand before the good pass: there the storing entry gets a valid month and may add a
    // row of its own.
    EXPECT_EQ(scalar(normid), enne);
    // A good month still passes every entry.
    for (const auto& [name, entry] : entries()) {
        SCOPED_TRACE(name);
        EXPECT_NO_THROW(entry(2010, 12));
    }
}

// Here the year and month are valid in themselves, but the rows needed around them are not all
// within the calendar.
TEST_F(MonthArguments, MonthSchedulesAtTheEndsOfTheCalendarAreRefused)
{
    // Their rows reach a week before the month and a day after it: outside years 1..9999 there is no date.
    const auto loe = [&](quint16 y, quint16 m) { owner(leping)->GetKuuGraafik(y, m)->GetGraafik(); };
    // The day after this month would be 1 January 10000.
    EXPECT_EQ(viga([&] { loe(9999, 12); }), RangeMessage);
    // The week before this month would fall in year 0.
    EXPECT_EQ(viga([&] { loe(1, 1); }), RangeMessage);
    // The day after November is 1 December 9999, which still exists, so the month before the last
    // one must be readable.
    EXPECT_NO_THROW(loe(9999, 11));
    // The unit's schedule has the same limits as the contract's.
    EXPECT_EQ(viga([&] { owner(yksus)->GetKuuGraafik(9999, 12)->GetGraafik(); }), RangeMessage);
    // A moment or range outside the calendar never reaches a statement either.
    EXPECT_EQ(viga([&] { leping->GetTooline()->GetOnVaba(EmptyDate, d(2010, 1, 1)); }), RangeMessage);
    // NaN is neither below nor above any limit, so a check written only as "less than the first or
    // greater than the last" would let it through.
    EXPECT_EQ(viga([&] { leping->GetGraafikOlemas(d(2010, 1, 1), std::nan("")); }), RangeMessage);
    // A finite number, but far beyond any date, given where a moment is expected.
    EXPECT_EQ(viga([&] { EnsureWEXQuerys().GetAktiivsedProjektid(1e300); }), RangeMessage);
    // The year and month are good; the large third argument carries the range past year 9999, so
    // its end has to be checked as well as its start.
    EXPECT_EQ(viga([&] { yksus->GetVahetusedKasutusel(2010, 1, 4000000, {}); }), RangeMessage);
}

}  // namespace
