// Holiday hours of a contract's month, worked out by hand for nights that touch a holiday: over two holidays
// in a row, into New Year's Day, and from a holiday on the last day of a month into the next month's first day,
// a holiday or not. Each
// case is seen from both months it touches, under each month rule of a work-hours method and with holiday hours
// counted exactly (only the holiday's own minutes) or not (every minute of a shift that touches a holiday).
// Whatever the rule, a minute of work counts at most once over the two months.

#include "ItemFixture.h"

#include "domain/BOPyhad.h"
#include "domain/BOTooHMeetod.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/WEXDataManager.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace wextest;

namespace {

struct Kuu {
    quint16 aasta, kuu;
    const char* oodatud;  // day/evening/night holiday minutes
};

struct HolidayCase {
    const char* nimi;
    TVahetuseTooajaKuuluvus kuuluvus;
    bool tapne;
    int aasta, kuu, paev;  // a shift of 20:00-06:00 dated on this day
    Kuu esimene, teine;
};

void PrintTo(const HolidayCase& c, std::ostream* os)
{
    *os << c.nimi;
}

class HolidayHours : public ItemDb, public ::testing::WithParamInterface<HolidayCase> {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        // Public holidays of 2027 on 30 April, the day before Spring Day, and on 31 August.
        exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) "
                            "VALUES (100, 'Aprilli viimane', 1, 2027, 2027, 4, 30, NULL, 'F')"));
        exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, CalcAlgo, Lyhendab) "
                            "VALUES (101, 'Augusti viimane', 1, 2027, 2027, 8, 31, NULL, 'F')"));
        dataManager().RefreshBOCache(IBOSysAastaPyhad::iid());
    }

protected:
    // Day 06:00-18:00, evening 18:00-22:00, night 22:00-06:00.
    static Ref<IBOTooHMeetod> meetod(TVahetuseTooajaKuuluvus kuuluvus, bool tapne)
    {
        static int n = 0;
        Ref<IBOTooHMeetod> m = OPFService->CreateNew<IBOTooHMeetod>();
        m->SetName(QStringLiteral("Pühade meetod %1").arg(++n));
        m->SetPyhadeLyhendus(180);
        m->SetPaevAlgus(360);
        m->SetPaevKestus(720);
        m->SetOhtuAlgus(1080);
        m->SetOhtuKestus(240);
        m->SetOineAlgus(1320);
        m->SetOineKestus(480);
        m->SetTooajaKuuluvus(kuuluvus);
        m->SetPyhadeTHTapne(tapne);
        m->Save();
        return m;
    }

    static QString pyhadeTunnid(IBOTooleping* l, const Kuu& k)
    {
        const Ref<IPOOSummad> s = l->GetGraafik(k.aasta, k.kuu)->GetPyhadeTooajaSumma();
        return QStringLiteral("%1/%2/%3").arg(s->GetPaeva()).arg(s->GetOhtu()).arg(s->GetOised());
    }
};

TEST_P(HolidayHours, CountEachMinuteOnceInTheMonthTheRuleGivesIt)
{
    const HolidayCase& c = GetParam();
    static int n = 0;
    const QString key = QStringLiteral("Püha%1").arg(++n);
    Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2026, 1, 1));
    l->SetTooHMeetod(meetod(c.kuuluvus, c.tapne));
    l->Save();
    l = OPFService->Get<IBOTooleping>(l->GetID());
    item(l, vahetus(vhlToovahetus, 20 * 60, 600), d(c.aasta, c.kuu, c.paev))->Save();

    EXPECT_EQ(pyhadeTunnid(l, c.esimene), QString::fromUtf8(c.esimene.oodatud)) << c.esimene.kuu;
    EXPECT_EQ(pyhadeTunnid(l, c.teine), QString::fromUtf8(c.teine.oodatud)) << c.teine.kuu;
}

