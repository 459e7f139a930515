#pragma once
// Published properties: one table per business-object class (name, kind, type name, enumeration names,
// getter, setter, referenced interface). SQL generation, AsString, settings rows, filters, report texts and
// importers all read and write properties through it; nothing else reflects.

#include "opf/BOBase.h"
#include "opf/Currency.h"

#include <QByteArray>
#include <QStringList>

#include <functional>
#include <limits>
#include <unordered_map>
#include <variant>

// integer / enumeration ordinal / set bits, float, text, object reference, stream bytes.
using PropValue = std::variant<std::monostate, qint64, double, QString, Ref<IBOBase>, QByteArray>;

enum class PropKind { Integer, Int64, Float, String, Enumeration, Set, Interface, Stream };

// The kind's name as type information spells it, for messages ("tkInteger", ...).
QString propKindName(PropKind kind);

// What a property's value is, decided once from its kind and type name when its class's table is built;
// the value codec converts by it.
enum class ValueKind { Integer, ShortCut, Float, Date, DateTime, Time, String, Boolean, Enumeration, Set, Reference, Stream };

ValueKind valueKindOf(PropKind kind, const QString& typeName);

struct PropInfo {
    QString name;
    PropKind kind = PropKind::Integer;
    QString typeName;       // "Integer", "Word", "TShortCut", "TDate", "TDateTime", "TTime", "Double", "Currency",
                            // "string", "Boolean", "TBOState", "IBOAmet", ...
    QStringList enumNames;  // value names of an enumeration or a set's members
    QUuid refType;          // the interface of a reference (its type GUID for business objects)
    ValueKind valueKind = ValueKind::Integer;  // set by the property table
    std::function<PropValue(TBOBase&)> get;
    std::function<void(TBOBase&, const PropValue&)> set;  // empty: read-only

    bool isBoolean() const { return valueKind == ValueKind::Boolean; }
    bool isReadOnly() const { return !set; }
};

class PropertyTable {
public:
    PropertyTable(const PropertyTable* parent, std::vector<PropInfo> own);
    // The name index points into the entries: a table is built in place and never copied.
    PropertyTable(const PropertyTable&) = delete;
    PropertyTable& operator=(const PropertyTable&) = delete;

    // Case-insensitive, through a hash of every published name (the parent's too); nullptr when the class
    // publishes no such property.
    const PropInfo* find(const QString& name) const;
    // Every property, the parent's first.
    const std::vector<const PropInfo*>& all() const;

private:
    struct FoldedHash {
        size_t operator()(const QString& s) const noexcept;
    };
    struct FoldedEqual {
        bool operator()(const QString& a, const QString& b) const noexcept;
    };

    const PropertyTable* m_parent;
    std::vector<PropInfo> m_own;
    std::unordered_map<QString, const PropInfo*, FoldedHash, FoldedEqual> m_byName;
    std::vector<const PropInfo*> m_all;
};

// What a class reference gives: its name, its properties and how to make an instance.
struct BOClassInfo {
    QString name;
    const BOClassInfo* parent = nullptr;
    PropertyTable properties;
    std::function<Ref<TBOBase>()> create;  // empty for abstract classes

    bool inheritsFrom(const BOClassInfo& other) const;
};

