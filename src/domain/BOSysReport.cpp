/*
 * Implements stored report definitions: categories, a report header, the full report with its
 * streams and items, and one user's parameters for a report. A report reads its items on first use
 * and makes itself their owner, while an item loaded on its own looks its owner up by ID.
 * Validation collects errors in one shared list, and a report adds those of the items it holds. A
 * user's values are edited in a parsed document and reach the stored stream only when the object
 * is saved.
 */
#include "domain/BOSysReport.h"

#include "opf/OPFFilterBuilder.h"
#include "opf/OPFGlobal.h"
#include "opf/RegisterNameLength.h"
#include "opf/cBOList.h"

QStringList ReportEngineNames()
{
    return {QStringLiteral("reUnknown"), QStringLiteral("rePDF"), QStringLiteral("reHTML")};
}

QStringList RepDataSourceNames()
{
    return {QStringLiteral("dsSQL"), QStringLiteral("dsBOL"), QStringLiteral("dsPar")};
}

// --- base

const BOClassInfo& TBaseReportObject::staticClass()
{
    // No property is added and no factory given: this class is only the common parent for the
    // tables of categories, reports and items.
    static const BOClassInfo info{QStringLiteral("TBaseReportObject"), &TBORegister::staticClass(),
                                  PropertyTable(&TBORegister::staticClass().properties, {}), {}};
    return info;
}

TBOID TBaseReportObject::GetSysID()
{
    // While id() is 0 the separately kept m_sysID answers: with id() 0 and m_sysID 7 the result is
    // 7. Once id() is set, m_sysID no longer matters.
    return id() != 0 ? id() : m_sysID;
}

bool TBaseReportObject::IsValid(IBOErrorList* errors)
{
    TBORegister::IsValid(errors);
    CheckRegisterNameLength(*this, errors);
    return errors->GetCount() == 0;
}

// --- category

const BOClassInfo& TBOSysRepCategory::staticClass()
{
    static const BOClassInfo info{QStringLiteral("TBOSysRepCategory"), &TBaseReportObject::staticClass(),
                                  PropertyTable(&TBaseReportObject::staticClass().properties, {}),
                                  boFactory<TBOSysRepCategory>()};
    return info;
}

Ref<IBOList> TBOSysRepCategory::GetReports()
{
    // Each call reads a new list, sorted by name, so nothing done to a list returned earlier shows
    // up here. For a category with ID 5 the filter is "[Category] = 5".
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOSysReport::iid(), true);
    list->Load(QStringLiteral("[Category] = ") + QString::number(GetSysID()), QStringLiteral("[Name]"));
    return asList(list);
}

// --- definition header

const BOClassInfo& TBOSysReportBase::staticClass()
{
    using C = TBOSysReportBase;
    // The streams are published by TBOSysReport only, so an object of this class carries just the
    // header.
    static const BOClassInfo info{
        QStringLiteral("TBOSysReportBase"), &TBaseReportObject::staticClass(),
        PropertyTable(&TBaseReportObject::staticClass().properties, {
            prop::reference("Category", &C::GetCategory, &C::SetCategory),
            prop::string("ReqExeVer", &C::GetReqExeVer, &C::SetReqExeVer),
            prop::integer("ReqDBVer", &C::GetReqDBVer, &C::SetReqDBVer),
            prop::integer("RepVersion", &C::GetRepVersion, &C::SetRepVersion),
            prop::enumeration("Engine", QStringLiteral("TReportEngine"), ReportEngineNames(), &C::GetReportEngine,
                              &C::SetReportEngine),
            prop::enumeration("DataSource", QStringLiteral("TRepDataSource"), RepDataSourceNames(), &C::GetDataSource,
                              &C::SetDataSource),
        }),
        boFactory<TBOSysReportBase>()};
    return info;
}

void TBOSysReportBase::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_dataSource = dsSQL;
    m_category.reset();
    m_engine = reUnknown;
    m_repVersion = -1;
    m_reqDBVer = -1;
    m_reqExeVer.clear();
}

