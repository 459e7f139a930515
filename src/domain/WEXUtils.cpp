/*
 * Collects the distinct workloads, job titles and units from a list of contract versions. A null
 * list gives an empty result, and items that are not contract versions are passed over.
 */
#include "domain/WEXUtils.h"

#include "domain/BOTooleping.h"

#include <utility>

TCurrencyArray GetToolepinguteKoormused(IBOList* lepingud)
{
    TCurrencyArray koormused;
    for (int i = 0; lepingud && i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        if (leping && !koormused.contains(leping->GetKoormus()))
            koormused.append(leping->GetKoormus());
    }
    // Exchange sort: after pass i the largest remaining value stands at i. From 0.5, 1, 0.75 the
    // first pass makes 1, 0.5, 0.75 and the second 1, 0.75, 0.5.
    for (qsizetype i = 0; i < koormused.size(); ++i)
        for (qsizetype j = i + 1; j < koormused.size(); ++j)
            if (koormused[j] > koormused[i])
                std::swap(koormused[i], koormused[j]);
    return koormused;
}

namespace {

// The distinct references of the versions in order of first appearance.
template <class I>
Ref<IBOList> distinctRefs(IBOList* lepingud, Ref<I> (IBOTooleping::*get)())
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(I::iid(), true);
    for (int i = 0; lepingud && i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = supports<IBOTooleping>(lepingud->GetItem(i));
        const Ref<I> ref = leping ? (leping.get()->*get)() : Ref<I>();
        // Sameness goes by ID, so two objects with one ID count once and the first met stays.
        if (ref && list->IndexOf(ref->GetID()) < 0)
            list->Add(ref.get());
    }
    return Ref<IBOList>(list.get());
}

}  // namespace

Ref<IBOList> GetToolepinguteAmetid(IBOList* lepingud)
{
    return distinctRefs<IBOAmet>(lepingud, &IBOTooleping::GetAmet);
}

Ref<IBOList> GetToolepinguteAllyksused(IBOList* lepingud)
{
    return distinctRefs<IBOAllyksus>(lepingud, &IBOTooleping::GetAllyksys);
}
