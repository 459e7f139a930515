// Regimes and composition requests against a real database: the cycle laid over the calendar, the day list
// and its checks, saving a regime with its days and variant activities, and writing a composition in one
// transaction that a progress callback can stop.

#include "RegimeFixture.h"
#include "TracedItemFixture.h"

#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/PyhadeLyhendused.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace wextest;

namespace {

using Regime = RegimeOn<ItemDb>;
using TracedRegime = RegimeOn<TracedItemDb>;

struct CycleCase {
    const char* name;
    bool skip;
    QList<int> expected;  // Monday 22 to Sunday 28 February 2010; Wednesday is a public holiday
};

class RegimeCycle : public Regime, public ::testing::WithParamInterface<CycleCase> {};

TEST_P(RegimeCycle, HolidayOnAWorkingWeekday)
{
    ASSERT_TRUE(workTimeCalendar().OnRiigipyha(d(2010, 2, 24)));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Tsükkel"), {v.get(), v.get(), v.get()});
    g->SetSkipPyhaVahetus(GetParam().skip);
    const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2010, 2, 22), d(2010, 2, 28));
    EXPECT_EQ(paevaNumbrid(k), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(, RegimeCycle,
                         ::testing::Values(CycleCase{"SkipAdvances", true, {1, 2, 0, 1, 2, 0, 0}},
                                           CycleCase{"NoSkipHolds", false, {1, 2, 0, 3, 1, 0, 0}}),
                         [](const auto& c) { return std::string(c.param.name); });

// The engine shortens the working days before holidays in a regime's request as the regime wizard does: an
// activity of the pre-holiday kind at the end of the day's shift, over the regime day's own activities; the
// other days, and a day whose shift is no working day, stay as the regime gives them.
TEST_F(Regime, PreHolidayDaysOfARequestEndWithTheShortening)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Lühendatud"), {v.get()});
    too(g->GetTyypPaevad()->GetPaev(0), 0, tlkVaikimisi, 0, 480);
    const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2010, 12, 20), d(2010, 12, 31));
    const TPyhadeArray pyhad = GetPyhad(k->GetAlates(), k->GetKuni());
    // Days before holidays: the 23rd, 24th, 25th and 31st; the calendar shortens the 23rd and the 31st.
    ASSERT_EQ(pyhad.size(), 4u);
    EXPECT_EQ(std::count_if(pyhad.begin(), pyhad.end(), [](const TPyhaPaevaInf& p) { return p.Lyhendus == 180; }), 2);
    LyhendaPyhadeeelsedPaevad(k.get(), pyhad);
    auto tood = [&](int paev) {
        QStringList t;
        const Ref<IBOGraafikuKoostamisePaev> p = k->GetKuupaev(d(2010, 12, paev));
        if (!p)
            return t;
        const Ref<ITegevusteList> list = p->GetTegevused();
        for (int i = 0; i < list->GetCount(); ++i)
            t << QStringLiteral("%1:%2+%3").arg(TooliigiID(list->GetTegevus(i))).arg(list->GetTegevus(i)->GetAlgIntervall())
                     .arg(list->GetTegevus(i)->GetKestus());
        t.sort();
        return t;
    };
    const QStringList tavaline{QStringLiteral("%1:0+480").arg(tlkVaikimisi)};
    QStringList lyhendatud{QStringLiteral("%1:0+300").arg(tlkVaikimisi), QStringLiteral("%1:300+180").arg(tlkPyhadeLyhendus)};
    lyhendatud.sort();
    EXPECT_EQ(tood(22), tavaline);
    EXPECT_EQ(tood(23), lyhendatud);
    EXPECT_EQ(tood(31), lyhendatud);
    EXPECT_EQ(k->GetKuupaev(d(2010, 12, 23))->GetKuupaev(), d(2010, 12, 23));
    // The regime day itself keeps its whole activity.
    EXPECT_EQ(g->GetTyypPaevad()->GetPaev(0)->GetPaevaObj(0)->GetTegevused()->GetTegevus(0)->GetKestus(), 480);
}

TEST_F(Regime, StartIndexUpToTheNumberOfDays)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Algus"), {v.get(), nullptr, v.get()});
    EXPECT_EQ(paevaNumbrid(g->KoostaGraafik(3, d(2010, 3, 1), d(2010, 3, 2))), (QList<int>{3, 1}));
    EXPECT_TRUE(viga([&] { g->KoostaGraafik(4, d(2010, 3, 1), d(2010, 3, 2)); })
                    .startsWith(QStringLiteral("Esimese päeva index suurem kui päevade arv! (4:3)")));
    EXPECT_EQ(viga([&] { g->KoostaGraafik(1, d(2010, 3, 2), d(2010, 3, 1)); }),
              QStringLiteral("Alguskuupäev peab olema varasem kui lõppkuupäev!"));
}

TEST_F(Regime, ARegimeWithoutDaysIsRefusedBeforeComposing)
{
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Päevadeta"), {});
    // Any start index: the cycle has nothing to lay over the dates (a start of 0 or below used to divide by zero).
    for (int algus : {-3, 0, 1}) {
        SCOPED_TRACE(algus);
        EXPECT_EQ(viga([&] { g->KoostaGraafik(algus, d(2010, 3, 1), d(2010, 3, 7)); }),
                  QStringLiteral("Tüüpgraafikus peab olema vähemalt üks päev!"));
    }
}

