/*
 * Checks the catalogue objects (job titles, pay types, activity types, shift kinds, contract
 * attributes) against a test database. Objects come from OPFService, are changed through their
 * interfaces and saved, and the result is then compared with the row read by plain SQL, so an
 * error in the mapping cannot hide behind the object's own getters. Much of it follows the
 * object's state: a new one is boNew, a saved or fetched one is boID, a getter that needs the row
 * brings it to boData, and a real change to boChanged. Rules common to the types run once per type
 * from a parameter table, while rules of a single type have tests of their own. The last part
 * covers the list of attributes that hangs on an owner object, and the unique-name rule letter by
 * letter.
 */
#include "domain/BORegistrid.h"
#include "domain/BOVahetus.h"

#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using wextest::messageOf;

// Reaches the implementing object behind an interface, for calls such as AsString and for
// TTLTunnusteList::create, which take the object itself. The result is a plain reference that
// holds nothing, so the caller's Ref must outlive its use.
TBOBase& object(IBOBase* bo)
{
    // The result of supports is dereferenced at once, so bo must be an object that implements
    // IBOPersistent.
    return *supports<IBOPersistent>(bo)->BOObject();
}

// Common base of the database fixtures below, which get the saved helper from it.
class Catalogues : public wextest::SqlDbTest {
protected:
    // A new record of the type, saved through the data manager, as it is after the save (boID).
    template <class I>
    static Ref<I> saved(const QString& name, const std::function<void(I&)>& fill = {})
    {
        Ref<I> bo = OPFService->CreateNew<I>();
        bo->SetName(name);
        // The values of fill are set before the save, so they go out together with the name. The
        // default is an empty std::function, and calling that would throw, hence the test.
        if (fill)
            fill(*bo);
        bo->Save();
        return bo;
    }
};

// --- job titles

// A value set on an object that is only a reference is kept and saved: the row is read first, not after.
TEST_F(Catalogues, AValueSetOnAReferenceIsSavedAndNotReadOver)
{
    // The row is written by SQL, past the data manager, so no object has its values yet and Get
    // returns a bare reference.
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Viide', 'V1')"));
    const TBOID id = scalar(QStringLiteral("SELECT UID FROM TAB_Amet WHERE Nimi = 'Viide'")).toInt();
    Ref<IBOAmet> amet = OPFService->Get<IBOAmet>(id);
    ASSERT_EQ(amet->GetState(), boID);
    amet->SetName(QStringLiteral("Viide uue nimega"));
    EXPECT_EQ(amet->GetState(), boChanged);
    EXPECT_EQ(amet->GetName(), QStringLiteral("Viide uue nimega"));
    // The test sets no external ID on the object, so V1 can only come from the row. Together with
    // the new name it shows that the setter loaded the row first and then applied its value; a
    // load after the setter would bring back "Viide".
    EXPECT_EQ(amet->GetExternalID(), QStringLiteral("V1"));
    amet->Save();
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, ExtID FROM TAB_Amet WHERE UID = %1").arg(id)),
              QStringList{QStringLiteral("Viide uue nimega|V1")});
}

TEST_F(Catalogues, ANameWithANulCharacterIsRefusedWithAClearMessage)
{
    const QString rowCount = QStringLiteral("SELECT COUNT(*) FROM TAB_Amet");
    // Counted before the attempt, so that the refused save can be shown to leave no row behind.
    const QString before = scalar(rowCount);
    Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    amet->SetName(QStringLiteral("Ko") + QChar(0) + QStringLiteral("kk"));
    // Must exist before the save, because the refused statement is logged while Save runs.
    wextest::LogRecorder log("wex.opf.sql");
    const QString message = messageOf<EBOMngrError>([&] { amet->Save(); });
    EXPECT_TRUE(message.contains(QStringLiteral("NUL-märk (kood 0)"))) << message.toStdString();
    // The message names the character but does not carry it, and the same is asked of the log
    // below.
    EXPECT_FALSE(message.contains(QChar(0)));
    // The statement, with the character shown, goes to the log.
    EXPECT_TRUE(log.all().contains(QStringLiteral("'Ko\\0kk'"))) << log.all().toStdString();
    EXPECT_FALSE(log.all().contains(QChar(0)));
    // A refused insert leaves the object new, so it can be corrected and saved again.
    EXPECT_EQ(amet->GetState(), boNew);
    EXPECT_EQ(scalar(rowCount), before);
}


// Follows one code through its forms: as given in the object, as stored in the column, and as read
// back. It then shows which later values count as a change.
TEST_F(Catalogues, ExternalIDIsKeptAsGivenAndComparedWithCase)
{
    Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    amet->SetName(QStringLiteral("Koodiga amet"));
    amet->SetExternalID(QStringLiteral(" K 1 "));
    EXPECT_EQ(amet->GetExternalID(), QStringLiteral(" K 1 "));
    amet->Save();
    // The brackets make the outer spaces visible: the column holds them as given, and only reading
    // into the object trims them.
    EXPECT_EQ(scalar(QStringLiteral("SELECT '[' || ExtID || ']' FROM TAB_Amet WHERE UID=%1").arg(amet->GetID())),
              QStringLiteral("[ K 1 ]"));

    EXPECT_EQ(amet->GetExternalID(), QStringLiteral("K 1"));  // texts are read back trimmed
    amet->SetExternalID(QStringLiteral("k1"));
    amet->Save();
    // Save leaves the object as a reference. This getter loads the row, so the setters below
    // compare with stored data and start from boData.
    amet->GetName();
    EXPECT_EQ(amet->GetState(), boData);
    amet->SetExternalID(QStringLiteral("k1"));
    EXPECT_EQ(amet->GetState(), boData);
    // Differs from the stored "k1" only in case, and that is enough for a change. The equal value
    // just before was none.
    amet->SetExternalID(QStringLiteral("K1"));
    EXPECT_EQ(amet->GetState(), boChanged);
}

