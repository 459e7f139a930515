/*
 * Puts three cache kinds through the same add, look-up, delete, refresh and destroy steps and
 * compares reference counts and object state with a row of expected flags per kind. Each test gets
 * a new cache built from its row, and keeps its own Ref to the objects it adds, so a count of 2
 * means the cache holds one too and 1 means it has let go. Later tests cover what a single kind
 * does: emptying and cycle cutting in the hash cache, ID limits in the array cache.
 */
#include "opf/BOCache.h"

#include "opf/BOBaseImp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Raised by the constructor and lowered by the destructor of TTestBO. It is shared by all tests,
// so compare it with a value read at the start of a test, not with zero.
int g_alive = 0;

// A business object with one plain field and one reference, so that emptying shows and cycles can be built.
class TTestBO : public TBOBase {
    WEX_BO_CLASS(TTestBO)
public:
    TTestBO() { ++g_alive; }
    ~TTestBO() override { --g_alive; }

    QUuid GetBOGUID() override { return QUuid(QStringLiteral("{6A1F3C2E-0B7D-4E59-9C3A-2D8E5F1B7A40}")); }

    int value = 0;
    // A counted reference: two objects that point at each other stay alive after all outside
    // references are gone, until DoSetEmpty resets one of them.
    Ref<IBOBase> other;
    int emptied = 0;

protected:
    // Bringing value back to 0 lets a test tell an emptied object from an untouched one, which
    // still has 7 or whatever loadedBO was given.
    void DoSetEmpty() override
    {
        value = 0;
        other.reset();
        ++emptied;
    }
    void DoValidate() override {}
};

const BOClassInfo& TTestBO::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TTestBO"), &TBOBase::staticClass(),
                                  PropertyTable(&TBOBase::staticClass().properties, {}),
                                  [] { return Ref<TBOBase>(newBO<TTestBO>()); }};
    return info;
}

// A stored, loaded object: ID given, state boData, a value set.
Ref<TTestBO> loadedBO(TBOID id, int value = 7)
{
    auto bo = newBO<TTestBO>();
    bo->SetIDState(id, boData);
    // value is a plain member without a setter, so writing it after SetIDState leaves the state at
    // boData.
    bo->value = value;
    return bo;
}

enum class Kind { RBT, Arr, NOP };

std::unique_ptr<TBaseBOCache> makeCache(Kind kind)
{
    switch (kind) {
    case Kind::RBT:
        return std::make_unique<TRBTBOCache>();
    case Kind::Arr:
        // 14 slots make 0 to 13 the valid IDs. The table tests use no ID above 13, so a missing
        // object there is never due to the range.
        return std::make_unique<TArrBOCache>(14);
    case Kind::NOP:
        return std::make_unique<TNOPBOCache>();
    }
    // Reached only with a value outside the enum; the switch has a return for each kind.
    return nullptr;
}

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::RBT:
        return "RBT";
    case Kind::Arr:
        return "Arr";
    case Kind::NOP:
        return "NOP";
    }
    return "";
}

// --- the three caches over the same operations, each row with its expected results

struct CacheCase {
    Kind kind;
    bool keeps;              // GetBOFromCache finds an added object
    bool secondOfSameIdWins;  // a later Add of the same ID replaces the cached object
    bool delEmptiesToIdZero;  // DelBOFromCache leaves the removed object in boID with ID 0
    bool refreshes;           // RefreshCachedBOs empties cached objects to boID
    bool destroyEmpties;      // destruction leaves cached objects in boID with ID 0
};

class BOCacheTable : public ::testing::TestWithParam<CacheCase> {
protected:
    // GetParam() is already set when the fixture is constructed, so every test starts with an
    // empty cache of its row's kind.
    std::unique_ptr<TBaseBOCache> cache = makeCache(GetParam().kind);
};

TEST_P(BOCacheTable, AddAndGet)
{
    const auto& c = GetParam();
    auto bo = loadedBO(3);
    cache->AddBOToCache(bo);
    // One reference is the local bo, the second is the cache's.
    EXPECT_EQ(bo->refCount(), c.keeps ? 2 : 1);
    EXPECT_EQ(cache->GetBOFromCache(3).get(), c.keeps ? static_cast<IBOPersistent*>(bo.get()) : nullptr);
    EXPECT_FALSE(cache->GetBOFromCache(4));
    EXPECT_EQ(bo->GetState(), boData);  // caching touches nothing
    EXPECT_EQ(bo->value, 7);
    EXPECT_EQ(bo->refCount(), c.keeps ? 2 : 1);  // a lookup keeps no reference
}

