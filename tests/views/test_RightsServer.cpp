// The month window's data under a planner's rights on a Firebird server that checks logins: a planner limited
// to one unit of the demo organisation sees only that unit's contracts, whatever the main object (a stored
// view naming another unit, a department of another unit, a project, a team with people of several units, an
// employee of another unit, a saved filter, another user's filter), and the cell operations reach no contract
// of another unit.

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOVaadeFilter.h"
#include "shell/DemoBuild.h"
#include "shell/DemoData.h"
#include "store/DBCreate.h"
#include "store/WEXDataManager.h"
#include "store/cWEXQuerys.h"
#include "views/DataSourceTootaja.h"
#include "views/GrViewSetup.h"
#include "views/widgets/FKuuGraafik.h"
#include "views/widgets/KuuGraafikOps.h"
#include "views/xcWEXDataSource.h"

#include "FormsTestSupport.h"
#include "support/TestDatabase.h"

#include <gtest/gtest.h>

namespace {

using namespace wextest;

QString env(const char* name) { return QString::fromLocal8Bit(qgetenv(name)); }

const QString DemoParool = QStringLiteral("Demo-Parool1");
const QString Planeerija = QStringLiteral("PLAN_TOOTMINE");
const QString PlaneerijaParool = QStringLiteral("Plan-Parool1");
constexpr quint16 Aasta = 2024, Kuu = 5;

class RightsOnServer : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            return;
        s_file.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + QStringLiteral("/rights.fdb");
        s_file.user = QStringLiteral("SYSDBA");
        s_file.password = env("WEX_TEST_SYSDBA_PASSWORD");
        wexdb::createDatabase(s_file, {}, [](const fb::ConnectParams& built) {
            Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(built.database));
            ASSERT_TRUE(dm->Login(built.user, built.password, QString()));
            demo::TDemoValikud valikud;
            valikud.suurus = 40;
            valikud.aasta = Aasta;
            valikud.kuu = Kuu;
            valikud.parool = DemoParool;
            demo::LooDemo(*dm, valikud);
            dm->clearCaches();
        });
        s_admin = std::make_unique<fb::Database>();
        s_admin->attach(s_file);
        // The planner of the production unit, made by the administrator as the user window makes users.
        Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(s_file.database));
        ASSERT_TRUE(dm->Login(s_file.user, s_file.password, QString()));
        OPFService = dm.get();
        OPFFilterBuilder = dm->GetFilterBuilder();
        {
            Ref<ISystemUser> u = OPFService->CreateNew<ISystemUser>();
            u->SetUserName(Planeerija);
            u->SetPassWord(PlaneerijaParool);
            u->SetEesnimi(QStringLiteral("Tootmise"));
            u->SetPerenimi(QStringLiteral("Planeerija"));
            u->SetRoll(OPFService->Get<ISystemRole>(3));
            u->SetLPKAllyksused(lpkList);
            u->SetLPKOsakonnad(lpkNone);
            Ref<TBaseBOList> yksused = makeRef<TBaseBOList>(IBOAllyksus::iid(), true);
            yksused->Add(OPFService->Get<IBOAllyksus>(yksuseID(QStringLiteral("Tootmine"))).get());
            u->SetAllyksused(yksused);
            u->SetGrMuutmine(true);
            u->Save();
        }
        OPFService.reset();
        OPFFilterBuilder.reset();
        dm->clearCaches();
    }
    static void TearDownTestSuite()
    {
        if (s_admin) {
            s_admin->drop();
            s_admin.reset();
        }
    }