TEST_F(Regime, DayListChecks)
{
    const Ref<IBOVahetus> ohtu = vahetus(vhlToovahetus, 22 * 60, 600);
    const Ref<IBOVahetus> hommik = vahetus(vhlToopaev, 6 * 60, 480);
    EXPECT_TRUE(viga([&] { reziim(QStringLiteral("L1"), {ohtu.get(), hommik.get()})->GetTyypPaevad()->ValidatePaevadeList(); })
                    .startsWith(QStringLiteral("Tööpäev kattub eelmise tööpäevaga 120min ulatuses!")));
    reziim(QStringLiteral("L2"), {ohtu.get(), nullptr, hommik.get()})->GetTyypPaevad()->ValidatePaevadeList();
    // The last day is not compared with the first day of the next cycle.
    reziim(QStringLiteral("L3"), {hommik.get(), ohtu.get()})->GetTyypPaevad()->ValidatePaevadeList();
    EXPECT_EQ(viga([&] { reziim(QStringLiteral("L4"), {})->GetTyypPaevad()->ValidatePaevadeList(); }),
              QStringLiteral("Tüüpgraafikus peab olema vähemalt üks päev!"));
    EXPECT_EQ(viga([&] { reziim(QStringLiteral("L5"), {nullptr, nullptr})->GetTyypPaevad()->ValidatePaevadeList(); }),
              QStringLiteral("Tüüpgraafikus peab olema vähemalt üks tööpäev!"));
}

TEST_F(Regime, DayListKeepsNumbersInOrder)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Numbrid"), {v.get(), v.get(), v.get()});
    const Ref<ITyypgraafikuPaevad> paevad = g->GetTyypPaevad();
    const Ref<IBOTyypgraafikuPaev> esimene = paevad->GetPaev(0), teine = paevad->GetPaev(1), kolmas = paevad->GetPaev(2);
    const Ref<IBOTyypgraafikuPaev> uus = lisaPaev(g, nullptr, 2);
    EXPECT_EQ(paevad->GetPaev(1).get(), uus.get());
    EXPECT_EQ((QList<int>{esimene->GetPaevaNr(), teine->GetPaevaNr(), kolmas->GetPaevaNr()}), (QList<int>{1, 3, 4}));
    EXPECT_EQ(viga([&] { paevad->LisaPaev(uus); }).startsWith(QStringLiteral("See päev on juba nimekirjas!")), true);

    paevad->KustutaPaev(esimene);
    EXPECT_EQ(paevad->GetKustutatudPaevad()->GetCount(), 1);
    EXPECT_EQ(uus->GetPaevaNr(), 1);
    kolmas->SetPaevaNr(1);
    paevad->PaevMuutus(kolmas);
    EXPECT_EQ(paevad->GetPaev(0).get(), kolmas.get());
    EXPECT_EQ((QList<int>{kolmas->GetPaevaNr(), uus->GetPaevaNr(), teine->GetPaevaNr()}), (QList<int>{1, 2, 3}));
    EXPECT_TRUE(viga([&] { paevad->KustutaPaev(esimene); }).startsWith(QStringLiteral("Antud päev ei ole nimekirjas!")));
}

// The regime editor reads a day's variants by name: each gives the variant of its own weekday (or the holiday's),
// and every name gives the one variant of a regime that does not depend on the day type.
TEST_F(Regime, NamedVariantsOfADay)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Nimelised"), {v.get()});
    const Ref<IBOTyypgraafikuPaev> paev = g->GetTyypPaevad()->GetPaev(0);
    using Accessor = Ref<IVahetusToodega> (IBOTyypgraafikuPaev::*)();
    const struct {
        Accessor accessor;
        int variant;
        const char* prefix;
    } names[] = {{&IBOTyypgraafikuPaev::GetEsmaspaev, 0, "E: "}, {&IBOTyypgraafikuPaev::GetTeisipaev, 1, "T: "},
                 {&IBOTyypgraafikuPaev::GetKolmapaev, 2, "K: "},  {&IBOTyypgraafikuPaev::GetNeljapaev, 3, "N: "},
                 {&IBOTyypgraafikuPaev::GetReede, 4, "R: "},      {&IBOTyypgraafikuPaev::GetLaupaev, 5, "L: "},
                 {&IBOTyypgraafikuPaev::GetPyhapaev, 6, "P: "},   {&IBOTyypgraafikuPaev::GetPyhadel, 7, "Püha: "}};
    for (const auto& name : names) {
        SCOPED_TRACE(name.prefix);
        EXPECT_EQ(((*paev).*name.accessor)().get(), paev->GetEsmaspaev().get());
    }
    g->SetSoltubPaevatyybist(true);
    for (const auto& name : names) {
        SCOPED_TRACE(name.prefix);
        const Ref<IVahetusToodega> variant = ((*paev).*name.accessor)();
        ASSERT_TRUE(variant);
        EXPECT_EQ(variant.get(), paev->GetPaevaObj(name.variant).get());
        EXPECT_TRUE(variant->Description().startsWith(QString::fromUtf8(name.prefix))) << variant->Description().toStdString();
    }
    // A variant's shift set through its name is the one the composition takes on that weekday.
    paev->GetLaupaev()->SetVahetus(v);
    EXPECT_EQ(paev->GetPaevaObj(5)->GetVahetus().get(), v.get());
    EXPECT_EQ(paev->GetPyhapaev()->GetVahetus(), nullptr);
}

