/*
 * Checks the texts a month-schedule grid shows: column captions, widths, column specs, stored
 * column sets, month sums and the fields of a contract. The vocabulary tests need no data and run
 * on tables indexed by enumeration value; the contract tests build records through the people
 * fixture and read them back as column texts. The interface language is state shared by all these
 * tests. Estonian is expected at the start, so a test that switches to English has to switch back
 * before it ends.
 */
#include "domain/TypGrView.h"

#include "domain/PeopleFixture.h"
#include "domain/SysNames.h"

namespace {

// --- the vocabulary without data

// Every caption table must have one text per enumeration value in both languages: a missing or extra text
// shifts every caption after it.
TEST(ColumnVocabulary, CaptionTablesCoverTheirEnumerationsInBothLanguages)
{
    // The first pass runs on the language already in force and the second on English, so the
    // Estonian tables are checked without a switch.
    for (const bool english : {false, true}) {
        if (english)
            SetTypGrViewLanguage(uilEnglish);
        const TGUIConstants& c = GUIConstants();
        EXPECT_EQ(c.ColumnTootajaCaptions.size(), ColumnTootajaCount) << english;
        EXPECT_EQ(c.ColumnVahetusCaptions.size(), ColumnVahetusCount) << english;
        EXPECT_EQ(c.ColumnSummadCaptions.size(), ColumnSummadCount) << english;
        EXPECT_EQ(c.LepinguSummaItemCaptions.size(), LepinguSummaCount) << english;
        EXPECT_EQ(c.LepinguSummaItemShortCaptions.size(), LepinguSummaCount) << english;
        EXPECT_EQ(c.KuupaevaColumnCaptions.size(), 3) << english;
        EXPECT_EQ(c.POOCaptions.size(), 3) << english;
        // This table is sized by its last value rather than by a count constant, so the check
        // holds only while nhlPlanTH is the highest value of its enumeration.
        EXPECT_EQ(c.NormtundideLiikCaptions.size(), nhlPlanTH + 1) << english;
        EXPECT_EQ(c.GUITexts.size(), GUITextCount) << english;
        EXPECT_EQ(c.GrDetailModeCaptions.size(), 7) << english;
        EXPECT_EQ(c.TLDetailsCaptions.size(), 3) << english;
    }
    // Goes back to Estonian before the remaining checks, because the tests that follow compare
    // with Estonian texts.
    SetTypGrViewLanguage(uilEstonian);
    // The Nimed lists hold the identifiers of the values, not captions. They take no part in the
    // language switch but must stay just as long as their enumerations.
    EXPECT_EQ(ColumnTootajaKindNimed().size(), ColumnTootajaCount);
    EXPECT_EQ(ColumnVahetusKindNimed().size(), ColumnVahetusCount);
    EXPECT_EQ(ColumnSummadKindNimed().size(), ColumnSummadCount);
    EXPECT_EQ(LepinguSummaItemNimed().size(), LepinguSummaCount);
}

TEST(ColumnVocabulary, CaptionsAndWidthsSitOnTheirValues)
{
    const TGUIConstants& c = GUIConstants();
    // A size check misses two swapped texts, or one missing and one doubled. Entries picked at
    // known values catch that, and those with high values, such as ctkUkseKaart at 21, reveal a
    // shift anywhere before them.
    EXPECT_EQ(c.ColumnTootajaCaptions[ctkOsakond], QStringLiteral("Jaoskond"));
    EXPECT_EQ(c.ColumnTootajaCaptions[ctkUkseKaart], QStringLiteral("Ukse kaart"));
    EXPECT_EQ(c.ColumnVahetusCaptions[cvkOoH], QStringLiteral("Öö h"));
    EXPECT_EQ(c.ColumnSummadCaptions[cskPuhkeP], QStringLiteral("Puhkus"));
    EXPECT_EQ(c.LepinguSummaItemCaptions[lsiQYleH], QStringLiteral("Perioodi üle.h."));
    EXPECT_EQ(c.LepinguSummaItemCaptions[lsiKoolitusH], QStringLiteral("Koolituse tunnid"));
    EXPECT_EQ(c.LepinguSummaItemShortCaptions[lsiYHPSaldoEOM], QStringLiteral("ÜhS k.l"));
    EXPECT_EQ(c.LepinguSummaItemShortCaptions[lsiKoolitusH], QStringLiteral("Kol h"));
    EXPECT_EQ(c.POOCaptions, (QStringList{QStringLiteral("Päevased"), QStringLiteral("Õhtused"), QStringLiteral("Öised")}));
    EXPECT_EQ(NormtundideLiikCaptions()[nhlPlanTH], QStringLiteral("planeeritud töötunnid"));
    EXPECT_EQ(LepinguSummaItemNimed()[lsiKoolitusH], QStringLiteral("lsiKoolitusH"));

    // Expected widths by enumeration value. The loop reads this array up to ColumnVahetusCount, so
    // a new value needs a width here as well, or the read runs past the end.
    const int vahetus[] = {100, 45, 45, 45, 30, 100, 45, 45, 45, 45};
    for (int i = 0; i < ColumnVahetusCount; ++i)
        EXPECT_EQ(ColumnVahetusWidth(static_cast<TColumnVahetusKind>(i)), vahetus[i]) << i;
    EXPECT_EQ(KuupaevaColumnWidth(0), 30);
    EXPECT_EQ(KuupaevaColumnWidth(2), 100);
    EXPECT_EQ(ColumnTootajaWidth(ctkNormHLiik), 110);
    // The property path can differ from both the caption and the identifier; it becomes the middle
    // part of the column spec.
    EXPECT_EQ(ColumnTootajaPropPath(ctkUkseKaart), QStringLiteral("Parool"));
}

// English replaces the texts that have an English form; the others stay Estonian.
TEST(ColumnVocabulary, TheLanguageSwitchReplacesTheTranslatedCaptionsAndComesBack)
{
    // Taken by value, not by reference, so that the Estonian texts survive the switch and can be
    // compared with the English ones.
    const TGUIConstants eesti = GUIConstants();
    SetTypGrViewLanguage(uilEnglish);
    const TGUIConstants en = GUIConstants();
    SetTypGrViewLanguage(uilEstonian);

    EXPECT_EQ(en.LepinguSummaItemCaptions[lsiPaevaH], QStringLiteral("Daily hours"));
    EXPECT_EQ(en.LepinguSummaItemCaptions[lsiYHPSaldoEOM], QStringLiteral("Overtime at the end of the month"));
    EXPECT_EQ(en.ColumnTootajaCaptions[ctkKood], QStringLiteral("Tab. No"));
    EXPECT_EQ(en.ColumnTootajaCaptions[ctkLepNr], QStringLiteral("Contract no"));
    EXPECT_EQ(en.ColumnVahetusCaptions[cvkOoH], QStringLiteral("Ni.h"));
    EXPECT_EQ(en.ColumnSummadCaptions[cskPuhkeP], QStringLiteral("Vac.d"));
    EXPECT_EQ(en.POOCaptions, (QStringList{QStringLiteral("Daily"), QStringLiteral("Evening"), QStringLiteral("Night")}));
    // Entries expected to read the same in both languages. Each row names a caption table by
    // member pointer and an index in it, so one loop can look up the same place in both copies.
    const struct {
        const QStringList TGUIConstants::*tabel;
        int index;
    } jaavad[] = {
        {&TGUIConstants::ColumnTootajaCaptions, ctkUkseKaart},   {&TGUIConstants::LepinguSummaItemCaptions, lsiLisatasuSum},
        {&TGUIConstants::LepinguSummaItemCaptions, lsiReziim},   {&TGUIConstants::LepinguSummaItemCaptions, lsiValveH},
        {&TGUIConstants::LepinguSummaItemCaptions, lsiVabastusP}, {&TGUIConstants::LepinguSummaItemCaptions, lsiKoolitusH},
        {&TGUIConstants::ColumnSummadCaptions, cskNVH},
    };
    for (const auto& j : jaavad)
        EXPECT_EQ((en.*j.tabel)[j.index], (eesti.*j.tabel)[j.index]) << j.index;
    // These two tables are the same as a whole, not just in single entries.
    EXPECT_EQ(en.LepinguSummaItemShortCaptions, eesti.LepinguSummaItemShortCaptions);
    EXPECT_EQ(en.NormtundideLiikCaptions, eesti.NormtundideLiikCaptions);

    // Column specs follow the captions in force.
    SetTypGrViewLanguage(uilEnglish);
    // A spec item is caption, property path and width inside quotes. Only the blank of "Tab. No"
    // becomes an underscore; the dot stays.
    EXPECT_EQ(BuildSelectTLepColumnListDefinitionStr({ctkKood}), QStringLiteral("\"Tab._No,Tooline.ExternID,50\""));
    SetTypGrViewLanguage(uilEstonian);
    // Compares whole tables, so an English text left behind at any index would show.
    EXPECT_EQ(GUIConstants().ColumnTootajaCaptions, eesti.ColumnTootajaCaptions);
    EXPECT_EQ(GUIConstants().LepinguSummaItemCaptions, eesti.LepinguSummaItemCaptions);
    EXPECT_EQ(BuildSelectTLepColumnListDefinitionStr({ctkKood}), QStringLiteral("\"Tabnr,Tooline.ExternID,50\""));
}

// The shared interface words switch with the captions; every one has an English text.
TEST(ColumnVocabulary, TheSharedInterfaceWordsSwitchWithTheLanguage)
{
    // The leading blank belongs to the text, in English too.
    EXPECT_EQ(GUIText(gtNadal), QStringLiteral(" nädal"));
    EXPECT_EQ(GUIText(gtTootaja), QStringLiteral("Töötaja"));
    EXPECT_EQ(GUIText(gtTyhista), QStringLiteral("Tühista"));
    EXPECT_EQ(GUIText(gtKuupaev), QStringLiteral("Kuupäev"));
    EXPECT_EQ(GUIText(gtKooskolastas), QStringLiteral("Kooskõlastas"));
    EXPECT_EQ(GUIText(gtVarskenda), QStringLiteral("Värskenda"));
    // A copy of the Estonian list, needed both for the comparison under English and for the check
    // after the switch back.
    const QStringList eesti = GUIConstants().GUITexts;
    SetTypGrViewLanguage(uilEnglish);
    EXPECT_EQ(GUIText(gtNadal), QStringLiteral(" week"));
    EXPECT_EQ(GUIText(gtSummadeRida), QStringLiteral("Grand Total row"));
    EXPECT_EQ(GUIText(gtSulge), QStringLiteral("Close"));
    EXPECT_EQ(GUIText(gtKoostas), QStringLiteral("Compiled by"));
    EXPECT_EQ(GUIText(gtVarskenda), QStringLiteral("Refresh"));
    // Demands a different text for every word, so a new word spelled alike in both languages would
    // fail here.
    for (int i = 0; i < GUITextCount; ++i)
        EXPECT_NE(GUIText(static_cast<TGUIText>(i)), eesti[i]) << i;
    SetTypGrViewLanguage(uilEstonian);
    EXPECT_EQ(GUIConstants().GUITexts, eesti);
}

// The stored preference sets are bit n for value n: the defaults the preferences and view setups store.
TEST(ColumnVocabulary, SetsAreTheStoredBitMasks)
{
    // 33 is 1 + 32, bits 0 and 5. In the same way 9 is bits 0 and 3, and 3 is bits 0 and 1.
    // Renumbering an enumeration would change the meaning of stored sets.
    EXPECT_EQ((TColumnsTootaja{ctkUserDefined, ctkAmet}).bits(), 33u);
    EXPECT_EQ((TColumnsVahetus{cvkNimi, cvkKestus}).bits(), 9u);
    EXPECT_EQ((TColumnsSummad{cskNormH, cskTooH}).bits(), 3u);
    // 0x3F7F has bits 0 to 6 and 8 to 13 set. Bit 7 and everything from 14 up are clear, so the
    // values expected to be absent must lie there.
    const TLepinguSummaItms det = TLepinguSummaItms::fromBits(0x3F7F);
    EXPECT_TRUE(det.contains(lsiQYleH));
    EXPECT_FALSE(det.contains(lsiLuusH));
    EXPECT_TRUE(det.contains(lsiNVH));
    EXPECT_TRUE(det.contains(lsiLisatasuSum));
    EXPECT_FALSE(det.contains(lsiLahetP));
    // Bit 21 does not fit in sixteen bits, so this set needs a wider store.
    EXPECT_EQ((TColumnsTootaja{ctkUkseKaart}).bits(), 1u << 21);
    TColumnsSummad s{cskPuhkeP};
    s.exclude(cskPuhkeP);
    EXPECT_TRUE(s.empty());
    // Value 16 lies just beyond the sixteen bits given. It must read as absent and not wrap round
    // to bit 0.
    EXPECT_FALSE(TColumnsVahetus::fromBits(0xFFFF).contains(static_cast<TColumnVahetusKind>(16)));
}

// One row of the spec table. The name becomes part of the test name, so it must be unique and hold
// only letters, digits or underscores.
struct SpecCase {
    const char* name;
    TColumnsTootaja columns;
    const char* spec;
};

class ColumnSpec : public ::testing::TestWithParam<SpecCase> {};

TEST_P(ColumnSpec, ItemsInEnumerationOrderWithBlanksAsUnderscores)
{
    // The expected text is UTF-8 because captions hold letters such as Ü.
    EXPECT_EQ(BuildSelectTLepColumnListDefinitionStr(GetParam().columns), QString::fromUtf8(GetParam().spec));
}

// JarjekordEnumist lists its columns back to front and still expects them in enumeration order,
// since a set keeps no order of insertion. An empty set gives an empty string, without quotes.
INSTANTIATE_TEST_SUITE_P(
    Table, ColumnSpec,
    ::testing::Values(
        SpecCase{"NimiTabnr", {ctkUserDefined, ctkKood}, "\"Nimi,Tooline.TaisNimi,100\",\"Tabnr,Tooline.ExternID,50\""},
        SpecCase{"Periood", {ctkYleHPeriood}, "\"Ületundide_periood,YleHPeriood,30\""},
        SpecCase{"Tyhi", {}, ""},
        SpecCase{"JarjekordEnumist", {ctkUkseKaart, ctkLepNr, ctkAmet},
                 "\"Amet,Amet.Name,100\",\"Lepingu_nr,LepinguNr,70\",\"Ukse_kaart,Parool,70\""},
        SpecCase{"Meetodid", {ctkTooHLiik, ctkNormHLiik, ctkTLKuni},
                 "\"Normtundide_meetod,NormHLiik,110\",\"Leping_kuni,LepingKuni,80\","
                 "\"Töötundide_meetod,TooHMeetod.Name,100\""}),
    [](const auto& p) { return std::string(p.param.name); });

// One month sum and its expected text. The unit of vaartus depends on the item: minutes for hours,
// whole days, or ten-thousandths for money. The format matters for hours only, while blank turns a
// zero into an empty text.
struct SummaCase {
    const char* name;
    TLepinguSummaItem item;
    bool olemas;
    qint64 vaartus;
    TTimeStrKind format;
    bool blank;
    const char* text;
};

class MonthSumText : public ::testing::TestWithParam<SummaCase> {};

TEST_P(MonthSumText, ByWhatTheSumCounts)
{
    const SummaCase& c = GetParam();
    // Only lsiReziim carries a text of its own. Its row has value 0 with blank set and must still
    // show that text, so the zero rule may not reach it.
    const TLepinguSumma summa{c.item, c.olemas, c.vaartus, c.item == lsiReziim ? QStringLiteral("Reziim 1") : QString()};
    EXPECT_EQ(LepinguSummaTekst(summa, c.format, c.blank), QString::fromUtf8(c.text));
}

// Minus 90 minutes is -01:30 as time and -1,50 as a decimal. Money rounds to two places with
// halves away from zero: 123450 is 12.345 and gives 12,35, and -12350 is -1.235 and gives -1,24.
// -49 rounds to zero and must lose its minus sign. In PlaanPuudub the sum does not exist, so the
// text is empty even though blank is off.
INSTANTIATE_TEST_SUITE_P(
    Table, MonthSumText,
    ::testing::Values(
        SummaCase{"YleMiinus", lsiYleH, true, -90, tsTime, false, "-01:30"},
        SummaCase{"YleMiinusKymnend", lsiYleH, true, -90, tsFloat, false, "-1,50"},
        SummaCase{"TooMinutid", lsiTooH, true, 9600, tsMinutes, false, "9600"},
        SummaCase{"NullNaha", lsiTooH, true, 0, tsTime, false, "00:00"},
        SummaCase{"NullTyhi", lsiKoolitusH, true, 0, tsTime, true, ""},
        SummaCase{"Paevad", lsiVabastusP, true, 3, tsTime, true, "3"},
        SummaCase{"PaevadNull", lsiTooP, true, 0, tsTime, true, ""},
        SummaCase{"PaevadNullNaha", lsiHaigeP, true, 0, tsTime, false, "0"},
        SummaCase{"RahaPoolYles", lsiLisatasuSum, true, 123450, tsTime, false, "12,35"},
        SummaCase{"RahaMiinus", lsiLisatasuSum, true, -12350, tsTime, false, "-1,24"},
        SummaCase{"RahaPeaaeguNull", lsiLisatasuSum, true, -49, tsTime, false, "0,00"},
        SummaCase{"RahaNullTyhi", lsiLisatasuSum, true, 0, tsTime, true, ""},
        SummaCase{"Reziim", lsiReziim, true, 0, tsTime, true, "Reziim 1"},
        SummaCase{"PlaanPuudub", lsiPlaanTooH, false, 0, tsTime, false, ""}),
    [](const auto& p) { return std::string(p.param.name); });

// --- the text of a contract column, on stored contracts

class ContractColumns : public wextest::PeopleDbTest {};

// Builds one contract in two versions and reads every column from the second. The versions differ
// in their start dates, which separates the columns about the version from those about the whole
// contract.
TEST_F(ContractColumns, EveryColumnReadsItsVersion)
{
    // The key goes into the names of the records the fixture makes, as the expected texts show,
    // and keeps them apart from those of the other contract test.
    const QString key = QStringLiteral("Veerud");
    Ref<IBOTooline> t = tooline(key);
    t->SetExternID(QStringLiteral("T-17"));
    t->Save();
    Ref<IBOOsakond> o = OPFService->CreateNew<IBOOsakond>();
    o->SetName(QStringLiteral("Jaoskond Veerud"));
    o->Save();
    Ref<IBOProjekt> p = OPFService->CreateNew<IBOProjekt>();
    p->SetName(QStringLiteral("Projekt Veerud"));
    p->SetAlates(d(2009, 1, 1));
    p->Save();

    // The first version starts in January without an end date and is saved before the second one
    // refers to it.
    Ref<IBOTooleping> v1 = leping(t, allyksus(key), amet(key), d(2009, 1, 1));
    v1->SetLepinguNr(QStringLiteral("L-9"));
    v1->Save();
    Ref<IBOTooleping> v2 = leping(t, v1->GetAllyksys(), v1->GetAmet(), d(2009, 3, 1), d(2010, 2, 28));
    // This link joins the versions. Because of it ctkTLAlates gives 01.01.2009, the start of the
    // first version, while ctkAlates gives 01.03.2009.
    v2->SetEelmineVersioon(v1);
    v2->SetOsakond(o);
    v2->SetProjekt(p);
    v2->SetKoormus(Currency::fromRaw(1250));  // 0.125: the half goes up
    // Raw currency counts ten-thousandths, so 75000 is 7.50.
    v2->SetTariif(Currency::fromRaw(75000));
    // In minutes: 450 is seven and a half hours, shown as 07:30.
    v2->SetNormpaevaH(450);
    v2->SetYleHPeriood(3);
    v2->SetYleHPerAlgKuu(3);
    v2->SetNormHLiik(nhlEtoR);
    v2->SetParool(QStringLiteral("K123"));
    v2->Save();

    // The test sets no method on the contract itself and expects the one stored under key 4. Its
    // name is read from the database instead of being written out here.
    const QString meetod = OPFService->Get<IBOTooHMeetod>(4)->GetName();
    // Stops the test at once, since with an empty name the comparison below could pass on a column
    // that returns nothing.
    ASSERT_FALSE(meetod.isEmpty());
    // Covers the values from 0 to ctkUkseKaart, each with its own expected text where possible, so
    // that a column reading the wrong field is noticed. ctkKuni and ctkTLKuni agree because this
    // version is the last.
    const struct {
        TColumnTootajaKind kind;
        QString text;
    } cases[] = {
        {ctkUserDefined, QStringLiteral("Eha Tamm Veerud")},
        {ctkEesnimi, QStringLiteral("Eha")},
        {ctkPerenimi, QStringLiteral("Tamm Veerud")},
        {ctkKood, QStringLiteral("T-17")},
        {ctkIsikukood, QStringLiteral("4Veerud")},
        {ctkAmet, QStringLiteral("Amet Veerud")},
        {ctkAllyksus, QStringLiteral("Üksus Veerud")},
        {ctkOsakond, QStringLiteral("Jaoskond Veerud")},
        {ctkProjekt, QStringLiteral("Projekt Veerud")},
        {ctkKoormus, QStringLiteral("0,13")},
        {ctkAlates, QStringLiteral("01.03.2009")},
        {ctkKuni, QStringLiteral("28.02.2010")},
        {ctkNormPH, QStringLiteral("07:30")},
        {ctkTariif, QStringLiteral("7,50")},
        {ctkYleHPeriood, QStringLiteral("3")},
        {ctkYleHPerAlgKuu, QStringLiteral("märts")},
        {ctkNormHLiik, QStringLiteral("tööpäevad esmaspäev..reede")},
        {ctkTLAlates, QStringLiteral("01.01.2009")},
        {ctkTLKuni, QStringLiteral("28.02.2010")},
        {ctkTooHLiik, meetod},
        {ctkLepNr, QStringLiteral("L-9")},
        {ctkUkseKaart, QStringLiteral("K123")},
    };
    // The identifier in the message tells which column failed, as the loop reports the same source
    // line for all of them.
    for (const auto& c : cases)
        EXPECT_EQ(GetTLColValue(v2, c.kind, tsTime), c.text) << ColumnTootajaKindNimed()[c.kind].toStdString();

    // The caller's time format decides, not the user's.
    EXPECT_EQ(GetTLColValue(v2, ctkNormPH, tsFloat), QStringLiteral("7,50"));
    // The same 450 minutes, unconverted.
    EXPECT_EQ(GetTLColValue(v2, ctkNormPH, tsMinutes), QStringLiteral("450"));
    // The first version, read again, ends the day before its successor starts.
    v1->Refresh();
    // The successor starts on 1 March 2009, so the day before is 28 February. The version was
    // created without an end date of its own.
    EXPECT_EQ(GetTLColValue(v1, ctkKuni, tsTime), QStringLiteral("28.02.2009"));
    // A reference that was not set gives an empty text, and an unset workload reads as a full
    // 1,00.
    EXPECT_EQ(GetTLColValue(v1, ctkOsakond, tsTime), QString());
    EXPECT_EQ(GetTLColValue(v1, ctkProjekt, tsTime), QString());
    EXPECT_EQ(GetTLColValue(v1, ctkKoormus, tsTime), QStringLiteral("1,00"));
    // A value outside the enumeration gives its number as text, not an empty cell or a failure.
    EXPECT_EQ(GetTLColValue(v2, static_cast<TColumnTootajaKind>(40), tsTime), QStringLiteral("40"));
}

// A contract of a single version without an end date: both the version's end and the contract's
// end must be empty, not some placeholder date.
TEST_F(ContractColumns, AnOpenVersionHasNoEndTexts)
{
    const QString key = QStringLiteral("Avatud");
    Ref<IBOTooleping> l = leping(tooline(key), allyksus(key), amet(key), d(2011, 5, 1));
    l->Save();
    EXPECT_EQ(GetTLColValue(l, ctkKuni, tsTime), QString());
    EXPECT_EQ(GetTLColValue(l, ctkTLKuni, tsTime), QString());
    EXPECT_EQ(GetTLColValue(l, ctkAlates, tsTime), QStringLiteral("01.05.2011"));
    // The test sets no starting month for the overtime period, and the expected one is May, the
    // month in which the contract begins.
    EXPECT_EQ(GetTLColValue(l, ctkYleHPerAlgKuu, tsTime), QStringLiteral("mai"));
}

}  // namespace
