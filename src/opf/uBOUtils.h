#pragma once
// Small helpers over business objects and lists.

#include "opf/BOBase.h"
#include "opf/BOProperty.h"

#include <QStringList>

class IBOList;

// The object of the type with the ID, read through a list filtered on "UID=<ID>"; nil unless exactly one.
Ref<IBOBase> LoadBOByID(const QUuid& type, TBOID id);
bool GuidsAreEqual(const QUuid& a, const QUuid& b);
// The object's ID, 0 for none.
inline TBOID idOf(IBOBase* bo)
{
    return bo ? bo->GetID() : 0;
}
// Both given, same type GUID, same ID.
bool IsSameBO(IBOBase* a, IBOBase* b);
// Exactly one given, or both with different IDs (types are not compared).
bool OnErinevadVaartused(IBOBase* a, IBOBase* b);
// The property information of each name on the type's class (nullptr where it publishes none).
std::vector<const PropInfo*> InitPropInfo(const QStringList& names, const QUuid& type);
// Deletes the item with the ID (searching from the end) through the list's IEditableBOList.
void DeleteByBOID(IBOList* list, TBOID id);
