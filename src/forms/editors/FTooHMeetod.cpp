/*
 * Builds the form's fields through the field binder and keeps three clock windows coupled while
 * the user edits them. An edit of a start, an end or a length enters one of the three change
 * handlers, which recompute the rest of that window and then reach into a neighbouring one, with
 * the order wrapping round. The handlers run through m_guard, and loading an object holds that
 * guard quiet. All reckoning is in minutes, modulo the 1440 of a day. Validation finally requires
 * the lengths to total one day and each end to meet the next start.
 */
#include "forms/editors/FTooHMeetod.h"

#include "domain/BOTooHMeetod.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/widgets/HoursMinutesEdit.h"
#include "forms/base/FieldBinder.h"
#include "opf/uAppUtils.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>


namespace {

// The start and length of each window on the method.
struct TAkenProps {
    const char* algus;
    const char* kestus;
};
// Indexed by TAken, so the rows must stay in the order day, evening, night. The strings are the
// property names the binder gets for each start and length.
constexpr TAkenProps AkenProps[3] = {{"PaevAlgus", "PaevKestus"}, {"OhtuAlgus", "OhtuKestus"}, {"OineAlgus", "OineKestus"}};

// The window's start and length in minutes, as stored.
std::pair<int, int> aknaAeg(IBOTooHMeetod* m, int aken)
{
    // The numbers are TAken values; the default branch serves the night window.
    switch (aken) {
    case 0: return {m->GetPaevAlgus(), m->GetPaevKestus()};
    case 1: return {m->GetOhtuAlgus(), m->GetOhtuKestus()};
    default: return {m->GetOineAlgus(), m->GetOineKestus()};
    }
}

void setText(QLineEdit* edit, const QString& text)
{
    // An unchanged text keeps the caret and sets off nothing.
    if (edit->text() != text)
        edit->setText(text);
}

}  // namespace

TFTooHMeetodWnd::TFTooHMeetodWnd(QWidget* host, const QUuid& type) : TFRegisterWnd(host, type)
{
    TFieldBinder& f = Fields();
    CBTapsus = f.Combo(QStringLiteral("CBTapsus"), QStringLiteral("&Täpsus"), QStringLiteral("TooajaKuuluvus"),
                       VahetuseTooajaKuuluvusNimed());
    addTimeset(akPaev, QStringLiteral(" &Päevased tunnid "), QStringLiteral("Paev"),
               {QStringLiteral("&Alates"), QStringLiteral("&Kuni"), QStringLiteral("K&estus")});
    addTimeset(akOhtu, QStringLiteral(" Õ&htused tunnid "), QStringLiteral("Ohtu"),
               {QStringLiteral("A&lates"), QStringLiteral("K&uni"), QStringLiteral("Kestu&s")});
    addTimeset(akOo, QStringLiteral(" &Öised tunnid "), QStringLiteral("Oo"),
               {QStringLiteral("Alates"), QStringLiteral("Kun&i"), QStringLiteral("Kestus")});
    // The public pointers are second names for the widgets held in m_aknad, so they can be set
    // only after all three addTimeset calls.
    EAlgPaev = m_aknad[akPaev].alg, ELopPaev = m_aknad[akPaev].lop, SEPaevHr = m_aknad[akPaev].hr, SEPaevMi = m_aknad[akPaev].mi;
    EAlgOhtu = m_aknad[akOhtu].alg, ELopOhtu = m_aknad[akOhtu].lop, SEOhtuHr = m_aknad[akOhtu].hr, SEOhtuMi = m_aknad[akOhtu].mi;
    EAlgOo = m_aknad[akOo].alg, ELopOo = m_aknad[akOo].lop, SEOoHr = m_aknad[akOo].hr, SEOoMi = m_aknad[akOo].mi;

    f.Group(QStringLiteral(" Riigipühad "), QStringLiteral("GBPyhad"));
    SEPyhLyh = f.HoursMinutes(QStringLiteral("SEPyhLyh"), QStringLiteral("Pühadeelne tööpäev on lühendatu&d"),
                              QStringLiteral("PyhadeLyhendus"), 0, 24);
    SEPyhLyh->SetPartNames(QStringLiteral("SEPyhLyhH"), QStringLiteral("SEPyhLyhM"));
    // A cleared window leaves both boxes ticked, as a new method has them.
    ChBAlatiLyhenda = f.Check(QStringLiteral("ChBAlatiLyhenda"),
                              QStringLiteral("Normtunde vähendatakse ka siis kui vahetus lõppeb pühal"),
                              QStringLiteral("LyhendusPyhadelTootajatel"))
                          .OnClear([this] { ChBAlatiLyhenda->setChecked(true); });
    ChBPyhaTHTapne = f.Check(QStringLiteral("ChBPyhaTHTapne"), QStringLiteral("Püha töötunnid täpselt kuupäeva piires"),
                             QStringLiteral("PyhadeTHTapne"))
                         .OnClear([this] { ChBPyhaTHTapne->setChecked(true); });

    // Connected only once all the windows exist, because a handler for one window also touches the
    // controls of its neighbours.
    for (int i = 0; i < 3; ++i) {
        // A fresh constant for each pass, captured by value, so every connection keeps its own
        // window after the loop ends.
        const auto aken = static_cast<TAken>(i);
        const TTimeset& t = m_aknad[aken];
        connect(t.alg, &QLineEdit::textChanged, this, [this, aken] { EAlgkellaaegChange(aken); });
        connect(t.lop, &QLineEdit::textChanged, this, [this, aken] { ELopkellaaegChange(aken); });
        connect(t.kestus, &THoursMinutesEdit::valueChanged, this, [this, aken] { SEKestusChange(aken); });
    }
    setMinimumSize(460, 420);
}