TEST_F(Regime, ValidationFindings)
{
    Ref<IBOTyypgraafik> g = OPFService->CreateNew<IBOTyypgraafik>();
    g->SetName(QStringLiteral("Tühi"));
    const QStringList vead = errorsOf(g);
    ASSERT_EQ(vead.size(), 2);
    EXPECT_TRUE(vead[0].contains(QStringLiteral("tööpäevad")));
    EXPECT_TRUE(vead[1].contains(QStringLiteral("TyypPaevad")));
}

TEST_F(Regime, SaveWritesDaysAndVariantActivitiesAndReadsThemBack)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> p = vahetus(vhlToopaev, 600, 240);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Salvestatud"), {v.get(), nullptr});
    too(g->GetTyypPaevad()->GetPaev(0), 0, tlkTooluus, 60, 30);
    g->Save();
    ASSERT_NE(g->GetID(), 0);
    EXPECT_EQ(rows(QStringLiteral("SELECT Paev || ':' || COALESCE(Vahetus_E, 0) FROM TAB_TyypGrPaev WHERE Graafik=%1 ORDER BY Paev")
                       .arg(g->GetID())),
              (QStringList{QStringLiteral("1:%1").arg(v->GetID()), QStringLiteral("2:0")}));
    EXPECT_EQ(rows(QStringLiteral("SELECT t.VahPaev || ':' || t.AlgMin || ':' || t.Kestus FROM TAB_TyypGrPaevaTood t "
                                  "JOIN TAB_TyypGrPaev d ON d.UID=t.GrPaev WHERE d.Graafik=%1").arg(g->GetID())),
              QStringList{QStringLiteral("E:60:30")});

    // A day-type regime keeps a variant per weekday: the Sunday variant's shift and activity get code P.
    g->SetSoltubPaevatyybist(true);
    g->SetSunday(true);
    const Ref<IBOTyypgraafikuPaev> teine = g->GetTyypPaevad()->GetPaev(1);
    teine->GetPaevaObj(6)->SetVahetus(p);
    too(teine, 6, tlkTooluus, 0, 60);
    g->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vahetus_P FROM TAB_TyypGrPaev WHERE Graafik=%1 AND Paev=2").arg(g->GetID())),
              QString::number(p->GetID()));

    g->Refresh();
    const Ref<ITyypgraafikuPaevad> loetud = g->GetTyypPaevad();
    ASSERT_EQ(loetud->GetCount(), 2);
    EXPECT_EQ(loetud->GetPaev(0)->GetPaevaObj(0)->GetVahetus()->GetID(), v->GetID());
    EXPECT_EQ(loetud->GetPaev(0)->GetPaevaObj(0)->GetTegevused()->GetCount(), 1);
    EXPECT_EQ(loetud->GetPaev(1)->GetPaevaObj(6)->GetVahetus()->GetID(), p->GetID());
    EXPECT_EQ(loetud->GetPaev(1)->GetPaevaObj(6)->GetTegevused()->GetCount(), 1);
    EXPECT_EQ(loetud->GetPaev(1)->GetPaevaObj(0)->GetTegevused()->GetCount(), 0);

    // A removed day goes with its activities.
    loetud->KustutaPaev(loetud->GetPaev(1));
    g->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypGrPaev WHERE Graafik=%1").arg(g->GetID())), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypGrPaevaTood WHERE VahPaev='P'")), QStringLiteral("0"));
}

// A variant that loses its shift, or all variants but the first once the regime stops depending on day kinds,
// keep no activities in the database after the save, also when their lists were never read.
TEST_F(Regime, VariantsOutOfUseKeepNoActivities)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> p = vahetus(vhlToopaev, 600, 240);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Variandid"), {v.get(), v.get()});
    g->SetSoltubPaevatyybist(true);
    g->SetSunday(true);
    for (int nr : {0, 1}) {
        const Ref<IBOTyypgraafikuPaev> paev = g->GetTyypPaevad()->GetPaev(nr);
        paev->GetPaevaObj(3)->SetVahetus(p);
        paev->GetPaevaObj(6)->SetVahetus(p);
        for (int variant : {0, 3, 6})
            too(paev, variant, tlkTooluus, 60, 30);
    }
    g->Save();
    const QString koodid = QStringLiteral("SELECT d.Paev || t.VahPaev FROM TAB_TyypGrPaevaTood t JOIN TAB_TyypGrPaev d ON d.UID=t.GrPaev "
                                          "WHERE d.Graafik=%1 ORDER BY 1").arg(g->GetID());
    ASSERT_EQ(rows(koodid), (QStringList{QStringLiteral("1E"), QStringLiteral("1N"), QStringLiteral("1P"), QStringLiteral("2E"),
                                         QStringLiteral("2N"), QStringLiteral("2P")}));

    // Read back; the second day's Thursday variant loses its shift.
    g->Refresh();
    g->GetTyypPaevad()->GetPaev(1)->GetPaevaObj(3)->SetVahetus(nullptr);
    g->Save();
    EXPECT_EQ(rows(koodid), (QStringList{QStringLiteral("1E"), QStringLiteral("1N"), QStringLiteral("1P"), QStringLiteral("2E"),
                                         QStringLiteral("2P")}));

    // Read back; the regime no longer depends on day kinds: only the first variants keep theirs.
    g->Refresh();
    ASSERT_EQ(g->GetTyypPaevad()->GetCount(), 2);
    g->SetSoltubPaevatyybist(false);
    g->Save();
    EXPECT_EQ(rows(koodid), (QStringList{QStringLiteral("1E"), QStringLiteral("2E")}));
    g->Refresh();
    EXPECT_EQ(g->GetTyypPaevad()->GetPaev(0)->GetPaevaObj(0)->GetTegevused()->GetCount(), 1);
}