TEST_P(BOCacheTable, SecondObjectOfTheSameId)
{
    const auto& c = GetParam();
    auto first = loadedBO(5, 1);
    auto second = loadedBO(5, 2);
    cache->AddBOToCache(first);
    cache->AddBOToCache(second);
    // With first and second both under ID 5, NOP gives null, RBT still gives first and Arr gives
    // second. The object that is not cached must be back at one reference, which the two counts
    // below check.
    IBOPersistent* expected = !c.keeps ? nullptr : c.secondOfSameIdWins ? second.get() : first.get();
    EXPECT_EQ(cache->GetBOFromCache(5).get(), expected);
    EXPECT_EQ(first->refCount(), expected == first.get() ? 2 : 1);
    EXPECT_EQ(second->refCount(), expected == second.get() ? 2 : 1);
}

TEST_P(BOCacheTable, DelBOFromCache)
{
    const auto& c = GetParam();
    auto bo = loadedBO(6);
    auto neighbour = loadedBO(7);
    cache->AddBOToCache(bo);
    cache->AddBOToCache(neighbour);
    cache->DelBOFromCache(bo);

    EXPECT_FALSE(cache->GetBOFromCache(6));
    EXPECT_EQ(bo->refCount(), 1);
    // RBT empties what it removes and clears its ID, while Arr only drops its reference and leaves
    // the object loaded with ID 6.
    EXPECT_EQ(bo->GetState(), c.delEmptiesToIdZero ? boID : boData);
    EXPECT_EQ(bo->GetID(), c.delEmptiesToIdZero ? 0 : 6);
    // The neighbour stays cached and untouched.
    EXPECT_EQ(cache->GetBOFromCache(7).get(), c.keeps ? neighbour.get() : nullptr);
    EXPECT_EQ(neighbour->GetState(), boData);
    EXPECT_EQ(neighbour->GetID(), 7);

    // Deleting an ID that is not cached does nothing.
    auto stranger = loadedBO(9);
    cache->DelBOFromCache(stranger);
    EXPECT_EQ(stranger->GetState(), boData);
    EXPECT_EQ(stranger->GetID(), 9);
    EXPECT_EQ(stranger->refCount(), 1);
    // Each kind must accept a null reference. There is no expectation here, so the test fails only
    // if the call throws or crashes.
    cache->DelBOFromCache(nullptr);
}

TEST_P(BOCacheTable, RefreshCachedBOsFallsBackToBoIdWithTheId)
{
    const auto& c = GetParam();
    const std::vector<TBOID> ids = {1, 2, 4, 8, 13};
    std::vector<Ref<TTestBO>> bos;
    for (TBOID id : ids) {
        bos.push_back(loadedBO(id, 100 + id));
        cache->AddBOToCache(bos.back());
    }
    // ids[1] is 2, so this object carries an unsaved change. A refresh discards it like the loaded
    // ones; a NOP cache never held it, so it stays boChanged.
    bos[1]->SetIDState(2, boChanged);
    auto uncached = loadedBO(3);

    cache->RefreshCachedBOs();

    for (size_t i = 0; i < ids.size(); ++i) {
        const auto& bo = bos[i];
        EXPECT_EQ(bo->GetID(), ids[i]);
        EXPECT_EQ(bo->GetState(), c.refreshes ? boID : (i == 1 ? boChanged : boData)) << ids[i];
        // Unlike a delete, a refresh keeps the ID and the cache entry and clears only the content:
        // ID 13 goes from value 113 to 0 and can be loaded again.
        EXPECT_EQ(bo->value, c.refreshes ? 0 : 100 + ids[i]) << ids[i];
        EXPECT_EQ(cache->GetBOFromCache(ids[i]).get(), c.keeps ? bo.get() : nullptr) << ids[i];
    }
    EXPECT_EQ(uncached->GetState(), boData);
    EXPECT_EQ(uncached->value, 7);
}

