/*
 * Checks the core behaviour of business objects, first in memory and then against a database. The
 * in-memory tests use two local classes and force objects into a state with SetIDState, then look
 * at what setters, property access, text formatting and comparison do to value and state. The
 * database tests go through OPFService and change or read rows with direct SQL, which shows when
 * an object really reads its row and what the type registry accepts. Error texts are compared in
 * full, so a change of wording in the core has to be repeated here.
 */
#include "domain/BORegistrid.h"

#include "opf/OPFBaseDM.h"
#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"
#include "store/WEXSchemaMap.h"
#include "opf/cBOList.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "opf/uBOUtils.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using wextest::messageOf;

namespace {

// A class of its own, never stored: the property kinds AsString and PropAsText format.
class ITestObj : public virtual IBOBase {
    // The registry test builds this same GUID with boTypeGuid(true, 3) and expects its slot to be
    // free, so it must not be given to a stored class.
    WEX_INTERFACE(ITestObj, "{21DBC50A-E118-4FC5-BEA1-100000000003}")
};

class TTestObj : public TBOBase, public virtual ITestObj {
    WEX_BO_CLASS(TTestObj)
public:
    QUuid GetBOGUID() override { return ITestObj::iid(); }
    // The last argument picks the setter behind the field: SetStrProp trims text, SetDateProp
    // drops the time and checks the range, and SetProp stores the value as given. An equal value
    // leaves the state alone.
    WEX_OWN_FIELD(QString, Tekst, m_tekst, SetStrProp)
    WEX_OWN_FIELD(TDateTime, Paev, m_paev, SetDateProp)
    WEX_OWN_FIELD(TDateTime, Hetk, m_hetk, SetProp)
    WEX_OWN_FIELD(TDateTime, Kell, m_kell, SetProp)
    WEX_OWN_FIELD(double, Arv, m_arv, SetProp)
    WEX_OWN_FIELD(bool, Lipp, m_lipp, SetProp)
    WEX_OWN_FIELD(int, Klahv, m_klahv, SetProp)
    WEX_OWN_FIELD(QByteArray, Andmed, m_andmed, SetProp)
    WEX_OWN_REF_FIELD(IBOTasuliik, Tasuliik, m_tasuliik)

protected:
    // Both date fields go back to EmptyDate, which reads as no date, while m_kell is a time of day
    // and goes back to 0. These are the same values as the member initializers, so an emptied
    // object looks like a new one. A field added to the class needs a line here too.
    void DoSetEmpty() override
    {
        m_tekst.clear();
        m_paev = m_hetk = EmptyDate;
        m_kell = m_arv = 0;
        m_lipp = false;
        m_klahv = 0;
        m_andmed.clear();
        m_tasuliik.reset();
    }
    void DoValidate() override {}

private:
    QString m_tekst;
    TDateTime m_paev = EmptyDate, m_hetk = EmptyDate, m_kell = 0;
    double m_arv = 0;
    bool m_lipp = false;
    int m_klahv = 0;
    QByteArray m_andmed;
    Ref<IBOTasuliik> m_tasuliik;
};

const BOClassInfo& TTestObj::staticClass()
{
    // The kind given here decides how a value turns into text: Paev, Hetk and Kell are all
    // TDateTime but are written as date, date with time, and time. The type name TShortCut makes
    // the integer Klahv read as a key combination.
    static const BOClassInfo info{
        QStringLiteral("TTestObj"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::string("Tekst", &TTestObj::GetTekst, &TTestObj::SetTekst),
            prop::date("Paev", &TTestObj::GetPaev, &TTestObj::SetPaev),
            prop::dateTime("Hetk", &TTestObj::GetHetk, &TTestObj::SetHetk),
            prop::time("Kell", &TTestObj::GetKell, &TTestObj::SetKell),
            prop::floating("Arv", &TTestObj::GetArv, &TTestObj::SetArv),
            prop::boolean("Lipp", &TTestObj::GetLipp, &TTestObj::SetLipp),
            prop::integer("Klahv", &TTestObj::GetKlahv, &TTestObj::SetKlahv, QStringLiteral("TShortCut")),
            prop::stream("Andmed", &TTestObj::GetAndmed, &TTestObj::SetAndmed),
            prop::reference("Tasuliik", &TTestObj::GetTasuliik, &TTestObj::SetTasuliik),
        }),
        boFactory<TTestObj>()};
    return info;
}

// A loaded object in memory: the state machine without the database.
Ref<TTestObj> loadedObject(TBOID id = 5)
{
    Ref<TTestObj> o = newBO<TTestObj>();
    // In boData the getters return the members as they are; in boID with a real ID the next read
    // would go looking for the row.
    o->SetIDState(id, boData);
    return o;
}

