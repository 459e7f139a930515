/*
 * Builds and runs a wizard that adds one kind of activity to the shifts of chosen contracts on
 * chosen dates of one month. ValidatePage checks each step and stores its values, and EnterPage
 * creates the date and contract frames on first entry, so a page must be entered before it can be
 * validated. Leaving the contract page runs LeiaLisamised, which works out every addition without
 * touching the schedules and keeps them in m_lisamised. The next page lists these, and the save
 * page hands them to salvesta, which writes them in one unit of work.
 */
#include "views/wizards/FWizDlgAddTegevus.h"

#include "views/wizards/WizardTexts.h"
#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOTegevus.h"
#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/base/FBaseChild.h"
#include "forms/filters/FDlgBuildMargistusFilter.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGrMargistus.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "views/wizards/FSelKuupaevad.h"
#include "views/wizards/FSelToolepingud.h"
#include "views/wizards/WizardJobs.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWizard>
#include <QWizardPage>

#include <cmath>
#include <set>

namespace {

// Shown in the condition field while it holds no filter; LeiaLisamised then skips the condition
// test and considers every shift.
const QString KoikVahetused = WizardText(QStringLiteral("<kõik vahetused>"));

// The page comes back without a layout, so the caller must give it one before adding widgets
// through layout().
QWizardPage* lehekylg(const char* nimi, const char16_t* alapealkiri)
{
    auto* page = new QWizardPage;
    page->setObjectName(QLatin1String(nimi));
    page->setSubTitle(WizardText(QString::fromUtf16(alapealkiri)));
    return page;
}

// Moments are counted in days, so minutes are divided by this to be added to them: 90 minutes is
// 90 / 1440 = 0.0625 of a day.
constexpr double MinutPaevas = 1440.0;

// Rounds instead of truncating, because a sum of day fractions may come out as 89.9999 minutes and
// must still count as 90. Whole moments fit too: day 45000 gives 64800000, well inside an int.
int minutid(TDateTime vahe) { return static_cast<int>(std::lround(vahe * MinutPaevas)); }

}  // namespace

