// The hour exports by department and by unit over a unit's contracts: the units and departments each month
// worked in are read for all the contracts at once, so the files cost the same statements for a few
// contracts as for many, and each month is handed what it reads on its own.

#include "schedule/TracedItemFixture.h"

#include "domain/BOOsakond.h"
#include "schedule/BOLisatasu.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/TootasRegistrites.h"
#include "schedule/YHPSummad.h"
#include "shell/HourExports.h"

#include <gtest/gtest.h>

#include <functional>

using namespace wextest;

namespace {

QStringList& traced = tracedStatements();

class HourExportStatements : public TracedItemDb {
public:
    static constexpr quint16 Aasta = 2009, Kuu = 5;

    // Units of 3 and 12 contracts, half of them in a department of their own; every contract works two days
    // of May in its unit, every other one a third day in a second unit and department.
    static void SetUpTestSuite()
    {
        TracedItemDb::SetUpTestSuite();
        const Ref<IBOVahetus> v = vahetus(vhlToopaev, 8 * 60, 480);
        const Ref<IBOAllyksus> teine = allyksus(QStringLiteral("HES teine"));
        const Ref<IBOOsakond> teineOsak = osakond(QStringLiteral("HES teine"));
        for (int n : {3, 12}) {
            const QString k = QStringLiteral("HES%1").arg(n);
            const Ref<IBOAllyksus> u = allyksus(k);
            const Ref<IBOOsakond> o = osakond(k);
            for (int i = 0; i < n; ++i) {
                Ref<IBOTooleping> l = lepingUksuses(u, k + u'-' + QString::number(i));
                if (i % 2 == 0) {
                    l->SetOsakond(o);
                    l->Save();
                }
                for (int p : {4, 5})
                    item(l, v, d(Aasta, Kuu, p))->Save();
                if (i % 2 == 1) {
                    const Ref<IBOGraafikuItm> muu = item(l, v, d(Aasta, Kuu, 6));
                    const Ref<IBOTegevus> t = tegevus(muu, tlkVaikimisi, 0, 480);
                    t->SetAllyksus(teine);
                    t->SetOsakond(teineOsak);
                    muu->Save();
                }
            }
            yksused.push_back(u->GetID());
        }
    }

protected:
    static void unusta()
    {
        unustaTyybid({IBOGraafikuItm::iid(), IBOTegevus::iid(), IBOTooleping::iid(), IBOTooline::iid(), IBOAllyksus::iid(),
                      IBOOsakond::iid(), IBOVahetus::iid(), IBOVahetuseLiik::iid(), IBOTooHMeetod::iid(), IBOAmet::iid(),
                      IBOLisatasuItm::iid()});
    }

    static Ref<IBOList> lepingud(TBOID yksus) { return OPFService->Get<IBOAllyksus>(yksus)->GetToolepingud(Aasta, Kuu, nullptr); }

    inline static std::vector<TBOID> yksused;
};

struct Export {
    const char* name;
    std::function<std::optional<QStringList>(IBOList*)> lines;
};

const Export exports[] = {
    {"by department", [](IBOList* l) { return JaoskondadeTunnid(l, HourExportStatements::Aasta, HourExportStatements::Kuu, tsFloat); }},
    {"by unit", [](IBOList* l) { return AllyksusteTunnid(l, HourExportStatements::Aasta, HourExportStatements::Kuu); }},
};

TEST_F(HourExportStatements, AFileOfManyContractsCostsTheStatementsOfAFew)
{
    for (const Export& e : exports) {
        SCOPED_TRACE(e.name);
        e.lines(lepingud(yksused.front()).get());  // the run's own lookups, once a run
        QList<qsizetype> lauseid;
        QStringList tekstid;
        for (TBOID yksus : yksused) {
            unusta();
            const Ref<IBOList> l = lepingud(yksus);
            traced.clear();
            const std::optional<QStringList> read = e.lines(l.get());
            lauseid << traced.size();
            tekstid << traced.join(u'\n');
            ASSERT_TRUE(read);
            // Every contract has a line, or a line of its own and one per department.
            EXPECT_GE(read->size(), l->GetCount());
            EXPECT_TRUE(read->join(u'\n').contains(QStringLiteral("HES teine"))) << read->join(u'\n').toStdString();
        }
        EXPECT_EQ(lauseid[0], lauseid[1]) << tekstid[0].toStdString() << "\n--- more contracts:\n" << tekstid[1].toStdString();
    }
}

TEST_F(HourExportStatements, EachMonthIsHandedWhatItReadsOnItsOwn)
{
    for (TBOID yksus : yksused) {
        unusta();
        const Ref<IBOList> l = lepingud(yksus);
        LaeLepinguteKuuGraafikud(l, Aasta, Kuu);
        std::vector<Ref<IKuuGraafikTooleping>> kuud;
        std::vector<TBOID> lepinguIds;
        for (int i = 0; i < l->GetCount(); ++i) {
            kuud.push_back(l->itemAs<IBOTooleping>(i)->GetGraafik(Aasta, Kuu));
            lepinguIds.push_back(l->GetItem(i)->GetID());
        }
        LaeTootasRegistrites(kuud);
        traced.clear();
        QStringList koos;
        for (const Ref<IKuuGraafikTooleping>& kg : kuud)
            koos << idTekst(kg->GetTootasAllyksustes().get()) + u'/' + idTekst(kg->GetTootasOsakondades().get());
        EXPECT_EQ(traced, QStringList());
        kuud.clear();
        unusta();
        QStringList yksHaaval;
        for (TBOID id : lepinguIds) {
            const Ref<IKuuGraafikTooleping> kg = OPFService->Get<IBOTooleping>(id)->GetGraafik(Aasta, Kuu);
            yksHaaval << idTekst(kg->GetTootasAllyksustes().get()) + u'/' + idTekst(kg->GetTootasOsakondades().get());
        }
        EXPECT_EQ(koos, yksHaaval);
        EXPECT_TRUE(yksHaaval.join(u' ').contains(u'/')) << yksHaaval.join(u' ').toStdString();
    }
}

}  // namespace
