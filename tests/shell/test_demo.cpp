// The demo organisation as the engine reads it back: every kind of case it promises, the month sums, the
// lock, the saved filter and the marking; the same seed gives the same tables; a cancelled step leaves none
// of its rows.

#include "DemoRunGlobals.h"
#include "shell/DemoBuild.h"
#include "shell/DemoData.h"

#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/Isikukood.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/Progressor.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "schedule/BOSisestusRutiin.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/CachedCalcKuuGraafik.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/WEXDataManager.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

#include <QSet>

#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

QString sql(const char* text)
{
    return QString::fromUtf8(text);
}

class DemoOrganisation : public DemoDbTest {
public:
    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        publishDemoRunGlobals();
    }
    static void TearDownTestSuite()
    {
        releaseDemoRunGlobals();
        DemoDbTest::TearDownTestSuite();
    }

protected:
    static demo::TDemoKuud kuud() { return wextest::DemoTestKuud(); }
    static QString kuuTingimus(const QString& veerg, int aasta, int kuu)
    {
        return QStringLiteral("%1 BETWEEN '%2-%3-01' AND '%4'")
            .arg(veerg)
            .arg(aasta)
            .arg(kuu, 2, 10, QChar(u'0'))
            .arg(toQDate(kuuLopp(quint16(aasta), quint16(kuu))).toString(Qt::ISODate));
    }
    static QString selleKuu(const QString& veerg) { return kuuTingimus(veerg, kuud().aasta, kuud().kuu); }
    static int count(const QString& from) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + from).toInt(); }
    static TBOID id(const QString& table, const char* nimi)
    {
        return scalar(QStringLiteral("SELECT UID FROM %1 WHERE Nimi = '%2'").arg(table, QString::fromUtf8(nimi))).toInt();
    }
};

TEST_F(DemoOrganisation, RegistersAndTheOrganisation)
{
    EXPECT_EQ(SysOptions->GetFirma(), QString::fromUtf8(demo::Firma));
    EXPECT_EQ(scalar(sql("SELECT ParVal FROM SYS_ParamSys WHERE Name = 'DBName'")), QString::fromUtf8(demo::Firma));
    EXPECT_EQ(count(sql("TAB_Allyksus")), 4);
    EXPECT_EQ(count(sql("TAB_Osakond")), 8);
    EXPECT_EQ(count(sql("TAB_Projekt p WHERE p.Projekt = (SELECT UID FROM TAB_Projekt WHERE Projekt IS NULL)")), 2);
    EXPECT_EQ(count(sql("TAB_Team t WHERE EXISTS (SELECT 1 FROM TAB_TeamMembers m WHERE m.Team = t.UID)")), 2);
    EXPECT_EQ(count(sql("TAB_Tootsoon z WHERE EXISTS (SELECT 1 FROM TAB_TsooniUksed u WHERE u.TsoonB = z.UID)")), 2);
    // Each regime in full time and two part-time forms.
    EXPECT_EQ(count(sql("TAB_Tyypgraafik")), 9);
    EXPECT_EQ(count(sql("TAB_AnalGrupp g WHERE EXISTS (SELECT 1 FROM TAB_AnalGrItem i WHERE i.Grupp = g.UID)")), 2);
    // Work, sickness, leave, business trip, downtime and training besides the system's types (lateness).
    EXPECT_EQ(count(sql("TAB_Tooliik WHERE SysToo = 'F'")), 6);
    EXPECT_EQ(count(sql("TAB_Tasuliik WHERE YHPIgno = 'T'")), 1);
    // Day, evening, night, 12-hour and 24-hour shifts carry activities in the regimes.
    for (const char* vahetus : {"Päev", "Õhtu", "Öö", "Päev 12 h", "Valve 24 h"})
        EXPECT_GT(count(QStringLiteral("TAB_TyypGrPaevaTood t JOIN TAB_TyypGrPaev p ON p.UID = t.GrPaev "
                                       "WHERE p.Vahetus_E = %1").arg(id(QStringLiteral("TAB_Vahetus"), vahetus))),
                  0)
            << vahetus;
    // The typical day with its activity, its code and its extra pay.
    const TBOID tyyppaev = id(QStringLiteral("TAB_TyypPaev"), demo::TyypPaev);
    EXPECT_EQ(count(QStringLiteral("TAB_TyypPaevaTood WHERE Paev = %1").arg(tyyppaev)), 1);
    EXPECT_EQ(count(QStringLiteral("TAB_TyypPLTasud WHERE TyypPaev = %1").arg(tyyppaev)), 1);
    EXPECT_EQ(count(sql("TAB_TyypPTAnal")), 1);
}

