/*
 * Builds one shift from each row that is not blank, working out its length from the duration
 * column or, failing that, from the two clock times. Times are held as minutes, with -1 for a
 * value that is empty or unreadable. An unreadable value adds a finding to the row, but the shift
 * is still filled in and passed on.
 */
#include "exchange/cImpVahetus.h"

#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "exchange/ImportTexts.h"
#include "opf/OPFGlobal.h"
#include "opf/uAppUtils.h"


TImpordiVahetus::TImpordiVahetus()
{
    SetFieldNames(QStringLiteral("\"Vahetuse nimi\",\"Vahetuse tähis\",\"Alguskellaaeg\",\"Lõppkellaaeg\",\"Kestus\""));
}

QUuid TImpordiVahetus::GetBOGUID()
{
    return IBOVahetus::iid();
}

TImportFieldType TImpordiVahetus::GetFieldType(int index)
{
    return index == 2 || index == 3 ? iftTime : iftText;
}

int TImpordiVahetus::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"vahetus", 0}, {"tahis", 1}, {"alates", 2}, {"algus", 2}, {"kuni", 3}, {"lopp", 3},
                             {"lõpp", 3}, {"kestus", 4}, {"pikkus", 4}});
}

void TImpordiVahetus::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    AlustaRida(rida, Tekst(values, 0).isEmpty() ? Tekst(values, 1) : Tekst(values, 0), values);
    const Ref<IBOVahetus> v = opfService().CreateNew<IBOVahetus>();
    v->SetSysteemne(false);
    v->SetLiik(workDayKind());
    v->SetName(Tekst(values, 0));
    v->SetTahis(Tekst(values, 1));
    // A clock text that is no time refuses the row (its finding names the field); an empty one stays unset.
    auto kell = [&](int field, int maxMinutid, const QString& mis) {
        const QString tekst = Tekst(values, field);
        if (tekst.trimmed().isEmpty())
            return -1;
        // Field 4 is a length of time and may exceed a day's clock; fields 2 and 3 are clock times
        // with their own upper limits.
        const int minutid = field == 4 ? KestuseMinutid(tekst, maxMinutid) : KellaajaMinutid(tekst, maxMinutid);
        if (minutid < 0)
            lisaVaartuseViga(field, tekst, mis);
        return minutid;
    };
    const int algus = kell(2, 23 * 60 + 59, QStringLiteral("ei ole kellaaeg (tt:mm)!"));
    // "24:00" ends a shift at midnight.
    const int lopp = kell(3, 24 * 60, QStringLiteral("ei ole kellaaeg (tt:mm)!"));
    const int kestus = kell(4, TBOVahetus::MaxKestus,
                            QStringLiteral("ei ole kestus (tt:mm või tunnid, kuni %1 tundi)!").arg(TBOVahetus::MaxKestus / 60));
    // The sign is tested before the cast, since quint16(-1) would store 65535. Below, the clock
    // times are used only when the duration text is empty: an unreadable duration gives 0 and does
    // not fall back to them.
    if (algus >= 0)
        v->SetAlgMinut(quint16(algus));
    // A given duration wins over the clock times; without a start nothing tells the length.
    if (kestus >= 0)
        v->SetKestus(quint16(kestus));
    else if (Tekst(values, 4).trimmed().isEmpty() && algus >= 0 && lopp >= 0)
        v->SetKestus(quint16(KestusKelladest(algus, lopp)));
    else
        v->SetKestus(0);
    Lisa(v.get());
}
