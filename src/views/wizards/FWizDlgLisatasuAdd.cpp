/*
 * Creates extra pay records for chosen contracts on chosen dates, one for each pair where the
 * contract is valid and the chosen rule holds. Each page's ValidatePage() step stores what the
 * later pages read: first the sum and minutes, then the dates and month, then the contracts, and
 * last the rule is checked. The contract page offers only contracts valid on at least one chosen
 * date, so the dates must be settled before it. The save page shows a summary, and salvesta()
 * builds all the records in memory before writing them together.
 */
#include "views/wizards/FWizDlgLisatasuAdd.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/filters/FDlgBuildMargistusFilter.h"
#include "forms/base/FormEnv.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/PaevaVarvid.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGrMargistus.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTyypGr.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/cWEXQuerys.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/WizardJobs.h"
#include "views/wizards/WizardSaves.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <cmath>

namespace {

// The object name is a fixed identifier, while the subtitle goes through WizardText(). The page
// has no parent yet; the constructor passes it to AddPage().
QWizardPage* lehekylg(const char* nimi, const char16_t* alapealkiri)
{
    auto* page = new QWizardPage;
    page->setObjectName(QLatin1String(nimi));
    page->setSubTitle(WizardText(QString::fromUtf16(alapealkiri)));
    return page;
}

// The day is written without a leading zero: day 5 of the third month gives 5, the long month name
// and the year.
QString kuupaevTekst(TDateTime kuupaev)
{
    int y = 0, m = 0, d = 0;
    decodeDate(kuupaev, y, m, d);
    return QStringLiteral("%1 %2 %3").arg(d).arg(LongMonthName(m)).arg(y);
}

}  // namespace

