// Two workstations on the private server, each with its own data manager, attachment and caches: A reads a
// unit's month, B changes, adds and deletes items and activities, A reads the month again and then holds
// what a fresh workstation reads, sums included; A's own unsaved change stays as A left it.

#include "ServerSupport.h"

#include "domain/BOAllyksus.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooHMeetod.h"
#include "domain/BOTooleping.h"
#include "opf/cBOList.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"
#include "opf/fb/FbUsers.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTegevus.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/DBCreate.h"
#include "support/AsWorkstation.h"
#include "support/TestDatabase.h"

#include <QDate>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>

namespace {

using namespace servertest;

class ServerReload : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (env("WEX_TEST_SERVER").isEmpty())
            GTEST_SKIP() << "no test server (run through with-private-server.sh)";
        m_file = serverFile(QStringLiteral("reload.fdb"));
        wexdb::createDatabase(m_file);
        m_a = login();
        m_b = login();
        // The run-wide objects come from A, as in a program; B reads them the same.
        publish(m_a.get());
    }

    void TearDown() override
    {
        if (m_a)
            dropWorkstations(m_file, {&m_a, &m_b});
    }

    Ref<TWEXDataManager> login(const QString& user = {}, const QString& password = {}, const QString& role = {})
    {
        return servertest::login(m_file, user, password, role);
    }

    // Runs the steps as the workstation: the program reaches its data manager through OPFService.
    static void as(TWEXDataManager* dm, const std::function<void()>& steps)
    {
        wextest::asWorkstation(dm, steps);
    }

    // What the month shows of each contract of the list: its items (day, shift, activities) and its sums.
    static QStringList naha(IBOList* lepingud, quint16 y, quint16 m)
    {
        QStringList read;
        for (int i = 0; i < lepingud->GetCount(); ++i) {
            const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i);
            const Ref<IKuuGraafikTooleping> kg = l->GetGraafik(y, m);
            const Ref<IBOList> items = kg->GetGraafik();
            for (int k = 0; k < items->GetCount(); ++k) {
                const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(k);
                QString rida = QStringLiteral("%1 %2 %3 %4").arg(l->GetID()).arg(item->GetID()).arg(formatDate(item->GetKuupaev()))
                                   .arg(item->GetVahetus()->GetName());
                const Ref<ITegevusteList> tood = item->GetTegevused();
                for (int t = 0; tood && t < tood->GetCount(); ++t)
                    rida += QStringLiteral(" [%1+%2]").arg(tood->GetTegevus(t)->GetAlgIntervall()).arg(tood->GetTegevus(t)->GetKestus());
                read << rida;
            }
            read << QStringLiteral("%1 summa %2 normi %3 yle %4")
                        .arg(l->GetID())
                        .arg(kg->GetTootunnid()->GetKokku())
                        .arg(kg->GetKuuNormtooaeg())
                        .arg(kg->GetKuuYletunnid()->GetKokku());
        }
        return read;
    }

    static QString formatDate(TDateTime d)
    {
        int y = 0, m = 0, day = 0;
        decodeDate(d, y, m, day);
        return QStringLiteral("%1-%2-%3").arg(y).arg(m).arg(day);
    }

    // A fresh workstation's view of the unit's month.
    QStringList fresh(TBOID yksus, quint16 y, quint16 m)
    {
        const Ref<TWEXDataManager> c = login();
        QStringList read;
        as(c.get(), [&] {
            const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(y, m, nullptr);
            LaeLepinguteKuuGraafikud(lepingud, y, m);
            read = naha(lepingud, y, m);
        });
        c->clearCaches();
        return read;
    }

    // A planner's login, made as the program's user window makes it.
    Ref<TWEXDataManager> planeerijaLogin()
    {
        const QString kasutaja = QStringLiteral("PLANEERIJA_RL"), parool = QStringLiteral("Planeerija-1");
        {
            fb::Database db;
            db.attach(m_file);
            try {
                fb::dropUser(db, kasutaja);
            } catch (const fb::Error&) {
            }
        }
        as(m_a.get(), [&] {
            const Ref<ISystemUser> u = OPFService->CreateNew<ISystemUser>();
            u->SetUserName(kasutaja);
            u->SetPassWord(parool);
            u->SetEesnimi(QStringLiteral("Planeerija"));
            u->SetPerenimi(QStringLiteral("Üks"));
            u->SetRoll(OPFService->Get<ISystemRole>(3));
            u->SetLPKAllyksused(lpkAll);
            u->SetLPKOsakonnad(lpkAll);
            u->SetGrMuutmine(true);
            u->Save();
        });
        return login(kasutaja, parool, QStringLiteral("WEX_PLANEERIJA"));
    }

    // A's reload finds what B wrote: the month equals a fresh load's and shows B's evening shift.
    void naebUuestiOhtut(IBOList* naeb, TBOID yksus, quint16 y, quint16 m)
    {
        QStringList parast;
        as(m_a.get(), [&] {
            EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
            parast = naha(naeb, y, m);
        });
        EXPECT_EQ(parast, fresh(yksus, y, m));
        EXPECT_TRUE(parast.join(u'\n').contains(QStringLiteral("Õhtu")));
    }

    fb::ConnectParams m_file;
    Ref<TWEXDataManager> m_a, m_b;
};

