#include "exchange/cImpTooline.h"

#include "domain/BOSysOpt.h"
#include "domain/Isikukood.h"
#include "domain/RunGlobals.h"

TImpordiToolised::TImpordiToolised()
{
    SetFieldNames(QStringLiteral("\"Eesnimi\",\"Perenimi\",\"Kood\",\"Isikukood\""));
}

TImportFieldType TImpordiToolised::GetFieldType(int)
{
    return iftText;
}

int TImpordiToolised::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"eesnimi", 0}, {"perenimi", 1}, {"kood", 2}, {"tabn", 2}, {"isikukood", 3}});
}

void TImpordiToolised::StartCollectingData()
{
    m_tunnused.clear();
    m_nimed.clear();
    TImporditavStuff::StartCollectingData();
}

bool TImpordiToolised::Kontrolli(IBOBase* bo, IBOErrorList* errors)
{
    auto* tooline = supports<TBOTooline>(bo);
    if (!tooline)
        return TImporditavStuff::Kontrolli(bo, errors);
    // New employees: any stored one with the code is another one.
    return tooline->KontrolliAndmed(errors, [this](const QString& property, const QString& value) {
        return property == QStringLiteral("ExternID") ? !ToolisedKoodiga(value).empty() : !ToolisedIsikukoodiga(value).empty();
    });
}

void TImpordiToolised::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    const QString eesnimi = Tekst(values, 0);
    const QString perenimi = Tekst(values, 1);
    const QString kood = Tekst(values, 2);
    const QString isikukood = Tekst(values, 3);
    const QString tunnusTekst = sysOptions().GetIsikukoodiksOnExtID() ? kood : isikukood;
    AlustaRida(rida, (eesnimi + u' ' + perenimi).trimmed() + (tunnusTekst.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(tunnusTekst)),
               values);
    const QString tunnus = SuurteTahtedega(sysOptions().GetIsikukoodiksOnExtID() ? kood : isikukood);
    if (!tunnus.isEmpty() && m_tunnused.contains(tunnus))
        return;
    const bool nimeta = eesnimi.isEmpty() && perenimi.isEmpty();
    const QString nimi = SuurteTahtedega(eesnimi) + u'\n' + SuurteTahtedega(perenimi);
    if (!nimeta) {
        // A namesake is another person only when both have identifiers (and they differ: the same one was
        // refused above).
        const auto it = m_nimed.constFind(nimi);
        if (it != m_nimed.constEnd() && (tunnus.isEmpty() || it->ilmaTunnuseta > 0))
            return;
    }
    const Ref<TBOTooline> t = newBO<TBOTooline>();
    t->SetEesnimi(eesnimi);
    t->SetPerenimi(perenimi);
    t->SetExternID(kood);
    t->SetIsikukood(isikukood);
    // A code that fails the check may still be the person's own (a foreigner's, a mistyped register entry):
    // the row is imported and the check's words go with it.
    if (QString vead; !isikukood.isEmpty() && !IsikukoodOnKorrektne(isikukood, vead))
        LisaMarkus(vead);
    Lisa(t.get());
    if (!tunnus.isEmpty())
        m_tunnused.insert(tunnus);
    if (!nimeta) {
        TNimekaimud& k = m_nimed[nimi];
        ++(tunnus.isEmpty() ? k.ilmaTunnuseta : k.tunnusega);
    }
}
