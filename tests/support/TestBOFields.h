#pragma once
// Published fields of the small business-object classes that tests define: the getter loads first, the
// setter marks a real change, as every domain class does by hand.

#define WEX_TEST_FIELD(Type, Name, Field, Setter) \
    Type Get##Name()                              \
    {                                             \
        BeforeGetProperty();                      \
        return Field;                             \
    }                                             \
    void Set##Name(Type value) { Setter(Field, value); }

#define WEX_TEST_REF(Iface, Name, Field) \
    Ref<Iface> Get##Name()               \
    {                                    \
        BeforeGetProperty();             \
        return Field;                    \
    }                                    \
    void Set##Name(Iface* value) { SetRefProp(Field, value); }