protected:
    void SetUp() override
    {
        if (!s_admin)
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
        // The planner's own session, as the login makes it.
        m_dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(s_file.database));
        ASSERT_TRUE(m_dm->Login(Planeerija, PlaneerijaParool, QString()));
        OPFService = m_dm.get();
        OPFFilterBuilder = m_dm->GetFilterBuilder();
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(ISystemUser::iid(), false);
        list->Load(list->GetFilterBuilder()->EqualStrings(QStringLiteral("[UserName]"), Planeerija, false), QString());
        ASSERT_EQ(list->GetCount(), 1);
        CurrentSysUser = list->itemAs<ISystemUser>(0);
        SysSetup = CurrentSysUser->GetSysSetup();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
    }
    void TearDown() override
    {
        m_window.reset();
        WorkTimeCalendar.reset();
        SysOptions.reset();
        SysSetup.reset();
        CurrentSysUser.reset();
        releaseWellKnownRecords();
        WEXQuerys.reset();
        OPFFilterBuilder.reset();
        OPFService.reset();
        if (m_dm)
            m_dm->clearCaches();
        m_dm.reset();
    }

    static QString scalar(const QString& sql) { return wextest::scalar(*s_admin, sql); }
    static QStringList column(const QString& sql) { return wextest::column(*s_admin, sql); }
    static TBOID yksuseID(const QString& nimi) { return scalar(QStringLiteral("SELECT UID FROM TAB_Allyksus WHERE Nimi = '%1'").arg(nimi)).toInt(); }
    static TBOID tootmine() { return yksuseID(QStringLiteral("Tootmine")); }

    // The units of the rows a source shows, sorted and without repeats.
    static QList<TBOID> rowUnits(TDataSourceVahetus& source)
    {
        QList<TBOID> units;
        for (int r = 0; r < source.GetRecordCount(); ++r)
            if (const Ref<IBOTooleping> l = source.GetTooleping(r); l && !units.contains(idOf(l->GetAllyksys().get())))
                units << idOf(l->GetAllyksys().get());
        std::sort(units.begin(), units.end());
        return units;
    }
    static std::unique_ptr<TDataSourceVahetus> source(IGraafikViewSetup* setup)
    {
        return TxcWEXBaseDataSource::Create<TDataSourceVahetus>(Aasta, Kuu, setup);
    }
    // A contract version valid in the whole month, of the planner's unit or of another one.
    static Ref<IBOTooleping> leping(bool omas)
    {
        const QString id = scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Tooleping WHERE Allyksus %1 %2 AND Alates <= '%3-%4-01' "
                                                 "AND (Kuni IS NULL OR Kuni >= '%3-%4-28') ORDER BY UID")
                                      .arg(omas ? QStringLiteral("=") : QStringLiteral("<>"))
                                      .arg(tootmine())
                                      .arg(Aasta)
                                      .arg(Kuu, 2, 10, QLatin1Char('0')));
        return id.isEmpty() ? Ref<IBOTooleping>() : OPFService->Get<IBOTooleping>(id.toInt());
    }

    static inline fb::ConnectParams s_file;
    static inline std::unique_ptr<fb::Database> s_admin;
    Ref<TWEXDataManager> m_dm;
    std::unique_ptr<TFKuuGraafikWnd> m_window;
    PrivateIni m_ini;
    MsgRecorder m_boxes;
};

// The planner's role writes the planner's own preference rows: a stored view naming another unit is the
// planner's to write, and is refused when it is read; a source given that unit shows nothing.
TEST_F(RightsOnServer, AStoredViewOfAnotherUnitIsRefused)
{
    const TBOID ladu = yksuseID(QStringLiteral("Ladu"));
    Ref<TGrViewSetup> naaber = TGrViewSetup::Create(pokAllyksus);
    naaber->SetAllyksus(OPFService->Get<IBOAllyksus>(ladu).get());
    StoreGrViewSetup(SysSetup.get(), naaber.get());
    SysSetup->SetCurrentView(QStringLiteral("1:0,%1,%2").arg(Aasta).arg(Kuu));
    SysSetup->Save();
    ASSERT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM SYS_ParamUsr p JOIN SYS_WEX_Users u ON u.UID = p.UserID "
                                    "WHERE u.UserName = '%1' AND p.Name = 'ViewYksus' AND p.ParVal STARTING WITH '3:0,'")
                         .arg(Planeerija)),
              QStringLiteral("1"));

    EXPECT_FALSE(LoadGrViewSetup(SysSetup.get(), pokAllyksus)->GetAllyksus());
    EXPECT_EQ(source(naaber.get())->GetRecordCount(), 0);
    // The month window restores no such view.
    m_window = std::make_unique<TFKuuGraafikWnd>();
    EXPECT_FALSE(m_window->GetAllyksus());
    EXPECT_EQ(m_window->DataSourceVahetus()->GetRecordCount(), 0);

    // The planner's own unit shows its contracts, only those.
    Ref<TGrViewSetup> oma = TGrViewSetup::Create(pokAllyksus);
    oma->SetAllyksus(OPFService->Get<IBOAllyksus>(tootmine()).get());
    const auto s = source(oma.get());
    EXPECT_GT(s->GetRecordCount(), 0);
    EXPECT_EQ(rowUnits(*s), QList<TBOID>{tootmine()});
}

