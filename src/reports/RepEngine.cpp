/*
 * Runs a report from its stored definition to a finished output. The launcher picks an engine by
 * the report's kind; the engine reads the variable map, puts the parameter values into the query
 * parts, loads the rows or objects and lets PrintPreview produce the output inside the host's
 * progress dialog. Report and ParamEng must be set before InitGlobalParams, and BOClass before
 * SetupQuery. The PDF engine has an Execute of its own, which asks a dialog first and gives the
 * file its name last. The run host supplies the ini file, the dialog and the viewer, so it must be
 * set before an engine is made.
 */
#include "reports/RepEngine.h"

#include "domain/BOCalcParams.h"
#include "domain/BOTooleping.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "opf/IniFile.h"
#include "opf/OPFBaseFBMngr.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "opf/Progressor.h"
#include "opf/ReadOnlyQuery.h"
#include "opf/cBOList.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbSqlText.h"
#include "opf/uAppUtils.h"
#include "reports/RepPackage.h"
#include "reports/pdf/cPDFReport.h"
#include "reports/pdf/cPDFReportObjects.h"
#include "schedule/BOVaadeFilter.h"
#include "store/ReportReader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cmath>
#include <map>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The host is held as a bare pointer and not deleted here: whoever sets it keeps it alive for as
// long as reports may run.
TReportRunHost*& runHost()
{
    static TReportRunHost* host = nullptr;
    return host;
}

// Built on first use, so a report can register itself during static initialization, whatever order
// the source files are initialized in.
std::map<TBOID, TPDFReportEntry>& pdfReports()
{
    static std::map<TBOID, TPDFReportEntry> table;
    return table;
}

std::function<std::unique_ptr<IReportEngine>()>& htmlFactory()
{
    static std::function<std::unique_ptr<IReportEngine>()> factory;
    return factory;
}

bool isIdentifierChar(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// The lines "name=value" of a stream; the first line of a name (any case) counts.
QString lineValue(const QStringList& lines, const QString& name, bool* found = nullptr)
{
    // The line is cut at its first "=", so "where=A=1" gives "A=1"; a line without a name before
    // the "=" is passed over. The found flag tells a name with an empty value from a missing one.
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.left(eq).trimmed().compare(name, Qt::CaseInsensitive) == 0) {
            if (found)
                *found = true;
            return line.mid(eq + 1).trimmed();
        }
    }
    if (found)
        *found = false;
    return {};
}

QStringList streamLines(const QByteArray& stream)
{
    QStringList lines;
    // Dropping the trailing CR lets streams with CRLF and with LF line ends read alike.
    for (QString line : QString::fromUtf8(stream).split(u'\n')) {
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << line;
    }
    return lines;
}

// The process's decimal separator is "." for the whole run and comes back after it, whatever happens.
class DecimalPointGuard {
public:
    DecimalPointGuard() : m_saved(DecimalSeparator()) { SetDecimalSeparator(u'.'); }
    ~DecimalPointGuard() { SetDecimalSeparator(m_saved); }
    DecimalPointGuard(const DecimalPointGuard&) = delete;
    DecimalPointGuard& operator=(const DecimalPointGuard&) = delete;

private:
    QChar m_saved;
};

// Switches the wait cursor off when the scope ends, also when an exception leaves it.
class WaitCursorGuard {
public:
    WaitCursorGuard() { ReportRunHost().SetWaitCursor(true); }
    ~WaitCursorGuard() { ReportRunHost().SetWaitCursor(false); }
    WaitCursorGuard(const WaitCursorGuard&) = delete;
    WaitCursorGuard& operator=(const WaitCursorGuard&) = delete;
};

const QString Reporting = QStringLiteral("Reporting");

// Raised inside a job that sees its dialog cancelled: the run ends with nothing written.
struct RunCancelled {};

}  // namespace

// Throws instead of returning null, so callers use the reference without a check of their own.
TReportRunHost& ReportRunHost()
{
    if (!runHost())
        throw EAppError(QStringLiteral("Aruannete käivitaja puudub!"));
    return *runHost();
}