TEST_F(DemoOrganisation, PeopleAndContracts)
{
    EXPECT_EQ(count(sql("TAB_Tootaja")), DemoTestSize);
    // Valid personal codes, none twice; Estonian letters in the names, read back as written.
    const QStringList koodid = column(sql("SELECT Isikukood FROM TAB_Tootaja"));
    EXPECT_EQ(QSet<QString>(koodid.begin(), koodid.end()).size(), koodid.size());
    for (const QString& kood : koodid) {
        ASSERT_EQ(kood.size(), 11) << kood.toStdString();
        EXPECT_EQ(kood.right(1).toInt(), IsikukoodiKontrollnumber(kood.left(10))) << kood.toStdString();
    }
    const QString nimed = column(sql("SELECT Eesnimi || ' ' || Perenimi FROM TAB_Tootaja")).join(u' ');
    int tahti = 0;
    for (const QChar c : QStringLiteral("õäöüšžÕÄÖÜŠŽ"))
        tahti += nimed.contains(c) ? 1 : 0;
    EXPECT_GE(tahti, 3) << nimed.toStdString();

    // Full and part time, every norm kind and every work-hours method.
    EXPECT_EQ(column(sql("SELECT DISTINCT CAST(Koormus * 100 AS INTEGER) FROM TAB_Tooleping ORDER BY 1")),
              (QStringList{"50", "75", "100"}));
    EXPECT_EQ(column(sql("SELECT DISTINCT NormHLiik FROM TAB_Tooleping ORDER BY 1")), (QStringList{"0", "1", "2", "3", "4", "5"}));
    // The system's methods and the organisation's own, which counts evenings.
    EXPECT_EQ(column(sql("SELECT DISTINCT TooHLiik FROM TAB_Tooleping ORDER BY 1")), (QStringList{"1", "2", "3", "4", "5", "21"}));
    EXPECT_EQ(scalar(sql("SELECT OhKestus FROM TAB_TootundideMeetod WHERE UID = 21")), QStringLiteral("240"));
    // A second version from mid-year: the one before it ends the day before.
    EXPECT_GT(count(sql("TAB_Tooleping v JOIN TAB_Tooleping e ON e.UID = v.PrevTLep "
                        "WHERE EXTRACT(MONTH FROM v.Alates) = 7 AND EXTRACT(DAY FROM v.Alates) = 1 AND e.Kuni = v.Alates - 1")),
              0);
    // A contract ending in the middle of this month, and its composed items stopping there.
    const QString viieteistkymnes = toQDate(encodeDate(kuud().aasta, kuud().kuu, 15)).toString(Qt::ISODate);
    const QString lopeb = scalar(QStringLiteral("SELECT UID FROM TAB_Tooleping WHERE Kuni = '%1'").arg(viieteistkymnes));
    ASSERT_FALSE(lopeb.isEmpty());
    EXPECT_EQ(count(QStringLiteral("TAB_Graafik WHERE Tooleping = %1 AND Kuupaev > '%2'").arg(lopeb, viieteistkymnes)), 0);
    EXPECT_GT(count(QStringLiteral("TAB_Graafik WHERE Tooleping = %1 AND %2").arg(lopeb, selleKuu(QStringLiteral("Kuupaev")))), 0);
    // One employee with two contracts at once (not versions of one contract), both with items this month.
    EXPECT_EQ(count(QStringLiteral("TAB_Tootaja t WHERE (SELECT COUNT(DISTINCT g.Tooleping) FROM TAB_Graafik g "
                                   "JOIN TAB_Tooleping l ON l.UID = g.Tooleping WHERE l.Tooline = t.UID AND %1) = 2 "
                                   "AND NOT EXISTS (SELECT 1 FROM TAB_Tooleping l WHERE l.Tooline = t.UID AND l.PrevTLep IS NOT NULL)")
                        .arg(selleKuu(QStringLiteral("g.Kuupaev")))),
              1);
}