Ref<IBOGraafikuItm> item(TBOID leping, TBOID vahetus, TDateTime kuupaev)
{
    const Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
    i->SetTooleping(OPFService->Get<IBOTooleping>(leping));
    i->SetVahetus(OPFService->Get<IBOVahetus>(vahetus));
    i->SetKuupaev(kuupaev);
    return i;
}

void lisaTegevus(IBOGraafikuItm* i, int alg, quint16 kestus)
{
    const Ref<ITegevusteList> list = i->GetTegevused();
    const Ref<IBOTegevus> t = supports<IBOTegevus>(list->LooUusTegevuseObj());
    t->SetGraafik(i);
    t->SetTooliik(OPFService->Get<IBOTooLiik>(tlkTooluus));
    t->SetAlgIntervall(alg);
    t->SetKestus(kestus);
    list->LisaTegevus(t);
}

// A unit of one contract from December before, a morning and an evening shift, and morning items on the days.
struct YksLeping {
    TBOID yksus = 0, hommik = 0, ohtu = 0, leping = 0;
    std::vector<TBOID> itemid;  // by the days' order
};

// Another workstation's extra pay of the contract on the day, under a pay type of its own.
void lisatasu(const fb::ConnectParams& file, const QString& voti, TBOID leping, TDateTime paev, double summa)
{
    fb::Database db;
    db.attach(file);
    wextest::exec(db, QStringLiteral("INSERT INTO TAB_Lisatasu (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Lisatasu, 1), 'Lisatasu %1')").arg(voti));
    wextest::exec(db, QStringLiteral("INSERT INTO TAB_GrLisatasu (UID, Tooleping, Lisatasu, Kuupaev, Summa) VALUES (GEN_ID(GEN_TAB_GrLisatasu, 1), "
                                     "%1, (SELECT MAX(UID) FROM TAB_Lisatasu), '%2', %3)")
                      .arg(leping)
                      .arg(toQDate(paev).toString(Qt::ISODate))
                      .arg(summa));
}

YksLeping yksLeping(const QString& voti, quint16 y, quint16 m, const std::vector<int>& paevad)
{
    YksLeping u;
    const Ref<IBOAllyksus> a = People::allyksus(voti);
    u.yksus = a->GetID();
    u.hommik = vahetus(QStringLiteral("Hommik 08-16"), 480)->GetID();
    u.ohtu = vahetus(QStringLiteral("Õhtu 14-22"), 840)->GetID();
    const Ref<IBOTooleping> l =
        People::leping(People::tooline(voti + u'1'), a.get(), People::amet(voti).get(), encodeDate(y - 1, 12, 1));
    l->Save();
    u.leping = l->GetID();
    for (const int d : paevad) {
        const Ref<IBOGraafikuItm> i = item(u.leping, u.hommik, encodeDate(y, m, d));
        i->Save();
        u.itemid.push_back(i->GetID());
    }
    return u;
}