TFWizDlgLisatasuAddWnd::TFWizDlgLisatasuAddWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizardDlgWnd(aasta, kuu, filterBO, parent)
{
    SetEnglishTexts(&WizardEnglishTexts());
    setWindowTitle(WizardText(QStringLiteral("Lisatasude sisestamine")));
    WPEsileht()->setSubTitle(WizardText(QStringLiteral("Palun vali tasuliik ja summa mida soovid lisatasudena maksta")));
    auto* form = new QFormLayout(WPEsileht());
    m_tasuliik = new TPickerEdit(WPEsileht());
    m_tasuliik->setObjectName(QStringLiteral("CETasuliik"));
    m_tasuliik->SetPickType(IBOLisatasu::iid());
    m_summa = new TMaskEdit(TMaskEdit::mkAmount, WPEsileht());
    m_summa->setObjectName(QStringLiteral("ESumma"));
    m_summa->setText(QStringLiteral("0"));
    m_projekt = new TPickerEdit(WPEsileht());
    m_projekt->setObjectName(QStringLiteral("CEProjekt"));
    // The active projects are queried at the first pick, for the month set at that moment, and the
    // list is reused for later picks.
    m_projekt->SetPicker([this](const QString& text, Ref<IBOBase>& bo) {
        if (!m_projektid)
            m_projektid = EnsureWEXQuerys().GetAktiivsedProjektid(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()));
        return SelectFromFilterListDlg(m_projektid, text, false, bo);
    });
    m_yksus = new TPickerEdit(WPEsileht());
    m_yksus->setObjectName(QStringLiteral("CEYksus"));
    // Unlike the projects, the units are looked up again at each pick with the current month.
    m_yksus->SetPicker([this](const QString& text, Ref<IBOBase>& bo) {
        return SelectAllyksus(static_cast<quint16>(GetAasta()), static_cast<quint16>(GetKuu()), text, bo);
    });
    m_tooaeg = new TMaskEdit(TMaskEdit::mkDuration, WPEsileht());
    m_tooaeg->setObjectName(QStringLiteral("ETooaeg"));
    m_grTooH = new QCheckBox(WizardText(QStringLiteral("Graafiku töötunnid")), WPEsileht());
    m_grTooH->setObjectName(QStringLiteral("ChBGrTooH"));
    m_tasuliik->SetNextFocus(m_summa);
    m_projekt->SetNextFocus(m_yksus);
    form->addRow(WizardText(QStringLiteral("&Tasuliik")), m_tasuliik);
    form->addRow(WizardText(QStringLiteral("&Summa")), m_summa);
    form->addRow(WizardText(QStringLiteral("&Projekt")), m_projekt);
    form->addRow(WizardText(QStringLiteral("&Allüksus")), m_yksus);
    form->addRow(WizardText(QStringLiteral("Tööa&eg")), m_tooaeg);
    form->addRow(QString(), m_grTooH);
    // A wizard opened on a pay type starts with that type picked; another kind of filter object
    // leaves the field empty.
    if (supports<IBOLisatasu>(filterBO.get()))
        m_tasuliik->SetObject(filterBO);

    // The date and contract pages get only a layout here. Their windows are created in EnterPage()
    // at the first visit, when the month and dates they depend on are known.
    m_wpKuupaev = lehekylg("WPKuupaev", u"Palun vali kuupäevad mille eest lisatasu makstakse");
    new QVBoxLayout(m_wpKuupaev);
    AddPage(m_wpKuupaev);
    m_wpTLepingud = lehekylg("WPTLepingud", u"Palun vali töölepingud kellele lisatasu makstakse");
    new QVBoxLayout(m_wpTLepingud);
    AddPage(m_wpTLepingud);
    m_wpTingimus = lehekylg("WPTingimus", u"Palun vali millistel tingimustel lisatasu makstakse");
    auto* tingimus = new QVBoxLayout(m_wpTingimus);
    tingimus->addWidget(new QLabel(WizardText(QStringLiteral("Lisatasu maktsakse")), m_wpTingimus));
    m_rbAll = new QRadioButton(
        WizardText(QStringLiteral("kõikidele valitud töötajatele, kõikidel valitud päevadel, olenemata sellest kas nad on sel päeval tööl või ei")),
        m_wpTingimus);
    m_rbAll->setObjectName(QStringLiteral("RBAll"));
    m_rbTool = new QRadioButton(WizardText(QStringLiteral("kõikidele valitud töötajatele kes on valitud päeva(de)l tööl")), m_wpTingimus);
    m_rbTool->setObjectName(QStringLiteral("RBTool"));
    m_rbTingimus = new QRadioButton(
        WizardText(QStringLiteral("kõikidele valitud töötajatele kelle puhul on valitud päeva(de)l täidetud tingimus")), m_wpTingimus);
    m_rbTingimus->setObjectName(QStringLiteral("RBTingimus"));
    m_tingimus = new TPickerEdit(m_wpTingimus);
    m_tingimus->setObjectName(QStringLiteral("CETingimus"));
    // The typed text is ignored, because a condition is built through CreateMargistaFilter() and
    // not searched by name. A null result counts as nothing picked.
    m_tingimus->SetPicker([](const QString&, Ref<IBOBase>& bo) {
        bo = Ref<IBOBase>(CreateMargistaFilter(false).get());
        return bool(bo);
    });
    // No radio button is checked at the start, so the condition field begins disabled.
    m_tingimus->setEnabled(false);
    // The buttons share one parent, so Qt keeps them exclusive. A change of choice fires toggled
    // twice, for the button going off and the one going on; the handler reads the present state
    // and ignores the signal's value, so the order of the two doesn't matter.
    for (QRadioButton* rb : {m_rbAll, m_rbTool, m_rbTingimus}) {
        tingimus->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, [this] { m_tingimus->setEnabled(m_rbTingimus->isChecked()); });
    }
    tingimus->addWidget(m_tingimus);
    tingimus->addStretch();
    AddPage(m_wpTingimus);

    WPSave()->setSubTitle(WizardText(QStringLiteral(
        "Kui soovitud valitud töölepingutele maksta sisestatud andmetega lisatasu, siis vajuta nupule [Salvesta]. Kui "
        "soovid lisatasu mitte maksta siis vajuta nupule [Tühista]")));
    auto* kokku = new QFormLayout(WPSave());
    // Each row holds the address of a label member, its object name and its caption; the loop
    // creates the label and stores it through that address. EnterPage() uses these members, so a
    // new summary line needs both a row here and a text there. Captions are read as UTF-8 because
    // some contain Estonian letters.
    for (auto [label, name, caption] : {std::tuple{&m_labLiik, "LabLiik", "Tasuliik"}, std::tuple{&m_labSumma, "LabSumma", "Summa"},
                                        std::tuple{&m_labKuup, "LabKuup", "Kuupev(ad)"},
                                        std::tuple{&m_labLeps, "LabLeps", "Tööleping(ud)"},
                                        std::tuple{&m_labTingimus, "LabTingimus", "Tingimus"},
                                        std::tuple{&m_labTooH, "LabTooH", "Töötunnid"}}) {
        *label = new QLabel(WPSave());
        (*label)->setObjectName(QLatin1String(name));
        (*label)->setWordWrap(true);
        kokku->addRow(WizardText(QString::fromUtf8(caption)), *label);
    }
    setMinimumSize(720, 480);
}

