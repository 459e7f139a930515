/*
 * Looks up, compares and deletes business objects by type GUID and numeric ID, working through the
 * generic list and property interfaces so that callers need no concrete class.
 */
#include "opf/uBOUtils.h"

#include "opf/BOBaseImp.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"

Ref<IBOBase> LoadBOByID(const QUuid& type, TBOID id)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, true);
    list->Load(QStringLiteral("UID=%1").arg(id), QString(), false);
    return list->GetCount() == 1 ? list->GetItem(0) : Ref<IBOBase>();
}

bool GuidsAreEqual(const QUuid& a, const QUuid& b)
{
    return a == b;
}

bool IsSameBO(IBOBase* a, IBOBase* b)
{
    return a && b && a->GetBOGUID() == b->GetBOGUID() && a->GetID() == b->GetID();
}

bool OnErinevadVaartused(IBOBase* a, IBOBase* b)
{
    if (!a && !b)
        return false;
    if (!a || !b)
        return true;
    return a->GetID() != b->GetID();
}

std::vector<const PropInfo*> InitPropInfo(const QStringList& names, const QUuid& type)
{
    // Starts as all nullptr, so every early return still gives one entry per name, in the order of
    // names.
    std::vector<const PropInfo*> result(static_cast<size_t>(names.size()), nullptr);
    if (!OPFService)
        return result;
    // The object is created only to reach its class's property table.
    const Ref<IBOPersistent> bo = supports<IBOPersistent>(OPFService->CreateNewBO(type));
    if (!bo)
        return result;
    for (int i = 0; i < names.size(); ++i)
        result[static_cast<size_t>(i)] = bo->BOClass().properties.find(names[i]);
    return result;
}

void DeleteByBOID(IBOList* list, TBOID id)
{
    auto* editable = supports<IEditableBOList>(list);
    if (!editable)
        return;
    const int i = list->IndexOf(id);
    // IndexOf gives a negative number for an absent ID, and the list then stays as it is.
    if (i >= 0)
        editable->DeleteAt(i);
}