// --- every catalogue type: registration, names, save, case-insensitive duplicate names

struct CatalogueCase {
    const char* className;
    // A pointer to the function, not its result: the parameter table holds only addresses, and the
    // ID is asked for when a test runs.
    const QUuid& (*type)();
    const char* table;
    const char* boName;
    bool external;  // keeps a payroll code (IBORegisterExt with a column)
    TBOID cachedBelow;  // the identity cache holds only IDs below this (0: every ID)
};

// Found by googletest through the argument's namespace. Without it a failing case would be printed
// as raw bytes.
void PrintTo(const CatalogueCase& c, std::ostream* os)
{
    *os << c.className;
}

// Runs each of its tests once for every row of the table below. The tests reach the object only
// through IBORegister, so a further catalogue type needs just a row there.
class EveryCatalogue : public Catalogues, public ::testing::WithParamInterface<CatalogueCase> {
protected:
    // A new record of the case's type with the name (and a letter of its own for a shift kind).
    static Ref<IBORegister> newRecord(const QString& name)
    {
        // The type is known only at run time, so the object is created by its ID and then asked
        // for the common interface.
        Ref<IBORegister> bo = supports<IBORegister>(OPFService->CreateNewBO(GetParam().type()));
        bo->SetName(name);
        // A shift kind cannot be saved without a letter of its own, which would stop these tests
        // before the rule they are about. For the other types supports gives null and the step is
        // skipped.
        if (auto* kind = supports<IBOVahetuseLiik>(bo.get()))
            kind->SetTahis(QStringLiteral("R%1").arg(++s_letters));
        return bo;
    }
    // Static because googletest builds a new fixture object for each test. The letters run on as
    // R1, R2, R3 and so do not meet one saved by an earlier test.
    static int s_letters;
};
int EveryCatalogue::s_letters = 0;

TEST_P(EveryCatalogue, IsRegisteredWithItsTableAndEveryMappedProperty)
{
    const CatalogueCase& c = GetParam();
    TBOOPFInfo* info = dataManager().GetBOOPFInfo(c.type());
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->boClass->name, QLatin1String(c.className));
    EXPECT_EQ(info->tableName, QLatin1String(c.table));
    // A null info would be a mapped column with no property behind it.
    for (const MappedColumn& m : info->mapped)
        EXPECT_NE(m.info, nullptr) << m.column.toStdString();
    EXPECT_TRUE(info->boClass->inheritsFrom(TBORegister::staticClass()));
    // Checked in both directions: a type with external false must not inherit from TBORegisterExt.
    EXPECT_EQ(info->boClass->inheritsFrom(TBORegisterExt::staticClass()), c.external);
}

TEST_P(EveryCatalogue, NewRecordHasItsTypeNameAndSavesIntoItsTable)
{
    const CatalogueCase& c = GetParam();
    // Begins with a letter outside ASCII, so the comparison with the row also covers the
    // conversion of texts on the way to the database.
    Ref<IBORegister> bo = newRecord(QStringLiteral("Ülo %1").arg(QLatin1String(c.className)));
    EXPECT_EQ(bo->GetBOGUID(), c.type());
    EXPECT_EQ(bo->BOName(), QString::fromUtf8(c.boName));
    EXPECT_EQ(bo->Description(), QStringLiteral("Ülo %1").arg(QLatin1String(c.className)));
    bo->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM %1 WHERE UID=%2").arg(QLatin1String(c.table)).arg(bo->GetID())),
              QStringLiteral("Ülo %1").arg(QLatin1String(c.className)));
    // Whatever IDs earlier saves took: inside the cached range the data manager hands out the saved object.
    if (c.cachedBelow == 0 || bo->GetID() < c.cachedBelow)
        EXPECT_EQ(OPFService->GetBO(c.type(), bo->GetID()).get(), static_cast<IBOBase*>(bo.get()));
    else
        EXPECT_NE(OPFService->GetBO(c.type(), bo->GetID()).get(), static_cast<IBOBase*>(bo.get()));
}

// The two names differ in the case of each letter of the first word, the Õ included, so a
// comparison that folds only ASCII letters would let the second one through.
TEST_P(EveryCatalogue, NamesDifferingOnlyInCaseCannotBothBeSaved)
{
    const CatalogueCase& c = GetParam();
    newRecord(QStringLiteral("Õun %1").arg(QLatin1String(c.className)))->Save();

    const QString other = QStringLiteral("õUN %1").arg(QLatin1String(c.className));
    Ref<IBORegister> bo = newRecord(other);
    EXPECT_EQ(messageOf<EBOValidateError>([&] { bo->Save(); }),
              QStringLiteral("Selline %1 juba on andmebaasis! (Name=%2)\r\n").arg(QString::fromUtf8(c.boName), other));
    // The refusal changes nothing in the object: it is still new and keeps the name as typed.
    EXPECT_EQ(bo->GetState(), boNew);
    EXPECT_EQ(bo->GetName(), other);
    // arg fills only %1 and %2; the % before õUN and Õun is no place marker and stays as the
    // wildcard of LIKE. Both spellings are counted, so a second saved row would give 2.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Nimi LIKE '%õUN %2' OR Nimi LIKE '%Õun %2'")
                         .arg(QLatin1String(c.table), QLatin1String(c.className))),
              QStringLiteral("1"));
}

TEST_P(EveryCatalogue, EmptyNameIsRequired)
{
    Ref<IBORegister> bo = newRecord(QString());
    EXPECT_EQ(messageOf<EBOValidateError>([&] { bo->Save(); }), QStringLiteral("\"Name\" ei tohi olla väärtustamata\r\n"));
    // Validation comes before an ID is given, so a refused new object still has 0.
    EXPECT_EQ(bo->GetID(), 0);
}

