// Continuing regime schedules in the database: where a contract stands in its regime, the contracts in scope,
// each overwrite code of the continuation, the shortenings it adds, and the request that carries them.

#include "schedule/BOGraafikuJatkamine.h"
#include "schedule/ItemFixture.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

class Continuation : public ItemDb {
protected:
    struct Setup {
        Ref<IBOTooleping> leping;
        Ref<IBOTyypgraafik> reziim;
        Ref<IBOVahetus> a, b, x;
    };

    // A contract composed Monday 25 to Friday 29 January 2010 from a Monday-to-Friday regime of days A and B
    // (A, B, A, B, A: Friday stands on day 1), with its own rows of February: shift X on Tuesday 2 and the
    // system shift 7 (sickness) on Wednesday 3.
    static Setup setup(const QString& key)
    {
        Setup s;
        s.leping = isik(key);
        s.a = vahetus(vhlToopaev, 480, 480);
        s.b = vahetus(vhlToopaev, 540, 420);
        s.x = vahetus(vhlToopaev, 600, 60);
        s.reziim = OPFService->CreateNew<IBOTyypgraafik>();
        s.reziim->SetName(QStringLiteral("Jätk ") + key);
        for (auto set : {&IBOTyypgraafik::SetMonday, &IBOTyypgraafik::SetTuesday, &IBOTyypgraafik::SetWednesday,
                         &IBOTyypgraafik::SetThursday, &IBOTyypgraafik::SetFriday})
            (s.reziim.get()->*set)(true);
        for (IBOVahetus* v : {s.a.get(), s.b.get()}) {
            Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
            p->SetGraafik(s.reziim);
            p->GetPaevaObj(0)->SetVahetus(v);
            s.reziim->GetTyypPaevad()->LisaPaev(p);
        }
        s.reziim->Save();
        const Ref<IBOGraafikuKoostamine> k = s.reziim->KoostaGraafik(1, d(2010, 1, 25), d(2010, 1, 29));
        k->LisaTooline(s.leping);
        k->Save();
        item(s.leping, s.x, d(2010, 2, 2))->Save();
        item(s.leping, OPFService->Get<IBOVahetus>(7), d(2010, 2, 3))->Save();
        return s;
    }

    // "day:shift" of the contract's rows of 1..5 February, shift as A, B, X or its ID.
    static QStringList paevad(const Setup& s)
    {
        QStringList result;
        for (const QString& r : rows(QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev) || ':' || Vahetus FROM TAB_Graafik "
                                                     "WHERE Tooleping=%1 AND Kuupaev BETWEEN '2010-02-01' AND '2010-02-05' ORDER BY Kuupaev")
                                      .arg(s.leping->GetID()))) {
            const QStringList p = r.split(u':');
            const TBOID v = p[1].toInt();
            result << p[0] + u':' + (v == s.a->GetID() ? QStringLiteral("A") : v == s.b->GetID() ? QStringLiteral("B")
                                     : v == s.x->GetID() ? QStringLiteral("X") : p[1]);
        }
        return result;
    }

    static Ref<IBOGraafikuJatkamine> jatkamine(const Setup& s, TGrOverwriteMode mode)
    {
        const Ref<TBOGraafikuJatkamine> j = TBOGraafikuJatkamine::Create(2010, 2);
        j->SetFilter({Ref<IBOBase>(s.leping->GetAllyksys().get())});
        j->SetOverwriteMode(mode);
        return Ref<IBOGraafikuJatkamine>(j.get());
    }
};