// The save of a stored regime reads no activity list of a variant it does not use (each would cost a query).
TEST_F(TracedRegime, SaveReadsNoActivitiesOfVariantsOutOfUse)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Loendatud"), {v.get(), v.get(), nullptr});
    g->SetSoltubPaevatyybist(true);
    too(g->GetTyypPaevad()->GetPaev(0), 0, tlkTooluus, 60, 30);
    g->Save();
    g->Refresh();
    ASSERT_EQ(g->GetTyypPaevad()->GetCount(), 3);
    g->SetSoltubPaevatyybist(false);
    tracedStatements().clear();
    g->Save();
    // Only the first variant's list of the days with a shift may be read.
    for (const QString& sql : tracedStatements())
        if (sql.contains(QStringLiteral("TAB_TyypGrPaevaTood")) && sql.contains(QStringLiteral("VahPaev='"))) {
            EXPECT_TRUE(sql.contains(QStringLiteral("VahPaev='E'"))) << sql.toStdString();
        }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypGrPaevaTood t JOIN TAB_TyypGrPaev d ON d.UID=t.GrPaev WHERE d.Graafik=%1")
                         .arg(g->GetID())),
              QStringLiteral("1"));
}

// Days point back at their regime and activities at their day without holding them: an unsaved regime that
// nobody holds goes with its days although a day or an activity is still held, which then answer no owner.
// A stored day read on its own still finds its regime, and an activity its day.
// A day the database refuses after a good one was written: the regime and its days keep the IDs they had, and
// once the day is mended the same objects save, new and stored alike.
TEST_F(Regime, AfterARefusedSaveTheRegimeAndItsDaysSaveOnceMended)
{
    const Ref<IBOVahetus> hea = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> keelatud = vahetus(vhlToopaev, 600, 480);
    const RefusedRows keeld(QStringLiteral("TAB_TyypGrPaev"), QStringLiteral("NEW.Vahetus_E = %1").arg(keelatud->GetID()),
                            QStringLiteral("Keelatud päev"));
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Parandatav"), {});
    const Ref<IBOTyypgraafikuPaev> esimene = lisaPaev(g, hea);
    const Ref<IBOTyypgraafikuPaev> teine = lisaPaev(g, keelatud);
    EXPECT_TRUE(viga([&] { g->Save(); }).contains(QStringLiteral("Keelatud päev")));
    EXPECT_EQ(g->GetID(), 0);
    EXPECT_EQ(esimene->GetID(), 0);
    EXPECT_EQ(esimene->GetState(), boNew);
    EXPECT_EQ(teine->GetID(), 0);
    teine->GetPaevaObj(0)->SetVahetus(nullptr);
    ASSERT_NO_THROW(g->Save());
    ASSERT_NE(g->GetID(), 0);
    const QString paevad = QStringLiteral("SELECT Paev || ':' || COALESCE(Vahetus_E, 0) FROM TAB_TyypGrPaev WHERE Graafik=%1 ORDER BY Paev");
    EXPECT_EQ(rows(paevad.arg(g->GetID())), (QStringList{QStringLiteral("1:%1").arg(hea->GetID()), QStringLiteral("2:0")}));

    const TBOID esimeneId = g->GetTyypPaevad()->GetPaev(0)->GetID();
    const Ref<IBOTyypgraafikuPaev> kolmas = lisaPaev(g, keelatud);
    EXPECT_TRUE(viga([&] { g->Save(); }).contains(QStringLiteral("Keelatud päev")));
    EXPECT_EQ(g->GetTyypPaevad()->GetPaev(0)->GetID(), esimeneId);
    EXPECT_EQ(kolmas->GetID(), 0);
    EXPECT_EQ(rows(paevad.arg(g->GetID())), (QStringList{QStringLiteral("1:%1").arg(hea->GetID()), QStringLiteral("2:0")}));
    kolmas->GetPaevaObj(0)->SetVahetus(hea);
    ASSERT_NO_THROW(g->Save());
    EXPECT_EQ(rows(paevad.arg(g->GetID())), (QStringList{QStringLiteral("1:%1").arg(hea->GetID()), QStringLiteral("2:0"),
                                                         QStringLiteral("3:%1").arg(hea->GetID())}));
}

