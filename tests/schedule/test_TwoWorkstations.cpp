// Two workstations on one database: the suite's data manager is one, a second data manager with its own
// attachment and caches (or the suite's SQL attachment) is the other. A save over a row the other changed
// since it was read is refused and keeps the user's values; a regime's day numbers and the login names stay
// unique whatever the other one does.

#include "ItemFixture.h"
#include "RegimeFixture.h"

#include "opf/OPFBaseDM.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuJatkamine.h"
#include "schedule/BOSystemUser.h"
#include "schedule/BOTyypGr.h"
#include "store/WEXDataManager.h"
#include "support/AsWorkstation.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace wextest;

namespace {

class TwoWorkstations : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        s_teine = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(database().path()));
        if (!s_teine->Login(QStringLiteral("SYSDBA"), QString(), QString()))
            throw std::runtime_error("the second workstation cannot log in");
    }
    static void TearDownTestSuite()
    {
        s_teine->clearCaches();
        s_teine.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    // Runs the steps as the second workstation: the program reaches its data manager through OPFService.
    static void teine(const std::function<void()>& samm)
    {
        wextest::asWorkstation(s_teine.get(), samm);
    }

    static QString veateade(const std::function<void()>& f) { return messageOf<EAppError>(f); }

    static inline Ref<TWEXDataManager> s_teine;
};

// --- schedule items

struct ItemRead {
    const char* name;
    // The item as the first workstation's windows get it.
    std::function<Ref<IBOGraafikuItm>(TBOID item, TBOID leping)> read;
};

class ItemChangedMeanwhile : public TwoWorkstations, public ::testing::WithParamInterface<ItemRead> {};

TEST_P(ItemChangedMeanwhile, SaveIsRefusedAndKeepsTheUsersValues)
{
    const QString key = QStringLiteral("IM ") + QLatin1String(GetParam().name);
    const Ref<IBOTooleping> l = isik(key);
    const Ref<IBOVahetus> hommik = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 600, 480);
    const Ref<IBOGraafikuItm> uus = item(l, hommik, d(2010, 5, 3));
    uus->Save();
    const TBOID id = uus->GetID();

    // B reads the item, then A (who read it too) changes the shift and saves.
    const Ref<IBOGraafikuItm> b = GetParam().read(id, l->GetID());
    ASSERT_EQ(b->GetID(), id);
    ASSERT_EQ(b->GetVahetus()->GetID(), hommik->GetID());
    Ref<IBOGraafikuItm> a;
    teine([&] {
        a = OPFService->Get<IBOGraafikuItm>(id);
        a->SetVahetus(OPFService->Get<IBOVahetus>(ohtu->GetID()));
        a->Save();
        a->GetKuupaev();  // A's window shows its item again
    });

    // B adds an activity to what it read: refused, nothing of it written, its values still there.
    tegevus(b, tlkTooluus, 60, 30);
    const QString teade = veateade([&] { b->Save(); });
    EXPECT_TRUE(teade.startsWith(QStringLiteral("Kirjet on vahepeal muudetud, palun loe see uuesti!"))) << teade.toStdString();
    EXPECT_EQ(b->GetState(), boChanged);
    EXPECT_EQ(b->GetVahetus()->GetID(), hommik->GetID());
    EXPECT_EQ(spans(b), (QList<QPair<int, int>>{{60, 30}}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Vahetus FROM TAB_Graafik WHERE UID=%1").arg(id)), QString::number(ohtu->GetID()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood WHERE Graafik=%1").arg(id)), QStringLiteral("0"));

    // Read again, B sees A's shift and its own change goes in.
    b->Refresh();
    EXPECT_EQ(b->GetVahetus()->GetID(), ohtu->GetID());
    tegevus(b, tlkTooluus, 60, 30);
    b->Save();
    EXPECT_EQ(rows(QStringLiteral("SELECT G.Vahetus || ':' || T.AlgMin FROM TAB_Graafik G JOIN TAB_GrPaevaTood T "
                                  "ON T.Graafik = G.UID WHERE G.UID=%1").arg(id)),
              QStringList{QStringLiteral("%1:60").arg(ohtu->GetID())});

    // Now A's copy is the old one.
    teine([&] {
        a->SetVahetus(OPFService->Get<IBOVahetus>(hommik->GetID()));
        EXPECT_TRUE(veateade([&] { a->Save(); }).startsWith(QStringLiteral("Kirjet on vahepeal muudetud")));
        a.reset();
    });
}

