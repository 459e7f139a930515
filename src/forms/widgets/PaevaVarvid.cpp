/*
 * Picks the colour a date is written in: the working-time calendar is asked first, the weekday
 * last, and the colour itself comes from the user's settings as a Windows value that is converted
 * on the way out.
 */
#include "forms/widgets/PaevaVarvid.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/WinCodes.h"

QColor WinColorToQColor(qint32 color)
{
    // clNone and clDefault name no colour.
    if (color == 0x1FFFFFFF || color == 0x20000000)
        return {};
    quint8 red = 0, green = 0, blue = 0;
    colorToRGB(color, red, green, blue);
    return QColor(red, green, blue);
}

QColor PaevaVarv(TDateTime kuupaev)
{
    IBOSysUser& setup = sysSetup();
    if (WorkTimeCalendar) {
        // Asked before the weekday, so a public holiday on a Sunday takes the holiday colour and
        // not the weekend's.
        if (WorkTimeCalendar->OnRiigipyha(kuupaev))
            return WinColorToQColor(setup.GetDayPyColor());
        if (WorkTimeCalendar->OnPyhadeeelnePaev(kuupaev))
            return WinColorToQColor(setup.GetDayPEColor());
    }
    const int weekday = dayOfWeek(kuupaev);  // Sunday 1 ... Saturday 7
    if (weekday == 1 || weekday == 7)
        return WinColorToQColor(setup.GetDayNVColor());
    return {};
}

QColor EelvaatePaevaVarv(TDateTime kuupaev, int aasta, int kuu)
{
    int y = 0, m = 0, d = 0;
    decodeDate(kuupaev, y, m, d);
    if (y != aasta || m != kuu)
        return QColor(192, 192, 192);
    return PaevaVarv(kuupaev);
}
