/*
 * Stores items by key in a height-balanced tree. Insertion and removal descend recursively with a
 * reference to the parent's child pointer, so a node is linked or replaced in place. On the way
 * back a flag tells each ancestor whether the subtree below changed height, and rebalance adjusts
 * balances or rotates until the flag is cleared. Each descent goes by m_compare, so one comparison
 * must serve the tree for its whole life.
 */
#include "opf/cBinTree.h"

#include <algorithm>
#include <utility>

int CompareNodes(qint32 searched, qint32 nodeKey)
{
    if (searched == nodeKey)
        return 0;
    // Comparing instead of subtracting gives the right sign for keys far apart, where a 32-bit
    // difference would overflow.
    return searched > nodeKey ? 1 : -1;
}

TBinTree::TBinTree(TBinTreeCompareFunc compare) : m_compare(compare ? compare : &CompareNodes) {}

TBinTree::~TBinTree()
{
    Clear();
}

void TBinTree::Clear()
{
    // Each item is released only after its node is out, so a releasing item finds a whole tree.
    while (m_root)
        Remove(m_root->key);
}

bool TBinTree::Add(qint32 key, RefCounted* item)
{
    bool grown = false;
    bool found = false;
    insert(m_root, key, item, grown, found);
    return found;
}

Ref<RefCounted> TBinTree::FindItem(qint32 key)
{
    const TBinTreeItem* p = m_root;
    while (p) {
        const int c = m_compare(key, p->key);
        if (c > 0)
            p = p->first;
        else if (c < 0)
            p = p->second;
        else
            return p->item;
    }
    return {};
}

Ref<RefCounted> TBinTree::Remove(qint32 key)
{
    // The item is held here until the recursion has ended, so the tree is balanced again before
    // the caller can release it.
    Ref<RefCounted> item;
    bool shrunk = false;
    remove(m_root, key, item, shrunk);
    return item;
}

void TBinTree::ForEach(void* argument, const TBinTreeForEachProc& callback)
{
    forEach(m_root, argument, callback);
}

void TBinTree::forEach(TBinTreeItem* p, void* argument, const TBinTreeForEachProc& callback)
{
    if (!p)
        return;
    forEach(p->first, argument, callback);
    callback(p->item.get(), argument);
    forEach(p->second, argument, callback);
}

void TBinTree::insert(TBinTreeItem*& p, qint32 key, RefCounted* item, bool& grown, bool& found)
{
    // p is the parent's own pointer (or m_root), so assigning it links the new node. A subtree
    // that was empty is now one level high, hence grown.
    if (!p) {
        p = new TBinTreeItem;
        p->key = key;
        p->item = item;
        grown = true;
        return;
    }
    const int c = m_compare(key, p->key);
    if (c > 0) {
        insert(p->first, key, item, grown, found);
        if (grown && !found)
            rebalanceFirst(p, grown, false);
    } else if (c < 0) {
        insert(p->second, key, item, grown, found);
        if (grown && !found)
            rebalanceSecond(p, grown, false);
    } else {
        found = true;
        grown = false;
    }
}

void TBinTree::remove(TBinTreeItem*& p, qint32 key, Ref<RefCounted>& item, bool& shrunk)
{
    if (!p) {
        item.reset();
        shrunk = false;
        return;
    }
    const int c = m_compare(key, p->key);
    if (c > 0) {
        remove(p->first, key, item, shrunk);
        // A shorter first side makes the second one relatively heavier, so the calls are the
        // reverse of those in insert.
        if (shrunk)
            rebalanceSecond(p, shrunk, true);
    } else if (c < 0) {
        remove(p->second, key, item, shrunk);
        if (shrunk)
            rebalanceFirst(p, shrunk, true);
    } else {
        item = std::move(p->item);
        TBinTreeItem* q = p;
        // With at most one child, that child (or nothing) takes the node's place.
        if (!q->second) {
            p = q->first;
            shrunk = true;
        } else if (q->first) {
            // With two children, the nearest key from the first subtree moves into this node. With
            // CompareNodes and keys 1 to 4, 2 on top and 3 below 4, removing 2 puts 3 on top and
            // deletes the node that held 3.
            removeLast(q->first, q, shrunk);  // q now is the unlinked node
            if (shrunk)
                rebalanceSecond(p, shrunk, true);
        } else {
            p = q->second;
            shrunk = true;
        }
        delete q;
    }
}

