#include "forms/editors/FTooHMeetod.h"

#include "domain/BOTooHMeetod.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/base/FieldBinder.h"
#include "opf/uAppUtils.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QSignalBlocker>

#include <functional>

namespace {

// The start and length of each window on the method.
struct TAkenProps {
    const char* algus;
    const char* kestus;
    void (IBOTooHMeetod::*setKestus)(quint16);
};
constexpr TAkenProps AkenProps[3] = {{"PaevAlgus", "PaevKestus", &IBOTooHMeetod::SetPaevKestus},
                                     {"OhtuAlgus", "OhtuKestus", &IBOTooHMeetod::SetOhtuKestus},
                                     {"OineAlgus", "OineKestus", &IBOTooHMeetod::SetOineKestus}};

// The window's start and length in minutes, as stored.
std::pair<int, int> aknaAeg(IBOTooHMeetod* m, int aken)
{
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
               {QStringLiteral("&Alates"), QStringLiteral("&Kuni"), QStringLiteral("K&estus"), QStringLiteral("h"),
                QStringLiteral("m")});
    addTimeset(akOhtu, QStringLiteral(" Õ&htused tunnid "), QStringLiteral("Ohtu"),
               {QStringLiteral("A&lates"), QStringLiteral("K&uni"), QStringLiteral("Kestu&s"), QStringLiteral("h"),
                QStringLiteral("m")});
    addTimeset(akOo, QStringLiteral(" Öi&sed tunnid "), QStringLiteral("Oo"),
               {QStringLiteral("Ala&tes"), QStringLiteral("Kun&i"), QStringLiteral("Kestus"), QStringLiteral("h"),
                QStringLiteral("&m")});
    EAlgPaev = m_aknad[akPaev].alg, ELopPaev = m_aknad[akPaev].lop, SEPaevHr = m_aknad[akPaev].hr, SEPaevMi = m_aknad[akPaev].mi;
    EAlgOhtu = m_aknad[akOhtu].alg, ELopOhtu = m_aknad[akOhtu].lop, SEOhtuHr = m_aknad[akOhtu].hr, SEOhtuMi = m_aknad[akOhtu].mi;
    EAlgOo = m_aknad[akOo].alg, ELopOo = m_aknad[akOo].lop, SEOoHr = m_aknad[akOo].hr, SEOoMi = m_aknad[akOo].mi;

    f.Group(QStringLiteral(" Riigipühad "), QStringLiteral("GBPyhad"));
    SEPyhLyhH = f.Unplaced()
                    .Spin(QStringLiteral("SEPyhLyhH"), {}, QStringLiteral("PyhadeLyhendus"), 0, 24)
                    .OnShow([this](IBOBase* bo) { SEPyhLyhH->setValue(supports<IBOTooHMeetod>(bo)->GetPyhadeLyhendus() / 60); })
                    .OnCollect([this](IBOBase* bo) {
                        supports<IBOTooHMeetod>(bo)->SetPyhadeLyhendus(
                            static_cast<quint16>(SEPyhLyhH->value() * 60 + SEPyhLyhM->value()));
                    });
    SEPyhLyhM = f.Unplaced()
                    .Spin(QStringLiteral("SEPyhLyhM"), {}, {}, 0, 59)
                    .OnShow([this](IBOBase* bo) { SEPyhLyhM->setValue(supports<IBOTooHMeetod>(bo)->GetPyhadeLyhendus() % 60); })
                    .OnCollect([](IBOBase*) {});
    auto* lyhM = new QLabel(QStringLiteral("m"), this);
    f.Row(QStringLiteral("Pühadeelne tööpäev on lühendatu&d"), {SEPyhLyhH, new QLabel(QStringLiteral("h"), this), SEPyhLyhM, lyhM})
        ->setObjectName(QStringLiteral("LabPyhLyh"));
    // A cleared window leaves both boxes ticked, as a new method has them.
    ChBAlatiLyhenda = f.Check(QStringLiteral("ChBAlatiLyhenda"),
                              QStringLiteral("Normtunde vähendatakse ka siis kui vahetus lõppeb pühal"),
                              QStringLiteral("LyhendusPyhadelTootajatel"))
                          .OnClear([this] { ChBAlatiLyhenda->setChecked(true); });
    ChBPyhaTHTapne = f.Check(QStringLiteral("ChBPyhaTHTapne"), QStringLiteral("Püha töötunnid täpselt kuupäeva piires"),
                             QStringLiteral("PyhadeTHTapne"))
                         .OnClear([this] { ChBPyhaTHTapne->setChecked(true); });