// --- the property table

TEST(PropertyTable, FindsOwnAndInheritedNamesInAnyCaseAndTheClassHidesItsParent)
{
    const PropertyTable& t = TTestObj::staticClass().properties;
    // find returns a pointer to the entry, so equal pointers mean that both spellings reach the
    // same entry.
    EXPECT_EQ(t.find("tekst"), t.find("TEKST"));
    EXPECT_EQ(t.find("Tekst")->name, "Tekst");
    // An inherited name leads to the parent table's own entry, not to a copy of it.
    EXPECT_EQ(t.find("id"), TBOBase::staticClass().properties.find("ID"));  // the parent's
    EXPECT_EQ(t.find("Teks"), nullptr);
    EXPECT_EQ(t.find(QString()), nullptr);

    const PropInfo hiding = prop::string("Id", &TTestObj::GetTekst);
    // The new table has two entries that differ only in case, and both collide with the ID
    // inherited through t.
    const PropertyTable child(&t, {hiding, prop::string("ID", &TTestObj::GetTekst)});
    EXPECT_EQ(child.find("iD")->name, "Id");  // the class's first entry of the name
    EXPECT_EQ(child.find("Arv"), t.find("Arv"));
    // "Id" takes the place of the inherited ID and the second "ID" is dropped, so the number of
    // entries does not grow.
    EXPECT_EQ(child.all().size(), t.all().size());
}

// --- setters and the change mark

TEST(BOState, SettersMarkOnlyRealChangesOfALoadedObject)
{
    Ref<TTestObj> o = loadedObject();
    // A null string equals the empty text already stored, so no change is marked.
    o->SetTekst(QString());
    o->SetLipp(false);
    EXPECT_EQ(o->GetState(), boData);
    o->SetTekst(QStringLiteral("  \t"));  // only blanks: trims to the same empty text
    EXPECT_EQ(o->GetState(), boData);
    o->SetTekst(QStringLiteral(" Mari \n"));
    EXPECT_EQ(o->GetTekst(), QStringLiteral("Mari"));
    EXPECT_EQ(o->GetState(), boChanged);

    Ref<TTestObj> fresh = newBO<TTestObj>();
    fresh->SetTekst(QStringLiteral("uus"));
    EXPECT_EQ(fresh->GetState(), boNew);  // new objects stay new
}

struct DateCase {
    double given;
    double stored;
};

class SetDateProp : public ::testing::TestWithParam<DateCase> {};

TEST_P(SetDateProp, DropsTheTimeAndMapsTheNoDateValues)
{
    Ref<TTestObj> o = loadedObject();
    o->SetPaev(GetParam().given);
    EXPECT_DOUBLE_EQ(o->GetPaev(), GetParam().stored);
}

// The time is cut off towards zero, so -1.25 becomes -1 and not -2. 0.5 is first cut to 0, and 0
// stands for no date, so it ends as EmptyDate just as 0 and -700000 do.
INSTANTIATE_TEST_SUITE_P(Cases, SetDateProp, ::testing::Values(
    DateCase{0, EmptyDate}, DateCase{-700000, EmptyDate}, DateCase{EmptyDate, EmptyDate}, DateCase{45000.75, 45000},
    DateCase{-1.25, -1}, DateCase{0.5, EmptyDate}));

