// The contract importer on a small fixture of stored versions, schedule items and locked months: what each row
// becomes (a new contract, a new version linked to a stored one, a correction of a stored version, or nothing),
// worked out by hand; and the save of what it collected.

#include "ImportFixture.h"

#include "domain/BOCalcParams.h"
#include "exchange/cImpToolepingud.h"

#include <functional>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// A stored version of the case's contract.
struct Versioon {
    TDateTime alates;
    // EmptyDate leaves the version open-ended.
    TDateTime kuni = EmptyDate;
    // Overtime period in months. Above 1, salvesta counts the periods from January, so 3 gives
    // January to March, April to June and so on.
    int periood = 1;
    // The same ID as the suite's default method, so a row without a method agrees with a version
    // left at this value.
    TBOID meetod = 4;
    // Stored as Currency with four decimals: 12.5 becomes raw 125000.
    double tariif = 0;
    double osalKoef = 0;
    // An empty text is not the same as nullptr: it stores the version without a number, which the
    // cases of similar versions need.
    const char* nr = nullptr;  // nullptr: the case's contract number
};

// A row of the case's employee and contract number.
struct Rida {
    TDateTime alates;
    TDateTime kuni = EmptyDate;
    // Text as a file would hold it; the cases use both a decimal comma and a point.
    const char* koormus = "1";
    // An empty text takes the default overtime period the suite sets, 1.
    const char* periood = "";
    TBOID meetod = 0;  // 0: the default method (no text)
};

// A version the valid rows hold: a stored one (by its index) or a new one.
struct Oodatud {
    // With an index the entry must be that stored version in state boChanged, with -1 an object in
    // state boNew.
    int salvestatud;  // -1: new
    TDateTime alates;
    TDateTime kuni;
    // Raw Currency: a workload of 1 is 10000, "0,5" is 5000.
    qint64 koormus;
    // Also -1 when the previous version is made by the same run, because that one has ID 0 until
    // the save.
    int eelmine = -1;  // a new one's previous version, by index of the stored ones
    qint64 tariif = 0;
};

// What is stored beforehand, the rows collected, and the valid entries expected, in list order. An
// empty kehtivad means that the rows change nothing; they must not turn up as invalid either.
struct Juhtum {
    const char* nimi;
    std::vector<Versioon> salvestatud;
    std::vector<TDateTime> graafik;  // schedule items of the first stored version
    std::vector<Rida> read;
    std::vector<Oodatud> kehtivad;
};

// Carries a case from stored versions to checked results: salvesta stores the versions, rida
// writes the rows as texts, and kontrolli collects them and compares the valid list with the
// expected one. The suites for locked months and for the save build on it.
class ContractImport : public ImportDb {
public:
    // Hides the base's function of the same name and so has to call it first. The rows rely on
    // these options: without a method text they get method 4, without a period 1.
    static void SetUpTestSuite()
    {
        ImportDb::SetUpTestSuite();
        SysOptions->SetDefaultTooHLiik(OPFService->Get<IBOTooHMeetod>(4));
        SysOptions->SetDefaultYleHPer(1);
        SysOptions->SetDefaultYHPAlgKuu(1);
        SysOptions->SetDefaultNormHLiik(nhlGraafik);
    }

protected:
    // An open end becomes an empty text, which the importer reads as no end.
    static QString tekst(TDateTime kuupaev)
    {
        return isEmptyDate(kuupaev) ? QString() : toQDate(kuupaev).toString(QStringLiteral("yyyy-MM-dd"));
    }

    // The row's texts in field order.
    static QStringList rida(IBOAllyksus* a, IBOAmet* am, const QString& isikukood, const QString& nr, const Rida& r)
    {
        // The file names a method by its name, so the ID is turned into one here; 0 leaves the
        // text empty.
        const QString meetod = r.meetod ? OPFService->Get<IBOTooHMeetod>(r.meetod)->GetName() : QString();
        // Fourteen texts in fixed positions. Tests overwrite single ones by index, such as 13 for
        // the employee's external ID, so a changed order breaks them too.
        return {a->GetName(),     am->GetName(),  QString::fromUtf8(r.koormus), tekst(r.alates), tekst(r.kuni),
                isikukood,        QString(),      QString::fromUtf8(r.periood), QString(),        QString(),
                QString(),        meetod,         nr,                           QString()};
    }

