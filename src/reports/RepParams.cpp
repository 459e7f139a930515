/*
 * Turns a report's parameter text into typed parameter objects, holds their values for one run and
 * renders them as SQL text. Constructing the engine reads the names listed in the report's own
 * section, builds one object per name and divides the names between two dialogs. A default written
 * as a SELECT is executed during construction, so creating an engine can reach the database and
 * can throw. The dialog runner is shared by all engines and must be installed before
 * AskUserParams() is called on an engine that has parameters; values and the user's settings
 * belong to one engine.
 */
#include "reports/RepParams.h"

#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "opf/IniFile.h"
#include "opf/OPFGlobal.h"
#include "opf/OPFIntf.h"
#include "opf/ReadOnlyQuery.h"
#include "opf/cBOList.h"
#include "opf/uAppUtils.h"
#include "reports/RepEngine.h"

namespace {

TReportParamEng::TDialogRunner& dialogRunner()
{
    // Being local to the function, the runner is constructed on first use, so SetDialogRunner()
    // works even when called during static initialisation.
    static TReportParamEng::TDialogRunner runner;
    return runner;
}

// Keeps an apostrophe from ending a quoted SQL literal: O'Neil becomes O''Neil.
QString doubledQuotes(QString text) { return text.replace(u'\'', QStringLiteral("''")); }

// "caption@value" items of a list text.
QStringList listItems(const QString& listText)
{
    // Empty items are dropped here, before captions and values are separated, so both lists keep
    // the same length and index: "A@1}{}{B@2" gives two items, not three.
    QStringList items;
    for (const QString& item : listText.split(QStringLiteral("}{")))
        if (!item.isEmpty())
            items << item;
    return items;
}

QDate tenCharDate(const QString& text)
{
    // Text of another length, or ten characters that form no date, gives an invalid date, which
    // the bounds treat as no limit.
    return text.size() == 10 ? QDate::fromString(text, QStringLiteral("yyyy-MM-dd")) : QDate();
}

}  // namespace

QStringList RepParamTypeNames()
{
    // The order must match TRepParamType, because readParameter() casts an index in this list to
    // the enum. A new type has to be added at the same position in both.
    return {QStringLiteral("rptString"),    QStringLiteral("rptInteger"), QStringLiteral("rptDate"),
            QStringLiteral("rptBoolean"),   QStringLiteral("rptTriBool"), QStringLiteral("rptBO"),
            QStringLiteral("rptRegBO"),     QStringLiteral("rptMonth"),   QStringLiteral("rptList"),
            QStringLiteral("rptCheckList"), QStringLiteral("rptEditList"), QStringLiteral("rptConst")};
}

QDate MakeDate(int code, const QDate& today)
{
    // addMonths() shortens the day when the target month has fewer: from 2024-03-31 it gives
    // 2024-02-29, so code 2 is 2024-02-01 and code 3 is 2024-02-29. In January it moves to
    // December of the previous year, which is why the year is taken from lastMonth too.
    const QDate lastMonth = today.addMonths(-1);
    switch (code) {
    case 1: return today;
    case 2: return QDate(lastMonth.year(), lastMonth.month(), 1);
    case 3: return QDate(lastMonth.year(), lastMonth.month(), lastMonth.daysInMonth());
    case 4: return QDate(today.year(), 1, 1);
    case 5: return QDate(today.year(), 12, 31);
    case 6: return QDate(today.year(), today.month(), 1);
    case 7: return QDate(today.year(), today.month(), today.daysInMonth());
    case 8: return QDate(today.year() - 1, 1, 1);
    case 9: return QDate(today.year() - 1, 12, 31);
    default: return {};
    }
}

QDate DefaultDate(const QString& text, const QDate& today)
{
    if (text.size() == 10)
        if (const QDate d = QDate::fromString(text, QStringLiteral("yyyy-MM-dd")); d.isValid())
            return d;
    // Ten characters that are no date also end up here. Text that is no number reads as 0, which
    // is no date code, so the result is an invalid date.
    return MakeDate(text.toInt(), today);
}

QStringList GetListItems(const QString& listText)
{
    QStringList captions;
    // The caption ends at the first "@"; an item without one is all caption.
    for (const QString& item : listItems(listText))
        captions << item.section(u'@', 0, 0);
    return captions;
}

