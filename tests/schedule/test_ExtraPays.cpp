// Extra pays of contracts: the stored amount's rules, the month collections of a version and of a whole
// contract, and their sums by day, kind, unit and project, on a real database.

#include "schedule/BOLisatasu.h"

#include "domain/PeopleFixture.h"
#include "opf/cBOList.h"

#include <algorithm>

using wextest::messageOf;
using wextest::validationMessages;

namespace {

// Helpers that build stored test data, shared by the fixtures derived from this one. They are
// public and static because the rule table's lambdas, which stand outside any fixture, call raha
// and projekt by qualified name.
class ExtraPays : public wextest::PeopleDbTest {
public:
    // The key ends up in the kind's name, and the name shows up in an amount's Description, so the
    // expected texts below depend on this "Lisatasu " prefix.
    static Ref<IBOLisatasu> liik(const QString& key)
    {
        Ref<IBOLisatasu> l = OPFService->CreateNew<IBOLisatasu>();
        l->SetName(QStringLiteral("Lisatasu ") + key);
        l->Save();
        return l;
    }

    // Leaving kuni at EmptyDate gives a project with a start and no end date.
    static Ref<IBOProjekt> projekt(const QString& key, TDateTime alates, TDateTime kuni = EmptyDate)
    {
        Ref<IBOProjekt> p = OPFService->CreateNew<IBOProjekt>();
        p->SetName(QStringLiteral("Projekt ") + key);
        p->SetAlates(alates);
        p->SetKuni(kuni);
        p->Save();
        return p;
    }

    // A stored contract version of its own employee, unit and job title.
    static Ref<IBOTooleping> omaLeping(const QString& key, TDateTime alates = encodeDate(2009, 1, 1))
    {
        // One key names the employee, the unit and the job title, so contracts made with different
        // keys share none of the three. Tests rely on that when they add a second contract whose
        // amounts must not be counted.
        Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), alates);
        l->Save();
        return l;
    }

    // Stores one amount through the ordinary Save, so the validation rules apply and the day must
    // fall within the contract. A null unit or project is allowed and is kept as "none"; which
    // unit such an amount then counts for depends on the collection that sums it.
    static Ref<IBOLisatasuItm> tasu(IBOTooleping* l, TDateTime kuupaev, IBOLisatasu* liik, Currency summa,
                                    IBOAllyksus* allyksus = nullptr, IBOProjekt* projekt = nullptr, int minuteid = 0)
    {
        Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        t->SetTooleping(l);
        t->SetKuupaev(kuupaev);
        t->SetLisatasu(liik);
        t->SetSumma(summa);
        t->SetAllyksus(allyksus);
        t->SetProjekt(projekt);
        t->SetMinuteid(minuteid);
        t->Save();
        return t;
    }

    static Currency raha(double v) { return Currency::fromDouble(v); }

    // Comparing the ids as a vector checks the order and the number of items along with their
    // identity.
    static std::vector<TBOID> idsOf(IBOList* list)
    {
        std::vector<TBOID> ids;
        for (int i = 0; i < list->GetCount(); ++i)
            ids.push_back(list->GetItem(i)->GetID());
        return ids;
    }

    static std::vector<TBOID> idsOf(ILepinguKuuLisatasud* kuu)
    {
        std::vector<TBOID> ids;
        for (int i = 0; i < kuu->GetCount(); ++i)
            ids.push_back(kuu->GetItem(i)->GetID());
        return ids;
    }

    static Ref<ILepinguKuuLisatasud> versiooniKuu(IBOTooleping* l, quint16 aasta, quint16 kuu)
    {
        // The temporary Ref lives until the end of the full expression, so the returned interface
        // Ref takes its own hold on the object before the temporary lets go. Splitting this into a
        // raw pointer and a later Ref would lose that overlap.
        return Ref<ILepinguKuuLisatasud>(makeRef<TLepingureaKuuLisatasud>(l, aasta, kuu).get());
    }

    static Ref<ILepinguKuuLisatasud> lepinguKuu(IBOTooleping* l, quint16 aasta, quint16 kuu)
    {
        // Same construction as in versiooniKuu, but this collection spans the versions of the
        // contract, not just the one passed in.
        return Ref<ILepinguKuuLisatasud>(makeRef<TToolepinguKuuLisatasud>(l, aasta, kuu).get());
    }
};

// --- the stored amount

