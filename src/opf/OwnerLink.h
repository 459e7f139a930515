#pragma once
// The one way a detail points back at the business object that holds it: a detail list at its owner, an
// item of such a list at the object whose list holds it. The owner keeps the detail alive, so a counted
// link back would be a loop that is never freed; this link holds no reference and becomes nil when the
// owner goes.

#include "opf/BOBase.h"

class TBOBase;

class TOwnerLink {
public:
    explicit TOwnerLink(TBOBase* owner = nullptr) { set(owner); }
    ~TOwnerLink() { set(nullptr); }
    TOwnerLink(const TOwnerLink&) = delete;
    TOwnerLink& operator=(const TOwnerLink&) = delete;

    // The owner, or nullptr once it is gone.
    TBOBase* get() const { return m_owner; }
    void set(TBOBase* owner);

private:
    friend class TBOBase;
    TBOBase* m_owner = nullptr;
    TOwnerLink* m_next = nullptr;  // the owner's next link
};

// A business object that must be a TBOBase to be linked as an owner (EBOError for any other).
TBOBase* ownerObjectOf(IBOBase* bo);

// An owner link of a business object's published reference: reads like Ref<I>, so the field helpers
// (WEX_REF_FIELD, SetRefProp) serve it as they serve a counted reference.
template <class I>
class TOwnerRef {
public:
    I* get() const { return m_link.get() ? m_iface : nullptr; }
    I* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    operator Ref<I>() const { return Ref<I>(get()); }

    TOwnerRef& operator=(I* value)
    {
        m_link.set(value ? ownerObjectOf(value) : nullptr);
        m_iface = value;
        return *this;
    }
    void reset() { *this = nullptr; }

private:
    TOwnerLink m_link;
    I* m_iface = nullptr;  // the same object as m_link's, as the interface
};