// The first item of the contract's month as the schedule windows read them, from one of the item views.
Ref<IBOGraafikuItm> kuuItem(const QString& vaade, TBOID item, TBOID leping, bool distinct)
{
    OPFService->Get<IBOGraafikuItm>(item)->Refresh();
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(IBOGraafikuItm::iid(), vaade, QStringLiteral("UID"));
    list->SetLazyLoad(false);
    list->Load(QStringLiteral("Tooleping=%1").arg(leping), QString(), distinct);
    return list->itemAs<IBOGraafikuItm>(0);
}

// An item read on its own, and the items of a month as the schedule windows read them (from the views).
INSTANTIATE_TEST_SUITE_P(
    , ItemChangedMeanwhile,
    ::testing::Values(ItemRead{"ById",
                               [](TBOID item, TBOID) {
                                   const Ref<IBOGraafikuItm> i = OPFService->Get<IBOGraafikuItm>(item);
                                   i->Refresh();
                                   return i;
                               }},
                      ItemRead{"MonthView",
                               [](TBOID item, TBOID leping) {
                                   return kuuItem(QStringLiteral("VIEW_Graafik_Calc"), item, leping, true);
                               }},
                      ItemRead{"ItemView",
                               [](TBOID item, TBOID leping) {
                                   return kuuItem(QStringLiteral("VIEW_GrItm_Calc"), item, leping, false);
                               }}),
    [](const auto& p) { return std::string(p.param.name); });

// --- two saves of one worker's items at one moment

// The second workstation stores an overlapping item of the worker while the first one's save (a paste of
// several items in one unit of work, a continuation) has begun but not checked yet: the first one's check
// reads its own snapshot and would not see the other's item; the worker's guard row refuses it instead.
struct SameMomentCase {
    const char* name;
    // Makes what the first workstation's save needs and returns the save, of the worker's March 2010 (the
    // worker's contract and the day shift).
    std::function<std::function<void()>(IBOTooleping* leping, IBOVahetus* paev)> arrange;
};

class SameMoment : public RegimeOn<TwoWorkstations>, public ::testing::WithParamInterface<SameMomentCase> {
public:
    using RegimeOn::reziim;
};

TEST_P(SameMoment, TheSecondSaveForOneWorkerIsRefused)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("SM ") + QLatin1String(GetParam().name));
    const Ref<IBOVahetus> paev = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> ohtu = vahetus(vhlToopaev, 600, 480);
    const QString loenda = QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping=%1 AND Kuupaev='2010-03-02'").arg(l->GetID());
    const std::function<void()> salvesta = GetParam().arrange(l, paev);

    const std::unique_ptr<IOPFWork> work = OPFService->BeginWork();
    teine([&] {
        const Ref<IBOGraafikuItm> a = OPFService->CreateNew<IBOGraafikuItm>();
        a->SetTooleping(OPFService->Get<IBOTooleping>(l->GetID()));
        a->SetVahetus(OPFService->Get<IBOVahetus>(ohtu->GetID()));
        a->SetKuupaev(d(2010, 3, 2));
        a->Save();
    });
    ASSERT_EQ(scalar(loenda), QStringLiteral("1"));
    bool salvestatud = true;
    try {
        salvesta();
    } catch (const EAppError& e) {
        salvestatud = false;
        EXPECT_EQ(e.message(), QStringLiteral("Töötaja graafikut salvestab samal ajal teine tööjaam, palun proovi uuesti!"));
    }
    if (salvestatud)
        work->commit();
    EXPECT_FALSE(salvestatud);
    EXPECT_EQ(scalar(loenda), QStringLiteral("1"));
}