TEST_F(DemoOrganisation, ThreeMonthsComposedWithAbsencesEditsAndExtraPays)
{
    const demo::TDemoKuud k = kuud();
    for (const auto& [aasta, kuu] : {std::pair{k.eelmineAasta, k.eelmineKuu}, {k.aasta, k.kuu}, {k.jargmineAasta, k.jargmineKuu}})
        EXPECT_GT(count(QStringLiteral("TAB_Graafik WHERE Mustand IS NOT NULL AND %1")
                            .arg(kuuTingimus(QStringLiteral("Kuupaev"), aasta, kuu))),
                  DemoTestSize * 5)
            << aasta << "-" << kuu;
    // Sickness and a business trip this month, leave last month, each replacing the day's work.
    EXPECT_GT(count(QStringLiteral("TAB_Graafik WHERE Vahetus = 7 AND %1").arg(selleKuu(QStringLiteral("Kuupaev")))), 0);
    EXPECT_EQ(count(QStringLiteral("TAB_Graafik WHERE Vahetus = 11 AND %1").arg(selleKuu(QStringLiteral("Kuupaev")))), 2);
    EXPECT_GT(count(QStringLiteral("TAB_Graafik WHERE Vahetus = 1 AND %1")
                        .arg(kuuTingimus(QStringLiteral("Kuupaev"), k.eelmineAasta, k.eelmineKuu))),
              0);
    EXPECT_EQ(count(sql("TAB_Graafik a JOIN TAB_Graafik b ON b.Tooleping = a.Tooleping AND b.Kuupaev = a.Kuupaev AND b.UID <> a.UID "
                        "WHERE a.Vahetus IN (1, 7, 11)")),
              0);
    // Lateness cut from the start of a day's work; the typical day with its extra pay.
    EXPECT_GT(count(QStringLiteral("TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID = t.Graafik "
                                   "WHERE t.Tegevus = 6 AND t.AlgMin = 0 AND t.Kestus = 15 AND %1")
                        .arg(selleKuu(QStringLiteral("g.Kuupaev")))),
              0);
    const QString koolitus = QStringLiteral("TAB_Graafik WHERE Vahetus = %1").arg(id(QStringLiteral("TAB_Vahetus"), "Päev 9-17"));
    EXPECT_GT(count(koolitus), 0);
    EXPECT_EQ(count(sql("TAB_GrLisatasu l JOIN TAB_Lisatasu k ON k.UID = l.Lisatasu WHERE k.Nimi = 'Koolituse lisatasu'")),
              count(koolitus));
    for (const char* liik : {"Preemia", "Asendustasu", "Öötöö lisa"})
        EXPECT_GT(count(QStringLiteral("TAB_GrLisatasu l JOIN TAB_Lisatasu k ON k.UID = l.Lisatasu WHERE k.Nimi = '%1'")
                            .arg(QString::fromUtf8(liik))),
                  0)
            << liik;
}

TEST_F(DemoOrganisation, UnitMonthSumsHaveWorkEveningAndNightHours)
{
    const Ref<IBOAllyksus> yksus = OPFService->Get<IBOAllyksus>(id(QStringLiteral("TAB_Allyksus"), "Tootmine"));
    const Ref<IObjektiKuuSummad> kuu = supports<IObjektiKuuSummad>(yksus->GetKuuGraafik(quint16(kuud().aasta), quint16(kuud().kuu)));
    ASSERT_TRUE(kuu);
    const Ref<IPOOSummad> summad = kuu->GetTootunnid();
    EXPECT_GT(summad->GetKokku(), 0);
    EXPECT_GT(summad->GetPaeva(), 0);
    EXPECT_GT(summad->GetOhtu(), 0);
    EXPECT_GT(summad->GetOised(), 0);
    EXPECT_GT(kuu->GetPaeviHaige() + kuu->GetPaeviLahetuses(), 0);
}

// What a contract of this month is, for the tables of the workload test.
struct DemoLeping {
    TBOID id = 0;
    int normLiik = 0;
    int koormus = 0;  // percent
    int normpaev = 0;
};

