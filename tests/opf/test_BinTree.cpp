/*
 * Tests the balanced tree TBinTree, which stores reference-counted items under int keys, for
 * lookup, order, balance and reference counts. Small helpers build numbered items and read them
 * back as int vectors, so that the tree's contents can be compared with a plain sorted list.
 * checkInvariant() is the health check used throughout: it returns the height, 0 for an empty
 * tree, and the tests take a negative result as a broken tree. Fixed insertion orders and single
 * removals come first, then ownership and special cases, and last long random runs that compare
 * the tree's answers with a std::map.
 */
#include "opf/cBinTree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

// The value is the key in most tests; where the two differ, it tells which of several items the
// tree has kept.
class Item : public RefCounted {
public:
    explicit Item(int v) : value(v) {}
    int value;
};

Ref<Item> item(int v)
{
    return makeRef<Item>(v);
}

// The keys in ForEach order, read back from the items (each test item carries its key).
std::vector<int> visit(TBinTree& tree)
{
    std::vector<int> out;
    // The lambda captures nothing: the result vector travels through the void argument that
    // ForEach hands back with each item. The item is dereferenced unchecked, so visit() must not
    // be used on a tree that holds nil items.
    tree.ForEach(&out, [](RefCounted* it, void* arg) {
        static_cast<std::vector<int>*>(arg)->push_back(static_cast<Item*>(it)->value);
    });
    return out;
}

// Gives the order expected from ForEach under the default comparison, which puts larger keys
// first.
std::vector<int> descending(std::vector<int> keys)
{
    std::sort(keys.begin(), keys.end(), std::greater<int>());
    return keys;
}

// A nil result becomes INT_MIN, so a missing item shows as a failed comparison instead of a nil
// dereference. The items compared through this helper hold small positive numbers, so the two
// cannot be confused.
int valueOf(const Ref<RefCounted>& r)
{
    return r ? static_cast<Item*>(r.get())->value : INT_MIN;
}

// The most an AVL tree of n nodes can be high.
int maxAvlHeight(size_t n)
{
    // Height counts nodes, so a single node has height 1: 1.4405 * log2(3) - 0.3277 is about 1.96,
    // and floor makes it 1. For 1000 nodes the limit comes to 14.
    return static_cast<int>(std::floor(1.4405 * std::log2(static_cast<double>(n) + 2) - 0.3277));
}

TEST(CompareNodes, SignOnlyAndNoOverflowAtTheEnds)
{
    EXPECT_EQ(CompareNodes(5, 5), 0);
    EXPECT_EQ(CompareNodes(6, 5), 1);
    EXPECT_EQ(CompareNodes(4, 5), -1);
    // A comparison done by subtraction would fail here, since INT_MAX - INT_MIN does not fit an
    // int and signed overflow is undefined.
    EXPECT_EQ(CompareNodes(INT_MAX, INT_MIN), 1);
    EXPECT_EQ(CompareNodes(INT_MIN, INT_MAX), -1);
}

// --- insertion orders that unbalance a plain binary tree

struct OrderCase {
    // Becomes part of the test name, so it must be unique and made of letters, digits and
    // underscores, as googletest requires.
    const char* name;
    std::vector<int> keys;
};

std::vector<int> ascending1000()
{
    std::vector<int> k;
    for (int i = 1; i <= 1000; ++i)
        k.push_back(i);
    return k;
}

std::vector<int> descending1000()
{
    std::vector<int> k;
    for (int i = 1000; i >= 1; --i)
        k.push_back(i);
    return k;
}

std::vector<int> zigzag1000()  // 1, 1000, 2, 999, ...: every insert lands at an inner edge
{
    std::vector<int> k;
    for (int i = 1, j = 1000; i <= j; ++i, --j) {
        k.push_back(i);
        // Guards against an odd number of keys, where both ends would meet on one key and push it
        // twice. From 1 to 1000 the last pair is 500 and 501, so the ends pass without meeting.
        if (i != j)
            k.push_back(j);
    }
    return k;
}

class TreeInsertOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(TreeInsertOrder, StaysBalancedAndEveryKeyIsFound)
{
    TBinTree tree;
    const auto& keys = GetParam().keys;
    for (size_t i = 0; i < keys.size(); ++i) {
        EXPECT_FALSE(tree.Add(keys[i], item(keys[i])));
        // Checking after each insertion makes a failure name the key that broke the tree. At this
        // point the tree holds i + 1 keys, which sets the height limit below.
        const int height = tree.checkInvariant();
        ASSERT_GE(height, 0) << "after inserting " << keys[i];
        ASSERT_LE(height, maxAvlHeight(i + 1)) << "after inserting " << keys[i];
    }
    for (int k : keys)
        EXPECT_EQ(valueOf(tree.FindItem(k)), k);
    // These are the nearest keys outside the range at either end.
    EXPECT_FALSE(tree.FindItem(0));
    EXPECT_FALSE(tree.FindItem(1001));
    EXPECT_EQ(visit(tree), descending(keys));
}

INSTANTIATE_TEST_SUITE_P(Orders, TreeInsertOrder,
                         ::testing::Values(OrderCase{"ascending", ascending1000()},
                                           OrderCase{"descending", descending1000()},
                                           OrderCase{"zigzag", zigzag1000()}),
                         [](const auto& row) { return std::string(row.param.name); });

// --- removal from a full tree of 1..15: leaves, one-child nodes and two-child nodes alike

class TreeRemoveEach : public ::testing::TestWithParam<int> {};

TEST_P(TreeRemoveEach, KeepsOrderAndBalance)
{
    TBinTree tree;
    std::vector<int> keys;
    for (int k = 1; k <= 15; ++k) {
        tree.Add(k, item(k));
        keys.push_back(k);
    }
    // Four levels hold at most 15 nodes, so 15 keys at height 4 can only form the full tree. In it
    // the odd keys are leaves and the even keys have two children.
    ASSERT_EQ(tree.checkInvariant(), 4);  // complete tree: the root 8 and every inner node have two children

    const int victim = GetParam();
    EXPECT_EQ(valueOf(tree.Remove(victim)), victim);
    keys.erase(std::find(keys.begin(), keys.end(), victim));

    EXPECT_GE(tree.checkInvariant(), 0);
    EXPECT_EQ(visit(tree), descending(keys));
    EXPECT_FALSE(tree.FindItem(victim));
    for (int k : keys)
        EXPECT_EQ(valueOf(tree.FindItem(k)), k);
}

// Range leaves out its end, so the victims are 1 to 15, each removed from a fresh tree.
INSTANTIATE_TEST_SUITE_P(Keys, TreeRemoveEach, ::testing::Range(1, 16));

TEST(TBinTree, RemovingTwoChildNodesRepeatedlyKeepsDescendingOrder)
{
    TBinTree tree;
    std::vector<int> keys;
    for (int k = 1; k <= 63; ++k) {
        tree.Add(k * 10, item(k * 10));
        keys.push_back(k * 10);
    }
    // The middle key sits high in the tree, mostly with two children: removing it again and again walks the
    // replacement path at every depth.
    while (keys.size() > 2) {
        // With 63 keys the index is 31 and the key 320; with 62 it is 31 again, but now 330,
        // because 320 has left the vector. keys has to shrink along with the tree, or the next
        // middle could be a key that is already gone.
        const int middle = keys[keys.size() / 2];
        EXPECT_EQ(valueOf(tree.Remove(middle)), middle);
        keys.erase(std::find(keys.begin(), keys.end(), middle));
        ASSERT_GE(tree.checkInvariant(), 0);
        ASSERT_EQ(visit(tree), descending(keys));
    }
}

TEST(TBinTree, RemoveOfAnAbsentKeyReturnsNilAndChangesNothing)
{
    TBinTree tree;
    EXPECT_FALSE(tree.Remove(7));  // empty tree

    std::vector<Ref<Item>> items;
    for (int k : {50, 20, 80, 10, 30, 70, 90, 25}) {
        items.push_back(item(k));
        tree.Add(k, items.back());
    }
    const int height = tree.checkInvariant();
    const auto before = visit(tree);
    // The absent keys lie below, between and above the stored ones, so the search runs out at
    // different places in the tree.
    for (int absent : {0, 15, 26, 55, 100, INT_MIN, INT_MAX})
        EXPECT_FALSE(tree.Remove(absent)) << absent;
    EXPECT_EQ(tree.checkInvariant(), height);
    EXPECT_EQ(visit(tree), before);
    // One reference belongs to items and one to the tree; a failed Remove must change neither.
    for (const auto& it : items)
        EXPECT_EQ(it->refCount(), 2) << it->value;
}

