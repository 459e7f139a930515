/*
 * Gathers the month, the contract filter, the pre-holiday shortenings and the overwrite mode page
 * by page, then hands them all to one TBOGraafikuJatkamine, whose Save does the work. Accepting
 * the first page fixes the month and empties m_pyhad, the holiday cache that page navigation, the
 * shortening panel and salvesta share. The shortening and overwrite panels are created when their
 * page is first entered, so a null pointer means the page was not visited and a default applies.
 * The save page only sums up the choices on entry; accepting it starts the job.
 */
#include "views/wizards/FWizDlgRezGrJatka.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOCalcParams.h"
#include "domain/BOSysOpt.h"
#include "domain/IScheduleOwner.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "views/wizards/FSelGrOverwriteMode.h"
#include "views/wizards/WizardJobs.h"

#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

namespace {

// Keeps year and month and drops the day: any date in March 2024 gives "2024 " followed by
// LongMonthName(3).
QString kuuTekst(TDateTime kuupaev)
{
    int y = 0, m = 0, d = 0;
    decodeDate(kuupaev, y, m, d);
    return QStringLiteral("%1 %2").arg(y).arg(LongMonthName(m));
}

}  // namespace

TFWizDlgRezGrJatkaWnd::TFWizDlgRezGrJatkaWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizDlgBatchJobWnd(aasta, kuu, filterBO, parent)
{
    setWindowTitle(WizardText(QStringLiteral("Jätka reziimi graafikuid")));
    WPEsileht()->setSubTitle(WizardText(QStringLiteral("Palun vali kellele ja mis kuu graafikuid soovid luua")));
    WPSelTLeps()->setSubTitle(WizardText(QStringLiteral("Vali töölepingud kelle tüüpgraafikuid soovid jätkata")));
    m_wpPyhad = new QWizardPage;
    m_wpPyhad->setObjectName(QStringLiteral("WPPyhadeLyhendused"));
    m_wpPyhad->setSubTitle(WizardText(QStringLiteral("Palun vali pühadeelsete päevade lühenduste pikkused")));
    // The layout stays empty here because EnterPage adds the panel through layout(), which would
    // be null without it.
    new QVBoxLayout(m_wpPyhad);
    AddPage(m_wpPyhad);
    MovePage(m_wpPyhad, 1);
    m_wpOWMode = new QWizardPage;
    m_wpOWMode->setObjectName(QStringLiteral("WPOWMode"));
    m_wpOWMode->setSubTitle(WizardText(QStringLiteral("Palun vali mida teha olemasolevate graafikutega")));
    new QVBoxLayout(m_wpOWMode);
    AddPage(m_wpOWMode);
    WPSave()->setSubTitle(WizardText(QStringLiteral(
        "Kui soovid valitud tingimustel tüüpgraafikuid jätkata, siis vajuta nupule [Salvesta], kui graafikuid "
        "genereerida ei soovi, siis nupule [Tühista]")));
    auto* form = new QFormLayout(WPSave());
    m_labKuu = new QLabel(WPSave());
    m_labKuu->setObjectName(QStringLiteral("LabInfoKuu"));
    m_labFilter = new QLabel(WPSave());
    m_labFilter->setObjectName(QStringLiteral("LabInfoFilter"));
    m_labTingimus = new QLabel(WPSave());
    m_labTingimus->setObjectName(QStringLiteral("LabInfoTingimus"));
    m_labTingimus->setWordWrap(true);
    form->addRow(WizardText(QStringLiteral("Kuu:")), m_labKuu);
    form->addRow(WizardText(QStringLiteral("Filter:")), m_labFilter);
    form->addRow(WizardText(QStringLiteral("Tingimus:")), m_labTingimus);
    // Hand-picked contracts are not continued.
    SetAllowedBatchKinds(190);
}

// Looks the holidays up on first use, from the first to the last day of the current month. An
// empty result is not remembered as such, so a month without holidays is looked up again on each
// call. Callers get a reference into m_pyhad itself, not a copy.
TPyhadeArray& TFWizDlgRezGrJatkaWnd::Pyhad()
{
    if (m_pyhad.empty())
        m_pyhad = GetPyhad(GetBOMDate(), GetEOMDate());
    return m_pyhad;
}

int TFWizDlgRezGrJatkaWnd::NextPageId(int currentId) const
{
    // The base class picks the successor and this override only jumps over the shortening page
    // when the month has nothing to shorten. A negative id means there is no next page and must
    // not be looked up. The const_cast is needed because Pyhad() may fill the cache.
    int next = TFBaseWizDlgBatchJobWnd::NextPageId(currentId);
    if (next >= 0 && WizardObj()->page(next) == m_wpPyhad && const_cast<TFWizDlgRezGrJatkaWnd*>(this)->Pyhad().empty())
        next = IdOf(m_wpOWMode);
    return next;
}