// Every workload and norm kind: the stored norm day is the full-time one and the workload scales it once,
// so that a part-timer's month norm is the workload's share of a full-timer's (within a day: the shortened
// days before holidays count only where they are worked), and no one's month is off by more than a day of
// overtime or shortfall.
TEST_F(DemoOrganisation, NormsFollowTheWorkloadOnceAndMonthsStayWithinADayOfTheirNorm)
{
    const demo::TDemoKuud k = kuud();
    const TDateTime algus = encodeDate(k.aasta, k.kuu, 1);
    const TDateTime lopp = kuuLopp(quint16(k.aasta), quint16(k.kuu));
    std::vector<DemoLeping> lepingud;
    for (const QString& rida : rows(QStringLiteral("SELECT UID, NormHLiik, CAST(Koormus * 100 AS INTEGER), NormPH FROM TAB_Tooleping "
                                                   "WHERE Alates <= '%1' AND (Kuni IS NULL OR Kuni >= '%2') ORDER BY UID")
                                        .arg(toQDate(lopp).toString(Qt::ISODate), toQDate(algus).toString(Qt::ISODate)))) {
        const QStringList v = rida.split(u'|');
        lepingud.push_back({v[0].toInt(), v[1].toInt(), v[2].toInt(), v[3].toInt()});
    }
    ASSERT_GE(int(lepingud.size()), DemoTestSize);
    IWorkTimeCalendar& kalender = *WorkTimeCalendar;
    QSet<QPair<int, int>> nahtud;
    for (const DemoLeping& l : lepingud) {
        const QString kes = QStringLiteral("contract %1, norm kind %2, workload %3").arg(l.id).arg(l.normLiik).arg(l.koormus);
        EXPECT_EQ(l.normpaev, l.normLiik == nhlFixKuu ? 168 * 60 : 480) << kes.toStdString();
        const Ref<IBOTooleping> leping = OPFService->Get<IBOTooleping>(l.id);
        const Ref<IKuuGraafikTooleping> kuu = leping->GetGraafik(quint16(k.aasta), quint16(k.kuu));
        const int norm = kuu->GetKuuNormtooaeg();
        if (l.normLiik == nhlGraafik || l.normLiik == nhlEtoR || l.normLiik == nhlFixKuu) {
            nahtud.insert({l.normLiik, l.koormus});
            // The full-timer's norm of the same days: the working days the contract holds, less its days of
            // sickness and leave (a fixed month norm has neither).
            int taisaeg = 168 * 60;
            if (l.normLiik != nhlFixKuu) {
                int paevi = 0;
                for (TDateTime d = kuu->GetAlates(); d <= kuu->GetKuni(); d += 1) {
                    const TPaevaTyyp tyyp = kalender.PaevaTyyp(d);
                    paevi += tyyp == ptTavaline || tyyp == ptPyhadeEelne;
                }
                for (const QString& paev : column(QStringLiteral("SELECT g.Kuupaev FROM TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                                                 "WHERE g.Tooleping = %1 AND v.Liik IN (2, 3) AND %2")
                                                      .arg(l.id)
                                                      .arg(selleKuu(QStringLiteral("g.Kuupaev"))))) {
                    const TPaevaTyyp tyyp = kalender.PaevaTyyp(fromQDate(QDate::fromString(paev, Qt::ISODate)));
                    paevi -= tyyp == ptTavaline || tyyp == ptPyhadeEelne;
                }
                taisaeg = paevi * 480;
            }
            EXPECT_NEAR(norm, taisaeg * l.koormus / 100, 480) << kes.toStdString();
        }
        const Ref<IPerYleHPOOSummad> yletunnid = kuu->GetKuuYletunnid();
        EXPECT_LE(std::abs(yletunnid->GetSaldo()), 24 * 60)
            << kes.toStdString() << ": norm " << norm << ", overtime " << yletunnid->GetSaldo();
    }
    // The part-timers of both day-counting norms and of the fixed month norm are among them.
    for (const auto& [liik, koormus] : {std::pair{nhlGraafik, 50}, {nhlGraafik, 75}, {nhlGraafik, 100}, {nhlEtoR, 50},
                                        {nhlEtoR, 75}, {nhlEtoR, 100}, {nhlFixKuu, 50}, {nhlFixKuu, 100}})
        EXPECT_TRUE(nahtud.contains({int(liik), koormus})) << int(liik) << " " << koormus;
}

// Composed months follow the calendar: the working day before a holiday is shortened (in the item, as the
// regime wizard shortens it), and business trips fall on working days.
TEST_F(DemoOrganisation, ShortenedDaysBeforeHolidaysAndTripsOnWorkingDays)
{
    const demo::TDemoKuud k = kuud();
    QStringList eelpaevad;
    for (int p = 1; p <= daysInMonth(k.aasta, k.kuu); ++p)
        if (WorkTimeCalendar->OnPyhadeeelnePaev(encodeDate(k.aasta, k.kuu, p)))
            eelpaevad << toQDate(encodeDate(k.aasta, k.kuu, p)).toString(Qt::ISODate);
    ASSERT_FALSE(eelpaevad.isEmpty());
    // Every working-day item of a regime on those days ends with the shortening.
    for (const QString& paev : eelpaevad) {
        const QString items = QStringLiteral("TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                             "WHERE g.Kuupaev = '%1' AND g.Mustand IS NOT NULL AND v.Liik IN (1, 7)")
                                  .arg(paev);
        EXPECT_GT(count(items), 0) << paev.toStdString();
        EXPECT_EQ(count(items + QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM TAB_GrPaevaTood t WHERE t.Graafik = g.UID "
                                               "AND t.Tegevus = 1 AND t.AlgMin + t.Kestus = v.Kestus)")),
                  0)
            << paev.toStdString();
    }
    const QStringList reisid = column(QStringLiteral("SELECT Kuupaev FROM TAB_Graafik WHERE Vahetus = 11 AND %1")
                                          .arg(selleKuu(QStringLiteral("Kuupaev"))));
    ASSERT_FALSE(reisid.isEmpty());
    for (const QString& paev : reisid)
        EXPECT_EQ(WorkTimeCalendar->PaevaTyyp(fromQDate(QDate::fromString(paev, Qt::ISODate))), ptTavaline) << paev.toStdString();
}

// The three-month overtime periods start with last month: the composed months are one period.
TEST_F(DemoOrganisation, ThreeMonthPeriodsAreTheComposedMonths)
{
    const demo::TDemoKuud k = kuud();
    const QStringList kolmekuised = column(QStringLiteral("SELECT UID FROM TAB_Tooleping WHERE YHPeriood = 3 AND "
                                                          "Alates <= '%1-%2-01' AND (Kuni IS NULL OR Kuni >= '%1-%2-01')")
                                               .arg(k.aasta)
                                               .arg(k.kuu, 2, 10, QChar(u'0')));
    ASSERT_FALSE(kolmekuised.isEmpty());
    for (const QString& id : kolmekuised) {
        const Ref<IKuuGraafikTooleping> kuu = OPFService->Get<IBOTooleping>(id.toInt())->GetGraafik(quint16(k.aasta), quint16(k.kuu));
        EXPECT_EQ(kuu->GetYleHPerioodiAlgkuu(), encodeDate(k.eelmineAasta, k.eelmineKuu, 1)) << id.toStdString();
    }
}

TEST_F(DemoOrganisation, LastMonthIsApprovedAndLockedThisMonthIsOpen)
{
    const demo::TDemoKuud k = kuud();
    EXPECT_TRUE(SysOptions->GetKuuCalcParameetrid(quint16(k.eelmineAasta), quint16(k.eelmineKuu))->GetLukus());
    const Ref<ICalcParameter> see = SysOptions->GetKuuCalcParameetrid(quint16(k.aasta), quint16(k.kuu));
    EXPECT_FALSE(see->GetLukus());
    EXPECT_EQ(see->GetAvatudKuu(), encodeDate(k.aasta, k.kuu, 1));
    // Every contract that worked last month has its plan approved.
    const QString tootasid = QStringLiteral("SELECT DISTINCT Tooleping FROM TAB_Graafik WHERE %1 ORDER BY 1")
                                 .arg(kuuTingimus(QStringLiteral("Kuupaev"), k.eelmineAasta, k.eelmineKuu));
    EXPECT_EQ(column(QStringLiteral("SELECT Tooleping FROM TAB_TLKuuPlaneering WHERE Aasta = %1 AND Kuu = %2 "
                                    "AND PlaanKinnitatud = 'T' AND Tooleping IN (%3) ORDER BY 1")
                         .arg(k.eelmineAasta)
                         .arg(k.eelmineKuu)
                         .arg(tootasid)),
              column(tootasid));
}

TEST_F(DemoOrganisation, UsersWithTheirRolesAndUnits)
{
    // The built-in users as the database came, and the demo's two, each with the report readers' role beside its own.
    EXPECT_EQ(rows(sql("SELECT u.UserName, TRIM(p.RDB$RELATION_NAME), u.AYksLPK, u.OsakLPK FROM SYS_WEX_Users u "
                       "JOIN RDB$USER_PRIVILEGES p ON p.RDB$USER = u.UserName AND p.RDB$PRIVILEGE = 'M' ORDER BY u.UserName, 2")),
              (QStringList{"DEMO|WEX_ARUANNE|3|3", "DEMO|WEX_PLANEERIJA|3|3", "DOROROZO|WEX_ADMIN|3|3", "DOROROZO|WEX_ARUANNE|3|3",
                           "SYSDBA|WEX_ADMIN|3|3", "SYSDBA|WEX_ARUANNE|3|3", "VAATLEJA|WEX_ARUANNE|1|0", "VAATLEJA|WEX_VAATLEJA|1|0"}));
    EXPECT_EQ(column(sql("SELECT a.Nimi FROM SYS_UsrR_Allyksus r JOIN SYS_WEX_Users u ON u.UID = r.UserID "
                         "JOIN TAB_Allyksus a ON a.UID = r.Allyksus WHERE u.UserName = 'VAATLEJA'")),
              QStringList{QStringLiteral("Klienditeenindus")});
    EXPECT_EQ(rows(sql("SELECT Export, Import, GrMuut, LTasuNaeb, Lisatasud, GrPlanKinnit, IK FROM SYS_WEX_Users "
                       "WHERE UserName = 'DEMO'")),
              QStringList{QStringLiteral("T|T|T|T|T|T|T")});
    // The viewer changes no schedule (its role writes none) and sees no personal codes.
    EXPECT_EQ(rows(sql("SELECT GrMuut, IK FROM SYS_WEX_Users WHERE UserName = 'VAATLEJA'")), QStringList{QStringLiteral("F|F")});
}

TEST_F(DemoOrganisation, TheSavedFilterGivesTheContractsThatWorkANight)
{
    const demo::TDemoKuud k = kuud();
    const Ref<IBOFilter> filter = OPFService->Get<IBOFilter>(id(QStringLiteral("TAB_Filter"), demo::VaateFilter));
    ASSERT_TRUE(filter);
    filter->GetName();  // a filter not read yet cannot compile (a fault of its own)
    const Ref<IBOList> lepingud = filter->GetToolepingud(quint16(k.aasta), quint16(k.kuu));
    QStringList saadud;
    for (int i = 0; i < lepingud->GetCount(); ++i)
        saadud << QString::number(lepingud->GetItem(i)->GetID());
    saadud.sort();
    QStringList oodatud = column(QStringLiteral("SELECT DISTINCT g.Tooleping FROM TAB_Graafik g WHERE g.Vahetus = %1 AND %2")
                                     .arg(id(QStringLiteral("TAB_Vahetus"), "Öö"))
                                     .arg(selleKuu(QStringLiteral("g.Kuupaev"))));
    oodatud.sort();
    EXPECT_FALSE(oodatud.isEmpty());
    EXPECT_EQ(saadud, oodatud);
}

TEST_F(DemoOrganisation, TheMarkingOfTheInputRoutineMatchesNightShifts)
{
    const Ref<IBOSisestusRutiin> rutiin = OPFService->Get<IBOSisestusRutiin>(id(QStringLiteral("TAB_SisestusRutiin"), demo::SisestusRutiin));
    ASSERT_EQ(rutiin->GetTegevused()->GetCount(), 1);
    const Ref<IBORutiiniTegevus> too = supports<IBORutiiniTegevus>(rutiin->GetTegevused()->GetItem(0));
    ASSERT_FALSE(too->GetTingimus().isEmpty());
    auto item = [&](const char* vahetus) {
        return OPFService->Get<IBOGraafikuItm>(
            scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Graafik WHERE Vahetus = %1").arg(id(QStringLiteral("TAB_Vahetus"), vahetus)))
                .toInt());
    };
    EXPECT_TRUE(too->Matches(item("Öö")));
    EXPECT_FALSE(too->Matches(item("Päev")));
}

// Every table's rows ordered by all their columns, without the change times the database stamps.
QStringList dump(fb::Database& db)
{
    QStringList out;
    for (const QString& table : column(db, QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS "
                                                          "WHERE RDB$SYSTEM_FLAG = 0 AND RDB$VIEW_BLR IS NULL ORDER BY 1"))) {
        QStringList cols, order;
        for (const QString& c : rows(db, QStringLiteral("SELECT TRIM(r.RDB$FIELD_NAME), f.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS r "
                                                        "JOIN RDB$FIELDS f ON f.RDB$FIELD_NAME = r.RDB$FIELD_SOURCE "
                                                        "WHERE r.RDB$RELATION_NAME = '%1' ORDER BY r.RDB$FIELD_POSITION")
                                         .arg(table))) {
            const QStringList nameType = c.split(u'|');
            if (nameType[0] == QLatin1String("CHANGED"))
                continue;
            const bool blob = nameType[1] == QLatin1String("261");
            cols << (blob ? QStringLiteral("HASH(%1)").arg(nameType[0]) : nameType[0]);
            order << QString::number(cols.size());
        }
        out << table;
        out << rows(db, QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(cols.join(u','), table, order.join(u',')));
    }
    return out;
}

