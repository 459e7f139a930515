/*
 * Runs a report's PHP template and turns its output into an HTML page in the report folder.
 * PrintPreview writes the report's files to a locked run folder, loads the contract data ahead and
 * starts the PHP runtime. While the script runs it asks for data by function number; Call passes
 * each request to a handler from RegisterPHPFunctions, which reads the shared query, list, month
 * and cell settings. Texts cross to the script in Windows-1252, and rows or objects as PHP
 * serialized arrays. For query reports SetupQuery has to come first, since it counts the rows and
 * moves to the first one.
 */
#include "reports/HTMLRepEngine.h"

#include "domain/BOTooleping.h"
#include "domain/BOVahetus.h"
#include "domain/SysNames.h"
#include "opf/DateFormat.h"
#include "opf/IniFile.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "opf/Progressor.h"
#include "opf/ReadOnlyQuery.h"
#include "opf/fb/Win1252.h"
#include "opf/uAppUtils.h"
#include "reports/PHPSerial.h"
#include "reports/php/PHPPluginApi.h"
#include "reports/uBOToStr.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTyypGr.h"
#include "schedule/LepinguteKuuGraafikud.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "schedule/YHPSummad.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>

#include <cerrno>
#include <climits>
#include <ctime>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString Reporting = QStringLiteral("Reporting");
// The HTML entity of a non-breaking space; graafikuPaev returns it for a day with nothing to show,
// so the table cell is not empty.
const QByteArray Blank = QByteArrayLiteral("&#160;");


QByteArray w(const QString& text) { return fb::toWin1252(text); }
TPHPValue text(const QString& t) { return TPHPValue::text(w(t)); }
// Any value that is not a string is read through its integer field, so a script may pass 5 where a
// text is expected and the handler gets "5".
QString fromW(const TPHPValue& v) { return v.kind == TPHPValue::String ? fb::fromWin1252(v.s) : QString::number(v.i); }

// Two decimals with a point: the "%f" of the report texts.
QByteArray fixed2(Currency c)
{
    // Cuts the serialized form down to its number: "d:12.50;" has 8 characters, so mid(2, 5)
    // leaves "12.50". The cut depends on a two-character prefix and a one-character ending.
    const QByteArray d = php::money(c);
    return d.mid(2, d.size() - 3);
}

QString dateText(TDateTime d) { return formatDateTime(QStringLiteral("dd.mm.yyyy"), d); }

// The item's shift; items without one are skipped by the cells.
Ref<IBOVahetus> shiftOf(IBOBase* item)
{
    const Ref<IBOGraafikuItm> gi = supports<IBOGraafikuItm>(item);
    return gi ? gi->GetVahetus() : Ref<IBOVahetus>();
}

// Start minute plus length, against the 1440 minutes of a day: 1320 + 480 = 1800 runs past
// midnight, while 960 + 480 = 1440 ends exactly at midnight and does not count.
bool runsPastMidnight(IBOVahetus* v) { return int(v->GetAlgMinut()) + int(v->GetKestus()) > 1440; }

const QByteArray RunFolderPrefix = QByteArrayLiteral("wexphp-");

// A run folder is locked (flock on the folder itself) for as long as its run goes on; the lock ends with the
// process, however it ends.
int lockedFolder(const QByteArray& path, int how)
{
    // O_NOFOLLOW refuses a symbolic link in place of the folder, and O_CLOEXEC keeps a program
    // started by exec from inheriting the descriptor and holding the lock longer than the run. The
    // caller owns the returned descriptor; closing it gives up the lock.
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd >= 0 && ::flock(fd, how) != 0) {
        ::close(fd);
        // Also the answer when LOCK_NB is given and another run holds the folder, so -1 can mean
        // busy as well as not opened.
        return -1;
    }
    return fd;
}

// Removes the run folder whatever ends the run.
struct FolderGuard {
    // An empty path means there is nothing to remove.
    QString path;
    int lock = -1;
    ~FolderGuard()
    {
        // The folder goes before the lock is closed. In the other order another process could take
        // the lock and start removing the same folder in between.
        if (!path.isEmpty())
            QDir(path).removeRecursively();
        if (lock >= 0)
            ::close(lock);
    }
};