TEST_F(ServerReload, AReloadShowsWhatTheOtherWorkstationSavedAndKeepsTheOwnUnsavedChange)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;  // a month of the database's open months
    auto paev = [&](int d) { return encodeDate(y, m, d); };
    TBOID yksus = 0, hommik = 0, ohtu = 0;
    std::vector<TBOID> lepingud;
    std::map<std::pair<size_t, int>, TBOID> itemid;  // (contract, day) -> item
    as(m_a.get(), [&] {
        const Ref<IBOAllyksus> a = People::allyksus(QStringLiteral("RL"));
        yksus = a->GetID();
        const Ref<IBOAmet> amet = People::amet(QStringLiteral("RL"));
        hommik = vahetus(QStringLiteral("Hommik 08-16"), 480)->GetID();
        ohtu = vahetus(QStringLiteral("Õhtu 14-22"), 840)->GetID();
        for (int n = 0; n < 3; ++n) {
            const Ref<IBOTooleping> l = People::leping(People::tooline(QStringLiteral("RL%1").arg(n)), a.get(), amet.get(),
                                                       encodeDate(y - 1, 12, 1));
            // One contract settles overtime over three months: its month load reads the whole period.
            if (n == 2) {
                l->SetYleHPeriood(3);
                l->SetYleHPerAlgKuu(12);
            }
            l->Save();
            lepingud.push_back(l->GetID());
            for (int d = 1; d <= 10; ++d) {
                const Ref<IBOGraafikuItm> i = item(l->GetID(), hommik, paev(d));
                if (d == 7)
                    lisaTegevus(i.get(), 60, 30);
                i->Save();
                itemid[{size_t(n), d}] = i->GetID();
            }
        }
    });

    // A reads the unit's month as its month window does.
    Ref<IBOList> naeb;
    QStringList enne;
    as(m_a.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(y, m, nullptr);
        ASSERT_EQ(naeb->GetCount(), 3);
        LaeLepinguteKuuGraafikud(naeb, y, m);
        enne = naha(naeb, y, m);
    });
    ASSERT_EQ(enne, fresh(yksus, y, m));

    // B: a shift changed, an item added, an item deleted, an activity added with its item, an activity row
    // written on its own (as a database procedure writes one), an activity's length changed.
    as(m_b.get(), [&] {
        const Ref<IBOGraafikuItm> muuda = OPFService->Get<IBOGraafikuItm>(itemid[{0, 2}]);
        muuda->SetVahetus(OPFService->Get<IBOVahetus>(ohtu));
        muuda->Save();
        item(lepingud[1], ohtu, paev(15))->Save();
        OPFService->Get<IBOGraafikuItm>(itemid[{2, 3}])->Delete();
        const Ref<IBOGraafikuItm> tooga = OPFService->Get<IBOGraafikuItm>(itemid[{0, 4}]);
        lisaTegevus(tooga.get(), 120, 45);
        tooga->Save();
    });
    {
        fb::Database db;
        db.attach(m_file);
        wextest::exec(db, QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, Graafik, Tegevus, AlgMin, Kestus) "
                                         "VALUES (GEN_ID(GEN_TAB_GrPaevaTood, 1), %1, %2, 200, 20)")
                              .arg(itemid[{1, 5}])
                              .arg(tlkTooluus));
        wextest::exec(db, QStringLiteral("UPDATE TAB_GrPaevaTood SET Kestus = 90 WHERE Graafik = %1").arg(itemid[{2, 7}]));
    }
    const QStringList praegu = fresh(yksus, y, m);
    ASSERT_NE(praegu, enne);

    // A reads the month again: what B saved, nothing of what B deleted.
    QStringList parast;
    as(m_a.get(), [&] {
        EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        parast = naha(naeb, y, m);
    });
    EXPECT_EQ(parast, praegu);

    // Nothing changed since: the reload finds nothing and keeps the months it holds.
    as(m_a.get(), [&] {
        const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(lepingud[0])->GetGraafik(y, m);
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        EXPECT_EQ(OPFService->Get<IBOTooleping>(lepingud[0])->GetGraafik(y, m).get(), kg.get());
        EXPECT_EQ(naha(naeb, y, m), praegu);
    });

    // A changes an item without saving it while B changes another of the same contract: the reload shows
    // B's change and keeps A's, which A then saves.
    Ref<IBOGraafikuItm> oma;
    as(m_a.get(), [&] {
        oma = OPFService->Get<IBOGraafikuItm>(itemid[{1, 6}]);
        oma->SetVahetus(OPFService->Get<IBOVahetus>(ohtu));
        ASSERT_EQ(oma->GetState(), boChanged);
    });
    as(m_b.get(), [&] {
        const Ref<IBOGraafikuItm> muuda = OPFService->Get<IBOGraafikuItm>(itemid[{1, 8}]);
        muuda->SetVahetus(OPFService->Get<IBOVahetus>(ohtu));
        muuda->Save();
    });
    as(m_a.get(), [&] {
        EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        EXPECT_EQ(oma->GetState(), boChanged);
        EXPECT_EQ(oma->GetVahetus()->GetID(), ohtu);
        const Ref<IBOGraafikuItm> teise = OPFService->Get<IBOGraafikuItm>(itemid[{1, 8}]);
        EXPECT_EQ(teise->GetVahetus()->GetID(), ohtu);
        oma->Save();
    });
    as(m_a.get(), [&] {
        LaeLepinguteKuuGraafikudUuesti(naeb, y, m);
        parast = naha(naeb, y, m);
    });
    EXPECT_EQ(parast, fresh(yksus, y, m));
}

