/*
 * Keeps the month and day names of the running language in one shared table, which starts Estonian
 * and is replaced whole by the locale setters. The lookups by number read that table at each call,
 * so a switch shows in the next name asked for. The fixed English names and the Estonian partitive
 * month names have tables of their own, which no switch touches.
 */
#include "domain/SysNames.h"

namespace {

TSysNames estonian()
{
    // The lists fill TSysNames by position, so their order must match its members and the order in
    // english(). Day lists begin with Sunday.
    return {
        {QStringLiteral("jaan"), QStringLiteral("veebr"), QStringLiteral("märts"), QStringLiteral("apr"),
         QStringLiteral("mai"), QStringLiteral("juuni"), QStringLiteral("juuli"), QStringLiteral("aug"),
         QStringLiteral("sept"), QStringLiteral("okt"), QStringLiteral("nov"), QStringLiteral("dets")},
        {QStringLiteral("jaanuar"), QStringLiteral("veebruar"), QStringLiteral("märts"), QStringLiteral("aprill"),
         QStringLiteral("mai"), QStringLiteral("juuni"), QStringLiteral("juuli"), QStringLiteral("august"),
         QStringLiteral("september"), QStringLiteral("oktoober"), QStringLiteral("november"), QStringLiteral("detsember")},
        {QStringLiteral("P"), QStringLiteral("E"), QStringLiteral("T"), QStringLiteral("K"), QStringLiteral("N"),
         QStringLiteral("R"), QStringLiteral("L")},
        {QStringLiteral("pühapäev"), QStringLiteral("esmaspäev"), QStringLiteral("teisipäev"), QStringLiteral("kolmapäev"),
         QStringLiteral("neljapäev"), QStringLiteral("reede"), QStringLiteral("laupäev")},
    };
}

TSysNames english()
{
    // "Okt" is the program's own short name for October.
    return {
        {QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"), QStringLiteral("May"),
         QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"), QStringLiteral("Sep"), QStringLiteral("Okt"),
         QStringLiteral("Nov"), QStringLiteral("Dec")},
        {QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"), QStringLiteral("April"),
         QStringLiteral("May"), QStringLiteral("June"), QStringLiteral("July"), QStringLiteral("August"),
         QStringLiteral("September"), QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")},
        {QStringLiteral("Su"), QStringLiteral("Mo"), QStringLiteral("Tu"), QStringLiteral("We"), QStringLiteral("Th"),
         QStringLiteral("Fr"), QStringLiteral("Sa")},
        {QStringLiteral("Sunday"), QStringLiteral("Monday"), QStringLiteral("Tuesday"), QStringLiteral("Wednesday"),
         QStringLiteral("Thursday"), QStringLiteral("Friday"), QStringLiteral("Saturday")},
    };
}

TSysNames& current()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialization.
    static TSysNames names = estonian();
    return names;
}

}  // namespace

const TSysNames& SysNames()
{
    // The reference is to the shared table itself: a caller that keeps it sees the other language
    // after a switch.
    return current();
}

void SetSysNamesLocale_EE()
{
    current() = estonian();
}

void SetSysNamesLocale_EN()
{
    current() = english();
}

const TSysNames& EnglishSysNames()
{
    // A separate copy, so English names stay available while the program runs in Estonian.
    static const TSysNames names = english();
    return names;
}

QString MonthNamePartitive(int month)
{
    static const QStringList names{QStringLiteral("jaanuarit"), QStringLiteral("veebruarit"), QStringLiteral("märtsi"),
                                   QStringLiteral("aprilli"),   QStringLiteral("maid"),       QStringLiteral("juunit"),
                                   QStringLiteral("juulit"),    QStringLiteral("augusti"),    QStringLiteral("septembrit"),
                                   QStringLiteral("oktoobrit"), QStringLiteral("novembrit"),  QStringLiteral("detsembrit")};
    // value() gives an empty string for an index outside the list, so months 0 and 13 yield no
    // name instead of failing. Month 3 reads index 2, "märtsi".
    return names.value(month - 1);
}

QString LongMonthName(int month)
{
    return current().LongMonthNames.value(month - 1);
}

QString LongDayName(int weekday)
{
    return current().LongDayNames.value(weekday - 1);
}

QString ShortDayName(int weekday)
{
    // Weekdays count from 1 for Sunday: 2 reads index 1, "E" in Estonian and "Mo" in English.
    return current().ShortDayNames.value(weekday - 1);
}
