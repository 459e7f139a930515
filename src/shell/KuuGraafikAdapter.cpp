/*
 * Forwards the main window's calls to the month schedule window and decides which implementation
 * the main window gets. The adapter makes a host widget and a TFKuuGraafikWnd in it;
 * SetMargistaFilter and ReBuildCellMenus also convert their argument or choose between two calls.
 * The forwards use m_wnd without a null check, so they may be called only while that window
 * exists. CreateKuuGraafikWnd asks an installed factory first and makes the adapter only when
 * there is none.
 */
#include "shell/KuuGraafikAdapter.h"

#include "opf/uBOUtils.h"
#include "schedule/BOGrMargistus.h"
#include "views/widgets/FKuuGraafik.h"

TKuuGraafikAdapter::TKuuGraafikAdapter(QWidget* parent) : m_host(new QWidget(parent)), m_wnd(new TFKuuGraafikWnd(m_host))
{
}

// The host is also a child of the parent widget, which may have deleted it already; the QPointer
// is then null and the delete does nothing. Otherwise the host leaves the parent here, together
// with its child widgets.
TKuuGraafikAdapter::~TKuuGraafikAdapter() { delete m_host.data(); }

TFKuuGraafikWnd* TKuuGraafikAdapter::Window() const { return m_wnd; }
QWidget* TKuuGraafikAdapter::Widget() { return m_host; }
quint16 TKuuGraafikAdapter::GetAasta() { return m_wnd->GetAasta(); }
quint16 TKuuGraafikAdapter::GetKuu() { return m_wnd->GetKuu(); }
void TKuuGraafikAdapter::SetCurrentDate(quint16 aasta, quint16 kuu) { m_wnd->SetCurrentDate(aasta, kuu); }
TPeaObjektKind TKuuGraafikAdapter::GetPeaObjekt() { return m_wnd->GetPeaObjekt(); }
void TKuuGraafikAdapter::SetPeaObjekt(TPeaObjektKind kind) { m_wnd->SetPeaObjekt(kind); }
TVaadeKind TKuuGraafikAdapter::GetVaade() { return m_wnd->GetVaade(); }
void TKuuGraafikAdapter::SetVaade(TVaadeKind vaade) { m_wnd->SetVaade(vaade); }
TCellTextKind TKuuGraafikAdapter::GetCellText() { return m_wnd->GetCellText(); }
void TKuuGraafikAdapter::SetCellText(TCellTextKind kind) { m_wnd->SetCellText(kind); }
Ref<IBOAllyksus> TKuuGraafikAdapter::GetAllyksus() { return m_wnd->GetAllyksus(); }
void TKuuGraafikAdapter::SetAllyksus(IBOAllyksus* value) { m_wnd->SetAllyksus(value); }
Ref<IBOOsakond> TKuuGraafikAdapter::GetOsakond() { return m_wnd->GetOsakond(); }
void TKuuGraafikAdapter::SetOsakond(IBOOsakond* value) { m_wnd->SetOsakond(value); }
Ref<IBOProjekt> TKuuGraafikAdapter::GetProjekt() { return m_wnd->GetProjekt(); }
void TKuuGraafikAdapter::SetProjekt(IBOProjekt* value) { m_wnd->SetProjekt(value); }
Ref<IBOTeam> TKuuGraafikAdapter::GetTeam() { return m_wnd->GetTeam(); }
void TKuuGraafikAdapter::SetTeam(IBOTeam* value) { m_wnd->SetTeam(value); }
Ref<IBOTooleping> TKuuGraafikAdapter::GetTooleping() { return m_wnd->GetTooleping(); }
void TKuuGraafikAdapter::SetTooleping(IBOTooleping* value) { m_wnd->SetTooleping(value); }
Ref<IBOAmet> TKuuGraafikAdapter::GetAmet() { return m_wnd->GetAmet(); }
void TKuuGraafikAdapter::SetAmet(IBOAmet* value) { m_wnd->SetAmet(value); }
Ref<IBOFilter> TKuuGraafikAdapter::GetFilter() { return m_wnd->GetFilter(); }
void TKuuGraafikAdapter::SetFilter(IBOFilter* value) { m_wnd->SetFilter(value); }
void TKuuGraafikAdapter::SetFilterParameters(const TFilterItemInfoArray& values) { m_wnd->SetFilterParameters(values); }
Ref<IBOBase> TKuuGraafikAdapter::CurrentPeaobjectBO() { return m_wnd->CurrentPeaobjectBO(); }
void TKuuGraafikAdapter::ShowTooleping(IBOTooleping* leping) { m_wnd->ShowTooleping(leping); }
void TKuuGraafikAdapter::SetFocusedWnd(int which) { m_wnd->SetFocusedWnd(which); }
void TKuuGraafikAdapter::RefreshGraafikData(IBOTooleping* leping) { m_wnd->RefreshGraafikData(leping); }
Ref<ICalcParameter> TKuuGraafikAdapter::GetCalcParams() { return m_wnd->GetCalcParams(); }
QList<QAction*> TKuuGraafikAdapter::GetGroupByActions() { return m_wnd->GetGroupByActions(); }
void TKuuGraafikAdapter::MargistaPaevad() { m_wnd->MargistaPaevad(); }
// The interface hands over a plain IBOBase while the window takes an IBOGrMargistus, so the object
// is narrowed with supports on the way.
void TKuuGraafikAdapter::SetMargistaFilter(IBOBase* filter) { m_wnd->SetMargistaFilter(supports<IBOGrMargistus>(filter)); }
void TKuuGraafikAdapter::RefreshCfgInfo() { m_wnd->RefreshCfgInfo(); }

// 0 rebuilds the whole shift menu, another value only the item of that shift kind. The ID is cast
// to int for the window, so it has to fit in one.
void TKuuGraafikAdapter::ReBuildCellMenus(TBOID vahetuseLiik)
{
    if (vahetuseLiik == 0)
        m_wnd->RebuildVahetusedMenyy();
    else
        m_wnd->RebuildVahetusedMenuitem(int(vahetuseLiik));
}

void TKuuGraafikAdapter::SaveGraafik(const QString& fileName, int kind) { m_wnd->SaveGraafik(fileName, kind); }
void TKuuGraafikAdapter::SetOnSetMOTootaja(std::function<void()> hook) { m_wnd->OnSetMOTootaja = std::move(hook); }

namespace {

// A local static is made at the first call, so a factory can be installed even while other files'
// static objects are still being initialised.
TKuuGraafikFactory& factory()
{
    static TKuuGraafikFactory f;
    return f;
}

}  // namespace

void SetKuuGraafikFactory(TKuuGraafikFactory f) { factory() = std::move(f); }

// The first pair of parentheses fetches the stored function, the second calls it. What the factory
// returns goes to the caller as it is, with no fallback to the adapter. Installing a factory later
// does not affect windows already made.
std::unique_ptr<IKuuGraafikWnd> CreateKuuGraafikWnd(QWidget* parent)
{
    if (factory())
        return factory()(parent);
    return std::make_unique<TKuuGraafikAdapter>(parent);
}