QStringList demoDump(quint64 seeme)
{
    TestDatabase db;
    {
        Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(db.path()));
        EXPECT_TRUE(dm->Login(QStringLiteral("SYSDBA"), QString(), QString()));
        demo::TDemoValikud valikud;
        valikud.suurus = demo::MinSize;
        valikud.seeme = seeme;
        demo::LooDemo(*dm, valikud);
        dm->clearCaches();
    }
    return dump(db.db());
}

TEST(DemoRuns, TheSameSeedGivesTheSameTablesAnotherSeedOtherPeople)
{
    const QStringList esimene = demoDump(demo::DefaultSeed);
    EXPECT_GT(esimene.size(), 1000);
    EXPECT_EQ(demoDump(demo::DefaultSeed), esimene);
    EXPECT_NE(demoDump(demo::DefaultSeed + 1), esimene);
}

// A sink that cancels at its nth step.
class TKatkestaja : public TBaseProgressor {
public:
    explicit TKatkestaja(int samme) : m_samme(samme) {}
    void Setup(int) override {}
    void StepIt() override
    {
        if (--m_samme == 0)
            SetIsCancelled(true);
    }
    void JumpIt(int) override {}

private:
    int m_samme;
};

TEST(DemoRuns, ACancelledStepLeavesNoneOfItsRowsAndTheStepsBeforeIt)
{
    TestDatabase db;
    QStringList valmis;
    {
        Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(db.path()));
        ASSERT_TRUE(dm->Login(QStringLiteral("SYSDBA"), QString(), QString()));
        // The first steps take no steps of the sink; the employees' step is cancelled at its fifth employee.
        TKatkestaja katkestaja(5);
        demo::TDemoValikud valikud;
        valikud.suurus = demo::MinSize;
        EXPECT_EQ(messageOf<EBOError>([&] {
                      demo::LooDemo(*dm, valikud, &katkestaja, [&](const demo::TDemoSamm& s) { valmis << s.nimi; });
                  }),
                  QStringLiteral("Näidisandmete loomine katkestati!"));
        dm->clearCaches();
        EXPECT_EQ(OPFService, nullptr);
    }
    EXPECT_EQ(valmis, demo::DemoSammud().mid(0, 5));
    EXPECT_EQ(scalar(db.db(), QStringLiteral("SELECT COUNT(*) FROM TAB_Tootaja")), QStringLiteral("0"));
    EXPECT_EQ(scalar(db.db(), QStringLiteral("SELECT COUNT(*) FROM TAB_Tooleping")), QStringLiteral("0"));
    EXPECT_EQ(scalar(db.db(), QStringLiteral("SELECT COUNT(*) FROM TAB_Tyypgraafik")), QStringLiteral("9"));
}