// Only the frames for dates and contracts are left out here; their pages get an empty layout and
// EnterPage fills it.
TFWizDlgAddTegevusWnd::TFWizDlgAddTegevusWnd(int aasta, int kuu, const Ref<IBOBase>& filterBO, QWidget* parent)
    : TFBaseWizardDlgWnd(aasta, kuu, filterBO, parent)
{
    SetEnglishTexts(&WizardEnglishTexts());
    setWindowTitle(WizardText(QStringLiteral("Tegevuse lisamine")));
    WPEsileht()->setSubTitle(WizardText(QStringLiteral("Palun sisesta tegevuse andmed, mida soovid graafikusse lisada")));
    auto* form = new QFormLayout(WPEsileht());
    // The interface id decides what kind of object the field offers, and later code reads it back
    // with ObjectAs of the same interface, so the two must be changed together.
    auto picker = [this](const char* name, const QUuid& type) {
        auto* p = new TPickerEdit(WPEsileht());
        p->setObjectName(QLatin1String(name));
        p->SetPickType(type);
        return p;
    };
    m_tegevus = picker("CETegevus", IBOTooLiik::iid());
    m_cbAlates = new QComboBox(WPEsileht());
    m_cbAlates->setObjectName(QStringLiteral("CBAlates"));
    // The order of these entries is a rule: ValidatePage, LeiaLisamised and the handler below work
    // with the bare index, 0 to 3. A new entry in the middle would shift the meaning of those
    // after it.
    m_cbAlates->addItems({WizardText(QStringLiteral("sisestatud kellaaeg")), WizardText(QStringLiteral("peale vahetuse algust")),
                          WizardText(QStringLiteral("enne vahetuse lõppu")), WizardText(QStringLiteral("vahetuse keskel"))});
    m_alates = new TMaskEdit(TMaskEdit::mkClock, WPEsileht());
    m_alates->setObjectName(QStringLiteral("EAlates"));
    m_kestus = new TMaskEdit(TMaskEdit::mkClock, WPEsileht());
    m_kestus->setObjectName(QStringLiteral("EKestus"));
    m_tasuliik = picker("CETasuliik", IBOTasuliik::iid());
    m_allyksus = picker("CEAllyksus", IBOAllyksus::iid());
    m_osakond = picker("CEOsakond", IBOOsakond::iid());
    m_projekt = picker("CEProjekt", IBOProjekt::iid());
    m_tegevus->SetNextFocus(m_alates);
    m_tasuliik->SetNextFocus(m_allyksus);
    m_allyksus->SetNextFocus(m_osakond);
    m_osakond->SetNextFocus(m_projekt);
    auto* algus = new QHBoxLayout;
    algus->addWidget(m_cbAlates, 1);
    algus->addWidget(m_alates);
    form->addRow(WizardText(QStringLiteral("&Tegevus")), m_tegevus);
    auto* labAlgus = new QLabel(WizardText(QStringLiteral("&Algus")), WPEsileht());
    labAlgus->setBuddy(m_cbAlates);
    form->addRow(labAlgus, algus);
    form->addRow(WizardText(QStringLiteral("&Kestus")), m_kestus);
    // Labels and fields are gathered in m_tasuValjad so that tegevusValitud can enable or disable
    // the four pairs together.
    for (auto [caption, field] : {std::pair{"Tasu&liik", m_tasuliik}, std::pair{"Allüksu&s", m_allyksus},
                                  std::pair{"&Jaoskond", m_osakond}, std::pair{"&Projekt", m_projekt}}) {
        auto* label = new QLabel(WizardText(QString::fromUtf8(caption)), WPEsileht());
        label->setBuddy(field);
        form->addRow(label, field);
        m_tasuValjad << label << field;
    }
    connect(m_tegevus, &TPickerEdit::objectChanged, this, [this] { tegevusValitud(); });
    // Index 3 centres the activity in the shift and needs no time, so the field is disabled and
    // ValidatePage neither demands nor reads it.
    connect(m_cbAlates, &QComboBox::currentIndexChanged, this, [this](int k) { m_alates->setEnabled(k != 3); });

    m_wpVahetus = lehekylg("WPVahetus", u"Palun sisesta tingimused millele vahetus peab vastama, et sellele lisada tegevus");
    auto* vahetus = new QFormLayout(m_wpVahetus);
    m_tingimus = new TPickerEdit(m_wpVahetus);
    m_tingimus->setObjectName(QStringLiteral("CETingimus"));
    // The typed text is ignored: the choice is a newly built filter, and the picker reports
    // failure when none was made.
    m_tingimus->SetPicker([](const QString&, Ref<IBOBase>& bo) {
        bo = Ref<IBOBase>(CreateMargistaFilter(false).get());
        return bool(bo);
    });
    connect(m_tingimus, &TPickerEdit::objectChanged, this, [this] {
        if (!m_tingimus->Object())
            m_tingimus->Edit()->setText(KoikVahetused);
    });
    // Comes after the connect, so that a change signalled by the clearing reaches the handler that
    // writes the text for all shifts.
    m_tingimus->Clear();
    vahetus->addRow(WizardText(QStringLiteral("&Tingimus")), m_tingimus);
    vahetus->addRow(new QLabel(WizardText(QStringLiteral("Kui tegevus ei mahu tingimusele vastavale vahetusele täielikult, siis")), m_wpVahetus));
    m_rbDontAdd = new QRadioButton(WizardText(QStringLiteral("ära tegevust graafikusse lisa")), m_wpVahetus);
    m_rbDontAdd->setObjectName(QStringLiteral("RBVahDontAdd"));
    // One choice is set from the start, the one that changes least. The three buttons exclude each
    // other because they share a parent page.
    m_rbDontAdd->setChecked(true);
    m_rbCutExs = new QRadioButton(WizardText(QStringLiteral("lisa graafikusse ainult vahetuse piiresse jääv osa tegevusest")), m_wpVahetus);
    m_rbCutExs->setObjectName(QStringLiteral("RBVahCutExs"));
    m_rbCng = new QRadioButton(WizardText(QStringLiteral("muuda tegevuse algusaega nii, et see jääks vahetuse piiridesse")), m_wpVahetus);
    m_rbCng->setObjectName(QStringLiteral("RBVahCngTegevus"));
    for (QRadioButton* rb : {m_rbDontAdd, m_rbCutExs, m_rbCng})
        vahetus->addRow(rb);
    AddPage(m_wpVahetus);

    m_wpKonflikt = lehekylg("WPResolveTooKonflikt", u"Palun vali, mida teha kui lisatav tegevus kattub graafikus olemas oleva tegevusega");
    auto* konflikt = new QVBoxLayout(m_wpKonflikt);
    konflikt->addWidget(new QLabel(WizardText(QStringLiteral("Kui graafikus on juba tegevus mille toimumisaeg kattub lisatavaga, siis")), m_wpKonflikt));
    m_rbDelOld = new QRadioButton(WizardText(QStringLiteral("kustuta graafikus olev tegevus (st asenda see uuega)")), m_wpKonflikt);
    m_rbDelOld->setObjectName(QStringLiteral("RBTooDelOld"));
    m_rbTooDontAdd = new QRadioButton(WizardText(QStringLiteral("ära lisa graafikusse uut tegevust")), m_wpKonflikt);
    m_rbTooDontAdd->setObjectName(QStringLiteral("RBTooDontAdd"));
    // Keeping the existing activity is the default, so replacing one takes a deliberate choice.
    m_rbTooDontAdd->setChecked(true);
    konflikt->addWidget(m_rbDelOld);
    konflikt->addWidget(m_rbTooDontAdd);
    konflikt->addStretch();
    AddPage(m_wpKonflikt);

    m_wpKuupaevad = lehekylg("WPKuupaevad", u"Palun vali kuupäevad millele soovid tegevust lisada");
    // The layout stays empty for now, but it must exist: EnterPage adds the frame through
    // layout(), which would otherwise be null.
    new QVBoxLayout(m_wpKuupaevad);
    AddPage(m_wpKuupaevad);
    m_wpToolepingud = lehekylg("WPToolepingud", u"Palun vali töölepingud millele soovid valitud kuupäevadele tegevust lisada");
    new QVBoxLayout(m_wpToolepingud);
    AddPage(m_wpToolepingud);
    m_wpGrItems = lehekylg("WPGrItems", u"Palun vali millised vahetused soovid koos uue tegevusega salvestada");
    auto* items = new QVBoxLayout(m_wpGrItems);
    m_grItems = new QTreeWidget(m_wpGrItems);
    m_grItems->setObjectName(QStringLiteral("VTGrItems"));
    m_grItems->setRootIsDecorated(false);
    m_grItems->setHeaderLabels({WizardText(QStringLiteral("Töötaja")), WizardText(QStringLiteral("Kuupäev")), WizardText(QStringLiteral("Vahetus")),
                                WizardText(QStringLiteral("Tegevus")), WizardText(QStringLiteral("Asendab"))});
    m_grItems->setColumnWidth(0, 170);
    m_grItems->setColumnWidth(1, 90);
    m_grItems->setColumnWidth(2, 150);
    m_grItems->setColumnWidth(3, 110);
    items->addWidget(m_grItems);
    AddPage(m_wpGrItems);
    setMinimumSize(720, 480);
}