TEST_P(BOCacheTable, DestructionReleasesEveryObject)
{
    const auto& c = GetParam();
    const std::vector<TBOID> ids = {2, 5, 11};
    std::vector<Ref<TTestBO>> bos;
    for (TBOID id : ids) {
        bos.push_back(loadedBO(id));
        cache->AddBOToCache(bos.back());
    }
    // Destroys the cache while bos still holds the objects, so their state afterwards can be read.
    cache.reset();
    for (size_t i = 0; i < ids.size(); ++i) {
        EXPECT_EQ(bos[i]->refCount(), 1) << ids[i];
        EXPECT_EQ(bos[i]->GetState(), c.destroyEmpties ? boID : boData) << ids[i];
        EXPECT_EQ(bos[i]->GetID(), c.destroyEmpties ? 0 : ids[i]);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, BOCacheTable,
                         ::testing::Values(CacheCase{Kind::RBT, true, false, true, true, true},
                                           CacheCase{Kind::Arr, true, true, false, true, false},
                                           CacheCase{Kind::NOP, false, false, false, false, false}),
                         [](const auto& row) { return std::string(kindName(row.param.kind)); });

// --- the hash cache

TEST(TRBTBOCache, DelEmptiesTheCachedObjectOfThatIdEvenWhenAnotherIsGiven)
{
    TRBTBOCache cache;
    auto cached = loadedBO(12);
    // Same ID, different instance. The delete goes by ID, so the object the cache holds is emptied
    // and the one passed in stays as it was.
    auto copy = loadedBO(12);
    cache.AddBOToCache(cached);
    cache.DelBOFromCache(copy);
    EXPECT_FALSE(cache.GetBOFromCache(12));
    EXPECT_EQ(cached->GetState(), boID);
    EXPECT_EQ(cached->GetID(), 0);
    EXPECT_EQ(cached->refCount(), 1);
    EXPECT_EQ(copy->GetState(), boData);
    EXPECT_EQ(copy->GetID(), 12);
}

TEST(TRBTBOCache, ManyIdsAreFoundAndReleased)
{
    std::vector<Ref<TTestBO>> bos;
    {
        TRBTBOCache cache;
        // IDs run downwards, so bos[i] has ID 1000 - i: bos[0] is 1000 and bos[999] is 1.
        for (TBOID id = 1000; id >= 1; --id) {
            bos.push_back(loadedBO(id));
            cache.AddBOToCache(bos.back());
        }
        for (const auto& bo : bos)
            ASSERT_EQ(cache.GetBOFromCache(bo->GetID()).get(), bo.get());
        for (size_t i = 0; i < bos.size(); i += 2)
            cache.DelBOFromCache(bos[i]);
        // The ID is worked out from the index because the deleted objects, those at even i, now
        // report ID 0.
        for (size_t i = 0; i < bos.size(); ++i)
            ASSERT_EQ(cache.GetBOFromCache(static_cast<TBOID>(1000 - i)).get(), i % 2 ? bos[i].get() : nullptr);
    }
    for (const auto& bo : bos)
        EXPECT_EQ(bo->refCount(), 1);
}

TEST(TRBTBOCache, DestructionCutsCyclesThroughCachedObjects)
{
    const int before = g_alive;
    {
        // Declared before a and b and therefore destroyed after them. By then each object is held
        // by the cache and by the other object, and emptying has to break that ring.
        TRBTBOCache cache;
        auto a = loadedBO(1);
        auto b = loadedBO(2);
        a->other = b;  // a and b hold each other: only emptying frees them
        b->other = a;
        cache.AddBOToCache(a);
        cache.AddBOToCache(b);
    }
    EXPECT_EQ(g_alive, before);
}

// --- the array cache outside its IDs

struct OutOfRangeCase {
    int capacity;
    TBOID id;
};

class TArrBOCacheOutside : public ::testing::TestWithParam<OutOfRangeCase> {};

TEST_P(TArrBOCacheOutside, IdIsNotCached)
{
    const auto& c = GetParam();
    TArrBOCache cache(c.capacity);
    // A negative capacity counts as 0, so the row with -3 has no valid ID at all, not even 0.
    EXPECT_EQ(cache.capacity(), std::max(c.capacity, 0));
    auto bo = loadedBO(c.id);
    cache.AddBOToCache(bo);
    EXPECT_EQ(bo->refCount(), 1);
    EXPECT_FALSE(cache.GetBOFromCache(c.id));
    cache.DelBOFromCache(bo);
    cache.RefreshCachedBOs();
    EXPECT_EQ(bo->GetState(), boData);
    EXPECT_EQ(bo->GetID(), c.id);
}

INSTANTIATE_TEST_SUITE_P(Ids, TArrBOCacheOutside,
                         ::testing::Values(OutOfRangeCase{14, 14}, OutOfRangeCase{14, 15}, OutOfRangeCase{14, 1000},
                                           OutOfRangeCase{14, -1}, OutOfRangeCase{14, INT_MIN},
                                           OutOfRangeCase{14, INT_MAX}, OutOfRangeCase{0, 0},
                                           OutOfRangeCase{-3, 0}),
                         [](const auto& row) {
                             // Test names may not contain a minus sign, so it is spelled out: -3
                             // and 0 give "capacityminus3_id0". Widening to 64 bits comes before
                             // abs because the absolute value of INT_MIN does not fit an int.
                             const auto text = [](int v) {
                                 return (v < 0 ? "minus" : "") + std::to_string(std::abs(qint64(v)));
                             };
                             return "capacity" + text(row.param.capacity) + "_id" + text(row.param.id);
                         });

// The valid IDs are 0 to capacity - 1, here 0 to 13. ID 0 is an ordinary slot for the array cache.
TEST(TArrBOCache, EdgesOfItsRangeAreCached)
{
    TArrBOCache cache(14);
    auto zero = loadedBO(0);
    auto last = loadedBO(13);
    cache.AddBOToCache(zero);
    cache.AddBOToCache(last);
    EXPECT_EQ(cache.GetBOFromCache(0).get(), zero.get());
    EXPECT_EQ(cache.GetBOFromCache(13).get(), last.get());
    EXPECT_FALSE(cache.GetBOFromCache(14));
}

}  // namespace
