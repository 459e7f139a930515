/*
 * Makes records for a register type that is known only by its GUID, either with a name alone or
 * with a name and a code. Both importers drop empty rows and repeats first, then create the
 * object, ask it for the interface they need and pass it to LisaRegistrisse. The index of repeats
 * belongs to one run, so StartCollectingData empties it.
 */
#include "exchange/cImpRegister.h"

#include "opf/OPFGlobal.h"

// --- TImpordiRegister

TImpordiRegister::TImpordiRegister(const QUuid& tyyp) : m_tyyp(tyyp)
{
    SetFieldNames(QStringLiteral("\"Nimi\""));
}

TImportFieldType TImpordiRegister::GetFieldType(int)
{
    return iftText;
}

int TImpordiRegister::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"nimetus", 0}, {"nimi", 0}});
}

void TImpordiRegister::StartCollectingData()
{
    m_kordused.Clear();
    TImporditavStuff::StartCollectingData();
}

void TImpordiRegister::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    AlustaRida(rida, Tekst(values, 0).isEmpty() ? Tekst(values, 1) : Tekst(values, 0), values);
    const QString nimi = Tekst(values, 0);
    if (m_kordused.NimiOlemas(nimi))
        return;
    const Ref<IBORegister> r = supports<IBORegister>(opfService().CreateNewBO(m_tyyp));
    // A type without the needed interface is an error of the caller and not of the row, so it is
    // thrown and not listed as an invalid row.
    if (!r)
        throw EBOError(QStringLiteral("Tüüp %1 ei ole register!").arg(guidToString(m_tyyp)));
    r->SetName(nimi);
    LisaRegistrisse(r.get(), m_kordused, nimi, QString());
}

// --- TImpordiRegisterEx

TImpordiRegisterEx::TImpordiRegisterEx(const QUuid& tyyp, const QString& nimePais, const QString& koodiPais)
    : m_tyyp(tyyp), m_nimePais(nimePais.trimmed()), m_koodiPais(koodiPais.trimmed())
{
    // The names are already trimmed here, so one of spaces only also gets the default.
    if (m_nimePais.isEmpty())
        m_nimePais = QStringLiteral("nimetus");
    if (m_koodiPais.isEmpty())
        m_koodiPais = QStringLiteral("kood");
    SetFieldNames(QStringLiteral("\"Nimi\",\"Kood\""));
}

TImportFieldType TImpordiRegisterEx::GetFieldType(int)
{
    return iftText;
}

int TImpordiRegisterEx::IsHeaderElement(const QString& header)
{
    // Case and outer spaces do not matter: " KOOD " matches "kood". If both columns were given the
    // same header, the name would win.
    const QString h = SuurteTahtedega(header.trimmed());
    if (h == SuurteTahtedega(m_nimePais))
        return 0;
    if (h == SuurteTahtedega(m_koodiPais))
        return 1;
    return -1;
}

void TImpordiRegisterEx::StartCollectingData()
{
    m_kordused.Clear();
    TImporditavStuff::StartCollectingData();
}

void TImpordiRegisterEx::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    AlustaRida(rida, Tekst(values, 0).isEmpty() ? Tekst(values, 1) : Tekst(values, 0), values);
    const QString nimi = Tekst(values, 0);
    const QString kood = Tekst(values, 1);
    // This is more than a test: it may give this row's code to a former valid row, which is why it
    // gets the valid list.
    if (m_kordused.NimiVoiKoodOlemas(static_cast<IEditableBOList*>(&Kehtivad()), nimi, kood, true))
        return;
    const Ref<IBORegisterExt> r = supports<IBORegisterExt>(opfService().CreateNewBO(m_tyyp));
    if (!r)
        throw EBOError(QStringLiteral("Tüüp %1 ei ole koodiga register!").arg(guidToString(m_tyyp)));
    r->SetName(nimi);
    r->SetExternalID(kood);
    LisaRegistrisse(r.get(), m_kordused, nimi, kood);
}
