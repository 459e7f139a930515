/*
 * Turns each row that has an operation into an absence record, with the employee from
 * StrToTooline, the shift from a list and the length from the two dates. The shift list and the
 * start of the first open month are taken once in the constructor, so later changes to either are
 * not looked up again.
 */
#include "exchange/cImpPuudumine.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "opf/OPFGlobal.h"
#include "opf/uAppUtils.h"
#include "store/cWEXQuerys.h"

TImpordiPuudumine::TImpordiPuudumine()
{
    SetFieldNames(QStringLiteral("\"Isikukood\",\"Tabelinumber\",\"Vahetuse kood\",\"Alguskuupäev\",\"Lõppkuupäev\","
                                 "\"Operatsioon\""));
    m_vahetused = EnsureWEXQuerys().GetVahetused(false, true, 0);
    m_avatudKuuAlgus = EsimeseAvatudKuuAlgus();
}

TImportFieldType TImpordiPuudumine::GetFieldType(int index)
{
    switch (index) {
    case 2: return iftInteger;
    case 3:
    case 4: return iftDate;
    default: return iftText;
    }
}

int TImpordiPuudumine::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"isikukood", 0}, {"tabn", 1}, {"liik", 2}, {"algus", 3}, {"lopp", 4}, {"op", 5}});
}

void TImpordiPuudumine::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    const QString operatsioon = Tekst(values, 5);
    if (operatsioon.isEmpty())
        return;
    AlustaRida(rida, Tekst(values, sysOptions().GetIsikukoodiksOnExtID() ? 1 : 0), values);
    const Ref<IBOImportPuudumine> p = opfService().CreateNew<IBOImportPuudumine>();
    p->SetTooline(StrToTooline(Tekst(values, 0), Tekst(values, 1)).get());
    const int vahetus = Taisarv(values, 2, 0);
    Ref<IBOVahetus> puudumine;
    // An ID of 0 or one that is not in the list leaves the absence without a shift; the row still
    // goes on to Lisa.
    if (vahetus != 0) {
        const int i = m_vahetused ? m_vahetused->IndexOf(TBOID(vahetus)) : -1;
        if (i >= 0)
            puudumine = m_vahetused->itemAs<IBOVahetus>(i);
    }
    p->SetPuudumine(puudumine.get());
    const TDateTime alates = Kuupaev(values, 3);
    const TDateTime kuni = Kuupaev(values, 4);
    p->SetAlates(alates);
    // Both end days count: days 3 to 5 give 5 - 3 + 1 = 3. A missing date or an end before the
    // start gives 0.
    p->SetPaevi(!isEmptyDate(alates) && !isEmptyDate(kuni) && kuni >= alates ? qint32(kuni - alates) + 1 : 0);
    // The first character decides, upper case only.
    const QChar c = operatsioon.front();
    p->SetAction(c == u'K' ? ipoKustuta : c == u'L' ? ipoLisa : ipoUnknown);
    QStringList reaVead;
    // Testing the first day is enough, because a period that starts in an open month has no later
    // day before that month.
    if (!isEmptyDate(alates) && alates < m_avatudKuuAlgus)
        reaVead << KuudLukusTeade(m_avatudKuuAlgus);
    Lisa(p.get(), reaVead);
}
