#include "schedule/TootasRegistrites.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"

#include <QHash>

#include <array>
#include <map>
#include <set>
#include <typeinfo>

namespace {

// Units, departments, pay types and projects.
constexpr size_t Veerge = 4;

Ref<IBOList> registrid(const QUuid& tyyp, const std::set<TBOID>& idd, std::vector<Ref<IBOBase>>& koik)
{
    const Ref<TBaseBOList> list = makeRef<TBaseBOList>(tyyp, false);
    for (TBOID id : idd) {
        const Ref<IBOBase> bo = opfService().GetBO(tyyp, id);
        list->Add(bo.get());
        koik.push_back(bo);
    }
    return asList(list);
}

using TVeerud = std::array<std::set<TBOID>, Veerge>;

// A month handed its items by a set load finds them among its items and their activities, as the view's rows
// name them: an activity's own unit, department and project, else those of the item's contract version; an
// item without activities is one row of its contract's.
void kuuItemidest(TToolepinguKuuGraafik* t, TVeerud& veerud)
{
    auto lisa = [&veerud](size_t veerg, IBOBase* bo) {
        if (bo)
            veerud[veerg].insert(bo->GetID());
    };
    const Ref<IBOList> items = t->GetGraafik();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i));
        const Ref<IBOTooleping> l = item ? item->GetTooleping() : Ref<IBOTooleping>();
        if (!l)
            continue;
        const Ref<ITegevusteList> tood = item->GetTegevused();
        if (!tood || tood->GetCount() == 0) {
            lisa(0, l->GetAllyksys());
            lisa(1, l->GetOsakond());
            lisa(3, l->GetProjekt());
            continue;
        }
        for (int k = 0; k < tood->GetCount(); ++k) {
            const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetItem(k));
            if (!too)
                continue;
            const Ref<IBOAllyksus> yksus = too->GetAllyksus();
            lisa(0, yksus ? yksus.get() : l->GetAllyksys().get());
            const Ref<IBOOsakond> osakond = too->GetOsakond();
            lisa(1, osakond ? osakond.get() : l->GetOsakond().get());
            lisa(2, too->GetTasuliik());
            const Ref<IBOProjekt> projekt = too->GetProjekt();
            lisa(3, projekt ? projekt.get() : l->GetProjekt().get());
        }
    }
}

}  // namespace

void LaeTootasRegistrites(IBOList* lepingud, quint16 aasta, quint16 kuu, bool versioonid)
{
    std::vector<Ref<IKuuGraafikTooleping>> kuud;
    for (int i = 0; lepingud && i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        const Ref<IKuuGraafikTooleping> graafik = leping ? leping->GetGraafik(aasta, kuu) : nullptr;
        if (!graafik)
            continue;
        kuud.push_back(graafik);
        if (const Ref<IYHPSummad> summad = versioonid ? graafik->GetYHPSummad() : nullptr) {
            const int index = summad->GetKuuIndex(aasta, kuu);
            for (int v = 0; v < summad->GetKuuLepinguMuudatusi(index); ++v)
                kuud.push_back(summad->GetKuuLepinguMuudatus(index, v));
        }
    }
    LaeTootasRegistrites(kuud);
}

void LaeTootasRegistrites(const std::vector<Ref<IKuuGraafikTooleping>>& kuud)
{
    // The months by year and month: one condition each.
    std::map<int, std::vector<TToolepinguKuuGraafik*>> kuudeKaupa;
    for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
        auto* t = supports<TToolepinguKuuGraafik>(kg.get());
        if (t && typeid(*t) == typeid(TToolepinguKuuGraafik) && !t->TootasRegistritesAntud() && !t->Lepingud().empty())
            kuudeKaupa[int(kg->GetAasta()) * 12 + kg->GetKuu() - 1].push_back(t);
    }
    if (kuudeKaupa.empty())
        return;
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    std::vector<Ref<IBOBase>> koik;
    auto sea = [&koik](TToolepinguKuuGraafik* t, const TVeerud& veerud) {
        t->SeaTootasRegistrites(registrid(IBOAllyksus::iid(), veerud[0], koik), registrid(IBOOsakond::iid(), veerud[1], koik),
                                registrid(IBOTasuliik::iid(), veerud[2], koik), registrid(IBOProjekt::iid(), veerud[3], koik));
    };
    for (auto& [kuu, koikKuus] : kuudeKaupa) {
        // Months that hold their items find the objects there; the others in one statement a month of the year.
        std::vector<TToolepinguKuuGraafik*> graafikud;
        for (TToolepinguKuuGraafik* t : koikKuus) {
            if (!t->KuuItemidAntud()) {
                graafikud.push_back(t);
                continue;
            }
            TVeerud veerud;
            kuuItemidest(t, veerud);
            sea(t, veerud);
        }
        if (graafikud.empty())
            continue;
        std::set<TBOID> idd;
        for (TToolepinguKuuGraafik* t : graafikud)
            idd.insert(t->Lepingud().begin(), t->Lepingud().end());
        // The rows of the schedule view under each month's own condition, as the month reads them one by one.
        QHash<TBOID, TVeerud> lepingu;
        for (const std::vector<QVariant>& r : opfService().SetRows(
                 IBOTooleping::iid(),
                 QStringLiteral("SELECT DISTINCT Tooleping, TooYksus, Osakond, Tasuliik, Projekt FROM ")
                     + opfService().IDSet(IBOTooleping::iid(), std::vector<TBOID>(idd.begin(), idd.end()))
                     + QStringLiteral(" C JOIN VIEW_Graafik_Calc ON Tooleping = C.SetID WHERE ") + graafikud.front()->KuuTingimus())) {
            auto& veerud = lepingu[r[0].toLongLong()];
            for (size_t v = 0; v < Veerge; ++v)
                if (!r[v + 1].isNull())
                    veerud[v].insert(r[v + 1].toLongLong());
        }
        for (TToolepinguKuuGraafik* t : graafikud) {
            TVeerud veerud;
            for (TBOID id : t->Lepingud())
                if (const auto l = lepingu.constFind(id); l != lepingu.cend())
                    for (size_t v = 0; v < Veerge; ++v)
                        veerud[v].insert((*l)[v].begin(), (*l)[v].end());
            sea(t, veerud);
        }
    }
    // Their rows in one batch a type, as a month's own read fills them.
    opfService().PrefetchBOs(koik, false);
}
