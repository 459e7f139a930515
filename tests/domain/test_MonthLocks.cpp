// Month locks against a real database: reading months leaves the first open month where it is, saving a
// month writes its own key, locks move the first open month (the lock dialog's calls and the login's), and
// the database keeps holidays that locked months and past years count with.

#include "domain/BOCalcParams.h"
#include "domain/CalendarFixture.h"
#include "domain/BOPyhad.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"

#include "support/TestHelpers.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "store/WEXDataManager.h"

#include <QDate>

using wextest::messageOf;
using wextest::rule;

namespace {

struct Kuu {
    int aasta, kuu;
    char lukus;
    int normMin = 480, pyhaLyh = 180;
};

class MonthLocks : public wextest::CalendarDbTest {
protected:
    void TearDown() override { lockInterval("0"); }

    static void lockInterval(const char* value)
    {
        if (value)
            exec(QStringLiteral("UPDATE OR INSERT INTO SYS_ParamSys (UID, Name, ParVal) VALUES "
                                "(GEN_ID(GEN_SYS_ParamSys, 1), 'AutoLockInt', '%1') MATCHING (Name)")
                     .arg(QString::fromUtf8(value)));
        else
            exec(QStringLiteral("DELETE FROM SYS_ParamSys WHERE Name = 'AutoLockInt'"));
    }

    // The month table holds exactly these rows.
    static void kuud(const QList<Kuu>& read)
    {
        exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
        for (const Kuu& k : read)
            exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) "
                                "VALUES (%1, %2, %3, '%4', %5, %6)")
                     .arg(k.aasta * 100 + k.kuu)
                     .arg(k.aasta)
                     .arg(k.kuu)
                     .arg(QChar::fromLatin1(k.lukus))
                     .arg(k.normMin)
                     .arg(k.pyhaLyh));
        dataManager().RefreshBOCache(ICalcParameter::iid());
    }

    // The stored rows as "UID lock norm", e.g. "201403F420".
    static QString tabel()
    {
        return column(QStringLiteral("SELECT UID || Lukus || NormMin FROM TAB_KuuCalcParams ORDER BY UID")).join(u' ');
    }

    // The first open month as the program's query gives it, "yyyy-MM-dd"; empty without one.
    static QString avatud()
    {
        const TDateTime kuu = SysOptions->GetKuuCalcParameetrid(2024, 1)->GetAvatudKuu();
        return isEmptyDate(kuu) ? QString() : toQDate(kuu).toString(Qt::ISODate);
    }

    static QString kuuTekst(const QDate& kuu) { return QDate(kuu.year(), kuu.month(), 1).toString(Qt::ISODate); }
};

// --- reading months

struct ReadCase {
    int aasta, kuu;
    const char* expected;  // lock, norm minutes, shortening
};

class ReadingAMonth : public MonthLocks, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadingAMonth, StoresNothingAndKeepsTheFirstOpenMonth)
{
    kuud({{2014, 1, 'T', 450, 120}, {2014, 2, 'T', 460, 130}, {2014, 3, 'F', 470, 140}});
    const ReadCase& c = GetParam();
    Ref<ICalcParameter> p = SysOptions->GetKuuCalcParameetrid(quint16(c.aasta), quint16(c.kuu));
    EXPECT_EQ(QStringLiteral("%1|%2|%3").arg(QChar(p->GetLukus() ? u'T' : u'F')).arg(p->GetNormToominutid()).arg(p->GetPyhadeLyhendus()),
              QString::fromUtf8(c.expected));
    EXPECT_EQ(tabel(), QStringLiteral("201401T450 201402T460 201403F470"));
    EXPECT_EQ(avatud(), QStringLiteral("2014-03-01"));
}