    // Stores one version directly, without an importer. It hides ImportDb::salvesta, which saves
    // an importer, so the save tests call that one with its class name.
    static Ref<IBOTooleping> salvesta(IBOTooline* t, IBOAllyksus* a, IBOAmet* am, const QString& nr, const Versioon& v)
    {
        Ref<IBOTooleping> l = leping(t, a, am, v.alates, v.kuni);
        l->SetYleHPeriood(v.periood);
        // Fixes the period grid to January, so that a case can place a change on a period's border
        // or inside a period.
        if (v.periood > 1)
            l->SetYleHPerAlgKuu(1);
        l->SetTooHMeetod(OPFService->Get<IBOTooHMeetod>(v.meetod));
        l->SetTariif(Currency::fromDouble(v.tariif));
        l->SetOsalKoef(Currency::fromDouble(v.osalKoef));
        l->SetLepinguNr(v.nr ? QString::fromUtf8(v.nr) : nr);
        l->Save();
        // Fetched by its ID, so the caller holds the object the importer corrects; the tests read
        // its state and its end through it.
        return OPFService->Get<IBOTooleping>(l->GetID());
    }

    // Stores a case's versions and items before its rows are read: the suite of locked months stores them while
    // the months are open (a locked month takes no items) and locks them before the import.
    virtual void seaSisse(const std::function<void()>& seadmine) { seadmine(); }

    // Gives each case its own employee, unit, job title and contract number, so that the versions
    // of one case are no candidates for the rows of another.
    void kontrolli(const std::vector<Juhtum>& juhtumid)
    {
        int n = 0;
        for (const Juhtum& j : juhtumid) {
            SCOPED_TRACE(j.nimi);
            // Two letters of the name and a running number: "a gap" as the second case gives "a
            // 2", "a later end" as the third "a 3".
            const QString key = QStringLiteral("%1%2").arg(QString::fromLatin1(j.nimi).left(2)).arg(++n);
            const Ref<IBOTooline> t = tooline(key);
            const Ref<IBOAllyksus> a = allyksus(key);
            const Ref<IBOAmet> am = amet(key);
            const QString nr = QStringLiteral("N-") + key;
            std::vector<Ref<IBOTooleping>> stored;
            // Storing runs inside seaSisse so that the locked suite can open the months around it.
            // The rows are collected afterwards, under that suite's locks.
            seaSisse([&] {
                for (const Versioon& v : j.salvestatud)
                    stored.push_back(salvesta(t, a, am, nr, v));
                // The items go to the first stored version, so a case with items must store at
                // least one.
                if (!j.graafik.empty()) {
                    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
                    for (TDateTime paev : j.graafik)
                        item(stored.front(), v, paev)->Save();
                }
            });
            Read read;
            for (const Rida& r : j.read)
                read.push_back(rida(a, am, TImporditavStuff::Isikukood(t), nr, r));
            const Ref<IImporditavStuff> imp = kogu(ilTooleping, read);
            // The finding is read only when the check fails, and then entry 0 exists.
            EXPECT_EQ(imp->GetInvalidBOs()->GetCount(), 0)
                << dynamic_cast<TImporditavStuff*>(imp.get())->GetInvalidItmVead(0).toStdString();
            const Ref<IBOList> kehtivad = imp->GetValidBOs();
            // A different count ends the function, since the loop below reads the list by index;
            // the remaining cases do not run then.
            ASSERT_EQ(kehtivad->GetCount(), int(j.kehtivad.size()));
            // Marks the stored versions a case expects to be corrected; the rest are checked after
            // the loop.
            std::vector<bool> muudetud(stored.size(), false);
            for (size_t i = 0; i < j.kehtivad.size(); ++i) {
                const Oodatud& o = j.kehtivad[i];
                const Ref<IBOTooleping> l = kehtivad->itemAs<IBOTooleping>(int(i));
                if (o.salvestatud >= 0) {
                    EXPECT_EQ(l->GetID(), stored[size_t(o.salvestatud)]->GetID());
                    EXPECT_EQ(l->GetState(), boChanged);
                    muudetud[size_t(o.salvestatud)] = true;
                } else {
                    EXPECT_EQ(l->GetState(), boNew);
                    const Ref<IBOTooleping> eelmine = l->GetEelmineVersioon();
                    // An ID of 0 covers both no previous version and one not saved yet. The link
                    // between two new versions is checked in ContractSave, where they get their
                    // IDs.
                    EXPECT_EQ(eelmine ? eelmine->GetID() : 0, o.eelmine >= 0 ? stored[size_t(o.eelmine)]->GetID() : 0);
                }
                EXPECT_EQ(l->GetAlates(), o.alates);
                EXPECT_EQ(l->GetKuni(), o.kuni);
                EXPECT_EQ(l->GetKoormus().raw, o.koormus);
                EXPECT_EQ(l->GetTariif().raw, o.tariif);
                EXPECT_EQ(l->GetLepinguNr(), nr);
            }
            // Catches a stored version corrected without being listed. A version that a new one
            // continues must be unchanged here as well: its new end is written by the save.
            for (size_t i = 0; i < stored.size(); ++i)
                EXPECT_TRUE(muudetud[i] || stored[i]->GetState() != boChanged) << "stored version " << i;
        }
    }
};

