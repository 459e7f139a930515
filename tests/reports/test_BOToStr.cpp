// The text forms of business objects for HTML report templates: exact bytes for each type, built on stored
// objects of a fresh database (IDs come from the database, everything else is fixed by the test).

#include "domain/BOSysUserIntf.h"
#include "opf/fb/Win1252.h"
#include "reports/PHPSerial.h"
#include "reports/uBOToStr.h"
#include "schedule/BOSystemUser.h"
#include "schedule/ItemFixture.h"

#include <gtest/gtest.h>

using namespace wextest;

// Compared as texts, so that a failure shows both sides readably.
#define EXPECT_BYTES(actual, expected) EXPECT_EQ(QByteArray(actual).toStdString(), QByteArray(expected).toStdString())

namespace {

// Expected texts go through WIN1252 like the serialised ones, so a letter such as Õ is one byte on
// both sides and the lengths written by hand below hold.
QByteArray w(const QString& text) { return fb::toWin1252(text); }
QByteArray id(IBOBase* bo) { return QByteArray::number(bo->GetID()); }

TEST(PHPSerial, ScalarsAndArraysAreWrittenAsPHPWritesThem)
{
    EXPECT_BYTES(php::null(), "N;");
    EXPECT_BYTES(php::integer(-42), "i:-42;");
    EXPECT_BYTES(php::boolean(true) + php::boolean(false), "b:1;b:0;");
    EXPECT_BYTES(php::dbl(0.75), "d:0.75;");
    // Doubles are cut to two decimals as well: -0.001 rounds to zero, and the zero must lose its
    // minus sign.
    EXPECT_BYTES(php::dbl(-0.001), "d:0.00;");
    EXPECT_BYTES(php::money(Currency::fromDouble(4.5)), "d:4.50;");
    // Two decimals from the four kept, halves away from zero, never through double.
    EXPECT_BYTES(php::money(Currency::fromRaw(10050)), "d:1.01;");
    // The raw value counts ten-thousandths: -10050 is -1.0050, exactly halfway between -1.00 and
    // -1.01, and goes to the one farther from zero.
    EXPECT_BYTES(php::money(Currency::fromRaw(-10050)), "d:-1.01;");
    // -0.0049 is below the half, so it becomes zero, again without a minus sign.
    EXPECT_BYTES(php::money(Currency::fromRaw(-49)), "d:0.00;");
    // Lengths in WIN1252 bytes: three letters are three bytes however UTF-8 spells them.
    EXPECT_BYTES(php::str(QStringLiteral("Õie")), "s:3:\"" + w(QStringLiteral("Õie")) + "\";");
    // An empty text stays a string of length zero; it does not turn into the null form.
    EXPECT_BYTES(php::str({}), "s:0:\"\";");
    EXPECT_BYTES(php::Array{}.text(), "a:0:{}");
    php::Array keyed;
    // append takes the highest key so far plus one, as PHP does: after key 9 comes 10, although
    // the array then holds only three elements. The number after "a:" is the count of elements,
    // not the last key.
    keyed.add(0, php::integer(1)).add(9, php::null()).append(php::integer(2));
    EXPECT_BYTES(keyed.text(), "a:3:{i:0;i:1;i:9;N;i:10;i:2;}");
}

// Adds the two kinds of records that need particular flags to the database helpers inherited from
// ItemDb. Both are saved before they are returned, so their IDs can be put into the expected
// bytes.
class BOToStr : public ItemDb {
protected:
    // The code and the flag are set so that neither is at an empty or false value in the expected
    // form: they come out as s:2:"OT" and b:1.
    static Ref<IBOTasuliik> tasuliik(const QString& name)
    {
        Ref<IBOTasuliik> t = OPFService->CreateNew<IBOTasuliik>();
        t->SetName(name);
        t->SetExternalID(QStringLiteral("OT"));
        t->SetOnYletunnid(true);
        t->Save();
        return t;
    }
    static Ref<IBOTooLiik> tooliik(const QString& name)
    {
        Ref<IBOTooLiik> t = OPFService->CreateNew<IBOTooLiik>();
        t->SetName(name);
        // Only this flag is set; the other booleans of the form show what a new work type has by
        // default.
        t->SetVahendabNormtunde(true);
        t->Save();
        return t;
    }
};

TEST_F(BOToStr, RegistersShiftsAndWorkTypes)
{
    // A missing object is written as null, so callers can nest the result in a larger array
    // without testing the pointer first.
    EXPECT_EQ(RegisterExtToStr(nullptr), "N;");
    // The helper must be named with its class: the new variable has the same name and already
    // hides it inside its own initialiser. The helper puts "Amet " before the given name, which
    // makes eight bytes.
    const Ref<IBOAmet> amet = wextest::PeopleDbTest::amet(QStringLiteral("Õde"));
    amet->SetExternalID(QStringLiteral("A-7"));
    amet->Save();
    EXPECT_BYTES(RegisterExtToStr(amet.get()), "a:3:{i:0;i:" + id(amet.get()) + ";i:1;s:8:\"" + w(QStringLiteral("Amet Õde"))
                                                + "\";i:2;s:3:\"A-7\";}");

    const Ref<IBOVahetuseLiik> liik = OPFService->Get<IBOVahetuseLiik>(vhlToopaev);
    // "Tööpäev" has seven letters and so seven bytes in WIN1252; counted in UTF-8 it would be ten.
    const QByteArray liikForm = "a:4:{i:0;i:1;i:1;s:7:\"" + w(QStringLiteral("Tööpäev")) + "\";i:2;s:1:\"T\";i:3;b:1;}";
    EXPECT_BYTES(VahetuseLiikToStr(liik.get()), liikForm);
    EXPECT_BYTES(VahetuseLiikToStr(OPFService->Get<IBOVahetuseLiik>(vhlPuhkus).get()),
              "a:4:{i:0;i:2;i:1;s:6:\"Puhkus\";i:2;s:1:\"P\";i:3;b:0;}");

    // A night shift: the end clock is the next morning's.
    const Ref<IBOVahetus> v = vahetus(vhlToovahetus, 22 * 60, 480);
    const QByteArray vahetuseLiik = "a:4:{i:0;i:7;i:1;s:10:\"" + w(QStringLiteral("Töövahetus")) + "\";i:2;s:1:\"V\";i:3;b:1;}";
    // The fixture chooses the shift's name and sign, so their lengths are measured here on the
    // converted bytes, not on the QString.
    const QByteArray name = w(v->GetName()), tahis = w(v->GetTahis());
    // The start pair holds minutes and clock, 22 * 60 = 1320 and "22:00". The end pair holds the
    // length of 480 minutes beside the end clock: 1320 + 480 = 1800, less the 1440 of a day is
    // 360, so "06:00".
    EXPECT_BYTES(VahetusToStr(v.get()), "a:7:{i:0;i:" + id(v.get()) + ";i:1;s:" + QByteArray::number(name.size()) + ":\"" + name
                                         + "\";i:2;s:" + QByteArray::number(tahis.size()) + ":\"" + tahis
                                         + "\";i:3;b:0;i:4;a:2:{i:0;i:1320;i:1;s:5:\"22:00\";}i:5;a:2:{i:0;i:480;i:1;s:5:\"06:00\";}i:6;"
                                         + vahetuseLiik + "}");

    const Ref<IBOTooLiik> tl = tooliik(QStringLiteral("Õppus"));
    EXPECT_BYTES(TooliikToStr(tl.get()), "a:6:{i:0;i:" + id(tl.get()) + ";i:1;s:5:\"" + w(QStringLiteral("Õppus"))
                                          + "\";i:2;s:0:\"\";i:3;b:0;i:4;b:0;i:5;b:1;}");  // work types have no code
    const Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Öötasu"));
    EXPECT_BYTES(TasuliikToStr(tasu.get()), "a:4:{i:0;i:" + id(tasu.get()) + ";i:1;s:6:\"" + w(QStringLiteral("Öötasu"))
                                             + "\";i:2;s:2:\"OT\";i:3;b:1;}");
}

TEST_F(BOToStr, AContractWithItsEmployeeUnitAndAttributes)
{
    const Ref<IBOTooline> t = OPFService->CreateNew<IBOTooline>();
    t->SetEesnimi(QStringLiteral("Õie"));
    t->SetPerenimi(QStringLiteral("Mägi"));
    t->SetIsikukood(QStringLiteral("49001010005"));
    t->SetExternID(QStringLiteral("T7"));
    t->Save();
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("Ö"));
    a->SetExternalID(QStringLiteral("Y1"));
    a->Save();
    // This position gets no external ID, so its form below ends in an empty string, unlike that of
    // the unit with "Y1".
    const Ref<IBOAmet> am = amet(QStringLiteral("K"));
    Ref<IBOTooleping> l = leping(t.get(), a.get(), am.get(), d(2024, 3, 1));
    l->SetKoormus(Currency::fromDouble(0.75));
    l->SetTariif(Currency::fromDouble(4.5));
    l->SetYleHPeriood(3);
    l->SetYleHPerAlgKuu(1);
    const Ref<IBOTLTunnus> tunnus = OPFService->CreateNew<IBOTLTunnus>();
    tunnus->SetName(QStringLiteral("Öötöö"));
    tunnus->Save();
    // The attribute is added before the contract is saved, and the contract is then fetched by its
    // ID for the comparison.
    l->GetTunnused()->LisaTunnus(tunnus.get());
    l->Save();
    l = OPFService->Get<IBOTooleping>(l->GetID());
    // Set after the last save, yet expected as d:1.25 below: the form is built from the object's
    // present values, not from the stored row.
    l->SetOsalKoef(Currency::fromDouble(1.25));