TEST(DemoRuns, SizeAndMonthOutsideTheirRangesAreRefusedBeforeAnythingIsWritten)
{
    TestDatabase db;
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(db.path()));
    ASSERT_TRUE(dm->Login(QStringLiteral("SYSDBA"), QString(), QString()));
    demo::TDemoValikud valikud;
    valikud.suurus = demo::MinSize - 1;
    EXPECT_EQ(messageOf<EBOError>([&] { demo::LooDemo(*dm, valikud); }),
              QStringLiteral("Töötajate arv peab olema vahemikus 12..20000 (on 11)!"));
    valikud.suurus = demo::MinSize;
    valikud.aasta = 2025;
    valikud.kuu = 13;
    EXPECT_EQ(messageOf<EBOError>([&] { demo::LooDemo(*dm, valikud); }), QStringLiteral("Vigane kuu: 13.2025!"));
    dm->clearCaches();
    EXPECT_EQ(scalar(db.db(), QStringLiteral("SELECT COUNT(*) FROM TAB_Allyksus")), QStringLiteral("0"));
}

// Last and next month around this month, over the turn of the year both ways.
TEST(DemoMonths, LastAndNextMonthCrossTheYear)
{
    struct Case {
        int aasta, kuu;
        int eelmineAasta, eelmineKuu, jargmineAasta, jargmineKuu;
    };
    for (const Case& c : {Case{2025, 12, 2025, 11, 2026, 1}, Case{2026, 1, 2025, 12, 2026, 2}, Case{2026, 6, 2026, 5, 2026, 7}}) {
        demo::TDemoValikud valikud;
        valikud.aasta = c.aasta;
        valikud.kuu = c.kuu;
        const demo::TDemoKuud k = demo::DemoKuud(valikud);
        EXPECT_EQ((std::vector<int>{k.aasta, k.kuu, k.eelmineAasta, k.eelmineKuu, k.jargmineAasta, k.jargmineKuu}),
                  (std::vector<int>{c.aasta, c.kuu, c.eelmineAasta, c.eelmineKuu, c.jargmineAasta, c.jargmineKuu}))
            << c.aasta << "-" << c.kuu;
    }
}

