// The importer kinds, the ignore marks and the carrier's list, the register and employee importers with their
// duplicate rules, shifts, pay types, activity types, projects and the shared lookups, against a real database.

#include "ImportFixture.h"

#include "domain/BOImpPuudumine.h"
#include "domain/BOImpUkseLogItm.h"
#include "exchange/cImpRegister.h"
#include "exchange/cImpTooline.h"
#include "opf/fb/Win1252.h"
#include "schedule/BOLisatasu.h"
#include "domain/BOCalcParams.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Reaches the members that the interface does not offer to these tests, such as the error texts of
// invalid rows and the StrTo lookups. The importer handed in must really be a TImporditavStuff:
// the result of the cast is dereferenced without a check.
TImporditavStuff& baas(IImporditavStuff* imp)
{
    return *dynamic_cast<TImporditavStuff*>(imp);
}

// --- kinds

class ImportKinds : public ImportDb {};

TEST_F(ImportKinds, EveryKindHasItsImporterFieldsAndTypes)
{
    // A new field in an importer changes both its count and its list of types here, since the
    // order of the types is the order of the columns in a read row.
    const struct {
        int liik;
        QUuid tyyp;
        int valju;
        std::vector<TImportFieldType> tyybid;  // the first fields'
    } cases[] = {
        {ilAllyksus, IBOAllyksus::iid(), 2, {iftText, iftText}},
        {ilOsakond, IBOOsakond::iid(), 2, {iftText, iftText}},
        {ilAmet, IBOAmet::iid(), 2, {iftText, iftText}},
        {ilTootaja, IBOTooline::iid(), 4, {iftText, iftText, iftText, iftText}},
        {ilTooleping, IBOTooleping::iid(), 14,
         {iftReference, iftReference, iftDecimal, iftDate, iftDate, iftReference, iftInteger, iftInteger, iftReference,
          iftInteger, iftInteger, iftText, iftText, iftText}},
        {ilTooliik, IBOTooLiik::iid(), 3, {iftText, iftBoolean, iftBoolean}},
        {ilVahetus, IBOVahetus::iid(), 5, {iftText, iftText, iftTime, iftTime, iftText}},
        {ilAnalKood, IBOAnalyytikakood::iid(), 2, {iftText, iftText}},
        {ilLisaTLiik, IBOLisatasu::iid(), 2, {iftText, iftText}},
        {ilTasuliik, IBOTasuliik::iid(), 3, {iftText, iftText, iftBoolean}},
        {ilLisatasu, IBOLisatasuItm::iid(), 8, {iftText, iftText, iftDate, iftText, iftDecimal, iftInteger, iftText, iftText}},
        {ilPuudumine, IBOImportPuudumine::iid(), 6, {iftText, iftText, iftInteger, iftDate, iftDate, iftText}},
        {ilProjekt, IBOProjekt::iid(), 6, {iftText, iftText, iftText, iftDecimal, iftDate, iftDate}},
        {ilUkseSLogi, IBOImportUkseLogItem::iid(), 3, {iftText, iftText, iftDateTime}},
    };
    for (const auto& c : cases) {
        const Ref<IImporditavStuff> imp = CreateImporter(c.liik);
        ASSERT_TRUE(imp) << c.liik;
        EXPECT_EQ(imp->GetBOGUID(), c.tyyp) << c.liik;
        EXPECT_EQ(imp->GetFieldCount(), c.valju) << c.liik;
        EXPECT_EQ(imp->GetFieldNames().size(), c.valju) << c.liik;
        for (size_t i = 0; i < c.tyybid.size(); ++i)
            EXPECT_EQ(imp->GetFieldType(int(i)), c.tyybid[i]) << c.liik << " field " << i;
        // The count is one past the last index, for example 2 for units with fields 0 and 1.
        // Asking for the type there gives text and does not throw.
        EXPECT_EQ(imp->GetFieldType(c.valju), iftText) << c.liik;
    }
    // Numbers that belong to no kind give an empty Ref, so a caller has to test the result before
    // using it.
    for (int liik : {0, 15, -1, 255})
        EXPECT_FALSE(CreateImporter(liik)) << liik;
    EXPECT_EQ(CreateImporter(ilTooleping)->GetFieldNames().first(), QStringLiteral("Allüksus"));
    EXPECT_EQ(CreateImporter(ilTooleping)->GetFieldNames().last(), QStringLiteral("Tabelinumber"));
    EXPECT_EQ(CreateImporter(ilTasuliik)->GetFieldNames().last(), QStringLiteral("Ei lähe perioodi ületundide arvestusse"));
}

TEST_F(ImportKinds, TheKindsListHasFourteenLines)
{
    std::vector<TImpordiLiigiRida> read;
    EXPECT_EQ(GetImportItems(read), 14);
    EXPECT_EQ(read.front().nimi, QStringLiteral("Allüksused"));
    EXPECT_EQ(read.front().liik, ilAllyksus);
    EXPECT_EQ(read[3].nimi, QStringLiteral("Töölised"));
    EXPECT_EQ(read[3].liik, ilTootaja);
    EXPECT_EQ(read.back().nimi, QStringLiteral("Uksesüsteemi logi"));
    EXPECT_EQ(read.back().liik, ilUkseSLogi);
    // A second call with the same vector adds to it instead of replacing its content, and the
    // result is the size of the whole vector: 14 + 14 = 28. A caller that wants just the list must
    // pass an empty vector.
    EXPECT_EQ(GetImportItems(read), 28);
    EXPECT_EQ(ImpordiLiigiNimed().value(ilPuudumine), QStringLiteral("ilPuudumine"));
    EXPECT_EQ(ImpordiLiigiKuvanimi(ilUnknown), QString());
}

