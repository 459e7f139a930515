#pragma once
// What the main window does with reports: "Lisa aruanne..." (a package or a zip of packages), a report run
// from the menu (its version checks, then the launcher), and the program's report run host (the progress
// dialog, messages, the wait cursor and the viewer).

#include "reports/RepEngine.h"

#include <QStringList>

#include <functional>

class QWidget;

// Registers the chosen file (a ".zip" of packages, else one package) and tells the user how it went;
// true when the report menu is to be rebuilt. A single package's failure is raised.
bool RegisterReportFile(const QString& path, QWidget* parent);
// Runs the stored report of that ID as the menu's item does.
void LaunchReportBO(TBOID reportID, QWidget* parent);

// The program's host of report runs.
class TReportRunHostWnd : public TReportRunHost {
public:
    QString IniFileName() override;
    bool RunWithProgress(const QString& label, const std::function<void(IProgressor&)>& job) override;
    void ShowError(const QString& text) override;
    void ShowWarning(const QString& text) override;
    // A viewer that does not start is told with the file's name, and its folder is offered.
    void OpenFile(const QString& viewer, const QString& path) override;
    void SetWaitCursor(bool on) override;

    // How a viewer program starts (the program and its one argument) and how a file or folder opens on the
    // desktop, each true when it did; tests record them instead.
    static std::function<bool(const QString& program, const QStringList& arguments)>& StartProgram();
    static std::function<bool(const QString& path)>& OpenOnDesktop();
};

// The dialogs' parts of the report runs: the run host, the parameter dialog, the table of PDF reports.
void InstallReportDialogs();