TEST(SetDateProp, DatesOutsideYears1To9999AreRefusedAndTheOldValueStays)
{
    Ref<TTestObj> o = loadedObject();
    o->SetPaev(45000);
    const double huge = std::numeric_limits<double>::max();
    // The accepted days run from -693593 (1 January of year 1) to 2958465 (31 December 9999), so
    // 2958466 is the first one too late. -700000 is missing from this list because it means no
    // date and is accepted. NaN and infinity must be refused as well, although NaN compares false
    // with any limit.
    for (double bad : {2958466.0, 3000000.5, -693595.0, -693595.5, -1e12, huge, -huge, std::nan(""),
                       std::numeric_limits<double>::infinity()}) {
        EXPECT_EQ(messageOf<EBOError>([&] { o->SetPaev(bad); }),
                  QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!")) << bad;
        // Writing through the property table has to hit the same check as calling the setter
        // directly.
        EXPECT_EQ(messageOf<EBOError>([&] { o->setProperty(QStringLiteral("Paev"), PropValue(bad)); }),
                  QStringLiteral("Kuupäev peab jääma aastate 1 ja 9999 vahele!")) << bad;
        EXPECT_EQ(o->GetPaev(), 45000) << bad;
    }
    // The first and the last day are kept, with the time dropped.
    o->SetPaev(2958465.99);
    // 2958465.99 lies above the last day number but is accepted, since only its whole part,
    // 2958465, counts.
    EXPECT_EQ(o->GetPaev(), encodeDate(9999, 12, 31));
    // Cutting towards zero gives -693593, the first valid day; rounding down would give -693594.
    o->SetPaev(-693593.75);
    EXPECT_EQ(o->GetPaev(), encodeDate(1, 1, 1));
}

// Whole-number and money fields as the property table writes them.
class TRangeObj : public TBOBase {
    WEX_BO_CLASS(TRangeObj)
public:
    // The GUID is borrowed from ITestObj. That does no harm here, because these objects are made
    // with newBO and are not looked up by type.
    QUuid GetBOGUID() override { return ITestObj::iid(); }
    WEX_OWN_FIELD(quint16, Sona, m_sona, SetProp)
    WEX_OWN_FIELD(int, Arv, m_arv, SetProp)
    WEX_OWN_FIELD(Currency, Summa, m_summa, SetProp)

protected:
    void DoSetEmpty() override
    {
        m_sona = 0;
        m_arv = 0;
        m_summa = Currency{};
    }
    void DoValidate() override {}

private:
    quint16 m_sona = 0;
    int m_arv = 0;
    Currency m_summa{};
};

const BOClassInfo& TRangeObj::staticClass()
{
    // Summa goes through prop::make because it needs a kind and a type name of its own: a Float
    // property called Currency. The factory is left empty, as the tests create the objects
    // directly.
    static const BOClassInfo info{
        QStringLiteral("TRangeObj"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::word("Sona", &TRangeObj::GetSona, &TRangeObj::SetSona),
            prop::integer("Arv", &TRangeObj::GetArv, &TRangeObj::SetArv),
            prop::make("Summa", PropKind::Float, QStringLiteral("Currency"), &TRangeObj::GetSumma, &TRangeObj::SetSumma),
        }),
        {}};
    return info;
}

struct RangeCase {
    const char* property;
    PropValue value;
    const char* message;  // empty: accepted
};

class PropertyRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(PropertyRange, ValuesThatDoNotFitAreRefusedAndNothingChanges)
{
    const RangeCase& c = GetParam();
    Ref<TRangeObj> o = newBO<TRangeObj>();
    o->SetIDState(1, boData);
    o->SetSona(7);
    o->SetArv(7);
    o->SetSumma(Currency::fromInt(7));
    // The three setters above moved the object to boChanged. Going back to boData lets the last
    // check show that a refused write does not mark a change.
    o->SetIDState(1, boData);
    const QString name = QString::fromUtf8(c.property);
    // Read through the same property access as the write, so before and after are compared in the
    // same form.
    const PropValue before = o->getProperty(name);
    // Accepted rows only prove that the value is not refused; what gets stored is not compared.
    if (*c.message == 0) {
        EXPECT_NO_THROW(o->setProperty(name, c.value));
        return;
    }
    EXPECT_EQ(messageOf<EBOError>([&] { o->setProperty(name, c.value); }), QString::fromUtf8(c.message));
    EXPECT_EQ(o->getProperty(name), before);
    EXPECT_EQ(o->GetState(), boData);
}

// Each limit is tried on both sides: 65535 fits Sona and 65536 does not, and 1 shifted left by 31
// is 2147483648, one more than an int holds. Values given as double, including NaN and infinity,
// must be refused before they are converted, since converting them to an integer type that cannot
// hold them is undefined in C++.
INSTANTIATE_TEST_SUITE_P(Cases, PropertyRange, ::testing::Values(
    RangeCase{"Sona", PropValue(qint64(-5)), "Väärtus -5 ei mahu lubatud vahemikku 0 kuni 65535!"},
    RangeCase{"Sona", PropValue(qint64(65536)), "Väärtus 65536 ei mahu lubatud vahemikku 0 kuni 65535!"},
    RangeCase{"Sona", PropValue(1e30), "Väärtus 1e+30 ei mahu lubatud vahemikku 0 kuni 65535!"},
    RangeCase{"Sona", PropValue(std::nan("")), "Väärtus nan ei mahu lubatud vahemikku 0 kuni 65535!"},
    RangeCase{"Sona", PropValue(qint64(65535)), ""},
    RangeCase{"Sona", PropValue(65535.9), ""},  // truncated, as before
    RangeCase{"Arv", PropValue(qint64(1) << 31), "Väärtus 2147483648 ei mahu lubatud vahemikku -2147483648 kuni 2147483647!"},
    RangeCase{"Arv", PropValue(-1e19), "Väärtus -1e+19 ei mahu lubatud vahemikku -2147483648 kuni 2147483647!"},
    RangeCase{"Arv", PropValue(qint64(-2147483647 - 1)), ""},
    RangeCase{"Summa", PropValue(1e30),
              "Väärtus 1e+30 ei mahu lubatud vahemikku -922337203685477 kuni 922337203685477!"},
    RangeCase{"Summa", PropValue(-std::numeric_limits<double>::infinity()),
              "Väärtus -inf ei mahu lubatud vahemikku -922337203685477 kuni 922337203685477!"},
    RangeCase{"Summa", PropValue(922337203685.5), ""}));

