/*
 * Approves one month's schedules as plans for a batch of contracts, asking first about contracts
 * whose existing plan differs from the schedule. Leaving the start page, or the contract page when
 * contracts are picked by hand, runs kontrolli(), which builds a working list of contracts and a
 * list of candidates. The candidate page takes unticked candidates off the working list, and is
 * passed over when there are none. The save page then hands what is left to
 * KinnitaGraafikuPlaanid(), so a completed check has to come before any save.
 */
#include "views/wizards/FWizDlgKinnitaGrPlaan.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooleping.h"
#include "domain/RunGlobals.h"
#include "forms/base/MsgDlg.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/ToolepinguKuuPlaan.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/WizardJobs.h"
#include "views/wizards/WizardSaves.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

TFWizDlgKinnitaGrPlaanWnd::TFWizDlgKinnitaGrPlaanWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizDlgBatchJobWnd(aasta, kuu, filterBO, parent)
{
    setWindowTitle(WizardText(QStringLiteral("Kinnita graafiku plaan")));
    WPEsileht()->setSubTitle(WizardText(QStringLiteral("Palun vali mis aasta ja kuu ning kelle graafikute plaane soovid kinnitada")));
    WPSelTLeps()->setSubTitle(WizardText(QStringLiteral("Vali töölepingud mille graafikute plaani soovid kinnitada")));
    m_wpConfirm = new QWizardPage;
    m_wpConfirm->setObjectName(QStringLiteral("WPConfirmResetPlaan"));
    m_wpConfirm->setSubTitle(WizardText(QStringLiteral(
        "Nimekirjas toodud töölepingute selle kuu graafiku plaan on juba kinnitatud. Palun märgi ära need töölepingud, "
        "mille olemasoleva graafiku plaani soovid uuega asendada.")));
    // Only an empty layout is set here; kontrolli() adds the contract list to it once a check
    // finds candidates, and relies on the layout being there.
    new QVBoxLayout(m_wpConfirm);
    AddPage(m_wpConfirm);
    WPSave()->setSubTitle(WizardText(QStringLiteral(
        "Valitud töölepingute graafiku plaani kinnitamiseks vajuta nupule [Salvesta]. Kui soovid plaane mitte "
        "salvestada, vajuta nupule [Tühista].")));
    auto* form = new QFormLayout(WPSave());
    m_labKuu = new QLabel(WPSave());
    m_labKuu->setObjectName(QStringLiteral("LabInfoKuu"));
    m_labFilter = new QLabel(WPSave());
    m_labFilter->setObjectName(QStringLiteral("LabInfoFilter"));
    m_labTLeps = new QLabel(WPSave());
    m_labTLeps->setObjectName(QStringLiteral("LabInfoTLeps"));
    form->addRow(WizardText(QStringLiteral("Kuu")), m_labKuu);
    form->addRow(WizardText(QStringLiteral("Filter")), m_labFilter);
    form->addRow(WizardText(QStringLiteral("Töölepinguid")), m_labTLeps);
}

int TFWizDlgKinnitaGrPlaanWnd::NextPageId(int currentId) const
{
    // The base class decides the order and only a step landing on the candidate page is
    // redirected. A null candidate list, as before the first check, counts as empty.
    int next = TFBaseWizDlgBatchJobWnd::NextPageId(currentId);
    // Without candidates the candidate page is passed over (and Back passes it too, as it was never shown).
    if (next >= 0 && WizardObj()->page(next) == m_wpConfirm && (!m_kandidaadid || m_kandidaadid->GetCount() == 0))
        next = IdOf(WPSave());
    return next;
}

bool TFWizDlgKinnitaGrPlaanWnd::ValidatePage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == WPEsileht()) {
        if (!TFBaseWizDlgBatchJobWnd::ValidatePage(id))
            return false;
        SetAastaJaKuu(GetAasta(), GetKuu());
        // A locked month is refused here, before contracts are loaded or compared.
        if (sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()))->GetLukus()) {
            CantLeavePage(WizardText(QStringLiteral("%1 %2 graafiku plaane ei saa muuta, kuna see kuu on lukus!")).arg(GetAasta()).arg(KuuNimi()));
            return false;
        }
        // The check runs where the candidate page comes next; a cancelled check keeps this page.
        return GetBatchKind() == bkCustom || kontrolli();
    }
    // With bkCustom the start page skips the check because the contracts are picked only here. The
    // order of the && matters: kontrolli() reads the selection after the base class has accepted
    // it.
    if (page == WPSelTLeps())
        return TFBaseWizDlgBatchJobWnd::ValidatePage(id) && kontrolli();
    // NextPageId() leads here only when there are candidates, so kontrolli() has already created
    // the list window and both lists.
    if (page == m_wpConfirm) {
        // Only ticked candidates have their stored plan replaced.
        const Ref<IBOList> valitud = m_kandidaadidWnd->GetSelectedToolepingud();
        // The loop walks the candidates while shortening the other list, so its index stays valid.
        // Contracts that were never candidates are untouched: with 10 contracts, 3 candidates and
        // 1 of them ticked, 2 are removed and 8 are saved.
        for (int i = 0; i < m_kandidaadid->GetCount(); ++i) {
            const Ref<IBOBase> kandidaat = m_kandidaadid->GetItem(i);
            if (valitud->IndexOf(kandidaat.get()) < 0)
                m_lepingud->Delete(kandidaat.get());
        }
        return true;
    }
    if (page == WPSave())
        return salvesta();
    return TFBaseWizDlgBatchJobWnd::ValidatePage(id);
}