TEST_F(Regime, DaysAndActivitiesDoNotKeepTheirOwnersAlive)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Lahti"), {v.get()});
    Ref<ITyypgraafikuPaevad> paevad = g->GetTyypPaevad();
    Ref<IBOTyypgraafikuPaev> paev = paevad->GetPaev(0);
    const Ref<ITegevusteList> tood = paev->GetPaevaObj(0)->GetTegevused();
    const Ref<IBOTyypGPaevaToo> t = too(paev, 0, tlkTooluus, 60, 30);
    EXPECT_EQ(paev->GetGraafik().get(), g.get());
    EXPECT_EQ(t->GetGraafikuPaev().get(), paev.get());
    g.reset();
    EXPECT_EQ(dynamic_cast<TOwnedList*>(paevad.get())->owner(), nullptr);
    EXPECT_FALSE(paev->GetGraafik());
    // The activity list belongs to the day's variant, which goes with the day.
    paev.reset();
    paevad.reset();
    EXPECT_EQ(dynamic_cast<TOwnedList*>(tood.get())->owner(), nullptr);
    EXPECT_FALSE(t->GetGraafikuPaev());

    Ref<IBOTyypgraafik> stored = reziim(QStringLiteral("Koos"), {v.get()});
    too(stored->GetTyypPaevad()->GetPaev(0), 0, tlkTooluus, 60, 30);
    stored->Save();
    const TBOID paevId = scalar(QStringLiteral("SELECT UID FROM TAB_TyypGrPaev WHERE Graafik=%1").arg(stored->GetID())).toInt();
    const TBOID tooId = scalar(QStringLiteral("SELECT UID FROM TAB_TyypGrPaevaTood WHERE GrPaev=%1").arg(paevId)).toInt();
    stored.reset();
    const Ref<IBOTyypGPaevaToo> loetud = OPFService->Get<IBOTyypGPaevaToo>(tooId);
    ASSERT_TRUE(loetud->GetGraafikuPaev());
    EXPECT_EQ(loetud->GetGraafikuPaev()->GetID(), paevId);
    ASSERT_TRUE(loetud->GetGraafikuPaev()->GetGraafik());
    EXPECT_EQ(loetud->GetGraafikuPaev()->GetGraafik()->GetName(), QStringLiteral("Koos"));
}

TEST_F(Regime, CloneAndDescriptions)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Allikas"), {v.get(), nullptr});
    too(g->GetTyypPaevad()->GetPaev(0), 0, tlkTooluus, 60, 30);
    g->SetSkipPyhaVahetus(false);
    EXPECT_EQ(g->GetTyypPaevad()->GetPaev(0)->Description(), QStringLiteral("1 päev: %1 (1 tegevus)").arg(v->Description()));
    EXPECT_EQ(g->GetTyypPaevad()->GetPaev(1)->Description(), QStringLiteral("2 päev: Vaba päev"));
    EXPECT_EQ(g->GetTyypPaevad()->GetPaev(0)->PaevadeKirjeldus(true), v->GetTahis());
    EXPECT_EQ(g->GetTyypPaevad()->GetPaev(1)->PaevadeKirjeldus(true), QStringLiteral("-- Vaba paev --"));

    Ref<IBOTyypgraafik> koopia = OPFService->CreateNew<IBOTyypgraafik>();
    koopia->Clone(g);
    EXPECT_TRUE(koopia->GetName().isEmpty());
    EXPECT_TRUE(koopia->GetFriday() && !koopia->GetSaturday() && !koopia->GetSkipPyhaVahetus());
    const Ref<ITyypgraafikuPaevad> paevad = koopia->GetTyypPaevad();
    ASSERT_EQ(paevad->GetCount(), 2);
    EXPECT_EQ(paevad->GetPaev(0)->GetGraafik().get(), koopia.get());
    EXPECT_EQ(paevad->GetPaev(0)->GetPaevaObj(0)->GetVahetus().get(), v.get());
    const Ref<ITegevusteList> tood = paevad->GetPaev(0)->GetPaevaObj(0)->GetTegevused();
    ASSERT_EQ(tood->GetCount(), 1);
    EXPECT_NE(tood->GetItem(0).get(), g->GetTyypPaevad()->GetPaev(0)->GetPaevaObj(0)->GetTegevused()->GetItem(0).get());
    EXPECT_EQ(paevad->GetPaev(0)->GetTooajaMinuteid(), 450);
    koopia->SetName(QStringLiteral("Koopia"));
    koopia->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypGrPaevaTood t JOIN TAB_TyypGrPaev d ON d.UID=t.GrPaev WHERE d.Graafik=%1")
                         .arg(koopia->GetID())),
              QStringLiteral("1"));
}

// --- composition requests

TEST_F(Regime, RequestSlots)
{
    const Ref<TBOGraafikuKoostamine> veebruar = TBOGraafikuKoostamine::Create(quint16(2012), quint16(2));
    EXPECT_EQ(veebruar->GetKuuPaevadeArv(), 29);
    EXPECT_EQ(veebruar->GetKuni(), d(2012, 2, 29));
    EXPECT_EQ(TBOGraafikuKoostamine::Create(d(2012, 3, 5), d(2012, 3, 5))->GetKuuPaevadeArv(), 1);
    EXPECT_EQ(viga([&] { TBOGraafikuKoostamine::Create(d(2012, 3, 6), d(2012, 3, 5)); }),
              QStringLiteral("Alguskuupäev peab olema varasem kui lõppkuupäev!"));
    const Ref<TBOGraafikuKoostamisePaev> p = newBO<TBOGraafikuKoostamisePaev>();
    veebruar->SetPaev(29, p.get());
    EXPECT_EQ(p->GetKuupaev(), d(2012, 2, 29));
    EXPECT_EQ(veebruar->GetKuupaev(d(2012, 2, 29)).get(), static_cast<IBOGraafikuKoostamisePaev*>(p.get()));
    EXPECT_EQ(veebruar->GetKuupaev(d(2012, 1, 31)), nullptr);
    EXPECT_EQ(veebruar->GetKuupaev(d(2012, 3, 1)), nullptr);
}

