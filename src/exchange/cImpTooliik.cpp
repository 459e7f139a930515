/*
 * Turns each usable row into one new activity type and hands it on together with the names already
 * met in this collection. Header matching, field types and row reading share the same column
 * numbers, 0 for the name and 1 and 2 for the yes/no columns, so a change to one must be made in
 * all three.
 */
#include "exchange/cImpTooliik.h"

#include "domain/BORegistrid.h"
#include "opf/OPFGlobal.h"

TImpordiTooliik::TImpordiTooliik()
{
    SetFieldNames(QStringLiteral("\"Tööliigi nimi\",\"Vähendab normtunde\",\"Vähendab töötunde\""));
}

QUuid TImpordiTooliik::GetBOGUID()
{
    return IBOTooLiik::iid();
}

TImportFieldType TImpordiTooliik::GetFieldType(int index)
{
    return index == 1 || index == 2 ? iftBoolean : iftText;
}

int TImpordiTooliik::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"tööliik", 0}, {"tooliik", 0}, {"liik", 0}, {"NormH", 1}, {"TooH", 2}});
}

void TImpordiTooliik::StartCollectingData()
{
    // Names remembered from a former collection would make this one's rows look like duplicates.
    m_kordused.Clear();
    TImporditavStuff::StartCollectingData();
}

void TImpordiTooliik::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    // The row is announced before the name is checked, so a nameless row is labelled by its second
    // column.
    AlustaRida(rida, Tekst(values, 0).isEmpty() ? Tekst(values, 1) : Tekst(values, 0), values);
    const QString nimi = Tekst(values, 0);
    if (nimi.isEmpty() || m_kordused.NimiOlemas(nimi))
        return;
    const Ref<IBOTooLiik> t = opfService().CreateNew<IBOTooLiik>();
    t->SetName(nimi);
    t->SetVahendabNormtunde(StrToBoolean(Tekst(values, 1)));
    t->SetVahendabTootunde(StrToBoolean(Tekst(values, 2)));
    LisaRegistrisse(t.get(), m_kordused, nimi, QString());
}
