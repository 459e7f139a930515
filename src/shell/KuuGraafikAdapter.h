/*
 * Declares the IKuuGraafikWnd implementation that wraps a real TFKuuGraafikWnd. The adapter is not
 * a widget itself: Widget() gives the host to place in the main window, and Window() gives the
 * month window inside it. Both are held by QPointer, because Qt's parent-child ownership can
 * destroy them before the adapter.
 */
#pragma once
// The month schedule window in the main window's client area: the main window's calls go through to it.

#include "shell/KuuGraafikHost.h"

#include <QPointer>

class TFKuuGraafikWnd;

class TKuuGraafikAdapter : public IKuuGraafikWnd {
public:
    explicit TKuuGraafikAdapter(QWidget* parent);
    // Deletes the host, so a pointer got from Widget() must not be used after the adapter is gone.
    ~TKuuGraafikAdapter() override;

    TFKuuGraafikWnd* Window() const;

    QWidget* Widget() override;
    quint16 GetAasta() override;
    quint16 GetKuu() override;
    void SetCurrentDate(quint16 aasta, quint16 kuu) override;
    TPeaObjektKind GetPeaObjekt() override;
    void SetPeaObjekt(TPeaObjektKind kind) override;
    TVaadeKind GetVaade() override;
    void SetVaade(TVaadeKind vaade) override;
    TCellTextKind GetCellText() override;
    void SetCellText(TCellTextKind kind) override;
    Ref<IBOAllyksus> GetAllyksus() override;
    void SetAllyksus(IBOAllyksus* value) override;
    Ref<IBOOsakond> GetOsakond() override;
    void SetOsakond(IBOOsakond* value) override;
    Ref<IBOProjekt> GetProjekt() override;
    void SetProjekt(IBOProjekt* value) override;
    Ref<IBOTeam> GetTeam() override;
    void SetTeam(IBOTeam* value) override;
    Ref<IBOTooleping> GetTooleping() override;
    void SetTooleping(IBOTooleping* value) override;
    Ref<IBOAmet> GetAmet() override;
    void SetAmet(IBOAmet* value) override;
    Ref<IBOFilter> GetFilter() override;
    void SetFilter(IBOFilter* value) override;
    void SetFilterParameters(const TFilterItemInfoArray& values) override;
    Ref<IBOBase> CurrentPeaobjectBO() override;
    void ShowTooleping(IBOTooleping* leping) override;
    void SetFocusedWnd(int which) override;
    void RefreshGraafikData(IBOTooleping* leping) override;
    Ref<ICalcParameter> GetCalcParams() override;
    QList<QAction*> GetGroupByActions() override;
    void MargistaPaevad() override;
    void SetMargistaFilter(IBOBase* filter) override;
    void RefreshCfgInfo() override;
    // A default argument is taken from the static type of the call, not from the override that
    // runs, so this 0 has to match the one in IKuuGraafikWnd.
    void ReBuildCellMenus(TBOID vahetuseLiik = 0) override;
    void SaveGraafik(const QString& fileName, int kind) override;
    void SetOnSetMOTootaja(std::function<void()> hook) override;

private:
    // The month window places itself into its host's layout: a host of its own keeps it out of the main
    // window's layout.
    QPointer<QWidget> m_host;
    // Has to stay declared after m_host: members are initialised in declaration order, and the
    // window is constructed with the host.
    QPointer<TFKuuGraafikWnd> m_wnd;
};
