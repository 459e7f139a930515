/*
 * Gives a plan's items, activities and analytics codes their own types while leaving the behaviour
 * to the base classes of the actual schedule. The overrides choose which lists are made: an item
 * makes a list of planned activities, and a planned activity makes a list of its planned codes.
 * The two typed getters lead back up, from a code to its activity and from an activity to its
 * item, and give nil when the owner is of another type.
 */
#include "schedule/BOTLKuuPlaan.h"

const BOClassInfo& TBOGrPlaaniItm::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOGrPlaaniItm"), &TBOGraafikuItm::staticClass(),
                                  PropertyTable(&TBOGraafikuItm::staticClass().properties, {}),
                                  boFactory<TBOGrPlaaniItm>()};
    return info;
}

Ref<ITegevusteList> TBOGrPlaaniItm::makeTegevused(bool load)
{
    return Ref<ITegevusteList>(makeRef<TGraafikuItmTood>(this, load, TegevusteTyyp()).get());
}

const BOClassInfo& TBOGrPlaaniToo::staticClass()
{
    // The stored item of a planned activity is a planned item.
    static const BOClassInfo info{
        QStringLiteral("TBOGrPlaaniToo"), &TBOTegevus::staticClass(),
        PropertyTable(&TBOTegevus::staticClass().properties, {
            prop::reference("Graafik", &TBOGrPlaaniToo::GetGraafikPlaaniItm, &TBOGrPlaaniToo::SetGraafikPlaaniItm),
        }),
        boFactory<TBOGrPlaaniToo>()};
    return info;
}

Ref<IBOGrPlaaniItm> TBOGrPlaaniToo::GetGraafikPlaaniItm()
{
    return supports<IBOGrPlaaniItm>(GetGraafik());
}

void TBOGrPlaaniToo::SetGraafikPlaaniItm(IBOGrPlaaniItm* value)
{
    SetGraafik(value);
}

Ref<ITegevuseAnalyytikad> TBOGrPlaaniToo::makeAnalyytika()
{
    return Ref<ITegevuseAnalyytikad>(makeRef<TGrPlaaniAnalyytikaList>(this).get());
}

const BOClassInfo& TBOGrPlaaniAnalyytika::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOGrPlaaniAnalyytika"), &TBOGrAnalyytika::staticClass(),
                                  PropertyTable(&TBOGrAnalyytika::staticClass().properties, {}),
                                  boFactory<TBOGrPlaaniAnalyytika>()};
    return info;
}

Ref<IBOGrPlaaniToo> TBOGrPlaaniAnalyytika::GetPlaaniTegevus()
{
    return supports<IBOGrPlaaniToo>(GetOwner());
}

TGrPlaaniAnalyytikaList::TGrPlaaniAnalyytikaList(TBOBase* tegevus)
    : TBaseAnalyytikaList(tegevus, IBOGrPlaaniAnalyytika::iid())
{
    // An activity without an ID has no stored rows to look for, so its list starts empty and no
    // statement is run.
    if (tegevus && tegevus->id() != 0)
        Load(QStringLiteral("Tegevus = %1").arg(tegevus->id()), QString(), false);
}
