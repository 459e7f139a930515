/*
 * Turns rows of two text columns, name at index 0 and code at index 1, into new unit objects. A
 * row must pass the blank check and then the duplicate check before an object is built and
 * registered.
 */
#include "exchange/cImpAllyksus.h"

TImpordiAllyksused::TImpordiAllyksused()
{
    SetFieldNames(QStringLiteral("\"Allüksuse nimi\",\"Allüksuse kood\""));
}

TImportFieldType TImpordiAllyksused::GetFieldType(int)
{
    return iftText;
}

int TImpordiAllyksused::IsHeaderElement(const QString& header)
{
    // The code's names are tried first.
    return LeiaVali(header, {{"alluksuse kood", 1}, {"allüksuse kood", 1}, {"allyksuse kood", 1}, {"uksuse kood", 1},
                             {"üksuse kood", 1}, {"yksuse kood", 1}, {"yksuse_id", 1}, {"alluksuse nimi", 0},
                             {"allüksuse nimi", 0}, {"allyksuse nimi", 0}, {"alluksus", 0}, {"allüksus", 0},
                             {"allyksus", 0}});
}

void TImpordiAllyksused::StartCollectingData()
{
    // Keys kept from an earlier run would make its names count as duplicates in this one, so they
    // go before the base class starts collecting.
    m_kordused.Clear();
    TImporditavStuff::StartCollectingData();
}

void TImpordiAllyksused::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    // The row is started under its name, or under its code when the name is empty.
    AlustaRida(rida, Tekst(values, 0).isEmpty() ? Tekst(values, 1) : Tekst(values, 0), values);
    const QString nimi = Tekst(values, 0);
    const QString kood = Tekst(values, 1);
    if (m_kordused.NimiVoiKoodOlemas(static_cast<IEditableBOList*>(&Kehtivad()), nimi, kood, false))
        return;
    const Ref<TBOAllyksus> a = newBO<TBOAllyksus>();
    a->SetName(nimi);
    a->SetExternalID(kood);
    LisaRegistrisse(a.get(), m_kordused, nimi, kood);
}
