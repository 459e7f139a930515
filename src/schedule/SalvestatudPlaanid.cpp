#include "schedule/SalvestatudPlaanid.h"

#include "domain/BOTooleping.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/ToolepinguKuuPlaan.h"

#include <QHash>

#include <algorithm>
#include <climits>
#include <set>

void LaeSalvestatudPlaanid(const std::vector<Ref<IKuuGraafikTooleping>>& kuud)
{
    std::vector<Ref<TBOToolepinguKuuPlaan>> plaanid;
    std::set<TBOID> idd;
    int esimene = INT_MAX, viimane = INT_MIN;
    for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
        auto* t = supports<TToolepinguKuuGraafik>(kg.get());
        // A month that has not learnt its plan state would read it here: the set load tells it first.
        if (!t || !t->PlaaniOlekTeada())
            continue;
        const Ref<TBOToolepinguKuuPlaan> p = supports<TBOToolepinguKuuPlaan>(kg->GetGraafikuPlaan().get());
        // A plan without a copy reads its items too (a planned-hours norm asks them for its absences' days).
        if (!p || p->KuuItemidLoetud() || p->Lepingud().empty())
            continue;
        plaanid.push_back(p);
        idd.insert(p->Lepingud().begin(), p->Lepingud().end());
        const int m = int(p->GetAasta()) * 12 + p->GetKuu() - 1;
        esimene = std::min(esimene, m);
        viimane = std::max(viimane, m);
    }
    if (plaanid.empty())
        return;
    const std::unique_ptr<IOPFWork> lugemine = opfService().BeginRead();
    // The month condition of a single month over the whole range, as the actual items' set load reads them.
    IOPFFilterBuilder* fb = opfService().GetFilterBuilder();
    const TDateTime alates = encodeDate(esimene / 12, esimene % 12 + 1, 1) - 7;
    const TDateTime kuni = encodeDate((viimane + 1) / 12, (viimane + 1) % 12 + 1, 1) + 1;
    const Ref<IBOList> items = LoeItemid(
        IBOGrPlaaniItm::iid(),
        QStringLiteral("(SELECT G.UID, G.Kuupaev, G.Vahetus, G.Tooleping, -1 AS Tegevusi, G.RDB$RECORD_VERSION AS Versioon FROM ")
            + opfService().IDSet(IBOTooleping::iid(), std::vector<TBOID>(idd.begin(), idd.end()))
            + QStringLiteral(" C JOIN TAB_PlaanGraafik G ON G.Tooleping = C.SetID WHERE G.Kuupaev BETWEEN ") + fb->DateToStr(alates)
            + QStringLiteral(" AND ") + fb->DateToStr(kuni) + QStringLiteral(") G"),
        QStringLiteral("UID"), QString(), QString(), false, true);
    QHash<TBOID, std::vector<Ref<IBOBase>>> lepingu;
    for (int k = 0; k < items->GetCount(); ++k)
        if (const Ref<IBOTooleping> l = supports<IBOGraafikuItm>(items->GetItem(k))->GetTooleping())
            lepingu[l->GetID()].push_back(items->GetItem(k));
    std::vector<Ref<IBOBase>> omad;
    for (const Ref<TBOToolepinguKuuPlaan>& p : plaanid) {
        omad.clear();
        for (TBOID id : p->Lepingud())
            if (const auto l = lepingu.constFind(id); l != lepingu.cend())
                for (const Ref<IBOBase>& bo : *l)
                    if (p->KuuItem(supports<IBOGraafikuItm>(bo).get()))
                        omad.push_back(bo);
        p->SeaKuuItemid(omad);
    }
}