TEST_F(ExtraPays, AmountsSumExactlyAndRoundTripThroughTheTable)
{
    Ref<IBOTooleping> l = omaLeping(QStringLiteral("Summa"));
    Ref<IBOLisatasu> preemia = liik(QStringLiteral("Summa"));
    // A raw unit is a ten-thousandth: 102500 is 10.25 and 1 is 0.0001. The second amount would
    // vanish if any step kept only cents, so the sum 10.2501 proves that four decimals survive.
    tasu(l, d(2009, 2, 3), preemia, Currency::fromRaw(102500), nullptr, nullptr, 90);
    tasu(l, d(2009, 2, 3), preemia, Currency::fromRaw(1), nullptr, nullptr, 30);

    // The database does this sum itself, which checks the stored values apart from the code that
    // reads them back.
    EXPECT_EQ(scalar(QStringLiteral("SELECT SUM(Summa) FROM TAB_GrLisatasu WHERE Tooleping = %1").arg(l->GetID())),
              QStringLiteral("10.2501"));
    const Ref<ILepinguKuuLisatasud> kuu = versiooniKuu(l, 2009, 2);
    EXPECT_EQ(kuu->GetSumma(), Currency::fromRaw(102501));
    TLisatasuSummad summad;
    // The null second argument means no unit or project filter. Both amounts are of this kind, so
    // the minutes come to 90 + 30 = 120.
    kuu->LisatasuSummad(preemia, nullptr, summad);
    EXPECT_EQ(summad, (TLisatasuSummad{Currency::fromRaw(102501), 120}));
    // The list's one statement filled the items: none is left a reference to load one by one.
    for (int i = 0; i < kuu->GetCount(); ++i)
        EXPECT_EQ(kuu->GetItem(i)->GetState(), boData);
}

// One row of the rule table: change alters an otherwise valid amount or its contract, and messages
// lists every validation message expected, in order.
struct RuleCase {
    const char* name;
    std::function<void(IBOLisatasuItm&, IBOTooleping&)> change;
    QStringList messages;  // empty: valid
};

// Joins the database fixture with the parameter, so that GetParam and the helpers are both at hand
// in the test body.
class ExtraPayRules : public ExtraPays, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(ExtraPayRules, NothingIsStoredUnlessValid)
{
    const QString key = QStringLiteral("Reegel") + QString::fromLatin1(GetParam().name);
    Ref<IBOTooleping> l = omaLeping(key, d(2010, 1, 1));
    Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
    // The starting point is valid: an amount of 5 on 28 February 2010, under a contract that began
    // on 1 January 2010. A case therefore has to change only what it is about.
    t->SetTooleping(l);
    t->SetKuupaev(d(2010, 2, 28));
    t->SetLisatasu(liik(key));
    t->SetSumma(raha(5));
    l->Refresh();
    l->GetAlates();  // loaded, so that a case's change of the contract stays in memory
    // The change comes after all setters, otherwise they would overwrite what the case has set.
    GetParam().change(*t, *l);
    // The whole list is compared, so an extra message, a missing one or another order fails the
    // case.
    EXPECT_EQ(validationMessages(t), GetParam().messages);

    // A case may have taken the contract off the amount. Such a row would be stored with a null
    // Tooleping, and a count by the contract's id would give 0 even if it had been saved, so the
    // query looks for nulls instead.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TAB_GrLisatasu WHERE Tooleping %1")
                              .arg(t->GetTooleping() ? QStringLiteral("= %1").arg(l->GetID()) : QStringLiteral("IS NULL"));
    if (GetParam().messages.isEmpty()) {
        t->Save();
        EXPECT_EQ(scalar(count), QStringLiteral("1"));
    } else {
        const QString message = messageOf<EBOValidateError>([&] { t->Save(); });
        // Only the start of the exception's text is compared, with the first message; the full
        // list was checked above.
        EXPECT_TRUE(message.startsWith(GetParam().messages.first())) << message.toStdString();
        EXPECT_EQ(scalar(count), QStringLiteral("0"));
    }
}