// Builders of property entries from member functions of class C (the class that publishes them).
namespace prop {

namespace detail {
// The whole number for a property of range lo..hi (a double is truncated); EBOError when the value does
// not fit, so that nothing wraps or meets an undefined conversion.
qint64 wholeNumber(const PropValue& value, qint64 lo, qint64 hi);
// The amount for a Currency property; EBOError for NaN, infinity or more than Currency holds.
Currency currencyAmount(double value);
}  // namespace detail

template <class C, class R>
std::function<PropValue(TBOBase&)> getter(R (C::*get)())
{
    return [get](TBOBase& o) -> PropValue {
        auto v = (static_cast<C&>(o).*get)();
        if constexpr (std::is_same_v<R, QString>)
            return PropValue(std::move(v));
        else if constexpr (std::is_same_v<R, Currency>)
            return PropValue(v.toDouble());
        else if constexpr (std::is_floating_point_v<R>)
            return PropValue(static_cast<double>(v));
        else if constexpr (std::is_same_v<R, QByteArray>)
            return PropValue(std::move(v));
        else if constexpr (std::is_enum_v<R> || std::is_integral_v<R>)
            return PropValue(static_cast<qint64>(v));
        else
            return PropValue(Ref<IBOBase>(v.get()));  // Ref<I> of a business-object interface
    };
}

template <class C, class A>
std::function<void(TBOBase&, const PropValue&)> setter(void (C::*set)(A))
{
    if (!set)
        return {};
    using V = std::remove_cv_t<std::remove_reference_t<A>>;
    return [set](TBOBase& o, const PropValue& pv) {
        C& c = static_cast<C&>(o);
        if constexpr (std::is_same_v<V, QString>) {
            (c.*set)(std::holds_alternative<QString>(pv) ? std::get<QString>(pv) : QString());
        } else if constexpr (std::is_same_v<V, QByteArray>) {
            (c.*set)(std::holds_alternative<QByteArray>(pv) ? std::get<QByteArray>(pv) : QByteArray());
        } else if constexpr (std::is_same_v<V, Currency> || std::is_floating_point_v<V>) {
            double d = 0;
            if (std::holds_alternative<double>(pv))
                d = std::get<double>(pv);
            else if (std::holds_alternative<qint64>(pv))
                d = static_cast<double>(std::get<qint64>(pv));
            if constexpr (std::is_same_v<V, Currency>)
                (c.*set)(detail::currencyAmount(d));
            else
                (c.*set)(static_cast<V>(d));
        } else if constexpr (std::is_integral_v<V> && !std::is_same_v<V, bool>) {
            constexpr qint64 hi = sizeof(V) < sizeof(qint64) ? qint64(std::numeric_limits<V>::max())
                                                               : std::numeric_limits<qint64>::max();
            (c.*set)(static_cast<V>(detail::wholeNumber(pv, qint64(std::numeric_limits<V>::min()), hi)));
        } else if constexpr (std::is_enum_v<V> || std::is_integral_v<V>) {
            const qint64 i = detail::wholeNumber(pv, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
            (c.*set)(static_cast<V>(i));
        } else {
            // A reference setter takes I*; a value of another interface is refused as nil.
            using I = std::remove_pointer_t<V>;
            IBOBase* bo = std::holds_alternative<Ref<IBOBase>>(pv) ? std::get<Ref<IBOBase>>(pv).get() : nullptr;
            (c.*set)(supports<I>(bo));
        }
    };
}

template <class C, class R, class A = const R&>
PropInfo make(const QString& name, PropKind kind, const QString& typeName, R (C::*get)(), void (C::*set)(A) = nullptr)
{
    PropInfo p;
    p.name = name;
    p.kind = kind;
    p.typeName = typeName;
    p.get = getter(get);
    p.set = setter(set);
    return p;
}

template <class C, class A = int>
PropInfo integer(const QString& name, int (C::*get)(), void (C::*set)(A) = nullptr, const QString& typeName = QStringLiteral("Integer"))
{
    return make(name, PropKind::Integer, typeName, get, set);
}

template <class C, class R, class A = R>
PropInfo word(const QString& name, R (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::Integer, QStringLiteral("Word"), get, set);
}

template <class C, class A = qint64>
PropInfo int64(const QString& name, qint64 (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::Int64, QStringLiteral("Int64"), get, set);
}

template <class C, class A = double>
PropInfo floating(const QString& name, double (C::*get)(), void (C::*set)(A) = nullptr, const QString& typeName = QStringLiteral("Double"))
{
    return make(name, PropKind::Float, typeName, get, set);
}

template <class C, class A = TDateTime>
PropInfo date(const QString& name, TDateTime (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::Float, QStringLiteral("TDate"), get, set);
}

template <class C, class A = TDateTime>
PropInfo dateTime(const QString& name, TDateTime (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::Float, QStringLiteral("TDateTime"), get, set);
}

template <class C, class A = TDateTime>
PropInfo time(const QString& name, TDateTime (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::Float, QStringLiteral("TTime"), get, set);
}

template <class C, class A = Currency>
PropInfo currency(const QString& name, Currency (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::Float, QStringLiteral("Currency"), get, set);
}

template <class C, class A = const QString&>
PropInfo string(const QString& name, QString (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::String, QStringLiteral("string"), get, set);
}

template <class C, class A = bool>
PropInfo boolean(const QString& name, bool (C::*get)(), void (C::*set)(A) = nullptr)
{
    PropInfo p = make(name, PropKind::Enumeration, QStringLiteral("Boolean"), get, set);
    p.enumNames = {QStringLiteral("False"), QStringLiteral("True")};
    return p;
}

template <class C, class E, class A = E>
PropInfo enumeration(const QString& name, const QString& typeName, const QStringList& names, E (C::*get)(),
                     void (C::*set)(A) = nullptr)
{
    PropInfo p = make(name, PropKind::Enumeration, typeName, get, set);
    p.enumNames = names;
    return p;
}

// A set as a bit mask over the member names (bit i = names[i]).
template <class C, class R, class A = R>
PropInfo set(const QString& name, const QString& typeName, const QStringList& names, R (C::*get)(), void (C::*set)(A) = nullptr)
{
    PropInfo p = make(name, PropKind::Set, typeName, get, set);
    p.enumNames = names;
    return p;
}

template <class C, class I>
PropInfo reference(const QString& name, Ref<I> (C::*get)(), void (C::*set)(I*) = nullptr)
{
    PropInfo p;
    p.name = name;
    p.kind = PropKind::Interface;
    p.typeName = QString::fromLatin1(I::interfaceName());
    p.refType = I::iid();
    p.get = getter(get);
    p.set = setter(set);
    return p;
}

template <class C, class A = const QByteArray&>
PropInfo stream(const QString& name, QByteArray (C::*get)(), void (C::*set)(A) = nullptr)
{
    return make(name, PropKind::Stream, QStringLiteral("TMemoryStream"), get, set);
}

}  // namespace prop