TEST(TBinTree, AddOfAnExistingKeyReturnsTrueAndKeepsTheFirstItem)
{
    TBinTree tree;
    auto first = item(1);
    auto second = item(2);
    EXPECT_FALSE(tree.Add(42, first));
    EXPECT_TRUE(tree.Add(42, second));
    EXPECT_EQ(tree.FindItem(42).get(), first.get());
    EXPECT_EQ(first->refCount(), 2);
    EXPECT_EQ(second->refCount(), 1);  // not stored, no reference kept
    // The items hold 1 and 2 rather than the key 42, so the 1 read back proves that the first one
    // stayed.
    EXPECT_EQ(visit(tree), std::vector<int>{1});
}

TEST(TBinTree, HoldsOneReferencePerItemAndReleasesIt)
{
    std::vector<Ref<Item>> items;
    for (int k = 0; k < 20; ++k)
        items.push_back(item(k));
    {
        auto tree = makeRef<TBinTree>();
        for (const auto& it : items)
            tree->Add(it->value, it);
        for (const auto& it : items)
            EXPECT_EQ(it->refCount(), 2);

        {
            Ref<RefCounted> found = tree->FindItem(5);
            EXPECT_EQ(items[5]->refCount(), 3);
        }
        EXPECT_EQ(items[5]->refCount(), 2);  // a lookup keeps nothing

        Ref<RefCounted> removed = tree->Remove(7);
        EXPECT_EQ(removed.get(), items[7].get());
        EXPECT_EQ(items[7]->refCount(), 2);  // the caller now holds the tree's reference
        removed.reset();
        EXPECT_EQ(items[7]->refCount(), 1);

        // Inner nodes take their replacement's item over: still one reference each.
        for (int k = 8; k <= 12; ++k)
            EXPECT_EQ(valueOf(tree->Remove(k)), k);
        // Key 7 was removed by itself and 8 to 12 in the loop, so those six are down to the
        // reference in items.
        for (const auto& it : items)
            EXPECT_EQ(it->refCount(), it->value >= 7 && it->value <= 12 ? 1 : 2) << it->value;

        tree->Clear();
        for (const auto& it : items)
            EXPECT_EQ(it->refCount(), 1) << it->value;
        EXPECT_EQ(tree->checkInvariant(), 0);

        // Usable after Clear; destruction releases what is left.
        for (const auto& it : items)
            tree->Add(it->value, it);
    }
    for (const auto& it : items)
        EXPECT_EQ(it->refCount(), 1) << it->value;
}

TEST(TBinTree, ItemsAreDestroyedWhenTheTreeDropsTheLastReference)
{
    static int alive = 0;
    struct Counted : RefCounted {
        Counted() { ++alive; }
        ~Counted() override { --alive; }
    };
    {
        TBinTree tree;
        // The test keeps no Ref of its own, so the tree holds the last reference and an item must
        // die as soon as the tree lets go of it.
        for (int k = 0; k < 10; ++k)
            tree.Add(k, new Counted);
        EXPECT_EQ(alive, 10);
        // The returned Ref is a temporary that ends with this statement, so the item is already
        // destroyed when the count is read.
        tree.Remove(3);
        EXPECT_EQ(alive, 9);
    }
    EXPECT_EQ(alive, 0);
}