QStringList GetListValues(const QString& listText)
{
    QStringList values;
    for (const QString& item : listItems(listText)) {
        const qsizetype at = item.indexOf(u'@');
        // An item without "@" still adds an empty value, which keeps this list in step with
        // GetListItems(). Later "@" signs belong to the value: "A@1@2" gives "1@2".
        values << (at < 0 ? QString() : item.mid(at + 1));
    }
    return values;
}

QString GetListItemValue(const QString& listText, int index)
{
    const QStringList values = GetListValues(listText);
    return index >= 0 && index < values.size() ? values[index] : QString();
}

// --- a parameter

bool TReportParameter::HasValue() const
{
    if (m_value.isNull() || !m_value.isValid())
        return false;
    // Zero and false count as values; of the texts, only an empty one does not.
    return !(m_value.typeId() == QMetaType::QString && m_value.toString().isEmpty());
}

// Drops the object of an earlier SetBOValue(), so that BOValue() cannot return an object that no
// longer matches the value.
void TReportParameter::SetValue(const QVariant& value)
{
    m_value = value;
    m_bo.reset();
}

// Keeps the object and its ID together: BOValue() returns the first, while the SQL text is made
// from the second. A null object leaves the parameter without a value.
void TReportParameter::SetBOValue(IBOBase* bo)
{
    m_bo = bo;
    m_value = bo ? QVariant(qint64(bo->GetID())) : QVariant();
}

void TReportParameter::ClearValue()
{
    m_value = QVariant();
    m_bo.reset();
}

QString TReportParameter::ValueAsString() const
{
    if (!HasValue())
        return EmptyAct != 0 ? QStringLiteral("NULL") : QString();
    switch (Andmetyyp) {
    case rptDate:
    case rptMonth: return m_value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
    case rptBO:
    case rptRegBO: return QString::number(m_value.toLongLong());
    case rptBoolean: return m_value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    default: return m_value.toString();
    }
}

// With Exp "NAME=':val:'" and the typed text O'Neil, CompiledExp() gives "NAME='O''Neil'". The
// quotes around the value come from the expression, not from here.
QString TReportParameter::ValueAsSQLText() const
{
    if (HasValue() && (Andmetyyp == rptString || Andmetyyp == rptEditList))
        return doubledQuotes(ValueAsString());
    return ValueAsString();
}

// Puts the value in place of ":val:" in Exp: the integer 5 with "QTY>:val:" gives "QTY>5". A
// parameter without a value, unless it is an object, skips its expression and yields the bare word
// NULL or nothing, depending on EmptyAct.
QString TReportParameter::CompiledExp() const
{
    const bool object = Andmetyyp == rptBO || Andmetyyp == rptRegBO;
    // An object left empty still goes through its expression: with EmptyAct it becomes a test for NULL.
    if (!HasValue() && !object)
        return EmptyAct != 0 ? QStringLiteral("NULL") : QString();
    QString value = ValueAsSQLText();
    QString exp = Exp;
    if (object) {
        bool ok = false;
        const qint64 id = value.toLongLong(&ok);
        // Text that is no number, which includes the "NULL" and empty results of ValueAsString(),
        // and an ID of 0 all count as no object chosen. With EmptyAct 0 the whole fragment then
        // disappears.
        if (!ok || id == 0) {
            if (EmptyAct == 0)
                return {};
            value = QStringLiteral("NULL");
        }
        exp.replace(QStringLiteral("_NEQ_"), QStringLiteral(" IS NOT "), Qt::CaseInsensitive);
        exp.replace(QStringLiteral("_EQ_"), QStringLiteral(" IS "), Qt::CaseInsensitive);
    }
    // Every ":val:" is replaced, but inserted text is not searched again, so a value that itself
    // contains ":val:" stays as typed.
    exp.replace(QStringLiteral(":val:"), value, Qt::CaseInsensitive);
    return exp;
}

int TReportParameter::DatePart(int part) const
{
    switch (Andmetyyp) {
    case rptString:
    // Text and list values ignore the requested part: "2024" gives 2024 for year, month and day
    // alike. Text that is no number gives 0, as does a missing value.
    case rptList: return ValueAsString().toInt();
    case rptInteger: return HasValue() ? m_value.toInt() : 0;
    case rptDate:
    case rptMonth: {
        const QDate d = HasValue() ? m_value.toDate() : QDate();
        if (!d.isValid())
            return 0;
        return part == 1 ? d.year() : part == 2 ? d.month() : part == 3 ? d.day() : 0;
    }
    default: return 0;
    }
}