// The run folders of this user that a killed program left in the report folder: none of them is locked any
// more. One made a moment ago may not be locked yet.
void removeStaleRunFolders(const QString& reportFolder)
{
    const QByteArray parent = QFile::encodeName(reportFolder);
    DIR* dir = ::opendir(parent.constData());
    if (!dir)
        return;
    // Names are collected first and removed after closedir, so the directory does not change while
    // readdir walks it.
    QList<QByteArray> stale;
    const time_t now = ::time(nullptr);
    while (const dirent* e = ::readdir(dir)) {
        const QByteArray name(e->d_name);
        if (!name.startsWith(RunFolderPrefix))
            continue;
        struct stat st {};
        // Skips whatever is not a real directory of this user; with AT_SYMLINK_NOFOLLOW a link is
        // judged as a link and fails S_ISDIR. The two seconds cover the gap in PrintPreview
        // between mkdtemp and the lock, when a new folder looks abandoned.
        if (::fstatat(::dirfd(dir), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid()
            || now - st.st_ctime < 2)
            continue;
        stale << name;
    }
    ::closedir(dir);
    for (const QByteArray& name : stale) {
        const QByteArray path = parent + (parent.endsWith('/') ? "" : "/") + name;
        // LOCK_NB makes a folder in use fail at once instead of waiting for that run to end. Once
        // taken, the lock is held until the removal is done.
        const int fd = lockedFolder(path, LOCK_EX | LOCK_NB);
        if (fd < 0)
            continue;
        QDir(QFile::decodeName(path)).removeRecursively();
        ::close(fd);
    }
}

// The position of a caption, counted from 0, is the item number that tlItem takes: "Amet" is 5 and
// "Lepingu nr" is 20. Inserting a caption in the middle shifts the ones after it away from their
// case numbers. The script gets the whole list as one comma-separated text through
// wexGetDescriptions.
const char* const ContractCaptions =
    "Nimi,Eesnimi,Perenimi,Tab.nr,Isikukood,Amet,Allüksus,Jaoskond,Projekt,Koormus,Alates,Kuni,Normpäev,Tariif,"
    "Üle.h.per.,Per.algkuu,Norm.h.meetod,TL alates, TL kuni,Töö.h.meetod,Lepingu nr";
const char* const ShortSumCaptions = "Pä h,Õh h,Öö h,T h,N h,Ü h,PÜh,ÜhS,NVh,Püh,TP,HP,PP,Tasu,LP,Rez";
const char* const LongSumCaptions =
    "Päevased tunnid,Õhtused tunnid,Öised tunnid,Töötundide summa,Normtunnid,Kuu ületunnid,Perioodi ületunnid,"
    "Ületundide saldo,Nädalavahetuse tunnid,Pühade tunnid,Tööpäevi,Haigepäevi,Puhkusepäevi,Lisatasude summa,"
    "Lähetuse päevi,Reziim";

}  // namespace

// --- clock times of a day cell

QString KellaajadSamalPaeval(IBOList* items, const QStringList& vars)
{
    // value(0) gives an empty text when the list has no entry, so start and end then stand side by
    // side without a separator.
    const QString separator = vars.value(0);
    QString result;
    bool first = true;
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i));
        const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
        if (!v)
            continue;
        if (!first)
            result += QStringLiteral(", ");
        first = false;
        const bool activityDay = v->GetID() == TegevustePaevaVahetusID;
        // A system shift has no clock times of its own to show and appears by its sign. The
        // activity day is the exception: it shows times as soon as it holds an activity, and its
        // sign while it has none.
        if ((v->GetSysteemne() && !activityDay) || (activityDay && item->GetTegevused()->GetCount() == 0))
            result += v->GetTahis();
        else
            result += FormatTimeMin(item->TooAlgus(nullptr)) + separator + FormatTimeMin(item->TooLopp(nullptr));
    }
    return result;
}

// Puts each end of a night shift on the day it falls on. With "-", ">" and "<" as the three
// variables, a shift from 22:00 to 6:00 gives "22>" in the cell of its first day and "<6" at the
// front of the next day's cell.
QString KellaajadOigelPaeval(IBOList* previousDay, IBOList* items, const QStringList& vars)
{
    QString result;
    // Walks back from the last item and stops at the first one that crosses midnight, so at most
    // one ending is carried over from the day before.
    for (int i = previousDay ? previousDay->GetCount() - 1 : -1; i >= 0; --i) {
        const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(previousDay->GetItem(i));
        const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
        if (v && runsPastMidnight(v.get())) {
            result = vars.value(2) + FormatTimeMin(item->TooLopp(nullptr));
            break;
        }
    }
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOGraafikuItm> item = supports<IBOGraafikuItm>(items->GetItem(i));
        const Ref<IBOVahetus> v = item ? item->GetVahetus() : Ref<IBOVahetus>();
        if (!v)
            continue;
        // Tests the text and not a counter, because an ending carried over from the previous day
        // also needs the comma after it.
        if (!result.isEmpty())
            result += QStringLiteral(", ");
        // The sign is chosen before the midnight test, so a system shift other than the activity
        // day never shows an arrow or a time here.
        if (v->GetSysteemne() && v->GetID() != TegevustePaevaVahetusID)
            result += v->GetTahis();
        else if (runsPastMidnight(v.get()))
            result += FormatTimeMin(item->TooAlgus(nullptr)) + vars.value(1);
        else
            result += FormatTimeMin(item->TooAlgus(nullptr)) + vars.value(0) + FormatTimeMin(item->TooLopp(nullptr));
    }
    return result;
}

// --- the engine

THTMLReportEngine::THTMLReportEngine() { RegisterPHPFunctions(); }

THTMLReportEngine::~THTMLReportEngine() = default;