TEST_F(ImportKinds, HeadersNameTheirFields)
{
    // The expected number is the index of the field that a column header stands for, or -1 when
    // the importer does not know the header. The same word can mean different fields by kind:
    // "jaoskond" is field 8 of a contract but field 0 of a department.
    const struct {
        int liik;
        const char* pais;
        int vali;
    } cases[] = {
        {ilTooleping, "ALLÜKSUS", 0},     {ilTooleping, "alluksus", 0},     {ilTooleping, "koefitsent", 2},
        {ilTooleping, "Tööl Alates", 3},  {ilTooleping, "tööl kuni", 4},    {ilTooleping, "ylehp", 7},
        {ilTooleping, "jaoskond", 8},     {ilTooleping, "thliik", 11},      {ilTooleping, "tlkood", 12},
        {ilTooleping, "kood", 13},        {ilTooleping, "nimi", -1},        {ilAllyksus, "Allüksus", 0},
        {ilAllyksus, "allüksuse kood", 1}, {ilAllyksus, "yksuse_id", 1},    {ilAllyksus, "uksuse kood", 1},
        {ilOsakond, "jaoskond", 0},       {ilOsakond, "JAOSK_ID", 1},       {ilOsakond, "nimetus", -1},
        {ilAmet, "amet_id", 1},           {ilAnalKood, "analyytika", 0},    {ilLisaTLiik, "lisatasu_kood", 1},
        {ilTootaja, "tabn", 2},           {ilTootaja, "isikukood", 3},      {ilTooliik, "liik", 0},
        {ilTooliik, "normh", 1},          {ilTooliik, "TooH", 2},           {ilVahetus, "lõpp", 3},
        {ilVahetus, "pikkus", 4},         {ilVahetus, "algus", 2},          {ilTasuliik, "yleHtasuliik", 2},
        {ilLisatasu, "tooaeg", 5},        {ilPuudumine, "op", 5},           {ilProjekt, "projekt", 2},
        {ilUkseSLogi, "aeg", 2},          {ilUkseSLogi, "hetk", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CreateImporter(c.liik)->IsHeaderElement(QString::fromUtf8(c.pais)), c.vali) << c.liik << " " << c.pais;
    // A coded register with no headers of its own takes the common ones.
    const Ref<TImpordiRegisterEx> r = makeRef<TImpordiRegisterEx>(IBOAmet::iid(), QStringLiteral("  "), QString());
    // The name headers were given as blanks and the code headers as an empty text, and both count
    // as not given. The common headers then apply, again without regard to case: the name is field
    // 0 and the code field 1.
    EXPECT_EQ(r->IsHeaderElement(QStringLiteral("NIMETUS")), 0);
    EXPECT_EQ(r->IsHeaderElement(QStringLiteral("kood")), 1);
}

// --- marks and the carrier

class ImportMarks : public ImportDb {};

TEST_F(ImportMarks, MarksSizeWithTheListsAndStayForTheNextRun)
{
    // Six rows cover the three outcomes: K1, K2 and K4 are valid, the row without a card and K3
    // are invalid, and the empty row is in neither list.
    const Read read = {
        {QStringLiteral("K1"), QStringLiteral("U1"), QStringLiteral("2014-02-14 08:30")},
        {QString(), QString(), QString()},
        {QString(), QStringLiteral("U1"), QStringLiteral("2014-02-14 08:31")},
        {QStringLiteral("K2"), QStringLiteral("U1"), QStringLiteral("2014-02-14 08:32")},
        {QStringLiteral("K3"), QStringLiteral("U2"), QStringLiteral("2014-02-14")},
        {QStringLiteral("K4"), QStringLiteral("U2"), QStringLiteral("2014-02-14 08:33")},
    };
    const Ref<IImporditavStuff> imp = kogu(ilUkseSLogi, read);
    // The row of empty texts adds nothing.
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Kaart")), (QStringList{"K1", "K2", "K4"}));
    EXPECT_EQ(imp->GetInvalidBOs()->GetCount(), 2);
    // Invalid rows have a numbering of their own, in reading order. Index 0 is the third row read
    // and index 1 the fifth, so an index here cannot be used on the rows read or on the valid
    // list.
    EXPECT_EQ(baas(imp).GetInvalidItmVead(0), QStringLiteral("\"Kaart\" ei tohi olla väärtustamata"));
    // A moment without its time is no moment: the text is named first.
    EXPECT_EQ(baas(imp).GetInvalidItmVead(1),
              QStringLiteral("Välja \"Kuupäev ja kellaaeg\" väärtus \"2014-02-14\" ei ole kuupäev ja kellaaeg (aaaa-kk-pp hh:mm)!\r\n"
                             "\"Hetk\" ei tohi olla väärtustamata"));

    // With three valid rows the marks run from 0 to 2 and start as not ignored. Reading mark 3
    // throws an error that names the index.
    EXPECT_FALSE(imp->GetIgnoreValItm(2));
    EXPECT_TRUE(messageOf<EBOError>([&] { imp->GetIgnoreValItm(3); }).contains(QStringLiteral("3")));
    EXPECT_TRUE(messageOf<EBOError>([&] { imp->GetIgnoreInvItm(2); }).contains(QStringLiteral("2")));
    // Writing is not bound by the list as reading is. Mark 4 is stored although there are two
    // invalid rows, and the marks between, such as 3, become readable as not ignored.
    imp->SetIgnoreInvItm(4, true);  // past the end: the set grows
    EXPECT_FALSE(imp->GetIgnoreInvItm(3));
    EXPECT_TRUE(imp->GetIgnoreInvItm(4));

    // Mark 1 is K2 in the valid list and K3 in the invalid one. That leaves K1 and K4, followed by
    // the invalid row without a card, which shows as an empty text.
    imp->SetIgnoreValItm(1, true);
    imp->SetIgnoreInvItm(1, true);
    // The valid rows not ignored, then the invalid ones, each in collection order.
    EXPECT_EQ(tekstid(imp->GetImporditavadBOd(), QStringLiteral("Kaart")), (QStringList{"K1", "K4", ""}));

    // Collected again (a wizard's Back): the marks stay with the row positions.
    kogu(imp.get(), read);
    // Marks belong to positions, not to content. Here the same rows are read again, so mark 1 is
    // K2 once more; with other rows it would fall on whichever valid row came second.
    EXPECT_TRUE(imp->GetIgnoreValItm(1));
    EXPECT_FALSE(imp->GetIgnoreValItm(0));
    EXPECT_EQ(tekstid(imp->GetImporditavadBOd(), QStringLiteral("Kaart")), (QStringList{"K1", "K4", ""}));
}

TEST_F(ImportMarks, AllIgnoredSavesNothingAndAnInvalidRowClearedIsStoredLast)
{
    const Ref<IImporditavStuff> imp = kogu(ilUkseSLogi, {
        {QStringLiteral("M1"), QStringLiteral("U9"), QStringLiteral("2014-03-01 07:00")},
        {QString(), QStringLiteral("U9"), QStringLiteral("2014-03-01 07:05")},
        {QStringLiteral("M2"), QStringLiteral("U9"), QStringLiteral("2014-03-01 07:10")},
    });
    // The whole table is counted before and after, so the check holds whatever rows the table
    // already has.
    const QString koik = QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniLog");
    const QString enne = scalar(koik);
    for (int i = 0; i < 2; ++i)
        imp->SetIgnoreValItm(i, true);
    imp->SetIgnoreInvItm(0, true);
    // Ignoring both the valid rows and the invalid one leaves an empty list. Saving it must be
    // accepted as a run with nothing to do, not fail.
    EXPECT_EQ(imp->GetImporditavadBOd()->GetCount(), 0);
    salvesta(imp.get());
    EXPECT_EQ(scalar(koik), enne);

    imp->SetIgnoreValItm(0, false);
    imp->SetIgnoreValItm(1, false);
    imp->SetIgnoreInvItm(0, false);
    // The user's correction of the invalid row is stored after the valid rows.
    imp->GetInvalidBOs()->itemAs<IBOImportUkseLogItem>(0)->SetKaart(QStringLiteral(" M9 "));
    // The corrected object is stored as it now stands, although it is still in the invalid list:
    // validity is judged again on saving. The setter has cut the blanks around M9, and the order
    // by UID shows that it was stored after M1 and M2.
    salvesta(imp.get());
    EXPECT_EQ(column(QStringLiteral("SELECT Kaart FROM TAB_TsooniLog WHERE Kontroller = 'U9' ORDER BY UID")),
              (QStringList{"M1", "M2", "M9"}));
    // The objects hold their rows' IDs once stored.
    for (int i = 0; i < 2; ++i)
        EXPECT_NE(imp->GetValidBOs()->GetItem(i)->GetID(), 0);
}

TEST_F(ImportMarks, TheCarrierWantsItsImporter)
{
    // A carrier starts without an importer. Its class is then the null identifier, and saving
    // stops at validation, before there is anything to import.
    const Ref<IBOImportBOs> kandja = OPFService->CreateNew<IBOImportBOs>();
    EXPECT_EQ(kandja->BOName(), QStringLiteral("Andmete importija"));
    EXPECT_EQ(kandja->GetBOClass(), QUuid());
    EXPECT_EQ(messageOf<EBOValidateError>([&] { kandja->Save(); }).trimmed(), QStringLiteral("\"Data\" ei tohi olla väärtustamata"));
    // The temporary Ref ends with this statement, so the carrier must hold a reference of its own
    // for the next line to find the importer alive.
    kandja->SetData(CreateImporter(ilAmet).get());
    EXPECT_EQ(kandja->GetBOClass(), IBOAmet::iid());
    // Taking an importer stores nothing: the carrier is still a new object.
    EXPECT_EQ(kandja->GetState(), boNew);
}

TEST_F(ImportMarks, TheCarriersOfAbsencesAndDoorLines)
{
    const Ref<IBOImportPuudumine> p = OPFService->CreateNew<IBOImportPuudumine>();
    EXPECT_EQ(p->BOName(), QStringLiteral("Imporditud Puudumine"));
    // A new absence has -1 as its number of days, which validation reports as a missing value. The
    // messages follow a fixed order, and the end date is not among them because it comes from the
    // start and the days.
    EXPECT_EQ(p->GetPaevi(), -1);
    EXPECT_EQ(validationMessages(p), (QStringList{"\"Tooline\" ei tohi olla väärtustamata", "\"Vahetus\" ei tohi olla väärtustamata",
                                                  "\"Alates\" ei tohi olla väärtustamata", "\"Paevi\" ei tohi olla väärtustamata",
                                                  "\"Action\" ei tohi olla väärtustamata"}));
    p->SetAlates(d(2014, 3, 10));
    p->SetPaevi(3);
    // The first day counts: three days from 10 March are the 10th, 11th and 12th, so the end is
    // the start plus 3 - 1 days.
    EXPECT_EQ(p->GetKuni(), d(2014, 3, 12));

    const Ref<IBOImportUkseLogItem> l = OPFService->CreateNew<IBOImportUkseLogItem>();
    EXPECT_EQ(l->BOName(), QStringLiteral("Uksesüsteemi logi rida"));
    EXPECT_EQ(validationMessages(l), (QStringList{"\"Hetk\" ei tohi olla väärtustamata", "\"Kaart\" ei tohi olla väärtustamata",
                                                  "\"UkseID\" ei tohi olla väärtustamata"}));
    // Blanks are cut at the ends but kept inside, so "12 34" stays one card number with its gap.
    l->SetKaart(QStringLiteral("  12 34 "));
    l->SetUkseID(QStringLiteral(" A "));
    // A moment is a single number, the date plus the time of day, and must come back without loss
    // of the time.
    l->SetHetk(d(2014, 3, 1) + encodeTime(8, 15));
    EXPECT_EQ(l->GetKaart(), QStringLiteral("12 34"));
    EXPECT_EQ(l->GetUkseID(), QStringLiteral("A"));
    EXPECT_DOUBLE_EQ(l->GetHetk(), d(2014, 3, 1) + encodeTime(8, 15));
    EXPECT_TRUE(validationMessages(l).isEmpty());
}

// --- registers

class RegisterImports : public ImportDb {};

TEST_F(RegisterImports, DuplicatesByNameOrCode)
{
    // A department without a code takes the code of a later row with its name.
    const Ref<IImporditavStuff> osakonnad = kogu(ilOsakond, {{QStringLiteral("Ladu"), QString()},
                                                              {QStringLiteral("LADU"), QStringLiteral("L1")},
                                                              {QString(), QStringLiteral("X1")},
                                                              {QStringLiteral("Kontor"), QStringLiteral("X1")},
                                                              {QStringLiteral("Köök"), QStringLiteral("L1")}});
    // Of the five rows two are kept. LADU repeats Ladu when case is ignored, and Kontor shares X1
    // with the invalid row before it.
    EXPECT_EQ(tekstid(osakonnad->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Ladu", "Köök"}));
    // Ladu takes L1 from the repeated row, yet Köök with the same L1 is still accepted. A code
    // taken over this way does not make a later row a duplicate.
    EXPECT_EQ(tekstid(osakonnad->GetValidBOs(), QStringLiteral("ExternalID")), (QStringList{"L1", "L1"}));
    // The nameless row is invalid, and its code keeps another row with that code out.
    EXPECT_EQ(tekstid(osakonnad->GetInvalidBOs(), QStringLiteral("ExternalID")), QStringList{"X1"});

    // A unit keeps the code it came with.
    const Ref<IImporditavStuff> yksused =
        kogu(ilAllyksus, {{QStringLiteral("Kauplus"), QStringLiteral("K1")}, {QStringLiteral("kauplus"), QStringLiteral("K2")}});
    // The second row repeats the first one's name, and its K2 is lost with it: unlike a
    // department, a unit that already has a code is not changed by its duplicate.
    EXPECT_EQ(tekstid(yksused->GetValidBOs(), QStringLiteral("ExternalID")), QStringList{"K1"});

    // Pay types: the first three texts; a row without name and code is left out.
    const Ref<IImporditavStuff> tasud =
        kogu(ilTasuliik, {{QStringLiteral("Põhipalk"), QStringLiteral("P1"), QStringLiteral("jah")},
                          {QString(), QString(), QStringLiteral("jah"), QStringLiteral("neljas")},
                          {QString(), QStringLiteral("P2"), QString()},
                          {QStringLiteral("Lisatasu"), QStringLiteral("p2"), QStringLiteral("0")},
                          {QStringLiteral("Ületunnid"), QStringLiteral("Ü1"), QStringLiteral("ei")}});
    // Five rows give two valid ones. The second has neither name nor code and is left out despite
    // its other texts, the nameless P2 is invalid, and Lisatasu repeats that code as p2, so it is
    // dropped too.
    EXPECT_EQ(tekstid(tasud->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Põhipalk", "Ületunnid"}));
    // The yes and no words of the file are turned into a boolean, which reads back as Jah or Ei.
    EXPECT_EQ(tekstid(tasud->GetValidBOs(), QStringLiteral("OnYletunnid")), (QStringList{"Jah", "Ei"}));
    EXPECT_EQ(tasud->GetInvalidBOs()->GetCount(), 1);

    // A plain register compares names only when they are given.
    const Ref<TImpordiRegister> ametid = makeRef<TImpordiRegister>(IBOAmet::iid());
    // KOKK is a duplicate of Kokk and vanishes. The two rows without a name must not count as
    // duplicates of each other, or the second would vanish as well and the user would see one
    // invalid row instead of two.
    kogu(ametid.get(), {{QStringLiteral("Kokk")}, {QStringLiteral("KOKK")}, {QString(), QStringLiteral("x")}, {QString(), QStringLiteral("y")}});
    EXPECT_EQ(tekstid(ametid->GetValidBOs(), QStringLiteral("Name")), QStringList{"Kokk"});
    EXPECT_EQ(ametid->GetInvalidBOs()->GetCount(), 2);

    // Activity types: a row without a name is left out without a trace.
    const Ref<IImporditavStuff> liigid = kogu(ilTooliik, {{QStringLiteral("Õppepäev"), QStringLiteral("ja"), QStringLiteral("ei")},
                                                          {QStringLiteral("ÕPPEPÄEV"), QString(), QString()},
                                                          {QString(), QStringLiteral("1"), QStringLiteral("1")}});
    // The row that counts is the first: "ja" is read as yes and "ei" as no. The second differs
    // from it in case alone, including the letters Õ, Ä and P, and is dropped.
    EXPECT_EQ(tekstid(liigid->GetValidBOs(), QStringLiteral("VahendabNormtunde")), QStringList{"Jah"});
    EXPECT_EQ(tekstid(liigid->GetValidBOs(), QStringLiteral("VahendabTootunde")), QStringList{"Ei"});
    EXPECT_EQ(liigid->GetInvalidBOs()->GetCount(), 0);

    // A stored name is the database's duplicate.
    amet(QStringLiteral("Laotööline"))->Save();
    // The helper stores the name with "Amet" in front, so this text matches it apart from case. A
    // duplicate of a stored row is kept as invalid, where the user can see it, while a duplicate
    // within the run is dropped.
    const Ref<IImporditavStuff> stored = kogu(ilAmet, {{QStringLiteral("amet laotööline"), QString()}});
    EXPECT_EQ(stored->GetInvalidBOs()->GetCount(), 1);
}

TEST_F(RegisterImports, ShiftsOfTheWorkingDayKind)
{
    // The columns are name, code, start, end and length. The rows differ in which of the last
    // three are given, because the length may come from its own column or from the two clock
    // times.
    const Ref<IImporditavStuff> imp = kogu(ilVahetus, {
        {QStringLiteral("Päev"), QStringLiteral("Q1"), QStringLiteral("08:00"), QString(), QStringLiteral("8")},
        {QStringLiteral("Öö"), QStringLiteral("Q2"), QStringLiteral("22:00"), QStringLiteral("06:00"), QString()},
        {QStringLiteral("Pool"), QStringLiteral("Q3"), QStringLiteral("8:00"), QStringLiteral("16:00"), QStringLiteral("1,5")},
        {QStringLiteral("Tühi"), QStringLiteral("Q4"), QString(), QStringLiteral("16:00"), QString()},
    });
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Päev", "Pool"}));
    // A length is read in hours and kept in minutes. "8" gives 8 * 60 = 480. For Pool the given
    // "1,5" wins over the clock times: 1.5 * 60 = 90, and not the 480 minutes from 8:00 to 16:00.
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Kestus")), (QStringList{"480", "90"}));
    // The start is kept as minutes from midnight, so 08:00 and 8:00 both become 8 * 60 = 480.
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("AlgMinut")), (QStringList{"480", "480"}));
    // No column gives the kind of the shift or its system mark. The importer itself has to set the
    // working day kind, and a shift from a file must not pass for a system one.
    for (int i = 0; i < 2; ++i) {
        const Ref<IBOVahetus> v = imp->GetValidBOs()->itemAs<IBOVahetus>(i);
        EXPECT_FALSE(v->GetSysteemne());
        EXPECT_EQ(v->GetLiik()->GetID(), vhlToopaev);
    }
    // The night shift's length comes from its clock times across midnight; a working day may not cross it.
    // Without a start nothing tells the length either.
    ASSERT_EQ(tekstid(imp->GetInvalidBOs(), QStringLiteral("Name")), (QStringList{"Öö", "Tühi"}));
    // From 22:00 to 06:00 is 360 - 1320 = -960 minutes, and adding a day of 1440 gives 480. The
    // other row has an end but no start, so its length stays 0.
    EXPECT_EQ(tekstid(imp->GetInvalidBOs(), QStringLiteral("Kestus")), (QStringList{"480", "0"}));
    EXPECT_EQ(baas(imp).GetInvalidItmVead(0), QStringLiteral("Tööpäev peab jääma sama kalendripäeva sisse!"));
    // A message about this row must name the missing start, though other messages may stand beside
    // it.
    EXPECT_TRUE(baas(imp).GetInvalidItmVead(1).contains(QStringLiteral("\"AlgMinut\"")));
}

TEST_F(RegisterImports, ProjectsFindTheirParentsAndStoreTheLinks)
{
    projekt(QStringLiteral("Vana"), d(2010, 1, 1));
    // The third column names the parent, and the rows try the ways to find it: "ehitus" is the
    // name of a row read before, "e1" the code of the same row, "projekt vana" the name of a
    // stored project, and Puudub matches nothing.
    const Ref<IImporditavStuff> imp = kogu(ilProjekt, {
        {QStringLiteral("Ehitus"), QStringLiteral("E1"), QString(), QStringLiteral("1000,5"), QStringLiteral("2010-01-01"), QString()},
        {QStringLiteral("Vundament"), QStringLiteral("V1"), QStringLiteral("ehitus"), QString(), QStringLiteral("2010-01-01"), QString()},
        {QStringLiteral("Katus"), QStringLiteral("K1"), QStringLiteral("e1"), QString(), QStringLiteral("2010-01-01"), QString()},
        {QStringLiteral("Aken"), QStringLiteral("A1"), QStringLiteral("Puudub"), QString(), QStringLiteral("2010-01-01"), QString()},
        {QStringLiteral("Uus"), QStringLiteral("U1"), QStringLiteral("projekt vana"), QString(), QStringLiteral("2010-01-01"), QString()},
    });
    // The row whose parent is nowhere is dropped without a trace.
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("Name")), (QStringList{"Ehitus", "Vundament", "Katus", "Uus"}));
    EXPECT_EQ(imp->GetInvalidBOs()->GetCount(), 0);
    // Rows of one run can be parents of each other without having IDs yet. The link can be written
    // once the parent has been stored and has its ID, so the parent has to go first.
    salvesta(imp.get());
    // The left join keeps Ehitus in the result although it has no parent. The budget "1000,5" is
    // read with its decimal comma, and an empty budget is stored as zero, not as NULL.
    EXPECT_EQ(rows(QStringLiteral("SELECT P.Nimi, Y.Nimi, P.Eelarve FROM TAB_Projekt P LEFT JOIN TAB_Projekt Y ON Y.UID = P.Projekt "
                                  "WHERE P.ExtID IN ('E1', 'V1', 'K1', 'U1') ORDER BY P.UID")),
              (QStringList{"Ehitus|<NULL>|1000.5000", "Vundament|Ehitus|0.0000", "Katus|Ehitus|0.0000", "Uus|Projekt Vana|0.0000"}));
}

// --- employees

class EmployeeImport : public ImportDb {};

TEST_F(EmployeeImport, NamesakesIdentifiersAndStoredCodes)
{
    tooline(QStringLiteral("70001"));  // personal code 470001
    // Nine rows give two valid and four invalid ones. The other three are duplicates and vanish:
    // M3 is a Mari Maasikas without a code, K1 has the personal code of M1, and J2 is a namesake
    // of J1, which has no code.
    const Ref<IImporditavStuff> imp = kogu(ilTootaja, {
        {QStringLiteral("Mari"), QStringLiteral("Maasikas"), QStringLiteral("M1"), QStringLiteral("48001010001")},
        {QStringLiteral("MARI"), QStringLiteral("maasikas"), QStringLiteral("M2"), QStringLiteral("48001010002")},
        {QStringLiteral("Mari"), QStringLiteral("Maasikas"), QStringLiteral("M3"), QString()},
        {QStringLiteral("Kalle"), QStringLiteral("Kask"), QStringLiteral("K1"), QStringLiteral("48001010001")},
        {QStringLiteral("Jaan"), QStringLiteral("Tamm"), QStringLiteral("J1"), QString()},
        {QStringLiteral("Jaan"), QStringLiteral("Tamm"), QStringLiteral("J2"), QStringLiteral("38001010003")},
        {QString(), QString(), QStringLiteral("X1"), QStringLiteral("38001010004")},
        {QStringLiteral("Olev"), QStringLiteral("Ots"), QStringLiteral("O1"), QStringLiteral("470001")},
        {QStringLiteral("Иван"), QStringLiteral("Petrov"), QStringLiteral("I1"), QStringLiteral("38001010005")},
    });
    // Namesakes with different personal codes are two people; one without a code is the same person.
    EXPECT_EQ(tekstid(imp->GetValidBOs(), QStringLiteral("ExternID")), (QStringList{"M1", "M2"}));
    // A row that is invalid still takes part in the comparison. J1 lacks its personal code, and
    // yet it keeps the complete row J2 out.
    EXPECT_EQ(tekstid(imp->GetInvalidBOs(), QStringLiteral("ExternID")), (QStringList{"J1", "X1", "O1", "I1"}));
    auto& b = baas(imp);
    EXPECT_EQ(b.GetInvalidItmVead(0), QStringLiteral("\"Isikukood\" ei tohi olla väärtustamata"));
    // A stored personal code, found without regard to case in the run's set of employees.
    EXPECT_TRUE(b.GetInvalidItmVead(2).startsWith(QStringLiteral("Selline Töötaja juba on andmebaasis!"))) << b.GetInvalidItmVead(2).toStdString();
    // Text the database cannot hold.
    EXPECT_EQ(b.GetInvalidItmVead(3), fb::nonWin1252Message(QStringLiteral("Иван"), U'И')
                                          + QStringLiteral("\r\nIsikukoodi kontrollnumber ei klapi! (peaks olema 9)"));
}

TEST_F(EmployeeImport, WithPayrollCodesTheCodeIdentifies)
{
    // The setting is shared by the whole program. It is turned on around the collection and turned
    // off again before the checks, so that later tests identify employees by the personal code.
    SysOptions->SetIsikukoodiksOnExtID(true);
    const Ref<IImporditavStuff> imp = kogu(ilTootaja, {
        {QStringLiteral("Ants"), QStringLiteral("Aas"), QStringLiteral("T-1"), QString()},
        {QStringLiteral("Peeter"), QStringLiteral("Puu"), QStringLiteral("t-1"), QString()},
        {QStringLiteral("Ants"), QStringLiteral("Aas"), QStringLiteral("T-2"), QString()},
    });
    SysOptions->SetIsikukoodiksOnExtID(false);
    // Two rows with one code are one employee whatever their names; namesakes with codes that differ are two.
    EXPECT_EQ(imp->GetValidBOs()->GetCount() + imp->GetInvalidBOs()->GetCount(), 2);
    // The lists are joined because the point is how many employees come out, not whether they are
    // valid. T-1 and t-1 are one code when case is ignored, so Peeter is dropped; T-2 stays
    // although Ants Aas was read before.
    EXPECT_EQ(tekstid(imp->GetInvalidBOs(), QStringLiteral("ExternID")) + tekstid(imp->GetValidBOs(), QStringLiteral("ExternID")),
              (QStringList{"T-1", "T-2"}));
}

TEST_F(EmployeeImport, TheCollectionReadsTheEmployeesOnce)
{
    // Builds arv employees numbered from algus. The runs use the numbers 50, 100 to 119 and 1000
    // to 1399, so no run repeats the names of another.
    auto read = [](int arv, int algus) {
        Read r;
        for (int i = 0; i < arv; ++i)
            r.push_back({QStringLiteral("Eesnimi%1").arg(algus + i), QStringLiteral("Pere"), QString(), isikukood(algus + i)});
        return r;
    };
    // Gives the number of database statements that one collection takes. The importer is created
    // before the count starts, so its creation is not included.
    auto kulu = [&](const Read& r) {
        const Ref<IImporditavStuff> imp = CreateImporter(ilTootaja);
        const quint64 enne = lauseid();
        kogu(imp.get(), r);
        // If rows were dropped or invalid, the two sizes would not be comparable, so the number of
        // valid rows is checked along with the cost.
        EXPECT_EQ(imp->GetValidBOs()->GetCount(), int(r.size()));
        return lauseid() - enne;
    };
    // What a process reads once (the first collection's lookups of settings) is not the rows' cost: one run
    // first, then the two sizes in a fixed order.
    kulu(read(1, 50));
    const quint64 vahe = kulu(read(20, 100));
    // Equal counts for 20 and 400 rows mean that the cost does not grow with the rows. One lookup
    // per row would show as 380 more statements here.
    EXPECT_EQ(vahe, kulu(read(400, 1000)));
}

// --- extra pays

class ExtraPayImport : public ImportDb {};

TEST_F(ExtraPayImport, LookupsSumsAndLockedMonths)
{
    // The stored objects get codes as well as names, since the rows below refer to them by either.
    // The names themselves come from the helpers, which put a word in front: "Üksus LT" and
    // "Projekt LP".
    const Ref<IBOTooline> t = tooline(QStringLiteral("LT"));
    t->SetExternID(QStringLiteral("T77"));
    t->Save();
    Ref<IBOTooleping> l = leping(t, allyksus(QStringLiteral("LT")), amet(QStringLiteral("LT")), d(2010, 1, 1));
    l->SetLepinguNr(QStringLiteral("L-77"));
    l->Save();
    const Ref<IBOLisatasu> preemia = OPFService->CreateNew<IBOLisatasu>();
    preemia->SetName(QStringLiteral("Preemia"));
    preemia->SetExternalID(QStringLiteral("PR"));
    preemia->Save();
    const Ref<IBOProjekt> p = projekt(QStringLiteral("LP"), d(2010, 1, 1));
    p->SetExternalID(QStringLiteral("P-LP"));
    // The project ends with 2010, so the third row's date, 5 March 2011, falls outside it while
    // the contract still runs.
    p->SetKuni(d(2010, 12, 31));
    p->Save();

    const Ref<IImporditavStuff> imp = kogu(ilLisatasu, {
        {QStringLiteral("T77"), QStringLiteral("L-77"), QStringLiteral("2010-03-05"), QStringLiteral("pr"), QStringLiteral("12,5"),
         QStringLiteral("90"), QStringLiteral("Üksus LT"), QStringLiteral("P-LP")},
        {QStringLiteral("T77"), QStringLiteral("L-77"), QStringLiteral("2010-03-06"), QStringLiteral("Tundmatu"), QStringLiteral("1"),
         QString(), QString(), QString()},
        // The project is not valid on the date: none.
        {QStringLiteral("T77"), QStringLiteral("L-77"), QStringLiteral("2011-03-05"), QStringLiteral("PREEMIA"), QStringLiteral("1.25"),
         QString(), QString(), QStringLiteral("Projekt LP")},
    });
    // The lines below take items 0 and 1 from the list, so the test must stop here if there are
    // fewer.
    ASSERT_EQ(imp->GetValidBOs()->GetCount(), 2);
    const Ref<IBOLisatasuItm> esimene = imp->GetValidBOs()->itemAs<IBOLisatasuItm>(0);
    EXPECT_EQ(esimene->GetTooleping()->GetID(), l->GetID());
    EXPECT_EQ(esimene->GetLisatasu()->GetID(), preemia->GetID());
    // The sum is held as a whole number of ten-thousandths: 12.5 * 10000 = 125000. That keeps four
    // decimals exact, as the stored 12.5000 further down shows.
    EXPECT_EQ(esimene->GetSumma().raw, 125000);
    EXPECT_EQ(esimene->GetMinuteid(), 90);
    EXPECT_EQ(esimene->GetAllyksus()->GetID(), l->GetAllyksys()->GetID());
    EXPECT_EQ(esimene->GetProjekt()->GetID(), p->GetID());
    const Ref<IBOLisatasuItm> teine = imp->GetValidBOs()->itemAs<IBOLisatasuItm>(1);
    // The project is known by its name but does not cover the date. The row stays valid and just
    // loses the project, whereas an unknown extra pay makes its row invalid.
    EXPECT_FALSE(teine->GetProjekt());
    EXPECT_EQ(teine->GetMinuteid(), 0);
    // A name that cannot be found leaves the field empty, so the message speaks of a missing value
    // and does not repeat the text "Tundmatu".
    EXPECT_EQ(baas(imp).GetInvalidItmVead(0), QStringLiteral("\"Lisatasu\" ei tohi olla väärtustamata"));
    // Invalid rows are part of what gets saved unless they are ignored. Without this mark the save
    // would also take the row that has no extra pay.
    imp->SetIgnoreInvItm(0, true);
    salvesta(imp.get());
    EXPECT_EQ(rows(QStringLiteral("SELECT Kuupaev, Summa, TooAeg, COALESCE(Projekt, 0) FROM TAB_GrLisatasu WHERE Tooleping = %1 "
                                  "ORDER BY Kuupaev").arg(l->GetID())),
              (QStringList{QStringLiteral("2010-03-05|12.5000|90|%1").arg(p->GetID()), QStringLiteral("2011-03-05|1.2500|0|0")}));

    // A closed and paid month takes no new pay.
    SetKuuLukusOlek(2010, 6, true);
    // 30 June is the last day of the locked month, the edge where a comparison off by one day
    // would let the row in.
    const Ref<IImporditavStuff> lukus = kogu(ilLisatasu, {{QStringLiteral("T77"), QStringLiteral("L-77"), QStringLiteral("2010-06-30"),
                                                           QStringLiteral("PR"), QStringLiteral("1"), QString(), QString(), QString()}});
    EXPECT_EQ(lukus->GetValidBOs()->GetCount(), 0);
    // The message is built with 1 July, the first day after the locked month, not with the date of
    // the row.
    EXPECT_EQ(baas(lukus).GetInvalidItmVead(0), KuudLukusTeade(d(2010, 7, 1)));
}

// --- lookups

class ImportLookups : public ImportDb {};

TEST_F(ImportLookups, UnitsByNameBeforeCode)
{
    // The code of the first unit is made equal to the name of the second. The text "üksus bb"
    // therefore fits both, and the answer shows which is tried first.
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("Aa"));
    a->SetExternalID(QStringLiteral("Üksus Bb"));
    a->Save();
    const Ref<IBOAllyksus> b = allyksus(QStringLiteral("Bb"));
    b->SetExternalID(QStringLiteral("ZZ"));
    b->Save();
    const Ref<IImporditavStuff> imp = CreateImporter(ilAllyksus);
    auto& s = baas(imp);
    // A lookup that finds nothing fails its own case, not the program with the suite's other cases.
    const Ref<IBOAllyksus> nimega = s.StrToAllyksus(QStringLiteral("üksus bb"));
    ASSERT_TRUE(nimega);
    // The name wins, so the second unit is found and not the one that has this text as its code.
    EXPECT_EQ(nimega->GetID(), b->GetID());
    const Ref<IBOAllyksus> koodiga = s.StrToAllyksus(QStringLiteral("zz"));
    ASSERT_TRUE(koodiga);
    EXPECT_EQ(koodiga->GetID(), b->GetID());
    // An empty text and an unknown one both give an empty Ref, not an exception.
    EXPECT_FALSE(s.StrToAllyksus(QString()));
    EXPECT_FALSE(s.StrToAllyksus(QStringLiteral("Üksus Cc")));
}

