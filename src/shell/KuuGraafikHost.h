#pragma once
// What the main window calls of the month schedule window it hosts (through TKuuGraafikAdapter). The main
// window gets its instance from CreateKuuGraafikWnd: the month schedule window, or what a factory installed
// in its place makes (tests start it on a chosen month and unit).

#include "views/GrViewSetup.h"

#include "domain/BOAllyksus.h"
#include "domain/BOCalcParams.h"
#include "domain/BOOsakond.h"
#include "domain/BOProjekt.h"
#include "domain/BOTeam.h"
#include "domain/BOTooleping.h"
#include "schedule/BOVaadeFilter.h"

#include <QList>

#include <functional>
#include <memory>

class QAction;
class QWidget;

class IKuuGraafikWnd {
public:
    virtual ~IKuuGraafikWnd() = default;

    // The widget placed as the main window's client area.
    virtual QWidget* Widget() = 0;

    virtual quint16 GetAasta() = 0;
    virtual quint16 GetKuu() = 0;
    virtual void SetCurrentDate(quint16 aasta, quint16 kuu) = 0;

    virtual TPeaObjektKind GetPeaObjekt() = 0;
    virtual void SetPeaObjekt(TPeaObjektKind kind) = 0;
    virtual TVaadeKind GetVaade() = 0;
    virtual void SetVaade(TVaadeKind vaade) = 0;
    virtual TCellTextKind GetCellText() = 0;
    virtual void SetCellText(TCellTextKind kind) = 0;

    virtual Ref<IBOAllyksus> GetAllyksus() = 0;
    virtual void SetAllyksus(IBOAllyksus* value) = 0;
    virtual Ref<IBOOsakond> GetOsakond() = 0;
    virtual void SetOsakond(IBOOsakond* value) = 0;
    virtual Ref<IBOProjekt> GetProjekt() = 0;
    virtual void SetProjekt(IBOProjekt* value) = 0;
    virtual Ref<IBOTeam> GetTeam() = 0;
    virtual void SetTeam(IBOTeam* value) = 0;
    virtual Ref<IBOTooleping> GetTooleping() = 0;
    virtual void SetTooleping(IBOTooleping* value) = 0;
    virtual Ref<IBOAmet> GetAmet() = 0;
    virtual void SetAmet(IBOAmet* value) = 0;
    virtual Ref<IBOFilter> GetFilter() = 0;
    virtual void SetFilter(IBOFilter* value) = 0;
    // The values of the current filter's named parameters.
    virtual void SetFilterParameters(const TFilterItemInfoArray& values) = 0;
    // The object of the current main object kind (the preset of the wizards), or none.
    virtual Ref<IBOBase> CurrentPeaobjectBO() = 0;
    // Moves to a month in which the contract version is valid (when the shown one is not) and selects its
    // unit or department and the contract.
    virtual void ShowTooleping(IBOTooleping* leping) = 0;

    // 0 the grid, 1 the details list, 2 the item details.
    virtual void SetFocusedWnd(int which) = 0;
    // Reloads one contract's data, or every contract's with none.
    virtual void RefreshGraafikData(IBOTooleping* leping) = 0;
    // The parameters (lock state) of the shown month.
    virtual Ref<ICalcParameter> GetCalcParams() = 0;
    // The group-by actions of the current main object kind (none for one contract).
    virtual QList<QAction*> GetGroupByActions() = 0;
    // Flags the days that meet a condition the user builds; SetMargistaFilter(nullptr) removes the flags.
    virtual void MargistaPaevad() = 0;
    virtual void SetMargistaFilter(IBOBase* filter) = 0;
    // Rereads the user's preferences after the settings dialog.
    virtual void RefreshCfgInfo() = 0;
    // Rebuilds the cell menus (shift kind 0: all of them).
    virtual void ReBuildCellMenus(TBOID vahetuseLiik = 0) = 0;
    // Writes the month grid to a file: kind 0 spreadsheet, 1 HTML, 2 XML, 3 text.
    virtual void SaveGraafik(const QString& fileName, int kind) = 0;
    // What "Ava töötaja kuu vaade" runs once the contract is the one-contract kind's: the main window's
    // switch to that kind, so that its tool bar and views follow.
    virtual void SetOnSetMOTootaja(std::function<void()> hook) = 0;
};

using TKuuGraafikFactory = std::function<std::unique_ptr<IKuuGraafikWnd>(QWidget* parent)>;
// Installs a factory of the month window (an empty one brings back the month schedule window itself).
void SetKuuGraafikFactory(TKuuGraafikFactory factory);
std::unique_ptr<IKuuGraafikWnd> CreateKuuGraafikWnd(QWidget* parent);
