/*
 * Makes one door-log object from each row that is not blank. The column order of the field names,
 * 0 card, 1 door and 2 moment, is repeated in the header matching, the field types and the row
 * reading, and these must stay in step.
 */
#include "exchange/cImpUkseLogItm.h"

#include "domain/BOImpUkseLogItm.h"
#include "opf/OPFGlobal.h"

TImpordiUkseLogItem::TImpordiUkseLogItem()
{
    SetFieldNames(QStringLiteral("\"Kaart\",\"Uks\",\"Kuupäev ja kellaaeg\""));
}

QUuid TImpordiUkseLogItem::GetBOGUID()
{
    return IBOImportUkseLogItem::iid();
}

TImportFieldType TImpordiUkseLogItem::GetFieldType(int index)
{
    return index == 2 ? iftDateTime : iftText;
}

int TImpordiUkseLogItem::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"kaart", 0}, {"uks", 1}, {"aeg", 2}});
}

void TImpordiUkseLogItem::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    AlustaRida(rida, Tekst(values, 0), values);
    const Ref<IBOImportUkseLogItem> l = opfService().CreateNew<IBOImportUkseLogItem>();
    l->SetKaart(Tekst(values, 0));
    l->SetUkseID(Tekst(values, 1));
    // The field type of column 2 is date and time, so it is read as a moment and not as text.
    l->SetHetk(Hetk(values, 2));
    Lisa(l.get());
}
