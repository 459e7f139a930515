/*
 * Puts chosen workers into one shift on chosen dates of a single month. The first page fills
 * m_mall, the template day; the date page sets the month, the period and m_kuupaevad_; the worker
 * page then offers the contracts that KontrolliVabadust leaves in the list. CalcGraafikPaev
 * answers day by day with the template or a shortened day. The order of pages matters, because the
 * check needs both the template's shift and the dates.
 */
#include "views/wizards/FWizDlgToolisedVahetusse.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOCalcParams.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/MsgDlg.h"
#include "opf/BOBaseImp.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOTyypGr.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/cWEXQuerys.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/WizardJobs.h"

#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <map>

namespace {

QString kuuTekst(TDateTime kuupaev)
{
    int y = 0, m = 0, d = 0;
    decodeDate(kuupaev, y, m, d);
    return QStringLiteral("%1 %2").arg(y).arg(LongMonthName(m));
}

// Gives 0 when there is no shift or the shift has no kind, so callers can compare kinds without
// null tests. The pointer is used only during the call, which lets them pass get() of a temporary
// Ref.
TBOID liikOf(IBOVahetus* v) { return v && v->GetLiik() ? v->GetLiik()->GetID() : 0; }

// The items of the contract's month that touch the date (the day before included, for items past midnight).
std::vector<Ref<IBOGraafikuItm>> paevaItemid(IBOTooleping* leping, TDateTime kuupaev)
{
    std::vector<Ref<IBOGraafikuItm>> tulemus;
    int y = 0, m = 0, d = 0;
    decodeDate(kuupaev, y, m, d);
    const Ref<IKuuGraafikTooleping> graafik = leping->GetGraafik(static_cast<quint16>(y), static_cast<quint16>(m));
    // A contract without a schedule for that month leaves this list null, which ends the loop
    // below at once and gives an empty result.
    const Ref<IBOList> items = graafik ? graafik->GetPaevaGrItemid(static_cast<quint16>(d)) : Ref<IBOList>();
    for (int i = 0; items && i < items->GetCount(); ++i)
        if (const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i))
            tulemus.push_back(item);
    return tulemus;
}

}  // namespace

TFWizDlgToolisedVahetusseWnd::TFWizDlgToolisedVahetusseWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizDlgGraafikWnd(aasta, kuu, filterBO, parent)
{
    setWindowTitle(WizardText(QStringLiteral("Töötaja(te)le vahetuse määramine")));
    WPEsileht()->setSubTitle(WizardText(QStringLiteral("Vali vahetus mida soovid töötaja(te)le määrata")));
    auto* esileht = new QVBoxLayout(WPEsileht());
    // The template is created once and lives as long as the wizard. The shift panel works on this
    // object, and later pages read the shift from it.
    m_mall = Ref<IBOGraafikuKoostamisePaev>(newBO<TBOGraafikuKoostamisePaev>().get());
    m_vahetus = new TFVahetuseTegevusedWnd(WPEsileht());
    m_vahetus->SetCurrentBO(Ref<IBOBase>(m_mall.get()));
    m_vahetus->SetAknaOlek(aoMuutmine);
    esileht->addWidget(m_vahetus);

    m_wpKuupaevad = new QWizardPage;
    m_wpKuupaevad->setObjectName(QStringLiteral("WPKuupaevad"));
    m_wpKuupaevad->setSubTitle(WizardText(QStringLiteral("Palun vali kuupäevad millal töötajad on valitud vahetuses")));
    new QVBoxLayout(m_wpKuupaevad);
    AddPage(m_wpKuupaevad);
    AddToolisedPage(WizardText(QStringLiteral("Palun vali töötajad keda soovid valtud kuupäevade antud vahetusse panna")));
}

int TFWizDlgToolisedVahetusseWnd::GetPyhadeLyhendusePgIdx() const
{
    // Right after the date page.
    QList<QWizardPage*> pages;
    // The shortening page is left out of the count, so the answer is the same whether or not it is
    // already in the wizard. With the date page at index 1 the result is 2.
    for (int id : WizardObj()->pageIds())
        if (WizardObj()->page(id) != WPPyhadeLyhendused())
            pages << WizardObj()->page(id);
    return static_cast<int>(pages.indexOf(m_wpKuupaevad)) + 1;
}

TPyhadeArray& TFWizDlgToolisedVahetusseWnd::GetPyhadeeelsedPaevad()
{
    TPyhadeArray& pyhad = PyhadCache();
    // The kind is read again on each call because the user can go back and choose another shift.
    // Changing to a kind that is not shortened also throws away any shortenings already entered.
    const TBOID liik = liikOf(m_mall->GetVahetus().get());
    // The chosen dates; only a working shift is shortened before a holiday.
    if (liik != vhlToopaev && liik != vhlToovahetus)
        pyhad.clear();
    else if (pyhad.empty())
        pyhad = GetPyhad(m_kuupaevad_);
    return pyhad;
}

