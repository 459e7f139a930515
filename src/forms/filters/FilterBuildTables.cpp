/*
 * Holds the rules shared by the filter dialogs: which properties and operations an object offers,
 * and how typed text becomes a value. The tables are written as grouped rows, flattened into one
 * entry per object and property, and searched linearly. For text, FilterValueMask limits what can
 * be typed and FilterValueOfText converts it, so a property's cases in the two must agree.
 */
#include "forms/filters/FilterBuildTables.h"

#include "forms/base/FormEnv.h"
#include "forms/widgets/MaskEdit.h"
#include "opf/uAppUtils.h"

TFilterTable::TFilterTable(std::initializer_list<TFilterTableRow> rows)
{
    // Each property gets its own copy of the row's operations, so a row with six properties
    // becomes six entries.
    for (const TFilterTableRow& row : rows)
        for (TQFIProperty prop : row.props)
            m_entries.push_back({row.obj, prop, row.ops});
}

TFilterPropSet TFilterTable::Properties(TFilterItemObj obj) const
{
    TFilterPropSet props;
    for (const Entry& e : m_entries)
        if (e.obj == obj)
            props.include(e.prop);
    return props;
}

TFilterOpSet TFilterTable::Operations(TFilterItemObj obj, TQFIProperty prop) const
{
    // The first match wins: if two rows named the same pair, the later one's operations would be
    // ignored, not merged. An empty result means either an unknown pair or a property without
    // operations; Properties tells them apart.
    for (const Entry& e : m_entries)
        if (e.obj == obj && e.prop == prop)
            return e.ops;
    return {};
}

using namespace FilterOps;

const TFilterTable& SavedFilterTable()
{
    // Built on the first call, so the table doesn't depend on the initialization order of other
    // files' globals.
    static const TFilterTable table{
        {fioTooleping, {fipAllyksus, fipAmet, fipTeam, fipTooHLiik, fipNormHLiik, fipYleHAlgKuu}, E},
        {fioTooleping, {fipOsakond, fipProjekt, fipTLTunnus}, EN},
        {fioTooleping, {fipKoormus, fipNormHPaev, fipYleHPer}, EC},
        {fioTooleping, {fipKoikTood, fipLeidubToo}, SubCondition},
        {fioTooleping, {fipGrPlaan}, N},
        {fioTooleping, {fipUkseKaart}, ENS},
        {fioTooline, {fipTooline}, E},
        {fioTooline, {fipIsikukood}, ES},
        {fioVahetus, {fipVahetus, fipVahLiik}, E},
        {fioVahetus, {fipKestus}, EC},
        {fioTegevus, {fipTooliik}, E},
        {fioTegevus, {fipTasuliik, fipAnalKood, fipAllyksus, fipOsakond, fipProjekt}, EN},
        {fioTegevus, {fipKestus}, EC},
    };
    return table;
}

const TFilterTable& MarkingTable()
{
    static const TFilterTable table{
        {fioTooleping, {fipAllyksus, fipAmet, fipTeam, fipTooHLiik, fipNormHLiik, fipYleHAlgKuu}, E},
        {fioTooleping, {fipOsakond, fipProjekt, fipTLTunnus}, EN},
        {fioTooleping, {fipKoormus, fipNormHPaev, fipYleHPer}, EC},
        {fioTooline, {fipTooline}, E},
        {fioTooline, {fipIsikukood}, ES},
        {fioVahetus, {fipVahetus, fipVahLiik, fipPaevaLiik}, E},
        {fioVahetus, {fipKoikTood, fipLeidubToo}, SubCondition},
        {fioVahetus, {fipToodeArv, fipTooH, fipAlgKell, fipLopKell, fipKestus}, EC},
        {fioTegevus, {fipTooliik}, E},
        {fioTegevus, {fipTasuliik, fipAnalKood, fipAllyksus, fipOsakond, fipProjekt}, EN},
        {fioTegevus, {fipKestus}, EC},
    };
    return table;
}

const TFilterTable& ContractActivityTable()
{
    // Has no activity-condition property, so a contract's nested condition cannot open a further
    // one.
    static const TFilterTable table{
        {fioTegevus, {fipTooliik, fipVahetus, fipAllyksus}, E},
        {fioTegevus, {fipTasuliik, fipOsakond, fipProjekt}, EN},
    };
    return table;
}

bool isObjectValueProp(TQFIProperty prop)
{
    // Relies on the enumeration's order: a property inserted between fipTooliik and fipTooleping
    // counts as an object too.
    return (prop >= fipTooliik && prop <= fipTooleping) || prop == fipTLTunnus || prop == fipTooHLiik;
}

QString FilterValueMask(TQFIProperty prop)
{
    // The backslash makes a point separator match itself and not any character.
    const QString sep = QStringLiteral("\\") + DecimalSeparator();
    switch (prop) {
    // A load from 0 to 1 with up to four decimals: with a comma as separator, 0, 0,75 and 1 fit,
    // while 1,5 does not.
    case fipKoormus: return QStringLiteral("(0(") + sep + QStringLiteral("\\d{1,4})?|1)");
    // One digit is already complete, which lets the beginning of a code be used with foStarting.
    case fipIsikukood: return QStringLiteral("(\\d){1,11}");
    case fipSumma: return QStringLiteral("\\d+(") + sep + QStringLiteral("\\d+)?");
    case fipAlgKell:
    // The hour may have one digit: 7:05 and 23:59 fit, 24:00 does not.
    case fipLopKell: return QStringLiteral("([01]?\\d|2[0-3]):[0-5]\\d");
    case fipUkseKaart: return QStringLiteral("(\\w){1,15}");
    default: return {};
    }
}

TFilterValue FilterValueOfText(TQFIProperty prop, const TMaskEdit* edit)
{
    const QString text = edit->text().trimmed();
    if (text.isEmpty() || !edit->IsComplete())
        return {};
    try {
        switch (prop) {
        case fipKestus:
        case fipNormHPaev:
        // Durations follow the user's time format; clock times below are read without it.
        case fipTooH: return static_cast<qint32>(Str2Minutes(FormTimeFormat(), text));
        case fipAlgKell:
        case fipLopKell: return static_cast<qint32>(Str2Minutes(text));
        case fipKoormus: return StrToExtendedDef(text, 0);
        case fipIsikukood:
        case fipUkseKaart: return text;
        default: return {};
        }
    } catch (const EAppError&) {
        // CanConfirm gets here while the OK button is being updated, so text that can't be
        // converted must read as no value and not raise.
        return {};
    }
}