// A reload brings every month a planner holds to what a fresh workstation reads, not only the month shown:
// the overtime period's other months and the month after it, and a month shown from the rows of the night
// before it.
TEST_F(ServerReload, AReloadBringsEveryHeldMonthToAFreshLoad)
{
    // The planner's login: the reload reads with its rights.
    const Ref<TWEXDataManager> planeerija = planeerijaLogin();

    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    TBOID yksus = 0, hommik = 0, oo = 0;
    std::vector<TBOID> lepingud;
    TBOID tooga = 0, tootu = 0, paevane = 0;
    as(m_a.get(), [&] {
        const Ref<IBOAllyksus> a = People::allyksus(QStringLiteral("RM"));
        yksus = a->GetID();
        const Ref<IBOAmet> amet = People::amet(QStringLiteral("RM"));
        hommik = vahetus(QStringLiteral("Hommik 08-16"), 480)->GetID();
        oo = vahetus(QStringLiteral("Öö 22-06"), 1320, vhlToovahetus)->GetID();
        for (int n = 0; n < 2; ++n) {
            const Ref<IBOTooleping> l = People::leping(People::tooline(QStringLiteral("RM%1").arg(n)), a.get(), amet.get(),
                                                       encodeDate(y - 1, 12, 1));
            if (n == 1) {  // settles overtime over December to February
                l->SetYleHPeriood(3);
                l->SetYleHPerAlgKuu(12);
            }
            l->Save();
            lepingud.push_back(l->GetID());
            for (int d = 1; d <= 5; ++d)
                item(l->GetID(), hommik, encodeDate(y, m, d))->Save();
        }
        // January of the period: an item with an activity, another whose only activity goes.
        const Ref<IBOGraafikuItm> i = item(lepingud[1], hommik, encodeDate(y, 1, 12));
        lisaTegevus(i.get(), 60, 30);
        i->Save();
        tooga = i->GetID();
        const Ref<IBOGraafikuItm> j = item(lepingud[1], hommik, encodeDate(y, 1, 13));
        lisaTegevus(j.get(), 60, 40);
        j->Save();
        tootu = j->GetID();
        // The day before February of the contract without a period: a day shift, over before midnight.
        const Ref<IBOGraafikuItm> k = item(lepingud[0], hommik, encodeDate(y, 1, 30));
        k->Save();
        paevane = k->GetID();
        // Its row of a month it does not hold, read with the other contract's months.
        item(lepingud[0], hommik, encodeDate(y, 1, 10))->Save();
    });

    // A shows February and March: the period's contract holds December to March, the other February and March.
    Ref<IBOList> naeb;
    const std::vector<quint16> kuud{1, 2, 3};
    auto koik = [&](IBOList* l) {
        QStringList read;
        for (const quint16 k : kuud)
            read += naha(l, y, k);
        return read;
    };
    auto varsked = [&] {
        QStringList read;
        for (const quint16 k : kuud)
            read += fresh(yksus, y, k);
        return read;
    };
    as(planeerija.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(y, m, nullptr);
        ASSERT_EQ(naeb->GetCount(), 2);
        LaeLepinguteKuuGraafikud(naeb, y, m);
        naha(naeb, y, m);
        naha(naeb, y, m + 1);
    });
    const QStringList enne = varsked();

    // B writes the months A holds but does not show, and the night before the month shown.
    as(m_b.get(), [&] {
        item(lepingud[1], oo, encodeDate(y, 1, 20))->Save();  // the period's January: overtime moves
        item(lepingud[1], oo, encodeDate(y, 3, 10))->Save();  // the month after
        // The other contract holds no January: a night shift of its last day runs into February 1.
        item(lepingud[0], oo, encodeDate(y, 1, 31))->Save();
        const Ref<IBOGraafikuItm> oos = OPFService->Get<IBOGraafikuItm>(paevane);  // now reaches February too
        oos->SetVahetus(OPFService->Get<IBOVahetus>(oo));
        oos->Save();
    });
    {
        // Activities written on their own, as the database procedures write them.
        fb::Database db;
        db.attach(m_file);
        wextest::exec(db, QStringLiteral("UPDATE TAB_GrPaevaTood SET Kestus = 90 WHERE Graafik = %1").arg(tooga));
        wextest::exec(db, QStringLiteral("DELETE FROM TAB_GrPaevaTood WHERE Graafik = %1").arg(tootu));
    }
    const QStringList praegu = varsked();
    ASSERT_NE(praegu, enne);

    as(planeerija.get(), [&] {
        EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        // Nothing written since: the months held, the rows before them left out and the rows of months
        // not held included, stay as they are; so do the months read on their own when shown.
        const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(lepingud[1])->GetGraafik(y, 1);
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        EXPECT_EQ(koik(naeb), praegu);
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        EXPECT_EQ(OPFService->Get<IBOTooleping>(lepingud[1])->GetGraafik(y, 1).get(), kg.get());
        EXPECT_EQ(koik(naeb), praegu);
        // A reload runs the texts of the one before: the attachment prepares none of them again.
        const fb::StatementCache& kept = supports<IFireBirdDBConnection>(planeerija->GetDBConnection())->GetDataBase().statements();
        const int prepared = kept.prepareCount();
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        EXPECT_EQ(kept.prepareCount(), prepared);
        EXPECT_EQ(koik(naeb), praegu);
    });
    naeb.reset();
    planeerija->clearCaches();
}

}  // namespace

