/*
 * Keeps a link's activity as the link's owner, and fills an activity's list of links either with
 * its own query or from links that were read beforehand.
 */
#include "schedule/BOGrAnalyytika.h"

const BOClassInfo& TBOGrAnalyytika::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOGrAnalyytika"), &TBOAnalListItm::staticClass(),
        PropertyTable(&TBOAnalListItm::staticClass().properties, {
            prop::reference("Tegevus", &TBOGrAnalyytika::GetTegevus, &TBOGrAnalyytika::SetTegevus),
        }),
        boFactory<TBOGrAnalyytika>()};
    return info;
}

Ref<IBOTegevus> TBOGrAnalyytika::GetTegevus()
{
    // Null when the owner is not an activity.
    return supports<IBOTegevus>(GetOwner());
}

void TBOGrAnalyytika::SetTegevus(IBOTegevus* value)
{
    SetOwner(value);
}

TGrAnalyytikaList::TGrAnalyytikaList(TBOBase* tegevus) : TBaseAnalyytikaList(tegevus, IBOGrAnalyytika::iid())
{
    if (tegevus && tegevus->id() != 0)
        Load(filterOf(tegevus->id()), QString(), false);
}

TGrAnalyytikaList::TGrAnalyytikaList(TBOBase* tegevus, const std::vector<Ref<IBOBase>>& links)
    : TBaseAnalyytikaList(tegevus, IBOGrAnalyytika::iid())
{
    // The same filter, order and flag as Load gets in the other constructor, so a list filled from
    // ready links carries the same load texts.
    KeepLoadTexts(filterOf(tegevus->id()), QString(), false);
    for (const Ref<IBOBase>& link : links)
        Add(link);
}
