#include "schedule/LepinguteKuuGraafikud.h"

#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <map>
#include <set>
#include <typeinfo>
#include <vector>

namespace {

// Month numbers (year * 12 + month - 1) of the contract's period that holds the month, then the month after.
std::pair<int, int> perioodiKuud(IBOTooleping* leping, quint16 aasta, quint16 kuu)
{
    int algus = int(aasta) * 12 + kuu - 1;
    const int pikkus = std::max(1, leping->GetYleHPeriood());
    if (leping->GetYleHPeriood() > 0) {
        int a = 0, k = 0, p = 0;
        decodeDate(PerioodiAlgkuu(leping, aasta, kuu), a, k, p);
        algus = a * 12 + k - 1;
    }
    return {algus, algus + pikkus};
}

// The months algus..lopp with the month asked for last. Months outside a contract's window share its one spare
// slot: asked last, the month the caller goes on to show is the one the contract keeps, and it does not read
// itself again row by row after the set load.
std::vector<int> KuudKysitudViimasena(int algus, int lopp, int kysitud)
{
    std::vector<int> kuud;
    for (int m = algus; m <= lopp; ++m)
        if (m != kysitud)
            kuud.push_back(m);
    kuud.push_back(kysitud);
    return kuud;
}

// The contracts of the set that have a row of the table under the condition, in one statement.
std::set<TBOID> lepingudTabelis(const QString& lepingud, const QString& tabel, const QString& tingimus)
{
    std::set<TBOID> leitud;
    const Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(
        IBOTooleping::iid(), lepingud + QStringLiteral(" C JOIN ") + tabel + QStringLiteral(" R ON R.Tooleping = C.SetID"),
        QStringLiteral("R.Tooleping"));
    list->Load(tingimus, QString(), true);
    for (int k = 0; k < list->GetCount(); ++k)
        leitud.insert(list->GetItem(k)->GetID());
    return leitud;
}

// The plan states of the months of the contracts that have an approved plan in the range, two statements a
// month (whose plan is approved, who saved a plan copy), so a unit whose plans are all approved does not ask
// month by month.
void SeaPlaaniOlekud(const QString& lepingud, const std::vector<Ref<IKuuGraafikTooleping>>& kuud,
                     const std::set<TBOID>& plaaniga)
{
    if (plaaniga.empty())
        return;
    std::map<int, std::vector<TToolepinguKuuGraafik*>> kuuti;  // month number -> its months of such contracts
    for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
        auto* t = supports<TToolepinguKuuGraafik>(kg.get());
        if (plaaniga.count(t->Lepingud().front()))
            kuuti[int(kg->GetAasta()) * 12 + kg->GetKuu() - 1].push_back(t);
    }
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    for (const auto& [nr, kuuKuud] : kuuti) {
        const quint16 aasta = quint16(nr / 12), kuu = quint16(nr % 12 + 1);
        const std::set<TBOID> kinnitatud = lepingudTabelis(
            lepingud, QStringLiteral("TAB_TLKuuPlaneering"),
            QStringLiteral("(R.PlaanKinnitatud='T')AND(R.Aasta=%1)AND(R.Kuu=%2)").arg(aasta).arg(kuu));
        std::set<TBOID> salvestatud;
        if (!kinnitatud.empty())
            salvestatud = lepingudTabelis(lepingud, QStringLiteral("TAB_PlaanGraafik"),
                                          QStringLiteral("(R.Kuupaev BETWEEN ") + fb->DateToStr(encodeDate(aasta, kuu, 1))
                                              + QStringLiteral(" AND ") + fb->DateToStr(encodeDate(aasta, kuu, daysInMonth(aasta, kuu)))
                                              + u')');
        for (TToolepinguKuuGraafik* t : kuuKuud) {
            const TBOID oma = t->Lepingud().front();
            t->SeaPlaaniOlek(kinnitatud.count(oma) > 0, salvestatud.count(oma) > 0);
        }
    }
}

}  // namespace