TEST_F(ContractImport, WhatEachRowBecomes)
{
    // With three-month periods from January, a change of period on 15 March falls inside January
    // to March and gives nothing, while 1 April is a border and gives a new version. For a shorter
    // end of 31 October, an item on 10 November blocks it and one on 31 October does not. The row
    // with workload "0.8" corrects the version to 8000 and leaves its tariff of 125000 alone.
    kontrolli({
        {"new version from the day after the stored end", {{d(2010, 1, 1), d(2010, 3, 31)}}, {},
         {{d(2010, 4, 1), EmptyDate, "0,5"}}, {{-1, d(2010, 4, 1), EmptyDate, 5000, 0}}},
        {"a gap after the stored end: a new contract of the same number", {{d(2010, 1, 1), d(2010, 3, 31)}}, {},
         {{d(2010, 4, 15), EmptyDate, "0,5"}}, {{-1, d(2010, 4, 15), EmptyDate, 5000, -1}}},
        {"a later end extends the stored version", {{d(2010, 1, 1), d(2010, 6, 30)}}, {},
         {{d(2010, 1, 1), d(2010, 9, 30)}}, {{0, d(2010, 1, 1), d(2010, 9, 30), 10000}}},
        {"an exact repeat adds nothing", {{d(2010, 1, 1)}}, {}, {{d(2010, 1, 1)}}, {}},
        {"two identical rows give one entry", {}, {}, {{d(2010, 2, 1)}, {d(2010, 2, 1)}},
         {{-1, d(2010, 2, 1), EmptyDate, 10000}}},
        {"a shorter end over schedule items leaves the end", {{d(2010, 1, 1), d(2010, 12, 31)}}, {d(2010, 11, 10)},
         {{d(2010, 1, 1), d(2010, 10, 31)}}, {}},
        {"a shorter end with no items after it", {{d(2010, 1, 1), d(2010, 12, 31)}}, {d(2010, 10, 31)},
         {{d(2010, 1, 1), d(2010, 10, 31)}}, {{0, d(2010, 1, 1), d(2010, 10, 31), 10000}}},
        {"an open end over items ends nowhere", {{d(2010, 1, 1), d(2010, 12, 31)}}, {d(2010, 12, 1)},
         {{d(2010, 1, 1), EmptyDate}}, {{0, d(2010, 1, 1), EmptyDate, 10000}}},
        {"an overtime period changed inside a period yields nothing", {{d(2010, 1, 1), EmptyDate, 3}}, {},
         {{d(2010, 3, 15), EmptyDate, "1", "6"}}, {}},
        {"an overtime period changed on the period's end", {{d(2010, 1, 1), EmptyDate, 3}}, {},
         {{d(2010, 4, 1), EmptyDate, "1", "6"}}, {{-1, d(2010, 4, 1), EmptyDate, 10000, 0}}},
        {"method 1 to 4 after July 2009 inside a period", {{d(2010, 1, 1), EmptyDate, 3, 1}}, {},
         {{d(2010, 2, 15), EmptyDate, "1", "3", 4}}, {{-1, d(2010, 2, 15), EmptyDate, 10000, 0}}},
        {"method 2 to 4 inside a period yields nothing", {{d(2010, 1, 1), EmptyDate, 3, 2}}, {},
         {{d(2010, 2, 15), EmptyDate, "1", "3", 4}}, {}},
        {"a corrected version keeps its tariff", {{d(2010, 1, 1), EmptyDate, 1, 4, 12.5, 0.5}}, {},
         {{d(2010, 1, 1), EmptyDate, "0.8"}}, {{0, d(2010, 1, 1), EmptyDate, 8000, -1, 125000}}},
        {"a second row continues the run's own new version", {}, {},
         {{d(2010, 1, 1), d(2010, 5, 31)}, {d(2010, 6, 1), EmptyDate, "0,75"}},
         {{-1, d(2010, 1, 1), d(2010, 5, 31), 10000}, {-1, d(2010, 6, 1), EmptyDate, 7500}}},
    });
}

