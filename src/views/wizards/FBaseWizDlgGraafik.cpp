/*
 * Builds a month's schedule request from the choices of a derived wizard, previews it and saves
 * it. Derived classes supply the contracts and the day for each date; CreateGraafik gathers them
 * when the save page is entered, and leaving that page saves the very request that was previewed.
 * The pre-holiday days are held in one array that the shortenings page edits in place and
 * GetLyhenduseInfo reads, so the edits reach the calculation if a derived class asks for them. An
 * optional page lets the user check the contracts.
 */
#include "views/wizards/FBaseWizDlgGraafik.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOCalcParams.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOVahetus.h"
#include "domain/IScheduleOwner.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "forms/base/FShowProgress.h"
#include "forms/base/MsgDlg.h"
#include "opf/OPFGlobal.h"
#include "views/widgets/FGrEelvaade.h"
#include "views/wizards/WizardJobs.h"

#include <QAbstractButton>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <algorithm>

TFBaseWizDlgGraafikWnd::TFBaseWizDlgGraafikWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizardDlgWnd(aasta, kuu, filterBO, parent)
{
    SetEnglishTexts(&WizardEnglishTexts());
    // The period starts as the whole wizard month; SetPeriood can replace it.
    m_alates = GetBOMDate();
    m_kuni = GetEOMDate();
    m_wpPyhadeLyhendused = new QWizardPage;
    m_wpPyhadeLyhendused->setObjectName(QStringLiteral("WPPyhadeLyhendused"));
    m_wpPyhadeLyhendused->setSubTitle(WizardText(QStringLiteral("Palun määra pühadeelse(te) tööpäevade lühendused")));
    new QVBoxLayout(m_wpPyhadeLyhendused);
    AddPage(m_wpPyhadeLyhendused);
    WPSave()->setSubTitle(WizardText(QStringLiteral(
        "Palun kontrolli loodud graafikut. Kui soovid seda salvestada siis vajuta nupule \"Salvesta\".")));
    new QVBoxLayout(WPSave());
    setMinimumSize(720, 500);
}

TFBaseWizDlgGraafikWnd::~TFBaseWizDlgGraafikWnd() = default;

// The position comes from a pure virtual method and counts pages that derived constructors may
// still add, so this cannot run in the base constructor. setVisible calls it just before the
// wizard shows, and the flag keeps later showings from moving the page again.
void TFBaseWizDlgGraafikWnd::ArrangePages()
{
    if (m_arranged)
        return;
    m_arranged = true;
    MovePage(m_wpPyhadeLyhendused, GetPyhadeLyhendusePgIdx());
}

void TFBaseWizDlgGraafikWnd::AddToolisedPage(const QString& subTitle)
{
    m_wpToolised = new QWizardPage;
    m_wpToolised->setObjectName(QStringLiteral("WPToolised"));
    m_wpToolised->setSubTitle(subTitle);
    new QVBoxLayout(m_wpToolised);
    AddPage(m_wpToolised);
}

// AddToolisedPage must have run first, as the frame is built inside its page. Only the first
// source is kept: on later entries the frame already has one and the argument is ignored.
void TFBaseWizDlgGraafikWnd::EnterToolised(TFSelToolepingudFilterWnd::TGetFilteredBOListEvent source, bool allowNone)
{
    if (!m_toolised) {
        m_toolised = new TFSelToolepingudFilterWnd(m_wpToolised);
        m_wpToolised->layout()->addWidget(m_toolised);
    }
    // A source set anew asks its list at once; the reset below asks it for the wizard's object.
    if (!m_toolised->HasOnGetToolepingud())
        m_toolised->SetOnGetToolepingud(std::move(source));
    m_toolised->InitFilterCtrls(GetAasta(), GetKuu(), GetFilterBO(), allowNone);
}

bool TFBaseWizDlgGraafikWnd::ValidateToolised()
{
    // Needs the frame that EnterToolised creates. If nothing is checked, the contracts accepted
    // earlier stay in m_lepingud.
    const Ref<IBOList> valitud = m_toolised->GetSelectedToolepingud();
    if (valitud->GetCount() == 0) {
        CantLeavePage(WizardText(QStringLiteral("Palun vali töötaja(d) keda soovid valitud vahetusse määrata!")));
        return false;
    }
    m_lepingud = valitud;
    return true;
}

void TFBaseWizDlgGraafikWnd::setVisible(bool visible)
{
    if (visible)
        ArrangePages();
    TFBaseWizardDlgWnd::setVisible(visible);
}

TPyhadeArray& TFBaseWizDlgGraafikWnd::GetPyhadeeelsedPaevad()
{
    // An empty array counts as not yet computed, so a period without such days is looked up again
    // at each call. A filled one is kept with the user's edits, even when SetPeriood changes the
    // dates; ClearPyhad is what makes the next call compute it anew.
    if (m_pyhad.empty())
        m_pyhad = GetPyhad(m_alates, m_kuni);
    return m_pyhad;
}

int TFBaseWizDlgGraafikWnd::NextPageId(int currentId) const
{
    int next = TFBaseWizardDlgWnd::NextPageId(currentId);
    // Back goes through the pages shown, so only Next needs to pass over an empty shortenings page.
    if (next >= 0 && WizardObj()->page(next) == m_wpPyhadeLyhendused
        && const_cast<TFBaseWizDlgGraafikWnd*>(this)->GetPyhadeeelsedPaevad().empty())
        next = IdAfter(next);
    return next;
}