// Turns the radio buttons into one value. Since none is checked at first, rgPole is a real state,
// and the condition page refuses to go on with it.
TFWizDlgLisatasuAddWnd::TReegel TFWizDlgLisatasuAddWnd::reegel() const
{
    if (m_rbAll->isChecked())
        return rgKoik;
    if (m_rbTool->isChecked())
        return rgTool;
    if (m_rbTingimus->isChecked())
        return rgTingimus;
    return rgPole;
}

// Decides whether one contract gets the pay on one date. It doesn't test the contract's validity,
// which salvesta() does before calling it. For rules other than rgKoik, salvesta() loads the
// month's schedules beforehand, so that this can run per contract and date without a query each
// time.
bool TFWizDlgLisatasuAddWnd::Vastab(TReegel r, IBOTooleping* leping, TDateTime kuupaev) const
{
    switch (r) {
    case rgKoik:
        return true;
    case rgTool: {
        int y = 0, m = 0, d = 0;
        decodeDate(kuupaev, y, m, d);
        // The month comes from the date itself, not from the wizard's current month.
        const Ref<IKuuGraafikTooleping> graafik = leping->GetGraafik(static_cast<quint16>(y), static_cast<quint16>(m));
        const Ref<IBOList> items = graafik ? graafik->GetGraafik(static_cast<quint16>(d)) : Ref<IBOList>();
        // One item with a working-day shift is enough. If a day has two items, the first without a
        // shift and the second with a working-day shift, the answer is yes. Items lacking a shift
        // or a shift kind are passed over, and a missing schedule or day list gives no.
        for (int i = 0; items && i < items->GetCount(); ++i)
            if (const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(i))
                if (const Ref<IBOVahetus> v = item->GetVahetus(); v && v->GetLiik() && v->GetLiik()->GetOnToopaev())
                    return true;
        return false;
    }
    case rgTingimus: {
        // Without a condition object nobody matches, so an unset condition can't turn into pay for
        // everyone.
        const Ref<IBOGrMargistus> tingimus = m_tingimus->ObjectAs<IBOGrMargistus>();
        return tingimus && tingimus->Matches(leping, kuupaev);
    }
    // rgPole ends here and matches no contract.
    default:
        return false;
    }
}