// Each name becomes part of the test's name and of the key for its data, so it must be unique and
// consist of letters and digits. An empty message list marks a case that must be stored.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtraPayRules,
    ::testing::Values(
        RuleCase{"Korras", [](IBOLisatasuItm&, IBOTooleping&) {}, {}},
        RuleCase{"NullJaMiinus", [](IBOLisatasuItm& item, IBOTooleping&) { item.SetSumma(ExtraPays::raha(-3)); item.SetMinuteid(-60); }, {}},
        RuleCase{"KoikPuudu",
                 [](IBOLisatasuItm& item, IBOTooleping&) {
                     // With contract, kind and day all missing, exactly three messages are
                     // expected: the checks that need a contract and a day, such as the contract's
                     // validity, add none of their own.
                     item.SetTooleping(nullptr);
                     item.SetLisatasu(nullptr);
                     item.SetKuupaev(EmptyDate);
                 },
                 {QStringLiteral("\"Tooleping\" ei tohi olla väärtustamata"), QStringLiteral("\"Lisatasu\" ei tohi olla väärtustamata"),
                  QStringLiteral("\"Kuupaev\" ei tohi olla väärtustamata")}},
        RuleCase{"EnneLepingut", [](IBOLisatasuItm& item, IBOTooleping&) { item.SetKuupaev(encodeDate(2009, 12, 31)); },
                 {QStringLiteral("Tööleping ei kehti antud kuupäeval")}},
        RuleCase{"Vaeteenistus",
                 [](IBOLisatasuItm&, IBOTooleping& l) { l.SetNormHLiik(nhlArmees); },
                 {QStringLiteral("Väeteenistuses olijatele ei saa lisatasu maksta!")}},
        RuleCase{"ProjektHiljem",
                 [](IBOLisatasuItm& item, IBOTooleping&) { item.SetProjekt(ExtraPays::projekt(QStringLiteral("Märts"), encodeDate(2010, 3, 1))); },
                 {QStringLiteral("Projekt ei ole antud kuupäeval (28.02.2010) aktiivne!")}},
        RuleCase{"ProjektKestab",
                 [](IBOLisatasuItm& item, IBOTooleping&) {
                     // The project ends on the very day of the amount, 28 February, and the amount
                     // is valid: the end date is inclusive.
                     item.SetProjekt(ExtraPays::projekt(QStringLiteral("Veebruar"), encodeDate(2010, 2, 1), encodeDate(2010, 2, 28)));
                 },
                 {}}),
    [](const ::testing::TestParamInfo<RuleCase>& i) { return std::string(i.param.name); });

// An amount is no larger (either way) than a million of them can sum to: 99,999,999.99 is stored, a cent more
// (or a trillion) is refused naming the range, and nothing is stored.
TEST_F(ExtraPays, AmountsTheSumsCannotHoldAreRefused)
{
    Ref<IBOTooleping> l = omaLeping(QStringLiteral("Triljon"), d(2010, 1, 1));
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TAB_GrLisatasu WHERE Tooleping = %1").arg(l->GetID());
    const Currency piir = TBaseLisatasuItem::MaxSumma;
    const Ref<IBOLisatasu> tasuliik = liik(QStringLiteral("Triljon"));
    // A raw 100 is 0.01, so the last two values lie one cent beyond the limit on either side. The
    // lower limit is written as zero minus the upper one.
    for (const Currency summa : {Currency::fromDouble(1e12), piir + Currency::fromRaw(100), Currency() - piir - Currency::fromRaw(100)}) {
        Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        t->SetTooleping(l);
        t->SetKuupaev(d(2010, 2, 28));
        t->SetLisatasu(tasuliik);
        t->SetSumma(summa);
        // The message names the refused amount, then the lower and the upper limit, each as
        // two-decimal text. Trimming leaves whitespace around the message out of the comparison.
        EXPECT_EQ(messageOf<EBOValidateError>([&] { t->Save(); }).trimmed(),
                  QStringLiteral("Lisatasu summa: ")
                      + valueOutOfRangeMessage(summa.twoDecimalText(), (Currency() - piir).twoDecimalText(), piir.twoDecimalText()));
        // The refused amounts are tried before the accepted ones, so the count must still be zero
        // after each of them.
        EXPECT_EQ(scalar(count), QStringLiteral("0"));
    }
    // Both limits themselves are accepted, which makes the range inclusive and brings the final
    // count to 2.
    for (const Currency summa : {piir, Currency() - piir}) {
        Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        t->SetTooleping(l);
        t->SetKuupaev(d(2010, 2, 28));
        t->SetLisatasu(tasuliik);
        t->SetSumma(summa);
        t->Save();
    }
    EXPECT_EQ(scalar(count), QStringLiteral("2"));
    // The separators are removed so that only the digits are compared: 99,999,999.99 becomes
    // 9999999999.
    EXPECT_EQ(piir.twoDecimalText().remove(u',').remove(u'.'), QStringLiteral("9999999999"));
}

TEST_F(ExtraPays, AssignCopiesTheAmountButNotItsContractOrDay)
{
    Ref<IBOTooleping> l = omaLeping(QStringLiteral("Koopia"));
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("KoopiaMujal"));
    Ref<IBOLisatasuItm> allikas = tasu(l, d(2009, 4, 2), liik(QStringLiteral("Koopia")), raha(12.5), a, nullptr, 45);

    // The target differs from the source in contract, day, kind, unit, amount and minutes, so
    // every check below can tell a copied value from one that was kept.
    Ref<IBOTooleping> teine = omaLeping(QStringLiteral("KoopiaTeine"));
    Ref<IBOLisatasuItm> t = tasu(teine, d(2009, 5, 6), liik(QStringLiteral("KoopiaVana")), raha(1));
    t->Assign(allikas);
    EXPECT_EQ(t->GetState(), boData);  // copied without a change mark
    EXPECT_EQ(t->GetLisatasu()->GetID(), allikas->GetLisatasu()->GetID());
    EXPECT_EQ(t->GetAllyksus()->GetID(), a->GetID());
    EXPECT_EQ(t->GetSumma(), raha(12.5));
    EXPECT_EQ(t->GetMinuteid(), 45);
    EXPECT_EQ(t->GetTooleping()->GetID(), teine->GetID());
    EXPECT_EQ(t->GetKuupaev(), d(2009, 5, 6));
    EXPECT_EQ(t->Description(), QStringLiteral("Lisatasu Koopia 12,50"));

    // Assign takes only a source of a kind it knows; a unit is refused with an error that names
    // the method.
    EXPECT_EQ(messageOf<EBOError>([&] { t->Assign(a); }), QStringLiteral("Method TBOLisatasuItm.Assign is not implemented"));
}

