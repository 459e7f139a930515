#include "exchange/cImpVahetus.h"

#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"
#include "opf/uAppUtils.h"

#include <cmath>

namespace {

// Hours and minutes of a clock text, a part that is no number counting 0; the splitter's error names the row.
qint64 kellaMinutid(const QString& text, int rida)
{
    QString h, m, s;
    try {
        ParseTimeStr(text, h, m, s);
    } catch (const EConvertError& e) {
        throw EConvertError(QStringLiteral("%1%2").arg(rida > 0 ? QStringLiteral("Rida %1: ").arg(rida) : QString(), e.message()));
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

}  // namespace

quint16 VahetuseKestus(const QString& kestus, quint16 algMinut, const QString& lopp, int rida)
{
    if (!kestus.isEmpty()) {
        if (kestus.contains(u':'))
            return static_cast<quint16>(kellaMinutid(kestus, rida) & 0xFFFF);
        const double tunnid = StrToExtendedDef(kestus, 0);
        // Truncated to whole minutes; what no 16-bit length can be is none.
        const double minutid = std::trunc(tunnid * 60);
        if (!(std::fabs(minutid) < 1e15))
            return 0;
        return static_cast<quint16>(static_cast<qint64>(minutid) & 0xFFFF);
    }
    if (algMinut < TBOVahetus::AlgMinutPuudub && !lopp.isEmpty()) {
        const qint64 loppMinut = kellaMinutid(lopp, rida);
        if (loppMinut == algMinut)
            return 0;
        const qint64 pikkus = loppMinut - algMinut + (loppMinut < algMinut ? 1440 : 0);
        return static_cast<quint16>(pikkus & 0xFFFF);
    }
    return 0;
}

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
    const Ref<IBOVahetus> v = opfService().CreateNew<IBOVahetus>();
    v->SetSysteemne(false);
    v->SetLiik(workDayKind());
    v->SetName(Tekst(values, 0));
    v->SetTahis(Tekst(values, 1));
    // A start that is not given stays unset (the shift then lacks it), as does one no clock reads.
    if (const QString algus = Tekst(values, 2); !algus.isEmpty()) {
        const qint64 minut = kellaMinutid(algus, rida);
        v->SetAlgMinut(minut >= 0 && minut < TBOVahetus::AlgMinutPuudub ? quint16(minut) : TBOVahetus::AlgMinutPuudub);
    }
    v->SetKestus(VahetuseKestus(Tekst(values, 4), v->GetAlgMinut(), Tekst(values, 3), rida));
    Lisa(v.get());
}