// Every main object kind is cut by the planner's rights: a department of another unit shows nothing (the
// planner has no departments), a project and a team only their people of the planner's unit, and so do a
// saved filter for everybody and the team's shifts view; another user's own filter shows nothing.
TEST_F(RightsOnServer, EveryMainObjectKindShowsOnlyTheUnitsContracts)
{
    const QList<TBOID> oma{tootmine()};
    {
        const TBOID osakond = scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Osakond WHERE UID IN (SELECT Osakond FROM "
                                                    "TAB_Tooleping WHERE Allyksus <> %1)").arg(tootmine())).toInt();
        Ref<TGrViewSetup> s = TGrViewSetup::Create(pokOsakond);
        s->SetOsakond(OPFService->Get<IBOOsakond>(osakond).get());
        EXPECT_EQ(source(s.get())->GetRecordCount(), 0);
    }
    {
        // The project with people of the planner's unit and of others: the demo keeps its projects within
        // units, so one of its projects takes in a contract of another unit.
        const Ref<IBOTooleping> omaLeping = leping(true), muuLeping = leping(false);
        ASSERT_TRUE(omaLeping && muuLeping);
        const QString yhine = scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Projekt ORDER BY UID"));
        ASSERT_FALSE(yhine.isEmpty());
        wextest::exec(*s_admin, QStringLiteral("UPDATE TAB_Tooleping SET Projekt = %1 WHERE UID IN (%2, %3)")
                                    .arg(yhine).arg(omaLeping->GetID()).arg(muuLeping->GetID()));
        const TBOID projekt = scalar(QStringLiteral("SELECT FIRST 1 Projekt FROM TAB_Tooleping WHERE Projekt IS NOT NULL GROUP BY Projekt "
                                                    "HAVING COUNT(DISTINCT Allyksus) > 1 AND MAX(IIF(Allyksus = %1, 1, 0)) = 1")
                                         .arg(tootmine()))
                                  .toInt();
        ASSERT_NE(projekt, 0);
        Ref<TGrViewSetup> s = TGrViewSetup::Create(pokProjekt);
        s->SetProjekt(OPFService->Get<IBOProjekt>(projekt).get());
        const auto ds = source(s.get());
        EXPECT_EQ(rowUnits(*ds), oma);
    }
    // The team with people of the most units.
    const TBOID team = scalar(QStringLiteral("SELECT FIRST 1 M.Team FROM TAB_TeamMembers M JOIN TAB_Tooleping L ON L.UID = M.Tooleping "
                                             "GROUP BY M.Team ORDER BY COUNT(DISTINCT L.Allyksus) DESC")).toInt();
    ASSERT_GT(scalar(QStringLiteral("SELECT COUNT(DISTINCT L.Allyksus) FROM TAB_TeamMembers M JOIN TAB_Tooleping L ON "
                                    "L.UID = M.Tooleping WHERE M.Team = %1").arg(team)).toInt(), 1);
    {
        Ref<TGrViewSetup> s = TGrViewSetup::Create(pokTeam);
        s->SetTeam(OPFService->Get<IBOTeam>(team).get());
        const auto ds = source(s.get());
        EXPECT_EQ(rowUnits(*ds), oma);
        // The shifts view: the people in every cell are the unit's.
        s->SetVaade(vkTooline);
        ds->SetViewSetup(Aasta, Kuu, s.get());
        int items = 0;
        for (int r = 0; r < ds->GetRecordCount(); ++r) {
            for (int d = 0; d < ds->GetPaevi(); ++d) {
                const Ref<IBOList> cell = ds->GetCellDataList(r, d);
                for (int i = 0; cell && i < cell->GetCount(); ++i, ++items)
                    EXPECT_EQ(idOf(cell->itemAs<IBOGraafikuItm>(i)->GetTooleping()->GetAllyksys().get()), tootmine());
            }
        }
        EXPECT_GT(items, 0);
    }
    {
        const TBOID filter = scalar(QStringLiteral("SELECT UID FROM TAB_Filter WHERE Nimi = '%1'").arg(QString::fromUtf8(demo::VaateFilter))).toInt();
        Ref<TGrViewSetup> s = TGrViewSetup::Create(pokFilter);
        s->SetFilter(OPFService->Get<IBOFilter>(filter).get());
        const auto ds = source(s.get());
        for (TBOID u : rowUnits(*ds))
            EXPECT_EQ(u, tootmine());
    }
    {
        // Another user's own filter: refused when stored, nothing when given.
        const TBOID demoUser = scalar(QStringLiteral("SELECT UID FROM SYS_WEX_Users WHERE UserName = '%1'").arg(QString::fromUtf8(demo::DemoKasutaja))).toInt();
        exec(*s_admin, QStringLiteral("INSERT INTO TAB_Filter (UID, Nimi, Kasutaja, Paring) SELECT GEN_ID(GEN_TAB_Filter, 1), "
                                      "'Teise oma', %1, Paring FROM TAB_Filter WHERE Nimi = '%2'")
                           .arg(demoUser)
                           .arg(QString::fromUtf8(demo::VaateFilter)));
        const TBOID teise = scalar(QStringLiteral("SELECT UID FROM TAB_Filter WHERE Nimi = 'Teise oma'")).toInt();
        Ref<TGrViewSetup> s = TGrViewSetup::Create(pokFilter);
        s->SetFilter(OPFService->Get<IBOFilter>(teise).get());
        EXPECT_EQ(source(s.get())->GetRecordCount(), 0);
        StoreGrViewSetup(SysSetup.get(), s.get());
        EXPECT_FALSE(LoadGrViewSetup(SysSetup.get(), pokFilter)->GetFilter());
        exec(*s_admin, QStringLiteral("DELETE FROM TAB_Filter WHERE UID = %1").arg(teise));
    }
}