// The class name becomes the last part of the test name, so it must be unique in the table and
// hold only letters, digits and underscores. The 14 of the shift kinds means that ID 13 is still
// cached and 14 is not.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, EveryCatalogue,
    ::testing::Values(CatalogueCase{"TBOAmet", &IBOAmet::iid, "TAB_Amet", "Ametinimetus", true, 0},
                      CatalogueCase{"TBOLisatasu", &IBOLisatasu::iid, "TAB_Lisatasu", "Lisatasu", true, 0},
                      CatalogueCase{"TBOTasuliik", &IBOTasuliik::iid, "TAB_Tasuliik", "Tasuliik", true, 0},
                      CatalogueCase{"TBOAnalyytikakood", &IBOAnalyytikakood::iid, "TAB_Analkood", "Analüütikakood", true, 0},
                      CatalogueCase{"TBOTooLiik", &IBOTooLiik::iid, "TAB_Tooliik", "Tegevus", false, 0},
                      CatalogueCase{"TBOTLTunnus", &IBOTLTunnus::iid, "TAB_TLTunnuseLiik", "Töölepingu tunnus", false, 0},
                      CatalogueCase{"TBOVahetuseLiik", &IBOVahetuseLiik::iid, "TAB_VahetuseLiik", "Vahetuse liik", false, 14}),
    [](const ::testing::TestParamInfo<CatalogueCase>& p) { return std::string(p.param.className); });

// --- reset values

TEST_F(Catalogues, EmptiedObjectsFallBackToTheirResetValues)
{
    Ref<IBOVahetuseLiik> kind = OPFService->CreateNew<IBOVahetuseLiik>();
    // White is what a shift kind shows before any colour is set, and what it must show again once
    // emptied.
    EXPECT_EQ(kind->GetVarvus(), 0xFFFFFF);
    EXPECT_EQ(kind->GetTahis(), QString());
    kind->SetTahis(QStringLiteral("Q"));
    kind->SetVarvus(0x123456);
    supports<IBOPersistent>(kind)->SetID(0);  // re-targeted: a reference to nothing, never loaded
    EXPECT_EQ(kind->GetVarvus(), 0xFFFFFF);
    EXPECT_EQ(kind->GetTahis(), QString());

    Ref<IBOTasuliik> pay = OPFService->CreateNew<IBOTasuliik>();
    Ref<IBOTooLiik> type = OPFService->CreateNew<IBOTooLiik>();
    pay->SetName(QStringLiteral("x"));
    pay->SetExternalID(QStringLiteral("y"));
    pay->SetOnYletunnid(true);
    type->SetName(QStringLiteral("x"));
    type->SetSysteemne(true);
    type->SetVahendabNormtunde(true);
    type->SetVahendabTootunde(true);
    // Gives the activity type a reference to an object as well, so that the fallback is checked
    // for more than texts and flags.
    type->SetTasuliik(pay);
    // Setting the ID drops the values held so far. With ID 0 there is no row to load, so the
    // getters below can only answer with the reset values.
    supports<IBOPersistent>(pay)->SetID(0);
    supports<IBOPersistent>(type)->SetID(0);
    EXPECT_EQ(pay->GetName(), QString());
    EXPECT_EQ(pay->GetExternalID(), QString());
    EXPECT_FALSE(pay->GetOnYletunnid());
    EXPECT_EQ(type->GetName(), QString());
    EXPECT_FALSE(type->GetSysteemne());
    EXPECT_FALSE(type->GetVahendabNormtunde());
    EXPECT_FALSE(type->GetVahendabTootunde());
    EXPECT_FALSE(type->GetTasuliik());
}

// --- shift kinds

struct SeededKind {
    // ID of a row the test database already has before the test starts.
    TBOID id;
    bool onToopaev;
};

class SeededShiftKinds : public Catalogues, public ::testing::WithParamInterface<SeededKind> {};

// Order matters here: the working-day flag is asked for first, while the object is still a bare
// reference. The getters after it load the row and are compared with SQL.
TEST_P(SeededShiftKinds, ReadFromTheDatabaseAndWorkingDayByIDAlone)
{
    const SeededKind k = GetParam();
    Ref<IBOVahetuseLiik> kind = OPFService->Get<IBOVahetuseLiik>(k.id);
    ASSERT_TRUE(kind);
    EXPECT_EQ(kind->GetOnToopaev(), k.onToopaev);
    EXPECT_EQ(kind->GetState(), boID);  // nothing was loaded for it

    // rows joins the columns of a row with "|". If the row is missing, value(0) is an empty text,
    // which splits into one part, and the size check below stops the test before an index goes out
    // of range.
    const QStringList row = rows(QStringLiteral("SELECT Nimi, Tahis, BkColor FROM TAB_VahetuseLiik WHERE UID=%1").arg(k.id)).value(0).split(u'|');
    ASSERT_EQ(row.size(), 3);
    EXPECT_EQ(kind->GetName(), row[0]);
    EXPECT_EQ(kind->GetTahis(), row[1]);
    EXPECT_EQ(kind->GetVarvus(), row[2].toInt());
    // These IDs lie inside the cached range, so a second Get returns the same object.
    EXPECT_EQ(OPFService->Get<IBOVahetuseLiik>(k.id).get(), kind.get());
}