void SetReportRunHost(TReportRunHost* host) { runHost() = host; }

// Format 0 writes hours with a decimal fraction, other formats hours and minutes: 65 minutes give
// 1.08 or 1:05, 90 give 1.5 or 1:30. Whole hours carry no fraction in either, so 120 gives 2. The
// sign is put on at the end, which keeps it for -30, whose hour part is 0.
QString ReportMinsToTimeStr(int minutes, int timeFormat)
{
    const qint64 m = std::llabs(qint64(minutes));
    QString text = QString::number(m / 60);
    const int rest = static_cast<int>(m % 60);
    if (rest != 0) {
        if (timeFormat == 0) {
            // The largest remainder, 59 minutes, rounds to 98, so the result stays within two
            // digits and never carries into the hours.
            int hundredths = static_cast<int>(std::lround(rest * 100.0 / 60.0));
            QString digits = QStringLiteral("%1").arg(hundredths, 2, 10, QLatin1Char('0'));
            if (digits.endsWith(u'0'))
                digits.chop(1);
            text += u'.' + digits;
        } else {
            text += QStringLiteral(":%1").arg(rest, 2, 10, QLatin1Char('0'));
        }
    }
    return minutes < 0 ? u'-' + text : text;
}

// Tidies a condition whose placeholders may have turned into nothing. Operators that touch are
// folded into one, then a lone operator at the start or the end is cut off. A text of a single AND
// ends up empty, and SelectStatement then writes no WHERE.
QString DeleteDoubleOperators(const QString& where)
{
    QString text = where;
    for (const QString& op : {QStringLiteral("AND"), QStringLiteral("OR")}) {
        const QString doubled = op + op;
        // One pass is not enough for longer chains: ANDANDAND becomes ANDAND first and AND on the
        // next round.
        while (text.contains(doubled))
            text.replace(doubled, op, Qt::CaseInsensitive);
    }
    // An operator at an end goes only when it stands alone: ORDER_ID and ANDREAS stay whole.
    for (bool changed = true; changed;) {
        changed = false;
        for (const QString& op : {QStringLiteral("AND"), QStringLiteral("OR")})
            if (text.startsWith(op) && (text.size() == op.size() || !isIdentifierChar(text[op.size()]))) {
                text.remove(0, op.size());
                changed = true;
                break;
            }
    }
    for (bool changed = true; changed;) {
        changed = false;
        for (const QString& op : {QStringLiteral("AND"), QStringLiteral("OR")})
            if (text.endsWith(op) && (text.size() == op.size() || !isIdentifierChar(text[text.size() - op.size() - 1]))) {
                text.chop(op.size());
                changed = true;
                break;
            }
    }
    return text;
}

// A missing parameter gives 0, which InitGlobalParams takes as no usable year or month.
int GetDatePart(const TReportParameter* parameter, int part)
{
    return parameter ? parameter->DatePart(part) : 0;
}

void RegisterTmpFileForDeletion(const QString& iniFileName, const QString& path, const QTime& now)
{
    TIniFile ini(iniFileName);
    const QString section = QStringLiteral("DeleteFile");
    // The key is the milliseconds followed by the two-digit second: 345 ms in second 7 gives
    // 34507. It is counted up to the first free number, so an entry still waiting for its deletion
    // is not overwritten.
    int key = (QString::number(now.msec()) + QStringLiteral("%1").arg(now.second(), 2, 10, QLatin1Char('0'))).toInt();
    while (ini.ValueExists(section, QString::number(key)))
        ++key;
    ini.WriteString(section, QString::number(key), path);
}