INSTANTIATE_TEST_SUITE_P(
    , SameMoment,
    ::testing::Values(SameMomentCase{"Item",
                                     [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                                         const Ref<IBOGraafikuItm> b = OPFService->CreateNew<IBOGraafikuItm>();
                                         b->SetTooleping(l);
                                         b->SetVahetus(v);
                                         b->SetKuupaev(encodeDate(2010, 3, 2));
                                         return [b] { b->Save(); };
                                     }},
                      SameMomentCase{"Continuation",
                                     [](IBOTooleping* l, IBOVahetus* v) -> std::function<void()> {
                                         const Ref<IBOTyypgraafik> r = SameMoment::reziim(QStringLiteral("Samal ajal"), {v});
                                         r->Save();
                                         const Ref<IBOGraafikuKoostamine> k = r->KoostaGraafik(1, encodeDate(2010, 2, 22), encodeDate(2010, 2, 26));
                                         k->LisaTooline(l);
                                         k->Save();
                                         const Ref<TBOGraafikuJatkamine> j = TBOGraafikuJatkamine::Create(2010, 3);
                                         j->SetFilter({Ref<IBOBase>(l->GetAllyksys().get())});
                                         j->SetOverwriteMode(gomNew);
                                         return [j] { j->Save(); };
                                     }}),
    [](const auto& p) { return std::string(p.param.name); });

// --- regimes

class RegimeDays : public RegimeOn<TwoWorkstations> {
protected:
    // A stored regime of the given number of days, each with the shift.
    static Ref<IBOTyypgraafik> reziim(const QString& nimi, IBOVahetus* v, int paevi)
    {
        const Ref<IBOTyypgraafik> g = RegimeOn::reziim(nimi, QList<IBOVahetus*>(paevi, v));
        g->Save();
        return g;
    }

    static QStringList paevad(TBOID graafik)
    {
        return column(QStringLiteral("SELECT Paev || ':' || COALESCE(Vahetus_E, 0) FROM TAB_TyypGrPaev WHERE Graafik=%1 "
                                     "ORDER BY Paev, UID").arg(graafik));
    }
};

TEST_F(RegimeDays, TwoEditsOfOneRegimeStoreEachDayNumberOnce)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Kaks tööjaama"), v, 3);
    const TBOID id = g->GetID();
    const Ref<IBOTyypgraafik> b = OPFService->Get<IBOTyypgraafik>(id);
    b->Refresh();
    ASSERT_EQ(b->GetTyypPaevad()->GetCount(), 3);

    teine([&] {
        const Ref<IBOTyypgraafik> a = OPFService->Get<IBOTyypgraafik>(id);
        lisaPaev(a, OPFService->Get<IBOVahetus>(v->GetID()));
        a->Save();
    });
    lisaPaev(b, v);
    EXPECT_TRUE(veateade([&] { b->Save(); }).startsWith(QStringLiteral("Kirjet on vahepeal muudetud")));
    const QString p = QString::number(v->GetID());
    EXPECT_EQ(paevad(id), (QStringList{"1:" + p, "2:" + p, "3:" + p, "4:" + p}));
    b->Refresh();
    EXPECT_EQ(b->GetTyypPaevad()->GetCount(), 4);
}

// A day another workstation wrote straight into the regime (a database tool, an older program) keeps its
// number: the second day of that number is refused by the database, in Estonian.
TEST_F(RegimeDays, ADayNumberTakenMeanwhileIsRefused)
{
    const Ref<IBOVahetus> v = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOTyypgraafik> g = reziim(QStringLiteral("Lisatud mujal"), v, 3);
    g->Refresh();
    ASSERT_EQ(g->GetTyypPaevad()->GetCount(), 3);
    exec(QStringLiteral("INSERT INTO TAB_TyypGrPaev (UID, Graafik, Paev) VALUES (GEN_ID(GEN_TAB_TyypGrPaev, 1), %1, 4)")
             .arg(g->GetID()));
    lisaPaev(g, v);
    EXPECT_EQ(veateade([&] { g->Save(); }),
              QStringLiteral("Reziimis on juba päev numbriga 4: reziimi on vahepeal muudetud, palun loe see uuesti!"));
    const QString p = QString::number(v->GetID());
    EXPECT_EQ(paevad(g->GetID()), (QStringList{"1:" + p, "2:" + p, "3:" + p, "4:0"}));

    EXPECT_THROW(exec(QStringLiteral("INSERT INTO TAB_TyypGrPaev (UID, Graafik, Paev) VALUES "
                                     "(GEN_ID(GEN_TAB_TyypGrPaev, 1), %1, 2)").arg(g->GetID())),
                 fb::Error);
}