// The ID is used as the name of the test, so each may stand in the list only once.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, SeededShiftKinds,
    ::testing::Values(SeededKind{vhlToopaev, true}, SeededKind{vhlPuhkus, false}, SeededKind{vhlHaigus, false},
                      SeededKind{vhlLahetus, true}, SeededKind{vhlTooluus, false}, SeededKind{6, false},
                      SeededKind{vhlToovahetus, true}, SeededKind{vhlTegevustest, true}, SeededKind{9, false},
                      SeededKind{vhlKordPaevas, true}, SeededKind{vhlVabastus, false}, SeededKind{vhlPeatamine, false}),
    [](const ::testing::TestParamInfo<SeededKind>& p) { return std::to_string(p.param.id); });

TEST_F(Catalogues, FixedShiftKindsCarryTheLettersTheUpgradesGiveThem)
{
    Ref<IBOVahetuseLiik> vabastus = OPFService->Get<IBOVahetuseLiik>(vhlVabastus);
    EXPECT_EQ(vabastus->GetTahis(), QStringLiteral("Z"));
    Ref<IBOVahetuseLiik> peatamine = OPFService->Get<IBOVahetuseLiik>(vhlPeatamine);
    EXPECT_EQ(peatamine->GetName(), QStringLiteral("Peatamine"));
    EXPECT_EQ(peatamine->GetTahis(), QStringLiteral("X"));
    // 12632256 is 0xC0C0C0, a light grey: 192 * 65536 + 192 * 256 + 192.
    EXPECT_EQ(peatamine->GetVarvus(), 12632256);
}

TEST_F(Catalogues, NewShiftKindIsNoWorkingDay)
{
    // The flag follows from the ID alone, and an object not saved yet has ID 0, which belongs to
    // no working day.
    EXPECT_FALSE(OPFService->CreateNew<IBOVahetuseLiik>()->GetOnToopaev());
}

TEST_F(Catalogues, ShiftKindLettersAreRequiredAndUniqueWithCase)
{
    // Builds the object without saving it, so that a test can add a colour or expect the save to
    // fail.
    auto kind = [](const QString& name, const QString& tahis) {
        Ref<IBOVahetuseLiik> k = OPFService->CreateNew<IBOVahetuseLiik>();
        k->SetName(name);
        k->SetTahis(tahis);
        return k;
    };

    Ref<IBOVahetuseLiik> lower = kind(QStringLiteral("Väike q"), QStringLiteral("q"));
    lower->SetVarvus(0x123456);
    lower->Save();
    // 0x123456 is stored as the decimal number 1193046: 18 * 65536 + 52 * 256 + 86.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tahis, BkColor FROM TAB_VahetuseLiik WHERE UID=%1").arg(lower->GetID())),
              QStringList{"q|1193046"});
    kind(QStringLiteral("Suur Q"), QStringLiteral("Q"))->Save();       // differs only in case: a letter of its own
    kind(QStringLiteral("Väike t"), QStringLiteral("t"))->Save();      // the seeded working day has "T"

    // The name is new, so the letter alone causes the refusal.
    Ref<IBOVahetuseLiik> again = kind(QStringLiteral("Teine q"), QStringLiteral("q"));
    EXPECT_EQ(messageOf<EBOValidateError>([&] { again->Save(); }),
              QStringLiteral("Selline Vahetuse liik juba on andmebaasis! (Tahis=q)"));
    EXPECT_EQ(again->GetID(), 0);

    Ref<IBOVahetuseLiik> none = kind(QStringLiteral("Tähiseta"), QString());
    const QString required = messageOf<EBOValidateError>([&] { none->Save(); });
    // Unlike the texts about the name, those about the letter have no line break at the end.
    EXPECT_EQ(required, QStringLiteral("\"Tahis\" ei tohi olla väärtustamata"));

    // The name is checked first.
    Ref<IBOVahetuseLiik> nameless = kind(QString(), QString());
    // Both values are missing, yet the message has only the name: the check of the letter is not
    // reached.
    EXPECT_EQ(messageOf<EBOValidateError>([&] { nameless->Save(); }), QStringLiteral("\"Name\" ei tohi olla väärtustamata\r\n"));

    // Counts only the small letter, although "Q" is stored too. The refused object added no row.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_VahetuseLiik WHERE Tahis='q'")), QStringLiteral("1"));
}

TEST_F(Catalogues, ShiftKindsFromID14OnLieOutsideTheirCache)
{
    Ref<IBOVahetuseLiik> kind;
    // How many saves are needed depends on the IDs already taken, so it goes on until one reaches
    // 14. If the first save gets 12, the loop ends after the third. The first part of the
    // condition covers the first pass, when there is no object yet, and i keeps names and letters
    // apart.
    for (int i = 0; !kind || kind->GetID() < 14; ++i) {
        kind = OPFService->CreateNew<IBOVahetuseLiik>();
        kind->SetName(QStringLiteral("Vahemälust väljas %1").arg(i));
        kind->SetTahis(QStringLiteral("W%1").arg(i));
        kind->Save();
    }
    // Both temporary Refs live until the comparison is done, so different addresses do mean two
    // objects and not one address used twice.
    EXPECT_NE(OPFService->Get<IBOVahetuseLiik>(kind->GetID()).get(), OPFService->Get<IBOVahetuseLiik>(kind->GetID()).get());
    EXPECT_EQ(OPFService->Get<IBOVahetuseLiik>(13).get(), OPFService->Get<IBOVahetuseLiik>(13).get());
}