QString ReportTempDir(const QString& iniFileName)
{
    const TIniFile ini(iniFileName);
    QString dir = ExpandEnvironmentString(ini.ReadString(Reporting, QStringLiteral("TempDir"), {}));
    // Only this fallback folder is created and checked here; a folder named in the ini file is
    // used as it stands.
    if (dir.isEmpty()) {
        // The user's own folder: no other user can place a file or a link where the reports are written.
        dir = QDir::tempPath() + QStringLiteral("/wex-reports-") + QString::number(::getuid());
        const QByteArray native = QFile::encodeName(dir);
        // An existing folder is no error at this point: the lstat below decides whether it may be
        // used.
        if (::mkdir(native.constData(), 0700) != 0 && errno != EEXIST)
            throw EAppError(QStringLiteral("Aruannete kausta \"%1\" ei õnnestunud luua!").arg(dir));
        struct stat st {};
        // lstat looks at the name itself and does not follow a link, so a symbolic link under this
        // name is refused even when it leads to a folder of the user.
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid())
            throw EAppError(QStringLiteral("Aruannete kaust \"%1\" ei ole selle kasutaja oma!").arg(dir));
        // A folder left from earlier with wider rights is narrowed to its owner.
        if ((st.st_mode & 0777) != 0700)
            ::chmod(native.constData(), 0700);
    }
    // Callers append file names directly, so the slash has to be there.
    if (!dir.endsWith(u'/'))
        dir += u'/';
    return dir;
}

// Returns false for one case alone, a query the user cancelled. A refused query and one over its
// time limit become messages with the report's name; other errors pass through to SetupQuery,
// which has its own handling for them. The watch holds the bare progressor pointer, which must
// stay valid while the query uses it.
bool OpenReportQuery(TReadOnlyQuery& query, const QString& reportName, IProgressor* progressor)
{
    const TIniFile ini(ReportRunHost().IniFileName());
    TReadOnlyQuery::Watch watch;
    watch.maxSeconds = std::max(0, ini.ReadInteger(Reporting, QStringLiteral("QueryMaxSeconds"), 180));
    watch.cancelled = [progressor] { return progressor && progressor->GetIsCancelled(); };
    // Keeps the dialog painting and its cancel button working while the query runs; without an
    // application object there are no events to process.
    watch.idle = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    };
    query.SetWatch(std::move(watch));
    try {
        query.Open();
    } catch (const EQueryRefused& e) {
        throw EAppError(QStringLiteral("Aruande \"%1\" päringut ei käivitatud: %2").arg(reportName, e.message()));
    } catch (const EQueryStopped& e) {
        if (!e.timedOut())
            return false;
        throw EAppError(QStringLiteral("Aruande \"%1\" päring kestis üle %2 sekundi ja katkestati!")
                            .arg(reportName)
                            .arg(ini.ReadInteger(Reporting, QStringLiteral("QueryMaxSeconds"), 180)));
    }
    return true;
}

// The caller owns the connection: SetupQuery hands it to the query, CheckListSelection drops it
// once the statement is checked.
std::unique_ptr<fb::Database> AttachReportReader(const QString& reportName)
{
    return wexdb::attachReportReader(DataManagerDatabase(OPFService.get()), reportName).db;
}

void CheckReportQueryText(const QString& reportName, const QString& text)
{
    const QString call = fb::writingCall(text);
    if (!call.isEmpty())
        throw EAppError(QStringLiteral("Aruande \"%1\" päringut ei käivitatud: Päring kasutab %2, mis muudab andmebaasi; "
                                       "aruande päring võib andmeid ainult lugeda!")
                            .arg(reportName, call));
}

// Writes second, minute, hour, day and month as one decimal number and turns that into hex: 3
// February 14:05:09 gives 905140302, so 35F3584E. Eight digits are the least width; from second 43
// on the number can need nine. The year and the milliseconds are not in it, so a name can come up
// again and the caller must cope with one already taken.
QString ReportBaseName(const QDateTime& now)
{
    const QString digits = now.toString(QStringLiteral("smmHHddMM"));
    return QStringLiteral("%1").arg(digits.toLongLong(), 8, 16, QLatin1Char('0')).toUpper();
}

// --- the engine base