// A row that continues no version of its number may repeat a stored version that has no number yet: the one
// that differs from it least, and only in its dates, tariff, coefficient, period start, password or number.
TEST_F(ContractImport, ASimilarVersionWithoutANumberTakesTheRow)
{
    // In the tie both versions differ from the row of 2011 in start and number, and the one from
    // 2010 takes it. It gets the row's number but keeps its own start, so the entry expected
    // begins on 1 January 2010. In every case the entry must end up with the case's number, which
    // kontrolli checks.
    kontrolli({
        {"similar: but for the number: the number is set", {{d(2010, 1, 1), EmptyDate, 1, 4, 0, 0, ""}}, {},
         {{d(2010, 1, 1)}}, {{0, d(2010, 1, 1), EmptyDate, 10000}}},
        {"similar: a later end: the end and the number", {{d(2010, 1, 1), d(2010, 6, 30), 1, 4, 0, 0, ""}}, {},
         {{d(2010, 1, 1), d(2010, 9, 30)}}, {{0, d(2010, 1, 1), d(2010, 9, 30), 10000}}},
        {"similar: but another stored number: a new contract", {{d(2010, 1, 1), EmptyDate, 1, 4, 0, 0, "MUU"}}, {},
         {{d(2010, 1, 1)}}, {{-1, d(2010, 1, 1), EmptyDate, 10000, -1}}},
        {"similar: another workload is no repeat: a new contract", {{d(2010, 1, 1), EmptyDate, 1, 4, 0, 0, ""}}, {},
         {{d(2010, 1, 1), EmptyDate, "0,5"}}, {{-1, d(2010, 1, 1), EmptyDate, 5000, -1}}},
        {"similar: the version with the fewest differences wins",
         {{d(2010, 1, 1), EmptyDate, 1, 4, 0, 0, ""}, {d(2011, 1, 1), EmptyDate, 1, 4, 0, 0, ""}}, {},
         {{d(2011, 1, 1)}}, {{1, d(2011, 1, 1), EmptyDate, 10000}}},
        {"similar: a tie goes to the earlier version",
         {{d(2010, 1, 1), EmptyDate, 1, 4, 0, 0, ""}, {d(2012, 1, 1), EmptyDate, 1, 4, 0, 0, ""}}, {},
         {{d(2011, 1, 1)}}, {{0, d(2010, 1, 1), EmptyDate, 10000}}},
        {"similar: none outside the row's period", {{d(2010, 1, 1), d(2010, 6, 30), 1, 4, 0, 0, ""}}, {},
         {{d(2011, 1, 1)}}, {{-1, d(2011, 1, 1), EmptyDate, 10000, -1}}},
    });
}

TEST_F(ContractImport, InvalidRowsOnceWithTheirFindings)
{
    // The fixture's employee has the personal code "4" and the key, so "4VR" below finds this one.
    tooline(QStringLiteral("VR"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("VR"));
    const Ref<IBOAmet> am = amet(QStringLiteral("VR"));
    // No workload: invalid, and two such rows are one.
    const QStringList r = rida(a, am, QStringLiteral("4VR"), QStringLiteral("X-1"), {d(2010, 1, 1), EmptyDate, "0"});
    // No employee: never equal to another row (a version without one differs from every version).
    const QStringList tundmatu = rida(a, am, QStringLiteral("49999999999"), QStringLiteral("X-2"), {d(2010, 1, 1)});
    // Four rows give three entries: the two without a workload fall together, the two without a
    // known employee stay apart.
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, {r, r, tundmatu, tundmatu});
    EXPECT_EQ(imp->GetValidBOs()->GetCount(), 0);
    ASSERT_EQ(tekstid(imp->GetInvalidBOs(), QStringLiteral("LepinguNr")), (QStringList{"X-1", "X-2", "X-2"}));
    auto& s = *dynamic_cast<TImporditavStuff*>(imp.get());
    EXPECT_EQ(s.GetInvalidItmVead(0), QStringLiteral("\"Koormus\" ei tohi olla väärtustamata"));
    EXPECT_EQ(s.GetInvalidItmVead(1), QStringLiteral("\"Tooline\" ei tohi olla väärtustamata"));
}