INSTANTIATE_TEST_SUITE_P(Cases, ReadingAMonth,
                         ::testing::Values(ReadCase{2000, 1, "T|450|120"},    // before every row: the first row's values
                                           ReadCase{2014, 2, "T|460|130"},    // stored
                                           ReadCase{2014, 3, "F|470|140"},    // stored
                                           ReadCase{2020, 7, "F|470|140"}));  // after every row: the last row's values

// A new database stores its year's months open: no month is locked until a month is locked, so the years
// before it are open too, to read and to change, and the database refuses no holiday of theirs.
TEST_F(MonthLocks, BrowsingAnOldYearOnADatabaseWithoutLocks)
{
    QList<Kuu> rows;
    for (int kuu = 1; kuu <= 12; ++kuu)
        rows.append({2026, kuu, 'F'});
    kuud(rows);
    for (quint16 kuu = 1; kuu <= 12; ++kuu)
        EXPECT_FALSE(SysOptions->GetKuuCalcParameetrid(2000, kuu)->GetLukus()) << kuu;
    EXPECT_EQ(scalar(QStringLiteral("SELECT Lukus || NormMin FROM GET_KuuCalcParams(2025, 12)")), "F480");
    // Nothing is locked: there is no first open month, not the first stored one (December 2025 reads open).
    EXPECT_EQ(avatud(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_KuuCalcParams")), "12");
    exec(QStringLiteral("INSERT INTO TAB_Pyhad (UID, Nimi, Liik, AlgAasta, LopAasta, Kuu, Paev, Lyhendab) "
                        "VALUES (900, 'Vana püha', 1, 2000, 2000, 3, 15, 'F')"));
    exec(QStringLiteral("DELETE FROM TAB_Pyhad WHERE UID = 900"));
    // Opening a month when none is locked opens nothing and locks nothing.
    SetKuuLukusOlek(2025, 6, false);
    EXPECT_FALSE(SysOptions->GetKuuCalcParameetrid(2025, 5)->GetLukus());
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_KuuCalcParams")), "12");

    // Locking a month of an older year locks it and the months before it, and stores the locked month.
    SetKuuLukusOlek(2025, 6, true);
    EXPECT_TRUE(SysOptions->GetKuuCalcParameetrid(2025, 6)->GetLukus());
    EXPECT_TRUE(SysOptions->GetKuuCalcParameetrid(2000, 1)->GetLukus());
    EXPECT_FALSE(SysOptions->GetKuuCalcParameetrid(2025, 7)->GetLukus());
    EXPECT_FALSE(SysOptions->GetKuuCalcParameetrid(2025, 11)->GetLukus());
    EXPECT_EQ(tabel().left(23), QStringLiteral("202506T480 202507F480 2"));

    // Without any row nothing is locked and there is no first open month.
    kuud({});
    EXPECT_EQ(scalar(QStringLiteral("SELECT Lukus || NormMin || '/' || PyhaLyh FROM GET_KuuCalcParams(2000, 5)")), "F480/180");
    EXPECT_EQ(avatud(), QString());
    EXPECT_EQ(tabel(), QString());
}

// --- saving a month

TEST_F(MonthLocks, SavingWritesTheMonthsOwnKeyAndLeavesTheLock)
{
    kuud({{2014, 2, 'T', 470, 140}, {2014, 3, 'F', 470, 140}});

    // New objects: the key is year * 100 + month, the lock the one the month reads with.
    for (const Kuu& k : {Kuu{2015, 6, 'F', 400, 50}, Kuu{2013, 11, 'T', 410, 55}}) {
        Ref<ICalcParameter> uus = OPFService->CreateNew<ICalcParameter>();
        uus->SetAasta(quint16(k.aasta));
        uus->SetKuu(quint16(k.kuu));
        uus->SetNormToominutid(quint16(k.normMin));
        uus->SetPyhadeLyhendus(quint16(k.pyhaLyh));
        ASSERT_NO_THROW(uus->Save());
        EXPECT_EQ(uus->GetID(), k.aasta * 100 + k.kuu);
        EXPECT_EQ(scalar(QStringLiteral("SELECT Lukus || NormMin || '/' || PyhaLyh || '/' || Kuupaev FROM TAB_KuuCalcParams WHERE UID = %1")
                             .arg(k.aasta * 100 + k.kuu)),
                  QStringLiteral("%1%2/%3/%4-%5-01").arg(QChar::fromLatin1(k.lukus)).arg(k.normMin).arg(k.pyhaLyh).arg(k.aasta)
                      .arg(k.kuu, 2, 10, QLatin1Char('0')));
    }

    // A month read without a row gets one when it is saved.
    Ref<ICalcParameter> arvutatud = SysOptions->GetKuuCalcParameetrid(2016, 2);
    ASSERT_EQ(arvutatud->GetNormToominutid(), 400);
    arvutatud->SetNormToominutid(390);
    arvutatud->Save();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Lukus || NormMin || '/' || PyhaLyh FROM TAB_KuuCalcParams WHERE UID = 201602")), "F390/50");

    // A stored month keeps its lock whatever the object says.
    Ref<ICalcParameter> marts = SysOptions->GetKuuCalcParameetrid(2014, 3);
    ASSERT_FALSE(marts->GetLukus());
    marts->SetLukus(true);
    marts->SetNormToominutid(430);
    marts->Save();
    EXPECT_EQ(tabel(), QStringLiteral("201311T410 201402T470 201403F430 201506F400 201602F390"));
    EXPECT_EQ(avatud(), QStringLiteral("2014-03-01"));

    // A stored month stays the month it is.
    marts->SetKuu(4);
    EXPECT_EQ(messageOf<EBOError>([&] { marts->Save(); }),
              QStringLiteral("Kuu arvutusparameetrite aastat ja kuud ei saa muuta! (201403 -> 201404)"));
    marts->Refresh();

    // A month the lookup does not hand out is refused before anything is written.
    for (const Kuu& k : {Kuu{2014, 13, 'F'}, Kuu{1989, 12, 'F'}}) {
        Ref<ICalcParameter> vale = OPFService->CreateNew<ICalcParameter>();
        vale->SetAasta(quint16(k.aasta));
        vale->SetKuu(quint16(k.kuu));
        EXPECT_EQ(messageOf<EBOValidateError>([&] { vale->Save(); }),
                  QStringLiteral("Aasta või kuu väljaspool lubatud vahemikku! (%1/%2)").arg(k.kuu).arg(k.aasta));
        EXPECT_EQ(vale->GetState(), boNew);
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_KuuCalcParams")), "5");
}

// --- locking and opening

TEST_F(MonthLocks, LockingAndOpeningMoveTheFirstOpenMonth)
{
    kuud({{2014, 1, 'T', 450}, {2014, 2, 'T', 460}, {2014, 3, 'F', 420}});
    Ref<ICalcParameter> mai = SysOptions->GetKuuCalcParameetrid(2014, 5);
    ASSERT_FALSE(mai->GetLukus());

    struct Step {
        int aasta, kuu;
        bool lukus;
        const char* avatud;
        const char* tabel;
    };
    const Step steps[] = {
        {2014, 3, true, "2014-04-01", "201401T450 201402T460 201403T420 201404F420"},
        // Months skipped over get their rows, with the values they read with.
        {2014, 6, true, "2014-07-01", "201401T450 201402T460 201403T420 201404T420 201405T420 201406T420 201407F420"},
        {2014, 2, true, "2014-07-01", "201401T450 201402T460 201403T420 201404T420 201405T420 201406T420 201407F420"},
        // Opening a month opens the months after it; the month before it is stored locked, which keeps the
        // months before it locked.
        {2014, 5, false, "2014-05-01", "201401T450 201402T460 201403T420 201404T420 201405F420 201406F420 201407F420"},
        {2014, 9, false, "2014-05-01", "201401T450 201402T460 201403T420 201404T420 201405F420 201406F420 201407F420"},
        {2013, 12, false, "2013-12-01",
         "201311T450 201312F450 201401F450 201402F460 201403F420 201404F420 201405F420 201406F420 201407F420"},
    };
    for (const Step& s : steps) {
        SetKuuLukusOlek(quint16(s.aasta), quint16(s.kuu), s.lukus);
        EXPECT_EQ(avatud(), QString::fromUtf8(s.avatud)) << s.aasta << "/" << s.kuu;
        EXPECT_EQ(tabel(), QString::fromUtf8(s.tabel)) << s.aasta << "/" << s.kuu;
        if (s.aasta == 2014 && s.kuu == 6) {
            EXPECT_TRUE(mai->GetLukus());  // the cached month reads its new lock
        }
    }
    EXPECT_FALSE(mai->GetLukus());
    EXPECT_TRUE(SysOptions->GetKuuCalcParameetrid(2013, 1)->GetLukus());
}

TEST_F(MonthLocks, LockCallsOnAnEmptyTableAndWithBadArguments)
{
    kuud({});
    SetKuuLukusOlek(2014, 5, false);  // nothing is locked: nothing to open
    EXPECT_EQ(tabel(), QString());
    SetKuuLukusOlek(2014, 5, true);
    EXPECT_EQ(tabel(), QStringLiteral("201405T480 201406F480"));
    EXPECT_EQ(avatud(), QStringLiteral("2014-06-01"));
    EXPECT_TRUE(SysOptions->GetKuuCalcParameetrid(1995, 1)->GetLukus());

    for (const char* call : {"SET_KuuLukusOlek(2014, 13, 'T')", "SET_KuuLukusOlek(2014, 7, 'X')",
                             "SET_KuuLukusOlek(9999, 12, 'T')", "SET_KuuLukusOlek(NULL, 7, 'T')"}) {
        const QString msg = messageOf<fb::Error>([&] { exec(QStringLiteral("EXECUTE PROCEDURE ") + QString::fromUtf8(call)); });
        EXPECT_TRUE(msg.contains(QStringLiteral("Vigane kuu")) || msg.contains(QStringLiteral("peab olema T või F: X")))
            << call << ": " << msg.toStdString();
    }
    EXPECT_THROW(SetKuuLukusOlek(2014, 13, true), EBOMngrError);
    EXPECT_EQ(tabel(), QStringLiteral("201405T480 201406F480"));

    // The first month there is: opened, nothing is locked any more (there is no first open month); locked,
    // a year of one digit is not read as one of this century.
    SetKuuLukusOlek(1, 1, false);
    EXPECT_EQ(avatud(), QString());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Kuupaev FROM TAB_KuuCalcParams WHERE UID = 101")), "0001-01-01");
    SetKuuLukusOlek(1, 1, true);
    EXPECT_EQ(avatud(), QStringLiteral("0001-02-01"));
}

// --- the login

struct LoginCase {
    const char* interval;  // nullptr: no row
    int kuudTagasi;        // the first open month that many months before this one; -1: left where it was
};

class LoginLock : public MonthLocks, public ::testing::WithParamInterface<LoginCase> {};

TEST_P(LoginLock, LocksTheMonthsTheIntervalPutsBehind)
{
    const LoginCase& c = GetParam();
    const QDate sel = QDate::currentDate();
    const QDate vana = sel.addMonths(-30);
    kuud({{vana.year(), vana.month(), 'F'}});
    lockInterval(c.interval);
    Ref<ICalcParameter> vanaKuu = SysOptions->GetKuuCalcParameetrid(quint16(vana.year()), quint16(vana.month()));
    ASSERT_FALSE(vanaKuu->GetLukus());

    LukustaVanaKuu();
    // Nothing locked: every month is open, there is no first open month.
    EXPECT_EQ(avatud(), c.kuudTagasi < 0 ? QString() : kuuTekst(sel.addMonths(-c.kuudTagasi)));
    EXPECT_EQ(vanaKuu->GetLukus(), c.kuudTagasi >= 0);
    if (c.kuudTagasi >= 0) {
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_KuuCalcParams WHERE Lukus = 'T'")),
                  QString::number(30 - c.kuudTagasi));
    }

    // A later login in the same month changes nothing, and the login never opens a month.
    const QString enne = tabel();
    LukustaVanaKuu();
    EXPECT_EQ(tabel(), enne);
    const QDate tulevik = sel.addMonths(2);
    const QDate eelne = tulevik.addMonths(-1);
    kuud({{eelne.year(), eelne.month(), 'T'}, {tulevik.year(), tulevik.month(), 'F'}});
    LukustaVanaKuu();
    EXPECT_EQ(avatud(), kuuTekst(tulevik));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoginLock,
                         ::testing::Values(LoginCase{"1", 1}, LoginCase{"3", 3}, LoginCase{" 12 ", 12}, LoginCase{"0", -1},
                                           LoginCase{nullptr, -1}, LoginCase{"13", -1}, LoginCase{"-1", -1},
                                           LoginCase{"kaks", -1}, LoginCase{"1234567890123456789012345678901234567890"
                                                                            "1234567890123456789012345678901234567890"
                                                                            "1234567890123456789012345678901234567890",
                                                                            -1}));

TEST_F(MonthLocks, ALoginWhileAnotherLocksTheSameMonthsLeavesTheLockingToIt)
{
    const QDate vana = QDate::currentDate().addMonths(-30);
    const QDate piir = QDate::currentDate().addMonths(-1);
    kuud({{vana.year(), vana.month(), 'F'}});
    lockInterval("1");
    // Another workstation's login started before this one's locking committed.
    fb::Transaction teine(db());
    LukustaVanaKuu();
    const QString lukustatud = tabel();
    ASSERT_EQ(avatud(), kuuTekst(piir));

    // Its own locking would meet the rows just written ...
    const QString konflikt = messageOf<fb::Error>(
        [&] { fb::Statement(teine, QStringLiteral("EXECUTE PROCEDURE KuuLukusPiir('%1')").arg(kuuTekst(piir))).execute(); });
    EXPECT_TRUE(konflikt.contains(QStringLiteral("concurrent")) || konflikt.contains(QStringLiteral("violation")))
        << konflikt.toStdString();
    // ... so its login leaves them be and goes on.
    EXPECT_NO_THROW(fb::Statement(teine, QStringLiteral("EXECUTE PROCEDURE LukustaVanaKuu")).execute());
    teine.commit();
    EXPECT_EQ(tabel(), lukustatud);
}

// --- holidays

class HolidayRules : public MonthLocks {
protected:
    static int aasta() { return QDate::currentDate().year(); }

    // Every month before (aasta, kuu) locked, the others open: the month before it stored locked.
    static void avatudKuu(int a, int k)
    {
        const QDate eelne = QDate(a, k, 1).addMonths(-1);
        kuud({{eelne.year(), eelne.month(), 'T'}, {a, k, 'F'}});
    }

    static Ref<IBOPyha> uusPyha(const QString& nimi, int algAasta, IBOPyhaCalcAlgo* r, bool lyhendab = false)
    {
        Ref<IBOPyha> p = OPFService->CreateNew<IBOPyha>();
        p->SetName(nimi);
        p->SetLiik(OPFService->Get<IBOPyhaLiik>(RiigipyhaLiikID));
        p->SetAlgAasta(quint16(algAasta));
        p->SetLyhendabToopaeva(lyhendab);
        p->SetCalcAlgo(r);
        return p;
    }

    static QString pyhaRida(TBOID id)
    {
        return scalar(QStringLiteral("SELECT Nimi || '|' || AlgAasta || '|' || LopAasta || '|' || Kuu || '|' || Paev || '|' "
                                     "|| COALESCE(CalcAlgo, 0) FROM TAB_Pyhad WHERE UID = %1")
                          .arg(id));
    }

    static QStringList kuupaevad(TBOID pyha, int a)
    {
        return column(QStringLiteral("SELECT Kuupaev FROM KalendriaastaPyhad(%1) WHERE UID = %2").arg(a).arg(pyha));
    }
};

const char* const Tagantjargi =
    "Püha andmeid (va nimi ja lõppaasta) ei saa tagantjärgi muuta. Kui püha andmed on valed, siis tuleb see kustutada "
    "ja sisestada uus, korrektsete andmetega püha.";
const char* const LisamineLukus = "Püha ei saa lisada antud algaastaga kuna see mõjutaks kuud mille andmed on lukus.";
const char* const MuutmineLukus = "Püha andmeid ei saa muuta kuna see mõjutaks kuud mille andmed on lukus.";
const char* const KustutamineLukus = "Antud püha ei saa kustutada kuna see mõjutaks kuud mille andmed on lukus.";

TEST_F(HolidayRules, AHolidayOfAPastYearKeepsItsDate)
{
    // Every month open: only the past-year rule applies.
    avatudKuu(1990, 1);
    const int eelmine = aasta() - 1;
    const QString kevadpyha = pyhaRida(5);
    Ref<IBOPyha> p = OPFService->Get<IBOPyha>(5);
    ASSERT_EQ(p->GetName(), QStringLiteral("Kevadpüha"));

    // 1 May saved again as 2 May.
    p->SetCalcAlgo(rule(calFixDate, 5, 2, 0));
    EXPECT_EQ(messageOf<EBOMngrError>([&] { p->Save(); }), QString::fromUtf8(Tagantjargi));
    EXPECT_EQ(pyhaRida(5), kevadpyha);
    EXPECT_EQ(kuupaevad(5, eelmine), QStringList{QStringLiteral("%1-05-01").arg(eelmine)});
    dataManager().RefreshBOCache(IBOSysAastaPyhad::iid());
    EXPECT_EQ(workTimeCalendar().PaevaTyyp(encodeDate(eelmine, 5, 1)), ptRiigipyha);

    // Every writer meets the rule, not only the program.
    const QString msg = messageOf<fb::Error>([] { exec(QStringLiteral("UPDATE TAB_Pyhad SET Paev = 2 WHERE UID = 5")); });
    EXPECT_TRUE(msg.contains(QStringLiteral("ei saa tagantjargi muuta"))) << msg.toStdString();

    // The rule of a past holiday: Good Friday stays two days before Easter.
    Ref<IBOPyha> reede = OPFService->Get<IBOPyha>(3);
    Ref<IBOPyhaCalcAlgo> r = reede->GetCalcAlgo();
    ASSERT_EQ(r->GetPaev(), 2);
    r->SetPaev(3);
    reede->SetCalcAlgo(r);
    EXPECT_EQ(messageOf<EBOMngrError>([&] { reede->Save(); }), QString::fromUtf8(Tagantjargi));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Paevi FROM TAB_PyhaCalcAlgo WHERE UID = 1")), "2");
    EXPECT_EQ(scalar(QStringLiteral("SELECT (SELECT Result FROM EasterSunday(%1)) - Result FROM Pyha_Calc_1(%1)").arg(eelmine)), "2");
    reede->Refresh();

    // Its name and last year may change (the editor shows the rule first).
    p->Refresh();
    p->GetCalcAlgo();
    p->SetName(QStringLiteral("Kevadpüha (uus nimi)"));
    p->SetLopAasta(quint16(aasta() + 50));
    ASSERT_NO_THROW(p->Save());
    p->GetCalcAlgo();
    p->SetName(QStringLiteral("Kevadpüha"));
    p->SetLopAasta(0);
    ASSERT_NO_THROW(p->Save());
    EXPECT_EQ(pyhaRida(5), kevadpyha);
}

struct NewHolidayCase {
    const char* nimi;
    int algNihe;  // first year after this year
    int kuu, paev;
    bool lyhendab, lubatud;
};

class NewHolidayAndTheLock : public HolidayRules, public ::testing::WithParamInterface<NewHolidayCase> {};

TEST_P(NewHolidayAndTheLock, IsAcceptedOnlyOutsideLockedMonths)
{
    // Locked up to February of next year.
    const NewHolidayCase& c = GetParam();
    avatudKuu(aasta() + 1, 3);
    Ref<IBOPyha> p = uusPyha(QString::fromUtf8(c.nimi), aasta() + c.algNihe, rule(calFixDate, quint16(c.kuu), c.paev, 0),
                             c.lyhendab);
    const QString olemas = QStringLiteral("SELECT COUNT(*) FROM TAB_Pyhad WHERE Nimi = '%1'").arg(QString::fromUtf8(c.nimi));
    if (c.lubatud) {
        ASSERT_NO_THROW(p->Save());
        EXPECT_EQ(scalar(olemas), "1");
        // It touches no locked month, so it may go again.
        ASSERT_NO_THROW(p->Delete());
    } else {
        EXPECT_EQ(messageOf<EBOMngrError>([&] { p->Save(); }), QString::fromUtf8(LisamineLukus));
        EXPECT_EQ(p->GetState(), boNew);
    }
    EXPECT_EQ(scalar(olemas), "0");
}

INSTANTIATE_TEST_SUITE_P(Cases, NewHolidayAndTheLock,
                         ::testing::Values(NewHolidayCase{"Veebruaris", 1, 2, 10, false, false},
                                           NewHolidayCase{"Märtsi algus lühendab", 1, 3, 1, true, false},  // 28/29 Feb
                                           NewHolidayCase{"Märtsi algus", 1, 3, 1, false, true},
                                           NewHolidayCase{"Teine märts lühendab", 1, 3, 2, true, true},
                                           NewHolidayCase{"Varem alanud", -5, 8, 10, false, false},
                                           NewHolidayCase{"Ülejärgmisel aastal", 2, 2, 10, false, true}));

TEST_F(HolidayRules, ARefusalIsToldByItsExceptionNotByTheNameInItsText)
{
    // Another rule of the database that quotes the typed name: no locked month and no past year, whatever the
    // name says.
    avatudKuu(1990, 1);
    exec(QStringLiteral("CREATE TRIGGER Test_KeelatudNimi FOR TAB_Pyhad ACTIVE BEFORE INSERT POSITION 9 AS BEGIN "
                        "IF (NEW.Nimi STARTING WITH 'Keelatud') THEN EXCEPTION EXP_UM 'Keelatud püha nimi: ' || NEW.Nimi; END"));
    struct Drop {
        ~Drop() { exec(QStringLiteral("DROP TRIGGER Test_KeelatudNimi")); }
    } drop;
    for (const char* nimi : {"Keelatud: kuu andmeid ei saa enam muuta", "Keelatud: ei saa tagantjargi muuta"}) {
        Ref<IBOPyha> p = uusPyha(QString::fromUtf8(nimi), aasta() + 1, rule(calFixDate, 7, 7, 0));
        const QString msg = messageOf<EBOMngrError>([&] { p->Save(); });
        EXPECT_EQ(msg, QStringLiteral("Keelatud püha nimi: ") + QString::fromUtf8(nimi));
        EXPECT_EQ(p->GetState(), boNew);
    }
}

TEST_F(HolidayRules, AComputedRuleRefusedWithItsHolidayLeavesNoRuleBehind)
{
    avatudKuu(aasta() + 1, 3);
    const QString rules = QStringLiteral("SELECT COUNT(*) FROM TAB_PyhaCalcAlgo");
    const QString procs = QStringLiteral("SELECT COUNT(*) FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME STARTING WITH 'PYHA_CALC_'");
    const QString rulesBefore = scalar(rules), procsBefore = scalar(procs);
    // The first Monday of February.
    Ref<IBOPyha> p = uusPyha(QStringLiteral("Veebruari esmaspäev"), aasta() + 1, rule(calXthWDay, 2, 1, 2));
    EXPECT_EQ(messageOf<EBOMngrError>([&] { p->Save(); }), QString::fromUtf8(LisamineLukus));
    EXPECT_EQ(p->GetCalcAlgoID(), 0);
    EXPECT_EQ(scalar(rules), rulesBefore);
    EXPECT_EQ(scalar(procs), procsBefore);
}

TEST_F(HolidayRules, ALockedMonthKeepsTheHolidaysItCountsWith)
{
    const int jargmine = aasta() + 1;
    avatudKuu(aasta(), 1);
    Ref<IBOPyha> fix = uusPyha(QStringLiteral("Kümnes veebruar"), jargmine, rule(calFixDate, 2, 10, 0));
    fix->Save();
    // The second Monday of February.
    Ref<IBOPyha> arv = uusPyha(QStringLiteral("Veebruari teine esmaspäev"), jargmine, rule(calXthWDay, 2, 2, 2));
    arv->Save();
    const TBOID reegliID = arv->GetCalcAlgoID();
    const QStringList arvKuupaev = kuupaevad(arv->GetID(), jargmine);
    ASSERT_EQ(arvKuupaev.size(), 1);
    SetKuuLukusOlek(quint16(jargmine), 2, true);
    ASSERT_EQ(avatud(), QStringLiteral("%1-03-01").arg(jargmine));

    // The date cannot move within or out of the locked month.
    fix->SetCalcAlgo(rule(calFixDate, 2, 11, 0));
    EXPECT_EQ(messageOf<EBOMngrError>([&] { fix->Save(); }), QString::fromUtf8(MuutmineLukus));
    fix->Refresh();
    EXPECT_EQ(kuupaevad(fix->GetID(), jargmine), QStringList{QStringLiteral("%1-02-10").arg(jargmine)});

    // Neither can its rule.
    Ref<IBOPyhaCalcAlgo> r = arv->GetCalcAlgo();
    r->SetPaev(3);
    arv->SetCalcAlgo(r);
    EXPECT_EQ(messageOf<EBOMngrError>([&] { arv->Save(); }), QString::fromUtf8(MuutmineLukus));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Paevi FROM TAB_PyhaCalcAlgo WHERE UID = %1").arg(reegliID)), "2");
    EXPECT_EQ(kuupaevad(arv->GetID(), jargmine), arvKuupaev);
    const QString msg = messageOf<fb::Error>(
        [&] { exec(QStringLiteral("UPDATE TAB_PyhaCalcAlgo SET Paevi = 4 WHERE UID = %1").arg(reegliID)); });
    EXPECT_TRUE(msg.contains(QStringLiteral("kuu andmeid ei saa enam muuta"))) << msg.toStdString();

    // Years after the lock may change: a last year ends it from the year after next.
    fix->GetCalcAlgo();
    fix->SetLopAasta(quint16(jargmine));
    EXPECT_NO_THROW(fix->Save());

    // Deleting it would change the locked February, until February is open again.
    EXPECT_EQ(messageOf<EBOMngrError>([&] { fix->Delete(); }), QString::fromUtf8(KustutamineLukus));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Pyhad WHERE UID = %1").arg(fix->GetID())), "1");
    SetKuuLukusOlek(quint16(jargmine), 2, false);
    EXPECT_NO_THROW(fix->Delete());
    EXPECT_NO_THROW(OPFService->DeleteBO(arv));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Pyhad WHERE AlgAasta = %1").arg(jargmine)), "0");
}

}  // namespace