// Runs at each change of the activity, also when it is cleared; with no activity the four pay
// fields are enabled and left as they are.
void TFWizDlgAddTegevusWnd::tegevusValitud()
{
    const Ref<IBOTooLiik> liik = m_tegevus->ObjectAs<IBOTooLiik>();
    const bool vahendab = liik && liik->GetVahendabTootunde();
    // Disabling alone would not do: salvesta reads these fields whatever their state, so old
    // values would end up in the saved activity.
    if (vahendab)
        for (TPickerEdit* p : {m_tasuliik, m_allyksus, m_osakond, m_projekt})
            p->Clear();
    TFBaseChildWnd::SetEnabledState(m_tasuValjad, !vahendab);
    // The activity's own pay type is only a default; it goes into an empty field and does not
    // replace what is already chosen.
    if (liik && !vahendab && liik->GetTasuliik() && !m_tasuliik->Object())
        m_tasuliik->SetObject(Ref<IBOBase>(liik->GetTasuliik().get()));
}

// Returning false keeps the user on the page. Besides checking, the passed steps store what later
// ones need: start and duration in minutes, the month, the dates and the list of additions.
bool TFWizDlgAddTegevusWnd::ValidatePage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    if (page == WPEsileht()) {
        if (!m_tegevus->Object()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali tegevus mida soovid graafikusse lisada!")));
            return false;
        }
        if (m_cbAlates->currentIndex() != 3 && m_alates->text().trimmed().isEmpty()) {
            CantLeavePage(WizardText(QStringLiteral("Palun sisesta tegevuse alguskellaaeg!")));
            return false;
        }
        // For the centred start the stored 0 is a mere filler, since LeiaLisamised derives that
        // start from the lengths of shift and activity.
        m_algusMin = m_cbAlates->currentIndex() == 3 ? 0 : GetTimeAsMinutesFromCXE(m_alates);
        m_kestusMin = GetTimeAsMinutesFromCXE(m_kestus);
        if (m_kestusMin <= 0) {
            CantLeavePage(WizardText(QStringLiteral("Palun sisesta tegevuse kestus!")));
            return false;
        }
        return true;
    }
    if (page == m_wpVahetus && !m_rbDontAdd->isChecked() && !m_rbCutExs->isChecked() && !m_rbCng->isChecked()) {
        CantLeavePage(WizardText(QStringLiteral("Palun vali mida teha, kui tegevus ei mahu täielikult vahetuse piiridesse!")));
        return false;
    }
    if (page == m_wpKonflikt && !m_rbDelOld->isChecked() && !m_rbTooDontAdd->isChecked()) {
        CantLeavePage(WizardText(QStringLiteral("Palun vali mida teha, kui tegevus kattub juba graafikus olemas oleva tegevusega!")));
        return false;
    }
    if (page == m_wpKuupaevad) {
        const int aasta = m_kuupaevad->GetAasta();
        const int kuu = m_kuupaevad->GetKuu();
        // A locked month is refused before the dates are looked at, so nothing can be prepared for
        // it.
        if (sysOptions().GetKuuCalcParameetrid(static_cast<quint16>(aasta), static_cast<quint16>(kuu))->GetLukus()) {
            CantLeavePage(WizardText(QStringLiteral("%1 %2 kuule ei saa tegevusi lisada kuna see kuu on lukus!")).arg(aasta).arg(LongMonthName(kuu)));
            return false;
        }
        const TDateArray kuupaevad = m_kuupaevad->GetSelectedDates();
        if (kuupaevad.isEmpty()) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali kuupäev(ad) millele soovid tegevust lisada!")));
            return false;
        }
        // Set only after both checks, so a refused choice leaves the wizard's month alone. The
        // contract page and LeiaLisamised take their month from here, and the dates must belong to
        // it because only their day number is used there.
        SetAastaJaKuu(aasta, kuu);
        m_valitudKuupaevad = kuupaevad;
        return true;
    }
    if (page == m_wpToolepingud) {
        const Ref<IBOList> valitud = m_lepingud->GetSelectedToolepingud();
        if (valitud->GetCount() == 0) {
            CantLeavePage(WizardText(QStringLiteral("Palun vali töötaja(d) kellele soovid valitud päevadel tegevust lisada!")));
            return false;
        }
        // The adding step; a cancelled one keeps the page.
        std::vector<TTegevuseLisamine> lisamised;
        // The job fills a local list through a reference, and m_lisamised is replaced only after
        // CheckJobEnded agrees. A stopped or failed run thus leaves no half-made list behind.
        const TWizardJobResult tulemus = RunWizardJob(
            this, WizardText(QStringLiteral("Kontrollin töötajate graafikuid...")),
            WizardText(QStringLiteral("Kas tõesti soovid graafikute kontrollimise katkestada?")),
            [&](IProgressor& progressor) { lisamised = LeiaLisamised(valitud.get(), m_valitudKuupaevad, progressor); });
        if (!CheckJobEnded(this, tulemus))
            return false;
        m_lisamised = std::move(lisamised);
        return true;
    }
    if (page == WPSave())
        return salvesta();
    return TFBaseWizardDlgWnd::ValidatePage(id);
}

