/*
 * Converts property values by switching on p.valueKind. The outward functions read the value
 * through the typed views (intOf, floatOf and the like), so a value of the wrong type turns into
 * zero or empty instead of throwing; an empty optional or false tells the caller that the kind has
 * no such form. On the way in, an empty PropValue means that there is nothing to assign, and a
 * name, number or date that fromText or fromColumn cannot read throws EFBBOMngrError. Dates travel
 * as day numbers in a double, enumerations as an ordinal or a name. No state is kept between
 * calls.
 */
#include "opf/PropCodec.h"

#include "opf/DateFormat.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/QueryIntf.h"
#include "opf/WinCodes.h"
#include "opf/fb/FbStatement.h"
#include "opf/uAppUtils.h"

#include <cmath>

namespace codec {

namespace {

// A missing reference is SQL NULL, never the text "NULL".
void bindID(fb::Statement& st, const QString& name, TBOID id)
{
    id ? st.setInt(name, id) : st.setNull(name);
}

// Position of a value name, compared without regard to case; -1 when absent.
qsizetype nameIndex(const QStringList& names, const QString& name)
{
    for (qsizetype i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString badValue(const QString& className, const PropInfo& p, const QString& text)
{
    // The texts go through one arg call, not a chain, so a "%1" inside the offending value is
    // shown as it is and not filled in again.
    return QStringLiteral("Objekti \"%1\" välja \"%2\" väärtus \"%3\" ei ole tüübi %4 väärtus!")
        .arg(className, p.name, text, p.typeName);
}

// An enumeration value given by name stays a text; otherwise the ordinal's name.
QString enumName(const PropInfo& p, const PropValue& v)
{
    // An ordinal outside the names gives an empty text, which bindParam then binds as NULL. A
    // value that holds neither a text nor an integer counts as ordinal 0 and so gives the first
    // name.
    return std::holds_alternative<QString>(v) ? std::get<QString>(v) : p.enumNames.value(static_cast<int>(intOf(v)));
}

QString setText(const PropInfo& p, qint64 bits)
{
    QStringList members;
    // Bit i stands for the i-th name: with the names a, b, c the bits 5 (1 + 4) give "a,c". Bits
    // beyond the last name are dropped. setFromText relies on the same numbering.
    for (int i = 0; i < p.enumNames.size(); ++i)
        if (bits & (qint64(1) << i))
            members << p.enumNames[i];
    return members.join(u',');
}

// An empty date has no text. Rows written as "0000-00-00" (a date that does not exist) read as empty too,
// so that such a row never stops the settings from loading.
TDateTime dateFromText(const QString& className, const PropInfo& p, const QString& text)
{
    if (text.isEmpty())
        return EmptyDate;
    try {
        return StrToDateEx(QStringLiteral("yyyy-mm-dd"), text);
    } catch (const EConvertError&) {
        // Both flags are needed. "0000-00-00" has digits and all of them are zero, so it reads as
        // empty; a failed "2024-13-01" has other digits and throws; "abc" has no digit at all,
        // which zeros alone would let through.
        bool digits = false, zeros = true;
        for (const QChar c : text) {
            digits = digits || c.isDigit();
            zeros = zeros && (c == u'0' || !c.isDigit());
        }
        if (digits && zeros)
            return EmptyDate;
        throw EFBBOMngrError(badValue(className, p, text));
    }
}

TDateTime dateOfVariant(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return EmptyDate;
    switch (v.typeId()) {
    case QMetaType::QDate: return fromQDate(v.toDate());
    case QMetaType::QDateTime: return fromQDateTime(v.toDateTime());
    case QMetaType::QTime: return fromQTime(v.toTime());
    // Any other type is taken as a day number; a text that is not a number gives 0.
    default: return v.toDouble();
    }
}

}  // namespace

qint64 intOf(const PropValue& v)
{
    return std::holds_alternative<qint64>(v) ? std::get<qint64>(v) : 0;
}

double floatOf(const PropValue& v)
{
    // Nothing is converted between number types: a qint64 5 read here gives 0.0, so float and date
    // properties must carry a double.
    return std::holds_alternative<double>(v) ? std::get<double>(v) : 0.0;
}

QString textOf(const PropValue& v)
{
    return std::holds_alternative<QString>(v) ? std::get<QString>(v) : QString();
}

Ref<IBOBase> refOf(const PropValue& v)
{
    return std::holds_alternative<Ref<IBOBase>>(v) ? std::get<Ref<IBOBase>>(v) : Ref<IBOBase>();
}

TBOID idOf(const PropValue& v)
{
    // Both forms occur: fromColumn delivers a reference as a bare number, while other values carry
    // the object itself. The number is narrowed to TBOID.
    if (std::holds_alternative<qint64>(v))
        return static_cast<TBOID>(std::get<qint64>(v));
    const Ref<IBOBase> bo = refOf(v);
    return bo ? bo->GetID() : 0;
}

bool strToBoolean(const QString& s)
{
    // Whether ";" + s + ";" occurs in the list, found without building that text (it runs for every cell).
    static constexpr QStringView list = u";T;TRUE;t;true;";
    if (s.isEmpty())
        return false;
    // A hit counts only with a semicolon on both sides. "RUE" is found at index 4, but a "T"
    // stands before it, so the search moves on and ends in false; "T" at index 1 is bounded and
    // gives true. The size test keeps the second index inside the list.
    for (qsizetype at = list.indexOf(s); at >= 0; at = list.indexOf(s, at + 1))
        if (at > 0 && list[at - 1] == u';' && at + s.size() < list.size() && list[at + s.size()] == u';')
            return true;
    return false;
}

QString floatText(double x)
{
    // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3. Large values
    // come out with an exponent, such as 1e+20.
    QString s = QString::number(x, 'g', 15);
    const qsizetype comma = s.indexOf(u',');
    if (comma >= 0)
        s[comma] = u'.';
    return s;
}

std::optional<QString> toText(const PropInfo& p, const PropValue& v)
{
    switch (p.valueKind) {
    case ValueKind::Integer: return QString::number(intOf(v));
    case ValueKind::ShortCut: return shortCutToText(static_cast<int>(intOf(v)));
    case ValueKind::Float: return QString::number(floatOf(v), 'g', 15);
    case ValueKind::Date:
    case ValueKind::DateTime:
        // A date-time loses its time of day here; toParamText keeps hours and minutes.
        return isEmptyDate(floatOf(v)) ? QString() : formatDateTime(QStringLiteral("yyyy-mm-dd"), floatOf(v));
    case ValueKind::Time: return formatDateTime(QStringLiteral("hh:nn"), floatOf(v));
    case ValueKind::String: return textOf(v);
    case ValueKind::Boolean: return intOf(v) ? QStringLiteral("Jah") : QStringLiteral("Ei");
    case ValueKind::Enumeration: return enumName(p, v);
    case ValueKind::Set: return setText(p, intOf(v));
    case ValueKind::Reference: {
        // A reference held only as an ID has no object to describe, so its text is empty even
        // though idOf would give a number.
        const Ref<IBOBase> bo = refOf(v);
        return bo ? bo->Description() : QString();
    }
    case ValueKind::Stream: break;
    }
    return std::nullopt;
}

std::optional<QString> toDisplayText(const PropInfo& p, const PropValue& v, const QString& format)
{
    const bool date = p.valueKind == ValueKind::Date, dateTime = p.valueKind == ValueKind::DateTime;
    // The format applies to these two kinds alone; a time or a number ignores it and gets the
    // toText form.
    if (!date && !dateTime)
        return toText(p, v);
    const double d = floatOf(v);
    if (isEmptyDate(d))
        return QString();
    if (!format.isEmpty())
        return formatDateTime(format, d);
    return formatDateTime(date ? QStringLiteral("dd.mm.yyyy") : QStringLiteral("dd.mm.yyyy hh:nn"), d);
}

std::optional<QString> toParamText(const PropInfo& p, const PropValue& v)
{
    const double d = floatOf(v);
    switch (p.valueKind) {
    case ValueKind::Integer:
    case ValueKind::ShortCut: return QString::number(intOf(v));
    case ValueKind::Float: return floatText(d);
    // The empty date has no text: bound as a parameter it becomes NULL, as in a literal, and reads back empty.
    case ValueKind::Date: return isEmptyDate(d) ? QString() : formatDateTime(QStringLiteral("yyyy-mm-dd"), d);
    case ValueKind::DateTime: return isEmptyDate(d) ? QString() : formatDateTime(QStringLiteral("yyyy-mm-dd hh:nn"), d);
    case ValueKind::Time: return formatDateTime(QStringLiteral("hh:nn"), d);
    case ValueKind::String: return textOf(v);
    case ValueKind::Boolean: return intOf(v) != 0 ? QStringLiteral("T") : QStringLiteral("F");
    case ValueKind::Enumeration: return enumName(p, v);
    case ValueKind::Reference: {
        const TBOID id = idOf(v);
        // An object whose ID is still 0 is written like no reference at all; fromText turns this
        // word back into a nil reference.
        return id ? QString::number(id) : QStringLiteral("NULL");
    }
    case ValueKind::Set:
    case ValueKind::Stream: break;
    }
    return std::nullopt;
}

std::optional<QString> toLiteral(TOPFBaseBOManager& m, const PropInfo& p, const PropValue& v, LiteralUse use)
{
    const double d = floatOf(v);
    // Unlike toParamText, this makes no test for empty values: the empty date, an empty text and
    // the ID 0 go to the mapper as they are, and its literal forms decide what the SQL says.
    switch (p.valueKind) {
    case ValueKind::Integer:
    case ValueKind::ShortCut: return QString::number(intOf(v));
    case ValueKind::Float: return m.DoubleToStr(d);
    case ValueKind::Date: return m.DateToStr(d);
    case ValueKind::DateTime: return use == LiteralUse::Filter ? m.DateToStr(d) : m.DateTimeToStr(d);
    case ValueKind::Time: return m.TTimeToStr(d);
    case ValueKind::String: return m.StringToStr(textOf(v));
    case ValueKind::Boolean: return m.BooleanToStr(intOf(v) != 0);
    case ValueKind::Enumeration: return m.StringToStr(enumName(p, v));
    case ValueKind::Reference: return m.BOIDToStr(idOf(v));
    case ValueKind::Set:
    case ValueKind::Stream: break;
    }
    return std::nullopt;
}

bool bindParam(fb::Statement& st, const QString& name, const PropInfo& p, const PropValue& v)
{
    switch (p.valueKind) {
    case ValueKind::Integer:
    case ValueKind::ShortCut:
        st.setInt(name, intOf(v));
        return true;
    case ValueKind::Float:
        st.setDouble(name, floatOf(v));
        return true;
    case ValueKind::Date:
    case ValueKind::DateTime:
    case ValueKind::Time:
        // An empty time is bound as NULL as well, whereas toParamText gives a text for every time.
        isEmptyDate(floatOf(v)) ? st.setNull(name) : st.setDateTime(name, floatOf(v));
        return true;
    case ValueKind::Boolean:
        st.setString(name, intOf(v) != 0 ? QStringLiteral("T") : QStringLiteral("F"));
        return true;
    case ValueKind::String:
    case ValueKind::Enumeration: {
        const QString text = p.valueKind == ValueKind::String ? textOf(v) : enumName(p, v);
        // An empty text and NULL are not kept apart: saving an empty string binds NULL.
        text.isEmpty() ? st.setNull(name) : st.setString(name, text);
        return true;
    }
    case ValueKind::Reference:
        bindID(st, name, idOf(v));
        return true;
    case ValueKind::Stream:
        st.setBlob(name, std::holds_alternative<QByteArray>(v) ? std::get<QByteArray>(v) : QByteArray());
        return true;
    case ValueKind::Set: break;
    }
    // False means that nothing was bound, so the caller has to deal with the parameter itself.
    return false;
}

void bindRef(fb::Statement& st, const QString& name, IBOBase* bo)
{
    bindID(st, name, bo ? bo->GetID() : 0);
}

PropValue fromVariant(const PropInfo& p, const QVariant& v)
{
    const bool isNull = !v.isValid() || v.isNull();
    switch (p.valueKind) {
    case ValueKind::Integer:
    case ValueKind::ShortCut:
    // A null variant becomes 0 here, not an empty value. A set must come as its bits: a text of
    // member names is no number and also gives 0.
    case ValueKind::Set: return PropValue(qint64(v.toLongLong()));
    case ValueKind::Float: return PropValue(v.toDouble());
    case ValueKind::Date:
    case ValueKind::DateTime:
    case ValueKind::Time: return PropValue(dateOfVariant(v));
    case ValueKind::String: return PropValue(isNull ? QString() : v.toString());
    case ValueKind::Boolean:
        // Texts need their own test because QVariant::toBool takes nearly any non-empty text as
        // true, "F" among them.
        return PropValue(qint64(v.typeId() == QMetaType::QString ? strToBoolean(v.toString()) : v.toBool()));
    case ValueKind::Enumeration:
        // The name is not looked up here, so a misspelt one is not rejected; enumName later passes
        // it on unchanged.
        if (v.typeId() == QMetaType::QString)
            return PropValue(v.toString());
        return PropValue(qint64(v.toInt()));
    case ValueKind::Reference: {
        if (Ref<IBOBase> bo = VariantBO(v))
            return PropValue(bo);
        // The type test catches a variant that holds a nil object. Without it such a value would
        // fall through to toInt and come out as the number 0 instead of a nil reference.
        if (isNull || v.metaType() == QMetaType::fromType<Ref<IBOBase>>())
            return PropValue(Ref<IBOBase>());
        bool ok = false;
        const int id = v.toInt(&ok);
        // A value that cannot be read as an integer becomes ID 0, which idOf and bindID treat as
        // no reference.
        return PropValue(qint64(ok ? id : 0));
    }
    case ValueKind::Stream: return PropValue(v.toByteArray());
    }
    return {};
}

qint64 enumFromText(const PropInfo& p, const QString& text, const QString& className)
{
    const qsizetype ordinal = nameIndex(p.enumNames, text);
    // An empty text throws too unless a name is empty, which is why fromColumn and fromText test
    // for it before calling.
    if (ordinal < 0)
        throw EFBBOMngrError(badValue(className, p, text));
    return ordinal;
}

qint64 setFromText(const PropInfo& p, const QString& text, const QString& className)
{
    QString members = text;
    if (members.startsWith(u'[') && members.endsWith(u']'))
        members = members.mid(1, members.size() - 2);
    qint64 bits = 0;
    // With the names a, b, c the text "[a, c]" loses its brackets and gives 1 | 4 = 5; "[]" and an
    // empty text give 0. A repeated member changes nothing. A part of blanks only is not skipped:
    // it is trimmed to an empty name and looked up like any other.
    for (const QString& member : members.split(u',', Qt::SkipEmptyParts))
        bits |= qint64(1) << enumFromText(p, member.trimmed(), className);
    return bits;
}

PropValue fromColumn(const PropInfo& p, const fb::Statement& st, int c, const QString& className)
{
    switch (p.valueKind) {
    case ValueKind::Integer:
    case ValueKind::ShortCut: return PropValue(st.asInt64(c));
    case ValueKind::Float: return PropValue(st.asDouble(c));
    case ValueKind::Date:
    case ValueKind::DateTime:
    case ValueKind::Time: return PropValue(st.asDateTime(c));
    case ValueKind::String: return PropValue(TrimControls(st.asString(c)));
    case ValueKind::Boolean: return PropValue(qint64(strToBoolean(TrimControls(st.asString(c))) ? 1 : 0));
    case ValueKind::Enumeration: {
        const QString text = TrimControls(st.asString(c));
        if (text.isEmpty())
            return {};  // NULL keeps the default value
        return PropValue(enumFromText(p, text, className));
    }
    case ValueKind::Set: return PropValue(setFromText(p, TrimControls(st.asString(c)), className));
    // The ID is handed on without loading the object, so the receiver has to resolve it.
    case ValueKind::Reference: return st.isNull(c) ? PropValue() : PropValue(st.asInt64(c));
    case ValueKind::Stream: return PropValue(st.asBytes(c));
    }
    return {};
}

PropValue fromText(const PropInfo& p, const QString& raw, bool isNull, const QString& className)
{
    // The trimmed text serves the kinds that are parsed; a string property takes raw, so its
    // leading and trailing blanks survive.
    const QString text = raw.trimmed();
    switch (p.valueKind) {
    case ValueKind::Integer:
    case ValueKind::ShortCut: {
        // NULL leaves the property as it is, but an empty text that is not marked as NULL fails
        // the conversion and throws.
        if (isNull)
            return {};
        bool ok = false;
        const qint64 v = text.toLongLong(&ok);
        if (!ok)
            throw EFBBOMngrError(badValue(className, p, text));
        return PropValue(v);
    }
    case ValueKind::Float: {
        bool ok = false;
        const double v = text.toDouble(&ok);
        // "nan" and "inf" read as numbers, but no field can keep them.
        if (!ok || !std::isfinite(v))
            throw EFBBOMngrError(badValue(className, p, text));
        return PropValue(v);
    }
    case ValueKind::Date:
    case ValueKind::DateTime:
    case ValueKind::Time: return PropValue(dateFromText(className, p, text));
    case ValueKind::String: return PropValue(raw);
    case ValueKind::Boolean: return PropValue(qint64(strToBoolean(text) ? 1 : 0));
    case ValueKind::Enumeration:
        if (text.isEmpty())
            return {};  // no value keeps the default
        return PropValue(enumFromText(p, text, className));
    case ValueKind::Set: return PropValue(setFromText(p, text, className));
    case ValueKind::Reference: {
        // Both spellings of no reference must be caught before the number is read, since "NULL"
        // would otherwise throw as a bad ID.
        if (isNull || text.compare(u"NULL", Qt::CaseInsensitive) == 0)
            return PropValue(Ref<IBOBase>());
        bool ok = false;
        const qint64 id = text.toLongLong(&ok);
        if (!ok)
            throw EFBBOMngrError(badValue(className, p, text));
        return PropValue(id);
    }
    case ValueKind::Stream: break;
    }
    // A stream ends up here, as it has no text form to read; the other kinds have returned or
    // thrown above.
    throw EFBBOMngrError(unknownReadKind(className, p));
}

QString unknownWriteKind(const QString& className, const PropInfo& p)
{
    // The property name is passed once but shown twice, as arg fills every %2 in the message.
    return QStringLiteral("Objekti \"%1\" välja \"%2\" salvestamisel tundmatu andmetüüp!\r\n\r\n%2: %3 (%4)")
        .arg(className, p.name, p.typeName, propKindName(p.kind));
}

QString unknownReadKind(const QString& className, const PropInfo& p)
{
    return QStringLiteral("Objekti \"%1\" välja \"%2\" lugemisel tundmatu andmetüüp!\r\n(%2: %3 [%4])")
        .arg(className, p.name, p.typeName, propKindName(p.kind));
}

}  // namespace codec
