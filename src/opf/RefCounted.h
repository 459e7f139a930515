#pragma once
// Reference counting shared by business objects, lists and every other interfaced object: one
// intrusive count and one smart pointer type. "Does it support interface X" is supports<X>().

#include <QString>
#include <QUuid>

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>

class RefCounted {
public:
    void addRef() const noexcept { ++m_refs; }
    void release() const noexcept
    {
        if (--m_refs == 0)
            delete this;
    }
    int refCount() const noexcept { return m_refs; }

protected:
    RefCounted() = default;
    virtual ~RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

private:
    mutable int m_refs = 0;
};

// Holds one reference to its object (none when empty).
template <class T>
class Ref {
public:
    Ref() noexcept = default;
    Ref(std::nullptr_t) noexcept {}
    Ref(T* p) noexcept : m_p(p) { if (m_p) m_p->addRef(); }
    Ref(const Ref& o) noexcept : Ref(o.m_p) {}
    Ref(Ref&& o) noexcept : m_p(std::exchange(o.m_p, nullptr)) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& o) noexcept : Ref(static_cast<T*>(o.get())) {}
    ~Ref() { if (m_p) m_p->release(); }

    Ref& operator=(Ref o) noexcept
    {
        std::swap(m_p, o.m_p);
        return *this;
    }

    T* get() const noexcept { return m_p; }
    T* operator->() const noexcept { return m_p; }
    T& operator*() const noexcept { return *m_p; }
    explicit operator bool() const noexcept { return m_p != nullptr; }
    operator T*() const noexcept { return m_p; }
    void reset() noexcept { Ref().swap(*this); }
    void swap(Ref& o) noexcept { std::swap(m_p, o.m_p); }

private:
    T* m_p = nullptr;
};

// A new reference-counted object (constructors of interfaced objects call no virtuals).
template <class T, class... A>
Ref<T> makeRef(A&&... args)
{
    return Ref<T>(new T(std::forward<A>(args)...));
}

namespace castcache {

// Where a cast from T to I lands is fixed by the layout the source's vtable pointer names (the object's
// type, the subobject's place in it, or the construction phase). The C++ runtime's cross-casts over the
// interfaces' virtual bases compare type names step by step, so the answers for the last few layouts seen
// are kept, a thread each.
constexpr std::ptrdiff_t Fails = PTRDIFF_MIN;
constexpr int Slots = 4;

struct Entry {
    const void* vptr = nullptr;
    std::ptrdiff_t offset = 0;
};

template <class I, class T>
struct Remembered {
    static inline thread_local Entry entries[Slots];
    static inline thread_local unsigned next = 0;
};

template <class I, class T>
I* cast(T* p) noexcept
{
#if defined(__GXX_ABI_VERSION)
    static_assert(std::is_polymorphic_v<T>);
    // A dynamic class keeps its vtable pointer first.
    const void* vptr = *reinterpret_cast<const void* const*>(p);
    const char* from = reinterpret_cast<const char*>(p);
    using S = Remembered<I, T>;
    for (const Entry& e : S::entries)
        if (e.vptr == vptr)
            return e.offset == Fails ? nullptr : reinterpret_cast<I*>(const_cast<char*>(from) + e.offset);
    I* to = dynamic_cast<I*>(p);
    S::entries[S::next++ % Slots] = {vptr, to ? reinterpret_cast<const char*>(to) - from : Fails};
    return to;
#else
    return dynamic_cast<I*>(p);
#endif
}

}  // namespace castcache

// The object as interface I when it implements it, else nullptr.
template <class I, class T>
I* supports(T* p) noexcept
{
    if constexpr (std::is_convertible_v<T*, I*>)
        return p;
    else
        return p ? castcache::cast<I>(p) : nullptr;
}

template <class I, class T>
Ref<I> supports(const Ref<T>& p) noexcept
{
    return Ref<I>(supports<I>(p.get()));
}

// An interface's identity: its GUID in registry form and its name, for type information and messages.
#define WEX_INTERFACE(Name, Guid)                                                   \
public:                                                                             \
    static const QUuid& iid()                                                       \
    {                                                                               \
        static const QUuid id(QStringLiteral(Guid));                                \
        return id;                                                                  \
    }                                                                               \
    static constexpr const char* interfaceName() { return #Name; }
