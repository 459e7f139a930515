/*
 * Finds a department's contracts for a month and gives access to its month schedule.
 * GetToolepingud queries the database by date range and department, while GetVahetusePaev goes
 * through GetKuuGraafik and takes one shift's day from that schedule.
 */
#include "domain/BOOsakond.h"

#include "domain/BOTooleping.h"
#include "opf/OPFFilterBuilder.h"
#include "domain/BOVahetus.h"
#include "schedule/OmanikeKuuGraafikud.h"

const BOClassInfo& TBOOsakond::staticClass()
{
    static const BOClassInfo info{
        QStringLiteral("TBOOsakond"), &TBORegisterExt::staticClass(),
        PropertyTable(&TBORegisterExt::staticClass().properties, {}),
        boFactory<TBOOsakond>()};
    return info;
}

Ref<IBOList> TBOOsakond::GetToolepingud(quint16 aasta, quint16 kuu, IBOAmet* amet)
{
    IOPFFilterBuilder* fb = GetFilterBuilder();
    QString filter = fb->InDateRange(QStringLiteral("Alates"), QStringLiteral("Kuni"), kuuAlgus(aasta, kuu),
                                     kuuLopp(aasta, kuu))
                   + QStringLiteral("AND") + fb->SameBO(QStringLiteral("Osakond"), this);
    // Without a job title the filter stays at the department, so contracts of all titles are
    // returned.
    if (amet)
        filter += QStringLiteral("AND") + fb->SameBO(QStringLiteral("Amet"), amet);
    // Not lazy: a month schedule reads every contract, so they come with their columns in one statement.
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    list->Load(filter, QString(), true);
    return Ref<IBOList>(list.get());
}

Ref<IBOList> TBOOsakond::GetVahetusePaev(IBOBase* vahetus, quint16 aasta, quint16 kuu, quint16 paev)
{
    auto* v = supports<IBOVahetus>(vahetus);
    // An object that is not a shift gives a null list, not an empty one, and no schedule is
    // fetched for it.
    return v ? GetKuuGraafik(aasta, kuu)->GetGraafik(v, paev) : Ref<IBOList>();
}

Ref<IObjektiKuuGraafik> TBOOsakond::GetKuuGraafik(quint16 aasta, quint16 kuu)
{
    // The lambda captures the arguments by reference, so it is usable only while this call runs.
    return hoitudKuuGraafik(aasta, kuu, [&] { return Ref<IObjektiKuuGraafik>(TObjektiKuuGraafik::Create<TOsakonnaKuuGraafik>(aasta, kuu, this).get()); });
}
