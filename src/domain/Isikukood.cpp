/*
 * Validates an 11-digit code against the check digit computed from its first ten digits. The check
 * gathers its findings before answering, so one call reports a bad length and bad characters
 * together.
 */
#include "domain/Isikukood.h"

#include <QStringList>

int IsikukoodiKontrollnumber(QStringView numbrid)
{
    int s1 = 0;
    int s2 = 0;
    for (qsizetype i = 0; i < numbrid.size(); ++i) {
        const int d = numbrid[i].unicode() - u'0';
        s1 += d * int(i % 9 + 1);
        s2 += d * int((i + 2) % 9 + 1);
    }
    // For 0500000000 the first sum is 10, so the second decides: 5 * 4 = 20, and 20 % 11 gives 9.
    int c = s1 % 11;
    if (c == 10) {
        c = s2 % 11;
        if (c == 10)
            c = 0;
    }
    return c;
}

bool IsikukoodOnKorrektne(QStringView kood, QString& errors)
{
    QStringList vead;
    if (kood.size() != 11)
        vead << QStringLiteral("Isikukoodi pikkuseks peab olema 11 kohta (on %1)!").arg(kood.size());
    for (qsizetype i = 0; i < kood.size(); ++i)
        if (kood[i] < u'0' || kood[i] > u'9')
            vead << QStringLiteral("Isikukood tohib sisaldada ainult numbreid! (positsioon %1 sümbol \"%2\")")
                        .arg(i + 1)
                        .arg(kood[i]);
    // first(10) and kood[10] need these eleven characters to exist; other lengths were already
    // reported above.
    if (kood.size() == 11) {
        const int c = IsikukoodiKontrollnumber(kood.first(10));
        // A negative or two-digit "digit" (from characters that are no digits) matches nothing.
        if (!(kood[10] >= u'0' && kood[10] <= u'9' && kood[10].unicode() - u'0' == c))
            vead << QStringLiteral("Isikukoodi kontrollnumber ei klapi! (peaks olema %1)").arg(c);
    }
    errors = vead.join(QStringLiteral("\r\n"));
    return vead.isEmpty();
}
