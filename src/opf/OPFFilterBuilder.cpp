/*
 * Turns field names and values into SQL condition text and literals; no method keeps state between
 * calls. The base class writes portable SQL, and the Firebird class replaces the boolean and text
 * comparisons, falling back to the base for case-sensitive ones. Both date ranges share one helper
 * that picks the shape of the condition from the bounds given. A range or list that restricts
 * nothing comes back as empty text, which a caller has to test for before joining it to other
 * conditions.
 */
#include "opf/OPFFilterBuilder.h"

#include "opf/BOList.h"
#include "opf/DateFormat.h"
#include "opf/fb/FbNames.h"

namespace {

// The shapes shared by the date and the date-time range; single-column shapes only when allowed.
QString rangeCondition(const QString& startF, const QString& endF, TDateTime from, TDateTime to, bool withTime,
                       bool singleColumnShapes)
{
    // An empty date is an open bound; with both open the result is empty text, not a condition
    // that is always true.
    const bool noFrom = isEmptyDate(from);
    const bool noTo = isEmptyDate(to);
    if (noFrom && noTo)
        return {};
    // The text of an open bound stays empty; the two branches that follow use only the other one.
    const QString d1 = noFrom ? QString() : sqlDateLiteral(from, withTime);
    const QString d2 = noTo ? QString() : sqlDateLiteral(to, withTime);
    if (noFrom)
        return u'(' + startF + QStringLiteral("<=") + d2 + QStringLiteral(")AND((") + endF + QStringLiteral(">=") + d2
            + QStringLiteral(")OR(") + endF + QStringLiteral(" IS NULL))");
    // With no upper bound the start does not matter: from 10 January, a period of 1 to 12 January
    // passes and one of 1 to 9 January does not.
    if (noTo)
        return QStringLiteral("((") + endF + QStringLiteral(">=") + d1 + QStringLiteral(")OR(") + endF
            + QStringLiteral(" IS NULL))");
    // Unquoted SQL names ignore case, so Datum and DATUM count as one column here.
    const bool single = singleColumnShapes && startF.compare(endF, Qt::CaseInsensitive) == 0;
    if (from == to) {
        if (single)
            return u'(' + startF + u'=' + d1 + u')';
        return QStringLiteral("((") + d1 + QStringLiteral(">=") + startF + QStringLiteral(")AND((") + endF
            + QStringLiteral(">=") + d1 + QStringLiteral(")OR(") + endF + QStringLiteral(" IS NULL)))");
    }
    // Both ends are included, and a row whose date is NULL does not match.
    if (single)
        return QStringLiteral("((") + startF + QStringLiteral(">=") + d1 + QStringLiteral(")AND(") + startF
            + QStringLiteral("<=") + d2 + QStringLiteral("))");
    // A period matches if it starts inside the range, or started by its first day and had not
    // ended before it. For 10 to 20 January, 15 to 30 passes by the first arm, 5 to 12 by the
    // second, and 5 to 8 by neither.
    return QStringLiteral("(((") + d1 + QStringLiteral("<=") + startF + QStringLiteral(")AND(") + d2
        + QStringLiteral(">=") + startF + QStringLiteral("))OR((") + d1 + QStringLiteral(">=") + startF
        + QStringLiteral(")AND((") + d1 + QStringLiteral("<=") + endF + QStringLiteral(")OR(") + endF
        + QStringLiteral(" IS NULL))))");
}

// Shortest text that reads back as the same double, never with a comma (C locale).
QString floatText(double x)
{
    QString text;
    // 17 significant digits identify any finite double, so the loop needs no further step. 0.1
    // stops at 15 digits, while 0.1 + 0.2 reads back as 0.3 until 17 digits give
    // 0.30000000000000004.
    for (int precision = 15; precision <= 17; ++precision) {
        text = QString::number(x, 'g', precision);
        if (text.toDouble() == x)
            break;
    }
    return text;
}

// Both sides of a case-insensitive comparison are upper-cased by the server, and in UTF8: the upper
// case of the WIN1252 collations leaves š, ž, µ, ß ... as they are and drops the accent of é, à ...,
// so "Garaaž" and "GARAAŽ" would differ there. 8191 characters is the longest UTF8 VARCHAR.
QString foldedColumn(const QString& field)
{
    return QStringLiteral("UPPER(CAST(") + field + QStringLiteral(" AS VARCHAR(8191) CHARACTER SET UTF8))");
}

QString foldedText(const QString& value)
{
    // The _UTF8 prefix tells the server the literal's character set, so UPPER folds it by the same
    // rules as the cast column.
    return QStringLiteral("UPPER(_UTF8 ") + fb::quoteLiteral(value) + u')';
}

}  // namespace

