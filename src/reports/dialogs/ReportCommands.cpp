/*
 * Connects the report engines to the program's windows: it registers report files, starts stored
 * reports, and serves a running report with progress, messages and the opening of its result.
 * InstallReportDialogs hands over the host, the parameter dialog and the report factories that a
 * run draws on, so it belongs before the first launch. LaunchReportBO tests the required database
 * version and passes the report to one shared manager. OpenFile reaches the outside through two
 * replaceable functions, one that starts a program and one that opens a path on the desktop.
 */
#include "reports/dialogs/ReportCommands.h"

#include "forms/base/FShowProgress.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MsgDlg.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "reports/HTMLRepEngine.h"
#include "reports/PDFTestPage.h"
#include "reports/cRepPDFGrA4.h"
#include "reports/cRepPDFGrInforead.h"
#include "reports/cRepPDFPrjSum.h"
#include "reports/cRepPDFTLProjektides.h"
#include "reports/cRepPDFKuudeGr.h"
#include "reports/cRepPDFPaevaGr.h"
#include "reports/cRepPDFAnalSums.h"
#include "reports/cRepPDFTLYksustes.h"
#include "reports/cRepPDFTasuH.h"
#include "reports/cRepPDFTooTab.h"
#include "reports/cRepPDFAYTooH.h"
#include "reports/cRepPDFPerSum.h"
#include "reports/cRepPDFStructKoond.h"
#include "reports/RepPackage.h"
#include "reports/dialogs/FDlgPDFRepGrInforead.h"
#include "reports/dialogs/FDlgPDFRepGraafik.h"
#include "reports/dialogs/FDlgPDFRepPrjSum.h"
#include "reports/dialogs/FDlgPDFRepTLTooHPrj.h"
#include "reports/dialogs/FDlgPDFRepPaevaGraafik.h"
#include "reports/dialogs/FDlgPDFRepTLGraafikud.h"
#include "reports/dialogs/FDlgPDFRepAnalSums.h"
#include "reports/dialogs/FDlgPDFRepTLThAYs.h"
#include "reports/dialogs/FDlgPDFRepTasuHDlg.h"
#include "reports/dialogs/FDlgPDFRepTestPage.h"
#include "reports/dialogs/FDlgPDFRepPerSummad.h"
#include "reports/dialogs/FDlgPDFRepStructKoond.h"
#include "reports/dialogs/FDlgPDFRepYksuseTooH.h"
#include "reports/dialogs/FRepParamsDlg.h"
#include "store/DBCreate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QUrl>

#include <exception>

// The ending of the name decides: anything but .zip, in upper or lower case, is registered as a
// single report, and an exception from that goes on to the caller. Every return gives true, also
// after an error message, so the result does not tell whether a report was registered.
bool RegisterReportFile(const QString& path, QWidget* parent)
{
    if (!path.endsWith(QStringLiteral(".zip"), Qt::CaseInsensitive)) {
        const Ref<IBOSysReport> report = RegistreeriAruanne(path);
        ShowInfoMsg(QStringLiteral("Aruanne \"%1\" registreeritud!").arg(report->GetName()), parent);
        return true;
    }
    const TZipImportResult result = RegReportsFromZIP(path);
    if (result.found == 0) {
        ShowErrorMsg(QStringLiteral("Valitud fail (%1) ei sisalda WEXi aruandeid!").arg(path), parent);
        return true;
    }
    if (result.errors.isEmpty()) {
        ShowInfoMsg(QStringLiteral("Registreeriti %1 aruannet!").arg(result.done), parent);
        return true;
    }
    // Reached when reports were found and errors were noted. With 5 found and 3 done the heading
    // reads "5 aruandest registreeriti 3"; with 0 done the other text is used.
    const QString head = result.done > 0 ? QStringLiteral("%1 aruandest registreeriti %2").arg(result.found).arg(result.done)
                                         : QStringLiteral("Ühtegi aruannet ei õnnestunud registreerida!");
    if (AskYesNo(head + QStringLiteral("\r\n\r\nKas soovid näha veateateid?"), parent))
        ShowInfoMsg(result.errors.join(QStringLiteral("\r\n")), parent);
    return true;
}