TEST(BOState, SaveOutsideNewAndChangedDoesNothingAndDoesNotValidate)
{
    // No data manager is set: a save that tried to store would raise.
    Ref<TBOAmet> amet = newBO<TBOAmet>();
    // The object has no name, which validation reports as an error, so a save without an exception
    // also shows that validation was skipped.
    amet->SetIDState(7, boData);
    EXPECT_NO_THROW(amet->Save());
    amet->SetIDState(7, boID);
    EXPECT_NO_THROW(amet->Save());
}

TEST(BOState, AGetterOfAReferenceWithoutIDLoadsNothing)
{
    Ref<TTestObj> o = newBO<TTestObj>();
    // SetID turns the new object into a reference in boID. A getter would normally load now, but
    // ID 0 stands for no row, so the value stays empty and the state stays boID.
    o->SetID(0);
    EXPECT_EQ(o->GetTekst(), QString());
    EXPECT_EQ(o->GetState(), boID);
}

// --- texts of properties

TEST(BOTexts, PropertyKindsAsTextAndForDisplay)
{
    Ref<TTestObj> o = loadedObject();
    o->SetTekst(QStringLiteral("Õie"));
    o->SetPaev(encodeDate(2024, 2, 29));
    // Day number and time of day are added: the whole part is the date and the fraction is the
    // time, so 07:05 adds 425/1440 of a day.
    o->SetHetk(encodeDate(2024, 3, 1) + encodeTime(7, 5));
    o->SetKell(encodeTime(22, 30));
    o->SetLipp(true);
    o->SetKlahv(0x4000 | 0x70);  // Ctrl+F1
    o->SetArv(2.5);

    EXPECT_EQ(o->AsString(QStringLiteral("Tekst")), QStringLiteral("Õie"));
    EXPECT_EQ(o->AsString(QStringLiteral("Paev")), QStringLiteral("2024-02-29"));
    // AsString leaves out the time of a date-time property; PropAsText below shows it.
    EXPECT_EQ(o->AsString(QStringLiteral("Hetk")), QStringLiteral("2024-03-01"));
    EXPECT_EQ(o->AsString(QStringLiteral("Kell")), QStringLiteral("22:30"));
    EXPECT_EQ(o->AsString(QStringLiteral("Lipp")), QStringLiteral("Jah"));
    EXPECT_EQ(o->AsString(QStringLiteral("Klahv")), QStringLiteral("Ctrl+F1"));
    EXPECT_EQ(o->AsString(QStringLiteral("Arv")), QStringLiteral("2.5"));
    EXPECT_EQ(o->AsString(QStringLiteral("ID")), QStringLiteral("5"));
    // The state is itself a property and is written by its name. It is boChanged because of the
    // setters above.
    EXPECT_EQ(o->AsString(QStringLiteral("State")), QStringLiteral("boChanged"));

    // PropAsText writes dates day first for display, while AsString uses year-month-day.
    EXPECT_EQ(o->PropAsText(QStringLiteral("Paev")), QStringLiteral("29.02.2024"));
    EXPECT_EQ(o->PropAsText(QStringLiteral("Hetk")), QStringLiteral("01.03.2024 07:05"));
    // A format passed in replaces the default one of the property's kind.
    EXPECT_EQ(o->PropAsText(QStringLiteral("Hetk"), QStringLiteral("yyyy")), QStringLiteral("2024"));
    EXPECT_EQ(o->PropAsText(QStringLiteral("Kell")), QStringLiteral("22:30"));

    // No date must give an empty text in both forms, not the day that EmptyDate would work out to.
    o->SetPaev(EmptyDate);
    EXPECT_EQ(o->AsString(QStringLiteral("Paev")), QString());
    EXPECT_EQ(o->PropAsText(QStringLiteral("Paev")), QString());
    EXPECT_EQ(o->Description(), QStringLiteral("TTestObj: 5 State: boChanged"));
}

