/*
 * Answers the main window's calls on IKuuGraafikWnd with a plain widget that holds one tree. The
 * month, the main object kind, the view, the cell text and the chosen objects each have a member,
 * and their getters hand it back without computing anything. The calls about group-by actions,
 * marking, configuration and cell menus return an empty list or do nothing.
 */
#pragma once
// The month window's place in the main window until the month schedule window is installed: it keeps the
// state the main window sets (month, main object, view, cell text, the chosen objects) and lists the
// contracts of the chosen object in the shown month.

#include "shell/KuuGraafikHost.h"

#include <QWidget>

class QTreeWidget;

// QWidget has to stay the first base: with Q_OBJECT and several bases, Qt's meta-object compiler
// needs the QObject side first.
class TKuuGraafikStandIn : public QWidget, public IKuuGraafikWnd {
    Q_OBJECT
public:
    explicit TKuuGraafikStandIn(QWidget* parent = nullptr);

    // The widget and the interface are one object, so deleting the returned widget ends the
    // IKuuGraafikWnd as well.
    QWidget* Widget() override { return this; }
    quint16 GetAasta() override { return m_aasta; }
    quint16 GetKuu() override { return m_kuu; }
    void SetCurrentDate(quint16 aasta, quint16 kuu) override;
    TPeaObjektKind GetPeaObjekt() override { return m_pea; }
    void SetPeaObjekt(TPeaObjektKind kind) override;
    TVaadeKind GetVaade() override { return m_vaade; }
    // Only remembered: neither this nor SetCellText touches the tree or the load count.
    void SetVaade(TVaadeKind vaade) override { m_vaade = vaade; }
    TCellTextKind GetCellText() override { return m_cellText; }
    void SetCellText(TCellTextKind kind) override { m_cellText = kind; }
    Ref<IBOAllyksus> GetAllyksus() override { return m_allyksus; }
    void SetAllyksus(IBOAllyksus* value) override;
    Ref<IBOOsakond> GetOsakond() override { return m_osakond; }
    void SetOsakond(IBOOsakond* value) override;
    Ref<IBOProjekt> GetProjekt() override { return m_projekt; }
    void SetProjekt(IBOProjekt* value) override;
    Ref<IBOTeam> GetTeam() override { return m_team; }
    void SetTeam(IBOTeam* value) override;
    Ref<IBOTooleping> GetTooleping() override { return m_tooleping; }
    void SetTooleping(IBOTooleping* value) override;
    Ref<IBOAmet> GetAmet() override { return m_amet; }
    void SetAmet(IBOAmet* value) override;
    Ref<IBOFilter> GetFilter() override { return m_filter; }
    void SetFilter(IBOFilter* value) override;
    void SetFilterParameters(const TFilterItemInfoArray& values) override;
    Ref<IBOBase> CurrentPeaobjectBO() override;
    void ShowTooleping(IBOTooleping* leping) override;
    void SetFocusedWnd(int which) override;
    void RefreshGraafikData(IBOTooleping* leping) override;
    Ref<ICalcParameter> GetCalcParams() override;
    QList<QAction*> GetGroupByActions() override { return {}; }
    void MargistaPaevad() override {}
    void SetMargistaFilter(IBOBase*) override {}
    void RefreshCfgInfo() override {}
    void ReBuildCellMenus(TBOID) override {}
    void SaveGraafik(const QString& fileName, int kind) override;

    QTreeWidget* Grid() const { return m_grid; }
    // How many times the contracts were read (tests see reloads).
    int LoadCount() const { return m_loads; }

private:
    void reload();

    // Year and month have no default here, so the constructor must set both before a getter reads
    // them.
    quint16 m_aasta;
    quint16 m_kuu;
    TPeaObjektKind m_pea = pokAllyksus;
    TVaadeKind m_vaade = vkVahetus;
    TCellTextKind m_cellText = cckDesc;
    // These references start empty although m_pea already names pokAllyksus, so code that picks
    // one by kind must cope with an empty one.
    Ref<IBOAllyksus> m_allyksus;
    Ref<IBOOsakond> m_osakond;
    Ref<IBOProjekt> m_projekt;
    Ref<IBOTeam> m_team;
    Ref<IBOTooleping> m_tooleping;
    Ref<IBOAmet> m_amet;
    Ref<IBOFilter> m_filter;
    QTreeWidget* m_grid;
    int m_loads = 0;
};