void TFWizDlgAddTegevusWnd::EnterPage(int id)
{
    QWizardPage* page = WizardObj()->page(id);
    // Created once and kept, so going back and forth does not build a second frame; the wizard's
    // month is only its starting value.
    if (page == m_wpKuupaevad && !m_kuupaevad) {
        m_kuupaevad = new TFSelKuupaevadWnd(m_wpKuupaevad);
        m_kuupaevad->SetAastaJaKuu(GetAasta(), GetKuu());
        m_wpKuupaevad->layout()->addWidget(m_kuupaevad);
    } else if (page == m_wpToolepingud) {
        if (!m_lepingud) {
            m_lepingud = new TFSelToolepingudFilterWnd(m_wpToolepingud);
            m_lepingud->SetOnGetToolepingud([this](Ref<IBOList>& list, IBOBase* filterBO) { list = DoGetFiltriToolepingud(filterBO); });
            m_wpToolepingud->layout()->addWidget(m_lepingud);
        }
        // Repeated on every entry, unlike the creation above, because the user may have gone back
        // and picked another month.
        m_lepingud->InitFilterCtrls(GetAasta(), GetKuu(), GetFilterBO(), true);
    } else if (page == m_wpGrItems) {
        // The rows are rebuilt from m_lisamised each time; without clearing, a second visit would
        // show them twice.
        m_grItems->clear();
        for (const TTegevuseLisamine& l : m_lisamised) {
            const Ref<IBOTooleping> leping = l.item->GetTooleping();
            const Ref<IBOTooline> tooline = leping ? leping->GetTooline() : Ref<IBOTooline>();
            // The stored start is an offset in minutes from the start of the shift. With a shift
            // from 08:00, an offset of 90 and a duration of 60, the row shows 09:30..10:30.
            const TDateTime algus = l.item->GetVahetuseAlgus() + l.algus / MinutPaevas;
            auto* row = new QTreeWidgetItem(
                m_grItems, {tooline ? tooline->GetTaisNimi() : QString(), formatDateTime(QStringLiteral("dd.mm.yyyy"), l.item->GetKuupaev()),
                            l.item->GetVahetus() ? l.item->GetVahetus()->Description() : QString(),
                            formatDateTime(QStringLiteral("hh:nn"), algus) + QStringLiteral("..")
                                + formatDateTime(QStringLiteral("hh:nn"), algus + l.kestus / MinutPaevas),
                            l.kustuta.empty() ? QString() : QString::number(l.kustuta.size())});
            row->setTextAlignment(4, Qt::AlignRight | Qt::AlignVCenter);
        }
    }
}