TEST_F(ExtraPays, TheDescriptionRoundsAHalfCentUp)
{
    const QString key = QStringLiteral("PoolSenti");
    // Raw 10050 is 1.0050, exactly half a cent above 1.00. Rounding half to even would give 1.00,
    // so the expected 1.01 pins down rounding upwards.
    Ref<IBOLisatasuItm> t = tasu(omaLeping(key), d(2009, 4, 2), liik(key), Currency::fromRaw(10050));
    EXPECT_EQ(t->Description(), QStringLiteral("Lisatasu PoolSenti 1") + DecimalSeparator() + QStringLiteral("01"));
}

TEST_F(ExtraPays, MatchesByKindUnitProjectAndContractWithNoneMatchingANewObject)
{
    Ref<IBOTooleping> l = omaLeping(QStringLiteral("Sobib"));
    Ref<IBOLisatasu> preemia = liik(QStringLiteral("Sobib"));
    Ref<IBOAllyksus> a = allyksus(QStringLiteral("SobibMujal"));
    // The amount is charged to a unit other than its contract's and has no project; the checks on
    // units and projects below depend on both.
    Ref<IBOLisatasuItm> t = tasu(l, d(2009, 4, 2), preemia, raha(1), a);

    EXPECT_TRUE(t->Matches(preemia));
    EXPECT_FALSE(t->Matches(liik(QStringLiteral("SobibTeine"))));
    EXPECT_TRUE(t->Matches(a));
    // Matches looks at the amount's own unit, so the contract's unit does not match when the
    // amount is charged elsewhere.
    EXPECT_FALSE(t->Matches(l->GetAllyksys()));
    EXPECT_TRUE(t->Matches(l));
    EXPECT_FALSE(t->Matches(omaLeping(QStringLiteral("SobibTeine"))));
    // An object that was never stored stands for "none": a new project matches because this amount
    // has no project, while the stored project on the next line does not.
    EXPECT_TRUE(t->Matches(OPFService->CreateNew<IBOProjekt>()));
    EXPECT_FALSE(t->Matches(projekt(QStringLiteral("Sobib"), d(2009, 1, 1))));
    // A job title is no property of an amount. Matches answers false for it, whereas LisatasuSumma
    // raises an error for a filter of a type it does not handle.
    EXPECT_FALSE(t->Matches(amet(QStringLiteral("SobibAmet"))));
}

// --- the month of one version

TEST_F(ExtraPays, TheMonthFilterNamesTheVersionAndTheMonthsDays)
{
    // The filter text uses nothing of the contract but its id, so a fixed id lets the expected
    // text be written out in full.
    const Ref<IBOTooleping> l12 = OPFService->Get<IBOTooleping>(12);
    EXPECT_EQ(TLepingureaKuuLisatasud::KuuFilter(l12, 2009, 2),
              QStringLiteral("([Tooleping] = 12)AND([Kuupaev] BETWEEN '2009-02-01' AND '2009-02-28')"));
    // 2008 is a leap year, so the last day has to come from the calendar: 29 here, against 28 for
    // 2009.
    EXPECT_EQ(TLepingureaKuuLisatasud::KuuFilter(l12, 2008, 2),
              QStringLiteral("([Tooleping] = 12)AND([Kuupaev] BETWEEN '2008-02-01' AND '2008-02-29')"));
}

