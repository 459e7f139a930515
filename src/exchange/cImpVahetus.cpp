#include "exchange/cImpVahetus.h"

#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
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
    // A start that is not given stays unset (the shift then lacks it), as does one no clock reads.
    if (const QString algus = Tekst(values, 2); !algus.isEmpty()) {
        const qint64 minut = KellaMinutid(algus, rida);
        v->SetAlgMinut(minut >= 0 && minut < TBOVahetus::AlgMinutPuudub ? quint16(minut) : TBOVahetus::AlgMinutPuudub);
    }
    v->SetKestus(VahetuseKestus(Tekst(values, 4), v->GetAlgMinut(), Tekst(values, 3), rida));
    Lisa(v.get());
}