// For February 2023 a filter of "0" gives 2023-02-28, while "30" raises the error. An empty or
// non-numeric filter also reads as 0 and so means the last day.
QDate MonthParamDate(const TReportParameter& p, int year, int month)
{
    const QDate first(year, month, 1);
    const int day = p.Filter.trimmed().toInt();
    const QDate date = day == 0 ? QDate(year, month, first.daysInMonth()) : QDate(year, month, day);
    if (!date.isValid())
        throw EConvertError(QStringLiteral("Vigane kuupäev: %1.%2.%3").arg(day).arg(month).arg(year));
    return date;
}

QString MinLengthMessage(const TReportParameter& p)
{
    return p.Label + QStringLiteral(" pikkus peab olema vähemalt %1 märki!").arg(p.Min);
}

QString RangeMessage(const TReportParameter& p)
{
    // arg() is applied to the literal before the label is joined to it, so a "%1" inside a label
    // is left alone.
    return p.Label + QStringLiteral(" väärtus peab olema vahemikus %1..%2").arg(p.Min).arg(p.Max);
}

QString RequiredMessage(const TReportParameter& p) { return p.Label + QStringLiteral(" peab olema sisestatud!"); }

// --- the engine

void TReportParamEng::SetDialogRunner(TDialogRunner runner) { dialogRunner() = std::move(runner); }

// Errors from reading the parameters leave the constructor, so a caller never holds a partly
// filled engine.
TReportParamEng::TReportParamEng(IBOSysReport* report) : m_report(report)
{
    InitParameters();
}

TReportParamEng::~TReportParamEng() = default;

// The engine owns the parameter, and the pointer is valid only while the engine lives. An index
// outside the list gives null.
TReportParameter* TReportParamEng::GetParameter(int index) const
{
    return index >= 0 && index < GetParamCount() ? m_params[static_cast<size_t>(index)].get() : nullptr;
}

TReportParameter* TReportParamEng::GetParameterByName(const QString& name) const
{
    // Searches backwards so that the later entry wins when the "ask" list names a parameter twice.
    for (auto it = m_params.rbegin(); it != m_params.rend(); ++it)
        if ((*it)->Name.compare(name, Qt::CaseInsensitive) == 0)
            return it->get();
    return nullptr;
}

namespace {

// Reads the "ask" list for both CheckParameterCount() and InitParameters(), so registration and a
// run apply the same limit. Blank entries are skipped before counting: "a,,b" is two names.
QStringList askedNames(const TIniDocument& ini, const QString& section)
{
    QStringList names;
    for (const QString& n : CSVParse(ini.ReadString(section, QStringLiteral("ask"), {})))
        if (!n.isEmpty())
            names << n;
    if (names.size() > TReportParamEng::MaxParameters)
        throw EReportParameterError(
            QStringLiteral("Aruandel \"%1\" on liiga palju parameetreid (%2, lubatud kuni %3)!")
                .arg(section).arg(names.size()).arg(TReportParamEng::MaxParameters));
    return names;
}

}  // namespace

void TReportParamEng::CheckParameterCount(const QByteArray& params, const QString& reportName)
{
    // Only the number of names is tested; the sections of the parameters are not read here.
    askedNames(TIniDocument(QString::fromUtf8(params)), reportName);
}

void TReportParamEng::InitParameters()
{
    const TIniDocument ini(QString::fromUtf8(m_report->GetParams()));
    // The section is looked up by the report's name, so the name in the parameter text must agree
    // with that of the definition, or no parameters are found.
    const QString section = m_report->GetName();
    const QStringList names = askedNames(ini, section);
    // "qpa" names the parameters of the first dialog; without it, all go there. With ask=A,B,C and
    // qpa=a, the first dialog gets A and the second B and C. Names in "qpa" that "ask" lacks have
    // no effect.
    QStringList first = SplitCommaText(ini.ReadString(section, QStringLiteral("qpa"), {}));
    for (const QString& name : names)
        m_params.push_back(readParameter(ini, name));
    for (const QString& name : names) {
        const bool inFirst = first.isEmpty()
                          || std::any_of(first.begin(), first.end(),
                                         [&](const QString& f) { return f.compare(name, Qt::CaseInsensitive) == 0; });
        (inFirst ? m_first : m_second) << name;
    }
}