TEST_F(ExtraPays, AMonthHoldsItsOwnDaysOnlyInDateOrder)
{
    Ref<IBOTooleping> l = omaLeping(QStringLiteral("Kuu"), d(2008, 1, 1));
    Ref<IBOLisatasu> preemia = liik(QStringLiteral("Kuu"));
    // These two amounts lie one day outside February 2008 on either side and catch a range that is
    // too wide.
    tasu(l, d(2008, 1, 31), preemia, raha(1));
    tasu(l, d(2008, 3, 1), preemia, raha(2));
    // The 29th is stored before the 1st, so the expected order can only come from sorting by date,
    // not from the order of storing.
    const TBOID liigpaev = tasu(l, d(2008, 2, 29), preemia, raha(3))->GetID();
    const TBOID esimene = tasu(l, d(2008, 2, 1), preemia, raha(4))->GetID();
    tasu(omaLeping(QStringLiteral("KuuTeine"), d(2008, 1, 1)), d(2008, 2, 10), preemia, raha(5));

    const Ref<ILepinguKuuLisatasud> kuu = versiooniKuu(l, 2008, 2);
    EXPECT_EQ(idsOf(kuu), (std::vector<TBOID>{esimene, liigpaev}));
    EXPECT_EQ(kuu->GetKuupaevad(), (TDateArray{d(2008, 2, 1), d(2008, 2, 29)}));
    EXPECT_EQ(idsOf(kuu->GetPaevaLisatasud(29)), std::vector<TBOID>{liigpaev});
    // A day that exists but has no amounts gives an empty list; a day the month does not have,
    // such as 30 February, raises an error.
    EXPECT_EQ(kuu->GetPaevaLisatasud(28)->GetCount(), 0);
    EXPECT_EQ(messageOf<EConvertError>([&] { kuu->GetPaevaLisatasud(30); }), QStringLiteral("Vigane kuupäev (30.2.2008)"));
}

TEST_F(ExtraPays, AnEmptyMonthGivesZerosAndEmptyLists)
{
    const Ref<ILepinguKuuLisatasud> kuu = versiooniKuu(omaLeping(QStringLiteral("Tyhi")), 2009, 6);
    EXPECT_EQ(kuu->GetCount(), 0);
    EXPECT_EQ(kuu->GetSumma(), Currency());
    EXPECT_EQ(kuu->GetAllyksused()->GetCount(), 0);
    EXPECT_EQ(kuu->GetProjektid()->GetCount(), 0);
    EXPECT_EQ(kuu->GetTasuliigid()->GetCount(), 0);
    EXPECT_TRUE(kuu->GetKuupaevad().isEmpty());
    // Filled with 9 and 9 beforehand, to show that the call replaces what the caller passes in and
    // does not add to it.
    TLisatasuSummad summad{raha(9), 9};
    kuu->LisatasuSummad(nullptr, nullptr, summad);
    EXPECT_EQ(summad, TLisatasuSummad());
    kuu->GetFiltriSummad({}, EmptyDate, summad);
    EXPECT_EQ(summad, TLisatasuSummad());
}

// One contract in unit A with an amount of its own unit, one charged to A and one charged to B, on two
// kinds, a project and two days.
class ExtraPaySums : public ExtraPays {
protected:
    void SetUp() override
    {
        // A new number for every test keeps the names of units, kinds and employees distinct when
        // SetUp runs again.
        const QString key = QStringLiteral("Summad%1").arg(++s_seq);
        a = allyksus(key + u'A');
        b = allyksus(key + u'B');
        l = leping(tooline(key), a, amet(key), d(2009, 1, 1));
        l->Save();
        preemia = liik(key + QStringLiteral("P"));
        ohtu = liik(key + QStringLiteral("O"));
        p = projekt(key, d(2009, 1, 1));
        // The amounts 10.25, 0.0001 and 7 give a different sum for every combination, and so do
        // the minutes 60, 15 and 30. A wrong total thus shows which rows were counted; keep this
        // property when changing the numbers.
        omaYksus = tasu(l, d(2009, 3, 2), preemia, raha(10.25), nullptr, p, 60);
        yksusA = tasu(l, d(2009, 3, 2), ohtu, raha(0.0001), a, nullptr, 15);
        yksusB = tasu(l, d(2009, 3, 9), preemia, raha(7), b, p, 30);
    }

    static inline int s_seq = 0;
    Ref<IBOAllyksus> a, b;
    Ref<IBOTooleping> l;
    Ref<IBOLisatasu> preemia, ohtu;
    Ref<IBOProjekt> p;
    Ref<IBOLisatasuItm> omaYksus, yksusA, yksusB;
};