    const QByteArray tooline = "a:5:{i:0;i:" + id(t.get()) + ";i:1;s:3:\"" + w(QStringLiteral("Õie")) + "\";i:2;s:4:\""
                             + w(QStringLiteral("Mägi")) + "\";i:3;s:11:\"49001010005\";i:4;s:2:\"T7\";}";
    EXPECT_BYTES(ToolineToStr(t.get()), tooline);
    // The expected text is split around element 2, the end date, because that is all that differs
    // between the two comparisons of this contract.
    const QByteArray head = "a:11:{i:0;i:" + id(l.get()) + ";i:1;s:10:\"01.03.2024\";i:2;";
    const QByteArray rest = "i:3;a:3:{i:0;i:" + id(a.get()) + ";i:1;s:7:\"" + w(QStringLiteral("Üksus Ö")) + "\";i:2;s:2:\"Y1\";}"
                          + "i:4;N;i:5;a:3:{i:0;i:" + id(am.get()) + ";i:1;s:6:\"Amet K\";i:2;s:0:\"\";}"
                          + "i:6;a:3:{i:0;d:0.75;i:1;i:480;i:2;i:0;}i:7;a:2:{i:0;d:4.50;i:1;d:1.25;}"
                          + "i:8;a:3:{i:0;i:3;i:1;i:1;i:2;i:0;}i:9;" + tooline + "i:10;a:1:{i:0;s:5:\"" + w(QStringLiteral("Öötöö"))
                          + "\";}}";
    EXPECT_BYTES(ToolepingToStr(l.get()), head + "N;" + rest);  // open-ended, no department
    l->SetKuni(d(2024, 12, 31));
    EXPECT_BYTES(ToolepingToStr(l.get()), head + "s:10:\"31.12.2024\";" + rest);
    EXPECT_EQ(ToolepingToStr(nullptr), "N;");
}

