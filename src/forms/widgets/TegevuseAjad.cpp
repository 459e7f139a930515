/*
 * Recalculates the clock, interval and length fields of an activity, in whole minutes, when one of
 * them changes. TegevuseAegMuutus stores the typed text and hands over to the rule of that field.
 * Start and interval changes go on to KestuseMuutus, which moves the other end by the length,
 * while a change of the end sets the length instead. The fields travel by value, so the caller's
 * own set stays as it was. PaigutaTyybiJargi places an activity by its type with the same rules.
 */
#include "forms/widgets/TegevuseAjad.h"

#include "domain/BOVahetus.h"
#include "opf/AppError.h"
#include "opf/uAppUtils.h"

#include <cmath>

namespace {

constexpr int Paev = 1440;
constexpr TBOID EnneVahetust = 10;  // work before the shift: ends where the shift starts

// The minutes of the day of a clock text, -1 when it is none; strict: the trimmed text has five characters.
int kellast(const QString& text, bool strict)
{
    QString t = text;
    t.remove(u' ');
    if (strict && text.trimmed().size() != 5)
        return -1;
    try {
        const TDateTime aeg = Str2Time(t, EmptyDate);
        if (isEmptyDate(aeg))
            return -1;
        // Rounding absorbs the inexact fraction of a day: 08:30 gives 510. The remainder turns a
        // value rounded up to 1440 into 0.
        return static_cast<int>(std::lround(aeg * Paev)) % Paev;
    } catch (const EConvertError&) {
        return -1;  // an impossible clock time (23:99) moves nothing
    }
}

void setIntervall(TTegevuseAjad& ajad, int minutid)
{
    // There is no upper limit, as an interval may pass a day: 1530 gives 25 h 30 min.
    minutid = std::max(minutid, 0);
    ajad.algTund = minutid / 60;
    ajad.algMinut = minutid % 60;
}

void setKestus(TTegevuseAjad& ajad, int minutid)
{
    // A full day stays possible: 1440 gives 24 h 0 min.
    minutid = std::clamp(minutid, 0, Paev);
    ajad.kestusTund = minutid / 60;
    ajad.kestusMinut = minutid % 60;
}

TTegevuseAjad alguseMuutus(const TTegevuseRaam& raam, TTegevuseAjad ajad)
{
    const int s = kellast(ajad.algKell, true);
    if (s < 0)
        return ajad;
    if (raam.tooliik == EnneVahetust) {
        // With the shift starting at 480, a start of 07:00 gives 60 minutes, while 23:00 counts as
        // -60 and gives 540.
        if (raam.viide >= 0)
            setKestus(ajad, raam.viide - (s > raam.viide ? s - Paev : s));  // a later clock is on the day before
    } else if (raam.tegevustePaev && raam.vahendab) {
        // A break before the day's first work belongs to the next morning.
        setIntervall(ajad, s < std::max(raam.tooAlgus, 0) ? s + Paev : s);
    } else if (raam.viide >= 0) {
        // A start before the reference is on the next day: reference 22:00 and start 02:00 give
        // 240 minutes.
        setIntervall(ajad, s >= raam.viide ? s - raam.viide : s + Paev - raam.viide);
    }
    return KestuseMuutus(raam, ajad);
}

TTegevuseAjad lopuMuutus(TTegevuseAjad ajad)
{
    const int e = kellast(ajad.lopKell, true);
    if (e < 0)
        return ajad;
    const int s = std::max(kellast(ajad.algKell, true), 0);  // no start counts as midnight
    // An end before the start is on the next day, so 22:00 to 02:00 gives 240. Equal clocks give
    // 0, not a full day.
    setKestus(ajad, e >= s ? e - s : e + Paev - s);
    return ajad;
}

}  // namespace

TBOID VahetuseLiigiID(IBOVahetus* vahetus)
{
    const Ref<IBOVahetuseLiik> liik = vahetus ? vahetus->GetLiik() : Ref<IBOVahetuseLiik>();
    return liik ? liik->GetID() : 0;
}

int PaevaMinut(TDateTime t)
{
    if (isEmptyDate(t))
        return -1;
    return static_cast<int>(std::lround((t - std::floor(t)) * Paev)) % Paev;
}