TEST(BOTexts, PathsAndTheirErrors)
{
    Ref<TTestObj> o = loadedObject();
    EXPECT_EQ(o->AsString(QStringLiteral("Tasuliik")), QString());            // nil reference
    EXPECT_EQ(o->AsString(QStringLiteral("Tasuliik.Name")), QString());       // through nil
    EXPECT_EQ(o->AsString(QStringLiteral("Tekst.Name")), QStringLiteral("Tekst.Name"));  // not a reference

    EXPECT_EQ(messageOf<EBOError>([&] { o->AsString(QStringLiteral("Puudu")); }), QStringLiteral("Tundmatu property \"Puudu\""));
    // For a path, AsString names the level at which the lookup failed, and PropAsText reports the
    // same mistake in other words. Both texts are fixed here.
    EXPECT_EQ(messageOf<EBOError>([&] { o->AsString(QStringLiteral("Puudu.X")); }),
              QStringLiteral("Tundmatu 1 leveli property \"Puudu\" parameetris \"Puudu.X\""));
    EXPECT_EQ(messageOf<EBOError>([&] { o->PropAsText(QStringLiteral("Puudu.X")); }),
              QStringLiteral("Tundmatu property \"Puudu\" parameetris \"Puudu.X\""));
    // AsString gives back the path itself when its first part is not a reference; PropAsText
    // raises an error that names the kind found, here tkUString.
    EXPECT_EQ(messageOf<EBOError>([&] { o->PropAsText(QStringLiteral("Tekst.X")); }),
              QStringLiteral("Tundmatu property liik \"Tekst\": tkUString\" parameetris \"Tekst.X\""));
    // A stream property has no text form. The second line of the message adds its type and kind.
    EXPECT_EQ(messageOf<EBOError>([&] { o->AsString(QStringLiteral("Andmed")); }),
              QStringLiteral("Objekti \"TTestObj\" välja \"Andmed\" lugemisel tundmatu andmetüüp!\r\n"
                             "(Andmed: TMemoryStream [tkClass])"));
}

TEST(BOErrors, MessagesOfErrorsAndFindings)
{
    Ref<TTestObj> o = loadedObject(12);
    // State and ID are appended after a blank line. Without an object there is nothing to append,
    // and the text stays as given.
    EXPECT_EQ(EBOError::CreateBOErr(o, QStringLiteral("Viga")).message(), QStringLiteral("Viga\r\n\r\nState: boData; ID: 12;"));
    EXPECT_EQ(EBOError::CreateBOErr(nullptr, QStringLiteral("Viga")).message(), QStringLiteral("Viga"));
    // TTestObj does not override Assign or Clone, so the inherited versions raise an error that
    // carries the name of the actual class.
    EXPECT_EQ(messageOf<EBOError>([&] { o->Assign(o); }), QStringLiteral("Method TTestObj.Assign is not implemented"));
    EXPECT_EQ(messageOf<EBOError>([&] { o->Clone(o); }), QStringLiteral("Method TTestObj.Clone is not implemented"));

    Ref<TBOErrorList> list = makeRef<TBOErrorList>();
    // The third argument is read by kind: a property name for bekRequired and bekDuplicate, the
    // finished text for bekMessage.
    list->Add(makeRef<TBOErrorInfo>(o.get(), bekRequired, QStringLiteral("Tekst")));
    list->Add(makeRef<TBOErrorInfo>(o.get(), bekMessage, QStringLiteral("Vaba tekst")));
    // Set before the duplicate finding is added, because its message quotes the property's value:
    // (Tekst=Sama).
    o->SetTekst(QStringLiteral("Sama"));
    list->Add(makeRef<TBOErrorInfo>(o.get(), bekDuplicate, QStringLiteral("Tekst")));
    EXPECT_EQ(list->GetMessagesAsText(), QStringLiteral("\"Tekst\" ei tohi olla väärtustamata\r\nVaba tekst\r\n"
                                                        "Selline TTestObj juba on andmebaasis! (Tekst=Sama)\r\n"));
    // Index 3 is one past the last of three findings and gives null, not an exception.
    EXPECT_FALSE(list->GetItem(3));
    const EBOValidateError e = EBOValidateError::CreateBOErrList(list);
    EXPECT_EQ(e.message(), list->GetMessagesAsText());
}

TEST(BOUtils, SameObjectAndDifferentValues)
{
    Ref<TTestObj> a = loadedObject(3), b = loadedObject(3), c = loadedObject(4);
    Ref<TBOAmet> amet = newBO<TBOAmet>();
    // Same ID as a but another class, which separates the two comparisons: IsSameBO looks at type
    // and ID, OnErinevadVaartused does not look at the type.
    amet->SetIDState(3, boID);
    EXPECT_TRUE(IsSameBO(a, b));
    EXPECT_FALSE(IsSameBO(a, c));
    EXPECT_FALSE(IsSameBO(a, amet));  // other type
    EXPECT_FALSE(IsSameBO(nullptr, a));
    // Two nulls are not the same object, yet two lines down they are not different values either.
    // So neither function can be replaced by the negation of the other.
    EXPECT_FALSE(IsSameBO(nullptr, nullptr));
    EXPECT_FALSE(OnErinevadVaartused(nullptr, nullptr));
    EXPECT_TRUE(OnErinevadVaartused(nullptr, a));
    EXPECT_FALSE(OnErinevadVaartused(a, amet));  // types are not compared
    EXPECT_TRUE(OnErinevadVaartused(a, c));
}

