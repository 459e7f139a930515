/*
 * Ties the function types of the shared launcher table to the concrete dialogs and wizards. The
 * assignments open no window: each stores a callable, and the window is made when that entry is
 * called. Installing again replaces the entries.
 */
#include "shell/MainMenuLaunchers.h"

#include "exchange/windows/FDlgWizStdImport.h"
#include "exchange/windows/FImpKelmoFail.h"
#include "exchange/windows/FImportDataWiz.h"
#include "exchange/windows/FStdImportDef.h"
#include "exchange/windows/FWizDlgSaveKelmoPalk.h"
#include "reports/dialogs/ReportCommands.h"
#include "shell/windows/FDlgOptions.h"
#include "shell/windows/FDlgSysUsersList.h"

#include "views/wizards/FDlgAvaLukustaKuu.h"
#include "views/wizards/FWizDlgAddTegevus.h"
#include "views/wizards/FWizDlgKinnitaGrPlaan.h"
#include "views/wizards/FWizDlgLisatasuAdd.h"
#include "views/wizards/FWizDlgRezGrJatka.h"
#include "views/wizards/FWizDlgReziimiGraafik.h"
#include "views/wizards/FWizDlgToolisedVahetusse.h"

namespace {

// W must derive from TFBaseWizardDlgWnd and take these four arguments in this order. The lambda
// captures nothing, so each call makes a fresh wizard, which the caller owns through the returned
// pointer even when a parent is passed.
template <class W>
TWizardFactory wizard()
{
    return [](int aasta, int kuu, const Ref<IBOBase>& preset, QWidget* parent) -> std::unique_ptr<TFBaseWizardDlgWnd> {
        return std::make_unique<W>(aasta, kuu, preset, parent);
    };
}

}  // namespace

void InstallMainMenuWizards()
{
    // Must stay a reference: entries assigned to a copy would never reach the shared table.
    TMainMenuLaunchers& l = MainMenuLaunchers();
    l.RezGrJatka = wizard<TFWizDlgRezGrJatkaWnd>();
    l.ReziimiGraafik = wizard<TFWizDlgReziimiGraafikWnd>();
    l.ToolisedVahetusse = wizard<TFWizDlgToolisedVahetusseWnd>();
    l.AddTegevus = wizard<TFWizDlgAddTegevusWnd>();
    l.LisatasuAdd = wizard<TFWizDlgLisatasuAddWnd>();
    l.KinnitaGrPlaan = wizard<TFWizDlgKinnitaGrPlaanWnd>();
    l.SaveKelmoPalk = wizard<TFWizDlgSaveKelmoPalkWnd>();
    l.ImpordiPuudumised = [](QWidget* parent) { return TFImpKelmoFailDlgWnd::ImpordiPuudumised(parent); };
    l.ImpordiIsikud = [](QWidget* parent) { return TFImpKelmoFailDlgWnd::ImpordiIsikud(parent); };
    l.StandardImportWiz = [](QWidget* parent) { return TFDlgWizStdImportWnd::Execute(parent); };
    l.ShowStdImportList = [](QWidget* parent) { ShowStdImportListDlg(parent); };
    l.ImportWiz = [](QWidget* parent) { return TFImportDataWizDlgWnd::ShowImportDataWiz(parent); };
    // The name inside the lambda is the free function; the table's member is reached only through
    // l, so this does not call itself.
    l.ShowAvaLukustaKuuDlg = [](QWidget* parent) { return ShowAvaLukustaKuuDlg(parent); };
    l.ShowOptionsDlg = [](QWidget* parent) { return ShowOptionsDlg(parent); };
    l.ShowSysUsersDlg = [](QWidget* parent) { ShowSysUsersListDlg(parent); };
    InstallReportDialogs();
    // The launcher types put the parent first, while the two report functions take it last.
    l.AddReport = [](QWidget* parent, const QString& file) { return RegisterReportFile(file, parent); };
    l.LaunchReport = [](QWidget* parent, TBOID report) { LaunchReportBO(report, parent); };
}
