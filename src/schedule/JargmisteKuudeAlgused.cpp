#include "schedule/JargmisteKuudeAlgused.h"

#include "opf/uBOUtils.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/ToolepinguKuuGraafik.h"

void SeaJargmisteKuudeAlgused(const std::vector<Ref<IKuuGraafikTooleping>>& kuud,
                                     const QHash<TBOID, std::vector<Ref<IBOBase>>>& lepingu)
{
    std::vector<Ref<IBOBase>> aken;
    for (const Ref<IKuuGraafikTooleping>& kg : kuud) {
        auto* t = supports<TToolepinguKuuGraafik>(kg.get());
        if (!t || t->Lepingud().empty())
            continue;
        // The contract's own items: a version that starts on the month's first shows its previous version's
        // items in that month only. No item spans a week.
        const TDateTime jargmine = encodeDate(kg->GetAasta(), kg->GetKuu(), 1) + kg->GetPaevi();
        aken.clear();
        if (const auto omad = lepingu.constFind(t->Lepingud().front()); omad != lepingu.cend())
            for (const Ref<IBOBase>& bo : *omad)
                if (const TDateTime kuupaev = supports<IBOGraafikuItm>(bo)->GetKuupaev(); kuupaev >= jargmine - 7 && kuupaev <= jargmine)
                    aken.push_back(bo);
        t->SeaJargmiseKuuAken(aken);
    }
}