// Every kind of case at the smallest size and at the default one.
class DemoSpread : public ::testing::TestWithParam<int> {};

TEST_P(DemoSpread, EveryCaseAppears)
{
    const int n = GetParam();
    int osaline75 = 0, osaline50 = 0, versioon = 0, lopeb = 0, kaks = 0, peatatud = 0, haigus = 0, lahetus = 0, puhkus = 0,
        hilineb = 0, koolitus = 0;
    QSet<int> normid, reziimid;
    for (int i = 0; i < n; ++i) {
        const demo::TTootajaKirjeldus t = demo::Tootaja(i, n);
        osaline75 += t.koormusProtsent == 75;
        osaline50 += t.koormusProtsent == 50;
        versioon += t.versioon;
        lopeb += t.lopebKuuKeskel;
        kaks += t.kaksLepingut;
        peatatud += t.peatatud;
        haigus += t.haigusPaevi > 0;
        lahetus += t.lahetusAlates > 0;
        puhkus += t.puhkusPaevi > 0;
        hilineb += t.hilineb;
        koolitus += t.koolitus;
        normid << t.norm;
        reziimid << t.reziim;
    }
    for (int c : {osaline75, osaline50, versioon, lopeb, haigus, lahetus, puhkus, hilineb, koolitus})
        EXPECT_GT(c, 0);
    EXPECT_EQ(kaks, 1);
    EXPECT_EQ(peatatud, 1);
    EXPECT_EQ(normid.size(), 6);
    EXPECT_EQ(reziimid.size(), 3);
}

INSTANTIATE_TEST_SUITE_P(Sizes, DemoSpread, ::testing::Values(demo::MinSize, demo::DefaultSize));

}  // namespace
