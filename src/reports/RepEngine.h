#pragma once
// The report launcher and its engines. A definition names its engine: PDF reports are laid out by a
// built-in report class chosen by the report's ID (the table of PDF reports, filled by the report dialog
// library), HTML reports by a template. The engine base turns the definition's query texts and the
// parameter values into an open data source and the report variables, runs the report in a progress
// dialog, and writes the produced file into the user's report folder for deletion at the end of the run.

#include "domain/BOSysReport.h"
#include "opf/AppError.h"
#include "opf/BOList.h"
#include "opf/fb/FbDatabase.h"
#include "reports/RepParams.h"
#include "schedule/BOVaadeFilter.h"

#include <QDateTime>
#include <QStringList>

#include <functional>
#include <memory>

class ICalcParameter;
class IProgressor;
class TBasePDFReport;
class TReadOnlyQuery;

class ERepManagerError : public EAppError {
public:
    explicit ERepManagerError(const QString& message) : EAppError(message) {}
};

// What a report run needs of the windows: the ini file, the progress dialog, messages, the wait cursor
// and the viewer. The report dialog library installs the program's; tests install their own.
class TReportRunHost {
public:
    virtual ~TReportRunHost() = default;
    virtual QString IniFileName() = 0;
    // Runs the job in the modal progress dialog labelled with the text, "Katkesta" stopping it at its next
    // step; false when cancelled. An error of the job reaches the caller.
    virtual bool RunWithProgress(const QString& label, const std::function<void(IProgressor&)>& job) = 0;
    virtual void ShowError(const QString& text) = 0;
    virtual void ShowWarning(const QString& text) = 0;
    // Opens a produced file: the viewer program with the path as its one argument, or the desktop's own
    // opener when no viewer is given.
    virtual void OpenFile(const QString& viewer, const QString& path) = 0;
    virtual void SetWaitCursor(bool on) = 0;
};
TReportRunHost& ReportRunHost();
// Installs the host (none: none); the caller keeps it alive while it is installed.
void SetReportRunHost(TReportRunHost* host);

class IReportEngine {
public:
    virtual ~IReportEngine() = default;
    virtual void Execute(IBOSysReport* report, TReportParamEng& paramEng) = 0;
};

// Minutes as report text: whole hours, then with time format 0 "." and the hundredths of an hour
// (rounded, a trailing zero dropped), otherwise ":" and two-digit minutes; "-" before a negative value.
QString ReportMinsToTimeStr(int minutes, int timeFormat);
// A where text cleaned of doubled and dangling AND/OR operators (those at the ends only when they stand
// alone, so that an identifier such as ORDER_ID stays whole).
QString DeleteDoubleOperators(const QString& where);
// The year (1), month (2) or day (3) part of a parameter (0 for none).
int GetDatePart(const TReportParameter* parameter, int part);

// Appends the file to [DeleteFile] of the ini file under the first free key from the clock's "zss".
void RegisterTmpFileForDeletion(const QString& iniFileName, const QString& path, const QTime& now = QTime::currentTime());

// The folder of produced report files: [Reporting] TempDir (environment references expanded) as given,
// else the user's own folder under the system temporary folder, made 0700 and refused when it is a link
// or another user's. Always ends with "/".
QString ReportTempDir(const QString& iniFileName);
// A report's query run under its progress dialog: "Katkesta" and [Reporting] QueryMaxSeconds (default 180)
// end it. Refusals, cancels and the limit reach the caller as one message naming the report; a cancel
// through "Katkesta" is false.
bool OpenReportQuery(TReadOnlyQuery& query, const QString& reportName, IProgressor* progressor);
// The definition's own query texts (a business-object list's included) call nothing that changes data.
void CheckReportQueryText(const QString& reportName, const QString& text);
// An attachment for the report's SQL beside the data manager's (store/ReportReader.h).
std::unique_ptr<fb::Database> AttachReportReader(const QString& reportName);

// The base name of a produced PDF: the clock's "snnhhddmm" as a number in upper-case hexadecimal of at
// least 8 digits.
QString ReportBaseName(const QDateTime& now = QDateTime::currentDateTime());