namespace {

TRepEngManager& launcher()
{
    // Made at the first launch and kept until the program ends, so all launches share one manager.
    static TRepEngManager manager;
    return manager;
}

}  // namespace

void LaunchReportBO(TBOID reportID, QWidget* parent)
{
    const Ref<IBOSysReport> report = supports<IBOSysReport>(OPFService->GetBO(IBOSysReport::iid(), reportID));
    report->Refresh();
    const QString needsNewer = QStringLiteral("Aruande kasutamiseks on vaja uuemat programmi versiooni!\r\n");
    // An equal version passes: a report that needs 12 runs on 12 and is refused when
    // CurrentDBVersion is 11.
    if (report->GetReqDBVer() > wexdb::CurrentDBVersion) {
        ShowErrorMsg(needsNewer + QStringLiteral("DB %1 vs %2").arg(report->GetReqDBVer()).arg(wexdb::CurrentDBVersion), parent);
        return;
    }
    if (!GetEXEverOnGTEq(report->GetReqExeVer()))
        ShowErrorMsg(needsNewer + QStringLiteral("%1 vs %2").arg(report->GetReqExeVer(), ProgramVersionText()), parent);
    launcher().Launch(report.get());
}

// --- the host

QString TReportRunHostWnd::IniFileName() { return GetIniFileName(); }

// Runs the job inside the dialog's Execute. The progress object comes from the local dialog, so
// the job must not keep a reference to it after it returns.
bool TReportRunHostWnd::RunWithProgress(const QString& label, const std::function<void(IProgressor&)>& job)
{
    TFDlgShowProgressWnd dlg(QApplication::activeWindow());
    dlg.SetIsCancellable(true);
    dlg.LabCaption()->setText(label);
    // The job's own error ends the run as raised (no file): the dialog only closes.
    std::exception_ptr error;
    const int result = dlg.Execute([&] {
        try {
            job(dlg.GetProgressor());
        } catch (...) {
            error = std::current_exception();
        }
    });
    // The error is raised before the result and the cancel state are looked at, so a failed job is
    // not taken for a cancelled one.
    if (error)
        std::rethrow_exception(error);
    // A job may return normally after a cancel, so an accepted dialog alone does not prove a
    // complete run.
    return result == QDialog::Accepted && !dlg.GetProgressor().GetIsCancelled();
}

void TReportRunHostWnd::ShowError(const QString& text) { ShowErrorMsg(text, QApplication::activeWindow()); }
void TReportRunHostWnd::ShowWarning(const QString& text) { ShowWarningMsg(text, QApplication::activeWindow()); }

// Returns the stored function by reference, so a caller can assign another one and later OpenFile
// calls use it. The default starts the program detached: it goes on running when this program
// closes, and true means that it was started, not that it could show the file.
std::function<bool(const QString&, const QStringList&)>& TReportRunHostWnd::StartProgram()
{
    static std::function<bool(const QString&, const QStringList&)> start = [](const QString& program, const QStringList& args) {
        return QProcess::startDetached(program, args);
    };
    return start;
}

std::function<bool(const QString&)>& TReportRunHostWnd::OpenOnDesktop()
{
    static std::function<bool(const QString&)> open = [](const QString& path) {
        // fromLocalFile escapes what a URL would read as syntax: in "a#b.pdf" the part after #
        // stays in the file name.
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    };
    return open;
}

void TReportRunHostWnd::OpenFile(const QString& viewer, const QString& path)
{
    // The path is the viewer's one argument, blanks and all: no shell reads it.
    const bool opened = !viewer.isEmpty() ? StartProgram()(viewer, {path}) : OpenOnDesktop()(path);
    if (opened)
        return;
    // The file is written and stays until the main window closes: say where it is.
    const QString why = !viewer.isEmpty()
                            ? QStringLiteral("programmi \"%1\" ei saanud käivitada (seade PDFViewer või HTMLViewer)").arg(viewer)
                            : QStringLiteral("arvutis pole seda liiki failide avamiseks programmi");
    const QString folder = QFileInfo(path).absolutePath();
    // Giving arg both strings at once fills the places in one pass, so a path such as "sum%2.pdf"
    // keeps its %2 instead of having the reason put there.
    if (!AskYesNo(QStringLiteral("Aruande faili \"%1\" ei õnnestunud avada: %2.\r\nKas avada faili kaust?")
                      .arg(QDir::toNativeSeparators(path), why),
                  QApplication::activeWindow()))
        return;
    if (!OpenOnDesktop()(folder))
        ShowWarning(QStringLiteral("Kausta \"%1\" ei õnnestunud avada.").arg(QDir::toNativeSeparators(folder)));
}

