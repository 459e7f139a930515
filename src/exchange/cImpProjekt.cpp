/*
 * Turns each text row into a new project and hands it to Lisa. A parent is looked for among the
 * stored projects, which are read when first needed, and then among the rows this run has already
 * taken, so a parent from the file must stand above its children. The run's own keys are emptied
 * by StartCollectingData, while the stored projects and their keys stay for the next run.
 */
#include "exchange/cImpProjekt.h"

#include "opf/OPFGlobal.h"

TImpordiProjekt::TImpordiProjekt()
{
    SetFieldNames(QStringLiteral("\"Nimi\",\"Kood\",\"On alamprojektiks projektile\",\"Eelarve\",\"Alates\",\"Kuni\""));
}

TImportFieldType TImpordiProjekt::GetFieldType(int index)
{
    switch (index) {
    case 3: return iftDecimal;
    case 4:
    case 5: return iftDate;
    default: return iftText;
    }
}

int TImpordiProjekt::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"nimi", 0}, {"kood", 1}, {"projekt", 2}, {"eelarve", 3}, {"alates", 4}, {"kuni", 5}});
}

void TImpordiProjekt::StartCollectingData()
{
    // These keys lead to positions in this run's valid list, so they must not outlive it.
    m_uusNimi.Clear();
    m_uusKood.Clear();
    TImporditavStuff::StartCollectingData();
}

Ref<IBOProjekt> TImpordiProjekt::leiaYlem(const QString& text)
{
    if (!m_projektid) {
        // Read once in name order and kept.
        m_projektid = makeRef<TBaseBOList>(IBOProjekt::iid(), false);
        m_projektid->Load(QString(), QStringLiteral("[Name]"), false);
        for (int i = 0; i < m_projektid->GetCount(); ++i)
            if (const Ref<IBOProjekt> p = m_projektid->itemAs<IBOProjekt>(i)) {
                m_nimi.Lisa(SuurteTahtedega(p->GetName()), i);
                m_kood.Lisa(SuurteTahtedega(p->GetExternalID()), i);
            }
    }
    const QString key = SuurteTahtedega(text);
    // A negative index means no match. Names go before codes: the text "10" finds a project named
    // 10 before one with code 10.
    int i = m_nimi.Viimane(key);
    if (i < 0)
        i = m_kood.Viimane(key);
    if (i >= 0)
        return m_projektid->itemAs<IBOProjekt>(i);
    i = m_uusNimi.Viimane(key);
    if (i < 0)
        i = m_uusKood.Viimane(key);
    return i < 0 ? Ref<IBOProjekt>() : Kehtivad().itemAs<IBOProjekt>(i);
}

void TImpordiProjekt::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    AlustaRida(rida, Tekst(values, 0).isEmpty() ? Tekst(values, 1) : Tekst(values, 0), values);
    Ref<IBOProjekt> ylem;
    if (const QString y = Tekst(values, 2); !y.isEmpty()) {
        ylem = leiaYlem(y);
        if (!ylem)
            return;
    }
    const Ref<IBOProjekt> p = opfService().CreateNew<IBOProjekt>();
    p->SetName(Tekst(values, 0));
    p->SetExternalID(Tekst(values, 1));
    p->SetProjekt(ylem.get());
    p->SetEelarve(Summa(values, 3));
    p->SetAlates(Kuupaev(values, 4));
    p->SetKuni(Kuupaev(values, 5));
    // Taken before Lisa, the count is the place the project gets at the list's end: with 4 valid
    // rows it is 4. A refused row gets no keys and so cannot become a parent.
    const int index = Kehtivad().GetCount();
    if (Lisa(p.get())) {
        m_uusNimi.Lisa(SuurteTahtedega(p->GetName()), index);
        m_uusKood.Lisa(SuurteTahtedega(p->GetExternalID()), index);
    }
}