TEST_F(Continuation, ContractStandsOnItsLastComposedDay)
{
    const Setup s = setup(QStringLiteral("J0"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Graafik || ':' || LastDay || ':' || LastDate FROM GetTyypgraafikugaLepingud(%1, '2010-01-31') "
                                  "WHERE Leping=%2").arg(s.reziim->GetID()).arg(s.leping->GetID())),
              QStringList{QStringLiteral("%1:1:2010-01-29").arg(s.reziim->GetID())});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM GetTyypgraafikugaLepingud(%1, '2010-01-24') WHERE Leping=%2")
                         .arg(s.reziim->GetID()).arg(s.leping->GetID())),
              QStringLiteral("0"));
    // The same through the read-only list objects.
    const Ref<TTyypgraafikugaLepingud> list = makeRef<TTyypgraafikugaLepingud>(s.reziim, d(2010, 1, 31));
    ASSERT_EQ(list->GetCount(), 1);
    const Ref<IBOTyypgraafikugaLeping> rida = list->itemAs<IBOTyypgraafikugaLeping>(0);
    EXPECT_EQ(rida->GetTooleping()->GetID(), s.leping->GetID());
    EXPECT_EQ(rida->GetGrPaevaNr(), 1);
    EXPECT_EQ(rida->GetGrKuupaev(), d(2010, 1, 29));
    EXPECT_EQ(messageOf<EAppError>([&] { rida->Save(); }), QStringLiteral("Ei saa salvestada objekti TBOTyypgraafikugaLeping!"));
    EXPECT_EQ(column(QStringLiteral("SELECT Tooleping FROM ListTyypgraafikuLepingud(%1, '2010-01-01', '2010-01-31', NULL, NULL, NULL, NULL, NULL)")
                         .arg(s.reziim->GetID())),
              QStringList{QString::number(s.leping->GetID())});
    EXPECT_EQ(column(QStringLiteral("SELECT ToolepID FROM ListToolepingud('2010-02-01', '2010-02-28', %1, NULL, NULL, NULL, NULL)")
                         .arg(s.leping->GetAllyksys()->GetID())),
              QStringList{QString::number(s.leping->GetID())});
}

struct ModeCase {
    const char* name;
    TGrOverwriteMode mode;
    int code;
    QStringList expected;  // 1..5 February 2010; the cycle goes on B, A, B, A, B
};