// Three rows for one employee: one with just the external ID, one with just the personal code, and
// one with the personal code and a contract number but nothing else. Skipped rows are in neither
// list, which is why the invalid count must be 0.
TEST_F(ContractImport, TheIdentifierTheSettingChoosesDecidesTheSkip)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("SK"));
    t->SetExternID(QStringLiteral("T-SK"));
    t->Save();
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("SK"));
    const Ref<IBOAmet> am = amet(QStringLiteral("SK"));
    QStringList ilmaIsikukoodita = rida(a, am, QString(), QStringLiteral("SK-1"), {d(2010, 1, 1)});
    // Lower case against the stored "T-SK": the external ID is matched without regard to case.
    ilmaIsikukoodita[13] = QStringLiteral("t-sk");
    QStringList ilmaTabelinumbrita = rida(a, am, QStringLiteral("4SK"), QStringLiteral("SK-2"), {d(2010, 1, 1)});
    const QStringList kaks = {QString(), QString(), QString(), QString(), QString(), QStringLiteral("4SK"),
                              QString(), QString(), QString(), QString(), QString(), QString(), QStringLiteral("SK-3"), QString()};
    const Ref<IImporditavStuff> tavaline = kogu(ilTooleping, {ilmaIsikukoodita, ilmaTabelinumbrita, kaks});
    EXPECT_EQ(tekstid(tavaline->GetValidBOs(), QStringLiteral("LepinguNr")), QStringList{"SK-2"});
    EXPECT_EQ(tavaline->GetInvalidBOs()->GetCount(), 0);

    // With the setting on, the external ID decides, so the same two rows swap their fates. The
    // option is shared with the other tests and is set back before the checks.
    SysOptions->SetIsikukoodiksOnExtID(true);
    const Ref<IImporditavStuff> koodiga = kogu(ilTooleping, {ilmaIsikukoodita, ilmaTabelinumbrita});
    SysOptions->SetIsikukoodiksOnExtID(false);
    EXPECT_EQ(tekstid(koodiga->GetValidBOs(), QStringLiteral("LepinguNr")), QStringList{"SK-1"});
    EXPECT_EQ(koodiga->GetValidBOs()->itemAs<IBOTooleping>(0)->GetTooline()->GetID(), t->GetID());
}

TEST_F(ContractImport, DefaultsClampsAndWorkloads)
{
    EXPECT_EQ(TImpordiToolepingud::StrToKoormus(QStringLiteral("0,75")).raw, 7500);
    EXPECT_EQ(TImpordiToolepingud::StrToKoormus(QStringLiteral("0.75")).raw, 7500);
    EXPECT_EQ(TImpordiToolepingud::StrToKoormus(QStringLiteral("1")).raw, 10000);
    // Text that is no number gives 0, and a row with workload 0 is invalid.
    EXPECT_EQ(TImpordiToolepingud::StrToKoormus(QStringLiteral("pool")).raw, 0);

    const Ref<IBOTooline> t = tooline(QStringLiteral("DF"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("DF"));
    const Ref<IBOAmet> am = amet(QStringLiteral("DF"));
    // An overtime period of "15" is above the longest one and comes out as 12 below.
    QStringList r = rida(a, am, QStringLiteral("4DF"), QStringLiteral("DF-1"), {d(2010, 5, 1), EmptyDate, "1", "15"});
    r[6] = QStringLiteral("999");  // the opening overtime balance is not imported
    r[10] = QStringLiteral("9");
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, {r});
    // The fields are the subject here, so the row may land in either list, but in exactly one.
    ASSERT_EQ(imp->GetValidBOs()->GetCount() + imp->GetInvalidBOs()->GetCount(), 1);
    const Ref<IBOTooleping> l = (imp->GetValidBOs()->GetCount() ? imp->GetValidBOs() : imp->GetInvalidBOs())->itemAs<IBOTooleping>(0);
    EXPECT_EQ(l->GetYleHPeriood(), 12);
    // On the twelve-month grid of January.
    EXPECT_EQ(l->GetYleHPerAlgKuu(), 1);
    // The suite's default is nhlGraafik, so this value does not come from the default.
    EXPECT_EQ(l->GetNormHLiik(), nhlPlanTH);
    EXPECT_EQ(l->GetNormpaevaH(), 480);
    // The row has no method text; 4 is the default set for the suite.
    EXPECT_EQ(l->GetTooHMeetod()->GetID(), 4);
    EXPECT_EQ(l->GetAllyksys()->GetID(), a->GetID());
}

// --- with locked months: up to June 2010

class ContractImportLocked : public ContractImport {
protected:
    // Locks after the base's setup, before each test, so an importer made in the test already sees
    // July as the first open month.
    void SetUp() override
    {
        ContractImport::SetUp();
        SetKuuLukusOlek(2010, 6, true);
    }
    void seaSisse(const std::function<void()>& seadmine) override
    {
        // Opening January opens the months after it too, so an item on 10 May can be stored. The
        // lock is put back before the rows are collected.
        SetKuuLukusOlek(2010, 1, false);
        seadmine();
        SetKuuLukusOlek(2010, 6, true);
    }
};