    for (int i = 0; i < 3; ++i) {
        const auto aken = static_cast<TAken>(i);
        const TTimeset& t = m_aknad[aken];
        connect(t.alg, &QLineEdit::textChanged, this, [this, aken] { EAlgkellaaegChange(aken); });
        connect(t.lop, &QLineEdit::textChanged, this, [this, aken] { ELopkellaaegChange(aken); });
        connect(t.hr, &QSpinBox::valueChanged, this, [this, aken] { SEKestusChange(aken); });
        connect(t.mi, &QSpinBox::valueChanged, this, [this, aken] { SEKestusChange(aken); });
    }
    setMinimumSize(460, 420);
}

void TFTooHMeetodWnd::addTimeset(TAken aken, const QString& title, const QString& name, const QStringList& labels)
{
    TFieldBinder& f = Fields();
    QGroupBox* box = f.Group(title, QStringLiteral("GB") + name);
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
                       m_aknad[aken].lop->SetMinutes((algus + kestus) % 1440);
                   });
    t.lop = lop;
    // The lengths come from the clocks when a method is shown; they are stored as they stand.
    auto hr = f.Unplaced()
                  .Spin(QStringLiteral("SE") + name + QStringLiteral("Hr"), labels[2], QString::fromLatin1(p.kestus), 0, 24)
                  .OnShow([](IBOBase*) {})
                  .OnCollect([this, aken](IBOBase* bo) {
                      const quint16 minutid = static_cast<quint16>(kestus(aken));
                      std::invoke(AkenProps[aken].setKestus, supports<IBOTooHMeetod>(bo), minutid);
                  });
    t.hr = hr;
    auto mi = f.Unplaced().Spin(QStringLiteral("SE") + name + QStringLiteral("Mi"), labels[4], {}, 0, 59)
                  .OnShow([](IBOBase*) {})
                  .OnCollect([](IBOBase*) {});
    t.mi = mi;

    auto* row = new QHBoxLayout;
    row->addWidget(alg.label());
    row->addWidget(t.alg);
    row->addSpacing(8);
    row->addWidget(lop.label());
    row->addWidget(t.lop);
    row->addSpacing(8);
    row->addWidget(hr.label());
    row->addWidget(t.hr);
    auto* h = new QLabel(labels[3], box);
    row->addWidget(h);
    row->addWidget(t.mi);
    row->addWidget(mi.label());
    row->addStretch(1);
    for (TClockEdit* clock : {t.alg, t.lop})
        clock->setMaximumWidth(clock->fontMetrics().horizontalAdvance(QStringLiteral("00:000")) + 16);
    f.Form()->addRow(row);
}

QUuid TFTooHMeetodWnd::GetBOGUID() const { return IBOTooHMeetod::iid(); }

int TFTooHMeetodWnd::kestus(TAken aken) const { return m_aknad[aken].hr->value() * 60 + m_aknad[aken].mi->value(); }

void TFTooHMeetodWnd::setKestus(TAken aken, int minutes)
{
    if (minutes == kestus(aken))
        return;
    {
        const QSignalBlocker hr(m_aknad[aken].hr);
        const QSignalBlocker mi(m_aknad[aken].mi);
        m_aknad[aken].hr->setValue(minutes / 60);
        m_aknad[aken].mi->setValue(minutes % 60);
    }
    SEKestusChange(aken);
}

void TFTooHMeetodWnd::computeKestus(TAken aken)
{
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
        if (t.lop->WholeMinutes() < 0)
            return;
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
        setText(t.lop, TClockEdit::MinutesText(alg + kestus(aken)));
        AdjustKestus(GetNextTimeset(aken));
    });
}

void TFTooHMeetodWnd::DoShowBO(IBOBase* bo)
{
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
    const int total = kestus(akPaev) + kestus(akOhtu) + kestus(akOo);
    if (total == 1440) {
        for (int i = 0; i < 3; ++i) {
            const auto aken = static_cast<TAken>(i);
            const TTimeset& next = m_aknad[GetNextTimeset(aken)];
            if (m_aknad[aken].lop->Minutes() != next.alg->Minutes()) {
                ShowValidateError(QStringLiteral("Kellaajad peavad olema järjest, ilma vahedeta!"), m_aknad[aken].lop);
                return false;
            }
        }
        return true;
    }
    const QString hours = QString::number(total / 60.0, 'f', 2).replace(u'.', DecimalSeparator());
    ShowValidateError(QStringLiteral("Päeva-, õhtu- ja öötundide summa peab olema täpselt 24 tundi! Praegu on ") + hours
                      + QStringLiteral(" tundi (vahe ") + QString::number(total - 1440) + QStringLiteral(" minutit)"));
    return false;
}