// The shift's minutes: 20:00-22:00 evening and 22:00-24:00 night on its date, 00:00-06:00 night on the next day.
// Christmas Eve and Christmas Day are both holidays; New Year's Day is one, New Year's Eve is not; 30 April
// (added above) and 1 May both are; 31 August (added above) is one, 1 September is not.
INSTANTIATE_TEST_SUITE_P(
    Cases, HolidayHours,
    ::testing::Values(
        // Two holidays in a row inside one month: the whole shift once, whichever way it is counted.
        HolidayCase{"JouludKuuPiires", vtkTapneKuu, false, 2026, 12, 24, {2026, 12, "0/120/480"}, {2027, 1, "0/0/0"}},
        HolidayCase{"JouludAlgKuu", vtkAlgKuu, false, 2026, 12, 24, {2026, 12, "0/120/480"}, {2027, 1, "0/0/0"}},
        HolidayCase{"JouludLoppKuu", vtkLoppKuu, false, 2026, 12, 24, {2026, 12, "0/120/480"}, {2027, 1, "0/0/0"}},
        HolidayCase{"JouludTapselt", vtkTapneKuu, true, 2026, 12, 24, {2026, 12, "0/120/480"}, {2027, 1, "0/0/0"}},
        // Into New Year's Day. Not exactly: the shift's minutes of each month in that month, or all of them in the
        // month of its start or end. Exactly: only the 360 minutes of 1 January, in the month the rule says.
        HolidayCase{"UusaastaKuuPiires", vtkTapneKuu, false, 2026, 12, 31, {2026, 12, "0/120/120"}, {2027, 1, "0/0/360"}},
        HolidayCase{"UusaastaAlgKuu", vtkAlgKuu, false, 2026, 12, 31, {2026, 12, "0/120/480"}, {2027, 1, "0/0/0"}},
        HolidayCase{"UusaastaLoppKuu", vtkLoppKuu, false, 2026, 12, 31, {2026, 12, "0/0/0"}, {2027, 1, "0/120/480"}},
        HolidayCase{"UusaastaTapseltKuuPiires", vtkTapneKuu, true, 2026, 12, 31, {2026, 12, "0/0/0"}, {2027, 1, "0/0/360"}},
        HolidayCase{"UusaastaTapseltAlgKuu", vtkAlgKuu, true, 2026, 12, 31, {2026, 12, "0/0/360"}, {2027, 1, "0/0/0"}},
        HolidayCase{"UusaastaTapseltLoppKuu", vtkLoppKuu, true, 2026, 12, 31, {2026, 12, "0/0/0"}, {2027, 1, "0/0/360"}},
        // From a holiday on the month's last day into a holiday on the next month's first: every minute is a
        // holiday minute, and each counts once over April and May.
        HolidayCase{"KevadKuuPiires", vtkTapneKuu, false, 2027, 4, 30, {2027, 4, "0/120/120"}, {2027, 5, "0/0/360"}},
        HolidayCase{"KevadAlgKuu", vtkAlgKuu, false, 2027, 4, 30, {2027, 4, "0/120/480"}, {2027, 5, "0/0/0"}},
        HolidayCase{"KevadLoppKuu", vtkLoppKuu, false, 2027, 4, 30, {2027, 4, "0/0/0"}, {2027, 5, "0/120/480"}},
        HolidayCase{"KevadTapseltKuuPiires", vtkTapneKuu, true, 2027, 4, 30, {2027, 4, "0/120/120"}, {2027, 5, "0/0/360"}},
        HolidayCase{"KevadTapseltAlgKuu", vtkAlgKuu, true, 2027, 4, 30, {2027, 4, "0/120/480"}, {2027, 5, "0/0/0"}},
        HolidayCase{"KevadTapseltLoppKuu", vtkLoppKuu, true, 2027, 4, 30, {2027, 4, "0/0/0"}, {2027, 5, "0/120/480"}},
        // From a holiday on the month's last day into an ordinary day: not exactly, all the shift's minutes count;
        // exactly, the 240 of 31 August; each in the month the rule says.
        HolidayCase{"AugustKuuPiires", vtkTapneKuu, false, 2027, 8, 31, {2027, 8, "0/120/120"}, {2027, 9, "0/0/360"}},
        HolidayCase{"AugustAlgKuu", vtkAlgKuu, false, 2027, 8, 31, {2027, 8, "0/120/480"}, {2027, 9, "0/0/0"}},
        HolidayCase{"AugustLoppKuu", vtkLoppKuu, false, 2027, 8, 31, {2027, 8, "0/0/0"}, {2027, 9, "0/120/480"}},
        HolidayCase{"AugustTapseltKuuPiires", vtkTapneKuu, true, 2027, 8, 31, {2027, 8, "0/120/120"}, {2027, 9, "0/0/0"}},
        HolidayCase{"AugustTapseltAlgKuu", vtkAlgKuu, true, 2027, 8, 31, {2027, 8, "0/120/120"}, {2027, 9, "0/0/0"}},
        HolidayCase{"AugustTapseltLoppKuu", vtkLoppKuu, true, 2027, 8, 31, {2027, 8, "0/0/0"}, {2027, 9, "0/120/120"}}),
    [](const auto& p) { return std::string(p.param.nimi); });

}  // namespace
