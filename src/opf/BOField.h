#pragma once
// Published fields that only store their value, declared in one line inside a TBOBase subclass: the
// getter loads a reference object first (BeforeGetProperty), the setter stores through the object core's
// compare-and-mark helpers (SetProp, SetStrProp, SetDateProp, SetRefProp), so a real change marks a loaded
// object changed and an equal value does not. Accessors that do more are written by hand.

#include <type_traits>

// The setter's parameter as the interfaces declare it: scalars and enumerations by value, classes by
// const reference.
template <class T>
using BOFieldArg = std::conditional_t<std::is_scalar_v<T>, T, const T&>;

#define WEX_BO_FIELD_PAIR(Type, Name, Field, Store, Spec) \
    Type Get##Name() Spec                                  \
    {                                                      \
        BeforeGetProperty();                               \
        return Field;                                      \
    }                                                      \
    void Set##Name(BOFieldArg<Type> value) Spec { Store(Field, value); }

#define WEX_BO_REF_PAIR(Iface, Name, Field, Spec) \
    Ref<Iface> Get##Name() Spec                   \
    {                                             \
        BeforeGetProperty();                      \
        return Field;                             \
    }                                             \
    void Set##Name(Iface* value) Spec { SetRefProp(Field, value); }

// Implements the interface's Get<Name> / Set<Name>; Store is SetProp, SetStrProp or SetDateProp.
#define WEX_FIELD(Type, Name, Field, Store) WEX_BO_FIELD_PAIR(Type, Name, Field, Store, override)
// Implements the interface's Ref<Iface> Get<Name>() / Set<Name>(Iface*).
#define WEX_REF_FIELD(Iface, Name, Field) WEX_BO_REF_PAIR(Iface, Name, Field, override)

// The same for a property the class publishes without an interface declaring it.
#define WEX_OWN_FIELD(Type, Name, Field, Store) WEX_BO_FIELD_PAIR(Type, Name, Field, Store, )
#define WEX_OWN_REF_FIELD(Iface, Name, Field) WEX_BO_REF_PAIR(Iface, Name, Field, )