// Two units of one name are told apart by their codes: every importer that names a unit stores the row in the
// unit whose code it gives.
TEST_F(ImportLookups, TwoUnitsOfOneNameAreToldApartByTheirCodes)
{
    // The register refuses a second unit of a stored name, but a database filled by other tools holds them.
    exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Allyksus, 1), 'Kaks ladu', 'KA-1')"));
    exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Allyksus, 1), 'Kaks ladu', 'KA-2')"));
    // Sorting by code fixes the places: index 0 is the unit KA-1 and index 1 the unit KA-2. By
    // name the two could not be told apart.
    const QStringList yksused = column(QStringLiteral("SELECT UID FROM TAB_Allyksus WHERE Nimi = 'Kaks ladu' ORDER BY ExtID"));
    ASSERT_EQ(yksused.size(), 2);
    const QString esimene = yksused[0], teine = yksused[1];
    const Ref<IBOAmet> am = amet(QStringLiteral("KA"));
    const Ref<IBOTooline> t1 = tooline(QStringLiteral("KA1"));
    const Ref<IBOTooline> t2 = tooline(QStringLiteral("KA2"));
    // Fills the fourteen columns of a contract. The unit is field 0, the employee's personal code
    // field 5 and the contract number field 12; the position of a value in the list is what gives
    // it its meaning, so the empty texts must stay.
    auto lepinguRida = [&](IBOTooline* t, const QString& yksus, const QString& nr) {
        return QStringList{yksus,     am->GetName(), QStringLiteral("1"), QStringLiteral("2010-01-01"), QString(),
                           TImporditavStuff::Isikukood(t), QString(), QString(), QString(), QString(),
                           QString(),  QString(),     nr,                  QString()};
    };
    // The second unit's code first, in another case, then the first unit's.
    const Ref<IImporditavStuff> lepingud = kogu(ilTooleping, {lepinguRida(t2.get(), QStringLiteral("ka-2"), QStringLiteral("KA-N2")),
                                                              lepinguRida(t1.get(), QStringLiteral("KA-1"), QStringLiteral("KA-N1"))});
    ASSERT_EQ(lepingud->GetValidBOs()->GetCount(), 2) << baas(lepingud.get()).GetInvalidItmVead(0).toStdString();
    salvesta(lepingud.get());
    // The rows were read with KA-N2 first but are fetched by number, so the first line must show
    // the unit KA-1. A lookup that took the first unit of the name would give both contracts the
    // same unit.
    EXPECT_EQ(rows(QStringLiteral("SELECT ExtID, Allyksus FROM TAB_Tooleping WHERE ExtID STARTING WITH 'KA-N' ORDER BY ExtID")),
              (QStringList{QStringLiteral("KA-N1|%1").arg(esimene), QStringLiteral("KA-N2|%1").arg(teine)}));

    const Ref<IBOLisatasu> preemia = OPFService->CreateNew<IBOLisatasu>();
    preemia->SetName(QStringLiteral("KA preemia"));
    preemia->Save();
    // The employee is left empty, so the contract is found by its number alone.
    auto lisatasuRida = [&](const QString& nr, const QString& kuupaev, const QString& yksus) {
        return QStringList{QString(), nr, kuupaev, preemia->GetName(), QStringLiteral("1"), QString(), yksus, QString()};
    };
    // The units are crossed on purpose: KA-N1 belongs to KA-1 but its pay names KA-2, and the
    // other way round. If the unit were taken from the contract and not from the row, the stored
    // units would be swapped.
    const Ref<IImporditavStuff> lisatasud = kogu(ilLisatasu, {lisatasuRida(QStringLiteral("KA-N1"), QStringLiteral("2010-03-01"), QStringLiteral("KA-2")),
                                                              lisatasuRida(QStringLiteral("KA-N2"), QStringLiteral("2010-03-02"), QStringLiteral("Ka-1"))});
    ASSERT_EQ(lisatasud->GetValidBOs()->GetCount(), 2) << baas(lisatasud.get()).GetInvalidItmVead(0).toStdString();
    salvesta(lisatasud.get());
    EXPECT_EQ(rows(QStringLiteral("SELECT Kuupaev, Allyksus FROM TAB_GrLisatasu WHERE Lisatasu = %1 ORDER BY Kuupaev").arg(preemia->GetID())),
              (QStringList{QStringLiteral("2010-03-01|%1").arg(teine), QStringLiteral("2010-03-02|%1").arg(esimene)}));
}