TEST_F(ExtraPaySums, AUnitFilterCountsAnAmountWithoutUnitForItsContractsUnit)
{
    // The contract has a single version, so the version's month and the contract's month must give
    // the same sums.
    for (const Ref<ILepinguKuuLisatasud>& kuu : {versiooniKuu(l, 2009, 3), lepinguKuu(l, 2009, 3)}) {
        // The 10.25 has no unit and falls to A through its contract; with the 0.0001 charged to A
        // directly this makes 10.2501. The amount charged to B is left out although its contract
        // belongs to A.
        EXPECT_EQ(kuu->LisatasuSumma(nullptr, a), raha(10.2501));
        EXPECT_EQ(kuu->LisatasuSumma(nullptr, b), raha(7));
        EXPECT_EQ(kuu->LisatasuSumma(preemia, a), raha(10.25));
        EXPECT_EQ(kuu->LisatasuSumma(preemia, p), raha(17.25));
        // The only amount of this kind has no project, so the kind and project filters together
        // leave nothing.
        EXPECT_EQ(kuu->LisatasuSumma(ohtu, p), Currency());
        EXPECT_EQ(kuu->LisatasuSumma(preemia), raha(17.25));
        EXPECT_EQ(kuu->LisatasuSumma(nullptr), raha(17.2501));
        TLisatasuSummad summad;
        kuu->LisatasuSummad(nullptr, a, summad);
        EXPECT_EQ(summad, (TLisatasuSummad{raha(10.2501), 75}));
    }
}

// The base collection, as the typical days use it: only an amount's own unit counts.
class TTestLisatasud : public TBaseLisatasudeList {
public:
    // Takes over the vector of references, so the amounts live at least as long as the list does.
    explicit TTestLisatasud(std::vector<Ref<IBaseLisatasuItem>> items) : m_items(std::move(items)) {}
    QUuid GetBOGUID() override { return IBOLisatasuItm::iid(); }
    // A bad index throws: at() checks the upper bound, and a negative index turns into a huge
    // unsigned value that fails the same check.
    Ref<IBaseLisatasuItem> GetBaseItem(int index) override { return m_items.at(static_cast<size_t>(index)); }
    int GetCount() override { return static_cast<int>(m_items.size()); }

private:
    std::vector<Ref<IBaseLisatasuItem>> m_items;
};

TEST_F(ExtraPaySums, TheBaseCollectionCountsOnlyAnAmountsOwnUnit)
{
    const Ref<TTestLisatasud> list = makeRef<TTestLisatasud>(
        std::vector<Ref<IBaseLisatasuItem>>{omaYksus.get(), yksusA.get(), yksusB.get()});
    // Same rows as in the test above, but the 10.25 without a unit is not counted for A here,
    // which leaves 0.0001 where the month collections give 10.2501.
    EXPECT_EQ(list->LisatasuSumma(nullptr, a), raha(0.0001));
    EXPECT_EQ(list->LisatasuSumma(nullptr, b), raha(7));
    EXPECT_EQ(list->LisatasuSumma(nullptr, p), raha(17.25));
    EXPECT_EQ(list->GetSumma(), raha(17.2501));
}

TEST_F(ExtraPaySums, AFilterThatIsNeitherUnitNorProjectIsRefusedBeforeSumming)
{
    const Ref<ILepinguKuuLisatasud> kuu = versiooniKuu(l, 2009, 3);
    // A kind is accepted as the first argument but not as the second, which takes a unit or a
    // project. The error names the type of the object that was passed.
    EXPECT_EQ(messageOf<EBOError>([&] { kuu->LisatasuSumma(nullptr, preemia); }), QStringLiteral("Tundmatu filtri liik: Lisatasu"));
    TLisatasuSummad summad{raha(1), 1};
    EXPECT_EQ(messageOf<EBOError>([&] { kuu->LisatasuSummad(nullptr, l, summad); }), QStringLiteral("Tundmatu filtri liik: Tööleping"));
}

TEST_F(ExtraPaySums, DaySumsAndFilterSums)
{
    const Ref<ILepinguKuuLisatasud> kuu = versiooniKuu(l, 2009, 3);
    EXPECT_EQ(kuu->PaevaSumma(nullptr, d(2009, 3, 2)), raha(10.2501));
    // A new project filters nothing here, just like null. This differs from Matches, where it
    // would select only amounts without a project and give 0.0001.
    EXPECT_EQ(kuu->PaevaSumma(OPFService->CreateNew<IBOProjekt>(), d(2009, 3, 2)), raha(10.2501));
    EXPECT_EQ(kuu->PaevaSumma(p, d(2009, 3, 2)), raha(10.25));
    // A unit raises no error in a day's sum but selects nothing, even though 0.0001 is charged to
    // A on that day.
    EXPECT_EQ(kuu->PaevaSumma(a, d(2009, 3, 2)), Currency());
    EXPECT_EQ(kuu->PaevaSumma(nullptr, d(2009, 3, 3)), Currency());

    // An empty filter list and an empty date both mean no restriction, so this is the month's full
    // sum.
    EXPECT_EQ(kuu->GetFiltriSumma({}, EmptyDate), kuu->GetSumma());
    EXPECT_EQ(kuu->GetFiltriSumma({preemia.get()}, EmptyDate), raha(17.25));
    // All filters must match at once: the kind alone gives 17.25, and adding unit B leaves only
    // the 7.
    EXPECT_EQ(kuu->GetFiltriSumma({preemia.get(), b.get()}, EmptyDate), raha(7));
    // The contract matches all three amounts, the project leaves 10.25 and 7, and the day leaves
    // 10.25.
    EXPECT_EQ(kuu->GetFiltriSumma({l.get(), p.get()}, d(2009, 3, 2)), raha(10.25));
    // An amount without unit matches only a new unit: no contract fallback here.
    EXPECT_EQ(kuu->GetFiltriSumma({OPFService->CreateNew<IBOAllyksus>()}, EmptyDate), raha(10.25));
    TLisatasuSummad summad;
    kuu->GetFiltriSummad({p.get()}, EmptyDate, summad);
    EXPECT_EQ(summad, (TLisatasuSummad{raha(17.25), 90}));
}