// Builds one parameter from the section that bears its name. The common keys come first, then a
// SELECT default is resolved, and last come the keys whose meaning depends on the type.
std::unique_ptr<TReportParameter> TReportParamEng::readParameter(const TIniDocument& ini, const QString& name)
{
    auto p = std::make_unique<TReportParameter>();
    p->Name = name;
    const QString typeText = ini.ReadString(name, QStringLiteral("type"), QStringLiteral("rptString"));
    const QStringList types = RepParamTypeNames();
    int type = -1;
    for (int i = 0; i < types.size(); ++i)
        if (types[i].compare(typeText.trimmed(), Qt::CaseInsensitive) == 0)
            type = i;
    if (type < 0)
        throw EReportParameterError(QStringLiteral("Tundmatu parameetri tüüp: \"%1\"").arg(typeText));
    p->Andmetyyp = TRepParamType(type);
    const QString labTyp = ini.ReadString(name, QStringLiteral("labtyp"), QStringLiteral("ltSimple")).trimmed();
    p->LabelKind = labTyp.compare(QStringLiteral("ltCheck"), Qt::CaseInsensitive) == 0   ? ltCheck
                 : labTyp.compare(QStringLiteral("ltRadio"), Qt::CaseInsensitive) == 0 ? ltRadio
                                                                                       : ltSimple;
    // A boolean ignores "labtyp", so GetIsChecked() is true for it whatever "labchk" says.
    if (p->Andmetyyp == rptBoolean)
        p->LabelKind = ltSimple;
    p->Label = ini.ReadString(name, QStringLiteral("label"), name);
    p->Hint = ini.ReadString(name, QStringLiteral("hint"), {});
    p->Default = ini.ReadString(name, QStringLiteral("default"), {});
    p->Required = ini.ReadBool(name, QStringLiteral("required"), true);
    p->LabChk = ini.ReadBool(name, QStringLiteral("labchk"), true);
    p->Exp = ini.ReadString(name, QStringLiteral("exp"), QStringLiteral(":val:"));
    p->EmptyAct = ini.ReadInteger(name, QStringLiteral("emptyact"), 0);
    // A dialog may read the filter of any parameter (a date's "0" asks for the month's last day).
    p->Filter = ini.ReadString(name, QStringLiteral("filter"), {});
    if (p->Andmetyyp == rptTriBool)
        throw EReportParameterError(QStringLiteral("Parameetritüübi parsimine implementeerimata! rptTriBool : ") + p->Label);
    // The default must begin with SELECT and a space, in any letter case; other text is kept
    // literally.
    if (p->Default.startsWith(QStringLiteral("SELECT "), Qt::CaseInsensitive)) {
        // Like the report's own query: it cannot change data, and it runs under a progress dialog that
        // can cancel it.
        const QString reportName = m_report->GetName();
        TReadOnlyQuery query(AttachReportReader(reportName));
        query.SetSQL(p->Default);
        query.SetLimits({1000, qint64(16) * 1024 * 1024});
        // The lambda sets this by reference and it is tested right after the call, so
        // RunWithProgress() must have finished the work when it returns. If it stays false, the
        // engine is not created.
        bool opened = false;
        ReportRunHost().RunWithProgress(reportName, [&](IProgressor& progressor) {
            opened = OpenReportQuery(query, reportName, &progressor);
        });
        if (!opened)
            throw EAppError(QStringLiteral("Aruande \"%1\" parameetri \"%2\" vaikeväärtuse päring katkestati!").arg(reportName, name));
        if (query.RowCount() > 0 && !query.Columns().empty() && !query.Value(0, 0).isNull()) {
            // Only the first column of the first row is used.
            const QVariant v = query.Value(0, 0);
            // Dates and timestamps become the "yyyy-mm-dd" text a date default is read from.
            p->Default = v.typeId() == QMetaType::QDate       ? v.toDate().toString(QStringLiteral("yyyy-MM-dd"))
                       : v.typeId() == QMetaType::QDateTime ? v.toDateTime().date().toString(QStringLiteral("yyyy-MM-dd"))
                                                              : v.toString();
        }
    }
    switch (p->Andmetyyp) {
    case rptString:
    case rptInteger:
        p->Max = ini.ReadInteger(name, QStringLiteral("max"), 0);
        p->Min = ini.ReadInteger(name, QStringLiteral("min"), 0);
        // Both bounds are 0 when absent, so min=5 without a max is refused: a positive min needs a
        // max as well.
        if (p->Max < p->Min)
            throw EReportParameterError(QStringLiteral("Maksimaalne väärtus ei saa olla väiksem kui minimaalne! ") + p->Label);
        break;
    case rptDate:
        p->MaxDate = tenCharDate(ini.ReadString(name, QStringLiteral("max"), {}));
        p->MinDate = tenCharDate(ini.ReadString(name, QStringLiteral("min"), {}));
        break;
    case rptMonth: {
        const QDate max = tenCharDate(ini.ReadString(name, QStringLiteral("max"), {}));
        const QDate min = tenCharDate(ini.ReadString(name, QStringLiteral("min"), {}));
        // Bounds are widened to whole months, so the day chosen by the filter cannot push an
        // allowed month outside them: max 2024-02-10 becomes 2024-02-29, and min 2024-01-15
        // becomes 2024-01-01.
        if (max.isValid())
            p->MaxDate = QDate(max.year(), max.month(), max.daysInMonth());
        if (min.isValid())
            p->MinDate = QDate(min.year(), min.month(), 1);
        // Read again because a month needs another fallback: an empty filter would make
        // MonthParamDate() choose the last day, while "1" chooses the first.
        p->Filter = ini.ReadString(name, QStringLiteral("filter"), QStringLiteral("1"));
        break;
    }
    case rptBO:
    case rptRegBO: {
        const QString cls = ini.ReadString(name, QStringLiteral("class"), {});
        p->BOClass = QUuid::fromString(cls.trimmed());
        // Text that is no GUID parses to a null one, so the mistake is reported while reading
        // instead of when an object is picked.
        if (p->BOClass.isNull())
            throw EReportParameterError(
                QStringLiteral("Parameetri \"%1\" objektiklass \"%2\" ei ole GUID!").arg(p->Label, cls));
        p->Filter = ini.ReadString(name, QStringLiteral("filter"), {});
        break;
    }
    case rptCheckList:
        p->Min = ini.ReadInteger(name, QStringLiteral("min"), 3);
        p->Filter = ini.ReadString(name, QStringLiteral("filter"), {});
        break;
    case rptList:
    case rptEditList: p->Filter = ini.ReadString(name, QStringLiteral("filter"), {}); break;
    default: break;
    }
    return p;
}