void TBinTree::removeLast(TBinTreeItem*& p, TBinTreeItem*& target, bool& shrunk)
{
    if (p->second) {
        removeLast(p->second, target, shrunk);
        if (shrunk)
            rebalanceFirst(p, shrunk, true);
        return;
    }
    // Only key and item move: the target keeps its children and balance because its place in the
    // tree is the same. They must be copied before target is redirected to the emptied node, which
    // remove then deletes.
    target->key = p->key;
    target->item = std::move(p->item);
    target = p;
    p = p->first;
    shrunk = true;
}

void TBinTree::rebalanceSecond(TBinTreeItem*& p, bool& h, bool deleting)
{
    rebalance(p, h, deleting, 1);
}

void TBinTree::rebalanceFirst(TBinTreeItem*& p, bool& h, bool deleting)
{
    rebalance(p, h, deleting, -1);
}

// One body for both mirror images: every balance is read and written times sign, and "heavy" is the side
// that grew (or whose opposite shrank): the second side for sign +1, the first for -1.
void TBinTree::rebalance(TBinTreeItem*& p, bool& h, bool deleting, int sign)
{
    TBinTreeItem* TBinTreeItem::*const heavy = sign > 0 ? &TBinTreeItem::second : &TBinTreeItem::first;
    TBinTreeItem* TBinTreeItem::*const light = sign > 0 ? &TBinTreeItem::first : &TBinTreeItem::second;
    const auto balance = [sign](const TBinTreeItem* n) { return n->balance * sign; };
    const auto setBalance = [sign](TBinTreeItem* n, int value) { n->balance = static_cast<qint8>(value * sign); };

    // The side that gained was the lower one, so the node is now level. After an insertion its
    // height is unchanged and the climb ends; after a deletion it is one level lower, so h stays
    // true.
    if (balance(p) == -1) {
        setBalance(p, 0);
        if (!deleting)
            h = false;
        return;
    }
    // A level node now leans. After an insertion it is taller and h stays true; after a deletion
    // its height is unchanged and h is cleared.
    if (balance(p) == 0) {
        setBalance(p, 1);
        if (deleting)
            h = false;
        return;
    }
    // From here the heavy side is two levels higher, so only a rotation restores the balance.
    // Inserting 1, 2, 3 brings node 1 here, and a single rotation puts 2 on top.
    TBinTreeItem* s = p->*heavy;
    const int sb = balance(s);
    if (sb == 1 || (sb == 0 && deleting)) {
        // single rotation: s takes p's place
        p->*heavy = s->*light;
        s->*light = p;
        if (!deleting) {
            setBalance(p, 0);
        } else if (sb == 0) {
            // With s level before the rotation, the subtree keeps its height: both nodes are left
            // leaning and the climb ends.
            setBalance(p, 1);
            setBalance(s, -1);
            h = false;
        } else {
            setBalance(p, 0);
            setBalance(s, 0);
        }
        p = s;
    } else {
        // double rotation through s's inner child t, which takes p's place
        TBinTreeItem* t = s->*light;
        const int tb = balance(t);
        s->*light = t->*heavy;
        t->*heavy = s;
        p->*heavy = t->*light;
        t->*light = p;
        // t's light subtree went to p and its heavy one to s. If t leaned heavy (tb 1), p received
        // the lower part and leans light; if it leaned light, s leans heavy.
        setBalance(p, tb == 1 ? -1 : 0);
        setBalance(s, tb == -1 ? 1 : 0);
        p = t;
        if (deleting)
            setBalance(t, 0);
    }
    // After an insertion either rotation brings the subtree back to its earlier height, so the new
    // top is level and no ancestor needs a change.
    if (!deleting) {
        setBalance(p, 0);
        h = false;
    }
}

int TBinTree::checkInvariant() const
{
    return checkNode(m_root, nullptr, nullptr);
}

int TBinTree::checkNode(const TBinTreeItem* p, const TBinTreeItem* firstOf, const TBinTreeItem* secondOf) const
{
    if (!p)
        return 0;
    // Checking the nearest ancestor on each side is enough, because its bound is tighter than
    // those of the ancestors above it.
    if (firstOf && m_compare(p->key, firstOf->key) <= 0)
        return -1;
    if (secondOf && m_compare(p->key, secondOf->key) >= 0)
        return -1;
    // p becomes the bound for both children, while the bound on the other side is passed down
    // unchanged.
    const int hf = checkNode(p->first, p, secondOf);
    const int hs = checkNode(p->second, firstOf, p);
    if (hf < 0 || hs < 0 || p->balance < -1 || p->balance > 1 || p->balance != hs - hf)
        return -1;
    return 1 + std::max(hf, hs);
}