// Every write to an item or to its activities leaves a note of the item's contract and day, both days of an
// item moved, so that a reload reads the notes in place of the rows. The notes of more than half an hour
// ago go when a planner asks.
TEST_F(ServerReload, EveryWriteToAnItemOrItsActivitiesLeavesANoteOfItsContractAndDays)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    TBOID l1 = 0, l2 = 0, itemID = 0;
    as(m_a.get(), [&] {
        const Ref<IBOAllyksus> a = People::allyksus(QStringLiteral("RN"));
        const Ref<IBOAmet> amet = People::amet(QStringLiteral("RN"));
        for (const auto& [nimi, id] : {std::pair{QStringLiteral("RN1"), &l1}, std::pair{QStringLiteral("RN2"), &l2}}) {
            const Ref<IBOTooleping> l = People::leping(People::tooline(nimi), a.get(), amet.get(), encodeDate(y - 1, 12, 1));
            l->Save();
            *id = l->GetID();
        }
        const Ref<IBOGraafikuItm> i = item(l1, vahetus(QStringLiteral("Hommik 08-16"), 480)->GetID(), encodeDate(y, m, 3));
        i->Save();
        itemID = i->GetID();
    });
    fb::Database db;
    db.attach(m_file);
    const QString p3 = QStringLiteral("%1-%2-03").arg(y).arg(m, 2, 10, QChar(u'0'));
    const QString p5 = QStringLiteral("%1-%2-05").arg(y).arg(m, 2, 10, QChar(u'0'));
    auto noted = [&](const QString& tooleping, const QString& paev) { return tooleping + u'|' + paev; };
    const QString a1 = QString::number(l1), a2 = QString::number(l2);
    struct Case {
        const char* what;
        QString sql;
        QStringList notes;
    };
    const std::vector<Case> cases = {
        {"the program's save", {}, {noted(a1, p3)}},
        {"a row rewritten", QStringLiteral("UPDATE TAB_Graafik SET Vahetus = Vahetus WHERE UID = %1").arg(itemID), {noted(a1, p3)}},
        {"moved to another day", QStringLiteral("UPDATE TAB_Graafik SET Kuupaev = '%1' WHERE UID = %2").arg(p5).arg(itemID),
         {noted(a1, p3), noted(a1, p5)}},
        {"moved to another contract", QStringLiteral("UPDATE TAB_Graafik SET Tooleping = %1 WHERE UID = %2").arg(l2).arg(itemID),
         {noted(a1, p5), noted(a2, p5)}},
        {"an activity written alone",
         QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, Graafik, Tegevus, AlgMin, Kestus) VALUES (GEN_ID(GEN_TAB_GrPaevaTood, 1), %1, %2, 60, 30)")
             .arg(itemID)
             .arg(tlkTooluus),
         {noted(a2, p5)}},
        {"an activity changed", QStringLiteral("UPDATE TAB_GrPaevaTood SET Kestus = 45 WHERE Graafik = %1").arg(itemID), {noted(a2, p5)}},
        {"deleted with its activity", QStringLiteral("DELETE FROM TAB_Graafik WHERE UID = %1").arg(itemID), {noted(a2, p5)}},
    };
    for (const Case& c : cases) {
        if (!c.sql.isEmpty()) {
            wextest::exec(db, QStringLiteral("DELETE FROM TAB_GrMuutus"));
            wextest::exec(db, c.sql);
        }
        EXPECT_EQ(wextest::rows(db, QStringLiteral("SELECT DISTINCT Tooleping, Kuupaev FROM TAB_GrMuutus ORDER BY 1, 2")), c.notes)
            << c.what;
    }

    // Notes of more than half an hour ago go when a planner's reload meets one; the others stay.
    auto kirjuta = [&] {
        wextest::exec(db, QStringLiteral("DELETE FROM TAB_GrMuutus"));
        for (const int minutes : {-45, -31, -29, 0})
            wextest::exec(db, QStringLiteral("INSERT INTO TAB_GrMuutus (UID, Tooleping, Kuupaev, Aeg) VALUES (GEN_ID(GEN_TAB_GrMuutus, 1), %1, "
                                             "'%2', DATEADD(%3 MINUTE TO CURRENT_TIMESTAMP))")
                                  .arg(l1)
                                  .arg(p3)
                                  .arg(minutes));
    };
    const QString notesLeft = QStringLiteral("SELECT COUNT(*) FROM TAB_GrMuutus");
    const Ref<TWEXDataManager> planeerija = planeerijaLogin();
    as(planeerija.get(), [&] {
        const Ref<IBOList> lepingud = OPFService->Get<IBOTooleping>(l1)->GetAllyksys()->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikud(lepingud, y, m);
        // Written after the load: the reload reads them.
        kirjuta();
        EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(lepingud, y, m));
    });
    EXPECT_EQ(wextest::scalar(db, notesLeft), QStringLiteral("2"));
    planeerija->clearCaches();
}

// A month trusts the notes it read for ten minutes; older, it compares its rows one by one, so a write whose
// note is gone (a transaction that ran for longer than the notes stay) still shows, and it learns the notes
// anew.
TEST_F(ServerReload, AMonthWhoseNotesAreOldComparesItsRows)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    YksLeping u;
    as(m_a.get(), [&] { u = yksLeping(QStringLiteral("RO"), y, m, {1, 2, 3, 4, 5}); });
    const TBOID yksus = u.yksus, ohtu = u.ohtu, leping = u.leping, muudetav = u.itemid.back();
    Ref<IBOList> naeb;
    as(m_a.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikud(naeb, y, m);
    });
    // B changes a shift; its note goes before A asks.
    auto bMuudab = [&](TBOID vahetus) {
        as(m_b.get(), [&] {
            const Ref<IBOGraafikuItm> i = OPFService->Get<IBOGraafikuItm>(muudetav);
            i->Refresh();
            i->SetVahetus(OPFService->Get<IBOVahetus>(vahetus));
            i->Save();
        });
        fb::Database db;
        db.attach(m_file);
        wextest::exec(db, QStringLiteral("DELETE FROM TAB_GrMuutus"));
    };
    auto kuud = [&] {
        std::vector<TToolepinguKuuGraafik*> read;
        as(m_a.get(), [&] {
            const Ref<IBOTooleping> l = OPFService->Get<IBOTooleping>(leping);
            for (const Ref<IKuuGraafikTooleping>& kg : supports<TBOTooleping>(l.get())->HoitudGraafikud())
                if (auto* t = supports<TToolepinguKuuGraafik>(kg.get()); t && t->TeadaMuutused())
                    read.push_back(t);
        });
        return read;
    };
    ASSERT_FALSE(kuud().empty());
    // The month learnt its notes eleven minutes ago.
    auto vananeb = [](TToolepinguKuuGraafik* t) {
        auto vana = std::make_shared<TToolepinguKuuGraafik::Muutused>(*t->TeadaMuutused());
        vana->aeg = vana->aeg.addSecs(-660);
        vana->loetud -= std::chrono::seconds(660);
        t->SeaMuutused(vana);
    };

    // Trusted notes: the write is not seen (this is what the notes save the reload).
    bMuudab(ohtu);
    as(m_a.get(), [&] { EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m)); });

    // Notes of eleven minutes ago: the rows show the write, and the month reads its notes anew.
    for (TToolepinguKuuGraafik* t : kuud())
        vananeb(t);
    naebUuestiOhtut(naeb.get(), yksus, y, m);
    const QDateTime nuud = QDateTime::currentDateTime();
    for (TToolepinguKuuGraafik* t : kuud())
        EXPECT_LT(std::abs(t->TeadaMuutused()->aeg.secsTo(nuud)), 120);

    // Old notes and nothing written: the rows find nothing and the months stay; the notes are new again.
    for (TToolepinguKuuGraafik* t : kuud())
        vananeb(t);
    as(m_a.get(), [&] { EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m)); });
    for (TToolepinguKuuGraafik* t : kuud())
        EXPECT_LT(std::abs(t->TeadaMuutused()->aeg.secsTo(nuud)), 120);
}