TEST_F(Regime, RequestRangeIsOfDatesAndAtMostTheDaysItCanCount)
{
    const TDateTime algus = d(1900, 1, 1);
    const QString ulatus = QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!");
    const struct {
        const char* what;
        std::function<void()> call;
        QString message;
    } cases[] = {
        {"NaN start", [&] { TBOGraafikuKoostamine::Create(std::nan(""), algus); }, ulatus},
        {"huge end", [&] { TBOGraafikuKoostamine::Create(algus, 1e300); }, ulatus},
        {"empty start", [&] { TBOGraafikuKoostamine::Create(EmptyDate, algus); }, ulatus},
        {"one day too many", [&] { TBOGraafikuKoostamine::Create(algus, algus + 65535); },
         QStringLiteral("Koostatav periood on liiga pikk (65536 päeva, lubatud kuni 65535)!")},
        {"month 13", [] { TBOGraafikuKoostamine::Create(quint16(2024), quint16(13)); }, QStringLiteral("Vigane kuu number (13)!")},
        {"year 0", [] { TBOGraafikuKoostamine::Create(quint16(0), quint16(1)); }, ulatus},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(viga(c.call), c.message);
    }
    // The longest range the day count holds, every slot there.
    const Ref<TBOGraafikuKoostamine> pikk = TBOGraafikuKoostamine::Create(algus, algus + 65534);
    EXPECT_EQ(pikk->GetKuuPaevadeArv(), 65535);
    EXPECT_EQ(pikk->GetKuni(), algus + 65534);

    // A moment that is no date: no slot, and no search over the calendar.
    const Ref<TBOGraafikuKoostamine> k = TBOGraafikuKoostamine::Create(d(2010, 3, 1), d(2010, 3, 5));
    EXPECT_EQ(k->GetKuupaev(std::nan("")), nullptr);
    TDateTime a, l;
    Ref<IBOGraafikuKoostamisePaev> p;
    EXPECT_EQ(viga([&] { k->HetkePikkus(std::nan(""), a, l, p); }), ulatus);
    EXPECT_EQ(viga([&] { k->HetkePikkus(1e300, a, l, p); }), ulatus);
}

TEST_F(Regime, RequestChecksWorkersFirstThenDaysThenOverlaps)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("K1"));
    const Ref<TBOGraafikuKoostamine> k = TBOGraafikuKoostamine::Create(d(2010, 3, 1), d(2010, 3, 2));
    EXPECT_TRUE(viga([&] { k->Save(); }).contains(QStringLiteral("Töölised")));
    k->LisaTooline(l);
    EXPECT_TRUE(viga([&] { k->LisaTooline(l); }).startsWith(QStringLiteral("Tööline \"%1\" on juba nimekirjas!").arg(l->Description())));
    EXPECT_TRUE(viga([&] { k->Save(); }).contains(QStringLiteral("Tööpäevad")));

    // Two of its own days overlapping: nothing is written.
    auto paev = [](IBOVahetus* v) {
        const Ref<TBOGraafikuKoostamisePaev> p = newBO<TBOGraafikuKoostamisePaev>();
        p->SetVahetus(v);
        return p;
    };
    k->SetKuupaev(d(2010, 3, 1), paev(vahetus(vhlToovahetus, 22 * 60, 600)).get());
    k->SetKuupaev(d(2010, 3, 2), paev(vahetus(vhlToopaev, 6 * 60, 480)).get());
    EXPECT_TRUE(viga([&] { k->Save(); }).contains(QStringLiteral("kattub")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1").arg(l->GetID())), QStringLiteral("0"));

    // A stored item of the worker overlapping a day of the request.
    k->SetKuupaev(d(2010, 3, 1), nullptr);
    item(l, vahetus(vhlToopaev, 7 * 60, 120), d(2010, 3, 2))->Save();
    EXPECT_TRUE(viga([&] { k->Save(); }).contains(QStringLiteral("kattuv vahetus!")));
}

TEST_F(Regime, SaveWritesEveryWorkerAndDateOrNothingWhenStopped)
{
    const Ref<IBOTooleping> a = isik(QStringLiteral("K2"));
    const Ref<IBOTooleping> b = isik(QStringLiteral("K3"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Koostamine"), {v.get(), nullptr});
    too(g->GetTyypPaevad()->GetPaev(0), 0, tlkTooluus, 60, 30);
    g->Save();

    auto koosta = [&] {
        const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2010, 3, 1), d(2010, 3, 7));
        k->LisaTooline(a);
        k->LisaTooline(b);
        return k;
    };
    const QString loend = QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping IN (%1,%2)").arg(a->GetID()).arg(b->GetID());

    const Ref<IBOGraafikuKoostamine> peatatud = koosta();
    QList<int> protsendid;
    peatatud->SetOnProgressCB([&](const QString&, int p, bool& stop) {
        protsendid << p;
        stop = protsendid.size() == 3;
    });
    peatatud->Save();
    EXPECT_EQ(protsendid.size(), 3);
    EXPECT_EQ(scalar(loend), QStringLiteral("0"));

    const Ref<IBOGraafikuKoostamine> k = koosta();
    protsendid.clear();
    k->SetOnProgressCB([&](const QString&, int p, bool&) { protsendid << p; });
    k->Save();
    // Monday, Wednesday, Friday get day 1 for both workers; the free days and the weekend write nothing.
    EXPECT_EQ(rows(QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev) || ':' || Vahetus FROM TAB_Graafik WHERE Tooleping=%1 ORDER BY Kuupaev")
                       .arg(a->GetID())),
              (QStringList{QStringLiteral("1:%1").arg(v->GetID()), QStringLiteral("3:%1").arg(v->GetID()),
                           QStringLiteral("5:%1").arg(v->GetID())}));
    EXPECT_EQ(scalar(loend), QStringLiteral("6"));
    // Each row names the regime day it was composed from.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1 AND Mustand=%2")
                         .arg(a->GetID())
                         .arg(g->GetTyypPaevad()->GetPaev(0)->GetID())),
              QStringLiteral("3"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID=t.Graafik "
                                    "WHERE g.Tooleping=%1 AND t.AlgMin=60 AND t.Kestus=30").arg(b->GetID())),
              QStringLiteral("3"));
    EXPECT_EQ(protsendid.last(), 100);
}