// Override cursors form a stack, so a call with true needs a matching one with false. Without a
// QApplication there is no cursor to set, and the call does nothing.
void TReportRunHostWnd::SetWaitCursor(bool on)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return;
    if (on)
        QApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QApplication::restoreOverrideCursor();
}

void InstallReportDialogs()
{
    // Static, because SetReportRunHost gets a plain pointer that must stay valid after this
    // function returns.
    static TReportRunHostWnd host;
    SetReportRunHost(&host);
    InstallReportParamsDialog();
    RegisterHTMLReportEngine();
    // An entry pairs a report number with two factories, one for the report and one for its
    // dialog; a factory makes a new object at each call.
    RegisterPDFReport({19, [] { return std::make_unique<TPDFTestPage>(); },
                       [] { return std::make_unique<TFDlgPDFRepTestPageWnd>(); }});
    RegisterPDFReport({18, [] { return std::make_unique<TPDFReportTooajatabel>(); },
                       [] { return std::make_unique<TFDlgPDFRepGraafikWnd>(); }});
    // Reports 18 and 24 share one dialog class, so a change to it affects both.
    RegisterPDFReport({24, [] { return std::make_unique<TPDFReportTooajatabelA4>(); },
                       [] { return std::make_unique<TFDlgPDFRepGraafikWnd>(); }});
    RegisterPDFReport({31, [] { return std::make_unique<TPDFReportGraafikInforidadena>(); },
                       [] { return std::make_unique<TFDlgPDFRepGrInforeadWnd>(); }});
    RegisterPDFReport({20, [] { return std::make_unique<TPDFToolepingProjektides>(); },
                       [] { return std::make_unique<TFDlgPDFRepTLThPrjWnd>(); }});
    RegisterPDFReport({39, [] { return std::make_unique<TPDFProjektideSummad>(); },
                       [] { return std::make_unique<TFDlgPDFRepPrjSumWnd>(); }});
    RegisterPDFReport({29, [] { return std::make_unique<TPDFReportTLKuudeTooajatabelid>(); },
                       [] { return std::make_unique<TFDlgPDFRepTLGraafikudWnd>(); }});
    RegisterPDFReport({30, [] { return std::make_unique<TPDFReportPaevaGraafikud>(); },
                       [] { return std::make_unique<TFDlgPDFRepPaevaGraafikWnd>(); }});
    RegisterPDFReport({28, [] { return std::make_unique<TPDFReportTasuliigiTunnid>(); },
                       [] { return std::make_unique<TFDlgPDFRepTasuHDlgWnd>(); }});
    RegisterPDFReport({33, [] { return std::make_unique<TPDFReportLepinguteTHYksustes>(); },
                       [] { return std::make_unique<TFDlgPDFRepTLThAYsWnd>(); }});
    RegisterPDFReport({34, [] { return std::make_unique<TPDFTootundideAnalyytikaSummaReport>(); },
                       [] { return std::make_unique<TFDlgPDFRepAnalSumsWnd>(); }});
    RegisterPDFReport({32, [] { return std::make_unique<TPDFAllyksuseTootunnidReport>(); },
                       [] { return std::make_unique<TFDlgPDFRepYksuseTooHWnd>(); }});
    RegisterPDFReport({37, [] { return std::make_unique<TPDFPerioodiSummadReport>(); },
                       [] { return std::make_unique<TFDlgPDFRepPerSummadWnd>(); }});
    RegisterPDFReport({38, [] { return std::make_unique<TPDFStruktuuriKoondReport>(); },
                       [] { return std::make_unique<TFDlgPDFRepStructKoondWnd>(); }});
}