// --- TOPFBaseFilterBuilder

QString TOPFBaseFilterBuilder::Expand(const QString& base, const QString& field, const QString& value,
                                      TFilterExpressionKind kind)
{
    // The AND has no spaces around it, so base must be a condition ending in a parenthesis:
    // "(A=1)" with B and 2 gives "(A=1)AND(B=2)". An empty base would leave a leading AND.
    return base + QStringLiteral("AND") + Expression(field, value, kind);
}

// The value goes in as it stands, so it must already be SQL text, such as StringToStr returns.
// NULL does not work with these operators: a comparison with it is never true.
QString TOPFBaseFilterBuilder::Expression(const QString& field, const QString& value, TFilterExpressionKind kind)
{
    switch (kind) {
    case fekEqual: return u'(' + field + u'=' + value + u')';
    case fekStarting: return u'(' + field + QStringLiteral(" STARTING ") + value + u')';
    case fekContaining: return u'(' + field + QStringLiteral(" CONTAINING ") + value + u')';
    case fekLike: return u'(' + field + QStringLiteral(" LIKE ") + value + u')';
    }
    // Only a value cast from outside the enum gets here; it has no name, so its number stands for it.
    throw EFilterBuilderError(QStringLiteral("Unknown expression kind: %1 (Field: %2; Value: %3)")
                                  .arg(QString::number(static_cast<int>(kind)), field, value));
}

// Both bounds are ready SQL text and belong to the range; low above high matches no row.
QString TOPFBaseFilterBuilder::Between(const QString& field, const QString& low, const QString& high)
{
    return u'(' + field + QStringLiteral(" BETWEEN ") + low + QStringLiteral(" AND ") + high + u')';
}

// A NULL field satisfies neither form, since NOT NULL is still unknown.
QString TOPFBaseFilterBuilder::BoolExp(const QString& field, bool value)
{
    return value ? u'(' + field + u')' : QStringLiteral("(NOT ") + field + u')';
}

QString TOPFBaseFilterBuilder::InDateRange(const QString& startField, const QString& endField, TDateTime from,
                                           TDateTime to)
{
    return rangeCondition(startField, endField, from, to, false, true);
}

// Keeps the time of day in the literals and does not use the single-column shapes, even when both
// names are the same.
QString TOPFBaseFilterBuilder::InDateTimeRange(const QString& startField, const QString& endField, TDateTime from,
                                               TDateTime to)
{
    return rangeCondition(startField, endField, from, to, true, false);
}

QString TOPFBaseFilterBuilder::InList(const QString& field, IBOList* list)
{
    const int count = list ? list->GetCount() : 0;
    if (count == 0)
        return {};
    // One item becomes a plain comparison, and one without an ID becomes IS NULL through SameBO.
    if (count == 1)
        return SameBO(field, list->GetItem(0));
    QStringList ids;
    ids.reserve(count);
    for (int i = 0; i < count; ++i) {
        const Ref<IBOBase> bo = list->GetItem(i);
        ids << QString::number(bo ? bo->GetID() : 0);
    }
    return u'(' + field + QStringLiteral(" IN (") + ids.join(u',') + QStringLiteral("))");
}

