#include "opf/BOCache.h"

#include "opf/cBinTree.h"

#include <algorithm>

namespace {

void setIDZero(RefCounted* item, void*)
{
    if (auto* bo = supports<IBOPersistent>(item))
        bo->SetID(0);
}

void refresh(RefCounted* item, void*)
{
    if (auto* bo = supports<IBOPersistent>(item))
        bo->Refresh();
}

}  // namespace

// --- TRBTBOCache

TRBTBOCache::TRBTBOCache() : m_tree(makeRef<TBinTree>(&CompareNodes)) {}

TRBTBOCache::~TRBTBOCache()
{
    m_tree->ForEach(nullptr, setIDZero);
}

Ref<IBOPersistent> TRBTBOCache::GetBOFromCache(TBOID id)
{
    return supports<IBOPersistent>(m_tree->FindItem(id));
}

void TRBTBOCache::AddBOToCache(IBOPersistent* bo)
{
    if (bo)
        m_tree->Add(bo->GetID(), bo);
}

void TRBTBOCache::DelBOFromCache(IBOPersistent* bo)
{
    if (!bo)
        return;
    // The removed object is the cached one of that ID, which need not be bo itself.
    const Ref<RefCounted> removed = m_tree->Remove(bo->GetID());
    setIDZero(removed.get(), nullptr);
}

void TRBTBOCache::RefreshCachedBOs()
{
    m_tree->ForEach(nullptr, refresh);
}

// --- TArrBOCache

TArrBOCache::TArrBOCache(int capacity) : m_slots(static_cast<size_t>(std::max(capacity, 0))) {}

Ref<IBOPersistent> TArrBOCache::GetBOFromCache(TBOID id)
{
    return inRange(id) ? m_slots[static_cast<size_t>(id)] : Ref<IBOPersistent>();
}

void TArrBOCache::AddBOToCache(IBOPersistent* bo)
{
    if (bo && inRange(bo->GetID()))
        m_slots[static_cast<size_t>(bo->GetID())] = bo;
}

void TArrBOCache::DelBOFromCache(IBOPersistent* bo)
{
    if (bo && inRange(bo->GetID()))
        m_slots[static_cast<size_t>(bo->GetID())].reset();
}

void TArrBOCache::RefreshCachedBOs()
{
    for (const auto& slot : m_slots)
        if (slot)
            slot->Refresh();
}
