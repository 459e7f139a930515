/*
 * Runs an input routine in a dialog built around a new schedule item. ExecuteSisestusRutiin
 * constructs the dialog, which creates the item, checks the start types of the matching templates
 * and only then opens it. Once shown, the dialog turns the templates into activities one by one,
 * opening a nested dialog for those that need input. The activities go into the same item the
 * embedded editor shows, and OK saves it through that editor. Without a successful save the
 * destructor refreshes the item.
 */
#include "forms/editors/FDlgSisestusRutiin.h"

#include "forms/editors/EditorTexts.h"
#include "domain/BOTegevus.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/editors/FTegevus.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/MsgDlg.h"
#include "forms/widgets/TegevuseAjad.h"
#include "opf/AppError.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuItm.h"

#include <QAction>
#include <QVBoxLayout>

#include <cmath>

namespace {

const QString TundmatuTyyp = QStringLiteral("Tundmatu alguse tüüp!");

// Relies on the order of the enumerators. A new start type needs a place inside this range and a
// case in RutiiniTooAlgIntervall, or the run is refused or stopped by the exception.
bool tuntudTyyp(TTooAlgusajaTyyp tyyp) { return tyyp >= tatKysi && tyyp <= tatVahKeskel; }

TRutiiniRaam raamOf(IBOGraafikuItm* item)
{
    TRutiiniRaam r;
    const Ref<IBOVahetus> vahetus = item->GetVahetus();
    // Without a shift every length and moment stays 0.
    if (!vahetus)
        return r;
    r.vahetuseKestus = vahetus->GetKestus();
    r.tegevustePaev = VahetuseLiigiID(vahetus.get()) == TegevustePaevaLiik;
    if (r.tegevustePaev) {
        const TDateTime algus = item->TooAlgus(nullptr);
        const TDateTime lopp = item->TooLopp(nullptr);
        // A negative minute counts as the start of the day.
        r.tooAlgus = std::max(PaevaMinut(algus), 0);
        r.tooLopp = std::max(PaevaMinut(lopp), 0);
        // Dates count in days, so the difference times 1440 is minutes, rounded because the
        // fraction is seldom exact: 0.3125 gives 450. Taking whole moments keeps the length of
        // work past midnight: 22:00 to 06:00 on the next day is 480, though tooLopp is then 360.
        // With either moment empty the length stays 0.
        if (!isEmptyDate(algus) && !isEmptyDate(lopp))
            r.tooKestus = static_cast<int>(std::lround((lopp - algus) * 1440));
    }
    return r;
}

// An embedded editor fills the dialog above its buttons.
template <class W>
W* embed(TFBaseDlgWnd* dlg, QWidget* host)
{
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* editor = new W(host);
    dlg->SetSizeAccordingTo(editor);
    return editor;
}

}  // namespace

int RutiiniTooAlgIntervall(const TRutiiniRaam& raam, TTooAlgusajaTyyp tyyp, int malliAlgus, int malliKestus,
                           int praegune)
{
    switch (tyyp) {
    case tatKysi: return praegune;
    // On an activities day the offset counts from the first work moment: work from 480 with a
    // template offset of 30 starts at 510.
    case tatVahAlgus: return raam.tegevustePaev ? malliAlgus + raam.tooAlgus : malliAlgus;
    // Here the template's offset counts back from the end: 60 in a shift of 480 minutes gives 420,
    // and on an activities day ending at 1020 it gives 960.
    case tatVahLopp: return (raam.tegevustePaev ? raam.tooLopp : raam.vahetuseKestus) - malliAlgus;
    case tatVahKeskel:
        // Half the activity goes before the middle: 60 minutes in a shift of 480 start at 240 - 30
        // = 210 and end at 270. Integer halves drop an odd minute.
        return (raam.tegevustePaev ? raam.tooAlgus + raam.tooKestus / 2 : raam.vahetuseKestus / 2) - malliKestus / 2;
    }
    throw EAppError(RoutineText(TundmatuTyyp));
}

// --- the routine's item