// Goes through contracts, dates and the day's shifts; for each shift it computes a start and end,
// fits them to the allowed span and looks for overlaps. Each result holds the shift, the offset,
// the duration and the activities to delete. The schedules themselves stay unchanged until
// salvesta.
std::vector<TTegevuseLisamine> TFWizDlgAddTegevusWnd::LeiaLisamised(IBOList* lepingud, const TDateArray& kuupaevad,
                                                                     IProgressor& progressor)
{
    std::vector<TTegevuseLisamine> tulemus;
    const auto aasta = static_cast<quint16>(GetAasta());
    const auto kuu = static_cast<quint16>(GetKuu());
    const int algusLiik = m_cbAlates->currentIndex();
    const double kestus = m_kestusMin / MinutPaevas;
    const Ref<IBOGrMargistus> tingimus = m_tingimus->ObjectAs<IBOGrMargistus>();
    // One step per contract and date: 3 contracts and 5 dates make 15. Each "continue" below
    // belongs to the shift loop, so StepIt is reached even when no shift fits.
    progressor.Setup(lepingud->GetCount() * static_cast<int>(kuupaevad.size()));
    // The months of every contract in a fixed number of statements.
    LaeLepinguteKuuGraafikud(lepingud, aasta, kuu);
    // Shifts already accepted, so that one which turns up again under another date gets the
    // activity once. Bare pointers are enough, because the result list holds a reference to each
    // of them and their addresses cannot be reused meanwhile.
    std::set<IBOGraafikuItm*> leitud;
    for (int i = 0; i < lepingud->GetCount(); ++i) {
        const Ref<IBOTooleping> leping = lepingud->itemAs<IBOTooleping>(i);
        const Ref<IBOTooline> tooline = leping->GetTooline();
        progressor.SetInfoMsg(tooline ? tooline->GetTaisNimi() : QString());
        const Ref<IKuuGraafikTooleping> graafik = leping->GetGraafik(aasta, kuu);
        for (const TDateTime kuupaev : kuupaevad) {
            CheckStop(progressor);
            int y = 0, m = 0, d = 0;
            decodeDate(kuupaev, y, m, d);
            // A contract without a schedule for the month gives a null list, which the loop
            // condition treats as empty.
            const Ref<IBOList> items = !graafik ? Ref<IBOList>()
                                       : algusLiik == 0 ? graafik->GetPaevaGrItemid(static_cast<quint16>(d))
                                                        : graafik->GetGraafik(static_cast<quint16>(d));
            for (int k = 0; items && k < items->GetCount(); ++k) {
                const Ref<IBOGraafikuItm> item = items->itemAs<IBOGraafikuItm>(k);
                const Ref<IBOVahetus> vahetus = item ? item->GetVahetus() : Ref<IBOVahetus>();
                // The kind is needed for the tests below, so entries without a shift or without a
                // kind are passed over.
                if (!vahetus || !vahetus->GetLiik() || leitud.count(item.get()))
                    continue;
                const TBOID liik = vahetus->GetLiik()->GetID();
                // Shifts of these kinds take no activity, whatever the condition says.
                if (liik == vhlPuhkus || liik == vhlHaigus || liik == vhlTooluus || liik == 6)
                    continue;
                if (tingimus && !tingimus->Matches(item.get()))
                    continue;
                const TDateTime vAlgus = item->GetVahetuseAlgus();
                const TDateTime vLopp = item->GetVahetuseLopp();
                double s = 0;
                // For a shift from 08:00 to 16:00 and an entered 01:30, the start is 01:30 on the
                // chosen date in case 0, 09:30 in case 1 and 14:30 in case 2. Case 2 counts back
                // to the start of the activity, not to its end.
                switch (algusLiik) {
                case 0:
                    s = kuupaev + m_algusMin / MinutPaevas;
                    break;
                case 1:
                    s = vAlgus + m_algusMin / MinutPaevas;
                    break;
                case 2:
                    s = vLopp - m_algusMin / MinutPaevas;
                    break;
                default:
                    // Half the shift minus half the activity: 480 and 60 minutes give 240 - 30 =
                    // 210, so a shift from 08:00 gets 11:30 to 12:30. An activity longer than the
                    // shift starts before it and is left to the fitting below.
                    s = vAlgus + (vahetus->GetKestus() / 2.0 - m_kestusMin / 2.0) / MinutPaevas;
                    break;
                }
                double e = s + kestus;
                // The span the activity must fit into. It is the shift itself, except for the
                // kinds tested next, which use the bounds given by TooAlgus and TooLopp.
                double a = vAlgus, b = vLopp;
                const bool tooAeg = liik == vhlTegevustest || liik == vhlKordPaevas
                                    || (liik == vhlLahetus && item->GetTegevused()->GetCount() > 0);
                if (tooAeg) {
                    a = item->TooAlgus(nullptr);
                    b = item->TooLopp(nullptr);
                }
                // Minutes compare whole: moments are sums of fractions of a day.
                auto le = [](double p, double q) { return minutid(p) <= minutid(q); };
                auto lt = [](double p, double q) { return minutid(p) < minutid(q); };
                // The whole activity must lie inside the span, and touching its ends is allowed.
                // In 08:00 to 16:00, an hour from 15:00 passes and one from 15:30 is dropped.
                if (m_rbDontAdd->isChecked()) {
                    if (!(le(a, s) && le(e, b)))
                        continue;
                } else if (m_rbCutExs->isChecked()) {
                    // Accepts an activity that reaches into the span from before or starts within
                    // it, then cuts it at the bounds: 15:30 to 16:30 becomes 15:30 to 16:00. One
                    // that merely touches a bound also passes here but shrinks to nothing and is
                    // dropped below.
                    if (!((le(s, a) && le(a, e)) || (le(a, s) && le(s, b))))
                        continue;
                    s = std::max(s, a);
                    e = std::min(e, b);
                } else {
                    // Moves the activity and keeps its length, even when it lay wholly outside: in
                    // 08:00 to 16:00, an hour from 06:00 moves to 08:00 and one from 20:00 to
                    // 15:00.
                    if (lt(s, a)) {
                        s = a;
                        e = a + kestus;
                    }
                    if (lt(b, e) && lt(a, s)) {
                        s = b - kestus;
                        e = b;
                    }
                    // Matters when the activity is longer than the span, as moving alone cannot
                    // fit it: ten hours from 06:00 become 08:00 to 18:00 above and are cut to
                    // 08:00 to 16:00 here.
                    s = std::max(s, a);
                    e = std::min(e, b);
                }
                // Drops what has no whole minute left after the fitting.
                if (!lt(s, e))
                    continue;
                TTegevuseLisamine lisamine;
                bool lisa = true;
                const Ref<ITegevusteList> tood = item->GetTegevused();
                // Compares with the fitted times, not the entered ones. One overlap is enough to
                // reject the shift when existing activities are to stay; otherwise each
                // overlapping one is noted for deletion as a whole, even if it overlaps only in
                // part.
                for (int t = tood->GetCount() - 1; t >= 0; --t) {
                    const Ref<IBOTegevus> too = supports<IBOTegevus>(tood->GetTegevus(t).get());
                    if (!too || !too->Overlap(s, e))
                        continue;
                    if (m_rbTooDontAdd->isChecked()) {
                        lisa = false;
                        break;
                    }
                    lisamine.kustuta.push_back(Ref<IBOTegevuseKestus>(too.get()));
                }
                if (!lisa)
                    continue;
                lisamine.item = item;
                // Counted from the start of the shift even when the span came from TooAlgus.
                // Across midnight it simply grows: 01:30 in a shift begun at 22:00 is 210.
                lisamine.algus = minutid(s - vAlgus);
                lisamine.kestus = minutid(e - s);
                // The span may begin before the shift does, and such a start would give a negative
                // offset, so the addition is dropped.
                if (lisamine.algus < 0)
                    continue;
                // Marked only on acceptance: a shift rejected for one date may still fit for
                // another, since a clock time start depends on the date.
                leitud.insert(item.get());
                tulemus.push_back(std::move(lisamine));
            }
            progressor.StepIt();
        }
    }
    return tulemus;
}