// The month of one employee of another unit shows nothing and offers no contract: a shift added on its day
// cell is stored nowhere. The planner's own employee works as before.
TEST_F(RightsOnServer, TheCellOperationsReachNoContractOfAnotherUnit)
{
    const Ref<IBOTooleping> teine = leping(false);
    const Ref<IBOTooleping> oma = leping(true);
    ASSERT_TRUE(teine && oma);
    ASSERT_NE(idOf(teine->GetAllyksys().get()), tootmine());
    const Ref<IBOList> vahetused = EnsureWEXQuerys().GetVahetused(true, false, 1);
    ASSERT_GT(vahetused->GetCount(), 0);
    const Ref<IBOVahetus> vahetus = vahetused->itemAs<IBOVahetus>(0);
    const auto items = [](IBOTooleping* l) {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1").arg(l->GetID())).toInt();
    };

    m_window = std::make_unique<TFKuuGraafikWnd>();
    m_window->resize(1200, 700);
    m_window->show();
    pumpEvents();
    m_window->SetCurrentDate(Aasta, Kuu);
    m_window->SetPeaObjekt(pokTooleping);
    for (const Ref<IBOTooleping>& l : {teine, oma}) {
        const bool omas = l.get() == oma.get();
        SCOPED_TRACE(omas ? "own unit" : "another unit");
        m_window->SetTooleping(l.get());
        pumpEvents();
        // A Sunday-to-Saturday week row of the calendar: the second one holds days of the month only.
        m_window->FocusCell(1, 2);
        const int before = items(l.get());
        EXPECT_EQ(m_window->CurrentTooleping().get() == l.get(), omas);
        m_window->Ops()->AddVahetusToCurrentCell(vahetus.get());
        pumpEvents();
        if (omas)
            EXPECT_GE(items(l.get()), before) << "the planner's own employee";
        else
            EXPECT_EQ(items(l.get()), before) << "no item on another unit's contract";
        EXPECT_EQ(m_window->DataSourceTootaja()->GetTooleping().get() == l.get(), omas);
    }
}

}  // namespace