TEST_F(BOToStr, AScheduleItemWithAndWithoutActivities)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("GI"));
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
    const Ref<IBOGraafikuItm> gi = item(l.get(), v.get(), d(2024, 3, 5));
    // The nested shift is taken from VahetusToStr, whose bytes have their own test; here only its
    // place in the item matters. The shift starts at 8:00 and lasts 480 minutes, which gives 16:00
    // in both the dated and the clock pair.
    const QByteArray tail = "i:2;" + VahetusToStr(v.get()) + "i:3;a:2:{i:0;s:16:\"05.03.2024 08:00\";i:1;s:16:\"05.03.2024 16:00\";}"
                          + "i:4;a:2:{i:0;s:5:\"08:00\";i:1;s:5:\"16:00\";}";
    const QByteArray head = "a:8:{i:0;i:0;i:1;s:10:\"05.03.2024\";";
    // With no activities element 5 is an empty array, not null, so a template can loop over it in
    // either case.
    EXPECT_BYTES(GraafikuItmToStr(gi.get()),
              head + tail + "i:5;a:0:{}i:6;a:4:{i:0;i:480;i:1;i:480;i:2;i:0;i:3;i:0;}i:7;" + ToolepingToStr(l.get()) + "}");

    // An activity without a pay type: six elements with the keys 0 to 4 and 9, element 4 null.
    const Ref<IBOTooLiik> tl = tooliik(QStringLiteral("Õppepäev"));
    // The start is counted from the beginning of the shift: 8:00 plus 60 minutes is 09:00. The
    // second number is the length, and 09:00 plus 90 minutes gives the end clock 10:30.
    const Ref<IBOTegevus> t = tegevus(gi.get(), tl->GetID(), 60, 90);
    const QByteArray ilmaTasuta = "a:6:{i:0;i:0;i:1;a:2:{i:0;i:60;i:1;s:5:\"09:00\";}i:2;a:2:{i:0;i:90;i:1;s:5:\"10:30\";}i:3;"
                             + TooliikToStr(tl.get()) + "i:4;N;i:9;i:0;}";
    EXPECT_BYTES(TegevusToStr(t.get()), ilmaTasuta);
    const Ref<IBOTasuliik> tasu = tasuliik(QStringLiteral("Õhtutasu"));
    // The same activity now gets a pay type. Element 4 changes from null to the nested form, while
    // the keys and the number of elements stay.
    t->SetTasuliik(tasu.get());
    const QByteArray tasuga = "a:6:{i:0;i:0;i:1;a:2:{i:0;i:60;i:1;s:5:\"09:00\";}i:2;a:2:{i:0;i:90;i:1;s:5:\"10:30\";}i:3;"
                            + TooliikToStr(tl.get()) + "i:4;" + TasuliikToStr(tasu.get()) + "i:9;i:0;}";
    EXPECT_BYTES(TegevusToStr(t.get()), tasuga);
    const QByteArray withActivity = GraafikuItmToStr(gi.get());
    // Only the beginning is compared, up to the opening of the sums in element 6; what the
    // activity does to those sums is left open here.
    EXPECT_TRUE(withActivity.startsWith(head + tail + "i:5;a:1:{i:0;" + tasuga + "}i:6;a:4:{")) << withActivity.constData();
}