TEST_F(Catalogues, ShiftsOfAKind)
{
    // A kind not stored yet has none, and nothing is asked of the database.
    Ref<IBOList> none = OPFService->CreateNew<IBOVahetuseLiik>()->GetVahetused();
    // The result is an empty list of the right type, not null, so a caller can go through it
    // without a check.
    ASSERT_TRUE(none);
    EXPECT_EQ(none->GetBOGUID(), IBOVahetus::iid());
    EXPECT_EQ(none->GetCount(), 0);

    Ref<IBOVahetuseLiik> puhkus = OPFService->Get<IBOVahetuseLiik>(vhlPuhkus);
    // Only one half of the rest runs. Without a mapping the test checks the refusal and returns;
    // with one it compares the list with the table.
    if (!dataManager().GetBOOPFInfo(IBOVahetus::iid())) {
        // Until the shift class joins the program, its type has no mapping and the list cannot load.
        EXPECT_EQ(messageOf<EBOError>([&] { puhkus->GetVahetused(); }),
                  QStringLiteral("Puudub BO OPF info! ({21DBC50A-E118-4FC5-BEA1-000000000000})"));
        return;
    }
    Ref<IBOList> shifts = puhkus->GetVahetused();
    QStringList ids;
    for (int i = 0; i < shifts->GetCount(); ++i)
        ids << QString::number(shifts->GetItem(i)->GetID());
    // Compared as texts in sequence, so the sort order of the list is checked along with its
    // content. Liik=2 is the ID of vhlPuhkus.
    EXPECT_EQ(ids, column(QStringLiteral("SELECT UID FROM TAB_Vahetus WHERE Liik=2 ORDER BY SysVah, AlgKell, Nimi")));
    EXPECT_NE(puhkus->GetVahetused().get(), shifts.get());  // every call builds a new list
}

// --- pay types and activity types

TEST_F(Catalogues, ActivityTypeKeepsNoExternalID)
{
    Ref<IBOTooLiik> too = OPFService->Get<IBOTooLiik>(tlkVaikimisi);
    // Also loads the row, so that a change made by the setter below would show as boChanged.
    ASSERT_FALSE(too->GetName().isEmpty());
    EXPECT_EQ(too->GetState(), boData);
    // The setter is there but drops the value: it raises no error, the text stays empty and the
    // object does not count as changed.
    too->SetExternalID(QStringLiteral("TOO"));
    EXPECT_EQ(too->GetExternalID(), QString());
    EXPECT_EQ(too->GetState(), boData);
    EXPECT_EQ(object(too).AsString(QStringLiteral("ExternalID")), QString());
}

TEST_F(Catalogues, ActivityTypeStoresItsFlagsAndPayType)
{
    Ref<IBOTasuliik> pay = saved<IBOTasuliik>(QStringLiteral("Ületunnitasu"), [](IBOTasuliik& t) {
        t.SetOnYletunnid(true);
        t.SetExternalID(QStringLiteral("YT"));
    });
    // TRIM takes off any padding of the flag column, so the value compares as a bare T or F.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(YHPIgno), ExtID FROM TAB_Tasuliik WHERE UID=%1").arg(pay->GetID())),
              QStringList{"T|YT"});

    Ref<IBOTooLiik> type = saved<IBOTooLiik>(QStringLiteral("Öötöö"), [&](IBOTooLiik& t) {
        t.SetTasuliik(pay);
        t.SetVahendabNormtunde(true);
    });
    // Only NegNH was set, so it alone is T; the two flags left untouched are stored as F and not
    // as NULL. The last part is the ID of the pay type.
    EXPECT_EQ(rows(QStringLiteral("SELECT TRIM(SysToo), TRIM(NegNH), TRIM(NegTH), Tasuliik FROM TAB_Tooliik WHERE UID=%1").arg(type->GetID())),
              QStringList{QStringLiteral("F|T|F|%1").arg(pay->GetID())});

    // From here the values must come from the rows again and not from what the setters left in the
    // objects.
    refreshAllCaches();
    EXPECT_EQ(type->GetTasuliik().get(), pay.get());  // the cached pay type, read again
    EXPECT_TRUE(pay->GetOnYletunnid());
    EXPECT_EQ(pay->GetExternalID(), QStringLiteral("YT"));
    EXPECT_TRUE(type->GetVahendabNormtunde());
    EXPECT_FALSE(type->GetVahendabTootunde());
    // The dotted name goes through the reference: first to the pay type, then to its name.
    EXPECT_EQ(object(type).AsString(QStringLiteral("Tasuliik.Name")), QStringLiteral("Ületunnitasu"));

    // The same pay type again is no change; none over none is.
    type->SetTasuliik(OPFService->Get<IBOTasuliik>(pay->GetID()));
    EXPECT_EQ(type->GetState(), boData);
    type->SetTasuliik(nullptr);
    EXPECT_EQ(type->GetState(), boChanged);
    type->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Tasuliik FROM TAB_Tooliik WHERE UID=%1").arg(type->GetID())), QStringLiteral("<NULL>"));
    // Loads the row again after the save, so the boChanged below can come only from the setter.
    EXPECT_FALSE(type->GetTasuliik());
    type->SetTasuliik(nullptr);
    EXPECT_EQ(type->GetState(), boChanged);
}

