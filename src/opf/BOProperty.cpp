/*
 * Converts property values with range checks, classifies properties by kind and type name, and
 * builds the name lookup of each class. A table starts from copies of its parent's index and list
 * and lays the class's own entries over them, so a lookup needs no walk up the parents. Both hold
 * raw pointers into the tables' entry vectors: the parent must be complete before a child is built
 * and must outlive it, and the entries must stay where they are.
 */
#include "opf/BOProperty.h"

#include <cmath>

namespace {

[[noreturn]] void refuseOutOfRange(const QString& value, const QString& lo, const QString& hi)
{
    throw EBOError(valueOutOfRangeMessage(value, lo, hi));
}

}  // namespace

qint64 prop::detail::wholeNumber(const PropValue& value, qint64 lo, qint64 hi)
{
    // A value that is neither an integer nor a double counts as 0, which still has to pass the
    // range test below.
    qint64 i = 0;
    if (std::holds_alternative<qint64>(value)) {
        i = std::get<qint64>(value);
    } else if (std::holds_alternative<double>(value)) {
        // Compared as doubles before converting: 2^63 itself is already too large.
        const double d = std::trunc(std::get<double>(value));
        // Written as a negated condition so that NaN, which fails every comparison, is refused
        // too. For a range of 0..65535, 65535.9 has become 65535 and passes, while 65536.0 is
        // refused.
        if (!(d >= static_cast<double>(lo) && d < -static_cast<double>(std::numeric_limits<qint64>::min())
              && d <= static_cast<double>(hi)))
            refuseOutOfRange(QString::number(std::get<double>(value)), QString::number(lo), QString::number(hi));
        i = static_cast<qint64>(d);
    }
    // The exact test: it covers integers and the default 0, and also a double whose lo or hi was
    // rounded when converted above.
    if (i < lo || i > hi)
        refuseOutOfRange(QString::number(i), QString::number(lo), QString::number(hi));
    return i;
}

Currency prop::detail::currencyAmount(double value)
{
    // A property refuses as every other object error does.
    try {
        return Currency::fromDouble(value);
    } catch (const EConvertError& e) {
        throw EBOError(e.message());
    }
}

QString propKindName(PropKind kind)
{
    switch (kind) {
    case PropKind::Integer: return QStringLiteral("tkInteger");
    case PropKind::Int64: return QStringLiteral("tkInt64");
    case PropKind::Float: return QStringLiteral("tkFloat");
    case PropKind::String: return QStringLiteral("tkUString");
    case PropKind::Enumeration: return QStringLiteral("tkEnumeration");
    case PropKind::Set: return QStringLiteral("tkSet");
    case PropKind::Interface: return QStringLiteral("tkInterface");
    case PropKind::Stream: return QStringLiteral("tkClass");
    }
    return QStringLiteral("tkUnknown");
}

ValueKind valueKindOf(PropKind kind, const QString& typeName)
{
    auto is = [&](QStringView name) { return typeName.compare(name, Qt::CaseInsensitive) == 0; };
    switch (kind) {
    case PropKind::Integer: return is(u"TShortCut") ? ValueKind::ShortCut : ValueKind::Integer;
    case PropKind::Int64: return ValueKind::Integer;
    // Dates, times and plain numbers share this kind, so only the type name tells them apart; any
    // other name, such as Currency, gives Float.
    case PropKind::Float:
        if (is(u"TDate"))
            return ValueKind::Date;
        if (is(u"TDateTime"))
            return ValueKind::DateTime;
        if (is(u"TTime"))
            return ValueKind::Time;
        return ValueKind::Float;
    case PropKind::String: return ValueKind::String;
    case PropKind::Enumeration: return is(u"Boolean") ? ValueKind::Boolean : ValueKind::Enumeration;
    case PropKind::Set: return ValueKind::Set;
    case PropKind::Interface: return ValueKind::Reference;
    case PropKind::Stream: return ValueKind::Stream;
    }
    return ValueKind::Integer;
}

size_t PropertyTable::FoldedHash::operator()(const QString& s) const noexcept
{
    // Names that FoldedEqual treats as equal must hash alike, hence the folding of each character:
    // "AB" and "ab" both give 97 * 31 + 98 = 3105.
    size_t h = 0;
    for (const QChar c : s)
        h = h * 31 + c.toCaseFolded().unicode();
    return h;
}

bool PropertyTable::FoldedEqual::operator()(const QString& a, const QString& b) const noexcept
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

PropertyTable::PropertyTable(const PropertyTable* parent, std::vector<PropInfo> own)
    : m_parent(parent), m_own(std::move(own))
{
    if (m_parent)
        m_byName = m_parent->m_byName;
    // A name published again by the class hides the parent's; within the class the first one counts.
    for (auto it = m_own.rbegin(); it != m_own.rend(); ++it) {
        it->valueKind = valueKindOf(it->kind, it->typeName);
        m_byName[it->name] = &*it;
    }
    // The list is asked for every object checked (an import asks for every row): made once, like the index.
    if (m_parent)
        m_all = m_parent->m_all;
    // An overriding entry takes over the parent's position: a parent list of ID, Name with own
    // entries name, Code becomes ID, the class's name, Code.
    for (const PropInfo& p : m_own) {
        // A subclass may publish a property again (a redeclared getter); keep one entry, the newest.
        auto same = std::find_if(m_all.begin(), m_all.end(),
                                 [&](const PropInfo* q) { return q->name.compare(p.name, Qt::CaseInsensitive) == 0; });
        if (same != m_all.end())
            *same = &p;
        else
            m_all.push_back(&p);
    }
}

const PropInfo* PropertyTable::find(const QString& name) const
{
    const auto it = m_byName.find(name);
    return it == m_byName.end() ? nullptr : it->second;
}

const std::vector<const PropInfo*>& PropertyTable::all() const
{
    return m_all;
}

bool BOClassInfo::inheritsFrom(const BOClassInfo& other) const
{
    // Classes are compared by address, so each needs a single BOClassInfo; a class also counts as
    // inheriting from itself.
    for (const BOClassInfo* c = this; c; c = c->parent)
        if (c == &other)
            return true;
    return false;
}