TEST_F(ExtraPaySums, UnitsProjectsAndKindsOnceEachInFirstSeenOrder)
{
    // Repeats unit B and the second kind on a later day, so that a list without duplicate removal
    // would come out longer than expected.
    tasu(l, d(2009, 3, 20), ohtu, raha(1), b);
    const Ref<ILepinguKuuLisatasud> kuu = versiooniKuu(l, 2009, 3);
    EXPECT_EQ(idsOf(kuu->GetAllyksused()), (std::vector<TBOID>{a->GetID(), b->GetID()}));
    EXPECT_EQ(idsOf(kuu->GetProjektid()), std::vector<TBOID>{p->GetID()});
    // Both kinds occur on 2 March, so this order also needs amounts of the same day to come in the
    // order they were stored.
    EXPECT_EQ(idsOf(kuu->GetTasuliigid()), (std::vector<TBOID>{preemia->GetID(), ohtu->GetID()}));
}

TEST_F(ExtraPaySums, TheVersionKeepsTheMonthLastAskedFor)
{
    const Ref<ILepinguKuuLisatasud> marts = l->GetKuuLisatasud(2009, 3);
    // Asking again for the same month returns the very same object.
    EXPECT_EQ(marts.get(), l->GetKuuLisatasud(2009, 3).get());
    EXPECT_EQ(marts->GetSumma(), raha(17.2501));
    const Ref<ILepinguKuuLisatasud> aprill = l->GetKuuLisatasud(2009, 4);
    EXPECT_NE(marts.get(), aprill.get());
    EXPECT_EQ(aprill->GetCount(), 0);
    // April has taken the place of March, so March is built anew. The reference held in marts
    // keeps the old object alive, so the new one cannot land on its address and make this
    // comparison fail by chance.
    EXPECT_NE(marts.get(), l->GetKuuLisatasud(2009, 3).get());

    // A refreshed version reads its month again.
    const Ref<ILepinguKuuLisatasud> enne = l->GetKuuLisatasud(2009, 3);
    tasu(l, d(2009, 3, 31), ohtu, raha(1));
    l->Refresh();
    const Ref<ILepinguKuuLisatasud> parast = l->GetKuuLisatasud(2009, 3);
    // The old collection was not asked for anything before the new amount was stored, yet it still
    // gives the old sum: its rows were read by the time it was handed out. Only the one fetched
    // after Refresh includes the extra 1.
    EXPECT_EQ(enne->GetSumma(), raha(17.2501));
    EXPECT_EQ(parast->GetSumma(), raha(18.2501));
}

TEST_F(ExtraPays, ASetLoadHandsEveryVersionItsMonthAtOnce)
{
    Ref<IBOLisatasu> preemia = liik(QStringLiteral("Hulk"));
    const Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), true);
    std::vector<std::vector<TBOID>> oodatud;
    for (int i = 0; i < 3; ++i) {
        Ref<IBOTooleping> l = omaLeping(QStringLiteral("Hulk%1").arg(i));
        std::vector<TBOID> ids;
        // Contract i gets i amounts on descending days: contract 2 gets 9 May and then 8 May. The
        // ids are therefore reversed below to match the date order of the collection.
        for (int paev = 1; paev <= i; ++paev)  // the first contract has none
            ids.push_back(tasu(l, d(2009, 5, 10 - paev), preemia, raha(paev))->GetID());
        // An amount in the following month, which loading May must leave out.
        tasu(l, d(2009, 6, 1), preemia, raha(100));
        std::reverse(ids.begin(), ids.end());
        oodatud.push_back(ids);
        lepingud->Add(l);
    }
    lepingud->Add(OPFService->CreateNew<IBOTooleping>());  // not stored: nothing to read

    LaeKuuLisatasud(lepingud, 2009, 5);
    // What was read is what the versions keep: rows removed since are still there, nothing is read again.
    exec(QStringLiteral("DELETE FROM TAB_GrLisatasu WHERE Lisatasu = %1").arg(preemia->GetID()));
    // The amounts are gone from the table by now, so any version that read its month again would
    // come back empty and fail the comparison.
    for (int i = 0; i < 3; ++i) {
        const Ref<ILepinguKuuLisatasud> kuu = lepingud->itemAs<IBOTooleping>(i)->GetKuuLisatasud(2009, 5);
        EXPECT_EQ(idsOf(kuu), oodatud[static_cast<size_t>(i)]);
        for (int j = 0; j < kuu->GetCount(); ++j)
            EXPECT_EQ(kuu->GetItem(j)->GetState(), boData);
    }
    // June was not part of the load, so asking for it reads the table, where its amount has been
    // deleted. A count of 1 would mean that June had been loaded too.
    EXPECT_EQ(lepingud->itemAs<IBOTooleping>(2)->GetKuuLisatasud(2009, 6)->GetCount(), 0);
}