// The rule is kept by the database, not by the object: the setter accepts the value and the save
// fails. A second type that no schedule uses gets the same edits, which shows that the use in a
// schedule is the cause.
TEST_F(Catalogues, DatabaseRefusesToChangeTheHourFlagsOfAnActivityTypeInSchedules)
{
    Ref<IBOTooLiik> type = saved<IBOTooLiik>(QStringLiteral("Graafikus tegevus"));
    Ref<IBOTooLiik> unused = saved<IBOTooLiik>(QStringLiteral("Kasutamata tegevus"));
    // Builds the chain that puts the type into use: contract 901, its schedule 902, and in that
    // the work entry 903, which points to the type.
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID) VALUES (901)"));
    exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Tooleping) VALUES (902, '2024-03-01', 901)"));
    exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES (903, 0, 480, %1, 902)")
             .arg(type->GetID()));

    // Pairs each column with its setter, so both flags go through the same steps, one at a time.
    const std::vector<std::pair<const char*, void (IBOTooLiik::*)(bool)>> flags = {
        {"NegNH", &IBOTooLiik::SetVahendabNormtunde},
        {"NegTH", &IBOTooLiik::SetVahendabTootunde},
    };
    for (const auto& [column, set] : flags) {
        SCOPED_TRACE(column);
        type->GetName();  // a setter marks only a loaded object
        unused->GetName();
        ((*type).*set)(true);
        // Declared outside the try so that the checks below can read it. If nothing is thrown it
        // stays empty and they fail too.
        EBOMngrError error(QString{});
        try {
            type->Save();
            ADD_FAILURE() << "the flag changed";
        } catch (const EBOMngrError& e) {
            error = e;
        }
        // The two texts must stand in this order, because TooLiikGraafikusKasutuselTeade looks for
        // them that way.
        const qsizetype at = error.message().indexOf(QStringLiteral("Graafikus kasutusel"));
        EXPECT_GE(at, 0) << error.message().toStdString();
        EXPECT_GT(error.message().indexOf(QStringLiteral("ei saa muuta"), at), at);
        EXPECT_EQ(TooLiikGraafikusKasutuselTeade(error),
                  QStringLiteral("Kui tegevust on graafikus kasutusel, siis ei saa muuta selle \"Ei lähe kirja tööajana\" ja "
                                 "\"Vähendab normtunde\" seadeid."));
        // The refused edit is kept in the object and nothing reached the row.
        EXPECT_EQ(type->GetState(), boChanged);
        EXPECT_EQ(scalar(QStringLiteral("SELECT TRIM(%1) FROM TAB_Tooliik WHERE UID=%2").arg(QLatin1String(column)).arg(type->GetID())),
                  QStringLiteral("F"));
        // Drops the refused edit. Otherwise the NegNH change would still be in the object in the
        // round for NegTH, and the rename at the end would be refused with it.
        type->Refresh();

        ((*unused).*set)(true);
        unused->Save();
        EXPECT_EQ(scalar(QStringLiteral("SELECT TRIM(%1) FROM TAB_Tooliik WHERE UID=%2").arg(QLatin1String(column)).arg(unused->GetID())),
                  QStringLiteral("T"));
    }

    // Other fields of the type in use still change.
    type->GetName();
    // The save passes because both hour flags still have their stored values.
    type->SetName(QStringLiteral("Graafikus tegevus, uus nimi"));
    type->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Tooliik WHERE UID=%1").arg(type->GetID())),
              QStringLiteral("Graafikus tegevus, uus nimi"));
}

// The function knows the refusal by two texts in a fixed order. It gives an empty text when the
// order is reversed or one of them is missing, and whatever stands before, between or after them
// does not matter.
TEST(ActivityTypeRule, EditorTextOnlyForTheRefusalOfTheDatabase)
{
    EXPECT_EQ(TooLiikGraafikusKasutuselTeade(EBOMngrError(QStringLiteral("ei saa muuta, Graafikus kasutusel"))), QString());
    EXPECT_EQ(TooLiikGraafikusKasutuselTeade(EBOMngrError(QStringLiteral("Graafikus kasutusel"))), QString());
    EXPECT_FALSE(TooLiikGraafikusKasutuselTeade(EBOMngrError(QStringLiteral("x Graafikus kasutusel ... ei saa muuta!"))).isEmpty());
}

// --- attributes of a contract

class ContractAttributes : public Catalogues {
protected:
    // Hides the function of the base class, which therefore has to be called by name, and first,
    // since the saves below need the database.
    static void SetUpTestSuite()
    {
        Catalogues::SetUpTestSuite();
        for (const char* name : {"Tunnus A", "Tunnus B", "Tunnus C"})
            s_kinds.push_back(saved<IBOTLTunnus>(QString::fromUtf8(name)));
        exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID) VALUES (%1)").arg(Contract));
        // Links the first and the third kind only. The second stays unlinked and serves as the one
        // that is not in the list.
        for (int i : {0, 2})
            exec(QStringLiteral("INSERT INTO TAB_TLTunnused (Tooleping, Tunnus) VALUES (%1, %2)").arg(Contract).arg(s_kinds[i]->GetID()));
    }
    static void TearDownTestSuite()
    {
        // The vector is static and would otherwise hold its objects past the end of the suite, so
        // they are let go before the base class tears down.
        s_kinds.clear();
        Catalogues::TearDownTestSuite();
    }

    // A stored owner in boData, so that a change shows as boChanged.
    static Ref<IBOAmet> loadedOwner(const QString& name)
    {
        Ref<IBOAmet> owner = saved<IBOAmet>(name);
        owner->GetName();
        return owner;
    }

    // Serves both as the ID of the contract row and as the ID given to the owner object, since the
    // list finds its links by the owner's ID.
    static constexpr TBOID Contract = 700;
    static std::vector<Ref<IBOTLTunnus>> s_kinds;
};
std::vector<Ref<IBOTLTunnus>> ContractAttributes::s_kinds;