TEST_F(ContractImportLocked, NothingChangesBeforeTheOpenMonth)
{
    const Ref<IImporditavStuff> proov = CreateImporter(ilTooleping);
    EXPECT_EQ(dynamic_cast<TImpordiToolepingud*>(proov.get())->GetAvatudKuuAlgus(), d(2010, 7, 1));
    // What counts for a new version is the items from its start on: with a start of 1 May, an item
    // on 10 May blocks it and one on 30 April does not, though May is locked in both cases. For a
    // correction the version's own start decides: March is locked, August is open.
    kontrolli({
        {"a new version over items of locked months", {{d(2010, 1, 1)}}, {d(2010, 5, 10)},
         {{d(2010, 5, 1), EmptyDate, "0,5"}}, {}},
        {"a new version in locked months without items", {{d(2010, 1, 1)}}, {d(2010, 4, 30)},
         {{d(2010, 5, 1), EmptyDate, "0,5"}}, {{-1, d(2010, 5, 1), EmptyDate, 5000, 0}}},
        {"a correction of a version of a locked month", {{d(2010, 3, 1)}}, {}, {{d(2010, 3, 1), EmptyDate, "0,5"}}, {}},
        {"a correction of a version of an open month", {{d(2010, 8, 1)}}, {}, {{d(2010, 8, 1), EmptyDate, "0,5"}},
         {{0, d(2010, 8, 1), EmptyDate, 5000}}},
    });
}

// --- the save

class ContractSave : public ContractImport {};

// Five rows cover the ways a row reaches the table: a new version of a stored contract, a
// corrected end, a new contract, and a new contract continued by the next row. The stored rows are
// then compared with the objects held since before the save.
TEST_F(ContractSave, NewVersionsLinkAndCorrectionsAreStored)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("CS"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("CS"));
    const Ref<IBOAmet> am = amet(QStringLiteral("CS"));
    const Ref<IBOTooleping> avatud = salvesta(t, a, am, QStringLiteral("CS-1"), {d(2010, 1, 1)});
    const Ref<IBOTooleping> lopuga = salvesta(t, a, am, QStringLiteral("CS-2"), {d(2010, 1, 1), d(2010, 6, 30)});
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, {
        rida(a, am, QStringLiteral("4CS"), QStringLiteral("CS-1"), {d(2010, 5, 1), EmptyDate, "0,5"}),
        rida(a, am, QStringLiteral("4CS"), QStringLiteral("CS-2"), {d(2010, 1, 1), d(2010, 9, 30)}),
        rida(a, am, QStringLiteral("4CS"), QStringLiteral("CS-3"), {d(2011, 1, 1)}),
        // A version of the run's own new contract: linked to it by the ID it gets in the same transaction.
        rida(a, am, QStringLiteral("4CS"), QStringLiteral("CS-4"), {d(2012, 1, 1), d(2012, 5, 31)}),
        rida(a, am, QStringLiteral("4CS"), QStringLiteral("CS-4"), {d(2012, 6, 1), EmptyDate, "0,5"}),
    });
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 5);
    const Ref<IBOTooleping> uus = imp->GetValidBOs()->itemAs<IBOTooleping>(0);
    const Ref<IBOTooleping> kolmas = imp->GetValidBOs()->itemAs<IBOTooleping>(2);
    // The class name is needed, as ContractImport::salvesta hides this one.
    ImportDb::salvesta(imp.get());

    EXPECT_NE(uus->GetID(), 0);
    // The contract number is in ExtID. The first version of CS-1 was open and now ends on 30
    // April, the day before its successor starts, and PrevTLep of the successor points to it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Alates, COALESCE(CAST(Kuni AS VARCHAR(10)), '-'), PrevTLep, ExtID, Koormus FROM TAB_Tooleping "
                                  "WHERE Tooline = %1 ORDER BY ExtID, Alates").arg(t->GetID())),
              (QStringList{QStringLiteral("2010-01-01|2010-04-30|<NULL>|CS-1|1.0000"),
                           QStringLiteral("2010-05-01|-|%1|CS-1|0.5000").arg(avatud->GetID()),
                           QStringLiteral("2010-01-01|2010-09-30|<NULL>|CS-2|1.0000"),
                           QStringLiteral("2011-01-01|-|<NULL>|CS-3|1.0000"),
                           QStringLiteral("2012-01-01|2012-05-31|<NULL>|CS-4|1.0000"),
                           QStringLiteral("2012-06-01|-|%1|CS-4|0.5000").arg(imp->GetValidBOs()->GetItem(3)->GetID())}));
    // What the windows hold reads the stored rows: the continued version's new end, the new version's values.
    EXPECT_EQ(avatud->GetKuni(), d(2010, 4, 30));
    EXPECT_EQ(lopuga->GetKuni(), d(2010, 9, 30));
    EXPECT_EQ(uus->GetKoormus().raw, 5000);
    EXPECT_EQ(kolmas->GetAlates(), d(2011, 1, 1));
    // After the save the new ID leads to the very object the importer made, not to a second copy.
    EXPECT_EQ(OPFService->Get<IBOTooleping>(uus->GetID()).get(), uus.get());
    // Two stored versions and four new ones; the fifth row corrected a stored one.
    EXPECT_EQ(t->GetToolepingud()->GetCount(), 6);
}