class TBaseReportEngine : public IReportEngine {
public:
    TBaseReportEngine();
    ~TBaseReportEngine() override;

    // The common run (the HTML engine's).
    void Execute(IBOSysReport* report, TReportParamEng& paramEng) override;

    // Fills the members from VarMap and the parameters.
    void InitGlobalParams();
    struct QueryParts {
        QString group, order, where, table, idField, bo;
    };
    // The definition's query texts with every placeholder filled.
    static QueryParts InitQueryParts(IBOSysReport* report, TReportParamEng& paramEng);
    // The statement of a dsSQL definition.
    static QString SelectStatement(const QueryParts& parts);
    // Opens the definition's data source; a failing statement shows the database's message and the
    // statement, then raises.
    virtual void SetupQuery(const QueryParts& parts);
    QString MakeMinsToTimeStr(int minutes) const { return ReportMinsToTimeStr(minutes, TimeFmt); }
    void RegisterTmpFileForDeletion(const QString& path);

    // The ini settings of [Reporting].
    QString TempDir;
    QString HTMLViewer;
    QString PDFViewer;
    QString FixRepName;

    Ref<IBOSysReport> Report;
    TReportParamEng* ParamEng = nullptr;
    Ref<IBOList> DataList;
    std::unique_ptr<TReadOnlyQuery> DataQuery;
    QStringList Variables;
    QString Template;
    quint16 CurYear = 0;
    quint16 CurMonth = 0;
    quint8 CellTxt = 0;
    bool Flag_1 = false;
    QString TLEiKehtiTunnus;
    quint8 TimeFmt = 1;
    QUuid BOClass;
    Ref<ICalcParameter> KuuCalcParams;
    IProgressor* Progressor = nullptr;

protected:
    virtual void PrintPreview() = 0;
    // Where a run may stop early: a cancelled progress dialog ends the run here.
    void checkCancelled() const;
    // Drops what the run opened.
    void cleanUp();
    // A list's selection prepared on the report reader first: what the database refuses a report is not run.
    void CheckListSelection(const QueryParts& parts) const;
};

// One row of the table of PDF reports: the report class and its parameter dialog.
class IPDFRepParamsDialog {
public:
    virtual ~IPDFRepParamsDialog() = default;
    virtual void InitReportParameters(TBasePDFReport& report) = 0;
    // The modal result: 1 OK, 2 cancel.
    virtual int AskParamValues(TReportParamEng& paramEng) = 0;
    virtual void AssignParametersToReport(TBasePDFReport& report) = 0;
    // The saved filter a contract-filter dialog's user chose, else none.
    virtual Ref<IBOFilter> GetChosenFilter() { return {}; }
};

struct TPDFReportEntry {
    TBOID id = 0;
    std::function<std::unique_ptr<TBasePDFReport>()> makeReport;
    std::function<std::unique_ptr<IPDFRepParamsDialog>()> makeDialog;
};
// Adds or replaces the row of the entry's ID.
void RegisterPDFReport(const TPDFReportEntry& entry);
const TPDFReportEntry* FindPDFReport(TBOID id);

class TPDFReportEngine : public TBaseReportEngine {
public:
    TPDFReportEngine();
    ~TPDFReportEngine() override;
    void Execute(IBOSysReport* report, TReportParamEng& paramEng) override;
    // A test's seam: runs after the file's layout, before it is made the run's file (throwing stops the run).
    std::function<void()> BeforeCommitForTest;
    // The file the last run produced (empty when none).
    QString ProducedFile;

protected:
    // Lays the report out into the run's temporary file (the job of the progress dialog).
    void PrintPreview() override;

private:
    std::unique_ptr<TBasePDFReport> m_report;
    QString m_layoutFile;
};

// The main window's launcher: one HTML engine kept for the program's life, a PDF engine per run.
class TRepEngManager {
public:
    TRepEngManager();
    ~TRepEngManager();
    void Launch(IBOSysReport* report);
    // What makes the HTML engine (none until the HTML reports join the program).
    static void SetHTMLEngineFactory(std::function<std::unique_ptr<IReportEngine>()> factory);

private:
    std::unique_ptr<IReportEngine> m_htmlEngine;
};