TEST_F(ImportLookups, EmployeesByTheSettingsIdentifier)
{
    const Ref<IBOTooline> a = tooline(QStringLiteral("A1"));
    a->SetExternID(QStringLiteral("E-1"));
    a->Save();
    const Ref<IBOTooline> b = tooline(QStringLiteral("A2"));
    // The two payroll codes differ in case alone, which makes them the same code for a lookup.
    b->SetExternID(QStringLiteral("e-1"));
    b->Save();
    const Ref<IImporditavStuff> imp = CreateImporter(ilPuudumine);
    // The lookup is called here without a collection, so the run has to be started by hand:
    // employees are searched in the set that belongs to the run.
    imp->StartCollectingData();
    auto& s = baas(imp);
    EXPECT_EQ(s.StrToTooline(QStringLiteral("4a1"), QString())->GetID(), a->GetID());
    // While the setting is off the payroll code does not identify an employee, even when the
    // personal code is missing.
    EXPECT_FALSE(s.StrToTooline(QString(), QStringLiteral("E-1")));
    // The run is already started when the setting changes, and the answers below change with it,
    // so the lookup goes by the setting at the time of the call.
    SysOptions->SetIsikukoodiksOnExtID(true);
    // The personal code counts for nothing; the code two employees share finds neither.
    EXPECT_FALSE(s.StrToTooline(QStringLiteral("4A1"), QString()));
    // Two employees fit the code, and an unclear match gives none rather than the first. The
    // personal code beside it is not used to decide between them.
    EXPECT_FALSE(s.StrToTooline(QStringLiteral("4A1"), QStringLiteral("E-1")));
    SysOptions->SetIsikukoodiksOnExtID(false);
}

