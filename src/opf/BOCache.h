#pragma once
// Identity caches: per business-object type, the one live object of each ID, so that every holder of the same
// row shares one object. A cache holds one reference to each cached object.
//
// A change here reaches every business object the data manager hands out: it comes with a test.

#include "opf/BOBase.h"

#include <vector>

class IBalancedBinaryTree;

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
};

// The usual cache: a balanced tree keyed by ID.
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

private:
    Ref<IBalancedBinaryTree> m_tree;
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