void THTMLReportEngine::RegisterPHPFunctions()
{
    // A filled table is left alone, so a repeated call changes nothing.
    if (!m_functions.empty())
        return;
    using A = const std::vector<TPHPValue>&;
    // The table is indexed by the wex function numbers shared with the PHP side. A number without
    // a handler keeps an empty function, which Call answers with null. The handlers read their
    // arguments by position without counting them, so the caller must pass as many as the function
    // takes. Most of them capture this and are valid only as long as the engine lives.
    m_functions.resize(wexPhpFunctionCount);
    m_functions[wexGetRecordCount] = [this](A) {
        if (!Report)
            return TPHPValue::integer(0);
        switch (Report->GetDataSource()) {
        case dsSQL: return TPHPValue::integer(DataQuery ? DataQuery->RowCount() : 0);
        case dsBOL: return TPHPValue::integer(DataList ? DataList->GetCount() : 0);
        default: return TPHPValue::integer(0);
        }
    };
    m_functions[wexGetReportParamValue] = [this](A a) { return reportParamValue(fromW(a[0]), fromW(a[1])); };
    m_functions[wexGetTLItem] = [this](A a) { return tlItem(a[0].i, a[1].i); };
    m_functions[wexGetGraafikuReaSumma] = [this](A a) { return graafikuReaSumma(a[0].i, a[1].i); };
    m_functions[wexGetGraafikuPaev] = [this](A a) { return graafikuPaev(a[0].i, a[1].i); };
    m_functions[wexRowItemAsArray] = [this](A a) { return rowItemAsArray(a[0].i); };
    m_functions[wexGetRowItem] = [this](A a) { return rowItem(a[0].i, fromW(a[1])); };
    m_functions[wexProgressBarStepIt] = [this](A) {
        if (!Progressor)
            return TPHPValue::boolean(true);
        Progressor->StepIt();
        return TPHPValue::null();
    };
    m_functions[wexProgressInfoMsg] = [this](A a) {
        if (Progressor)
            Progressor->SetInfoMsg(fromW(a[0]));
        return TPHPValue::null();
    };
    m_functions[wexGetVariable] = [this](A a) { return variable(a[0].i); };
    m_functions[wexGetDescriptions] = [](A a) {
        switch (a[0].i) {
        case 1: return text(QString::fromUtf8(ContractCaptions));
        case 2: return text(QString::fromUtf8(ShortSumCaptions));
        case 3: return text(QString::fromUtf8(LongSumCaptions));
        case 4:
        case 5: {
            const QStringList& names = a[0].i == 4 ? SysNames().ShortMonthNames : SysNames().LongMonthNames;
            php::Array months;
            // The name lists count from 0 and the script's array from 1, so key 1 holds January.
            for (int m = 1; m <= 12; ++m)
                months.add(m, php::str(names.value(m - 1)));
            return TPHPValue::text(months.text());
        }
        default: return TPHPValue::null();
        }
    };
    m_functions[wexQueryNextRow] = [this](A) {
        // The result means "at the end", not "a row was read": true stops the script's loop, and
        // so a report without a query ends at once. SetupQuery already stands on the first row, so
        // a script handles the current row before it asks for the next.
        if (!DataQuery)
            return TPHPValue::boolean(true);
        if (!DataQuery->Eof())
            DataQuery->Next();
        return TPHPValue::boolean(DataQuery->Eof());
    };
}

TPHPValue THTMLReportEngine::Call(int function, const std::vector<TPHPValue>& args)
{
    // Negative, too large and unassigned numbers all give null instead of an exception.
    if (function < 0 || function >= int(m_functions.size()) || !m_functions[size_t(function)])
        return TPHPValue::null();
    return m_functions[size_t(function)](args);
}

void THTMLReportEngine::SetupQuery(const QueryParts& parts)
{
    // The base class has to prepare DataQuery first; the lines below only count its rows and move
    // to the start. The count is kept for the progress range in PrintPreview.
    TBaseReportEngine::SetupQuery(parts);
    m_rowCount = DataQuery ? DataQuery->RowCount() : 0;
    if (DataQuery)
        DataQuery->First();
}

Ref<IBOBase> THTMLReportEngine::rowItem(qint64 row) const
{
    const int count = DataList ? DataList->GetCount() : 0;
    // The row is compared in 64 bits before it is narrowed to int, so a huge number from the
    // script cannot wrap round to an existing row. Without a list the count is 0 and every row
    // raises the error.
    if (row < 0 || row >= count)
        throw EAppError(QStringLiteral("Aruande nimekirjas ei ole rida %1 (ridu on %2)!").arg(row).arg(count));
    return DataList->GetItem(int(row));
}

Ref<IBOTooleping> THTMLReportEngine::rowContract(qint64 row) const
{
    // An item that is no contract raises an error here, so the contract handlers can use the
    // result without testing it.
    const Ref<IBOTooleping> leping = supports<IBOTooleping>(rowItem(row));
    if (!leping)
        throw EAppError(QStringLiteral("Aruande nimekirja rida %1 ei ole tööleping!").arg(row));
    return leping;
}

void THTMLReportEngine::checkMonth() const
{
    // The month comes from the report's settings and may be unset. The handlers call this before
    // they ask a contract for its month, so a missing month gives a message and not an empty
    // report.
    if (CurYear < 1900 || CurYear > 2100 || CurMonth < 1 || CurMonth > 12)
        throw EAppError(QStringLiteral("Aruande kuu on määramata!"));
}