// Creates one window's controls unplaced, then lays them out by hand, so that start, end and
// length share a single form row. Control names are built from a prefix and the given name, while
// the property names come from AkenProps.
void TFTooHMeetodWnd::addTimeset(TAken aken, const QString& title, const QString& name, const QStringList& labels)
{
    TFieldBinder& f = Fields();
    f.Group(title, QStringLiteral("GB") + name);
    TTimeset& t = m_aknad[aken];
    const TAkenProps& p = AkenProps[aken];
    auto alg = f.Unplaced().Clock(QStringLiteral("EAlg") + name, labels[0], QString::fromLatin1(p.algus));
    t.alg = alg;
    // The end is shown from the start and the length; collected through them.
    auto lop = f.Unplaced()
                   .Clock(QStringLiteral("ELop") + name, labels[1], {})
                   .ShowOnly()
                   .OnShow([aken, this](IBOBase* bo) {
                       const auto [algus, kestus] = aknaAeg(supports<IBOTooHMeetod>(bo), aken);
                       // The remainder carries a window over midnight: 1320 + 480 = 1800, which
                       // shows as 360, or 06:00.
                       m_aknad[aken].lop->SetMinutes((algus + kestus) % 1440);
                   });
    t.lop = lop;
    // The lengths come from the clocks when a method is shown; they are stored as they stand.
    auto kestus = f.Unplaced()
                      .HoursMinutes(QStringLiteral("SE") + name + QStringLiteral("Kestus"), labels[2],
                                    QString::fromLatin1(p.kestus), 0, 24)
                      .OnShow([](IBOBase*) {});
    t.kestus = kestus;
    t.kestus->SetPartNames(QStringLiteral("SE") + name + QStringLiteral("Hr"), QStringLiteral("SE") + name + QStringLiteral("Mi"));
    t.hr = t.kestus->Hours();
    t.mi = t.kestus->Mins();

    auto* row = new QHBoxLayout;
    row->addWidget(alg.label());
    row->addWidget(t.alg);
    row->addSpacing(8);
    row->addWidget(lop.label());
    row->addWidget(t.lop);
    row->addSpacing(8);
    row->addWidget(kestus.label());
    row->addWidget(t.kestus);
    // Room for one digit more than a full clock text, plus 16 pixels.
    for (TClockEdit* clock : {t.alg, t.lop})
        clock->setMaximumWidth(clock->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    f.Form()->addRow(row);
}

QUuid TFTooHMeetodWnd::GetBOGUID() const { return IBOTooHMeetod::iid(); }

int TFTooHMeetodWnd::kestus(TAken aken) const { return m_aknad[aken].kestus->Minutes(); }

// Does nothing when the length already stands, which lets a chain of updates between the windows
// come to rest.
void TFTooHMeetodWnd::setKestus(TAken aken, int minutes)
{
    if (minutes == kestus(aken))
        return;
    {
        // The blocker keeps valueChanged from starting the handler; SEKestusChange is called
        // explicitly once the block has ended.
        const QSignalBlocker quiet(m_aknad[aken].kestus);
        m_aknad[aken].kestus->SetMinutes(minutes);
    }
    SEKestusChange(aken);
}

void TFTooHMeetodWnd::computeKestus(TAken aken)
{
    // A negative value from either clock leaves the length as it was. Adding 1440 before the
    // remainder handles a window that crosses midnight: from 22:00 to 06:00 is 360 - 1320 + 1440 =
    // 480 minutes.
    const int alg = m_aknad[aken].alg->WholeMinutes();
    const int lop = m_aknad[aken].lop->WholeMinutes();
    // Equal clocks give 0 h 0 m.
    if (alg >= 0 && lop >= 0)
        setKestus(aken, (lop - alg + 1440) % 1440);
}

void TFTooHMeetodWnd::AdjustKestus(TAken aken)
{
    m_guard.Run([&] { computeKestus(aken); });
}

void TFTooHMeetodWnd::EAlgkellaaegChange(TAken aken)
{
    m_guard.Run([&] {
        const TTimeset& t = m_aknad[aken];
        if (t.alg->WholeMinutes() < 0)
            return;
        // The window's own end is derived first, from the new start and the present length. Then
        // the previous window is made to end at this start and its length is reckoned again.
        SEKestusChange(aken);
        const TAken prev = GetPrevTimeset(aken);
        setText(m_aknad[prev].lop, t.alg->text());
        AdjustKestus(prev);
    });
}

void TFTooHMeetodWnd::ELopkellaaegChange(TAken aken)
{
    m_guard.Run([&] {
        const TTimeset& t = m_aknad[aken];
        // textChanged also fires while a clock is being typed, so a text without a usable time
        // must not reach the other fields.
        if (t.lop->WholeMinutes() < 0)
            return;
        // Here the start stays and the length gives way: with a start at 18:00, an end moved to
        // 23:00 gives 1380 - 1080 = 300 minutes. The next window then starts at this end.
        AdjustKestus(aken);
        setText(m_aknad[GetNextTimeset(aken)].alg, t.lop->text());
    });
}

void TFTooHMeetodWnd::SEKestusChange(TAken aken)
{
    m_guard.Run([&] {
        const TTimeset& t = m_aknad[aken];
        const int alg = t.alg->WholeMinutes();
        if (alg < 0)
            return;
        // The sum may exceed 1440 and is passed on unreduced, for example 1320 + 480 = 1800.
        setText(t.lop, TClockEdit::MinutesText(alg + kestus(aken)));
        AdjustKestus(GetNextTimeset(aken));
    });
}

void TFTooHMeetodWnd::DoShowBO(IBOBase* bo)
{
    // Must be in place before the base class fills the fields, since each clock set there fires
    // textChanged and would enter the coupling with the windows half loaded. It lasts until the
    // method returns.
    const auto showing = m_guard.Quiet();
    TFRegisterWnd::DoShowBO(bo);
    // The lengths as the shown clocks give them.
    for (int i = 0; i < 3; ++i)
        computeKestus(static_cast<TAken>(i));
}

void TFTooHMeetodWnd::DoSetupDefaultBOValues(IBOBase* bo)
{
    TFRegisterWnd::DoSetupDefaultBOValues(bo);
    const Ref<IBOTooHMeetod> m = supports<IBOTooHMeetod>(bo);
    if (!m)
        return;
    // Values are minutes. Each start plus its length gives the next start, and 720 + 240 + 480 =
    // 1440, so a new method meets the window rules in DoGUIValidation.
    m->SetPaevAlgus(360);
    m->SetPaevKestus(720);
    m->SetOhtuAlgus(1080);
    m->SetOhtuKestus(240);
    m->SetOineAlgus(1320);
    m->SetOineKestus(480);
    m->SetPyhadeLyhendus(180);
    m->SetTooajaKuuluvus(vtkTapneKuu);
    m->SetLyhKaPyhTootajatel(true);
}

bool TFTooHMeetodWnd::DoGUIValidation(IBOBase* bo)
{
    if (!TFRegisterWnd::DoGUIValidation(bo))
        return false;
    // Takes the lengths from the controls, not from the object.
    const int total = kestus(akPaev) + kestus(akOhtu) + kestus(akOo);
    if (total == 1440) {
        for (int i = 0; i < 3; ++i) {
            const auto aken = static_cast<TAken>(i);
            const TTimeset& next = m_aknad[GetNextTimeset(aken)];
            // The right total does not prove that the windows join: 06:00-18:00, 19:00-23:00 and
            // 22:00-06:00 also add up to 1440, yet 18:00 is not 19:00. The last pass compares the
            // night's end with the day's start.
            if (m_aknad[aken].lop->Minutes() != next.alg->Minutes()) {
                ShowValidateError(QStringLiteral("Kellaajad peavad olema järjest, ilma vahedeta!"), m_aknad[aken].lop);
                return false;
            }
        }
        return true;
    }
    // QString::number writes a point whatever the locale, hence the replacement. A total of 1410
    // minutes reads as 23.50 hours before it, with a difference of -30 minutes.
    const QString hours = QString::number(total / 60.0, 'f', 2).replace(u'.', DecimalSeparator());
    ShowValidateError(QStringLiteral("Päeva-, õhtu- ja öötundide summa peab olema täpselt 24 tundi! Praegu on ") + hours
                      + QStringLiteral(" tundi (vahe ") + QString::number(total - 1440) + QStringLiteral(" minutit)"));
    return false;
}