// --- a contract's month over its versions

// Two versions of one contract: the first from 1 January 2009, the second from teiseAlates on.
class ContractVersions : public ExtraPays {
protected:
    // The first version has to be stored before the second can name it as its predecessor. Storing
    // the second ends the first on the day before teiseAlates, but v1 in memory may not show it
    // yet, so tests call loeUuesti before using v1's end.
    void versioonid(const QString& key, TDateTime teiseAlates)
    {
        t = tooline(key);
        Ref<IBOAllyksus> a = allyksus(key);
        Ref<IBOAmet> am = amet(key);
        v1 = leping(t, a, am, d(2009, 1, 1));
        v1->Save();
        v2 = leping(t, a, am, teiseAlates);
        v2->SetEelmineVersioon(v1);
        v2->Save();
        preemia = liik(key);
    }
    // The first version's end as the database now has it.
    void loeUuesti()
    {
        t->Refresh();
        v1->Refresh();
    }

    Ref<IBOTooline> t;
    Ref<IBOTooleping> v1, v2;
    Ref<IBOLisatasu> preemia;
};

TEST_F(ContractVersions, AContractsMonthJoinsTheVersionsValidInIt)
{
    versioonid(QStringLiteral("Versioonid"), d(2009, 3, 15));
    loeUuesti();
    // The tests below rely on this end date, so the test stops here if saving the second version
    // did not set it.
    ASSERT_EQ(v1->GetKuni(), d(2009, 3, 14));
    const TBOID esimese = tasu(v1, d(2009, 3, 10), preemia, raha(1))->GetID();
    const TBOID teise = tasu(v2, d(2009, 3, 15), preemia, raha(2))->GetID();
    const TBOID aprillis = tasu(v2, d(2009, 4, 1), preemia, raha(4))->GetID();

    // The month must hold the same amounts whichever version it is asked from, so versions are
    // looked up both backwards and forwards.
    for (IBOTooleping* alates : {v1.get(), v2.get()}) {
        const Ref<ILepinguKuuLisatasud> marts = lepinguKuu(alates, 2009, 3);
        EXPECT_EQ(idsOf(marts), (std::vector<TBOID>{esimese, teise}));
        // The collection reports the version it was asked from, not the one that its amounts
        // belong to.
        EXPECT_EQ(marts->GetTooleping().get(), alates);
        EXPECT_EQ(marts->GetSumma(), raha(3));
    }
    EXPECT_EQ(idsOf(lepinguKuu(v2, 2009, 4)), std::vector<TBOID>{aprillis});
    // The first version ended in March, yet April asked from it still finds the amount of its
    // successor.
    EXPECT_EQ(idsOf(lepinguKuu(v1, 2009, 4)), std::vector<TBOID>{aprillis});
}

TEST_F(ContractVersions, TheWalkBackPassesAPreviousVersionThatEndsBeforeTheMonth)
{
    versioonid(QStringLiteral("Vahe"), d(2009, 3, 15));
    // Written straight to the table to open a gap between the versions: the first now ends on 31
    // January, while the second still starts on 15 March. The objects know nothing of this until
    // they are refreshed.
    exec(QStringLiteral("UPDATE TAB_Tooleping SET Kuni = '2009-01-31' WHERE UID = %1").arg(v1->GetID()));
    loeUuesti();
    tasu(v1, d(2009, 1, 20), preemia, raha(1));
    const TBOID marts = tasu(v2, d(2009, 3, 20), preemia, raha(2))->GetID();

    // The first version ended before March, so the collection holds only the amount of the second.
    EXPECT_EQ(idsOf(lepinguKuu(v2, 2009, 3)), std::vector<TBOID>{marts});
    // February lies wholly in the gap, where neither version is valid, and gives an empty month,
    // not an error.
    EXPECT_EQ(lepinguKuu(v2, 2009, 2)->GetCount(), 0);
}

}  // namespace
