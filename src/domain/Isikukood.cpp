#include "domain/Isikukood.h"

int IsikukoodiKontrollnumber(QStringView numbrid)
{
    int s1 = 0;
    int s2 = 0;
    for (qsizetype i = 0; i < numbrid.size(); ++i) {
        const int d = numbrid[i].unicode() - u'0';
        s1 += d * int(i % 9 + 1);
        s2 += d * int((i + 2) % 9 + 1);
    }
    int c = s1 % 11;
    if (c == 10) {
        c = s2 % 11;
        if (c == 10)
            c = 0;
    }
    return c;
}
