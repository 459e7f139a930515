/*
 * Builds one extra-pay object from each row that is not blank, turning the row's texts into object
 * references. Kinds and projects are looked up in lists loaded at the first need and then kept,
 * contracts and units through inherited lookups. The row's date is read once and steers the
 * contract lookup, the project's validity and the locked-month test. A failed lock test does not
 * stop the row: the object goes on to Lisa together with the error text.
 */
#include "exchange/cImpLisatasuItm.h"

#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "opf/uAppUtils.h"
#include "schedule/BOLisatasu.h"
#include "store/cWEXQuerys.h"

TImpordiLisatasud::TImpordiLisatasud()
{
    SetFieldNames(QStringLiteral("\"Tabelinumber\",\"Töölepingu number\",\"Kuupäev\",\"Tasuliik\",\"Summa\","
                                 "\"Töötunnid\",\"Allüksus\",\"Projekt\""));
    m_avatudKuuAlgus = EsimeseAvatudKuuAlgus();
}

QUuid TImpordiLisatasud::GetBOGUID()
{
    return IBOLisatasuItm::iid();
}

TImportFieldType TImpordiLisatasud::GetFieldType(int index)
{
    switch (index) {
    case 2: return iftDate;
    case 4: return iftDecimal;
    case 5: return iftInteger;
    default: return iftText;
    }
}

int TImpordiLisatasud::IsHeaderElement(const QString& header)
{
    return LeiaVali(header, {{"tabn", 0}, {"tlkood", 1}, {"kuupaev", 2}, {"tasuliik", 3}, {"summa", 4}, {"tooaeg", 5},
                             {"allyksus", 6}, {"projekt", 7}});
}

Ref<IBOLisatasu> TImpordiLisatasud::StrToLisatasu(const QString& text)
{
    if (!m_liigid) {
        m_liigid = EnsureWEXQuerys().GetLisatasuLiigid();
        for (int i = 0; i < m_liigid->GetCount(); ++i)
            if (const Ref<IBOLisatasu> l = m_liigid->itemAs<IBOLisatasu>(i)) {
                // The maps hold list positions under upper-case keys, so the searched text must be
                // upper-cased the same way.
                m_liigiNimi.Lisa(SuurteTahtedega(l->GetName()), i);
                m_liigiKood.Lisa(SuurteTahtedega(l->GetExternalID()), i);
            }
    }
    if (text.isEmpty())
        return {};
    const QString key = SuurteTahtedega(text);
    int i = m_liigiNimi.Viimane(key);
    // The code is tried only when no name matches, so a text that is one kind's name and another's
    // code gives the first.
    if (i < 0)
        i = m_liigiKood.Viimane(key);
    return i < 0 ? Ref<IBOLisatasu>() : m_liigid->itemAs<IBOLisatasu>(i);
}

Ref<IBOProjekt> TImpordiLisatasud::StrToProjekt(const QString& text, TDateTime kuupaev)
{
    if (text.isEmpty())
        return {};
    if (!m_projektid) {
        // Every project once: the rows look theirs up among them.
        m_projektid = makeRef<TBaseBOList>(IBOProjekt::iid(), false);
        m_projektid->Load(QString(), QString(), false);
        for (int i = 0; i < m_projektid->GetCount(); ++i)
            if (const Ref<IBOProjekt> p = m_projektid->itemAs<IBOProjekt>(i)) {
                m_projektiNimiVoiKood[p->GetName()].push_back(i);
                // A project whose code equals its name is entered once; entered twice, it would
                // meet itself in the search and count as ambiguous.
                if (p->GetExternalID() != p->GetName())
                    m_projektiNimiVoiKood[p->GetExternalID()].push_back(i);
            }
    }
    const bool kuupaevaga = kuupaev != 0 && !isEmptyDate(kuupaev);
    Ref<IBOProjekt> leitud;
    for (int i : m_projektiNimiVoiKood.value(text)) {
        const Ref<IBOProjekt> p = m_projektid->itemAs<IBOProjekt>(i);
        if (kuupaevaga && !p->OnAktiivne(kuupaev))
            continue;
        // A second match gives no project instead of a guess: with "A" at positions 2 and 5, both
        // valid on the date, the result is null; with only 5 valid, it is 5.
        if (leitud)
            return {};
        leitud = p;
    }
    return leitud;
}

void TImpordiLisatasud::AddRecord(const QStringList& values, int rida)
{
    if (TyhiRida(values))
        return;
    AlustaRida(rida, QStringList{Tekst(values, 0), Tekst(values, 1)}.join(u' ').trimmed(), values);
    const Ref<TBOLisatasuItm> t = newBO<TBOLisatasuItm>();
    t->SetAllyksus(StrToAllyksus(Tekst(values, 6)).get());
    t->SetLisatasu(StrToLisatasu(Tekst(values, 3)).get());
    const TDateTime kuupaev = Kuupaev(values, 2);
    t->SetKuupaev(kuupaev);
    t->SetSumma(Summa(values, 4));
    t->SetMinuteid(Taisarv(values, 5, 0));
    t->SetTooleping(StrToTooleping(QString(), Tekst(values, 0), Tekst(values, 1), kuupaev).get());
    t->SetProjekt(StrToProjekt(Tekst(values, 7), kuupaev).get());
    QStringList reaVead;
    // The first open day itself passes: with 1 March as the start, 28 February gets the message
    // and 1 March does not.
    if (!isEmptyDate(kuupaev) && kuupaev < m_avatudKuuAlgus)
        reaVead << KuudLukusTeade(m_avatudKuuAlgus);
    Lisa(t.get(), reaVead);
}
