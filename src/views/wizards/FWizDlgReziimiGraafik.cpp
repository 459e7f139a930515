/*
 * Builds a schedule from a regime, a starting day in its cycle and a date range, for contracts
 * picked from a filtered list. Accepting the first page copies the setup panel's choices into
 * m_reziim, m_esimene and the base class period. The contract source and CreateGraafik read them
 * from there and not from the panel, so both depend on that page having been accepted first. A
 * changed range also drops what was prepared for the old dates.
 */
#include "views/wizards/FWizDlgReziimiGraafik.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "opf/cBOList.h"
#include "schedule/BOTyypGr.h"
#include "store/cWEXQuerys.h"
#include "views/wizards/FSelRezGrSetup.h"
#include "views/wizards/FSelToolepingud.h"

#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

TFWizDlgReziimiGraafikWnd::TFWizDlgReziimiGraafikWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizDlgGraafikWnd(aasta, kuu, filterBO, parent)
{
    setWindowTitle(WizardText(QStringLiteral("Reziimi graafiku loomine")));
    WPEsileht()->setSubTitle(WizardText(QStringLiteral("Palun vali reziim mille graafikut soovid luua")));
    auto* esileht = new QVBoxLayout(WPEsileht());
    m_setup = new TFSelRezGrSetupWnd(WPEsileht());
    m_setup->SetAlgKuu(aasta, kuu);
    esileht->addWidget(m_setup);
    AddToolisedPage(WizardText(QStringLiteral("Palun vali töötajad kellele soovid graafikut koostada")));
}

bool TFWizDlgReziimiGraafikWnd::ValidatePage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == WPEsileht()) {
        // Every problem found is gathered here and shown in one message, instead of stopping at
        // the first. The page can be left only when the list is still empty.
        QStringList puudu;
        const TDateTime alates = m_setup->GetAlates();
        const TDateTime kuni = m_setup->GetKuni();
        if (!m_setup->GetSelectedGraafik())
            puudu << WizardText(QStringLiteral("reziim mille graafikut soovid töötaja(tele) luua"));
        else if (m_setup->GetFirstDayIndex() < 0)
            puudu << WizardText(QStringLiteral("graafiku esimene päev"));
        if (isEmptyDate(alates)) {
            // Only the start date is checked for a lock, which is enough because the checks below
            // keep the end in the same month.
            puudu << WizardText(QStringLiteral("mis kuupäevast alates soovid graafikut koostada"));
        } else if (const Ref<ICalcParameter> p = sysOptions().GetKuuCalcParameetrid(alates); p->GetLukus()) {
            int y = 0, m = 0, d = 0;
            decodeDate(p->GetAvatudKuu(), y, m, d);
            puudu << WizardText(QStringLiteral("alguskuupäev mis ei ole lukus (alates %1 %2 k.a.)")).arg(y).arg(LongMonthName(m));
        }
        if (isEmptyDate(kuni))
            puudu << WizardText(QStringLiteral("mis kuupäevani soovid graafikut koostada"));
        // The two dates can be compared only when both are given. A start of 10 March accepts ends
        // from 10 to 31 March; 9 March fails the first test and 1 April the second.
        if (!isEmptyDate(alates) && !isEmptyDate(kuni)) {
            if (kuni < alates)
                puudu << WizardText(QStringLiteral("alguskuupäev peab olema enne lõppkuupäeva"));
            else if (kuni > MakeEOMDate(alates))
                puudu << WizardText(QStringLiteral("algus- ja lõppkuupäev peavad olema samas kuus"));
        }
        if (!puudu.isEmpty()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali:")) + QStringLiteral("\n- ") + puudu.join(QStringLiteral("\n- ")));
            return false;
        }
        // Must come before SetPeriood, which replaces the old period compared here. The cached
        // holidays and the contract source belong to the old range; the contract panel may not
        // exist yet, hence the null test.
        if (alates != Alates() || kuni != Kuni()) {
            ClearPyhad();
            if (ToolisedWnd())
                ToolisedWnd()->SetOnGetToolepingud({});
        }
        SetPeriood(alates, kuni);
        m_reziim = m_setup->GetSelectedGraafik();
        m_esimene = m_setup->GetFirstDayIndex();
        int y = 0, m = 0, d = 0;
        decodeDate(alates, y, m, d);
        // The wizard's month follows the start date, which may lie outside the month the wizard
        // was opened with.
        SetAastaJaKuu(y, m);
        return true;
    }
    if (page == WPToolised())
        return ValidateToolised();
    return TFBaseWizDlgGraafikWnd::ValidatePage(id);
}

void TFWizDlgReziimiGraafikWnd::EnterPage(int id)
{
    TFBaseWizDlgGraafikWnd::EnterPage(id);
    if (WizardObj()->page(id) == WPToolised())
        EnterToolised([this](Ref<IBOList>& list, IBOBase* filterBO) { list = lepinguteAllikas(filterBO); }, false);
}

// Finds the contracts offered for a filter object. For an IBOAllyksus or IBOAmet the query itself
// is given the date range; for other filters the base class list is fetched and sifted here one
// contract at a time.
Ref<IBOList> TFWizDlgReziimiGraafikWnd::lepinguteAllikas(IBOBase* filterBO)
{
    if (const Ref<IBOAllyksus> yksus = supports<IBOAllyksus>(filterBO))
        return EnsureWEXQuerys().GetGraafikutaToolepingud(yksus.get(), nullptr, Alates(), Kuni());
    if (const Ref<IBOAmet> amet = supports<IBOAmet>(filterBO))
        return EnsureWEXQuerys().GetGraafikutaToolepingud(nullptr, amet.get(), Alates(), Kuni());
    // A null list is passed on unchanged, so the caller can still tell it from a list that came
    // out empty.
    const Ref<IBOList> list = DoGetFiltriToolepingud(filterBO);
    if (!list)
        return list;
    // Contracts with a schedule in the range are not offered.
    Ref<TBaseBOList> ilma = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    for (int i = 0; i < list->GetCount(); ++i)
        if (const Ref<IBOTooleping> leping = list->itemAs<IBOTooleping>(i); leping && !leping->GetGraafikOlemas(Alates(), Kuni()))
            ilma->Add(leping.get());
    return Ref<IBOList>(ilma.get());
}

// Turns the stored choices into a schedule object. m_esimene counts from 0 while KoostaGraafik is
// given a number counted from 1, so the first day of the cycle, index 0, goes in as 1. With no
// chosen contracts the schedule is returned without workers.
Ref<IBOGraafikuKoostamine> TFWizDlgReziimiGraafikWnd::CreateGraafik()
{
    const Ref<IBOGraafikuKoostamine> graafik = m_reziim->KoostaGraafik(m_esimene + 1, Alates(), Kuni());
    LyhendaPyhadeeelsedPaevad(graafik.get(), GetPyhadeeelsedPaevad());
    if (const Ref<IBOList> lepingud = ValitudLepingud())
        for (int i = 0; i < lepingud->GetCount(); ++i)
            graafik->LisaTooline(lepingud->itemAs<IBOTooleping>(i).get());
    return graafik;
}