const QStringList& TooInputItemNames()
{
    static const QStringList names{QStringLiteral("Algkellaaeg"),    QStringLiteral("Algintervall, tunnid"),
                                   QStringLiteral("Algintervall, minutid"), QStringLiteral("Lõppkellaaeg"),
                                   QStringLiteral("Kestus, tunnid"), QStringLiteral("Kestus, minutid")};
    return names;
}

int KellaMinutid(const QString& text) { return kellast(text, true); }

QString KellaTekst(int minutes)
{
    // The C++ remainder keeps the sign, hence the second step: -60 becomes 1380, shown as 23:00.
    const int m = ((minutes % Paev) + Paev) % Paev;
    return QStringLiteral("%1:%2").arg(m / 60, 2, 10, QLatin1Char('0')).arg(m % 60, 2, 10, QLatin1Char('0'));
}

TTegevuseAjad KestuseMuutus(const TTegevuseRaam& raam, TTegevuseAjad ajad)
{
    const int s = kellast(ajad.algKell, false);
    if (s < 0)
        return ajad;
    if (raam.tooliik == EnneVahetust) {
        if (const int e = kellast(ajad.lopKell, false); e >= 0)
            ajad.algKell = KellaTekst(e - ajad.kestus());
    } else {
        ajad.lopKell = KellaTekst(s + ajad.kestus());
    }
    return ajad;
}

TTegevuseAjad IntervalliMuutus(const TTegevuseRaam& raam, TTegevuseAjad ajad)
{
    if (raam.viide >= 0)
        ajad.algKell = KellaTekst(raam.viide + ajad.intervall());
    return KestuseMuutus(raam, ajad);
}

TTegevuseAjad TegevuseAegMuutus(const TTegevuseRaam& raam, TTegevuseAjad ajad, TTooInputItem field, const QString& text)
{
    switch (field) {
    case tiiAlgKell: ajad.algKell = text; return alguseMuutus(raam, ajad);
    case tiiLopKell: ajad.lopKell = text; return lopuMuutus(ajad);
    // toInt gives 0 for an empty or non-numeric text.
    case tiiAlgTund: ajad.algTund = text.toInt(); return IntervalliMuutus(raam, ajad);
    case tiiAlgMinut: ajad.algMinut = text.toInt(); return IntervalliMuutus(raam, ajad);
    case tiiKestusTund: ajad.kestusTund = text.toInt(); return KestuseMuutus(raam, ajad);
    case tiiKestusMinut: ajad.kestusMinut = text.toInt(); return KestuseMuutus(raam, ajad);
    }
    return ajad;
}

TTegevusePaigutus PaigutaTyybiJargi(const TTegevuseRaam& raam, TTegevuseAjad ajad)
{
    TTegevusePaigutus p{ajad};
    if (!raam.paigutatav || raam.tooliik == 0)
        return p;
    switch (raam.tooliik) {
    case 1:
    case 2:  // the pre-holiday shortening at the end of the shift
        // Both values are set before IntervalliMuutus, which derives the end from the length. A
        // 480-minute shift from 08:00 with a shortening of 180 gives interval 300, so 13:00 to
        // 16:00.
        setIntervall(p.ajad, raam.vahetuseKestus - raam.lyhendus);
        setKestus(p.ajad, raam.lyhendus);
        p.ajad = IntervalliMuutus(raam, p.ajad);
        break;
    case 3:  // overtime from the end of the shift
    case 6:  // lateness from its start
        setIntervall(p.ajad, raam.tooliik == 3 ? raam.vahetuseKestus : 0);
        p.ajad = IntervalliMuutus(raam, p.ajad);
        p.algusLubatud = false;
        p.intervallLubatud = false;
        break;
    case EnneVahetust:
        p.ajad.lopKell = KellaTekst(raam.viide);
        // The length starts at 0; a start typed later sets it, as alguseMuutus counts back from
        // the shift start.
        setKestus(p.ajad, 0);
        p.lopLubatud = false;
        p.intervallLubatud = false;
        break;
    default: break;
    }
    return p;
}
