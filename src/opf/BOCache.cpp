/*
 * Keeps one live object per ID in two ways: a hash for open-ended IDs and a vector indexed by the
 * ID itself. Both file an object under what GetID returns at that moment, so an ID changed later
 * is not followed. On a second add for the same ID the hash keeps the first object, while the
 * array takes the newer one.
 */
#include "opf/BOCache.h"

#include <algorithm>

// --- TRBTBOCache

TRBTBOCache::TRBTBOCache() = default;

TRBTBOCache::~TRBTBOCache()
{
    for (const Ref<IBOPersistent>& bo : snapshot())
        bo->SetID(0);
}

std::vector<Ref<IBOPersistent>> TRBTBOCache::snapshot() const
{
    // Each copied Ref keeps its object alive through the caller's loop, even when the cache drops
    // it meanwhile.
    std::vector<Ref<IBOPersistent>> objects;
    objects.reserve(static_cast<size_t>(m_objects.size()));
    for (auto it = m_objects.cbegin(); it != m_objects.cend(); ++it)
        objects.push_back(it.value());
    return objects;
}

Ref<IBOPersistent> TRBTBOCache::GetBOFromCache(TBOID id)
{
    const auto it = m_objects.constFind(id);
    return it == m_objects.cend() ? Ref<IBOPersistent>() : it.value();
}

void TRBTBOCache::AddBOToCache(IBOPersistent* bo)
{
    if (!bo)
        return;
    // operator[] creates a null entry for a new ID, so a null slot means nothing was cached there.
    Ref<IBOPersistent>& slot = m_objects[bo->GetID()];
    if (!slot)
        slot = Ref<IBOPersistent>(bo);
}

void TRBTBOCache::DelBOFromCache(IBOPersistent* bo)
{
    if (!bo)
        return;
    // The removed object is the cached one of that ID, which need not be bo itself.
    const Ref<IBOPersistent> removed = m_objects.take(bo->GetID());
    if (removed)
        removed->SetID(0);
}

void TRBTBOCache::RefreshCachedBOs()
{
    for (const Ref<IBOPersistent>& bo : snapshot())
        bo->Refresh();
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