// The run's employees are filed by the fold; the database's UPPER over UTF8 must find the same ones.
TEST_F(ImportLookups, TheFoldAgreesWithTheDatabase)
{
    // The codes hold letters where two ways of ignoring case could part: Estonian letters,
    // accented ones, ß, which Qt turns into SS in upper case, and signs such as µ and œ.
    const QStringList koodid = {QStringLiteral("Õun-õ"),   QStringLiteral("Äke-ä"),      QStringLiteral("Öö-ö"),
                                QStringLiteral("Üks-ü"),   QStringLiteral("Šokk-š"),     QStringLiteral("Žürii-ž"),
                                QStringLiteral("Straße"),  QStringLiteral("àáâãåæçèéêëìíîïðñòóøùúûýþÿœµ")};
    for (int i = 0; i < koodid.size(); ++i) {
        const Ref<IBOTooline> t = tooline(QStringLiteral("F%1").arg(i));
        t->SetExternID(koodid[i]);
        t->Save();
    }
    QStringList proovid;
    for (const QString& k : koodid)
        proovid << k << k.toUpper() << k.toLower() << SuurteTahtedega(k);
    // These two add a spelling with SS in place of ß and one with a trailing blank. The test does
    // not say whether they should match, just that both sides must give the same answer.
    proovid << QStringLiteral("STRASSE") << QStringLiteral("õun-Õ ");
    SysOptions->SetIsikukoodiksOnExtID(true);
    const Ref<IImporditavStuff> imp = CreateImporter(ilPuudumine);
    imp->StartCollectingData();
    for (const QString& p : proovid) {
        const Ref<TBaseBOList> db = makeRef<TBaseBOList>(IBOTooline::iid(), false);
        db->Load(OPFService->GetFilterBuilder()->EqualStrings(QStringLiteral("[ExternID]"), p, false), QString(), false);
        const Ref<IBOTooline> leitud = baas(imp).StrToTooline(QString(), p);
        // The importer gives nothing when no employee or more than one fits. The database's answer
        // is therefore counted when it has exactly one row, and otherwise stands as 0 on both
        // sides.
        EXPECT_EQ(leitud ? leitud->GetID() : 0, db->GetCount() == 1 ? db->GetItem(0)->GetID() : 0) << p.toStdString();
    }
    SysOptions->SetIsikukoodiksOnExtID(false);
}