TEST_F(ContractAttributes, LoadsTheKindsLinkedToTheOwner)
{
    // No job title with ID 700 has to exist: the list takes just the ID from its owner and does
    // not load it.
    Ref<IBOAmet> owner = OPFService->Get<IBOAmet>(Contract);  // any object serves as the owner
    Ref<TTLTunnusteList> list = TTLTunnusteList::create(&object(owner));
    EXPECT_EQ(list->GetOwner().get(), static_cast<IBOBase*>(owner.get()));
    EXPECT_EQ(list->GetBOGUID(), IBOTLTunnus::iid());
    EXPECT_EQ(list->GetFilter(), QStringLiteral("Tooleping=700"));
    ASSERT_EQ(list->GetCount(), 2);
    // The order of the two is not part of the rule, so the checks ask only whether each is there.
    QList<IBOTLTunnus*> items = {list->GetTunnus(0).get(), list->GetTunnus(1).get()};
    EXPECT_TRUE(items.contains(s_kinds[0].get()));  // the cached objects themselves
    EXPECT_TRUE(items.contains(s_kinds[2].get()));
    // With two items the last index is 1; one past the end gives null and no error.
    EXPECT_FALSE(list->GetTunnus(2));
    EXPECT_FALSE(list->GetKustutatudItemid());
    EXPECT_EQ(owner->GetState(), boID);  // the owner is not read

    // An unsaved owner has ID 0, which no link row carries, so the list is empty but usable.
    Ref<TTLTunnusteList> empty = TTLTunnusteList::create(&object(OPFService->CreateNew<IBOAmet>()));
    EXPECT_EQ(empty->GetFilter(), QStringLiteral("Tooleping=0"));
    EXPECT_EQ(empty->GetCount(), 0);
}

// The two lookups differ: GetTunnuseItmIdx compares IDs, OnNimekirjas asks for the very same
// object. Null is accepted by both and is simply not found.
TEST_F(ContractAttributes, LooksItemsUpByIdentityOrByID)
{
    Ref<TTLTunnusteList> list = TTLTunnusteList::create(&object(OPFService->Get<IBOAmet>(Contract)));
    const int a = list->GetTunnuseItmIdx(s_kinds[0]);
    ASSERT_GE(a, 0);
    EXPECT_EQ(list->GetTunnus(a).get(), s_kinds[0].get());
    EXPECT_EQ(list->GetTunnuseItmIdx(s_kinds[1]), -1);
    EXPECT_EQ(list->GetTunnuseItmIdx(nullptr), -1);
    EXPECT_TRUE(list->OnNimekirjas(s_kinds[0]));
    EXPECT_FALSE(list->OnNimekirjas(s_kinds[1]));
    EXPECT_FALSE(list->OnNimekirjas(nullptr));

    // Another object of the same row: found by ID, but it is not the item.
    Ref<TBOTLTunnus> copy = newBO<TBOTLTunnus>();
    // Made directly and given the ID by hand, so it is a second object beside the one held in
    // s_kinds.
    copy->SetID(s_kinds[0]->GetID());
    EXPECT_EQ(list->GetTunnuseItmIdx(copy.get()), a);
    EXPECT_FALSE(list->OnNimekirjas(copy.get()));
}

TEST_F(ContractAttributes, AddingAKindTwiceIsRefused)
{
    Ref<IBOAmet> owner = loadedOwner(QStringLiteral("Omanik 1"));
    Ref<TTLTunnusteList> list = TTLTunnusteList::create(&object(owner));
    list->LisaTunnus(s_kinds[1]);
    // The list has no state of its own to save, so an added item marks the owner as changed.
    EXPECT_EQ(owner->GetState(), boChanged);
    EXPECT_EQ(list->GetCount(), 1);

    const QString message = messageOf<EBOError>([&] { list->LisaTunnus(s_kinds[1]); });
    // Only the beginning is compared, since a description of the state follows it.
    EXPECT_TRUE(message.startsWith(QStringLiteral("See tunnus on juba nimekirjas!\r\n\r\nState: "))) << message.toStdString();
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_EQ(messageOf<EBOError>([&] { list->LisaTunnus(nullptr); }), QStringLiteral("BO peab olema määratud!"));
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(ContractAttributes, AListKeptAfterItsOwnerIsGoneRefusesChanges)
{
    Ref<IBOAmet> owner = OPFService->CreateNew<IBOAmet>();
    Ref<TTLTunnusteList> list = TTLTunnusteList::create(&object(owner));
    list->LisaTunnus(s_kinds[0]);
    // The list does not keep its owner alive, so this is enough to release it.
    owner.reset();

    const QString released = QStringLiteral("Nimekirja omanik on juba vabastatud, nimekirja ei saa enam muuta!");
    EXPECT_FALSE(list->GetOwner());
    EXPECT_EQ(messageOf<EBOError>([&] { list->LisaTunnus(s_kinds[1]); }), released);
    // This kind is in the list, so the refusal comes from the missing owner and not from a failed
    // search.
    EXPECT_EQ(messageOf<EBOError>([&] { list->KustutaTunnus(s_kinds[0]); }), released);
    // The items themselves remain and can still be read.
    EXPECT_EQ(list->GetCount(), 1);
}

TEST_F(ContractAttributes, RemovingKeepsStoredKindsForUnlinking)
{
    Ref<IBOAmet> owner = loadedOwner(QStringLiteral("Omanik 2"));
    Ref<TTLTunnusteList> list = TTLTunnusteList::create(&object(owner));
    // Left unsaved on purpose: with no row of its own it can have no link to remove.
    Ref<IBOTLTunnus> fresh = OPFService->CreateNew<IBOTLTunnus>();
    fresh->SetName(QStringLiteral("Salvestamata tunnus"));
    list->LisaTunnus(s_kinds[0]);
    list->LisaTunnus(fresh);
    // The additions marked the owner as changed. Refresh and the getter bring it back to boData,
    // so each removal below shows its own effect, while the list keeps its two items.
    owner->Refresh();
    owner->GetName();
    ASSERT_EQ(owner->GetState(), boData);

    // Not in the list: nothing happens.
    list->KustutaTunnus(s_kinds[2]);
    EXPECT_EQ(list->GetCount(), 2);
    EXPECT_EQ(owner->GetState(), boData);
    EXPECT_FALSE(list->GetKustutatudItemid());

    // Not stored: dropped, nothing to unlink, the owner unchanged.
    list->KustutaTunnus(fresh);
    EXPECT_EQ(list->GetCount(), 1);
    EXPECT_FALSE(list->OnNimekirjas(fresh));
    EXPECT_EQ(owner->GetState(), boData);
    EXPECT_FALSE(list->GetKustutatudItemid());

    // Stored: dropped and kept for unlinking.
    list->KustutaTunnus(s_kinds[0]);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(owner->GetState(), boChanged);
    Ref<IBOList> removed = list->GetKustutatudItemid();
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->GetBOGUID(), IBOTLTunnus::iid());
    ASSERT_EQ(removed->GetCount(), 1);
    // The removed list holds the object itself, not a copy.
    EXPECT_EQ(removed->GetItem(0).get(), static_cast<IBOBase*>(s_kinds[0].get()));

    // Added again before the save: its link stays.
    list->LisaTunnus(s_kinds[0]);
    EXPECT_EQ(list->GetCount(), 1);
    // After the first removal the list of removed kinds exists and is merely emptied, whereas
    // before it the result was null.
    EXPECT_EQ(list->GetKustutatudItemid()->GetCount(), 0);
}

