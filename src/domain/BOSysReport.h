#pragma once
// Report definitions stored in the database: the definition (header and full form), its category, the files
// of its package and each user's saved report settings. Definitions, categories and items take the IDs the
// package author chose (the same in every database); a user's settings row takes a generated key.

#include "opf/BOBaseImp.h"
#include "opf/BOList.h"
#include "opf/IniFile.h"

#include <memory>

// Which engine runs a report.
enum TReportEngine : quint8 { reUnknown = 0, rePDF = 1, reHTML = 2 };
// What a report reads: an SQL query, a business-object list, or its parameters only.
enum TRepDataSource : quint8 { dsSQL = 0, dsBOL = 1, dsPar = 2 };

QStringList ReportEngineNames();
QStringList RepDataSourceNames();

class IBOSysReport;

// A report object stored with the ID its package gives.
class IBaseReportObject : public virtual IBOBase {
    WEX_INTERFACE(IBaseReportObject, "{9A0C4C3E-6F0B-4D61-9E37-2B7E8A1F5D10}")
public:
    // The stored ID, else the preset one.
    virtual TBOID GetSysID() = 0;
};

class IBOSysRepCategory : public virtual IBORegister {
    WEX_INTERFACE(IBOSysRepCategory, "{21DBC50A-E118-4FC5-BEA1-10000000000B}")
public:
    // The category's reports by name (a new list on every call).
    virtual Ref<IBOList> GetReports() = 0;
};

// What the report menu needs of a definition.
class IBOSysReportBase : public virtual IBORegister {
    WEX_INTERFACE(IBOSysReportBase, "{21DBC50A-E118-4FC5-BEA1-10000000000A}")
public:
    virtual TRepDataSource GetDataSource() = 0;
    virtual void SetDataSource(TRepDataSource value) = 0;
    virtual Ref<IBOSysRepCategory> GetCategory() = 0;
    virtual void SetCategory(IBOSysRepCategory* value) = 0;
    virtual TReportEngine GetReportEngine() = 0;
    virtual void SetReportEngine(TReportEngine value) = 0;
    virtual int GetRepVersion() = 0;
    virtual void SetRepVersion(int value) = 0;
    virtual int GetReqDBVer() = 0;
    virtual void SetReqDBVer(int value) = 0;
    virtual QString GetReqExeVer() = 0;
    virtual void SetReqExeVer(const QString& value) = 0;
};

// One stored file of a package.
class IBOSysRepItem : public virtual IBORegister {
    WEX_INTERFACE(IBOSysRepItem, "{21DBC50A-E118-4FC5-BEA1-10000000000D}")
public:
    virtual QByteArray GetData() = 0;
    virtual QByteArray GetParams() = 0;
    virtual void SetData(const QByteArray& value) = 0;
    virtual void SetParams(const QByteArray& value) = 0;
    virtual Ref<IBOSysReport> GetReport() = 0;
    virtual void SetReport(IBOSysReport* value) = 0;
};

// The full definition: query and variable lines, the parameter file, the files and the roles.
class IBOSysReport : public virtual IBOSysReportBase {
    WEX_INTERFACE(IBOSysReport, "{21DBC50A-E118-4FC5-BEA1-10000000000C}")
public:
    virtual QByteArray GetQuery() = 0;
    virtual void SetQuery(const QByteArray& value) = 0;
    virtual QByteArray GetParams() = 0;
    virtual void SetParams(const QByteArray& value) = 0;
    virtual QByteArray GetVarMap() = 0;
    virtual void SetVarMap(const QByteArray& value) = 0;
    virtual Ref<IBOSysRepItem> GetItem(int index) = 0;
    virtual TBOID GetSysID() = 0;
    // Loaded on first use ("Report=" + ID); empty for a report not stored yet.
    virtual Ref<IBOList> GetItems() = 0;
    // The item of that name, letter case ignored; none when there is none.
    virtual Ref<IBOSysRepItem> GetItemByName(const QString& name) = 0;
    // Appends the item and makes this report its owner.
    virtual void AddItem(IBOSysRepItem* item) = 0;
    // A new empty list: the stored items are deleted when the report is saved.
    virtual void ClearItems() = 0;
    virtual TBOIDArray GetRoles() = 0;
    virtual void SetRoles(const TBOIDArray& value) = 0;
};

// One user's saved settings of one report: ini text whose section [Values] holds a key per parameter or
// dialog field.
class IBOUsersReportParams : public virtual IBOBase {
    WEX_INTERFACE(IBOUsersReportParams, "{21DBC50A-E118-4FC5-BEA1-10000000000F}")
public:
    virtual bool GetBooleanValue(const QString& name, bool def) = 0;
    virtual void SetBooleanValue(const QString& name, bool value) = 0;
    virtual int GetIntegerValue(const QString& name, int def) = 0;
    virtual void SetIntegerValue(const QString& name, int value) = 0;
    virtual QString GetStringValue(const QString& name, const QString& def) = 0;
    virtual void SetStringValue(const QString& name, const QString& value) = 0;
    // Whether the name has a stored value.
    virtual bool HasValue(const QString& name) = 0;
    virtual int GetReport() = 0;
    virtual void SetReport(int value) = 0;
    virtual int GetUserID() = 0;
    virtual void SetUserID(int value) = 0;
};