TFDlgSisestusRutiinWnd::TFDlgSisestusRutiinWnd(IBOSisestusRutiin* rutiin, IBOTooleping* tooleping, TDateTime kuupaev,
                                               QWidget* parent)
    : TFBaseBtn2DlgWnd(parent), m_rutiin(rutiin)
{
    setWindowTitle(RoutineText(QStringLiteral("Vahetuse andmete sisestamine")));
    ActBtnOK()->setText(RoutineText(QStringLiteral("Salvesta")));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    SetRemembersBounds(true);
    m_item = OPFService->CreateNew<IBOGraafikuItm>();
    m_item->SetKuupaev(kuupaev);
    m_item->SetTooleping(tooleping);
    // The temporary Ref lives until the call returns, so the raw pointer holds inside SetVahetus.
    // Without a routine the item gets no shift.
    m_item->SetVahetus(rutiin ? rutiin->GetVahetus().get() : nullptr);
    m_editor = embed<TFVahetuseTegevusedWnd>(this, ClientArea());
}

TFDlgSisestusRutiinWnd::~TFDlgSisestusRutiinWnd()
{
    // Covers cancelling, a stopped run and the early return of ExecuteSisestusRutiin, where the
    // dialog was never opened.
    if (!m_saved && m_item)
        m_item->Refresh();
}

void TFDlgSisestusRutiinWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    // A repeated show must not add the templates' activities a second time.
    if (m_filled)
        return;
    m_filled = true;
    // The editor needs the item and the edit state before the run, because LisaTegevused shows
    // each added activity in it.
    m_editor->SetCurrentBO(Ref<IBOBase>(m_item.get()));
    m_editor->SetAknaOlek(aoMuutmine);
    if (!runGuarded([this] { LisaTegevused(); }))
        reject();  // the run stopped: nothing of it is kept
    UpdateActions();
    m_editor->UpdateActions();
}

void TFDlgSisestusRutiinWnd::LisaTegevused()
{
    if (!m_rutiin)
        return;
    const Ref<IRutiiniTegevused> mallid = m_rutiin->GetTegevused();
    const Ref<ITegevusteList> tood = m_item->GetTegevused();
    for (int i = 0; i < mallid->GetCount(); ++i) {
        const Ref<IBORutiiniTegevus> mall = supports<IBORutiiniTegevus>(mallid->GetTegevus(i));
        if (!mall || !mall->Matches(m_item.get()))
            continue;
        // The new activity joins the list only at LisaTegevus below, so leaving the loop body
        // earlier keeps it out of the item.
        const Ref<IBOTegevuseKestus> uus = tood->LooUusTegevuseObj();
        // An owner already set is kept; only an activity without one gets the item.
        if (auto* owned = supports<IOwnedBO>(uus.get()); owned && !owned->GetOwner())
            owned->SetOwner(m_item.get());
        if (auto* t = supports<IBOTegevus>(uus.get())) {
            t->SetGraafik(m_item.get());
            t->SetProjekt(mall->GetProjekt().get());
            t->SetOsakond(mall->GetOsakond().get());
            t->SetAllyksus(mall->GetAllyksus().get());
        }
        uus->SetTooliik(mall->GetTooliik().get());
        uus->SetTasuliik(mall->GetTasuliik().get());
        // The frame is read anew for each template, after the earlier activities were added. The
        // activity's own offset goes in as the value to keep when the start is to be asked.
        uus->SetAlgIntervall(RutiiniTooAlgIntervall(raamOf(m_item.get()), mall->GetAlguseTyyp(), mall->GetAlgIntervall(),
                                                    mall->GetKestus(), uus->GetAlgIntervall()));
        uus->SetKestus(mall->GetKestus());
        if (mall->NeedsUserInput() && !ExecuteSisestusRutiiniToo(mall.get(), uus.get()))
            continue;  // not confirmed: the activity is dropped, the other templates still apply
        tood->LisaTegevus(uus.get());
        m_editor->ShowBO(Ref<IBOBase>(m_item.get()));
    }
}

void TFDlgSisestusRutiinWnd::ActBtnOKExecute()
{
    // A refused save has said why; the dialog stays with what the run made, nothing written.
    if (!m_editor->SaveBO())
        return;
    // Set only after the save succeeded, so that the destructor leaves the stored item alone.
    m_saved = true;
    TFBaseBtn2DlgWnd::ActBtnOKExecute();
}