// --- the name rule over the letters of WIN1252

struct LetterCase {
    // Used in the name that is saved first; the other two letters are tried against it.
    const char* lower;
    const char* upper;  // the same letter where WIN1252 has no capital of it
    const char* plain;  // another letter: another name
};

void PrintTo(const LetterCase& c, std::ostream* os)
{
    *os << c.lower;
}

// Takes one letter per test, so a failure names the letter that broke the rule.
class NameRuleLetters : public Catalogues, public ::testing::WithParamInterface<LetterCase> {};

// The letters whose upper case the WIN1252 collations and Unicode disagree on, and the Estonian ones.
TEST_P(NameRuleLetters, NameEqualButForCaseIsRefusedAndAnotherLetterSaves)
{
    const LetterCase& c = GetParam();
    const QString lower = QString::fromUtf8(c.lower);
    // The hexadecimal code of the letter, such as 161 for š, sets the cases apart. à and á both
    // use the plain letter a; without the tag their third names would be equal and the second
    // would be refused for the wrong reason.
    const QString tag = QString::number(lower.at(0).unicode(), 16);
    saved<IBOAmet>(QStringLiteral("Garaa%1 %2").arg(lower, tag));

    // For š this gives "gARAAŠ 161" against the saved "Garaaš 161". Where the letter has no
    // capital, the letters around it still differ in case.
    const QString variant = QStringLiteral("gARAA%1 %2").arg(QString::fromUtf8(c.upper), tag);
    Ref<IBOAmet> twin = OPFService->CreateNew<IBOAmet>();
    twin->SetName(variant);
    EXPECT_EQ(messageOf<EBOValidateError>([&] { twin->Save(); }),
              QStringLiteral("Selline Ametinimetus juba on andmebaasis! (Name=%1)\r\n").arg(variant));
    EXPECT_EQ(twin->GetID(), 0);

    // "Garaas 161" must save: the rule ignores case but not the mark on a letter.
    Ref<IBOAmet> other = saved<IBOAmet>(QStringLiteral("Garaa%1 %2").arg(QString::fromUtf8(c.plain), tag));
    EXPECT_NE(other->GetID(), 0);
}

// The last case, k with g, is plain ASCII and shows the rule working without any special letter.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, NameRuleLetters,
    ::testing::Values(LetterCase{"š", "Š", "s"}, LetterCase{"ž", "Ž", "z"}, LetterCase{"œ", "Œ", "o"},
                      LetterCase{"ƒ", "ƒ", "f"}, LetterCase{"µ", "µ", "u"}, LetterCase{"ß", "ß", "s"},
                      LetterCase{"à", "À", "a"}, LetterCase{"á", "Á", "a"}, LetterCase{"â", "Â", "a"},
                      LetterCase{"è", "È", "e"}, LetterCase{"é", "É", "e"}, LetterCase{"ê", "Ê", "e"},
                      LetterCase{"ë", "Ë", "e"}, LetterCase{"ì", "Ì", "i"}, LetterCase{"í", "Í", "i"},
                      LetterCase{"î", "Î", "i"}, LetterCase{"ï", "Ï", "i"}, LetterCase{"ò", "Ò", "o"},
                      LetterCase{"ó", "Ó", "o"}, LetterCase{"ô", "Ô", "o"}, LetterCase{"ù", "Ù", "u"},
                      LetterCase{"ú", "Ú", "u"}, LetterCase{"û", "Û", "u"}, LetterCase{"ý", "Ý", "y"},
                      LetterCase{"ÿ", "Ÿ", "y"}, LetterCase{"õ", "Õ", "o"}, LetterCase{"ä", "Ä", "a"},
                      LetterCase{"ö", "Ö", "o"}, LetterCase{"ü", "Ü", "u"}, LetterCase{"k", "K", "g"}));

// A name is a value: brackets in it are not property names.
TEST_F(Catalogues, NamesThatLookLikePropertiesAreUniqueToo)
{
    // The texts include a property name, one in the middle of other text, and one in another case.
    // If a bracket were replaced by a value during the check, the search would look for a
    // different text and the second object could be saved.
    for (const QString& name :
         {QStringLiteral("[Name]"), QStringLiteral("x[ExternalID]y"), QStringLiteral("[nimi] [NAME]")}) {
        saved<IBOAmet>(name);
        Ref<IBOAmet> twin = OPFService->CreateNew<IBOAmet>();
        twin->SetName(name);
        EXPECT_EQ(messageOf<EBOValidateError>([&] { twin->Save(); }),
                  QStringLiteral("Selline Ametinimetus juba on andmebaasis! (Name=%1)\r\n").arg(name));
        // The name goes into the statement as it is, which works because none of the three
        // contains a quote.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Amet WHERE Nimi = '%1'").arg(name)), "1");
    }
}

}  // namespace