// Fills both lists as locals and assigns the members only after the job has ended well, so a
// cancelled check leaves the results of an earlier one in place.
bool TFWizDlgKinnitaGrPlaanWnd::kontrolli()
{
    const auto aasta = static_cast<quint16>(GetAasta());
    const auto kuu = static_cast<quint16>(GetKuu());
    // The contracts are copied into a list of its own, because the candidate page deletes from it
    // and the list from GetToolepingud() must keep its contents.
    Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    if (const Ref<IBOList> list = GetToolepingud())
        for (int i = 0; i < list->GetCount(); ++i)
            lepingud->Add(list->GetItem(i).get());
    Ref<TBaseBOList> kandidaadid = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    const TWizardJobResult tulemus = RunWizardJob(
        this, WizardText(QStringLiteral("Kontrollin töötajate graafikuid...")),
        WizardText(QStringLiteral("Kas tõesti soovid graafikute kontrollimise katkestada?")), [&](IProgressor& progressor) {
            const int n = lepingud->GetCount();
            progressor.Setup(n);
            progressor.SetInfoMsg(WizardText(QStringLiteral("%1.%2: %3 graafikut")).arg(kuu).arg(aasta).arg(n));
            // The months with their plan state in a fixed number of statements.
            LaeLepinguteKuuGraafikud(lepingud.get(), aasta, kuu);
            for (int i = 0; i < n; ++i) {
                CheckStop(progressor);
                const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i);
                const Ref<IKuuGraafikTooleping> graafik = leping->GetGraafik(aasta, kuu);
                // A contract without a month schedule or without a plan is no candidate, yet it
                // stays in the working list and is saved without a question.
                const Ref<IBOToolepinguKuuPlaan> plaan = graafik ? graafik->GetGraafikuPlaan() : Ref<IBOToolepinguKuuPlaan>();
                if (plaan && plaan->GetGraafikErinebPlaneeritust())
                    kandidaadid->Add(leping.get());
                progressor.StepIt();
            }
        });
    if (!CheckJobEnded(this, tulemus))
        return false;
    m_lepingud = Ref<IEditableBOList>(lepingud.get());
    m_kandidaadid = Ref<IBOList>(kandidaadid.get());
    // The window is created once and reused by later checks; only its month and its source are set
    // again.
    if (m_kandidaadid->GetCount() > 0) {
        if (!m_kandidaadidWnd) {
            m_kandidaadidWnd = new TFSelToolepingudWnd(m_wpConfirm);
            m_kandidaadidWnd->FYksLepingIsikult = false;
            m_wpConfirm->layout()->addWidget(m_kandidaadidWnd);
        }
        m_kandidaadidWnd->SetMonth(GetAasta(), GetKuu());
        // The handler reads the member when it is called, so it delivers the list of the latest
        // check.
        m_kandidaadidWnd->SetOnGetToolepingud([this](QObject*, Ref<IBOList>& list) { list = m_kandidaadid; });
    } else if (m_kandidaadidWnd) {
        // A window left from an earlier check loses its source when there is nothing more to
        // choose.
        m_kandidaadidWnd->SetOnGetToolepingud({});
    }
    return true;
}

void TFWizDlgKinnitaGrPlaanWnd::EnterPage(int id)
{
    TFBaseWizDlgBatchJobWnd::EnterPage(id);
    if (WizardObj()->page(id) != WPSave())
        return;
    // The summary is filled on each entry, since going back can change the month, the filter or
    // the contracts.
    m_labKuu->setText(QStringLiteral("%1 %2").arg(KuuNimi()).arg(GetAasta()));
    const TBatchKind kind = GetBatchKind();
    if (kind == bkCustom)
        m_labFilter->setText(WizardText(QStringLiteral("Valitud töölepingud")));
    else if (kind == bkAll)
        m_labFilter->setText(WizardText(QStringLiteral("Kõik töölepingud")));
    else
        m_labFilter->setText(QStringLiteral("%1 \"%2\"").arg(BatchKindCaption(kind), GetBatchObj() ? GetBatchObj()->Description() : QString()));
    // Unticked candidates are already gone from the list, so this is the number of contracts that
    // will be saved.
    m_labTLeps->setText(QString::number(m_lepingud ? m_lepingud->GetCount() : 0));
}

bool TFWizDlgKinnitaGrPlaanWnd::salvesta()
{
    // Without a completed check there is no list to save, and the page stays.
    if (!m_lepingud)
        return false;
    const auto aasta = static_cast<quint16>(GetAasta());
    const auto kuu = static_cast<quint16>(GetKuu());
    const TWizardJobResult tulemus = RunWizardJob(
        this, WizardText(QStringLiteral("Salvestan graafikute plaanid...")),
        WizardText(QStringLiteral("Kas tõesti soovid graafikute plaanide salvestamise katkestada?")),
        [&](IProgressor& progressor) { KinnitaGraafikuPlaanid(m_lepingud.get(), aasta, kuu, progressor); });
    if (!SaveJobEnded(this, tulemus, WizardText(QStringLiteral("Graafiku plaane ei salvestatud!"))))
        return false;
    ShowInfoMsg(WizardText(QStringLiteral("Töölepingute graafiku plaan on kinnitatud!")), this);
    return true;
}