// The database refuses one worker's row (a rule of its own): the composition fails with the database's text and
// leaves no row of any worker, also of the one written before the refusal.
TEST_F(Regime, ARowTheDatabaseRefusesFailsTheWholeComposition)
{
    const Ref<IBOTooleping> keelatud = isik(QStringLiteral("K4"));
    const Ref<IBOTooleping> lubatud = isik(QStringLiteral("K5"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Keelatud"), {v.get()});
    g->Save();
    const RefusedRows keeld(QStringLiteral("TAB_Graafik"),
                            QStringLiteral("NEW.Tooleping = %1 AND NEW.Kuupaev = '2010-03-03'").arg(keelatud->GetID()),
                            QStringLiteral("Keelatud rida"));
    const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2010, 3, 1), d(2010, 3, 5));
    k->LisaTooline(keelatud);
    k->LisaTooline(lubatud);
    QList<int> protsendid;
    k->SetOnProgressCB([&](const QString&, int p, bool&) { protsendid << p; });
    EXPECT_TRUE(viga([&] { k->Save(); }).contains(QStringLiteral("Keelatud rida")));
    EXPECT_FALSE(protsendid.isEmpty());  // the rows before the refused one were written, then rolled back
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping IN (%1,%2)")
                         .arg(keelatud->GetID())
                         .arg(lubatud->GetID())),
              QStringLiteral("0"));
}