QByteArray THTMLReportEngine::CurrentRowAsPHPArray() const
{
    // Both no query and a query past its last row give the serialized empty array, so the script
    // can always unserialize the answer.
    if (!DataQuery || DataQuery->Eof())
        return QByteArrayLiteral("a:0:{}");
    using T = fb::Statement::FieldType;
    const std::vector<TQueryColumn>& columns = DataQuery->Columns();
    php::Array row;
    for (size_t n = 0; n < columns.size(); ++n) {
        const QVariant& v = DataQuery->Value(DataQuery->CurrentRow(), int(n));
        QByteArray out;
        if (v.isNull()) {
            out = php::null();
        } else {
            switch (columns[n].type) {
            case T::Numeric:
            case T::Float:
            case T::Double: out = php::dbl(v.toDouble()); break;
            case T::Smallint:
            case T::Integer:
            case T::Int64:
                // An integer column with a negative scale holds a decimal number: scale -2 means
                // two decimals. It goes out as a float, so the fraction is kept, and only scale 0
                // or above goes out as an integer.
                out = columns[n].scale < 0 ? php::dbl(v.toDouble()) : php::integer(v.toLongLong());
                break;
            case T::Char:
            case T::Varchar: out = php::str(v.toString()); break;
            // These pictures are Qt's, where MM is the month and mm the minutes. The
            // formatDateTime calls in this engine use mm for the month and nn for the minutes, so
            // a picture cannot be moved from one to the other.
            case T::Timestamp: out = php::str(v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm"))); break;
            case T::Date: out = php::str(v.toDate().toString(QStringLiteral("dd.MM.yyyy"))); break;
            case T::Time: out = php::str(v.toTime().toString(QStringLiteral("HH:mm"))); break;
            case T::Boolean: out = php::boolean(v.toBool()); break;
            default: out = php::null(); break;  // blobs and arrays have no form here
            }
        }
        // Keys are column numbers from 0, not column names, so a template depends on the column
        // order of its query.
        row.add(qint64(n), out);
    }
    return row.text();
}

TPHPValue THTMLReportEngine::rowItemAsArray(qint64 row)
{
    if (!Report)
        return TPHPValue::null();
    switch (Report->GetDataSource()) {
    // The row argument is not used for a query: the answer is the row the cursor stands on, which
    // wexQueryNextRow moves.
    case dsSQL: return TPHPValue::text(CurrentRowAsPHPArray());
    case dsBOL: {
        const Ref<IBOBase> bo = rowItem(row);
        const TBOSerializer form = BOSerializerFor(BOClass);
        // The form is chosen by the report's object class, and a class without one gives the empty
        // array.
        return TPHPValue::text(form ? form(bo.get()) : QByteArrayLiteral("a:0:{}"));
    }
    default: return TPHPValue::null();
    }
}

TPHPValue THTMLReportEngine::rowItem(qint64 row, const QString& prop)
{
    const Ref<IBOBase> bo = rowItem(row);
    // The property text selects one of three answers: empty gives the whole object as an array, a
    // leading "@" calls a method through ExecBOMethod, and anything else is read as a property in
    // text form.
    if (prop.isEmpty()) {
        const TBOSerializer form = BOSerializerFor(BOClass);
        return TPHPValue::text(form ? form(bo.get()) : QByteArrayLiteral("a:0:{}"));
    }
    if (prop.startsWith(u'@'))
        return TPHPValue::text(ExecBOMethod(bo.get(), prop));
    return text(bo->AsString(prop));
}

TPHPValue THTMLReportEngine::reportParamValue(const QString& name, const QString& prop)
{
    const TReportParameter* p = ParamEng ? ParamEng->GetParameterByName(name) : nullptr;
    if (!p) {
        // An empty name with the property "Name" asks for the report's own name. The test runs
        // only when no parameter was found.
        if (name.isEmpty() && prop.compare(QStringLiteral("Name"), Qt::CaseInsensitive) == 0 && Report)
            return text(Report->GetName());
        return TPHPValue::null();
    }
    // Questions about the parameter come before its value is read, so they are answered for every
    // parameter type and also when no value is set. An unknown question gives null.
    if (prop.startsWith(u'?')) {
        if (prop.compare(QStringLiteral("?IsChecked"), Qt::CaseInsensitive) == 0)
            return TPHPValue::boolean(p->GetIsChecked());
        if (prop.compare(QStringLiteral("?IsNULL"), Qt::CaseInsensitive) == 0)
            return TPHPValue::boolean(!p->HasValue());
        return TPHPValue::null();
    }
    switch (p->Andmetyyp) {
    case rptDate:
    case rptMonth: {
        if (!p->HasValue())
            return TPHPValue::null();
        const TDateTime date = fromQDate(p->Value().toDate());
        // For dates the property text is the picture itself: "yyyy" gives just the year, and an
        // empty text gives the full date.
        return text(formatDateTime(prop.isEmpty() ? QStringLiteral("dd.mm.yyyy") : prop, date));
    }
    case rptBO:
    case rptRegBO: {
        const Ref<IBOBase> bo = p->BOValue();
        // A missing object gives an empty text, where the other parameter types answer a missing
        // value with null.
        if (!bo)
            return TPHPValue::text({});
        if (prop.isEmpty())
            return TPHPValue::text(GetBOAsPHPArrayStr(bo.get()));
        if (prop.startsWith(u'@'))
            return TPHPValue::text(ExecBOMethod(bo.get(), prop));
        return text(bo->AsString(prop));
    }
    case rptList:
    case rptEditList:
        if (prop.isEmpty())
            return p->HasValue() ? text(p->Value().toString()) : TPHPValue::null();
        // The position counts from 0 in the choices that GetListValues makes from the parameter's
        // filter. It is -1 when no value is set or when the value is not among the choices.
        if (prop.compare(QStringLiteral("ItemIndex"), Qt::CaseInsensitive) == 0)
            return TPHPValue::integer(p->HasValue() ? GetListValues(p->Filter).indexOf(p->Value().toString()) : -1);
        return TPHPValue::null();
    default:
        if (!p->HasValue())
            return TPHPValue::null();
        switch (p->Value().typeId()) {
        case QMetaType::Bool: return TPHPValue::boolean(p->Value().toBool());
        case QMetaType::Int:
        case QMetaType::LongLong: return TPHPValue::integer(p->Value().toLongLong());
        default: return text(p->Value().toString());
        }
    }
}

TPHPValue THTMLReportEngine::tlItem(qint64 row, qint64 itm)
{
    const Ref<IBOTooleping> l = rowContract(row);
    // Items 7 and 8 give null for a missing register entry, while 5 and 6 give an empty text; a
    // template can tell the two apart.
    const auto name = [](IBORegister* r) { return r ? text(r->GetName()) : TPHPValue::null(); };
    const Ref<IBOTooline> t = l->GetTooline();
    switch (itm) {
    case 0: return text(t ? t->GetTaisNimi() : QString());
    case 1: return text(t ? t->GetEesnimi() : QString());
    case 2: return text(t ? t->GetPerenimi() : QString());
    case 3: return text(t ? t->GetExternID() : QString());
    case 4: return text(t ? t->GetIsikukood() : QString());
    case 5: return text(l->GetAmet() ? l->GetAmet()->GetName() : QString());
    case 6: return text(l->GetAllyksys() ? l->GetAllyksys()->GetName() : QString());
    case 7: return name(l->GetOsakond().get());
    case 8: return name(l->GetProjekt().get());
    case 9: return TPHPValue::text(fixed2(l->GetKoormus()));
    case 10: return text(dateText(l->GetAlates()));
    // An open end date is sent as null and not as a formatted zero date; item 18 does the same.
    case 11: return isEmptyDate(l->GetKuni()) ? TPHPValue::null() : text(dateText(l->GetKuni()));
    case 12: return text(MakeMinsToTimeStr(l->GetNormpaevaH()));
    case 13: return TPHPValue::text(fixed2(l->GetTariif()));
    case 14: return TPHPValue::integer(l->GetYleHPeriood());
    case 15: return TPHPValue::integer(l->GetYleHPerAlgKuu());
    case 16: return TPHPValue::integer(int(l->GetNormHLiik()));
    case 17: return text(dateText(l->GetLepingAlates()));
    case 18: return isEmptyDate(l->GetLepingKuni()) ? TPHPValue::null() : text(dateText(l->GetLepingKuni()));
    case 20: return text(l->GetLepinguNr());
    default: return TPHPValue::null();
    }
}

TPHPValue THTMLReportEngine::graafikuReaSumma(qint64 row, qint64 itm)
{
    const Ref<IBOTooleping> l = rowContract(row);
    // Tested before checkMonth, so an item number without an answer gives null even while the
    // report has no month.
    if (itm < 0 || itm > 15 || itm == 8)
        return TPHPValue::null();
    checkMonth();
    const Ref<IKuuGraafikTooleping> g = l->GetGraafik(CurYear, CurMonth);
    if (!g)
        return TPHPValue::null();
    // The regime comes from the month's schedule itself, so it is answered before the period
    // totals are fetched and does not depend on them.
    if (itm == 15) {
        const Ref<IBOTyypgraafik> reziim = g->GetReziim();
        return text(reziim ? reziim->Description() : QString());
    }
    const Ref<IYHPSummad> s = g->GetYHPSummad();
    if (!s)
        return TPHPValue::null();
    // The totals cover a whole overtime period of several months, and k is the place of the
    // report's month in it. The month getters below take k; item 6 takes none, because it is the
    // balance of the whole period.
    const int k = s->GetKuuIndex(CurYear, CurMonth);
    const auto mins = [this](qint32 m) { return text(MakeMinsToTimeStr(m)); };
    // Day counts go out as text, as the other sums do, and not as PHP integers.
    const auto days = [](qint32 n) { return TPHPValue::text(QByteArray::number(n)); };
    switch (itm) {
    case 0: return mins(s->GetKuuTootunnid(k)->GetPaeva());
    case 1: return mins(s->GetKuuTootunnid(k)->GetOhtu());
    case 2: return mins(s->GetKuuTootunnid(k)->GetOised());
    case 3: return mins(s->GetKuuTootunnid(k)->GetKokku());
    case 4: return mins(s->GetKuuNormtunnid(k));
    case 5: return mins(s->GetKuuYletunnid(k)->GetSaldo());
    case 6: return mins(s->GetPerioodiYletunnid()->GetSaldo());
    case 7: return mins(s->GetKuuTooluusiTunnid(k));
    case 9: {
        // Holiday hours and extra pay may be absent; they then count as zero and the cell still
        // gets a value.
        const Ref<IPOOSummad> pyhad = s->GetKuuPyhadeTunnid(k, {});
        return mins(pyhad ? pyhad->GetKokku() : 0);
    }
    case 10: return days(s->GetPaeviTool(k));
    case 11: return days(s->GetPaeviHaige(k));
    case 12: return days(s->GetPaeviPuhkusel(k));
    case 13: {
        const Ref<ILepinguKuuLisatasud> lisatasud = s->GetKuuLisatasud(k);
        return TPHPValue::text(fixed2(lisatasud ? lisatasud->GetSumma() : Currency{}));
    }
    case 14: return days(s->GetPaeviLahetuses(k));
    default: return TPHPValue::null();
    }
}

TPHPValue THTMLReportEngine::graafikuPaev(qint64 row, qint64 paev)
{
    const Ref<IBOTooleping> l = rowContract(row);
    checkMonth();
    // The length of the month decides: in April, day 31 raises the error. The test also keeps the
    // later casts to int and quint16 in range.
    if (paev < 1 || paev > daysInMonth(CurYear, CurMonth))
        throw EAppError(QStringLiteral("Kuus %1.%2 ei ole päeva %3!").arg(CurMonth).arg(CurYear).arg(paev));
    const TDateTime date = encodeDate(CurYear, CurMonth, int(paev));
    // A day outside the contract gets its own mark before the cell kind is looked at, so it looks
    // the same in every kind of report.
    if (!l->LepingKehtib(date))
        return text(TLEiKehtiTunnus);
    if (CellTxt > 7)
        return TPHPValue::null();
    const Ref<IKuuGraafikTooleping> g = l->GetGraafik(CurYear, CurMonth);
    const quint16 day = quint16(paev);
    const Ref<IBOList> items = g ? g->GetGraafik(day) : Ref<IBOList>();
    const int count = items ? items->GetCount() : 0;
    QString cell;
    switch (CellTxt) {
    case 0:
    case 1:
    case 2: {
        QStringList parts;
        // Items are listed from last to first: a day holding A and then B reads "B, A".
        for (int i = count - 1; i >= 0; --i) {
            const Ref<IBOVahetus> v = shiftOf(items->GetItem(i).get());
            if (!v)
                continue;
            if (CellTxt == 0)
                parts << v->Description();
            else if (CellTxt == 1)
                parts << v->GetTahis();
            else
                parts << (v->GetLiik() ? v->GetLiik()->GetTahis() : QString());
        }
        cell = parts.join(QStringLiteral(", "));
        break;
    }
    case 3:
    case 4: {
        // Kinds 3 and 4 differ only in the flag passed on here.
        const qint32 minutes = g ? g->GetPaevaTootunnid(day, CellTxt == 4, nullptr) : 0;
        if (minutes != 0) {
            cell = MakeMinsToTimeStr(minutes);
        } else if (count > 0) {
            // Zero hours still show something when the first item is a system shift, whose sign
            // then stands in the cell. An ordinary shift with zero minutes leaves it blank.
            const Ref<IBOVahetus> v = shiftOf(items->GetItem(0).get());
            if (v && v->GetSysteemne())
                cell = v->GetTahis();
        }
        break;
    }
    case 5:
        if (count > 0)
            cell = QString::number(count);
        break;
    case 6: {
        // The day's extra pays with two decimals (not scaled up as a thousandfold number).
        const Ref<ILepinguKuuLisatasud> lisatasud = l->GetKuuLisatasud(CurYear, CurMonth);
        // Returns directly, so a day without extra pay reads "0.00" and does not become the blank
        // at the end of the method.
        return TPHPValue::text(fixed2(lisatasud ? lisatasud->PaevaSumma(nullptr, date) : Currency{}));
    }
    case 7: {
        // Flag_1 chooses between the whole shift on its starting day and the split at midnight.
        // Only the split form needs the day before, so its items are fetched just in that branch.
        if (Flag_1) {
            cell = KellaajadSamalPaeval(items.get(), Variables);
        } else {
            const Ref<IBOList> previous = g ? g->GetGraafik(quint16(day - 1)) : Ref<IBOList>();
            cell = KellaajadOigelPaeval(previous.get(), items.get(), Variables);
        }
        break;
    }
    default: break;
    }
    return cell.isEmpty() ? TPHPValue::text(Blank) : text(cell);
}

TPHPValue THTMLReportEngine::variable(qint64 id)
{
    // -1 lies outside the index range of Variables and asks for the names of the connected users,
    // joined by commas. Without the service the text is empty.
    if (id == -1) {
        QStringList names;
        if (OPFService)
            OPFService->GetConnectedUsers(names);
        return text(names.join(u','));
    }
    if (id < 0 || id >= Variables.size())
        return TPHPValue::null();
    return text(Variables[int(id)]);
}

QByteArray THTMLReportEngine::ExecBOMethod(IBOBase* bo, const QString& callText)
{
    // The arguments are kept in a member, so those of an earlier call are cleared before anything
    // is parsed.
    m_methodArgs.clear();
    QString method;
    const qsizetype colon = callText.indexOf(u':');
    if (colon >= 0) {
        // In "@PerYHData:2024,5" the colon is at index 10, so mid(1, 9) takes "PerYHData", and the
        // rest splits into "2024" and "5". The argument text is cut at 100 characters before it is
        // split.
        method = callText.mid(1, colon - 1);
        m_methodArgs = callText.mid(colon + 1).left(100).split(u',');
    } else {
        // Without arguments the name loses its last character as well: no method answers then.
        method = callText.mid(1, callText.size() - 2);
    }
    const Ref<IBOTooleping> l = supports<IBOTooleping>(bo);
    // The methods answered here belong to contracts and take a year and a month first. Another
    // object type or fewer than two arguments gives an empty text and no error, as do an
    // unreadable month and an unknown method name.
    if (!l || m_methodArgs.size() < 2)
        return {};
    bool okYear = false, okMonth = false;
    const int year = m_methodArgs[0].trimmed().toInt(&okYear);
    const int month = m_methodArgs[1].trimmed().toInt(&okMonth);
    if (!okYear || !okMonth || year < 1900 || year > 2100 || month < 1 || month > 12)
        return {};
    // The casts to quint16 lose nothing, because the range test above has already limited both
    // numbers.
    const Ref<IKuuGraafikTooleping> g = l->GetGraafik(quint16(year), quint16(month));
    if (!g)
        return {};
    if (method.compare(QStringLiteral("NormH"), Qt::CaseInsensitive) == 0)
        return QByteArray::number(g->GetKuuNormtooaeg());
    if (method.compare(QStringLiteral("PerYHLKuu"), Qt::CaseInsensitive) == 0)
        return g->GetOnYleHPerioodiLoppkuu() ? "1" : "0";
    if (method.compare(QStringLiteral("PerYHData"), Qt::CaseInsensitive) == 0) {
        const Ref<IYHPSummad> s = g->GetYHPSummad();
        if (!s)
            return {};
        const int p = s->GetPerioodiPikkus();
        int startYear = 0, startMonth = 0, startDay = 0;
        decodeDate(g->GetYleHPerioodiAlgkuu(), startYear, startMonth, startDay);
        // The array has three parts in a fixed order: a head with the period length, start year
        // and start month, then one entry per month, then the period totals. A period of 4 months
        // gives 1 + 4 + 1 = 6 entries. Templates read the values by position, so a new value
        // belongs at the end of its entry.
        php::Array data;
        data.append(php::Array{php::integer(p), php::integer(startYear), php::integer(startMonth)}.text());
        for (int k = 0; k < p; ++k) {
            const Ref<IPerYleHPOOSummad> yle = s->GetKuuYletunnid(k);
            const Ref<IPOOSummad> too = s->GetKuuTootunnid(k);
            const Ref<IPOOSummad> pyhad = s->GetKuuPyhadeTunnid(k, {});
            const Ref<ILepinguKuuLisatasud> lisatasud = s->GetKuuLisatasud(k);
            php::Array kuu;
            // Each month has 17 values, sent as plain numbers and not in the user's time style, so
            // the script can calculate with them. Missing extra pay or holiday hours are written
            // as zeros, which keeps the later positions in place.
            kuu.append(php::integer(yle->GetKokku()))
                .append(php::integer(yle->GetPaeva()))
                .append(php::integer(yle->GetOhtu()))
                .append(php::integer(yle->GetOised()))
                .append(php::integer(s->GetKuuNormtunnid(k)))
                .append(php::integer(yle->GetPuudu()))
                .append(php::integer(too->GetPaeva()))
                .append(php::integer(too->GetOhtu()))
                .append(php::integer(too->GetOised()))
                .append(php::integer(s->GetKuuTooluusiTunnid(k)))
                .append(php::integer(s->GetPaeviPuhkusel(k)))
                .append(php::integer(s->GetPaeviHaige(k)))
                .append(php::integer(s->GetPaeviLahetuses(k)))
                .append(php::money(lisatasud ? lisatasud->GetSumma() : Currency{}))
                .append(php::integer(pyhad ? pyhad->GetPaeva() : 0))
                .append(php::integer(pyhad ? pyhad->GetOhtu() : 0))
                .append(php::integer(pyhad ? pyhad->GetOised() : 0));
            data.append(kuu.text());
        }
        const Ref<IPerYleHPOOSummad> per = s->GetPerioodiYletunnid();
        data.append(php::Array{php::integer(per->GetKokku()), php::integer(per->GetPaeva()), php::integer(per->GetOhtu()),
                               php::integer(per->GetOised()), php::integer(per->GetNorm()), php::integer(per->GetPuudu()),
                               php::str(formatDateTime(QStringLiteral("dd.mm.yyyy hh:nn"), per->GetZeroDT()))}
                        .text());
        return data.text();
    }
    return {};
}

void THTMLReportEngine::PrintPreview()
{
    // Emptied first, so after a failed or cancelled run no earlier page is taken for the new one.
    ProducedFile.clear();
    if (Progressor && Report->GetDataSource() == dsSQL)
        Progressor->Setup(int(std::min<qsizetype>(m_rowCount, INT_MAX)));

    const Ref<IBOSysRepItem> item = Report->GetItemByName(Template);
    if (!item)
        throw EAppError(QStringLiteral("Ei leia aruande mustandit \"%1\"").arg(Template));

    // The template and its package's files in a folder of this run alone, the only one it may open.
    removeStaleRunFolders(TempDir);
    // The folder name is joined without a slash, so TempDir has to end with one. mkdtemp needs the
    // six X at the very end and replaces them in place, hence the writable buffer with its own
    // closing zero.
    const QByteArray pattern = QFile::encodeName(TempDir) + RunFolderPrefix + "XXXXXX";
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        throw EAppError(QStringLiteral("Aruande töökausta ei õnnestunud luua kausta \"%1\"!").arg(TempDir));
    // From here on every return and exception removes the folder. The lock is taken right after
    // creation, so that removeStaleRunFolders in another process leaves the folder alone.
    FolderGuard folder{QFile::decodeName(buffer.data()), lockedFolder(buffer.data(), LOCK_EX)};
    QString script;
    const Ref<IBOList> items = Report->GetItems();
    for (int i = 0; items && i < items->GetCount(); ++i) {
        const Ref<IBOSysRepItem> file = supports<IBOSysRepItem>(items->GetItem(i));
        const QString name = file ? file->GetName() : QString();
        // Item names come from the package: a path in one stays inside the run folder.
        if (name.isEmpty() || name.contains(u'/') || name == QStringLiteral(".") || name == QStringLiteral(".."))
            continue;
        QFile out(folder.path + u'/' + name);
        // A short write, as on a full disk, counts as a failure just as a file that does not open.
        // The file is closed at the end of each pass, so all of them are complete before the
        // script starts.
        if (!out.open(QIODevice::WriteOnly) || out.write(file->GetData()) != file->GetData().size())
            throw EAppError(QStringLiteral("Aruande faili \"%1\" ei õnnestunud kirjutada!").arg(name));
        // Compared by object and not by name, so the script is the very item that GetItemByName
        // found, even if another item has the same name.
        if (file.get() == item.get())
            script = out.fileName();
    }
    if (script.isEmpty()) {
        // A template whose name is no file name runs under a name of its own.
        QFile out(folder.path + QStringLiteral("/template.php"));
        if (!out.open(QIODevice::WriteOnly) || out.write(item->GetData()) != item->GetData().size())
            throw EAppError(QStringLiteral("Aruande mustandit ei õnnestunud kirjutada!"));
        script = out.fileName();
    }

    // The callbacks read from the cache: the employees' versions (a row's columns come a block at a time,
    // the contract's whole period among them), one set load of the month for the whole list, and the
    // contracts' attributes of their text forms, each in a fixed number of statements.
    std::unique_ptr<TContractAttributeNames> attributes;
    if (DataList && DataList->IsListOf(IBOTooleping::iid())) {
        LaeLepinguteVersioonid(DataList.get(), true);
        // Months the program holds already show what other workstations saved since they were read.
        if (CurYear >= 1900 && CurYear <= 2100 && CurMonth >= 1 && CurMonth <= 12)
            LaeLepinguteKuuGraafikudUuesti(DataList.get(), CurYear, CurMonth);
        attributes = std::make_unique<TContractAttributeNames>(DataList.get());
    }

    const TIniFile ini(ReportRunHost().IniFileName());
    const int maxSeconds = ini.ReadInteger(Reporting, QStringLiteral("PHPMaxExecutionTime"), 300);
    // A 64-bit factor, so the limits are multiplied in 64 bits: 4096 MB is 4294967296 bytes, which
    // no int can hold. The lower bounds below replace a zero or negative setting, so -5 for the
    // output becomes 1 MB.
    const qint64 MB = 1024 * 1024;
    TPHPRuntime::Run run;
    run.script = script;
    run.folder = folder.path;
    run.seconds = std::max(0, maxSeconds);
    run.outputLimit = qsizetype(std::max(1, ini.ReadInteger(Reporting, QStringLiteral("HTMLMaxOutputMB"), 200))) * MB;
    run.addressSpace = std::max(64, ini.ReadInteger(Reporting, QStringLiteral("PHPMaxMemoryMB"), 1024)) * MB;
    run.folderLimit = std::max(1, ini.ReadInteger(Reporting, QStringLiteral("HTMLMaxFolderMB"), 200)) * MB;
    // The callbacks capture the engine, and run is a local variable, so they must not be used
    // after this method returns.
    run.call = [this](int fn, const std::vector<TPHPValue>& args) { return Call(fn, args); };
    run.progress = [this](qint64 steps, const std::optional<QByteArray>& info) {
        if (!Progressor)
            return;
        // The message arrives in the script's encoding and is converted for the program. It is
        // optional, so a report of steps alone leaves the shown message unchanged.
        if (info)
            Progressor->SetInfoMsg(fb::fromWin1252(*info));
        if (steps > 0)
            Progressor->JumpIt(int(std::min<qint64>(steps, INT_MAX)));
    };
    run.stop = [this] { return Progressor && Progressor->GetIsCancelled(); };
    // Handles waiting events during the run, so windows are repainted and the user's input
    // arrives. Without an application object there are no events to handle.
    run.idle = [] {
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    };
    TPHPRuntime::Result result;
    try {
        result = TPHPRuntime::Get().Execute(run);
    } catch (const EPHPUnavailable& e) {
        ReportRunHost().ShowError(e.message());
        return;
    }
    switch (result.status) {
    case TPHPRuntime::Ok: break;
    case TPHPRuntime::Failed: {
        // The run folder is no name the user knows: the file's own name stays.
        QString message = result.message;
        // Shortens "/tmp/wexphp-Ab12Cd/list.php" to "list.php" wherever the path occurs in the
        // message.
        throw EAppError(message.replace(folder.path + u'/', QString()));
    }
    case TPHPRuntime::OutputTooLarge: throw EAppError(QStringLiteral("Aruande väljund on liiga suur"));
    case TPHPRuntime::TimedOut:
        throw EAppError(QStringLiteral("Aruande koostamine kestis üle %1 sekundi ja katkestati").arg(maxSeconds));
    case TPHPRuntime::FolderTooLarge:
    case TPHPRuntime::Crashed: throw EAppError(result.message);
    // When checkCancelled returns, the run ends quietly, without a page and without an error of
    // its own.
    case TPHPRuntime::Interrupted:
        checkCancelled();
        return;
    }

    // The page is written under a temporary name of the report folder and takes its name when whole.
    QTemporaryFile temp(TempDir + QStringLiteral(".wexrep-XXXXXX.htm"));
    // The flush brings buffered output to the file before the link makes it visible under its
    // final name.
    if (!temp.open() || temp.write(result.output) != result.output.size() || !temp.flush())
        throw EAppError(QStringLiteral("Aruandefaili ei õnnestunud luua kausta \"%1\"!").arg(TempDir));
    const QString base = ReportBaseName();
    QString path = TempDir + base + QStringLiteral(".htm");
    const QByteArray from = QFile::encodeName(temp.fileName());
    for (int n = 1;; ++n) {
        // link fails with EEXIST when the name is taken, so testing and claiming the name are one
        // step and an existing page is never overwritten. The names tried are base.htm,
        // base_1.htm, base_2.htm and so on.
        if (::link(from.constData(), QFile::encodeName(path).constData()) == 0)
            break;
        // Any error but a taken name ends the search at once. The last name tried is
        // base_1000.htm, in the pass with n = 1001.
        if (errno != EEXIST || n > 1000)
            throw EAppError(QStringLiteral("Aruandefaili \"%1\" ei õnnestunud kirjutada!").arg(path));
        path = TempDir + base + u'_' + QString::number(n) + QStringLiteral(".htm");
    }
    // Set only once the page exists under its final name. The page is registered for deletion
    // before the viewer opens it, so a failure to open does not leave it unregistered.
    ProducedFile = path;
    RegisterTmpFileForDeletion(path);
    ReportRunHost().OpenFile(HTMLViewer, path);
}

void RegisterHTMLReportEngine()
{
    // The manager gets a factory and not an engine, so each call makes a new engine with its own
    // month, variables and method arguments.
    TRepEngManager::SetHTMLEngineFactory([] { return std::make_unique<THTMLReportEngine>(); });
}
