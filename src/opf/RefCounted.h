#pragma once
// Reference counting shared by business objects, lists and every other interfaced object: one
// intrusive count and one smart pointer type. "Does it support interface X" is supports<X>().

#include <QString>
#include <QUuid>

#include <cstddef>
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

// The object as interface I when it implements it, else nullptr.
template <class I, class T>
I* supports(T* p) noexcept
{
    return dynamic_cast<I*>(p);
}

template <class I, class T>
Ref<I> supports(const Ref<T>& p) noexcept
{
    return Ref<I>(dynamic_cast<I*>(p.get()));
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
