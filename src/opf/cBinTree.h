#pragma once
// TBinTree: a height-balanced (AVL) tree of 32-bit keys holding one reference to each item. The identity
// caches and the month schedules keep their keyed objects in it.
//
// A change here reaches every identity cache: it comes with a test.

#include "opf/RefCounted.h"

#include <QtGlobal>

#include <functional>

// (searched key, node key): positive goes to the node's first child, negative to its second, 0 is a match.
using TBinTreeCompareFunc = int (*)(qint32 searched, qint32 nodeKey);
// Called with each item (borrowed) and the argument given to ForEach.
using TBinTreeForEachProc = std::function<void(RefCounted* item, void* argument)>;

// The standard comparison: 0 for equal keys, +1 when the searched key is greater, -1 when it is smaller,
// so greater keys go to the first child and ForEach runs in descending key order.
int CompareNodes(qint32 searched, qint32 nodeKey);

class IBalancedBinaryTree : public virtual RefCounted {
    WEX_INTERFACE(IBalancedBinaryTree, "{F33A6889-155A-414C-B095-390D557D43E7}")
public:
    virtual void Clear() = 0;
    // True when the key was already present: then nothing is stored and the old item stays.
    virtual bool Add(qint32 key, RefCounted* item) = 0;
    // The key's item, or nil.
    virtual Ref<RefCounted> FindItem(qint32 key) = 0;
    // Removes the key's node and hands back its item, or nil when the key is absent.
    virtual Ref<RefCounted> Remove(qint32 key) = 0;
    // First subtree, node, second subtree. The callback must not change the tree.
    virtual void ForEach(void* argument, const TBinTreeForEachProc& callback) = 0;
};

class TBinTree : public virtual IBalancedBinaryTree {
public:
    explicit TBinTree(TBinTreeCompareFunc compare = &CompareNodes);
    ~TBinTree() override;

    void Clear() override;
    bool Add(qint32 key, RefCounted* item) override;
    Ref<RefCounted> FindItem(qint32 key) override;
    Ref<RefCounted> Remove(qint32 key) override;
    void ForEach(void* argument, const TBinTreeForEachProc& callback) override;

    // The tree's height when every node's balance is -1..+1 and equals its subtrees' height difference and
    // every key lies on its side of each ancestor; -1 otherwise. For tests.
    int checkInvariant() const;

private:
    struct TBinTreeItem {
        TBinTreeItem* first = nullptr;   // keys comparing positive (greater with CompareNodes)
        TBinTreeItem* second = nullptr;  // keys comparing negative
        qint8 balance = 0;               // height(second) - height(first)
        qint32 key = 0;
        Ref<RefCounted> item;
    };

    void insert(TBinTreeItem*& p, qint32 key, RefCounted* item, bool& grown, bool& found);
    void remove(TBinTreeItem*& p, qint32 key, Ref<RefCounted>& item, bool& shrunk);
    // Unlinks the node of p's subtree furthest toward the second side, moving its key and item into target.
    void removeLast(TBinTreeItem*& p, TBinTreeItem*& target, bool& shrunk);
    static void rebalanceFirst(TBinTreeItem*& p, bool& h, bool deleting);   // R1: first side heavier
    static void rebalanceSecond(TBinTreeItem*& p, bool& h, bool deleting);  // R2: second side heavier
    static void rebalance(TBinTreeItem*& p, bool& h, bool deleting, int sign);
    static void forEach(TBinTreeItem* p, void* argument, const TBinTreeForEachProc& callback);
    // firstOf / secondOf: the nearest ancestors whose first / second subtree holds p (or none).
    int checkNode(const TBinTreeItem* p, const TBinTreeItem* firstOf, const TBinTreeItem* secondOf) const;

    TBinTreeCompareFunc m_compare;
    TBinTreeItem* m_root = nullptr;
};
