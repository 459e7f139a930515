#include "schedule/TootasRegistrites.h"

#include "domain/BOAllyksus.h"
#include "domain/BOOsakond.h"
#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <QHash>

#include <map>
#include <set>
#include <typeinfo>

namespace {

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
        QHash<TBOID, std::pair<std::set<TBOID>, std::set<TBOID>>> lepingu;
        for (const std::vector<QVariant>& r : opfService().SetRows(
                 IBOTooleping::iid(),
                 QStringLiteral("SELECT DISTINCT Tooleping, TooYksus, Osakond FROM ")
                     + opfService().IDSet(IBOTooleping::iid(), std::vector<TBOID>(idd.begin(), idd.end()))
                     + QStringLiteral(" C JOIN VIEW_Graafik_Calc ON Tooleping = C.SetID WHERE ") + graafikud.front()->KuuTingimus())) {
            auto& [yksused, osakonnad] = lepingu[r[0].toLongLong()];
            if (!r[1].isNull())
                yksused.insert(r[1].toLongLong());
            if (!r[2].isNull())
                osakonnad.insert(r[2].toLongLong());
        }
        for (TToolepinguKuuGraafik* t : graafikud) {
            std::set<TBOID> yksused, osakonnad;
            for (TBOID id : t->Lepingud())
                if (const auto l = lepingu.constFind(id); l != lepingu.cend()) {
                    yksused.insert(l->first.begin(), l->first.end());
                    osakonnad.insert(l->second.begin(), l->second.end());
                }
            t->SeaTootasRegistrites(registrid(IBOAllyksus::iid(), yksused, koik), registrid(IBOOsakond::iid(), osakonnad, koik));
        }
    }
    // Their rows in one batch a type, as a month's own read fills them.
    opfService().PrefetchBOs(koik, false);
}