TEST_F(ImportLookups, ContractsByNumberAndFit)
{
    // One number on two contracts of different employees.
    Ref<IBOTooleping> s1 = leping(tooline(QStringLiteral("S1")), allyksus(QStringLiteral("S")), amet(QStringLiteral("S")), d(2010, 1, 1));
    s1->SetLepinguNr(QStringLiteral("S-1"));
    s1->Save();
    // The second contract takes the unit and the job of the first, so the employee is what tells
    // the two apart under one number.
    Ref<IBOTooleping> s2 = leping(tooline(QStringLiteral("S2")), s1->GetAllyksys(), s1->GetAmet(), d(2010, 1, 1));
    s2->SetLepinguNr(QStringLiteral("S-1"));
    s2->Save();
    // Three versions of one contract.
    const Ref<IBOTooline> v = tooline(QStringLiteral("V3"));
    v->SetExternID(QStringLiteral("TV3"));
    v->Save();
    Ref<IBOTooleping> eelmine;
    std::vector<TBOID> versioonid;
    // The versions start in January, April and July. In the first round eelmine is still empty, so
    // the first version has no predecessor; after that each one points to the version stored
    // before it.
    for (int k : {1, 4, 7}) {
        Ref<IBOTooleping> l = leping(v, s1->GetAllyksys(), s1->GetAmet(), d(2010, k, 1));
        l->SetYleHPerAlgKuu(quint16(k));
        l->SetLepinguNr(QStringLiteral("V-3"));
        l->SetEelmineVersioon(eelmine);
        l->Save();
        versioonid.push_back(l->GetID());
        // The predecessor is fetched again by its ID, so the next version links to the contract as
        // stored and not to the object used to create it.
        eelmine = OPFService->Get<IBOTooleping>(l->GetID());
    }
    const Ref<IImporditavStuff> imp = CreateImporter(ilLisatasu);
    imp->StartCollectingData();
    auto& s = baas(imp);
    // The number fits the contracts of two employees and nothing else in the call tells them
    // apart, so there is no answer. With the personal code 4S2 added, the same number gives the
    // second contract.
    EXPECT_FALSE(s.StrToTooleping(QString(), QString(), QStringLiteral("S-1"), d(2010, 2, 1)));
    EXPECT_EQ(s.StrToTooleping(QStringLiteral("4S2"), QString(), QStringLiteral("S-1"), d(2010, 2, 1))->GetID(), s2->GetID());
    EXPECT_FALSE(s.StrToTooleping(QString(), QString(), QStringLiteral("s-1"), d(2010, 2, 1)));
    // Without a date the latest version is taken, the one from July. With 10 May the April version
    // is found, since it holds from 1 April until the next one starts on 1 July.
    EXPECT_EQ(s.StrToTooleping(QString(), QString(), QStringLiteral("V-3"), EmptyDate)->GetID(), versioonid[2]);
    EXPECT_EQ(s.StrToTooleping(QString(), QString(), QStringLiteral("V-3"), d(2010, 5, 10))->GetID(), versioonid[1]);
    // Without a number: the one version that fits the employee's month.
    EXPECT_EQ(s.StrToTooleping(QString(), QStringLiteral("tv3"), QString(), d(2010, 8, 3))->GetID(), versioonid[2]);
    // A date alone is not enough, even though stored contracts cover it: the call must name a
    // contract or an employee.
    EXPECT_FALSE(s.StrToTooleping(QString(), QString(), QString(), d(2010, 8, 3)));

    // Two employees with one contract each fit no row; one fits.
    const std::vector<Ref<IBOTooline>> kaks = {s1->GetTooline(), s2->GetTooline()};
    // The search needs a single fitting contract among the employees given together. Both have one
    // that covers 1 February, so the pair gives nothing, and so does an empty list.
    EXPECT_FALSE(TImporditavStuff::LeiaSobivLeping(kaks, d(2010, 2, 1)));
    EXPECT_EQ(TImporditavStuff::LeiaSobivLeping({s2->GetTooline()}, d(2010, 2, 1))->GetID(), s2->GetID());
    EXPECT_FALSE(TImporditavStuff::LeiaSobivLeping({}, d(2010, 2, 1)));
}

}  // namespace
