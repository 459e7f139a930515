#pragma once
// Identity caches: per business-object type, the one live object of each ID, so that every holder of the same
// row shares one object. A cache holds one reference to each cached object.
//
// A change here reaches every business object the data manager hands out: it comes with a test.

#include "opf/BOBase.h"

#include <QHash>

#include <vector>

class TBaseBOCache {
public:
    TBaseBOCache() = default;
    virtual ~TBaseBOCache() = default;
    TBaseBOCache(const TBaseBOCache&) = delete;
    TBaseBOCache& operator=(const TBaseBOCache&) = delete;

    // The cached object of the ID, or nil.
    virtual Ref<IBOPersistent> GetBOFromCache(TBOID id) = 0;
    virtual void AddBOToCache(IBOPersistent* bo) = 0;
    virtual void DelBOFromCache(IBOPersistent* bo) = 0;
    // Every cached object falls back to boID with its ID and reloads on its next read.
    virtual void RefreshCachedBOs() = 0;
    // Room for count more objects, made before a set of them is added.
    virtual void Reserve(qsizetype count) { Q_UNUSED(count); }
};

// The usual cache: a hash keyed by ID (a set load adds hundreds of thousands of objects: a node each and a
// walk down a tree for each cost more than the objects' own filling).
class TRBTBOCache : public TBaseBOCache {
public:
    TRBTBOCache();
    // Empties every cached object to ID 0 first, which also cuts reference cycles through cached objects.
    ~TRBTBOCache() override;

    Ref<IBOPersistent> GetBOFromCache(TBOID id) override;
    // An object whose ID is already cached is not stored.
    void AddBOToCache(IBOPersistent* bo) override;
    // Removes the cached object of bo's ID, which is emptied to boID with ID 0.
    void DelBOFromCache(IBOPersistent* bo) override;
    void RefreshCachedBOs() override;
    void Reserve(qsizetype count) override { m_objects.reserve(m_objects.size() + count); }

private:
    // The cached objects as they are now: what each is told may add to or drop from the cache.
    std::vector<Ref<IBOPersistent>> snapshot() const;

    QHash<TBOID, Ref<IBOPersistent>> m_objects;
};

// For command objects: nothing is cached, so every fetch makes a new object.
class TNOPBOCache : public TBaseBOCache {
public:
    Ref<IBOPersistent> GetBOFromCache(TBOID) override { return {}; }
    void AddBOToCache(IBOPersistent*) override {}
    void DelBOFromCache(IBOPersistent*) override {}
    void RefreshCachedBOs() override {}
};

// For a type with a small fixed set of IDs: one slot per ID 0..capacity-1. Other IDs are not cached.
class TArrBOCache : public TBaseBOCache {
public:
    // Capacity empty slots; destruction releases every slot.
    explicit TArrBOCache(int capacity);

    Ref<IBOPersistent> GetBOFromCache(TBOID id) override;
    void AddBOToCache(IBOPersistent* bo) override;
    // Empties the slot of bo's ID; the object itself is left as it is.
    void DelBOFromCache(IBOPersistent* bo) override;
    void RefreshCachedBOs() override;

    int capacity() const { return static_cast<int>(m_slots.size()); }

private:
    bool inRange(TBOID id) const { return id >= 0 && id < capacity(); }

    std::vector<Ref<IBOPersistent>> m_slots;
};
