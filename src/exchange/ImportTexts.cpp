#include "exchange/ImportTexts.h"

#include "opf/AppError.h"
#include "opf/uAppUtils.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>

bool ImpTekstBooleanks(const QString& text)
{
    static const QStringList jah = {QStringLiteral("T"),  QStringLiteral("Y"),   QStringLiteral("TRUE"), QStringLiteral("YES"),
                                    QStringLiteral("JA"), QStringLiteral("JAH"), QStringLiteral("1")};
    for (const QString& s : jah)
        if (text.compare(s, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TDateTime ImpTekstKuupaevaks(const QString& text)
{
    try {
        return StrToDateEx(QStringLiteral("yyyy-mm-dd"), text);
    } catch (const EAppError&) {
        return EmptyDate;
    }
}

TDateTime ImpTekstHetkeks(const QString& text)
{
    try {
        // The time is what follows the date: its seconds too (characters 11 to 18 alone would cut "08:30:45" to
        // "08:30:4").
        const TDateTime aeg = Str2Time(text.mid(10).trimmed(), EmptyDate);
        if (isEmptyDate(aeg))
            return EmptyDate;
        return StrToDateEx(QStringLiteral("yyyy-mm-dd"), text.left(10)) + aeg;
    } catch (const EAppError&) {
        return EmptyDate;
    }
}

QString SuurteTahtedega(const QString& text)
{
    QString folded;
    folded.reserve(text.size());
    for (const char32_t c : text.toUcs4()) {
        // The server's capital of ß is ß itself, not "SS".
        const char32_t upper = c == U'ß' ? c : QChar::toUpper(c);
        folded += QString::fromUcs4(&upper, 1);
    }
    qsizetype n = folded.size();
    while (n > 0 && folded[n - 1] == u' ')
        --n;
    folded.truncate(n);
    return folded;
}

qint64 KellaMinutid(const QString& text, int rida)
{
    QString h, m, s;
    try {
        ParseTimeStr(text, h, m, s);
    } catch (const EConvertError& e) {
        throw EConvertError((rida > 0 ? QStringLiteral("Rida %1: ").arg(rida) : QString()) + e.message());
    }
    bool ok = false;
    qint64 tunnid = h.trimmed().toLongLong(&ok);
    if (!ok || std::llabs(tunnid) > 1000000)
        tunnid = 0;
    qint64 minutid = m.trimmed().toLongLong(&ok);
    if (!ok || std::llabs(minutid) > 1000000)
        minutid = 0;
    return tunnid * 60 + minutid;
}

quint16 VahetuseKestus(const QString& kestus, quint16 algMinut, const QString& lopp, int rida)
{
    // 1440: the start is not set.
    constexpr quint16 algusPuudub = 1440;
    if (!kestus.isEmpty()) {
        if (kestus.contains(u':'))
            return static_cast<quint16>(KellaMinutid(kestus, rida) & 0xFFFF);
        const double tunnid = StrToExtendedDef(kestus, 0);
        // Truncated to whole minutes; what no 16-bit length can be is none.
        const double minutid = std::trunc(tunnid * 60);
        if (!(std::fabs(minutid) < 1e15))
            return 0;
        return static_cast<quint16>(static_cast<qint64>(minutid) & 0xFFFF);
    }
    if (algMinut < algusPuudub && !lopp.isEmpty()) {
        const qint64 loppMinut = KellaMinutid(lopp, rida);
        if (loppMinut == algMinut)
            return 0;
        const qint64 pikkus = loppMinut - algMinut + (loppMinut < algMinut ? 1440 : 0);
        return static_cast<quint16>(pikkus & 0xFFFF);
    }
    return 0;
}