// Supplies the contract page with contracts for the filter the user has chosen there, narrowed to
// the dates stored by the date page.
Ref<IBOList> TFWizDlgLisatasuAddWnd::lepinguteAllikas(IBOBase* filterBO)
{
    Ref<IBOList> list;
    // For a schedule type the search covers the 30 days up to the first date in the list: if that
    // is day 31 of a month, the range runs from day 1 to day 31. Other filters, or an empty date
    // list, use the general lookup.
    if (const Ref<IBOTyypgraafik> reziim = supports<IBOTyypgraafik>(filterBO); reziim && !m_valitudKuupaevad.isEmpty())
        list = EnsureWEXQuerys().GetTyypgraafikuLepingud(reziim.get(), m_valitudKuupaevad.first() - 30, m_valitudKuupaevad.first());
    else
        list = DoGetFiltriToolepingud(filterBO);
    // A null list is handed back as null, distinct from an empty list of valid contracts.
    if (!list)
        return list;
    // Only contracts valid on a chosen date.
    Ref<TBaseBOList> kehtivad = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    // Validity on a single chosen date is enough to be listed. With days 10 and 20 chosen, a
    // contract that ended on day 15 is still offered; salvesta() tests each date again and creates
    // a record for day 10 only.
    for (int i = 0; i < list->GetCount(); ++i)
        if (const Ref<IBOTooleping> leping = list->itemAs<IBOTooleping>(i))
            if (std::any_of(m_valitudKuupaevad.begin(), m_valitudKuupaevad.end(),
                            [&](TDateTime d) { return leping->LepingKehtib(d); }))
                kehtivad->Add(leping.get());
    return Ref<IBOList>(kehtivad.get());
}

// Checks the page being left and stores its values in members. On a refusal it returns false
// before storing, except for the sum, which is set before the question about zero.
bool TFWizDlgLisatasuAddWnd::ValidatePage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == WPEsileht()) {
        if (!m_tasuliik->Object()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali lisatasu liik")));
            m_tasuliik->setFocus();
            return false;
        }
        // The sum becomes a whole number of currency units by rounding. With a scale of 100, for
        // example, 1.15 in binary floating point multiplies to just under 115, and cutting off the
        // fraction would give 114.
        m_summaVaartus = Currency::fromRaw(std::llround(m_summa->Amount() * Currency::Scale));
        // A zero sum is allowed but has to be confirmed; answering no returns to the sum field.
        if (m_summaVaartus == Currency() &&
            !AskYesNo(WizardText(QStringLiteral("Lisatasu summa on määramata! Kas soovid sisestada lisatasu summaga 0 (null)?")), this)) {
            m_summa->setFocus();
            return false;
        }
        // An empty working time means 0 minutes. The value is stored even when schedule hours are
        // ticked, but salvesta() then doesn't use it.
        m_minutid = m_tooaeg->text().trimmed().isEmpty() ? 0 : m_tooaeg->Minutes();
        return true;
    }
    if (page == m_wpKuupaev) {
        const TDateArray kuupaevad = m_kuupaevad->GetSelectedDates();
        if (kuupaevad.isEmpty()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali kuupäev(ad) millal soovid töötaja(te)le lisatasu maksta!")));
            return false;
        }
        const int aasta = m_kuupaevad->GetAasta();
        const int kuu = m_kuupaevad->GetKuu();
        // The lock is tested for the month shown in the date window, which may differ from the
        // month the wizard was opened with.
        if (sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(aasta), static_cast<quint16>(kuu))->GetLukus()) {
            CantLeavePage(WizardText(QStringLiteral("%1 %2 kuule ei saa lisatasusid sisestada, kuna see kuu on lukus!")).arg(aasta).arg(LongMonthName(kuu)));
            return false;
        }
        // From here on the wizard works in the month of the chosen dates: the contract page and
        // salvesta() both read it back through GetAasta() and GetKuu().
        SetAastaJaKuu(aasta, kuu);
        m_valitudKuupaevad = kuupaevad;
        return true;
    }
    if (page == m_wpTLepingud) {
        const Ref<IBOList> valitud = m_lepingud->GetSelectedToolepingud();
        if (valitud->GetCount() == 0) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali töötaja(d) kellele soovid valitud päevadel lisatasu määrata!")));
            return false;
        }
        m_valitudLepingud = valitud;
        return true;
    }
    if (page == m_wpTingimus) {
        const TReegel r = reegel();
        // Choosing the condition rule isn't enough by itself; a condition must also have been
        // built.
        if (r == rgTingimus && !m_tingimus->Object()) {
            CantLeavePage(WizardText(QStringLiteral(
                "Palun sisesta tingimus millele vastava(te)le töötaja(te)le soovid valitud päevadel lisatasu määrata!")));
            m_tingimus->setFocus();
            return false;
        }
        if (r == rgPole) {
            CantLeavePage(WizardText(QStringLiteral(
                "Palun vali tingimus millele vastavale töötaja(te)le soovid valitud päevadel lisatasu määrata!")));
            return false;
        }
        return true;
    }
    if (page == WPSave())
        return salvesta();
    return TFBaseWizardDlgWnd::ValidatePage(id);
}