// A contract ending within the request gets its rows up to its last day and none after it; one starting within
// it from its first day on.
TEST_F(Regime, ACompositionCoversAContractsFirstAndLastDay)
{
    const Ref<IBOTooleping> lopeb = isik(QStringLiteral("K6"));
    lopeb->SetKuni(d(2010, 3, 3));
    lopeb->Save();
    Ref<IBOTooleping> algab = leping(tooline(QStringLiteral("K7")), allyksus(QStringLiteral("K7")), amet(QStringLiteral("K7")),
                                     d(2010, 3, 3));
    algab->Save();
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Otsad"), {v.get()});
    g->Save();
    const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2010, 3, 1), d(2010, 3, 5));
    k->LisaTooline(lopeb);
    k->LisaTooline(algab);
    k->Save();
    const QString paevad = QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev) FROM TAB_Graafik WHERE Tooleping=%1 ORDER BY Kuupaev");
    EXPECT_EQ(rows(paevad.arg(lopeb->GetID())), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(rows(paevad.arg(algab->GetID())), (QStringList{QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")}));
}

TEST_F(Regime, CompositionDayFollowsTheVariantOfItsDate)
{
    const Ref<IBOVahetus> tava = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> pyhap = vahetus(vhlToopaev, 600, 240);
    const Ref<IBOVahetus> pyha = vahetus(vhlToopaev, 720, 120);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Päevatüüp"), {tava.get()});
    g->SetSoltubPaevatyybist(true);
    const Ref<IBOTyypgraafikuPaev> p = g->GetTyypPaevad()->GetPaev(0);
    for (int v = 1; v < 6; ++v)
        p->GetPaevaObj(v)->SetVahetus(tava);
    p->GetPaevaObj(6)->SetVahetus(pyhap);
    p->GetPaevaObj(7)->SetVahetus(pyha);
    too(p, 6, tlkTooluus, 0, 30);

    auto paev = [&](TDateTime kuupaev) {
        const Ref<TBOGraafikuKoostamisePaev> k = newBO<TBOGraafikuKoostamisePaev>();
        k->SetKuupaev(kuupaev);
        k->SetTyypPaev(p);
        return k;
    };
    EXPECT_EQ(paev(d(2010, 2, 28))->GetVahetus().get(), pyhap.get());  // Sunday
    EXPECT_EQ(paev(d(2010, 2, 24))->GetVahetus().get(), pyha.get());   // Wednesday, a public holiday
    EXPECT_EQ(paev(d(2010, 2, 23))->GetVahetus().get(), tava.get());

    // An own shift takes the place of the regime day; the copied activities stay.
    const Ref<TBOGraafikuKoostamisePaev> pyhapaev = paev(d(2010, 2, 28));
    ASSERT_EQ(pyhapaev->GetTegevused()->GetCount(), 1);
    pyhapaev->SetVahetus(tava);
    EXPECT_EQ(pyhapaev->GetTyypPaev(), nullptr);
    EXPECT_EQ(pyhapaev->GetVahetus().get(), tava.get());
    EXPECT_EQ(pyhapaev->GetTegevused()->GetCount(), 1);
}

TEST_F(Regime, MapperWithoutWorkersStillReportsEachDay)
{
    // Validation refuses a request without workers; the mapper on its own must not divide by their number.
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOGraafikuKoostamine> k = reziim(QStringLiteral("Tühjalt"), {v.get()})->KoostaGraafik(1, d(2010, 3, 1), d(2010, 3, 4));
    QList<int> protsendid;
    k->SetOnProgressCB([&](const QString&, int p, bool&) { protsendid << p; });
    OPFService->SaveBO(k);
    EXPECT_EQ(protsendid, QList<int>{});
    for (int n = 1; n <= 4; ++n)
        k->SetKuupaev(d(2010, 3, n), nullptr);
    OPFService->SaveBO(k);
    EXPECT_EQ(protsendid, (QList<int>{25, 50, 75, 100}));
}

TEST_F(Regime, MomentLengthFindsShiftOrGap)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Hetk"), {v.get(), nullptr});
    const Ref<IBOGraafikuKoostamine> k = g->KoostaGraafik(1, d(2010, 3, 1), d(2010, 3, 5));
    TDateTime algus, lopp;
    Ref<IBOGraafikuKoostamisePaev> paev;
    k->HetkePikkus(at(2010, 3, 1, 10), algus, lopp, paev);
    EXPECT_DOUBLE_EQ(algus, at(2010, 3, 1, 8));
    EXPECT_DOUBLE_EQ(lopp, at(2010, 3, 1, 16));
    EXPECT_EQ(paev.get(), k->GetPaev(1).get());
    k->HetkePikkus(at(2010, 3, 2, 10), algus, lopp, paev);
    EXPECT_DOUBLE_EQ(algus, at(2010, 3, 1, 16));
    EXPECT_DOUBLE_EQ(lopp, at(2010, 3, 3, 8));
    EXPECT_EQ(paev, nullptr);
}

TEST_F(Regime, AScheduleItemCopiesTheMondayVariantOfARegimeDay)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> p = vahetus(vhlToopaev, 600, 240);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Esmaspäeva mall"), {v.get()});
    g->SetSoltubPaevatyybist(true);
    g->SetSunday(true);
    too(g->GetTyypPaevad()->GetPaev(0), 0, tlkTooluus, 60, 30);
    g->GetTyypPaevad()->GetPaev(0)->GetPaevaObj(6)->SetVahetus(p);
    too(g->GetTyypPaevad()->GetPaev(0), 6, tlkTooluus, 0, 60);

    // A Sunday: the item's date does not choose the variant. Activities already in the item stay.
    const Ref<IBOTooleping> l = isik(QStringLiteral("RZP"));
    const Ref<IBOGraafikuItm> i = item(l, v, d(2010, 4, 11));
    tegevus(i, tlkTooluus, 300, 15);
    i->Assign(g->GetTyypPaevad()->GetPaev(0));
    EXPECT_EQ(i->GetVahetus().get(), v.get());
    EXPECT_EQ(i->GetKuupaev(), d(2010, 4, 11));
    EXPECT_EQ(i->GetTooleping().get(), l.get());
    ASSERT_EQ(spans(i), (QList<QPair<int, int>>{{300, 15}, {60, 30}}));
    EXPECT_EQ(i->GetTegevused()->GetTegevus(1)->GetTooliik()->GetID(), tlkTooluus);
    EXPECT_EQ(supports<IBOTegevus>(i->GetTegevused()->GetItem(1))->GetGraafik().get(), i.get());
    i->Save();
    EXPECT_EQ(rows(QStringLiteral("SELECT g.Vahetus || ':' || t.AlgMin || ':' || t.Kestus FROM TAB_Graafik g "
                                  "JOIN TAB_GrPaevaTood t ON t.Graafik = g.UID WHERE g.UID = %1 ORDER BY t.AlgMin")
                       .arg(i->GetID())),
              (QStringList{QStringLiteral("%1:60:30").arg(v->GetID()), QStringLiteral("%1:300:15").arg(v->GetID())}));
}

TEST_F(Regime, AUnitListsEveryRegimeByName)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    reziim(QStringLiteral("Režiim B"), {v.get()})->Save();
    reziim(QStringLiteral("Režiim A"), {v.get()})->Save();
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("Režiimid"));
    auto nimed = [](IBOList* list) {
        QStringList result;
        for (int k = 0; k < list->GetCount(); ++k)
            if (const Ref<IBORegister> r = list->itemAs<IBORegister>(k); r->GetName().startsWith(QStringLiteral("Režiim ")))
                result << r->GetName();
        return result;
    };
    const Ref<IBOList> list = a->GetTyypgraafikud();
    EXPECT_EQ(nimed(list.get()), (QStringList{QStringLiteral("Režiim A"), QStringLiteral("Režiim B")}));

    // Built once: a regime saved later shows after the unit is read again.
    reziim(QStringLiteral("Režiim 0"), {v.get()})->Save();
    EXPECT_EQ(a->GetTyypgraafikud().get(), list.get());
    EXPECT_EQ(nimed(a->GetTyypgraafikud().get()).size(), 2);
    a->Refresh();
    EXPECT_EQ(nimed(a->GetTyypgraafikud().get()),
              (QStringList{QStringLiteral("Režiim 0"), QStringLiteral("Režiim A"), QStringLiteral("Režiim B")}));
}

}  // namespace