TEST(TBinTree, ForEachPassesTheArgumentAndFollowsTheCompareCallback)
{
    // The reversed comparison sends smaller keys to the first child: ForEach runs ascending.
    TBinTree tree([](qint32 searched, qint32 nodeKey) { return -CompareNodes(searched, nodeKey); });
    for (int k : {5, 3, 8, 1, 4, 7, 9, 2, 6})
        tree.Add(k, item(k));
    EXPECT_GE(tree.checkInvariant(), 0);
    EXPECT_EQ(visit(tree), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    // Key 5 is the root here and has two children, so a replacement must come up from below
    // without disturbing the ascending order.
    EXPECT_EQ(valueOf(tree.Remove(5)), 5);
    EXPECT_EQ(visit(tree), (std::vector<int>{1, 2, 3, 4, 6, 7, 8, 9}));
}

TEST(TBinTree, NilItemsAndEmptyTree)
{
    TBinTree tree;
    EXPECT_FALSE(tree.FindItem(0));
    EXPECT_EQ(tree.checkInvariant(), 0);
    int calls = 0;
    tree.ForEach(&calls, [](RefCounted*, void* arg) { ++*static_cast<int*>(arg); });
    EXPECT_EQ(calls, 0);
    tree.Clear();

    EXPECT_FALSE(tree.Add(1, nullptr));
    EXPECT_TRUE(tree.Add(1, item(1)));  // the key is taken even by a nil item
    // FindItem and Remove give nil both for an absent key and for a nil item; of the calls here,
    // only the result of Add tells the two apart.
    EXPECT_FALSE(tree.FindItem(1));
    EXPECT_FALSE(tree.Remove(1));
    // Height 0 shows that the node did go, although Remove returned nil.
    EXPECT_EQ(tree.checkInvariant(), 0);
}

// --- random sequences against std::map

struct RandomCase {
    // A fixed seed repeats the same steps on each run with a given standard library, so a step
    // number in a failure message can be reached again.
    unsigned seed;
    int keyLow;
    int keyHigh;
    int steps;
};

class TreeAgainstMap : public ::testing::TestWithParam<RandomCase> {};

TEST_P(TreeAgainstMap, SameAnswersAsStdMap)
{
    const RandomCase& c = GetParam();
    std::mt19937 rng(c.seed);
    std::uniform_int_distribution<int> keyDist(c.keyLow, c.keyHigh);
    std::uniform_int_distribution<int> opDist(0, 9);

    TBinTree tree;
    std::map<int, Ref<Item>> model;
    // Items get running numbers instead of their keys, so an item that ends up under the wrong key
    // is noticed.
    int next = 0;
    for (int step = 0; step < c.steps; ++step) {
        const int key = keyDist(rng);
        const int op = opDist(rng);
        // Out of ten values, 0 to 4 add, 5 to 7 remove and 8 to 9 look up. Adding is the most
        // frequent, so the tree tends to grow until many keys are already present.
        if (op < 5) {
            auto it = item(next++);
            const bool present = model.count(key) > 0;
            ASSERT_EQ(tree.Add(key, it), present) << "step " << step << " add " << key;
            // The model must keep its first item just as the tree does; replacing it would make
            // the pointer comparisons below fail.
            if (!present)
                model.emplace(key, it);
        } else if (op < 8) {
            Ref<RefCounted> removed = tree.Remove(key);
            auto m = model.find(key);
            if (m == model.end()) {
                ASSERT_FALSE(removed) << "step " << step << " remove " << key;
            } else {
                ASSERT_EQ(removed.get(), m->second.get()) << "step " << step << " remove " << key;
                model.erase(m);
            }
        } else {
            auto m = model.find(key);
            ASSERT_EQ(tree.FindItem(key).get(), m == model.end() ? nullptr : m->second.get())
                << "step " << step << " find " << key;
        }
        // A full walk at each step would be slow on a large tree, so the whole contents are
        // compared at steps 0, 97, 194 and so on.
        if (step % 97 == 0) {
            ASSERT_GE(tree.checkInvariant(), 0) << "step " << step;
            std::vector<int> expected;
            // Walking the map backwards gives descending keys, the order of ForEach. The values
            // are running numbers, so sorting them would not give the expected list.
            for (auto m = model.rbegin(); m != model.rend(); ++m)
                expected.push_back(m->second->value);
            ASSERT_EQ(visit(tree), expected) << "step " << step;
        }
    }
    ASSERT_GE(tree.checkInvariant(), 0);
    ASSERT_LE(tree.checkInvariant(), maxAvlHeight(model.size()));
    for (const auto& [key, it] : model) {
        // One reference is held by the model and one by the tree; Clear below must give up the
        // tree's.
        EXPECT_EQ(it->refCount(), 2) << key;
        EXPECT_EQ(tree.FindItem(key).get(), it.get()) << key;
    }
    tree.Clear();
    for (const auto& [key, it] : model)
        EXPECT_EQ(it->refCount(), 1) << key;
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeAgainstMap,
                         ::testing::Values(RandomCase{1, 0, 60, 20000},         // dense: many hits and misses
                                           RandomCase{2, -500, 500, 30000},      // negative keys
                                           RandomCase{3, INT_MIN, INT_MAX, 5000},  // full range, mostly misses
                                           RandomCase{4, 0, 5000, 40000}),       // a large tree
                         [](const auto& row) { return "seed" + std::to_string(row.param.seed); });

}  // namespace