void TFWizDlgLisatasuAddWnd::EnterPage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    // The window is created once, so dates picked earlier are still there when the user comes back
    // to the page.
    if (page == m_wpKuupaev && !m_kuupaevad) {
        m_kuupaevad = new TFSelKuupaevadWnd(m_wpKuupaev);
        m_kuupaevad->SetAastaJaKuu(GetAasta(), GetKuu());
        m_wpKuupaev->layout()->addWidget(m_kuupaevad);
    } else if (page == m_wpTLepingud) {
        if (!m_lepingud) {
            m_lepingud = new TFSelToolepingudFilterWnd(m_wpTLepingud);
            m_lepingud->FYksLepingIsikult = false;
            // The handler runs lepinguteAllikas() at each request, so it filters by the dates
            // stored last, not by those known when the window was created.
            m_lepingud->SetOnGetToolepingud([this](Ref<IBOList>& list, IBOBase* filterBO) { list = lepinguteAllikas(filterBO); });
            m_wpTLepingud->layout()->addWidget(m_lepingud);
        }
        // Repeated on every entry, because the user may have gone back and moved to another month.
        m_lepingud->InitFilterCtrls(GetAasta(), GetKuu(), GetFilterBO(), true);
    } else if (page == WPSave()) {
        // The start page doesn't let the user pass without a pay type, so the object is present
        // here. The same holds for the dates and contracts used below.
        m_labLiik->setText(m_tasuliik->Object()->Description());
        // With schedule hours ticked the minutes differ by contract and date, so a caption stands
        // in place of one figure.
        m_labTooH->setText(m_grTooH->isChecked() ? WizardText(QStringLiteral("Graafiku töötunnid"))
                                                 : MinsToTimeStr(m_minutid, FormTimeFormat()));
        m_labSumma->setText(m_summaVaartus.twoDecimalText());
        // Zero takes the positive colour; without SysSetup the colour value is 0.
        const qint32 varv = SysSetup ? (m_summaVaartus.raw >= 0 ? SysSetup->GetPosNumColor() : SysSetup->GetNegNumColor()) : 0;
        QPalette p = m_labSumma->palette();
        p.setColor(QPalette::WindowText, WinColorToQColor(varv));
        m_labSumma->setPalette(p);
        // A single date is written out in full, while several are shown as a count, so three dates
        // give "3 päeval". The contracts below follow the same pattern.
        m_labKuup->setText(m_valitudKuupaevad.size() == 1 ? kuupaevTekst(m_valitudKuupaevad.first())
                                                          : WizardText(QStringLiteral("%1 päeval")).arg(m_valitudKuupaevad.size()));
        m_labLeps->setText(m_valitudLepingud->GetCount() == 1
                               ? m_valitudLepingud->GetItem(0)->Description()
                               : WizardText(QStringLiteral("%1 töölepingut")).arg(m_valitudLepingud->GetCount()));
        // The condition page has already refused rgPole, so the default branch is the condition
        // rule and shows the condition's description.
        switch (reegel()) {
        case rgKoik:
            m_labTingimus->setText(WizardText(QStringLiteral("kõikidele")));
            break;
        case rgTool:
            m_labTingimus->setText(WizardText(QStringLiteral("neile, kes olid tööl")));
            break;
        default:
            m_labTingimus->setText(m_tingimus->Object() ? m_tingimus->Object()->Description() : QString());
            break;
        }
    }
}