// A note marks the held months that show its day: the day's month, the next month when the day is in the
// week before it, the month before when it is a month's first day. Only those are read again; the contract's
// other months stay as they were, and every held month and the period's overtime equal a fresh load.
TEST_F(ServerReload, AWriteReadsAgainOnlyTheMonthsThatShowItsDay)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    YksLeping u;
    as(m_a.get(), [&] {
        u = yksLeping(QStringLiteral("RK"), y, m, {3, 4});
        // Overtime settles over December to February: February's load holds December to March.
        const Ref<IBOTooleping> l = OPFService->Get<IBOTooleping>(u.leping);
        l->SetYleHPeriood(3);
        l->SetYleHPerAlgKuu(12);
        l->Save();
        for (const TDateTime d : {encodeDate(y - 1, 12, 9), encodeDate(y, 1, 14), encodeDate(y, 3, 2)})
            item(u.leping, u.hommik, d)->Save();
    });
    const std::vector<std::pair<quint16, quint16>> kuud{{y - 1, 12}, {y, 1}, {y, 2}, {y, 3}};
    auto naeb = [&](IBOList* lepingud) {
        QStringList read;
        for (const auto& [a, k] : kuud)
            read += naha(lepingud, a, k);
        // The period's overtime (March's period would take the contract's spare slot from March).
        read << QStringLiteral("periood %1").arg(lepingud->itemAs<IBOTooleping>(0)->GetGraafik(y, m)->GetPerYletunnid()->GetKokku());
        return read;
    };
    auto varske = [&] {
        const Ref<TWEXDataManager> c = login();
        QStringList read;
        as(c.get(), [&] {
            const Ref<IBOList> lepingud = OPFService->Get<IBOAllyksus>(u.yksus)->GetToolepingud(y, m, nullptr);
            LaeLepinguteKuuGraafikud(lepingud, y, m);
            read = naeb(lepingud);
        });
        c->clearCaches();
        return read;
    };
    Ref<IBOList> lepingud;
    as(m_a.get(), [&] {
        lepingud = OPFService->Get<IBOAllyksus>(u.yksus)->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikud(lepingud, y, m);
        naeb(lepingud);
    });
    struct Case {
        TDateTime paev;
        std::set<int> loetakse;  // the months read again, by their number in kuud
    };
    const std::vector<Case> cases = {
        {encodeDate(y, 1, 20), {1}},
        {encodeDate(y - 1, 12, 30), {0, 1}},  // December's last week: January shows the items that run into it
        {encodeDate(y, 2, 1), {1, 2}},  // January's last day shows February's first
        {encodeDate(y, 3, 1), {2, 3}},
        {encodeDate(y, 2, 10), {2}},
    };
    for (const Case& c : cases) {
        std::vector<Ref<IKuuGraafikTooleping>> enne;
        as(m_a.get(), [&] {
            for (const auto& [a, k] : kuud)
                enne.push_back(lepingud->itemAs<IBOTooleping>(0)->GetGraafik(a, k));
        });
        as(m_b.get(), [&] { item(u.leping, u.ohtu, c.paev)->Save(); });
        as(m_a.get(), [&] {
            EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(lepingud, y, m));
            for (size_t i = 0; i < kuud.size(); ++i)
                EXPECT_EQ(lepingud->itemAs<IBOTooleping>(0)->GetGraafik(kuud[i].first, kuud[i].second).get() != enne[i].get(),
                          c.loetakse.count(int(i)) > 0)
                    << qPrintable(formatDate(c.paev)) << " month " << kuud[i].second;
        });
        QStringList parast;
        as(m_a.get(), [&] { parast = naeb(lepingud); });
        EXPECT_EQ(parast, varske()) << qPrintable(formatDate(c.paev));
    }
    lepingud.reset();
}