bool TBOSysReportBase::IsValid(IBOErrorList* errors)
{
    // The base's return value can be ignored because its errors stay in the list counted at the
    // end. A header that was just emptied adds four errors here, one for each check.
    TBaseReportObject::IsValid(errors);
    if (GetReportEngine() == reUnknown)
        errors->Add(CreateErrInf(QStringLiteral("Engine"), bekRequired));
    if (GetReqExeVer().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("ReqExeVer"), bekRequired));
    // Only the not-set marker -1 is refused, so 0 passes as a required database version, whereas
    // RepVersion has to be at least 1.
    if (GetReqDBVer() == -1)
        errors->Add(CreateErrInf(QStringLiteral("ReqDBVer"), bekRequired));
    if (GetRepVersion() < 1)
        errors->Add(CreateErrInf(QStringLiteral("RepVersion"), bekRequired));
    return errors->GetCount() == 0;
}

// --- full definition

const BOClassInfo& TBOSysReport::staticClass()
{
    using C = TBOSysReport;
    // Roles and items are not in this table, so code that walks the properties does not meet them.
    static const BOClassInfo info{
        QStringLiteral("TBOSysReport"), &TBOSysReportBase::staticClass(),
        PropertyTable(&TBOSysReportBase::staticClass().properties, {
            prop::stream("Params", &C::GetParams, &C::SetParams),
            prop::stream("Query", &C::GetQuery, &C::SetQuery),
            prop::stream("VarMap", &C::GetVarMap, &C::SetVarMap),
        }),
        boFactory<TBOSysReport>()};
    return info;
}

void TBOSysReport::DoSetEmpty()
{
    TBOSysReportBase::DoSetEmpty();
    m_query.clear();
    m_params.clear();
    m_varMap.clear();
    m_roles.clear();
    // Null means "not read yet", which differs from an empty list: the next GetItems builds the
    // list again.
    m_items.reset();
}

void TBOSysReport::DoRefresh()
{
    // Items added but not yet saved are dropped too; the next GetItems reads the stored ones
    // again.
    m_items.reset();
}

// Items are checked only if they are already in memory: m_items is read directly, not through
// GetItems, so validating does not load them. Their errors go into the report's own list, and one
// bad item makes the whole report invalid.
bool TBOSysReport::IsValid(IBOErrorList* errors)
{
    TBOSysReportBase::IsValid(errors);
    if (GetRoles().empty())
        errors->Add(CreateErrInf(QStringLiteral("Roles"), bekRequired));
    // The items are written with the report: a bad one stops the save before anything is written.
    if (m_items)
        for (int i = 0; i < m_items->GetCount(); ++i)
            if (const Ref<IBOBase> item = m_items->GetItem(i))
                item->IsValid(errors);
    return errors->GetCount() == 0;
}

Ref<IBOList> TBOSysReport::GetItems()
{
    BeforeGetProperty();
    if (!m_items) {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOSysRepItem::iid(), true);
        // With id() 0 there is nothing stored to read, and the list starts empty. For report 12
        // the filter is "Report=12".
        if (id() != 0)
            list->Load(QStringLiteral("Report=") + QString::number(id()), QStringLiteral("UID"));
        // Stored before the owners are set, so a call back into GetItems during the loop would
        // find this list and not start a second load.
        m_items = asList(list);
        // The items read here belong to this report.
        for (int i = 0; i < m_items->GetCount(); ++i)
            if (const auto item = m_items->itemAs<IBOSysRepItem>(i))
                if (auto* own = dynamic_cast<TBOSysRepItem*>(item.get()))
                    own->SetReport(this);
    }
    return m_items;
}

Ref<IBOSysRepItem> TBOSysReport::GetItem(int index)
{
    return GetItems()->itemAs<IBOSysRepItem>(index);
}