TBaseReportEngine::TBaseReportEngine()
{
    // The settings are read once, when the engine is made; a change in the ini file does not reach
    // these fields of an engine that already exists.
    const QString iniName = ReportRunHost().IniFileName();
    const TIniFile ini(iniName);
    TempDir = ReportTempDir(iniName);
    HTMLViewer = ExpandEnvironmentString(ini.ReadString(Reporting, QStringLiteral("HTMLViewer"), {}));
    PDFViewer = ExpandEnvironmentString(ini.ReadString(Reporting, QStringLiteral("PDFViewer"), {}));
    FixRepName = ini.ReadString(Reporting, QStringLiteral("FixRepName"), {});
}

TBaseReportEngine::~TBaseReportEngine() = default;

// Reads the variable map, where "$n=value" lines fill Variables and the other names mostly point
// to a parameter: "CurYear=X" takes the year from the parameter named X. It must run after the
// user has answered, since it reads the parameters' values.
void TBaseReportEngine::InitGlobalParams()
{
    const QStringList lines = streamLines(Report->GetVarMap());
    Variables.clear();
    std::vector<std::pair<int, QString>> numbered;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && line.startsWith(u'$'))
            numbered.emplace_back(line.mid(1, eq - 1).trimmed().toInt(), line.mid(eq + 1).trimmed());
    }
    // There are as many slots as "$" lines, so three lines make the indexes 0 to 2 usable. When a
    // number appears twice the later line wins, the reverse of lineValue.
    for (size_t i = 0; i < numbered.size(); ++i)
        Variables << QString();
    for (const auto& [n, value] : numbered)
        if (n >= 0 && n < Variables.size())  // numbers outside the lines' range are ignored
            Variables[n] = value;
    auto param = [&](const QString& key) -> TReportParameter* {
        bool found = false;
        const QString name = lineValue(lines, key, &found);
        return found ? ParamEng->GetParameterByName(name) : nullptr;
    };
    Template = lineValue(lines, QStringLiteral("template"));
    // Clamped before the cast, as a negative or larger number would otherwise wrap round to some
    // other year.
    CurYear = static_cast<quint16>(std::clamp(GetDatePart(param(QStringLiteral("CurYear")), 1), 0, 65535));
    CurMonth = static_cast<quint16>(std::clamp(GetDatePart(param(QStringLiteral("CurMonth")), 2), 0, 65535));
    // Cleared first, so that an engine used again does not keep the parameters of an earlier month
    // when this run has no valid one.
    KuuCalcParams.reset();
    if (CurYear > 1900 && CurYear < 2100 && CurMonth >= 1 && CurMonth <= 12 && SysOptions)
        KuuCalcParams = SysOptions->GetKuuCalcParameetrid(CurYear, CurMonth);
    const TReportParameter* cell = param(QStringLiteral("CellTxt"));
    CellTxt = static_cast<quint8>(cell ? cell->ValueAsString().toInt() : 0);
    // Without a parameter the format comes from the system setup, and is 1 when there is no setup
    // either.
    if (const TReportParameter* fmt = param(QStringLiteral("TimeFmt")))
        TimeFmt = static_cast<quint8>(fmt->ValueAsString().toInt());
    else
        TimeFmt = SysSetup ? static_cast<quint8>(SysSetup->GetTooajaFormaat()) : 1;
    const TReportParameter* flag = param(QStringLiteral("Flag_1"));
    Flag_1 = flag && flag->HasValue() && flag->Value().toBool();
    const TReportParameter* tunnus = param(QStringLiteral("TLEiKehtiTunnus"));
    // This one takes the parameter's default, not its current value.
    TLEiKehtiTunnus = tunnus ? tunnus->Default : QString();
}