TEST(BOUtils, ReferenceSettersCompareAsBusinessObjects)
{
    Ref<TTestObj> o = loadedObject();
    Ref<TBOTasuliik> stored = newBO<TBOTasuliik>();
    stored->SetIDState(8, boID);
    Ref<TBOTasuliik> sameRow = newBO<TBOTasuliik>();
    sameRow->SetIDState(8, boID);
    o->SetTasuliik(stored);
    EXPECT_EQ(o->GetState(), boChanged);
    // Clears the change mark of the first assignment, so the next check sees only what the second
    // one does.
    o->SetIDState(5, boData);
    o->SetTasuliik(sameRow);  // same type and ID: no change
    EXPECT_EQ(o->GetState(), boData);
    // As sameRow has the type and ID of the object already held, the setter keeps the old instance
    // and does not swap the pointer.
    EXPECT_EQ(o->GetTasuliik().get(), stored.get());

    // Two unsaved objects are different values even though both have ID 0.
    Ref<TBOTasuliik> new1 = newBO<TBOTasuliik>(), new2 = newBO<TBOTasuliik>();
    o->SetTasuliik(new1);
    // The step from stored to new1 has already marked a change, so the mark is cleared before the
    // case under test.
    o->SetIDState(5, boData);
    o->SetTasuliik(new2);
    EXPECT_EQ(o->GetTasuliik().get(), new2.get());
    EXPECT_EQ(o->GetState(), boChanged);
}

// --- with the database

class BOCore : public wextest::SqlDbTest {};

TEST_F(BOCore, NewObjectIsNotLoadedAndAfterSaveReloadsFromItsRow)
{
    Ref<IBOAmet> amet = OPFService->CreateNew<IBOAmet>();
    // A new object has no row, so reading a property returns the empty default and leaves the
    // state at boNew.
    EXPECT_EQ(amet->GetName(), QString());
    EXPECT_EQ(amet->GetState(), boNew);
    amet->SetName(QStringLiteral("Kassapidaja"));
    amet->Save();
    const TBOID id = amet->GetID();
    EXPECT_GT(id, 0);
    // Saving leaves the object in boID, not boData: its content counts as not loaded, and the next
    // getter fetches what the database really stored.
    EXPECT_EQ(amet->GetState(), boID);

    // The row is changed behind the object's back, so only a real read of the table can give the
    // new name.
    exec(QStringLiteral("UPDATE TAB_Amet SET Nimi = 'Vanemkassapidaja' WHERE UID = %1").arg(id));
    EXPECT_EQ(amet->GetName(), QStringLiteral("Vanemkassapidaja"));  // the next read loads the row
    EXPECT_EQ(amet->GetState(), boData);
    EXPECT_EQ(OPFService->Get<IBOAmet>(id).get(), amet.get());  // the saved object entered the cache

    amet->SetName(QStringLiteral("Muudetud"));
    EXPECT_EQ(amet->GetState(), boChanged);
    // The object falls back to its ID, and the getter in the next line reads the row again.
    amet->Refresh();  // drops the change
    EXPECT_EQ(amet->GetName(), QStringLiteral("Vanemkassapidaja"));
}

TEST_F(BOCore, DuplicateCheckSkipsTheObjectItselfAndFindsAStoredEmptyName)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Õpetaja')"));
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), '')"));
    // The generator gives out the ID, so it has to be looked up by name.
    const TBOID teacher = scalar(QStringLiteral("SELECT UID FROM TAB_Amet WHERE Nimi = 'Õpetaja'")).toInt();

    Ref<IBOAmet> same = OPFService->Get<IBOAmet>(teacher);
    EXPECT_TRUE(wextest::validationMessages(same).isEmpty());  // its own row is no duplicate

    // An empty name is required, and also a duplicate of a stored empty name.
    Ref<IBOAmet> empty = OPFService->CreateNew<IBOAmet>();
    // Both findings are reported together, the required one first. The duplicate text ends in
    // "Name=" because the value it quotes is empty.
    EXPECT_EQ(wextest::validationMessages(empty),
              (QStringList{QStringLiteral("\"Name\" ei tohi olla väärtustamata"),
                           QStringLiteral("Selline Ametinimetus juba on andmebaasis! (Name=)")}));
}