QString TOPFBaseFilterBuilder::EqualStrings(const QString& field, const QString& value, bool caseSensitive)
{
    if (caseSensitive)
        return u'(' + field + QStringLiteral(" = ") + fb::quoteLiteral(value) + u')';
    return QStringLiteral("(UPPER(") + field + QStringLiteral(") = UPPER(") + fb::quoteLiteral(value)
        + QStringLiteral("))");
}

// STARTING has no wildcards, so % and _ in the value match only themselves.
QString TOPFBaseFilterBuilder::StartingWith(const QString& field, const QString& value, bool caseSensitive)
{
    if (caseSensitive)
        return u'(' + field + QStringLiteral(" STARTING ") + fb::quoteLiteral(value) + u')';
    return QStringLiteral("(UPPER(") + field + QStringLiteral(") STARTING UPPER(") + fb::quoteLiteral(value)
        + QStringLiteral("))");
}

// No object and an object without an ID both mean an empty reference, which needs IS NULL because
// "= NULL" is never true.
QString TOPFBaseFilterBuilder::SameBO(const QString& field, IBOBase* bo)
{
    if (bo && bo->GetID() != 0)
        return u'(' + field + QStringLiteral(" = ") + QString::number(bo->GetID()) + u')';
    return u'(' + field + QStringLiteral(" IS NULL)");
}

QString TOPFBaseFilterBuilder::SameFloat(const QString& field, double x)
{
    return u'(' + field + u'=' + floatText(x) + u')';
}

// Meant as a value, not for a comparison with "=": ID 0 becomes NULL.
QString TOPFBaseFilterBuilder::BOIDToStr(TBOID id)
{
    return id == 0 ? QStringLiteral("NULL") : QString::number(id);
}

QString TOPFBaseFilterBuilder::BOIDToStr(IBOBase* bo)
{
    return BOIDToStr(bo ? bo->GetID() : 0);
}

QString TOPFBaseFilterBuilder::DateToStr(TDateTime d)
{
    return isEmptyDate(d) ? QStringLiteral("NULL") : sqlDateLiteral(d);
}

// Null and empty strings both become NULL, so the two cannot be told apart afterwards.
QString TOPFBaseFilterBuilder::StringToStr(const QString& s)
{
    return s.isEmpty() ? QStringLiteral("NULL") : fb::quoteLiteral(s);
}

QString TOPFBaseFilterBuilder::BooleanToStr(bool value)
{
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}

// --- TOPFFireBirdFilterBuilder

QString TOPFFireBirdFilterBuilder::BoolExp(const QString& field, bool value)
{
    return u'(' + field + (value ? QStringLiteral("='T')") : QStringLiteral("='F')"));
}

// Goes through the virtual EqualStrings, so a subclass that overrides only that method changes
// name comparison too.
QString TOPFBaseFilterBuilder::EqualNames(const QString& field, const QString& value)
{
    return EqualStrings(field, value, false);
}

// The three-argument arg() fills all places in one pass, so a name containing "%1" stays as typed.
QString TOPFFireBirdFilterBuilder::EqualNames(const QString& field, const QString& value)
{
    // The cast of the general comparison is too long for an index key; a name's own length fits.
    return QStringLiteral("(UPPER(CAST(%1 AS VARCHAR(%2) CHARACTER SET UTF8)) = UPPER(_UTF8 %3))")
        .arg(field, QString::number(NameLength), fb::quoteLiteral(value));
}

QString TOPFFireBirdFilterBuilder::EqualStrings(const QString& field, const QString& value, bool caseSensitive)
{
    // An exact comparison needs no folding, so the column is left without the cast.
    if (caseSensitive)
        return TOPFBaseFilterBuilder::EqualStrings(field, value, true);
    return u'(' + foldedColumn(field) + QStringLiteral(" = ") + foldedText(value) + u')';
}

QString TOPFFireBirdFilterBuilder::StartingWith(const QString& field, const QString& value, bool caseSensitive)
{
    if (caseSensitive)
        return TOPFBaseFilterBuilder::StartingWith(field, value, true);
    return u'(' + foldedColumn(field) + QStringLiteral(" STARTING ") + foldedText(value) + u')';
}
