#include "schedule/TootasRegistrites.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/ToolepinguKuuGraafik.h"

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

}  // namespace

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
    for (const auto& [kuu, graafikud] : kuudeKaupa) {
        std::set<TBOID> idd;
        for (TToolepinguKuuGraafik* t : graafikud)
            idd.insert(t->Lepingud().begin(), t->Lepingud().end());
        // The rows of the schedule view under each month's own condition, as the month reads them one by one.
        QHash<TBOID, std::array<std::set<TBOID>, Veerge>> lepingu;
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
            std::array<std::set<TBOID>, Veerge> veerud;
            for (TBOID id : t->Lepingud())
                if (const auto l = lepingu.constFind(id); l != lepingu.cend())
                    for (size_t v = 0; v < Veerge; ++v)
                        veerud[v].insert((*l)[v].begin(), (*l)[v].end());
            t->SeaTootasRegistrites(registrid(IBOAllyksus::iid(), veerud[0], koik), registrid(IBOOsakond::iid(), veerud[1], koik),
                                    registrid(IBOTasuliik::iid(), veerud[2], koik), registrid(IBOProjekt::iid(), veerud[3], koik));
        }
    }
    // Their rows in one batch a type, as a month's own read fills them.
    opfService().PrefetchBOs(koik, false);
}