// A reload reads the notes of the transactions from the oldest one still running at the last read: a write
// whose transaction began before the planner's load and ended after it shows on the next reload, and the
// reload after that reads none of the older notes again.
TEST_F(ServerReload, AWriteWhoseTransactionRanOverTheLoadShowsOnTheNextReload)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    YksLeping u;
    as(m_a.get(), [&] { u = yksLeping(QStringLiteral("RW"), y, m, {6}); });
    fb::Database teine;
    teine.attach(m_file);
    auto kirjutaja = std::make_unique<fb::Transaction>(teine);
    fb::Statement(*kirjutaja, QStringLiteral("UPDATE TAB_Graafik SET Vahetus = %1 WHERE UID = %2").arg(u.ohtu).arg(u.itemid.back()))
        .execute();
    Ref<IBOList> naeb;
    qint64 loeti = 0;
    as(m_a.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(u.yksus)->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikud(naeb, y, m);
        const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(u.leping)->GetGraafik(y, m);
        ASSERT_NE(supports<TToolepinguKuuGraafik>(kg.get())->TeadaMuutused(), nullptr);
        loeti = supports<TToolepinguKuuGraafik>(kg.get())->TeadaMuutused()->alates;
        EXPECT_FALSE(naha(naeb, y, m).join(u'\n').contains(QStringLiteral("Õhtu")));
    });
    kirjutaja->commit();
    naebUuestiOhtut(naeb.get(), u.yksus, y, m);
    as(m_a.get(), [&] {
        const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(u.leping)->GetGraafik(y, m);
        const TToolepinguKuuGraafik::Muutused* teada = supports<TToolepinguKuuGraafik>(kg.get())->TeadaMuutused();
        ASSERT_NE(teada, nullptr);
        EXPECT_GT(teada->alates, loeti);
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
    });
    naeb.reset();
}

// A reload that finds nothing hands its months what it knew of the running transactions: a write whose
// transaction began after the load and before that reload, and ended after it, shows on the next reload.
TEST_F(ServerReload, AWriteWhoseTransactionRanOverAReloadThatFoundNothingShowsOnTheNextOne)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    YksLeping u;
    as(m_a.get(), [&] { u = yksLeping(QStringLiteral("RU"), y, m, {9}); });
    Ref<IBOList> naeb;
    const TToolepinguKuuGraafik::Muutused* laadimisel = nullptr;
    auto teada = [&] {
        const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(u.leping)->GetGraafik(y, m);
        return supports<TToolepinguKuuGraafik>(kg.get())->TeadaMuutused();
    };
    as(m_a.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(u.yksus)->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikud(naeb, y, m);
        laadimisel = teada();
    });
    ASSERT_NE(laadimisel, nullptr);
    fb::Database teine;
    teine.attach(m_file);
    auto kirjutaja = std::make_unique<fb::Transaction>(teine);
    fb::Statement(*kirjutaja, QStringLiteral("UPDATE TAB_Graafik SET Vahetus = %1 WHERE UID = %2").arg(u.ohtu).arg(u.itemid.back()))
        .execute();
    const qint64 tx = [&] {
        fb::Statement number(*kirjutaja, QStringLiteral("SELECT CURRENT_TRANSACTION FROM RDB$DATABASE"));
        number.execute();
        return number.asInt64(0);
    }();
    EXPECT_GT(tx, laadimisel->viimane);
    as(m_a.get(), [&] {
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
        ASSERT_NE(teada(), nullptr);
        // The month took the reload's read, which saw the writer running.
        EXPECT_TRUE(std::binary_search(teada()->jooksvad.begin(), teada()->jooksvad.end(), tx));
        EXPECT_TRUE(teada()->uus(tx));
    });
    kirjutaja->commit();
    naebUuestiOhtut(naeb.get(), u.yksus, y, m);
    naeb.reset();
}

// Another workstation's extra pay shows on the next reload; the versions whose days no one wrote on keep the
// extra pays they read, and so does every version when nothing is written.
TEST_F(ServerReload, AReloadReadsAgainTheExtraPaysOfTheVersionsWrittenOn)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    YksLeping u;
    TBOID teine = 0;
    as(m_a.get(), [&] {
        u = yksLeping(QStringLiteral("RX"), y, m, {2});
        const Ref<IBOTooleping> l = People::leping(People::tooline(QStringLiteral("RX2")), OPFService->Get<IBOAllyksus>(u.yksus).get(),
                                                   People::amet(QStringLiteral("RX2")).get(), encodeDate(y - 1, 12, 1));
        l->Save();
        teine = l->GetID();
    });
    auto tasud = [&](TBOID leping) {
        Ref<ILepinguKuuLisatasud> k;
        as(m_a.get(), [&] { k = OPFService->Get<IBOTooleping>(leping)->GetKuuLisatasud(y, m); });
        return k;
    };
    Ref<IBOList> naeb;
    as(m_a.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(u.yksus)->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikud(naeb, y, m);
        LaeLepinguteKuuGraafikudUuesti(naeb, y, m);
    });
    const Ref<ILepinguKuuLisatasud> oma = tasud(u.leping), teise = tasud(teine);
    ASSERT_TRUE(oma && teise);
    EXPECT_EQ(oma->GetCount(), 0);
    lisatasu(m_file, QStringLiteral("RX"), u.leping, encodeDate(y, m, 9), 12.5);
    as(m_a.get(), [&] { EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m)); });
    const Ref<ILepinguKuuLisatasud> parast = tasud(u.leping);
    EXPECT_NE(parast.get(), oma.get());
    EXPECT_EQ(parast->GetCount(), 1);
    EXPECT_EQ(parast->GetSumma(), Currency::fromDouble(12.5));
    EXPECT_EQ(tasud(teine).get(), teise.get());

    as(m_a.get(), [&] { EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m)); });
    EXPECT_EQ(tasud(u.leping).get(), parast.get());
    EXPECT_EQ(tasud(teine).get(), teise.get());
    naeb.reset();
}