// A collected correction changes the shared object in memory at once, so it has to be taken back
// when the importer is released without a save and when a save fails. After a failed save the same
// importer must still be able to store its rows.
TEST_F(ContractSave, UnsavedCorrectionsGoBackAndASavedAgainCarrierStoresThem)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("CR"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("CR"));
    const Ref<IBOAmet> am = amet(QStringLiteral("CR"));
    const Ref<IBOTooleping> v = salvesta(t, a, am, QStringLiteral("CR-1"), {d(2010, 1, 1), d(2010, 6, 30)});
    const QStringList pikem = rida(a, am, QStringLiteral("4CR"), QStringLiteral("CR-1"), {d(2010, 1, 1), d(2010, 9, 30)});
    const Ref<IBOAmet> teine = amet(QStringLiteral("CR2"));
    // Uses a job title of its own, so that deleting it later breaks this row and leaves the
    // correction's row intact.
    const QStringList uus = rida(a, teine, QStringLiteral("4CR"), QStringLiteral("CR-2"), {d(2011, 1, 1)});

    // Released without a save.
    {
        const Ref<IImporditavStuff> imp = kogu(ilTooleping, {pikem});
        ASSERT_EQ(imp->GetValidBOs()->GetCount(), 1);
        // Nothing is saved yet; the importer's correction already shows through the reference held
        // here. It goes back when the importer is released at the end of this block.
        EXPECT_EQ(v->GetKuni(), d(2010, 9, 30));
    }
    EXPECT_EQ(v->GetKuni(), d(2010, 6, 30));

    // A save the database refuses at its second row: the job title it names is gone meanwhile.
    const QString koik = QStringLiteral("SELECT COUNT(*) || '/' || MAX(Kuni) FROM TAB_Tooleping WHERE Tooline = %1").arg(t->GetID());
    // One version ending 2010-06-30 at this point. After the successful save it reads
    // "2/2010-09-30": the new contract has no end, and MAX passes over NULL.
    const QString enne = scalar(koik);
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, {pikem, uus});
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 2);
    const Ref<IBOTooleping> uusLeping = imp->GetValidBOs()->itemAs<IBOTooleping>(1);
    // Done after the collection, which still found the job title, so the fault shows up in the
    // save and not as an invalid row.
    exec(QStringLiteral("DELETE FROM TAB_Amet WHERE UID = %1").arg(teine->GetID()));
    LogRecorder log("wex.opf.sql");
    const QString viga = messageOf<EBOMngrError>([&] { ImportDb::salvesta(imp.get()); });
    // The refusal in Estonian; the engine's words go to the log.
    EXPECT_TRUE(viga.startsWith(QStringLiteral("Kirje viitab andmetele, mida andmebaasis enam ei ole"))) << viga.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("FOREIGN KEY"))) << log.all().toStdString();
    // The statement goes to the log, not into the message.
    EXPECT_FALSE(viga.contains(QStringLiteral("SQL:"))) << viga.toStdString();
    EXPECT_TRUE(log.all().contains(QStringLiteral("SQL: EXECUTE PROCEDURE AddOrUpdateTooleping("))) << log.all().toStdString();
    // The message describes the contract that was refused, here the second row with its deleted
    // job title.
    EXPECT_TRUE(viga.contains(QStringLiteral("\r\nEha Tamm CR, Üksus CR, Amet CR2, Koormus: "))) << viga.toStdString();
    EXPECT_TRUE(viga.contains(QStringLiteral("\r\nPrevVer: NULL"))) << viga.toStdString();
    // The correction went to the database before the refused row and is rolled back with it.
    EXPECT_EQ(scalar(koik), enne);
    EXPECT_EQ(v->GetKuni(), d(2010, 6, 30));
    // Back to ID 0 and boNew, so the next save inserts the contract instead of updating a row that
    // does not exist.
    EXPECT_EQ(uusLeping->GetID(), 0);
    EXPECT_EQ(uusLeping->GetState(), boNew);

    // Once the cause is gone the same carrier stores both rows, the correction too.
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (%1, 'Amet CR2')").arg(teine->GetID()));
    ImportDb::salvesta(imp.get());
    EXPECT_EQ(scalar(koik), QStringLiteral("2/2010-09-30"));
    EXPECT_EQ(v->GetKuni(), d(2010, 9, 30));
    EXPECT_NE(uusLeping->GetID(), 0);
}