Ref<IBOGraafikuKoostamisePaev> TFWizDlgToolisedVahetusseWnd::CalcGraafikPaev(int paev)
{
    const TDateTime kuupaev = encodeDate(GetAasta(), GetKuu(), paev);
    // The comparison is exact, so m_kuupaevad_ has to hold plain dates without a time of day. A
    // day that was not chosen gives a null Ref, meaning nothing is planned for it.
    if (!m_kuupaevad_.contains(kuupaev))
        return {};
    const std::optional<TPyhaPaevaInf> info = GetLyhenduseInfo(kuupaev);
    if (info && info->Lyhendus > 0)
        return CreateLyhendatudPaev(m_mall.get(), &*info);
    // All unshortened dates share this one template object, so a change made through one of them
    // would show on the others too.
    return m_mall;
}

bool TFWizDlgToolisedVahetusseWnd::ValidatePage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == WPEsileht()) {
        // The panel's contents must reach the template before it is tested. The missing shift is
        // handled first with its own message; other errors are collected by IsValid and shown
        // together.
        m_vahetus->CollectData(m_mall.get());
        if (!m_mall->GetVahetus()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali vahetus millesse soovid töötaja(d) määrata!")));
            return false;
        }
        Ref<TBOErrorList> vead = makeRef<TBOErrorList>();
        if (!m_mall->IsValid(vead.get())) {
            QStringList tekstid;
            for (int i = 0; i < vead->GetCount(); ++i)
                tekstid << vead->GetItem(i)->GetMessage();
            CantLeavePage(WizardText(QStringLiteral("Tööpäeva kirjeldus ei ole korrektne:\n")) + tekstid.join(u'\n'));
            return false;
        }
        return true;
    }
    if (page == m_wpKuupaevad) {
        const int aasta = m_kuupaevad->GetAasta();
        const int kuu = m_kuupaevad->GetKuu();
        const Ref<ICalcParameter> params = sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(aasta), static_cast<quint16>(kuu));
        if (params->GetLukus()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali kuu mis ei ole lukus (alates %1 k.a.)")).arg(kuuTekst(params->GetAvatudKuu())));
            return false;
        }
        const TDateArray kuupaevad = m_kuupaevad->GetSelectedDates();
        if (kuupaevad.isEmpty()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali kuupäev(ad) millal soovid töötaja(d) antud vahetusse määrata!")));
            return false;
        }
        // The month is set before the period because the period is taken from that month's first
        // and last day. It covers the whole month, although only some of its dates may be chosen.
        SetAastaJaKuu(aasta, kuu);
        SetPeriood(GetBOMDate(), GetEOMDate());
        // Mind the underscore: m_kuupaevad_ holds the accepted dates, while m_kuupaevad is the
        // panel they were picked in.
        m_kuupaevad_ = kuupaevad;
        // Holidays are cached for the chosen dates, so a new choice makes them stale.
        ClearPyhad();
        return true;
    }
    if (page == WPToolised())
        return ValidateToolised();
    return TFBaseWizDlgGraafikWnd::ValidatePage(id);
}

void TFWizDlgToolisedVahetusseWnd::EnterPage(int id)
{
    TFBaseWizDlgGraafikWnd::EnterPage(id);
    QWizardPage* page = WizardObj()->page(id);
    // Created on the first entry only, so the selection survives moving back and forth.
    // ValidatePage reads the month and dates from this panel.
    if (page == m_wpKuupaevad && !m_kuupaevad) {
        m_kuupaevad = new TFSelKuupaevadWnd(m_wpKuupaevad);
        m_kuupaevad->SetAastaJaKuu(GetAasta(), GetKuu());
        m_wpKuupaevad->layout()->addWidget(m_kuupaevad);
    } else if (page == WPToolised()) {
        EnterToolised([this](Ref<IBOList>& list, IBOBase* filterBO) { list = lepinguteAllikas(filterBO); }, true);
    }
}

Ref<IBOList> TFWizDlgToolisedVahetusseWnd::lepinguteAllikas(IBOBase* filterBO)
{
    Ref<IBOList> allikas;
    // For a regime the query covers the 30 days up to the first listed date: with 31 July it asks
    // for 1 to 31 July. Without dates there is nothing to anchor that window, so the general
    // filter is used.
    if (const Ref<IBOTyypgraafik> reziim = supports<IBOTyypgraafik>(filterBO); reziim && !m_kuupaevad_.isEmpty())
        allikas = EnsureWEXQuerys().GetTyypgraafikuLepingud(reziim.get(), m_kuupaevad_.first() - 30, m_kuupaevad_.first());
    else
        allikas = DoGetFiltriToolepingud(filterBO);
    if (!allikas || allikas->GetCount() == 0)
        return allikas;
    // The check deletes entries, so it works on a list made here and leaves the source list as it
    // was.
    Ref<TBaseBOList> lepingud = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    for (int i = 0; i < allikas->GetCount(); ++i)
        lepingud->Add(allikas->GetItem(i).get());
    const TWizardJobResult tulemus =
        RunWizardJob(this, WizardText(QStringLiteral("Kontrollin töötajate graafikuid...")),
                     WizardText(QStringLiteral("Kas tõesti soovid graafikute kontrollimise katkestada?")),
                     [&](IProgressor& progressor) { KontrolliVabadust(lepingud.get(), progressor); });
    // A stopped check offers nobody.
    if (!CheckJobEnded(this, tulemus))
        return Ref<IBOList>(makeRef<TBaseBOList>(IBOTooleping::iid(), false).get());
    return Ref<IBOList>(lepingud.get());
}

