#include "exchange/ImportTexts.h"

#include "opf/AppError.h"
#include "opf/uAppUtils.h"

#include <QStringList>

#include <cmath>
#include <cstdlib>
#include <limits>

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
    // An empty field is common (an open end) and no date: not worth a thrown error.
    if (text.isEmpty())
        return EmptyDate;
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
    bool surrogates = false;
    for (const QChar c : text)
        surrogates = surrogates || c.isSurrogate();
    if (!surrogates) {
        // Every character is its own code point: changed in place, as a lookup of every row asks.
        folded = text;
        for (QChar& c : folded)
            if (c != u'ß')
                c = c.toUpper();
    } else {
        folded.reserve(text.size());
        for (const char32_t c : text.toUcs4()) {
            // The server's capital of ß is ß itself, not "SS".
            const char32_t upper = c == U'ß' ? c : QChar::toUpper(c);
            folded += QString::fromUcs4(&upper, 1);
        }
    }
    qsizetype n = folded.size();
    while (n > 0 && folded[n - 1] == u' ')
        --n;
    folded.truncate(n);
    return folded;
}

int KellaajaMinutid(const QString& text, int maxMinutid)
{
    const QStringList osad = text.trimmed().split(u':');
    if (osad.size() > 3)
        return -1;
    int arvud[3] = {0, 0, 0};
    for (qsizetype i = 0; i < osad.size(); ++i) {
        const QString& osa = osad[i];
        if (osa.isEmpty() || osa.size() > 2)
            return -1;
        for (const QChar c : osa)
            if (c < u'0' || c > u'9')
                return -1;
        arvud[i] = osa.toInt();
    }
    if (arvud[1] >= 60 || arvud[2] >= 60)
        return -1;
    const int minutid = arvud[0] * 60 + arvud[1];
    return minutid <= maxMinutid ? minutid : -1;
}

int KestuseMinutid(const QString& text, int maxMinutid)
{
    if (text.contains(u':'))
        return KellaajaMinutid(text, maxMinutid);
    const double tunnid = StrToExtendedDef(text, std::numeric_limits<double>::quiet_NaN());
    // Also refuses NaN and infinities.
    if (!(tunnid >= 0 && tunnid * 60 <= maxMinutid))
        return -1;
    return static_cast<int>(std::trunc(tunnid * 60));
}

int KestusKelladest(int algMinut, int loppMinut)
{
    if (loppMinut == algMinut)
        return 0;
    return loppMinut - algMinut + (loppMinut < algMinut ? 1440 : 0);
}