// The base of definitions, categories and items: a register whose first save inserts the preset ID.
class TBaseReportObject : public TBORegister, public virtual IBaseReportObject {
    WEX_BO_CLASS(TBaseReportObject)
public:
    TBOID GetSysID() override;
    void SetSysID(TBOID id) { m_sysID = id; }
    // Names come from package files, not from an editor that stops at the columns' length.
    bool IsValid(IBOErrorList* errors) override;

private:
    TBOID m_sysID = 0;
};

class TBOSysRepCategory : public TBaseReportObject, public virtual IBOSysRepCategory {
    WEX_BO_CLASS(TBOSysRepCategory)
public:
    QUuid GetBOGUID() override { return IBOSysRepCategory::iid(); }
    QString BOName() override { return QStringLiteral("Aruandekategooria"); }
    Ref<IBOList> GetReports() override;
};

class TBOSysReportBase : public TBaseReportObject, public virtual IBOSysReportBase {
    WEX_BO_CLASS(TBOSysReportBase)
public:
    QUuid GetBOGUID() override { return IBOSysReportBase::iid(); }
    QString BOName() override { return QStringLiteral("Aruanne"); }
    bool IsValid(IBOErrorList* errors) override;

    WEX_FIELD(TRepDataSource, DataSource, m_dataSource, SetProp)
    WEX_REF_FIELD(IBOSysRepCategory, Category, m_category)
    WEX_FIELD(TReportEngine, ReportEngine, m_engine, SetProp)
    WEX_FIELD(int, RepVersion, m_repVersion, SetProp)
    WEX_FIELD(int, ReqDBVer, m_reqDBVer, SetProp)
    WEX_FIELD(QString, ReqExeVer, m_reqExeVer, SetStrProp)

protected:
    void DoSetEmpty() override;

private:
    TRepDataSource m_dataSource = dsSQL;
    Ref<IBOSysRepCategory> m_category;
    TReportEngine m_engine = reUnknown;
    int m_repVersion = -1;
    int m_reqDBVer = -1;
    QString m_reqExeVer;
};

class TBOSysReport : public TBOSysReportBase, public virtual IBOSysReport {
    WEX_BO_CLASS(TBOSysReport)
public:
    QUuid GetBOGUID() override { return IBOSysReport::iid(); }
    bool IsValid(IBOErrorList* errors) override;
    TBOID GetSysID() override { return TBaseReportObject::GetSysID(); }

    WEX_FIELD(QByteArray, Query, m_query, SetProp)
    WEX_FIELD(QByteArray, Params, m_params, SetProp)
    WEX_FIELD(QByteArray, VarMap, m_varMap, SetProp)
    Ref<IBOSysRepItem> GetItem(int index) override;
    Ref<IBOList> GetItems() override;
    Ref<IBOSysRepItem> GetItemByName(const QString& name) override;
    void AddItem(IBOSysRepItem* item) override;
    void ClearItems() override;
    WEX_FIELD(TBOIDArray, Roles, m_roles, SetProp)

protected:
    void DoSetEmpty() override;
    void DoRefresh() override;

private:
    QByteArray m_query;
    QByteArray m_params;
    QByteArray m_varMap;
    TBOIDArray m_roles;
    Ref<IBOList> m_items;
};

class TBOSysRepItem : public TBaseReportObject, public virtual IBOSysRepItem {
    WEX_BO_CLASS(TBOSysRepItem)
public:
    QUuid GetBOGUID() override { return IBOSysRepItem::iid(); }
    QString BOName() override { return QStringLiteral("Aruande fail"); }
    bool IsValid(IBOErrorList* errors) override;

    WEX_FIELD(QByteArray, Data, m_data, SetProp)
    WEX_FIELD(QByteArray, Params, m_params, SetProp)
    Ref<IBOSysReport> GetReport() override;
    void SetReport(IBOSysReport* value) override;
    // The owner's ID as the mapper writes it; a load looks the owner up through the data manager.
    int GetReportID();
    void SetReportID(int value);

protected:
    void DoSetEmpty() override;

private:
    QByteArray m_data;
    QByteArray m_params;
    TOwnerRef<IBOSysReport> m_report;  // the report holds its items
    Ref<IBOSysReport> m_loadedReport;  // the owner looked up for an item read on its own
};

class TBOUsersReportParams : public TBOBase, public virtual IBOUsersReportParams {
    WEX_BO_CLASS(TBOUsersReportParams)
public:
    QUuid GetBOGUID() override { return IBOUsersReportParams::iid(); }
    QString BOName() override { return QStringLiteral("Aruande seaded"); }
    bool IsValid(IBOErrorList* errors) override;
    // Writes the document into the stream, then saves.
    void Save() override;

    bool GetBooleanValue(const QString& name, bool def) override;
    void SetBooleanValue(const QString& name, bool value) override;
    int GetIntegerValue(const QString& name, int def) override;
    void SetIntegerValue(const QString& name, int value) override;
    QString GetStringValue(const QString& name, const QString& def) override;
    void SetStringValue(const QString& name, const QString& value) override;
    bool HasValue(const QString& name) override;
    WEX_FIELD(int, Report, m_report, SetProp)
    WEX_FIELD(int, UserID, m_userID, SetProp)
    QByteArray GetParams();
    void SetParams(const QByteArray& value);

protected:
    void DoSetEmpty() override;
    void DoValidate() override { ValidateWithErrorList(); }

private:
    TIniDocument& document();

    int m_report = 0;
    int m_userID = 0;
    QByteArray m_params;
    std::unique_ptr<TIniDocument> m_document;  // parsed on first use
};