// Removes from the list the contracts that hold on none of the chosen dates and those whose worker
// is already busy on one of them. It needs an editable list and a shift in the template; otherwise
// the list stays as it is.
void TFWizDlgToolisedVahetusseWnd::KontrolliVabadust(IBOList* lepingud, IProgressor& progressor)
{
    auto* muudetav = supports<IEditableBOList>(lepingud);
    const Ref<IBOVahetus> vahetus = m_mall->GetVahetus();
    if (!muudetav || !vahetus)
        return;
    const auto aasta = static_cast<quint16>(GetAasta());
    const auto kuu = static_cast<quint16>(GetKuu());
    progressor.Setup(lepingud->GetCount());
    // The months of every listed contract in a fixed number of statements (the month before too when a date is
    // the first, for items running past midnight); the check decides in memory.
    LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
    if (std::any_of(m_kuupaevad_.begin(), m_kuupaevad_.end(), [](TDateTime d) {
            int y = 0, m = 0, day = 0;
            decodeDate(d, y, m, day);
            return day == 1;
        })) {
        // One day before the first of the month is the last day of the month before, which also
        // gives the right year when the month is January.
        const TDateTime eelmine = GetBOMDate() - 1;
        int y = 0, m = 0, day = 0;
        decodeDate(eelmine, y, m, day);
        LaeLepinguteKuuGraafikud(lepingud, static_cast<quint16>(y), static_cast<quint16>(m));
    }
    // An employee is busy through any of the listed contracts.
    std::map<TBOID, std::vector<Ref<IBOTooleping>>> isikuLepingud;
    // The grouping is finished before anything is deleted, so a contract dropped from the list
    // still counts as keeping its worker busy. Contracts without a worker are left out here and
    // are checked on their own below.
    for (int i = 0; i < lepingud->GetCount(); ++i)
        if (const Ref<IBOTooleping> l = lepingud->itemAs<IBOTooleping>(i); l && l->GetTooline())
            isikuLepingud[l->GetTooline()->GetID()].push_back(l);
    const bool kordPaevas = liikOf(vahetus.get()) == vhlKordPaevas;
    // Minutes become fractions of a day so that they can be added to a date: a start of 480 gives
    // 480 / 1440 = 0.333, which is 08:00, and a length of 720 gives 0.5.
    const double algMinut = vahetus->GetAlgMinut() / 1440.0;
    const double kestus = vahetus->GetKestus() / 1440.0;
    // Runs from the end so that DeleteAt does not shift the entries still to be visited.
    for (int i = lepingud->GetCount() - 1; i >= 0; --i) {
        CheckStop(progressor);
        const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i);
        const Ref<IBOTooline> tooline = leping->GetTooline();
        progressor.SetInfoMsg(tooline ? tooline->GetTaisNimi() : QString());
        // One chosen date on which the contract holds is enough to keep it in the running; if
        // there is none, the date loop below ends at its first step.
        const bool kehtib =
            std::any_of(m_kuupaevad_.begin(), m_kuupaevad_.end(), [&](TDateTime d) { return leping->LepingKehtib(d); });
        bool jata = kehtib;
        const std::vector<Ref<IBOTooleping>> koik =
            tooline ? isikuLepingud[tooline->GetID()] : std::vector<Ref<IBOTooleping>>{leping};
        for (const TDateTime kuupaev : m_kuupaevad_) {
            if (!jata)
                break;
            const TDateTime algus = kuupaev + algMinut;
            const TDateTime lopp = algus + kestus;
            for (const Ref<IBOTooleping>& l : koik) {
                for (const Ref<IBOGraafikuItm>& item : paevaItemid(l.get(), kuupaev)) {
                    const TBOID liik = liikOf(item->GetVahetus().get());
                    // A vhlKordPaevas shift is compared by date and not by hours. Only a vhlPuhkus
                    // or another vhlKordPaevas item dated the same day blocks it; an item reaching
                    // over from the day before does not.
                    if (kordPaevas) {
                        if (dateOf(item->GetKuupaev()) == dateOf(kuupaev) && (liik == vhlPuhkus || liik == vhlKordPaevas))
                            jata = false;
                    } else if (liik != vhlKordPaevas) {
                        const TDateTime a = item->GetGrItmAlgHetk();
                        const TDateTime b = item->GetGrItmLoppHetk();
                        // The two spans clash if the new one starts first and ends after the item
                        // begins, or starts within the item. Touching ends are allowed: for a new
                        // 08:00 to 16:00 shift, an item from 06:00 to 09:00 clashes, while one
                        // from 16:00 to 20:00 does not.
                        if ((algus <= a && lopp > a) || (algus >= a && algus < b))
                            jata = false;
                    }
                }
            }
        }
        if (!jata)
            muudetav->DeleteAt(i);
        progressor.StepIt();
    }
}