bool TReportParamEng::AskUserParams()
{
    // Comes before the runner test, so a report without parameters runs even where no dialog is
    // installed.
    if (m_params.empty())
        return true;
    if (!dialogRunner())
        throw EAppError(QStringLiteral("Aruande parameetrite dialoog puudub!"));
    // Cancelling the first dialog means the second is not shown. Cancelling the second also
    // returns false, and nothing here clears the values already set.
    if (!dialogRunner()(*this, m_first))
        return false;
    if (!m_second.isEmpty())
        return dialogRunner()(*this, m_second);
    return true;
}

Ref<IBOUsersReportParams> TReportParamEng::GetUsersSetup()
{
    if (m_usersSetup)
        return m_usersSetup;
    // Without a logged-in user the settings are looked up, and created, under user ID 0.
    const TBOID user = CurrentSysUser ? CurrentSysUser->GetID() : 0;
    const TBOID report = m_report->GetSysID();
    Ref<TBaseBOList> found = makeRef<TBaseBOList>(IBOUsersReportParams::iid(), false);
    found->Load(QStringLiteral("(UserID=%1)AND(Report=%2)").arg(user).arg(report), {});
    // Only a single match is taken. Otherwise a new object gets the user and report IDs that the
    // filter above searches by, so that it can be found again once stored. It is not saved here.
    if (found->GetCount() == 1) {
        m_usersSetup = supports<IBOUsersReportParams>(found->GetItem(0));
    } else {
        m_usersSetup = supports<IBOUsersReportParams>(OPFService->CreateNewBO(IBOUsersReportParams::iid()));
        m_usersSetup->SetUserID(user);
        m_usersSetup->SetReport(report);
    }
    return m_usersSetup;
}