class ContinuationMode : public Continuation, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ContinuationMode, ExistingRowsByCode)
{
    const ModeCase& c = GetParam();
    EXPECT_EQ(GrOverwriteModeCode(c.mode), c.code);
    const Setup s = setup(QStringLiteral("JM") + QString::number(c.code));
    const Ref<IBOGraafikuJatkamine> j = jatkamine(s, c.mode);
    j->Save();
    EXPECT_EQ(paevad(s), c.expected);
    // Only a contract that got rows is the request's worker.
    const bool tehti = c.mode != gomSkip;
    EXPECT_EQ(j->GetToolised()->GetCount(), tehti ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    , ContinuationMode,
    ::testing::Values(ModeCase{"New", gomNew, 0, {"1:B", "2:A", "3:B", "4:A", "5:B"}},
                      ModeCase{"Skip", gomSkip, 4, {"2:X", "3:7"}},
                      ModeCase{"PreferOld", gomPrefOld, 2, {"1:B", "2:X", "3:7", "4:A", "5:B"}},
                      ModeCase{"PreferNew", gomPrefNew, 1, {"1:B", "2:A", "3:B", "4:A", "5:B"}},
                      ModeCase{"PreferSystem", gomPrefSys, 3, {"1:B", "2:A", "3:7", "4:A", "5:B"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(Continuation, UnknownCodeIsRefused)
{
    EXPECT_TRUE(messageOf<EAppError>([] {
                    exec(QStringLiteral("SELECT * FROM JatkaTyypgraafikuid(NULL, NULL, NULL, NULL, NULL, NULL, '2010-02-01', '2010-02-28', 7)"));
                }).contains(QStringLiteral("Tundmatu ülekirjutamise viis: 7")));
}

TEST_F(Continuation, ShorteningsAreCheckedAndAddedToGeneratedDays)
{
    const Setup s = setup(QStringLiteral("JL"));
    const Ref<IBOGraafikuJatkamine> j = jatkamine(s, gomNew);
    j->LisaPyhadeLyhendus(d(2010, 2, 1), 60);
    j->LisaPyhadeLyhendus(d(2010, 2, 28), 60);
    j->LisaPyhadeLyhendus(d(2010, 2, 23), 120);
    EXPECT_EQ(messageOf<EAppError>([&] { j->LisaPyhadeLyhendus(d(2010, 1, 31), 60); }), QStringLiteral("Kuupäev väljaspool etteantud vahemikku!"));
    EXPECT_EQ(messageOf<EAppError>([&] { j->LisaPyhadeLyhendus(d(2010, 3, 1), 60); }), QStringLiteral("Kuupäev väljaspool etteantud vahemikku!"));
    EXPECT_EQ(messageOf<EAppError>([&] { j->LisaPyhadeLyhendus(d(2010, 2, 2), 0); }), QStringLiteral("Kestus peab olema määratud!"));
    ASSERT_EQ(j->GetPyhadeLyhendused().size(), 3u);
    // 23 February is the day before a public holiday.
    EXPECT_EQ(j->GetPyhadeLyhendused()[0].Liik, 2);
    EXPECT_EQ(j->GetPyhadeLyhendused()[2].Liik, 1);

    j->Save();
    // Monday 1 February got day B (09:00 for 420): the shortening sits at the shift's end.
    EXPECT_EQ(rows(QStringLiteral("SELECT t.Tegevus || ':' || t.AlgMin || ':' || t.Kestus FROM TAB_GrPaevaTood t "
                                  "JOIN TAB_Graafik g ON g.UID=t.Graafik WHERE g.Tooleping=%1 AND g.Kuupaev='2010-02-01'")
                       .arg(s.leping->GetID())),
              QStringList{QStringLiteral("2:360:60")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID=t.Graafik "
                                    "WHERE g.Tooleping=%1 AND g.Kuupaev='2010-02-23' AND t.Tegevus=1").arg(s.leping->GetID())),
              QStringLiteral("1"));
    // Again: one shortening per item.
    exec(QStringLiteral("EXECUTE PROCEDURE LisaGraafikusseTegevus(%1, 2, '2010-02-01', 0, 60, 5)").arg(s.leping->GetID()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood t JOIN TAB_Graafik g ON g.UID=t.Graafik "
                                    "WHERE g.Tooleping=%1 AND g.Kuupaev='2010-02-01'").arg(s.leping->GetID())),
              QStringLiteral("1"));
}

// Cancelled once the given number of steps were taken.
class StopAfter : public IProgressor {
public:
    explicit StopAfter(int steps) : m_left(steps) {}
    bool GetIsCancelled() const override { return m_left <= 0; }
    void SetInfoMsg(const QString& text) override { infos << text; }
    void Setup(int) override {}
    void StepIt() override { --m_left; }
    void JumpIt(int n) override { m_left -= n; }
    QStringList infos;

private:
    int m_left;
};

TEST_F(Continuation, ProgressorCancelLeavesTheMonthAsItWas)
{
    const Setup s = setup(QStringLiteral("JC"));
    const Ref<IBOGraafikuJatkamine> j = jatkamine(s, gomNew);
    StopAfter stop(1);
    j->SetProgressor(&stop);
    j->Save();
    EXPECT_EQ(paevad(s), (QStringList{QStringLiteral("2:X"), QStringLiteral("3:7")}));
    ASSERT_GE(stop.infos.size(), 3);
    EXPECT_EQ(stop.infos[0], QStringLiteral("Töölepingute loendamine..."));
    EXPECT_EQ(stop.infos[1], QStringLiteral("Graafikute genereerimine (1)"));
    EXPECT_EQ(stop.infos[2], s.leping->GetTooline()->GetTaisNimi());
}

// The database refuses a row the continuation writes (a rule of its own): the continuation fails with the
// database's text and the month stays as it was. A suite of its own: the continuation procedure, which writes
// the rows, is compiled after the rule exists (a procedure compiled before keeps the table's rules it met).
class ContinuationRefused : public Continuation {};

TEST_F(ContinuationRefused, ARowTheDatabaseRefusesFailsTheWholeContinuation)
{
    const Setup s = setup(QStringLiteral("JR"));
    const RefusedRows keeld(QStringLiteral("TAB_Graafik"),
                            QStringLiteral("NEW.Tooleping = %1 AND NEW.Kuupaev = '2010-02-04'").arg(s.leping->GetID()),
                            QStringLiteral("Keelatud jätk"));
    const Ref<IBOGraafikuJatkamine> j = jatkamine(s, gomNew);
    EXPECT_TRUE(messageOf<EAppError>([&] { j->Save(); }).contains(QStringLiteral("Keelatud jätk")));
    EXPECT_EQ(paevad(s), (QStringList{QStringLiteral("2:X"), QStringLiteral("3:7")}));
}

TEST_F(Continuation, FilterKeepsTheLastOfEachKind)
{
    const Ref<TBOGraafikuJatkamine> j = TBOGraafikuJatkamine::Create(2010, 2);
    const Ref<IBOTooleping> l = isik(QStringLiteral("JF"));
    const Ref<IBOOsakond> o = osakond(QStringLiteral("JF"));
    j->SetFilter({Ref<IBOBase>(o.get()), Ref<IBOBase>(l->GetAllyksys().get())});
    EXPECT_TRUE(j->GetOsakond() && j->GetAllyksus());
    j->SetFilter({Ref<IBOBase>(l->GetAllyksys().get()), Ref<IBOBase>(o.get())});
    EXPECT_TRUE(j->GetOsakond() && !j->GetAllyksus());
    j->SetFilter({Ref<IBOBase>(l.get())});
    EXPECT_TRUE(!j->GetOsakond() && !j->GetAllyksus() && !j->GetReziim() && !j->GetTeam() && !j->GetAmet());
}

}  // namespace