// Picks the lines that belong to the data source, then puts the parameters in: {Name} becomes the
// value as SQL text, <Name> the compiled expression, the latter in the where part alone. Names
// match in any case. The ID field takes no placeholders.
TBaseReportEngine::QueryParts TBaseReportEngine::InitQueryParts(IBOSysReport* report, TReportParamEng& paramEng)
{
    QueryParts parts;
    const QStringList lines = streamLines(report->GetQuery());
    switch (report->GetDataSource()) {
    case dsSQL:
        parts.table = lineValue(lines, QStringLiteral("table"));
        parts.where = lineValue(lines, QStringLiteral("where"));
        parts.order = lineValue(lines, QStringLiteral("order"));
        parts.group = lineValue(lines, QStringLiteral("group"));
        break;
    case dsBOL:
        parts.bo = lineValue(lines, QStringLiteral("BO"));
        parts.idField = lineValue(lines, QStringLiteral("IDF"));
        parts.table = lineValue(lines, QStringLiteral("table"));
        parts.where = lineValue(lines, QStringLiteral("where"));
        parts.order = lineValue(lines, QStringLiteral("order"));
        break;
    case dsPar: break;
    }
    for (int i = 0; i < paramEng.GetParamCount(); ++i) {
        const TReportParameter* p = paramEng.GetParameter(i);
        const QString brace = u'{' + p->Name + u'}';
        const QString value = p->ValueAsSQLText();
        for (QString* text : {&parts.table, &parts.where, &parts.order, &parts.group, &parts.bo})
            text->replace(brace, value, Qt::CaseInsensitive);
        parts.where.replace(u'<' + p->Name + u'>', p->CompiledExp(), Qt::CaseInsensitive);
    }
    // A compiled expression may hold braces of its own.
    for (int i = 0; i < paramEng.GetParamCount(); ++i) {
        const TReportParameter* p = paramEng.GetParameter(i);
        parts.where.replace(u'{' + p->Name + u'}', p->ValueAsSQLText(), Qt::CaseInsensitive);
    }
    // Has to come last, since operators meet only once the expressions are in: "<A>AND<B>AND<C>"
    // with three empty expressions leaves ANDAND, which folds to AND and then to nothing.
    parts.where = DeleteDoubleOperators(parts.where);
    return parts;
}