TEST_F(ContractSave, ACancelStoresNothingAndTheStoredVersionReadsItsRow)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("CK"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("CK"));
    const Ref<IBOAmet> am = amet(QStringLiteral("CK"));
    const Ref<IBOTooleping> v = salvesta(t, a, am, QStringLiteral("CK-1"), {d(2010, 1, 1), d(2010, 6, 30)});
    // Number of versions and latest end in one text, so a single comparison shows both a new row
    // and a changed end.
    const QString koik = QStringLiteral("SELECT COUNT(*) || '/' || MAX(Kuni) FROM TAB_Tooleping WHERE Tooline = %1").arg(t->GetID());
    const QString enne = scalar(koik);
    const Ref<IImporditavStuff> imp = kogu(ilTooleping, {
        rida(a, am, QStringLiteral("4CK"), QStringLiteral("CK-1"), {d(2010, 1, 1), d(2010, 9, 30)}),
        rida(a, am, QStringLiteral("4CK"), QStringLiteral("CK-2"), {d(2011, 1, 1)}),
    });
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 2);
    const Ref<IBOTooleping> uus = imp->GetValidBOs()->itemAs<IBOTooleping>(1);

    // Cancelled after the correction of the stored version went to the database.
    TKatkestaja katkestaja(1);
    // The canceller stops after one step, between the two rows, and the save ends with an
    // exception of its own kind.
    EXPECT_EQ(messageOf<EImportKatkestatud>([&] { ImportDb::salvesta(imp.get(), &katkestaja); }), QStringLiteral("Andmeid ei imporditud!"));
    EXPECT_EQ(scalar(koik), enne);
    EXPECT_EQ(v->GetKuni(), d(2010, 6, 30));
    EXPECT_EQ(uus->GetID(), 0);

    // Without the canceller the same importer stores both rows, so the cancel left its collected
    // rows usable.
    ImportDb::salvesta(imp.get());
    EXPECT_EQ(scalar(koik), QStringLiteral("2/2010-09-30"));
    EXPECT_EQ(v->GetKuni(), d(2010, 9, 30));
}

// Compares the number of SQL statements for 5 and for 60 rows. Equal counts mean that the
// collection does not query row by row.
TEST_F(ContractSave, TheCollectionReadsInSets)
{
    auto kulu = [&](int arv, const QString& key) {
        const Ref<IBOAllyksus> a = allyksus(key);
        const Ref<IBOAmet> am = amet(key);
        Read read;
        for (int i = 0; i < arv; ++i) {
            const Ref<IBOTooline> t = tooline(key + QString::number(i));
            // Each employee has a version up to 31 December 2010 that the row continues from 1
            // January 2011, so each row needs its stored versions looked up.
            salvesta(t, a, am, key + QString::number(i), {d(2010, 1, 1), d(2010, 12, 31)});
            read.push_back(rida(a, am, TImporditavStuff::Isikukood(t), key + QString::number(i), {d(2011, 1, 1)}));
        }
        // Storing the fixtures fills caches, which would hide reads from the count.
        refreshAllCaches();
        const Ref<IImporditavStuff> imp = CreateImporter(ilTooleping);
        // Taken after the importer is made, so its creation does not count.
        const quint64 enne = lauseid();
        kogu(imp.get(), read);
        EXPECT_EQ(imp->GetValidBOs()->GetCount(), arv);
        return lauseid() - enne;
    };
    // A first collection reads what stays cached for the next (the calendar, the kinds' registers), so both
    // counts are taken after one.
    kulu(1, QStringLiteral("KW"));
    // The two keys keep the employees and contracts apart, so it does not matter which of the two
    // calls runs first.
    EXPECT_EQ(kulu(5, QStringLiteral("KA")), kulu(60, QStringLiteral("KB")));
}

}  // namespace