// Days that change places in one save pass each other's numbers on the way.
TEST_F(RegimeDays, DaysChangePlacesInOneSave)
{
    const Ref<IBOVahetus> v1 = vahetus(vhlToopaev, 480, 480);
    const Ref<IBOVahetus> v2 = vahetus(vhlToopaev, 600, 480);
    const Ref<IBOVahetus> v3 = vahetus(vhlToopaev, 720, 480);
    const Ref<IBOTyypgraafik> g = RegimeOn::reziim(QStringLiteral("Ümber"), {v1.get(), v2.get(), v3.get()});
    g->Save();
    g->Refresh();
    const Ref<ITyypgraafikuPaevad> list = g->GetTyypPaevad();
    const Ref<IBOTyypgraafikuPaev> kolmas = list->GetPaev(2);
    kolmas->SetPaevaNr(1);
    list->PaevMuutus(kolmas);
    lisaPaev(g, v2, 2);  // a new day between the first two
    g->Save();
    EXPECT_EQ(paevad(g->GetID()), (QStringList{QStringLiteral("1:%1").arg(v3->GetID()), QStringLiteral("2:%1").arg(v2->GetID()),
                                               QStringLiteral("3:%1").arg(v1->GetID()), QStringLiteral("4:%1").arg(v2->GetID())}));
}

// --- login names

class LoginNames : public TwoWorkstations {
protected:
    static Ref<ISystemUser> kasutaja(const QString& login)
    {
        Ref<ISystemUser> u = OPFService->CreateNew<ISystemUser>();
        u->SetUserName(login);
        u->SetPassWord(QStringLiteral("Salasõna1"));
        u->SetRoll(OPFService->Get<ISystemRole>(3));
        u->SetLPKAllyksused(lpkAll);
        u->SetLPKOsakonnad(lpkAll);
        return u;
    }
};

TEST_F(LoginNames, ANameEqualToAnotherWithoutRegardToCaseIsRefused)
{
    EXPECT_EQ(veateade([] { kasutaja(QStringLiteral("sysdba"))->Save(); }).trimmed(),
              QStringLiteral("Kasutajanimi \"sysdba\" on juba kasutusel!"));
    kasutaja(QStringLiteral("PLAN_B"))->Save();
    EXPECT_EQ(veateade([] { kasutaja(QStringLiteral("plan_b"))->Save(); }).trimmed(),
              QStringLiteral("Kasutajanimi \"plan_b\" on juba kasutusel!"));
    EXPECT_EQ(column(QStringLiteral("SELECT UserName FROM SYS_WEX_Users WHERE UPPER(UserName) IN ('SYSDBA', 'PLAN_B') ORDER BY 1")),
              (QStringList{"PLAN_B", "SYSDBA"}));

    // A name that another workstation saved after this one's user was made; the database itself takes one.
    const Ref<ISystemUser> b = kasutaja(QStringLiteral("Kaksik"));
    teine([] { kasutaja(QStringLiteral("KAKSIK"))->Save(); });
    EXPECT_EQ(veateade([&] { b->Save(); }).trimmed(), QStringLiteral("Kasutajanimi \"Kaksik\" on juba kasutusel!"));
    EXPECT_THROW(exec(QStringLiteral("INSERT INTO SYS_WEX_Users (UID, UserName) VALUES (GEN_ID(GEN_SYS_WEX_Users, 1), 'Plan_B')")),
                 fb::Error);
}

}  // namespace