// The table part must already hold the whole "SELECT ... FROM ..." text, as nothing is put before
// it; empty parts leave out their keyword.
QString TBaseReportEngine::SelectStatement(const QueryParts& parts)
{
    QString sql = parts.table;
    if (!parts.where.isEmpty())
        sql += QStringLiteral(" WHERE ") + parts.where;
    if (!parts.group.isEmpty())
        sql += QStringLiteral(" GROUP BY ") + parts.group;
    if (!parts.order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + parts.order;
    return sql;
}

// Fills DataQuery for an SQL report or DataList for an object list; a report of parameters alone
// gets neither.
void TBaseReportEngine::SetupQuery(const QueryParts& parts)
{
    switch (Report->GetDataSource()) {
    case dsSQL: {
        const QString sql = SelectStatement(parts);
        DataQuery = std::make_unique<TReadOnlyQuery>(AttachReportReader(Report->GetName()));
        DataQuery->SetSQL(sql);
        try {
            // False means the user cancelled: the exception carries that out through the progress
            // dialog to Execute, which ends the run without a message.
            if (!OpenReportQuery(*DataQuery, Report->GetName(), Progressor)) {
                DataQuery.reset();
                throw RunCancelled{};
            }
        } catch (const EQueryTooLarge& e) {
            DataQuery.reset();
            throw EAppError(QStringLiteral("Aruande \"%1\" andmeid on liiga palju: %2").arg(Report->GetName(), e.message()));
        } catch (const fb::Error& e) {
            DataQuery.reset();
            // The user sees the database's message together with the statement, then the error
            // goes on to the caller.
            ReportRunHost().ShowError(e.message() + QStringLiteral("\r\n\r\n") + sql);
            throw;
        }
        break;
    }
    case dsBOL: {
        // BOClass is null when the definition's BO text could not be read as a GUID.
        if (BOClass.isNull())
            throw EAppError(QStringLiteral("Aruande \"%1\" objektiklass ei ole GUID!").arg(Report->GetName()));
        // The line breaks keep the last word of one part from running into the first word of the
        // next.
        CheckReportQueryText(Report->GetName(), parts.table + u'\n' + parts.idField + u'\n' + parts.where + u'\n' + parts.order);
        // Must come before Load, which runs the selection on the data manager's own connection.
        CheckListSelection(parts);
        Ref<TExQueryBOList> list = makeRef<TExQueryBOList>(BOClass, parts.table, parts.idField);
        list->Load(parts.where, parts.order, true);
        DataList = asList(list);
        // Contracts outside the user's rights go, whatever the definition's query says; other lists stay.
        if (CurrentSysUser && DataList->IsListOf(IBOTooleping::iid()))
            CurrentSysUser->RemoveNonMatchingItems(DataList.get(), CurYear, CurMonth);
        // Set up after the removal, so the bar's length matches the contracts that are left.
        if (Progressor)
            Progressor->Setup(DataList->GetCount());
        break;
    }
    case dsPar: break;
    }
}

void TBaseReportEngine::CheckListSelection(const QueryParts& parts) const
{
    // The list reads its IDs on the data manager's connection with the statement its mapper makes: the same
    // statement is prepared first on the report reader, where the database refuses what a report may not do.
    auto* internal = dynamic_cast<IOPFInternalService*>(OPFService.get());
    const TBOOPFInfo* info = internal ? internal->GetBOOPFInfo(BOClass) : nullptr;
    if (!info)
        throw EAppError(QStringLiteral("Aruande \"%1\" objektiklass ei ole registreeritud!").arg(Report->GetName()));
    // The defaults, UID and the class's own table, and the translated names below have to follow
    // the mapper's statement; if they differ, the check is made on another statement than the one
    // Load runs.
    QString sql = QStringLiteral("SELECT DISTINCT %1 FROM %2").arg(parts.idField.isEmpty() ? QStringLiteral("UID") : parts.idField,
                                                                 parts.table.isEmpty() ? info->tableName : parts.table);
    const QString where = parts.where.trimmed(), order = parts.order.trimmed();
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + TOPFBaseBOManager::TranslatePropsToColNames(where, info->mapped);
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + TOPFBaseBOManager::TranslatePropsToColNames(order, info->mapped);
    try {
        TReadOnlyQuery::Check(*AttachReportReader(Report->GetName()), sql);
    } catch (const EQueryRefused& e) {
        throw EAppError(QStringLiteral("Aruande \"%1\" päringut ei käivitatud: %2").arg(Report->GetName(), e.message()));
    }
}

void TBaseReportEngine::RegisterTmpFileForDeletion(const QString& path)
{
    ::RegisterTmpFileForDeletion(ReportRunHost().IniFileName(), path);
}

// Turns a cancelled dialog into an exception. Call it only inside the progress job, where Execute
// is there to catch it.
void TBaseReportEngine::checkCancelled() const
{
    if (Progressor && Progressor->GetIsCancelled())
        throw RunCancelled{};
}

// Lets go of what belongs to one run. The progressor is the dialog's and must not be used after
// it, and a list left behind would make the next PDF run skip its query.
void TBaseReportEngine::cleanUp()
{
    Progressor = nullptr;
    DataList.reset();
    if (DataQuery)
        DataQuery->Close();
    DataQuery.reset();
}

void TBaseReportEngine::Execute(IBOSysReport* report, TReportParamEng& paramEng)
{
    Report = report;
    ParamEng = &paramEng;
    // Declared before the first step that can throw, so the data are released on every way out.
    struct CleanUp {
        TBaseReportEngine* e;
        ~CleanUp() { e->cleanUp(); }
    } cleanUpAtEnd{this};
    InitGlobalParams();
    const QueryParts parts = InitQueryParts(report, paramEng);
    if (report->GetDataSource() == dsBOL)
        BOClass = QUuid::fromString(parts.bo.trimmed());
    DecimalPointGuard point;
    // A cancelled run ends here quietly; other exceptions go on to the caller.
    try {
        // The query too runs under the progress dialog: "Katkesta" ends a slow one.
        ReportRunHost().RunWithProgress(report->GetName(), [&](IProgressor& progressor) {
            Progressor = &progressor;
            SetupQuery(parts);
            checkCancelled();
            PrintPreview();
        });
    } catch (const RunCancelled&) {
    }
}

// --- the PDF reports

void RegisterPDFReport(const TPDFReportEntry& entry) { pdfReports()[entry.id] = entry; }

// The pointer stays valid while other reports register, because a map does not move its entries;
// registering the same ID again overwrites the entry in place.
const TPDFReportEntry* FindPDFReport(TBOID id)
{
    const auto it = pdfReports().find(id);
    return it == pdfReports().end() ? nullptr : &it->second;
}

TPDFReportEngine::TPDFReportEngine() = default;
TPDFReportEngine::~TPDFReportEngine() = default;

void TPDFReportEngine::Execute(IBOSysReport* report, TReportParamEng& paramEng)
{
    Report = report;
    ParamEng = &paramEng;
    // Stays empty unless the run gets as far as naming its file, so a cancelled run leaves no path
    // of an earlier one.
    ProducedFile.clear();
    const TBOID id = report->GetSysID();
    const TPDFReportEntry* entry = FindPDFReport(id);
    if (!entry)
        throw ERepManagerError(QStringLiteral("Tundmatu aruanne, ID ") + QString::number(id));
    std::unique_ptr<IPDFRepParamsDialog> dialog = entry->makeDialog();
    m_report = entry->makeReport();
    // The report object holds the list and the progressor it was given in PrintPreview, so it goes
    // together with them.
    struct CleanUp {
        TPDFReportEngine* e;
        ~CleanUp()
        {
            e->cleanUp();
            e->m_report.reset();
        }
    } cleanUpAtEnd{this};

    TPDFInfoObject& info = m_report->Info();
    if (CurrentSysUser)
        info.Author = CurrentSysUser->GetEesnimi() + u' ' + CurrentSysUser->GetPerenimi() + QStringLiteral(" (")
                    + CurrentSysUser->GetUserName() + u')';
    info.Creator = QStringLiteral("Kelmo Lumivere, 14.02.2014");
    info.Title = report->GetName();
    info.Keywords = QStringLiteral("WEX\\n") + report->GetName();

    dialog->InitReportParameters(*m_report);
    // Any answer but 1 ends the run before a file or a query exists.
    if (dialog->AskParamValues(paramEng) != 1)
        return;
    dialog->AssignParametersToReport(*m_report);

    // Follows the dialog, because the variables and the query parts are made from the values it
    // asked for.
    InitGlobalParams();
    const QueryParts parts = InitQueryParts(report, paramEng);
    if (report->GetDataSource() == dsBOL)
        BOClass = QUuid::fromString(parts.bo.trimmed());
    DecimalPointGuard point;
    // A chosen filter supplies the list in place of the report's own query. With no filter, or
    // when it gives no list, DataList stays null and the job below calls SetupQuery.
    if (const Ref<IBOFilter> filter = dialog->GetChosenFilter()) {
        DataList = filter->GetToolepingud(CurYear, CurMonth);
        // A saved filter reaches no contract the user's rights keep away.
        if (DataList && CurrentSysUser && DataList->IsListOf(IBOTooleping::iid()))
            CurrentSysUser->RemoveNonMatchingItems(DataList.get(), CurYear, CurMonth);
    }

    // The file is laid out under a temporary name of the report folder and takes its name only when whole.
    QTemporaryFile temp(TempDir + QStringLiteral(".wexrep-XXXXXX.pdf"));
    // Removes the temporary name on every way out. After a link the file lives on under its final
    // name; after a rename nothing is left under the old one.
    temp.setAutoRemove(true);
    if (!temp.open())
        throw EAppError(QStringLiteral("Aruandefaili ei õnnestunud luua kausta \"%1\"!").arg(TempDir));
    // Closed because SaveToFile gets the file by its name; the name stays reserved until temp goes
    // out of scope.
    temp.close();
    m_layoutFile = temp.fileName();
    bool done = false;
    try {
        done = ReportRunHost().RunWithProgress(report->GetName(), [&](IProgressor& progressor) {
            Progressor = &progressor;
            if (!DataList)
                SetupQuery(parts);
            PrintPreview();
        });
    } catch (const RunCancelled&) {
        done = false;
    }
    if (!done)
        return;

    // The final name: a fixed name is replaced; a clock name taken in the same second gets a suffix.
    const QString base = FixRepName.isEmpty() ? ReportBaseName() : FixRepName;
    QString path = TempDir + base + QStringLiteral(".pdf");
    const QByteArray from = QFile::encodeName(temp.fileName());
    if (!FixRepName.isEmpty()) {
        // Both names are in the same folder, so the rename replaces an older report in one step
        // and a reader finds either the old file or the whole new one.
        if (::rename(from.constData(), QFile::encodeName(path).constData()) != 0)
            throw EAppError(QStringLiteral("Aruandefaili \"%1\" ei õnnestunud kirjutada!").arg(path));
    } else {
        for (int n = 1;; ++n) {
            // Unlike rename, link fails when the name exists, so another report is not
            // overwritten. If 35F3584E.pdf is taken, 35F3584E_1.pdf is tried next, and so on up to
            // _1000; an error other than a taken name ends the search at once.
            if (::link(from.constData(), QFile::encodeName(path).constData()) == 0)
                break;
            if (errno != EEXIST || n > 1000)
                throw EAppError(QStringLiteral("Aruandefaili \"%1\" ei õnnestunud kirjutada!").arg(path));
            path = TempDir + base + u'_' + QString::number(n) + QStringLiteral(".pdf");
        }
    }
    ProducedFile = path;
    // Registered before the viewer starts, so the file is already listed for deletion if opening
    // it fails.
    RegisterTmpFileForDeletion(path);
    ReportRunHost().OpenFile(PDFViewer, path);
}

void TPDFReportEngine::PrintPreview()
{
    // The job of the progress dialog: the report laid out into the run's temporary file.
    if (!m_report)
        return;
    // The list is null for a report that reads its rows by SQL.
    m_report->Toolepingud = DataList;
    m_report->Progressor = Progressor;
    checkCancelled();
    m_report->SaveToFile(m_layoutFile);
    // Checked once more after the layout: a cancel that came during it still leaves nothing but
    // the temporary file, which is removed.
    checkCancelled();
    if (BeforeCommitForTest)
        BeforeCommitForTest();
}

// --- the launcher

TRepEngManager::TRepEngManager() = default;
TRepEngManager::~TRepEngManager() = default;

void TRepEngManager::SetHTMLEngineFactory(std::function<std::unique_ptr<IReportEngine>()> factory)
{
    // The factory is called at the first HTML report; setting another one later does not replace
    // an engine already made.
    htmlFactory() = std::move(factory);
}

// A PDF engine lives for one launch, while the HTML engine is made once and kept for later ones.
// HTML parameters are asked here; the PDF engine asks through its own dialog in Execute.
void TRepEngManager::Launch(IBOSysReport* report)
{
    TReportParamEng paramEng(report);
    std::unique_ptr<IReportEngine> pdf;
    IReportEngine* engine = nullptr;
    switch (report->GetReportEngine()) {
    case rePDF:
        pdf = std::make_unique<TPDFReportEngine>();
        engine = pdf.get();
        break;
    case reHTML:
        if (!paramEng.AskUserParams())
            return;
        if (!m_htmlEngine) {
            if (!htmlFactory())
                throw ERepManagerError(QStringLiteral("HTML-aruannete mootor puudub selles programmi versioonis!"));
            m_htmlEngine = htmlFactory()();
        }
        engine = m_htmlEngine.get();
        break;
    default:
        throw ERepManagerError(QStringLiteral("Tundmatu aruandemootori liik: ") + QString::number(int(report->GetReportEngine())));
    }
    // Set after the HTML parameters are asked, so that dialog does not appear under a wait cursor.
    WaitCursorGuard wait;
    engine->Execute(report, paramEng);
}