TEST_F(BOToStr, SystemUsersAndTheChoiceByType)
{
    const Ref<ISystemUser> user = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
    const Ref<ISystemRole> role = user->GetRoll();
    // The names come from the database, so the expected form takes them from the getters: this
    // pins the order and nesting of the elements, not the texts.
    const QByteArray roleForm = "a:3:{i:0;i:" + id(role.get()) + ";i:1;" + php::str(role->GetName()) + "i:2;"
                              + php::str(role->GetSysName()) + "}";
    EXPECT_BYTES(SysRoleToStr(role.get()), roleForm);
    EXPECT_EQ(SysRoleToStr(nullptr), "N;");
    EXPECT_BYTES(SysUserToStr(user.get()), "a:5:{i:0;i:" + id(user.get()) + ";i:1;" + php::str(user->GetUserName()) + "i:2;"
                                            + php::str(user->GetEesnimi()) + "i:3;" + php::str(user->GetPerenimi())
                                            + "i:4;" + roleForm + "}");

    // Lists: the system user has a form; objects by themselves: only the core types do.
    ASSERT_NE(BOSerializerFor(ISystemUser::iid()), nullptr);
    EXPECT_BYTES(BOSerializerFor(ISystemUser::iid())(user.get()), SysUserToStr(user.get()));
    // Asked for by itself the system user gives no bytes at all, though it has a list form. A
    // project, which has no list form, gives an empty array instead, so the two results must be
    // kept apart.
    EXPECT_BYTES(GetBOAsPHPArrayStr(user.get()), "");
    EXPECT_EQ(BOSerializerFor(IBOProjekt::iid()), nullptr);
    const Ref<IBOProjekt> p = projekt(QStringLiteral("P"), d(2024, 1, 1));
    EXPECT_BYTES(GetBOAsPHPArrayStr(p.get()), "a:0:{}");
    const Ref<IBOOsakond> o = osakond(QStringLiteral("O"));
    // A department has no layout of its own: it goes through the register form, with ID, name and
    // external code.
    EXPECT_BYTES(GetBOAsPHPArrayStr(o.get()), RegisterExtToStr(o.get()));
    EXPECT_BYTES(GetBOAsPHPArrayStr(OPFService->Get<IBOVahetuseLiik>(vhlPuhkus).get()),
              VahetuseLiikToStr(OPFService->Get<IBOVahetuseLiik>(vhlPuhkus).get()));
    EXPECT_EQ(BOSerializerFor(QUuid()), nullptr);
}

}  // namespace