bool TFWizDlgRezGrJatkaWnd::ValidatePage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == WPEsileht()) {
        if (!TFBaseWizDlgBatchJobWnd::ValidatePage(id))
            return false;
        // The user may have come back and picked another month, so the holidays of the earlier one
        // have to go. Shortenings already entered are lost with them, even if the month stays the
        // same.
        m_pyhad.clear();
        SetAastaJaKuu(GetAasta(), GetKuu());
        const Ref<ICalcParameter> params =
            sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
        // A locked month is refused before the question below is asked, and the message names the
        // open month taken from the same parameters.
        if (params->GetLukus()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali kuu mis ei ole lukus (alates %1 k.a.)")).arg(kuuTekst(params->GetAvatudKuu())));
            return false;
        }
        int ty = 0, tm = 0, td = 0;
        decodeDate(FormToday(), ty, tm, td);
        // Only the month right after today's passes without a question. With today in December
        // 2024 that is January 2025, hence the separate year step; in May 2024 it is June 2024.
        const bool jargmine = (tm == 12) ? (GetAasta() == ty + 1 && GetKuu() == 1) : (GetAasta() == ty && GetKuu() == tm + 1);
        if (!jargmine
            && !AskYesNo(WizardText(QStringLiteral("Kas oled kindel, et valitud on õige kuu - %1 %2?")).arg(GetAasta()).arg(KuuNimi()), this))
            return false;
        return true;
    }
    if (page == WPSave())
        return salvesta();
    return TFBaseWizDlgBatchJobWnd::ValidatePage(id);
}

void TFWizDlgRezGrJatkaWnd::EnterPage(int id)
{
    TFBaseWizDlgBatchJobWnd::EnterPage(id);
    QWizardPage* page = WizardObj()->page(id);
    if (page == m_wpPyhad) {
        if (!m_lyhendused) {
            m_lyhendused = new TFPyhadeLyhendusedWnd(m_wpPyhad);
            m_wpPyhad->layout()->addWidget(m_lyhendused);
        }
        // Done on every entry, not just the first, since the cache may have been emptied and
        // refilled since the panel was created.
        m_lyhendused->SetPyhad(&Pyhad());
    } else if (page == m_wpOWMode) {
        if (!m_owMode) {
            m_owMode = new TFSelGrOverwriteModeWnd(m_wpOWMode);
            m_wpOWMode->layout()->addWidget(m_owMode);
        }
    } else if (page == WPSave()) {
        m_labKuu->setText(QStringLiteral("%1 %2").arg(GetAasta()).arg(KuuNimi()));
        const TBatchKind kind = GetBatchKind();
        if (kind == bkCustom)
            throw EBOError(QStringLiteral("BatchKind bkCustom is not supported"));
        QString filter = kind == bkAll ? WizardText(QStringLiteral("Kõik töölepingud")) : BatchKindCaption(kind);
        if (kind != bkAll && GetBatchObj())
            filter += QStringLiteral(" \"%1\"").arg(GetBatchObj()->Description());
        m_labFilter->setText(filter);
        m_labTingimus->setText(m_owMode ? m_owMode->GetOverwriteModeText() : QString());
    }
}

bool TFWizDlgRezGrJatkaWnd::salvesta()
{
    const Ref<TBOGraafikuJatkamine> jatkamine =
        TBOGraafikuJatkamine::Create(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
    std::vector<Ref<IBOBase>> filter;
    if (GetBatchKind() != bkAll && GetBatchObj())
        filter.push_back(GetBatchObj());
    // For bkAll the list stays empty; otherwise it holds the single chosen filter object.
    jatkamine->SetFilter(filter);
    // Without a visit to the overwrite page the job runs with gomSkip.
    jatkamine->SetOverwriteMode(m_owMode ? m_owMode->GetOverwriteMode() : gomSkip);
    // Days left at zero are not passed on, so the job hears only of real shortenings.
    for (const TPyhaPaevaInf& p : m_pyhad)
        if (p.Lyhendus > 0)
            jatkamine->LisaPyhadeLyhendus(p.Kuupaev, p.Lyhendus);
    const TWizardJobResult tulemus =
        RunWizardJob(this, WizardText(QStringLiteral("Salvestan graafikud...")),
                     WizardText(QStringLiteral("Kas tõesti soovid graafikute genereerimise katkestada?")), [&](IProgressor& progressor) {
                         // The progressor is lent for the length of the job only. It is detached
                         // on both the normal and the failing path, so that jatkamine keeps no
                         // pointer to it, and the exception is rethrown for RunWizardJob to deal
                         // with.
                         jatkamine->SetProgressor(&progressor);
                         try {
                             jatkamine->Save();
                         } catch (...) {
                             jatkamine->SetProgressor(nullptr);
                             throw;
                         }
                         jatkamine->SetProgressor(nullptr);
                     });
    return SaveJobEnded(this, tulemus, WizardText(QStringLiteral("Graafikut ei salvestatud!")));
}
