/*
 * Times three reports against the set loads they rest on, all in one run and in alternating turns,
 * so that each ratio compares rounds taken under like conditions. Every line becomes a side whose
 * turn appends to that line's times; after the rounds, single runs over fewer contracts give
 * statement counts to hold against the large ones. The notes are built from both and have to be
 * set before the lines are printed. The peak memory of the loads is then set against that of the
 * reports.
 */
#pragma once
// The sum reports' lines of bench_reports: the unit's hours (32) over a month, the period's sums (37) over a
// quarter and the structure's sums (38) over every unit, each against the set load it needs measured in the
// same run (the month, the range of months, the owners' months), with the statements of 100 contracts
// beside those of 1,000 and the peak memory.

#include "domain/BOAllyksus.h"
#include "domain/IScheduleOwner.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "reports/cRepPDFAYTooH.h"
#include "reports/cRepPDFPerSum.h"
#include "reports/cRepPDFStructKoond.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/POOSummad.h"
#include "support/TracedDataManager.h"

#include "BenchLines.h"
#include "MonthSeed.h"

#include <cstdio>
#include <initializer_list>

namespace wexbench {

// The schedule items read here are those of January to March 2011, so the units need three seeded
// months. All three reports save to the same file path.
inline void sumReportLines(wextest::TTracedDataManager& dm, int rounds, TBOID unit, TBOID smallUnit,
                           std::initializer_list<TBOID> allUnits, const QString& file)
{
    // Called inside the timed steps, not once before them: the objects are dropped before every
    // turn, so loads and reports alike pay for fetching the unit and its contracts again.
    const auto lepingud = [](TBOID u) { return OPFService->Get<IBOAllyksus>(u)->GetToolepingud(2011, 1, nullptr); };
    const auto owners = [](std::initializer_list<TBOID> ids) {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAllyksus::iid(), true);
        for (const TBOID id : ids)
            list->Add(OPFService->Get<IBOAllyksus>(id).get());
        return Ref<IBOList>(static_cast<IEditableBOList*>(list.get()));
    };
    const auto run32 = [&](TBOID u) {
        TPDFAllyksuseTootunnidReport r;
        r.Aasta = 2011;
        r.Kuu = 1;
        r.Allyksus = OPFService->Get<IBOAllyksus>(u);
        r.TimeFormat = tsTime;
        r.SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiLisatasuSum};
        r.Toolepingud = lepingud(u);
        r.SaveToFile(file);
    };
    // The contracts are those of January although the period is a quarter; the seeded ones are
    // valid from 2010, so the list holds for all three months.
    const auto run37 = [&](TBOID u) {
        TPDFPerioodiSummadReport r;
        r.Alates = encodeDate(2011, 1, 1);
        r.Kuni = encodeDate(2011, 3, 31);
        r.TimeFormat = tsTime;
        r.SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiTooP, lsiHaigeP, lsiPuhkusP, lsiLahetP, lsiVabastusP};
        r.Toolepingud = lepingud(u);
        r.SaveToFile(file);
    };
    const auto run38 = [&](std::initializer_list<TBOID> ids) {
        TPDFStruktuuriKoondReport r;
        r.Aasta = 2011;
        r.Kuu = 1;
        r.TimeFormat = tsTime;
        r.SumColumns = {lsiPaevaH, lsiOhtuH, lsiOoH, lsiTooH, lsiPyhaH, lsiTooP, lsiHaigeP, lsiPuhkusP, lsiLahetP};
        r.Toolepingud = owners(ids);
        r.SaveToFile(file);
    };
    // What report 38 reads of each owner: its month schedule, the minutes of its own items, its holiday minutes
    // and the day counts the report prints.
    const auto ownerMonths = [&](std::initializer_list<TBOID> ids) {
        // The results are thrown away: the calls are made for the work behind them, which gives
        // report 38 a base without its layout and file.
        for (const TBOID id : ids) {
            const Ref<IScheduleOwner> owner = supports<IScheduleOwner>(OPFService->Get<IBOAllyksus>(id));
            const Ref<IObjektiKuuSummad> kuu = supports<IObjektiKuuSummad>(owner->GetKuuGraafik(2011, 1));
            const Ref<IBOBase> bo = supports<IBOBase>(owner);
            kuu->GetTootunnid(bo.get())->GetKokku();
            kuu->GetPyhadeTootunnid({bo})->GetKokku();
            kuu->GetPaeviTool();
            kuu->GetPaeviHaige();
            kuu->GetPaeviPuhkusel();
            kuu->GetPaeviLahetuses();
        }
    };

    // The second value is the goal as a ratio to the base: 0 for the loads, which are bases
    // themselves, and 2.0 for the reports.
    Line monthLoad{QStringLiteral("7. set load of the month (the base of report 32)"), 0, {}, 0, {}};
    Line rangeLoad{QStringLiteral("8. set load of January to March (LaeLepinguteKuuGraafikud over a range)"), 0, {}, 0, {}};
    Line ownerLoad{QStringLiteral("9. the owners' months of every unit, the figures report 38 prints read"), 0, {}, 0, {}};
    Line r32{QStringLiteral("10. report 32, the unit's hours, six sums, end to end"), 2.0, {}, 0, {}};
    Line r37{QStringLiteral("11. report 37, a quarter's sums, nine sums, end to end (goal to the range load)"), 2.0, {}, 0, {}};
    Line r38{QStringLiteral("12. report 38 over every unit, nine sums, end to end"), 2.0, {}, 0, {}};
    // Each line a side of its own, in turn round by round.
    const auto side = [](Line& line, const std::function<void()>& step) { return Side{[&line, step] { round(line, step); }}; };
    Side month1 = side(monthLoad, [&] { LaeLepinguteKuuGraafikud(lepingud(unit), 2011, 1); });
    Side range1 = side(rangeLoad, [&] { LaeLepinguteKuuGraafikud(lepingud(unit), 2011, 1, 2011, 3); });
    Side owners1 = side(ownerLoad, [&] { ownerMonths(allUnits); });
    Side s32 = side(r32, [&] { run32(unit); });
    Side s37 = side(r37, [&] { run37(unit); });
    Side s38 = side(r38, [&] { run38(allUnits); });
    // Each base stands right before its report, so the two mostly run as neighbours; only a round
    // that starts with a report puts that report's base last. Every side runs once a round, which
    // keeps the i-th times of two lines from the same round, as the paired ratio needs.
    alternate(dm, rounds, {&month1, &s32, &range1, &s37, &owners1, &s38});
    // The statements of 100 contracts (report 38: one owner of 100 contracts against one of 1,000).
    int small32 = 0, small37 = 0, small38 = 0, large38 = 0;
    // One run each is enough, since only the statement count is kept and the returned time is
    // ignored. Without the drop before each, objects cached by the run before could spare
    // statements and make the count too low.
    dropScheduleObjects(dm);
    timed([&] { run32(smallUnit); }, small32);
    dropScheduleObjects(dm);
    timed([&] { run37(smallUnit); }, small37);
    dropScheduleObjects(dm);
    timed([&] { run38({smallUnit}); }, small38);
    dropScheduleObjects(dm);
    // The timed rounds of report 38 cover all units, so their count cannot be set against one
    // small owner; the large unit is run alone for that.
    timed([&] { run38({unit}); }, large38);
    const auto same = [](int small, int large) { return met(small == large); };
    // The line holds the count of its last round. The test is for equality, so even one statement
    // more for the larger unit prints as not met.
    r32.note = QStringLiteral("statements for 100 contracts: %1 (goal: the same: %2)").arg(small32).arg(same(small32, r32.statements));
    const double month = stats(monthLoad.times).median;
    // Report 37 has a second goal, against one month's load: with a month of 200 ms, a report of
    // 500 ms gives 2.50 and is met. A median of 0, as when no rounds ran, prints 0.00 and not met
    // instead of dividing by it.
    r37.note = QStringLiteral("%1 times the month's load (goal < 3: %2); statements for 100 contracts: %3 (goal: the same: %4)")
                   .arg(month > 0 ? stats(r37.times).median / month : 0, 0, 'f', 2)
                   .arg(met(month > 0 && stats(r37.times).median / month < 3))
                   .arg(small37)
                   .arg(same(small37, r37.statements));
    r38.note = QStringLiteral("one owner of 100 contracts: %1 statements, of 1,000: %2 (goal: the same: %3)")
                   .arg(small38)
                   .arg(large38)
                   .arg(same(small38, large38));
    std::printf("\nThe sum reports, %d timed rounds, the cached objects dropped each round.\n\n", rounds);
    // Given as its own base, the line prints a ratio of 1.00 and no paired figures. The range load
    // below it shows what three months cost against one.
    print(monthLoad, monthLoad, true);
    print(rangeLoad, monthLoad, true);
    // A base of 0 leaves the ratio out: every unit's owners are a different set of rows from the
    // month load's.
    print(ownerLoad, 0);
    print(r32, monthLoad);
    print(r37, rangeLoad);
    print(r38, ownerLoad);
    // Only the alternating turns count towards these peaks; the single runs for the statement
    // counts are outside any side.
    printPeaks("the sum reports", peakOf({&month1, &range1, &owners1}), peakOf({&s32, &s37, &s38}));
}

}  // namespace wexbench