TEST_F(BOCore, LoadByIdFindsExactlyOneRow)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Laotööline')"));
    const TBOID id = scalar(QStringLiteral("SELECT UID FROM TAB_Amet WHERE Nimi = 'Laotööline'")).toInt();
    const Ref<IBOBase> found = LoadBOByID(IBOAmet::iid(), id);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->GetID(), id);
    // A load by ID goes to the table at once and gives null if there is no such row. GetBO behaves
    // differently: for an unknown ID it returns a reference that is not loaded yet.
    EXPECT_FALSE(LoadBOByID(IBOAmet::iid(), 987654));
}

// --- the data manager's registry

class DataManager : public wextest::SqlDbTest {};

TEST_F(DataManager, ObjectsByTypeAndID)
{
    // ID 0 stands for no object, so GetBO gives null, while GetOrCreateBO makes a new object for
    // it.
    EXPECT_FALSE(OPFService->GetBO(IBOAmet::iid(), 0));
    const Ref<IBOBase> a = OPFService->GetOrCreateBO(IBOAmet::iid(), 0);
    const Ref<IBOBase> b = OPFService->GetOrCreateBO(IBOAmet::iid(), 0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a.get(), b.get());  // ID 0: new and not cached
    EXPECT_EQ(a->GetState(), boNew);

    // No row has this ID, and GetBO cannot tell, because it builds the reference from type and ID
    // alone.
    const Ref<IBOBase> ref = OPFService->GetBO(IBOAmet::iid(), 424242);
    EXPECT_EQ(ref->GetState(), boID);  // no database access at the call
    // Asking again for the same type and ID returns the same instance, so there are no two objects
    // for one row.
    EXPECT_EQ(OPFService->GetBO(IBOAmet::iid(), 424242).get(), ref.get());

    // The GUID belongs to a known family but has nothing registered at 0x70. The GUID below has a
    // family digit of 2, which is neither of the two known ones, and gets a different error.
    const QUuid freeSlot = boTypeGuid(false, 0x70);
    EXPECT_EQ(messageOf<EBOError>([&] { OPFService->CreateNewBO(freeSlot); }),
              QStringLiteral("Puudub BO OPF info! ({21DBC50A-E118-4FC5-BEA1-000000000070})"));
    const QUuid badFamily(QStringLiteral("{21DBC50A-E118-4FC5-BEA1-200000000001}"));
    EXPECT_EQ(messageOf<EBOError>([&] { OPFService->GetBO(badFamily, 1); }),
              QStringLiteral("Tundmatu BO tüüp: {21DBC50A-E118-4FC5-BEA1-200000000001}"));
}

TEST_F(DataManager, RegistrationRefusesInvalidRecords)
{
    TWEXDataManager& dm = dataManager();
    const QUuid free = boTypeGuid(true, 3);  // a slot the schema map leaves free
    const QString prefix = QStringLiteral("{21DBC50A-E118-4FC5-BEA1-100000000003} OPF info on vigane!\r\n");
    // Builds a complete record each time, because registration takes over the unique_ptr. Each
    // check below spoils exactly one part, so the message can only come from that part. The mapper
    // is borrowed from the registered IBOAmet record, and a reset in the copy leaves that record
    // alone.
    auto record = [&] {
        auto info = std::make_unique<TBOOPFInfo>();
        info->boClass = &TTestObj::staticClass();
        info->mapper = dm.GetBOOPFInfo(IBOAmet::iid())->mapper;
        info->tableName = QStringLiteral("TAB_X");
        info->mapped = {MappedColumn{QStringLiteral("Tekst"), QStringLiteral("Tekst")}};
        return info;
    };
    EXPECT_EQ(messageOf<EBOError>([&] { dm.RegisterBOOPFInfo(free, nullptr); }), prefix + QStringLiteral("BO OPF info peab olema määratud!"));
    EXPECT_EQ(messageOf<EBOError>([&] { auto r = record(); r->boClass = nullptr; dm.RegisterBOOPFInfo(free, std::move(r)); }),
              prefix + QStringLiteral("BO class peab olema määratud!"));
    EXPECT_EQ(messageOf<EBOError>([&] { auto r = record(); r->mapper.reset(); dm.RegisterBOOPFInfo(free, std::move(r)); }),
              prefix + QStringLiteral("BO manager peab olema määratud! (TTestObj)"));
    EXPECT_EQ(messageOf<EBOError>([&] { auto r = record(); r->mapped.clear(); dm.RegisterBOOPFInfo(free, std::move(r)); }),
              prefix + QStringLiteral("BO TTestObj property'te arv peab olema > 0!"));
    // Adds a column with no second name, so the numbers of columns and properties no longer match.
    EXPECT_EQ(messageOf<EBOError>([&] { auto r = record(); r->mapped.push_back({QStringLiteral("X")}); dm.RegisterBOOPFInfo(free, std::move(r)); }),
              prefix + QStringLiteral("TTestObj andmeväljade arv peab olema võrdne property'te arvuga!"));
    EXPECT_EQ(messageOf<EBOError>([&] { auto r = record(); r->tableName.clear(); dm.RegisterBOOPFInfo(free, std::move(r)); }),
              prefix + QStringLiteral("TTestObj andmetabel on määramata!"));
    // A complete record is refused as well when the slot is taken; registering never replaces an
    // entry.
    EXPECT_EQ(messageOf<EBOError>([&] { dm.RegisterBOOPFInfo(IBOAmet::iid(), record()); }),
              QStringLiteral("GUID {21DBC50A-E118-4FC5-BEA1-00000000000A} is already maped!"));
    // 20 lies past the end of this family's array. The message shows it twice, as hexadecimal 14
    // in the GUID and as 20 in the brackets.
    EXPECT_EQ(messageOf<EBOError>([&] { dm.RegisterBOOPFInfo(boTypeGuid(true, 20), record()); }),
              QStringLiteral("Massiiv ei ole piisavalt pikk {21DBC50A-E118-4FC5-BEA1-100000000014} [20]"));
    // Every attempt on this slot failed, so it must still be empty.
    EXPECT_FALSE(dm.GetBOOPFInfo(free));  // nothing was stored
}