// OK stays enabled even when no activity was added; a refusal comes from SaveBO.
void TFDlgSisestusRutiinWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(true); }

// --- one template's activity

TFDlgSisRutiiniTooWnd::TFDlgSisRutiiniTooWnd(IBORutiiniTegevus* mall, IBOTegevuseKestus* tegevus, QWidget* parent)
    : TFBaseBtn2DlgWnd(parent), m_mall(mall), m_tegevus(tegevus)
{
    setWindowTitle(RoutineText(QStringLiteral("Tegevus")));
    ActBtnOK()->setText(RoutineText(QStringLiteral("Salvesta")));
    ActBtnClose()->setText(QStringLiteral("Tühista"));
    SetRemembersBounds(true);
    m_editor = embed<TFTegevusWnd>(this, ClientArea());
}

void TFDlgSisRutiiniTooWnd::DoAfterShow()
{
    TFBaseBtn2DlgWnd::DoAfterShow();
    // An editor that already holds the activity has been through this, so a second show does not
    // ask again.
    if (m_editor->GetCurrentBO())
        return;
    // The activity is shown before the pickers run, so that showing it cannot replace what they
    // put into the fields.
    m_editor->SetCurrentBO(Ref<IBOBase>(m_tegevus.get()));
    m_editor->SetAknaOlek(aoMuutmine);  // shows it
    // What the template asks for, in the order of the fields.
    if (m_mall->GetKysiTooliik())
        m_editor->SelectTooliik();
    if (m_mall->GetKysiTasuliik())
        m_editor->SelectTasuliik();
    if (m_mall->GetKysiAllyksus())
        m_editor->SelectAllyksus();
    if (m_mall->GetKysiOsakond())
        m_editor->SelectOsakond();
    if (m_mall->GetKysiProjekt())
        m_editor->SelectProjekt();
    // Comes last, since the pickers above may move the focus.
    if (m_mall->GetAlguseTyyp() == tatKysi && m_editor->EAlgKell->isEnabled())
        m_editor->EAlgKell->setFocus();
    UpdateActions();
}

void TFDlgSisRutiiniTooWnd::ActBtnOKExecute()
{
    // Puts the typed values into the activity in memory only; the outer dialog's save writes them.
    // Cancelling skips this step, and the caller then leaves the activity out.
    m_editor->CollectData(m_tegevus.get());
    TFBaseBtn2DlgWnd::ActBtnOKExecute();
}

void TFDlgSisRutiiniTooWnd::ActBtnOKUpdate(QAction* action) { action->setEnabled(m_editor->CanSaveBO()); }

// --- the runs

bool ExecuteSisestusRutiin(IBOSisestusRutiin* rutiin, IBOTooleping* tooleping, TDateTime kuupaev)
{
    // Built before the check below, because Matches needs the item that the constructor creates.
    TFDlgSisestusRutiinWnd dlg(rutiin, tooleping, kuupaev);
    // A template of an unknown start type stops the run before anything is shown.
    if (rutiin) {
        const Ref<IRutiiniTegevused> mallid = rutiin->GetTegevused();
        for (int i = 0; i < mallid->GetCount(); ++i) {
            const Ref<IBORutiiniTegevus> mall = supports<IBORutiiniTegevus>(mallid->GetTegevus(i));
            // An unknown type matters only when its template's condition holds; otherwise the
            // template would be skipped anyway.
            if (mall && !tuntudTyyp(mall->GetAlguseTyyp()) && mall->Matches(dlg.Item().get())) {
                ShowErrorMsg(RoutineText(TundmatuTyyp));
                return false;
            }
        }
    }
    return dlg.exec() == QDialog::Accepted;
}

// Neither pointer may be null: the dialog reads the template and collects into the activity
// without a check.
bool ExecuteSisestusRutiiniToo(IBORutiiniTegevus* mall, IBOTegevuseKestus* tegevus)
{
    TFDlgSisRutiiniTooWnd dlg(mall, tegevus);
    return dlg.exec() == QDialog::Accepted;
}