bool TFWizDlgLisatasuAddWnd::salvesta()
{
    // The rule and the picked objects are read once before the job, so all records get the same
    // pay type, project and unit.
    const TReegel r = reegel();
    const Ref<IBOLisatasu> liik = m_tasuliik->ObjectAs<IBOLisatasu>();
    const Ref<IBOProjekt> projekt = m_projekt->ObjectAs<IBOProjekt>();
    const Ref<IBOAllyksus> yksus = m_yksus->ObjectAs<IBOAllyksus>();
    const auto aasta = static_cast<quint16>(GetAasta());
    const auto kuu = static_cast<quint16>(GetKuu());
    // The member stays 0 unless the whole save succeeds; the job counts into a local first.
    m_lisatud = 0;
    int lisatud = 0;
    const TWizardJobResult tulemus = RunWizardJob(
        this, WizardText(QStringLiteral("Lisatasude loomine...")), WizardText(QStringLiteral("Kas tõesti soovid lisatasude salvestamise katkestada?")),
        [&](IProgressor& progressor) {
            const int n = m_valitudLepingud->GetCount();
            progressor.Setup(n);
            // The month of every contract in a fixed number of statements; the rules decide in memory.
            if (r != rgKoik || m_grTooH->isChecked())
                LaeLepinguteKuuGraafikud(m_valitudLepingud.get(), aasta, kuu);
            // Records from all contracts are gathered here first, so that SalvestaLisatasud()
            // receives them as one set.
            std::vector<Ref<IBOLisatasuItm>> uued;
            for (int i = 0; i < n; ++i) {
                CheckStop(progressor);
                const Ref<IBOTooleping> leping = m_valitudLepingud->itemAs<IBOTooleping>(i);
                const Ref<IBOTooline> tooline = leping->GetTooline();
                progressor.SetInfoMsg(tooline ? tooline->GetTaisNimi() : QString());
                for (const TDateTime kuupaev : m_valitudKuupaevad) {
                    // Validity is tested before the rule, which may have to search a day's items.
                    // Three contracts and four dates give at most 12 records, less each pair
                    // refused here.
                    if (!leping->LepingKehtib(kuupaev) || !Vastab(r, leping.get(), kuupaev))
                        continue;
                    const Ref<IBOLisatasuItm> item = opfService().CreateNew<IBOLisatasuItm>();
                    item->SetTooleping(leping.get());
                    item->SetLisatasu(liik.get());
                    item->SetKuupaev(kuupaev);
                    item->SetSumma(m_summaVaartus);
                    // Schedule hours are worked out for this contract on this date, whereas typed
                    // minutes are the same in every record.
                    item->SetMinuteid(m_grTooH->isChecked() ? leping->GetPaevaTootunnid(1, nullptr, kuupaev) : m_minutid);
                    item->SetAllyksus(yksus.get());
                    item->SetProjekt(projekt.get());
                    uued.push_back(item);
                }
                progressor.StepIt();
            }
            progressor.SetInfoMsg(WizardText(QStringLiteral("Lisatasude salvestamine...")));
            // The progress bar starts again for the second stage, now counting records where it
            // counted contracts before.
            progressor.Setup(static_cast<int>(uued.size()));
            // Every item in one unit of work: a stop or a refusal writes none.
            SalvestaLisatasud(uued, progressor);
            // Reached only after SalvestaLisatasud() has returned, so a stop or an error leaves
            // the count at 0.
            lisatud = static_cast<int>(uued.size());
        });
    // The contracts are refreshed before the result is examined, so this happens after a cancelled
    // or failed save as well.
    for (int i = m_valitudLepingud->GetCount() - 1; i >= 0; --i)
        m_valitudLepingud->GetItem(i)->Refresh();
    if (!SaveJobEnded(this, tulemus, WizardText(QStringLiteral("Lisatasusid ei salvestatud!"))))
        return false;
    m_lisatud = lisatud;
    ShowInfoMsg(WizardText(QStringLiteral("Lisatasud on salvestatud! Kokku lisati %1 lisatasu kirjet.")).arg(m_lisatud), this);
    return true;
}