TEST_F(DataManager, TableNamesAreSortedAndEveryMapMatchesTheDatabase)
{
    QStringList names;
    dataManager().GetTableNames(names);
    QStringList sorted = names;
    sorted.sort(Qt::CaseSensitive);
    EXPECT_EQ(names, sorted);
    EXPECT_TRUE(names.contains(QStringLiteral("TAB_Amet")));

    // The creation script and the schema map agree: every mapped column exists in its table.
    QSet<QUuid> types;
    for (const SchemaEntry& e : wexSchemaMap()) {
        // The type is recorded before placeholders are skipped, so two entries with the same type
        // are noticed even when they have no table.
        EXPECT_FALSE(types.contains(e.type())) << e.className;
        types.insert(e.type());
        // Firebird stores unquoted names in capitals, so table and column names are raised to
        // capitals before they are compared with the system tables.
        const QString table = QString::fromLatin1(e.table).toUpper();
        if (table == u"TAB_" || table == u"*" || table.startsWith(QStringLiteral("SYS_PARAM")))
            continue;  // placeholders and the name/value tables
        // System table names are fixed-length and padded with blanks; without TRIM no column name
        // would match.
        const QStringList columns = column(QStringLiteral(
            "SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = '%1'").arg(table));
        EXPECT_FALSE(columns.isEmpty()) << table.toStdString();
        // The column map is a list of pairs separated by commas, with the database column before
        // the equals sign. Only that half is checked here.
        for (const QString& pair : QString::fromLatin1(e.columnMap).split(u','))
            EXPECT_TRUE(columns.contains(pair.section(u'=', 0, 0).toUpper())) << table.toStdString() << " " << pair.toStdString();
    }
    // Counts the distinct types in the schema map, placeholders included. Adding or removing an
    // entry means changing this number.
    EXPECT_EQ(types.size(), 65);
}

TEST_F(DataManager, LoginTakesTheFirstGrantedRoleWhenNoneIsGiven)
{
    exec(QStringLiteral("GRANT WEX_PLANEERIJA TO PLANNER1"));
    // A connection of its own, so that the login under test does not disturb the one the fixture
    // uses.
    TOPFFireBirdDBConnection connection(database().path());
    // The user name is given in small letters but the grant is stored in capitals, so the lookup
    // must not depend on case.
    EXPECT_EQ(connection.GuessUserRole(QStringLiteral("planner1"), QString()), QStringLiteral("WEX_PLANEERIJA"));
    EXPECT_EQ(connection.GuessUserRole(QStringLiteral("O'Brien"), QString()), QString());  // a name, never SQL
    ASSERT_TRUE(connection.Login(QStringLiteral("PLANNER1"), QString(), QString()));
    // The server itself is asked who is logged in, which proves that the guessed role was really
    // used for the login. The statement works inside the transaction, so tr is declared first and
    // outlives st.
    fb::Transaction tr(connection.GetDataBase());
    fb::Statement st(tr, QStringLiteral("SELECT CURRENT_USER, CURRENT_ROLE FROM RDB$DATABASE"));
    st.execute();
    // Trimmed because the server may pad the value with blanks.
    EXPECT_EQ(st.asString(0).trimmed(), QStringLiteral("PLANNER1"));
    EXPECT_EQ(st.asString(1).trimmed(), QStringLiteral("WEX_PLANEERIJA"));
}

}  // namespace