// A report's first read of months no one holds goes through the reload: the extra pays it reads know the running
// transactions from before them, so the next reload keeps them while nothing is written and reads them again when
// another workstation writes one.
TEST_F(ServerReload, TheExtraPaysOfAReloadThatHeldNoMonthsAreKeptByTheNextOne)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    YksLeping u;
    as(m_a.get(), [&] { u = yksLeping(QStringLiteral("RY"), y, m, {3}); });
    auto tasud = [&] {
        Ref<ILepinguKuuLisatasud> k;
        as(m_a.get(), [&] { k = OPFService->Get<IBOTooleping>(u.leping)->GetKuuLisatasud(y, m); });
        return k;
    };
    Ref<IBOList> naeb;
    as(m_a.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(u.yksus)->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikudUuesti(naeb, y, m);
    });
    const Ref<ILepinguKuuLisatasud> esimene = tasud();
    ASSERT_TRUE(esimene);
    as(m_a.get(), [&] { EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m)); });
    EXPECT_EQ(tasud().get(), esimene.get());
    lisatasu(m_file, QStringLiteral("RY"), u.leping, encodeDate(y, m, 11), 7.5);
    as(m_a.get(), [&] { EXPECT_TRUE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m)); });
    const Ref<ILepinguKuuLisatasud> parast = tasud();
    EXPECT_NE(parast.get(), esimene.get());
    EXPECT_EQ(parast->GetCount(), 1);
    EXPECT_EQ(parast->GetSumma(), Currency::fromDouble(7.5));
    naeb.reset();
}

// A burst of writes (an import) leaves more notes than a reload should read: it reads then only those of the
// transactions still running, and the months compare their rows, finding what another workstation wrote, and
// learn the notes anew.
TEST_F(ServerReload, AReloadAfterMoreNotesThanALoadReadsComparesTheRows)
{
    const quint16 y = quint16(QDate::currentDate().year() + 1), m = 2;
    YksLeping u;
    as(m_a.get(), [&] { u = yksLeping(QStringLiteral("RP"), y, m, {4}); });
    const TBOID yksus = u.yksus, ohtu = u.ohtu, leping = u.leping, muudetav = u.itemid.back();
    Ref<IBOList> naeb;
    const TToolepinguKuuGraafik::Muutused* teada = nullptr;
    as(m_a.get(), [&] {
        naeb = OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(y, m, nullptr);
        LaeLepinguteKuuGraafikud(naeb, y, m);
        const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(leping)->GetGraafik(y, m);
        teada = supports<TToolepinguKuuGraafik>(kg.get())->TeadaMuutused();
    });
    ASSERT_NE(teada, nullptr);
    const qint64 enne = teada->alates;
    qint64 purske = 0;
    {
        fb::Database db;
        db.attach(m_file);
        wextest::exec(db, QStringLiteral("EXECUTE BLOCK AS DECLARE n INTEGER = 0; BEGIN WHILE (n < 3000) DO BEGIN "
                                         "INSERT INTO TAB_GrMuutus (UID, Tooleping, Kuupaev, Aeg) VALUES (GEN_ID(GEN_TAB_GrMuutus, 1), %1, "
                                         "'%2-%3-10', CURRENT_TIMESTAMP); n = n + 1; END END")
                              .arg(leping)
                              .arg(y)
                              .arg(m, 2, 10, QChar(u'0')));
        purske = wextest::scalar(db, QStringLiteral("SELECT MAX(Tx) FROM TAB_GrMuutus")).toLongLong();
    }
    as(m_b.get(), [&] {
        const Ref<IBOGraafikuItm> i = OPFService->Get<IBOGraafikuItm>(muudetav);
        i->SetVahetus(OPFService->Get<IBOVahetus>(ohtu));
        i->Save();
    });
    naebUuestiOhtut(naeb.get(), yksus, y, m);
    as(m_a.get(), [&] {
        const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(leping)->GetGraafik(y, m);
        const TToolepinguKuuGraafik::Muutused* parast = supports<TToolepinguKuuGraafik>(kg.get())->TeadaMuutused();
        ASSERT_NE(parast, nullptr);
        EXPECT_GT(parast->alates, enne);
        EXPECT_FALSE(parast->uus(purske));
        EXPECT_FALSE(LaeLepinguteKuuGraafikudUuesti(naeb, y, m));
    });
}
