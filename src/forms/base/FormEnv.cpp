/*
 * Gives the forms their surroundings (ini file, user, language, formats, today's date) and turns
 * dates, numbers and durations into text. The ini path and the source of today's date can be
 * replaced through their setters; until then the program's own path and the system date serve.
 * What depends on the user's setup falls back to a default while SysSetup is unset.
 */
#include "forms/base/FormEnv.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/Currency.h"
#include "opf/DateFormat.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdlib>

namespace {

// A static inside the function is built on first use, so it does not depend on the order in which
// source files initialise.
QString& iniPath()
{
    static QString path;
    return path;
}

std::function<TDateTime()>& todaySource()
{
    static std::function<TDateTime()> source;
    return source;
}

// A name as quoted picture text, so that its letters are not read as picture letters.
QString quoted(const QString& name) { return u'"' + name + u'"'; }

}  // namespace

QString GetIniFileName()
{
    if (!iniPath().isEmpty())
        return iniPath();
    // Only the last suffix is dropped: "app.1.exe" gives "app.1.ini" in the program's folder.
    const QFileInfo program(QCoreApplication::applicationFilePath());
    return program.absolutePath() + QLatin1Char('/') + program.completeBaseName() + QStringLiteral(".ini");
}

// An empty path brings the default back.
void SetIniFileName(const QString& path) { iniPath() = path; }

QString FormUserName() { return CurrentSysUser ? CurrentSysUser->GetUserName() : QString(); }

bool FormHasUserSetup() { return static_cast<bool>(SysSetup); }

TUILanguage FormUILanguage() { return SysSetup ? SysSetup->GetUILanguage() : uilEstonian; }

TTimeStrKind FormTimeFormat() { return tooajaFormaat(); }

QString FormEmployeeNameFormat()
{
    const QString format = SysSetup ? SysSetup->GetTooliseNimeFormaat() : QString();
    return format.isEmpty() ? QStringLiteral("%0:s %1:s") : format;
}

TDateTime FormToday() { return todaySource() ? todaySource()() : fromQDate(QDate::currentDate()); }

// An empty function returns FormToday to the system date.
void SetFormToday(std::function<TDateTime()> today) { todaySource() = std::move(today); }

QString FormDateText(const QString& picture, TDateTime date)
{
    if (isEmptyDate(date))
        return {};
    int year = 0, month = 0, day = 0;
    decodeDate(date, year, month, day);
    // Qt counts Monday 1 to Sunday 7; the remainder turns Sunday into 0.
    const int weekday = toQDate(date).dayOfWeek() % 7;  // Sunday first, as the name tables
    const TSysNames& names = SysNames();
    // The names go in as quoted text; everything else is left to the date pictures.
    QString rewritten;
    const qsizetype n = picture.size();
    for (qsizetype i = 0; i < n;) {
        const QChar c = picture[i].toLower();
        // Quoted text is copied with its quotes, so an m or d inside it is not taken for a date
        // part; an unclosed quote takes the rest of the picture.
        if (c == u'"' || c == u'\'') {
            const qsizetype end = picture.indexOf(picture[i], i + 1);
            const qsizetype stop = end < 0 ? n : end + 1;
            rewritten += picture.mid(i, stop - i);
            i = stop;
            continue;
        }
        qsizetype run = 1;
        while (i + run < n && picture[i + run].toLower() == c)
            ++run;
        // Three letters give the short name, four or more the long one; "d" and "mm" are copied
        // and stay numbers.
        if (c == u'm' && run >= 3)
            rewritten += quoted(run >= 4 ? names.LongMonthNames.value(month - 1) : names.ShortMonthNames.value(month - 1));
        else if (c == u'd' && run >= 3)
            rewritten += quoted(run >= 4 ? names.LongDayNames.value(weekday) : names.ShortDayNames.value(weekday));
        else
            rewritten += picture.mid(i, run);
        i += run;
    }
    return formatDateTime(rewritten, date);
}

QString FormDate(TDateTime date) { return FormDateText(QStringLiteral("dd.mm.yyyy"), date); }

QString FormDecimal(double value, int decimals)
{
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(u'-') && text.mid(1).toDouble() == 0)
        text.remove(0, 1);  // no "-0,00"
    return text.replace(u'.', DecimalSeparator());
}

QString FormAmount(double value) { return Currency::fromDouble(value).twoDecimalText(); }

QString FormDuration(int minutes)
{
    // The sign is kept apart because -30 / 60 is 0 and would lose it: -30 gives "-0:30", and 1500
    // gives "25:00".
    const int whole = std::abs(minutes);
    return QStringLiteral("%1%2:%3")
        .arg(minutes < 0 ? QStringLiteral("-") : QString())
        .arg(whole / 60)
        .arg(whole % 60, 2, 10, QLatin1Char('0'));
}