void TFBaseWizDlgGraafikWnd::EnterPage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == m_wpPyhadeLyhendused) {
        if (!m_lyhendused) {
            m_lyhendused = new TFPyhadeLyhendusedWnd(m_wpPyhadeLyhendused);
            m_wpPyhadeLyhendused->layout()->addWidget(m_lyhendused);
        }
        // The frame edits the wizard's own array.
        m_lyhendused->SetPyhad(&GetPyhadeeelsedPaevad());
    } else if (page == WPSave()) {
        if (!m_eelvaade) {
            m_eelvaade = new TFGrEelvaadeWnd(WPSave());
            WPSave()->layout()->addWidget(m_eelvaade);
        }
        // Rebuilt on every entry, so going back and changing an earlier page shows up in the
        // preview and in what is saved.
        m_graafik = CreateGraafik();
        m_eelvaade->SetGraafik(m_graafik.get());
    }
}

bool TFBaseWizDlgGraafikWnd::ValidatePage(int id)
{
    // The save decides whether the page may be left: false keeps the wizard on the preview.
    if (WizardObj()->page(id) == WPSave())
        return salvesta();
    return TFBaseWizardDlgWnd::ValidatePage(id);
}

Ref<IBOGraafikuKoostamine> TFBaseWizDlgGraafikWnd::CreateGraafik()
{
    const Ref<TBOGraafikuKoostamine> graafik =
        TBOGraafikuKoostamine::Create(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
    // A null list adds no contracts, and an item that is not an IBOTooleping is skipped.
    if (const Ref<IBOList> lepingud = GetGraafikuToolepingud())
        for (int i = 0; i < lepingud->GetCount(); ++i)
            if (const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i))
                graafik->LisaTooline(leping.get());
    const int paevi = daysInMonth(GetAasta(), GetKuu());
    for (int p = 1; p <= paevi; ++p) {
        if (const Ref<IBOGraafikuKoostamisePaev> paev = CalcGraafikPaev(p)) {
            // Each date gets its own copy, so a CalcGraafikPaev that returns one object for
            // several dates does not make them share a day in the request.
            const Ref<TBOGraafikuKoostamisePaev> koopia = newBO<TBOGraafikuKoostamisePaev>();
            koopia->Clone(paev.get());
            graafik->SetPaev(p, koopia.get());
        } else {
            // Days without a shift are set explicitly to null, so every day from 1 to the month's
            // length is passed, 28 of them in February 2023.
            graafik->SetPaev(p, nullptr);
        }
    }
    return Ref<IBOGraafikuKoostamine>(graafik.get());
}

std::optional<TPyhaPaevaInf> TFBaseWizDlgGraafikWnd::GetLyhenduseInfo(TDateTime kuupaev)
{
    const TPyhadeArray& pyhad = GetPyhadeeelsedPaevad();
    // The search runs from the end, so of two entries for one date the later one wins. dateOf
    // drops the time of day: 23 June 08:00 finds the entry of 23 June. The caller gets a copy, and
    // changing it does not touch the array.
    for (auto it = pyhad.rbegin(); it != pyhad.rend(); ++it)
        if (it->Kuupaev == dateOf(kuupaev))
            return *it;
    return std::nullopt;
}

Ref<IBOGraafikuKoostamisePaev> TFBaseWizDlgGraafikWnd::CreateLyhendatudPaev(IBOGraafikuKoostamisePaev* paev,
                                                                             const TPyhaPaevaInf* info)
{
    // Without an entry the result is the same day object, not a copy, so a change to it would also
    // change the source.
    return info ? LyhendatudPaev(paev, *info) : Ref<IBOGraafikuKoostamisePaev>(paev);
}

bool TFBaseWizDlgGraafikWnd::salvesta()
{
    if (!m_graafik)
        return false;
    // The progress dialog says how the save ended while its closing message is up.
    const auto ending = [](TFDlgShowProgressWnd& dlg, const TWizardJobResult& tulemus) {
        // An error is checked first and gets no closing message here; the result still goes to
        // SaveJobEnded below. Only a run with neither error nor stop fills the bar and reports
        // success.
        if (!tulemus.error.isEmpty())
            return;
        if (tulemus.stopped) {
            dlg.LabInfo()->setText(WizardText(QStringLiteral("Graafiku salvestamine katkestati.")));
            ShowInfoMsg(WizardText(QStringLiteral("Graafikut ei salvestatud!")), &dlg);
            return;
        }
        dlg.ProgressBar()->setValue(dlg.ProgressBar()->maximum());
        dlg.LabInfo()->setText(WizardText(QStringLiteral("Valmis! Graafik on salvestatud.")));
        ShowInfoMsg(WizardText(QStringLiteral("Graafik on salvestatud!")), &dlg);
    };
    const TWizardJobResult tulemus = RunWizardJob(
        this, WizardText(QStringLiteral("Graafikut salvestatakse, palun oota...")),
        WizardText(QStringLiteral("Kas tõesti soovid graafiku salvestamise katkestada?")),
        [this](IProgressor& progressor) {
            progressor.SetInfoMsg(WizardText(QStringLiteral("Graafikut salvestatakse...")));
            // The request's save is one unit of work and stops where it reads the cancel.
            m_graafik->SetProgressor(&progressor);
            try {
                m_graafik->Save();
            } catch (...) {
                // The request outlives this job while the progressor is only lent to it, so the
                // pointer is taken back on failure as well as on success. The exception is then
                // passed on to RunWizardJob.
                m_graafik->SetProgressor(nullptr);
                throw;
            }
            m_graafik->SetProgressor(nullptr);
        },
        ending);
    return SaveJobEnded(this, tulemus, QString());
}