void LaeLepinguteKuuGraafikud(IBOList* lepingud, quint16 aasta, quint16 kuu)
{
    checkYearMonth(aasta, kuu);
    if (!lepingud)
        return;
    // One read-only transaction for the whole set: the contracts are a set of IDs in it that every read joins.
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    // A unit's list names its contracts: their rows in one read, not one each as their periods are asked.
    std::vector<Ref<IBOBase>> read;
    for (int i = 0; i < lepingud->GetCount(); ++i)
        read.push_back(lepingud->GetItem(i));
    opfService().PrefetchBOs(read);
    LaeKuuLisatasud(lepingud, aasta, kuu);
    // The months that have not read their items yet, and the contract versions those items belong to.
    std::vector<Ref<IKuuGraafikTooleping>> kuud;
    std::set<TBOID> ids;
    int esimene = INT_MAX, viimane = INT_MIN;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        if (!leping)
            continue;
        const auto [algus, lopp] = perioodiKuud(leping.get(), aasta, kuu);
        for (const int m : KuudKysitudViimasena(algus, lopp, int(aasta) * 12 + kuu - 1)) {
            const Ref<IKuuGraafikTooleping> kg = leping->GetGraafik(quint16(m / 12), quint16(m % 12 + 1));
            auto* t = supports<TToolepinguKuuGraafik>(kg.get());
            // Plan months and the like read other rows.
            if (!t || typeid(*t) != typeid(TToolepinguKuuGraafik) || t->KuuItemidLoetud() || t->Lepingud().empty())
                continue;
            ids.insert(t->Lepingud().begin(), t->Lepingud().end());
            kuud.push_back(kg);
            esimene = std::min(esimene, m);
            viimane = std::max(viimane, m);
        }
    }
    if (kuud.empty())
        return;
    // The month condition of a single month over the whole range: items dated up to a week before the
    // first month (none spans longer) to the day after the last.
    const TDateTime alates = encodeDate(esimene / 12, esimene % 12 + 1, 1) - 7;
    const TDateTime kuni = encodeDate((viimane + 1) / 12, (viimane + 1) % 12 + 1, 1) + 1;
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    const QString aeg = QStringLiteral("Kuupaev BETWEEN ") + fb->DateToStr(alates) + QStringLiteral(" AND ") + fb->DateToStr(kuni);
    QHash<TBOID, std::vector<Ref<IBOBase>>> lepingu;
    const QString koik = opfService().IDSet(IBOTooleping::iid(), std::vector<TBOID>(ids.begin(), ids.end()));
    // The contracts' rows of the range off the index on contract and date; every item reads its activities.
    const Ref<IBOList> items = LoeItemid(
        IBOGraafikuItm::iid(),
        QStringLiteral("(SELECT G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, -1 AS Tegevusi, G.RDB$RECORD_VERSION AS Versioon FROM ")
            + koik + QStringLiteral(" C JOIN TAB_Graafik G ON G.Tooleping = C.SetID WHERE G.") + aeg + QStringLiteral(") G"),
        QStringLiteral("UID"), QString(), QString(), false, true);
    for (int k = 0; k < items->GetCount(); ++k) {
        const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(k));
        if (const Ref<IBOTooleping> l = item->GetTooleping())
            lepingu[l->GetID()].push_back(items->GetItem(k));
    }
    // Items made from regimes are rare: the contracts that have any in the range read their months' regime
    // themselves, the others learn that they have none. Approved plans likewise, but their states are read
    // per month of the range below (SeaPlaaniOlekud).
    const TDateTime esimeneKuu = encodeDate(esimene / 12, esimene % 12 + 1, 1);
    const QString kuuAeg = QStringLiteral("(R.Kuupaev BETWEEN ") + fb->DateToStr(esimeneKuu) + QStringLiteral(" AND ")
                         + fb->DateToStr(kuni - 2) + u')';
    const std::set<TBOID> plaaniga = lepingudTabelis(koik, QStringLiteral("TAB_TLKuuPlaneering"),
                                                     QStringLiteral("(R.PlaanKinnitatud='T')AND(R.Aasta*12+R.Kuu-1 BETWEEN %1 AND %2)")
                                                         .arg(esimene)
                                                         .arg(viimane));
    const std::set<TBOID> reziimiga =
        lepingudTabelis(koik, QStringLiteral("TAB_Graafik"), QStringLiteral("(R.Mustand IS NOT NULL)AND") + kuuAeg);
    // The stored norms of the fixed-month contracts, when there are any among them.
    std::vector<TBOID> fix;
    for (const Ref<IKuuGraafikTooleping>& kg : kuud)
        if (kg->GetTooleping()->GetNormHLiik() == nhlFixKuu)
            fix.push_back(kg->GetTooleping()->GetID());
    std::sort(fix.begin(), fix.end());
    fix.erase(std::unique(fix.begin(), fix.end()), fix.end());
    QHash<QPair<TBOID, int>, qint32> normid;
    if (!fix.empty()) {
        const Ref<IBOList> list = LoeKuuNormid(QStringLiteral("([Tooleping] IN ") + opfService().IDSet(IBOTooleping::iid(), fix)
                                                   + QStringLiteral(")AND"),
                                               esimene, viimane);
        for (int k = 0; k < list->GetCount(); ++k) {
            const Ref<IBOToolepinguKuuNormH> n = list->itemAs<IBOToolepinguKuuNormH>(k);
            if (const Ref<IBOTooleping> l = n->GetTooleping())
                normid.insert({l->GetID(), int(n->GetAasta()) * 12 + n->GetKuu() - 1}, n->GetNormH());
        }
    }
    std::vector<Ref<IBOBase>> omad;
    for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
        auto* t = supports<TToolepinguKuuGraafik>(kg.get());
        const TBOID oma = t->Lepingud().front();
        if (kg->GetTooleping()->GetNormHLiik() == nhlFixKuu)
            t->SeaKuuNormH(normid.value({oma, int(kg->GetAasta()) * 12 + kg->GetKuu() - 1}, -1));
        if (!plaaniga.count(oma))
            t->SeaPlaanita();
        if (!reziimiga.count(oma))
            t->SeaReziimita();
        omad.clear();
        for (TBOID id : t->Lepingud())
            for (const Ref<IBOBase>& bo : lepingu.value(id))
                if (t->KuuItem(supports<IBOGraafikuItm>(bo).get()))
                    omad.push_back(bo);
        t->SeaKuuItemid(omad);
    }
    SeaPlaaniOlekud(koik, kuud, plaaniga);
}