Ref<IBOSysRepItem> TBOSysReport::GetItemByName(const QString& name)
{
    // Names are compared without regard to case, and the first match in list order wins. The
    // result is null when nothing matches, so callers must test it.
    const Ref<IBOList> items = GetItems();
    for (int i = 0; i < items->GetCount(); ++i)
        if (const auto item = items->itemAs<IBOSysRepItem>(i); item && item->GetName().compare(name, Qt::CaseInsensitive) == 0)
            return item;
    return {};
}

void TBOSysReport::AddItem(IBOSysRepItem* item)
{
    if (!item)
        throw EBOError(QStringLiteral("BO peab olema määratud!"));
    // Going through GetItems loads the stored items first. A list started with the new item alone
    // would hide them, since a list that is not null is never loaded again.
    const Ref<IBOList> items = GetItems();
    supports<IEditableBOList>(items.get())->Add(item);
    item->SetReport(this);
    // The change hook runs on the report, because its items are written together with it.
    AfterSetProperty();
}

void TBOSysReport::ClearItems()
{
    BeforeSetProperty();
    // A new empty list, not null: after a reset to null the next GetItems would bring the stored
    // items back.
    m_items = asList(makeRef<TBaseBOList>(IBOSysRepItem::iid(), true));
    AfterSetProperty();
}

// --- item

const BOClassInfo& TBOSysRepItem::staticClass()
{
    using C = TBOSysRepItem;
    static const BOClassInfo info{
        QStringLiteral("TBOSysRepItem"), &TBaseReportObject::staticClass(),
        PropertyTable(&TBaseReportObject::staticClass().properties, {
            prop::integer("ReportID", &C::GetReportID, &C::SetReportID),
            prop::stream("Data", &C::GetData, &C::SetData),
            prop::stream("Params", &C::GetParams, &C::SetParams),
        }),
        boFactory<TBOSysRepItem>()};
    return info;
}

void TBOSysRepItem::DoSetEmpty()
{
    TBORegister::DoSetEmpty();
    m_data.clear();
    m_params.clear();
    // Both links to the owner go, so an emptied item is invalid until SetReport or SetReportID
    // gives it a report.
    m_report.reset();
    m_loadedReport.reset();
}

bool TBOSysRepItem::IsValid(IBOErrorList* errors)
{
    // Items of different reports may share a file name: only a name and an owner are asked for.
    if (GetName().isEmpty())
        errors->Add(CreateErrInf(QStringLiteral("Name"), bekRequired));
    // Called here directly because the base IsValid, which contains this check, is bypassed.
    CheckRegisterNameLength(*this, errors);
    if (!GetReport())
        errors->Add(CreateErrInf(QStringLiteral("Report"), bekRequired));
    return errors->GetCount() == 0;
}

Ref<IBOSysReport> TBOSysRepItem::GetReport()
{
    BeforeGetProperty();
    // The owner set through SetReport takes precedence; the report looked up by ID answers only
    // when there is none.
    return m_report ? Ref<IBOSysReport>(m_report.get()) : m_loadedReport;
}

void TBOSysRepItem::SetReport(IBOSysReport* value)
{
    BeforeSetProperty();
    // AfterSetProperty is not called, so gaining an owner does not run the item's change hook.
    // GetItems depends on this when it attaches items it has merely read.
    m_report = value;
    m_loadedReport.reset();
}

int TBOSysRepItem::GetReportID()
{
    const Ref<IBOSysReport> report = GetReport();
    // Asks for GetSysID, so an owner whose id() is still 0 gives its m_sysID. The result is 0
    // without an owner.
    return report ? report->GetSysID() : 0;
}

void TBOSysRepItem::SetReportID(int value)
{
    // Only a load sets the ID: the owner is then looked up (and not held as an owner link).
    m_report.reset();
    // The number itself is not kept: GetReportID later asks the looked-up report for it. With an
    // ID of 0, or no OPFService, the item has no owner.
    m_loadedReport = value != 0 && OPFService ? supports<IBOSysReport>(OPFService->GetBO(IBOSysReport::iid(), value))
                                              : Ref<IBOSysReport>();
}