// Uses the list as LeiaLisamised left it and computes no times again. The return value decides
// whether the wizard may leave the save page.
bool TFWizDlgAddTegevusWnd::salvesta()
{
    const Ref<IBOTooLiik> liik = m_tegevus->ObjectAs<IBOTooLiik>();
    const TWizardJobResult tulemus = RunWizardJob(
        this, WizardText(QStringLiteral("Salvestan graafikud...")), WizardText(QStringLiteral("Kas tõesti soovid graafikute salvestamise katkestada?")),
        [&](IProgressor& progressor) {
            progressor.Setup(static_cast<int>(m_lisamised.size()));
            // Every changed item in one unit of work.
            const std::unique_ptr<IOPFWork> work = opfService().BeginWork();
            for (const TTegevuseLisamine& l : m_lisamised) {
                CheckStop(progressor);
                const Ref<ITegevusteList> tood = l.item->GetTegevused();
                // The old activities go first, so that the list does not hold them together with
                // the one replacing them.
                for (const Ref<IBOTegevuseKestus>& vana : l.kustuta)
                    tood->KustutaTegevus(vana.get());
                // The new object comes from the shift's own list, is filled in completely and only
                // then added to it, before the shift is saved.
                const Ref<IBOTegevus> uus = supports<IBOTegevus>(tood->LooUusTegevuseObj().get());
                uus->SetGraafik(l.item.get());
                uus->SetTooliik(liik.get());
                uus->SetAlgIntervall(l.algus);
                uus->SetKestus(static_cast<quint16>(l.kestus));
                // An empty field gives null here, and so do all four when tegevusValitud has
                // cleared them.
                uus->SetTasuliik(m_tasuliik->ObjectAs<IBOTasuliik>().get());
                uus->SetAllyksus(m_allyksus->ObjectAs<IBOAllyksus>().get());
                uus->SetOsakond(m_osakond->ObjectAs<IBOOsakond>().get());
                uus->SetProjekt(m_projekt->ObjectAs<IBOProjekt>().get());
                tood->LisaTegevus(uus.get());
                l.item->Save();
                progressor.StepIt();
            }
            // The last chance to stop: a request noticed here still prevents the commit, and after
            // the commit no further test follows.
            CheckStop(progressor);
            work->commit();
        });
    // The job may have ended at any shift, so all are refreshed, including those it had not
    // reached.
    if (!tulemus.error.isEmpty() || tulemus.stopped)
        // What was changed in memory goes back to what is stored.
        for (const TTegevuseLisamine& l : m_lisamised)
            l.item->Refresh();
    return SaveJobEnded(this, tulemus, WizardText(QStringLiteral("Graafikut ei salvestatud!")));
}
