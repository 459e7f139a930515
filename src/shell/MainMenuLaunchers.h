#pragma once
// The windows of other parts of the program that the main menu opens, installed by the program before the
// main window is made. A menu item whose window is not installed is left out of the menu.

#include "opf/BOBase.h"

#include <functional>
#include <memory>

class QWidget;
class TFBaseWizardDlgWnd;

// A wizard of the "Tegevused" menu made for a year, a month and the main object as its preset.
using TWizardFactory =
    std::function<std::unique_ptr<TFBaseWizardDlgWnd>(int aasta, int kuu, const Ref<IBOBase>& preset, QWidget* parent)>;

struct TMainMenuLaunchers {
    // "Seaded...": true when the dialog ended with OK.
    std::function<bool(QWidget* parent)> ShowOptionsDlg;
    // "Kasutajad...".
    std::function<void(QWidget* parent)> ShowSysUsersDlg;
    // "Töökuu lukustamine...": the month lock dialog; true when a month was locked or opened.
    std::function<bool(QWidget* parent)> ShowAvaLukustaKuuDlg;
    // "Lisa aruanne...": registers the chosen package or zip of packages; true when the report menu is to
    // be rebuilt.
    std::function<bool(QWidget* parent, const QString& file)> AddReport;
    // A report of the "Aruanded" menu, by its ID.
    std::function<void(QWidget* parent, TBOID report)> LaunchReport;

    // The wizards of "Tegevused".
    TWizardFactory RezGrJatka;          // "Reziimi graafikute jätkamine"
    TWizardFactory ReziimiGraafik;      // "Loo reziimi graafik"
    TWizardFactory ToolisedVahetusse;   // "Määra töötajale vahetus"
    TWizardFactory AddTegevus;          // "Tegevuse lisamine graafikusse" (kept hidden)
    TWizardFactory LisatasuAdd;         // "Lisatasude määramine"
    TWizardFactory KinnitaGrPlaan;      // "Kinnita graafiku plaan"

    // "Kelmo Palga importfail" of "Ekspordi andmed".
    TWizardFactory SaveKelmoPalk;

    // "Impordi puudumised Kelmo failist" and "Impordi töötajad Kelmo failist" of "Impordi andmed": the personnel
    // file's dialog, its modal result.
    std::function<int(QWidget* parent)> ImpordiPuudumised;
    std::function<int(QWidget* parent)> ImpordiIsikud;
    // "Standard import" of "Impordi andmed": the standard-import wizard, its modal result.
    std::function<int(QWidget* parent)> StandardImportWiz;
    // "Standard impordid" of "Registrid": the register of the standard imports' definitions.
    std::function<void(QWidget* parent)> ShowStdImportList;
    // "Impordi..." of "Impordi andmed": the import wizard, its modal result.
    std::function<int(QWidget* parent)> ImportWiz;
};

TMainMenuLaunchers& MainMenuLaunchers();
// Installs the wizards of "Tegevused", the payroll file, the personnel file and the standard imports, the month lock
// dialog, the settings dialog, the system users list and the report commands.
void InstallMainMenuWizards();