// --- a user's settings

const BOClassInfo& TBOUsersReportParams::staticClass()
{
    using C = TBOUsersReportParams;
    // Report is a plain ID here, not a reference, so reading a user's settings does not fetch the
    // report.
    static const BOClassInfo info{
        QStringLiteral("TBOUsersReportParams"), &TBOBase::staticClass(),
        PropertyTable(&TBOBase::staticClass().properties, {
            prop::integer("UserID", &C::GetUserID, &C::SetUserID),
            prop::integer("Report", &C::GetReport, &C::SetReport),
            prop::stream("Params", &C::GetParams, &C::SetParams),
        }),
        boFactory<TBOUsersReportParams>()};
    return info;
}

void TBOUsersReportParams::DoSetEmpty()
{
    m_report = 0;
    m_userID = 0;
    m_params.clear();
    // The parsed document must go with the stream, or the value getters would keep answering from
    // the old text.
    m_document.reset();
}

bool TBOUsersReportParams::IsValid(IBOErrorList* errors)
{
    if (GetUserID() == 0)
        errors->Add(CreateErrInf(QStringLiteral("UserID"), bekRequired));
    if (GetReport() == 0)
        errors->Add(CreateErrInf(QStringLiteral("Report"), bekRequired));
    return errors->GetCount() == 0;
}

// Returns the stream as last set or saved; edits made through the value setters are missing from
// it until Save.
QByteArray TBOUsersReportParams::GetParams()
{
    BeforeGetProperty();
    return m_params;
}

void TBOUsersReportParams::SetParams(const QByteArray& value)
{
    BeforeSetProperty();
    m_params = value;
    // The next value access parses the new text. Edits in the old document that were not saved are
    // lost.
    m_document.reset();
    AfterSetProperty();
}

TIniDocument& TBOUsersReportParams::document()
{
    BeforeGetProperty();
    // Parsed once, on first use, and then shared by all value getters and setters. The stream is
    // read as UTF-8, the encoding Save writes.
    if (!m_document)
        m_document = std::make_unique<TIniDocument>(QString::fromUtf8(m_params));
    return *m_document;
}

namespace {
const QString Values = QStringLiteral("Values");
}

bool TBOUsersReportParams::GetBooleanValue(const QString& name, bool def) { return document().ReadBool(Values, name, def); }
// Like the other value setters, this changes only the parsed document and runs no change hook;
// without a later Save the stored stream stays as it was.
void TBOUsersReportParams::SetBooleanValue(const QString& name, bool value) { document().WriteBool(Values, name, value); }
int TBOUsersReportParams::GetIntegerValue(const QString& name, int def) { return document().ReadInteger(Values, name, def); }
void TBOUsersReportParams::SetIntegerValue(const QString& name, int value) { document().WriteInteger(Values, name, value); }
QString TBOUsersReportParams::GetStringValue(const QString& name, const QString& def)
{
    return document().ReadString(Values, name, def);
}
void TBOUsersReportParams::SetStringValue(const QString& name, const QString& value)
{
    document().WriteString(Values, name, value);
}
// Tells a value that is present from one for which a getter would return the caller's default.
bool TBOUsersReportParams::HasValue(const QString& name) { return document().ValueExists(Values, name); }

void TBOUsersReportParams::Save()
{
    // Without a document no value was read or set since the stream last changed, so the stream is
    // current. With one, even if it was only read, the text is written back before the base saves.
    // The field is assigned directly because SetParams would discard the document.
    if (m_document) {
        const QByteArray text = m_document->GetText().toUtf8();
        BeforeSetProperty();
        m_params = text;
        AfterSetProperty();
        // The document stays: it holds what the stream now says.
    }
    TBOBase::Save();
}
