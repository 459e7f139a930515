/*
 * Makes a pay type from the first three texts of a row and passes it to LisaRegistrisse, unless a
 * former row already has it. The index of former rows lasts for one run and is emptied by
 * StartCollectingData.
 */
#include "exchange/cImpTasuliik.h"

#include "domain/BORegistrid.h"
#include "opf/OPFGlobal.h"

TImpordiTasuliik::TImpordiTasuliik()
{
    SetFieldNames(QStringLiteral("\"Tasuliigi nimi\",\"Tasuliigi kood\",\"Ei lähe perioodi ületundide arvestusse\""));
}

QUuid TImpordiTasuliik::GetBOGUID()
{
    return IBOTasuliik::iid();
}

TImportFieldType TImpordiTasuliik::GetFieldType(int index)
{
    return index == 2 ? iftBoolean : iftText;
}

int TImpordiTasuliik::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"tasuliik", 0}, {"tasuliigi_kood", 1}, {"YleHTasuliik", 2}});
}

void TImpordiTasuliik::StartCollectingData()
{
    m_kordused.Clear();
    TImporditavStuff::StartCollectingData();
}

void TImpordiTasuliik::AddRecord(const QStringList& values, int rida)
{
    const QStringList kolm = values.mid(0, 3);
    // Text from the fourth column on does not keep a row alive.
    if (TyhiRida(kolm))
        return;
    AlustaRida(rida, Tekst(values, 0).isEmpty() ? Tekst(values, 1) : Tekst(values, 0), values);
    const QString nimi = Tekst(kolm, 0);
    const QString kood = Tekst(kolm, 1);
    // A row with only the flag filled in, such as "", "", "1", passes the empty-row test, so name
    // and code are tested on their own.
    if (nimi.isEmpty() && kood.isEmpty())
        return;
    if (m_kordused.NimiVoiKoodOlemas(static_cast<IEditableBOList*>(&Kehtivad()), nimi, kood, true))
        return;
    const Ref<IBOTasuliik> t = opfService().CreateNew<IBOTasuliik>();
    t->SetName(nimi);
    t->SetExternalID(kood);
    // The stored flag is "ignored in the period overtime" (YHPIgno): the caption's sense.
    t->SetOnYletunnid(StrToBoolean(Tekst(kolm, 2)));
    LisaRegistrisse(t.get(), m_kordused, nimi, kood);
}
