#pragma once
// The data manager's interfaces: the one entry point of persistence, its type registry, the mappers'
// interface and the database connection.

#include "opf/BOBase.h"
#include "opf/BOProperty.h"

#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace fb {
class Database;
}

class IBOList;
class IOPFFilterBuilder;
class IPersistentBOList;
class IQueryBOList;
class IBOTypeMap;
class TBaseBOCache;
struct TBOOPFInfo;

enum TDBPropKind : quint8 { dpkServer, dpkFileName, dpkAttachmentCount };
enum TRightsOperation : quint8 { roAdd, roEdit };
enum class BOAction { Load = 0, Save = 1, Delete = 2 };

using ProgressCallback = std::function<void(const QString&)>;
// A mapper's action on one object: load, save or delete.
using BOActionMethod = std::function<void(IBOBase* bo, TBOOPFInfo& info)>;

// One save as a unit: the checks of its validation, the key it draws and the rows it writes run in one
// write transaction, committed by commit(); a unit ended without commit rolls back. A unit begun while
// another is open joins it and leaves the commit to it.
class IOPFWork {
public:
    virtual ~IOPFWork() = default;
    virtual void commit() = 0;
};

// The server's running transactions in one answer: the oldest (it may lag, never run ahead), the last number
// given and the writing ones running, sorted.
struct TRunningTransactions {
    qint64 oldestActive = 0;
    qint64 last = 0;
    std::vector<qint64> active;
};

class IOPF : public virtual RefCounted {
    WEX_INTERFACE(IOPF, "{624105A0-5A81-48CF-92A4-13097077C87B}")
public:
    virtual IOPFFilterBuilder* GetFilterBuilder() = 0;
    // A new empty object (boNew) of the registered class; not cached.
    virtual Ref<IBOBase> CreateNewBO(const QUuid& type) = 0;
    // The object of the ID (cached, or a new reference in boID); nil for ID 0.
    virtual Ref<IBOBase> GetBO(const QUuid& type, TBOID id) = 0;
    // The same, but ID 0 gives a new boNew object that is not cached.
    virtual Ref<IBOBase> GetOrCreateBO(const QUuid& type, TBOID id) = 0;
    virtual void DeleteBO(IBOBase* bo) = 0;
    virtual void LoadBO(IBOBase* bo) = 0;
    virtual void SaveBO(IBOBase* bo) = 0;
    virtual std::unique_ptr<IOPFWork> BeginWork() = 0;
    // A unit as BeginWork whose statements read what other workstations had committed when each ran (not as
    // of its start), and which waits for a row another holds only for a bound: for a job of many rows that
    // writes beside others' saves (an import of schedule items). Joined like BeginWork.
    virtual std::unique_ptr<IOPFWork> BeginCommittedWork() = 0;
    // A burst of loads as a unit: every load begun before the unit ends runs in one read-only transaction
    // (saves keep transactions of their own); commit() or the unit's end closes it. A unit begun while
    // another is open joins it.
    virtual std::unique_ptr<IOPFWork> BeginRead() = 0;
    // Writes the IDs (of objects of the type) as a set of the open unit's transaction, for its loads to join
    // in place of naming the IDs: a table expression with the one column SetID. Costs one statement whatever
    // the number of IDs; EBOError outside a unit.
    virtual QString IDSet(const QUuid& type, const std::vector<TBOID>& ids) = 0;
    // The rows of a SELECT in the open unit's transaction, through the mapper of the
    // type, each a value per column (null for NULL): what a set load learns of a set's rows that no object
    // holds (the latest of a contract's month, states). EBOError outside a unit. Values that change from call to
    // call go as parameters ('?', in order), so the text is prepared once.
    virtual std::vector<std::vector<QVariant>> SetRows(const QUuid& type, const QString& sql,
                                                       const std::vector<QVariant>& parameters = {}) = 0;
    // The server's running transactions, through the mapper of the type (fb::Database::runningTransactions):
    // what a transaction numbered up to the last given and not running committed, a read begun after this call
    // sees.
    virtual TRunningTransactions RunningTransactions(const QUuid& type) = 0;
    virtual void LoadBOList(IPersistentBOList* list) = 0;
    virtual void LoadQueryList(IQueryBOList* list) = 0;
    // Set loads: the objects that are still references (boID) are filled from their rows in a fixed number
    // of statements (UID IN batches a type), and with references = true the objects they refer to as well,
    // one batch a referenced type; loaded and changed objects keep their values. Types whose mapper loads
    // them by hand stay references that load one by one.
    virtual void PrefetchBOs(const std::vector<Ref<IBOBase>>& objects, bool references = true) = 0;
    // The same for the objects of these IDs (the identity cache's, or new references).
    virtual void PrefetchIDs(const QUuid& type, const TBOIDArray& ids) = 0;
    // The same for the items of a list, such as a lazy list before its items are read.
    virtual void PrefetchList(IBOList* list) = 0;
    // Database services.
    virtual void BackupDatabase(const QString& backupFiles) = 0;
    virtual void GetDatabaseInfo(QStringList& lines) = 0;
    virtual QString GetDatabaseProp(TDBPropKind kind) = 0;
    virtual int GetConnectedUsers(QStringList& names) = 0;
    virtual void UpgradeDatabase(const QString& script, ProgressCallback progress) = 0;
    virtual bool Login(const QString& user, const QString& password, const QString& role) = 0;

    template <class I>
    Ref<I> CreateNew() { return supports<I>(CreateNewBO(I::iid())); }
    template <class I>
    Ref<I> Get(TBOID id) { return supports<I>(GetBO(I::iid(), id)); }
};

class IDBConnection : public virtual RefCounted {
public:
    virtual bool Login(const QString& user, const QString& password, const QString& role) = 0;
    virtual QString GetConnectPath() = 0;
    virtual QString GetUserName() = 0;
    // The role the session was attached with; empty when it has none.
    virtual QString GetRoleName() = 0;
};

class IFireBirdDBConnection : public virtual IDBConnection {
    WEX_INTERFACE(IFireBirdDBConnection, "{D6BD42E7-309F-4644-B37A-D727E4D45487}")
public:
    // The database through which the mappers make their transactions and statements.
    virtual fb::Database& GetDataBase() = 0;
};

class IOPFInternalService : public virtual IOPF {
    WEX_INTERFACE(IOPFInternalService, "{5EF45F6A-B441-4EDD-BA45-060B873E4566}")
public:
    virtual TBOOPFInfo* GetBOOPFInfo(const QUuid& type) = 0;
    virtual IDBConnection* GetDBConnection() = 0;
    // The cached object of the ID or a new one given SetID and cached (ID 0: a new boNew object, not cached).
    virtual Ref<IBOBase> GetBOPointer(const QUuid& type, TBOID id) = 0;
    virtual void RefreshBOCache(const QUuid& type) = 0;
};

// A mapper: turns objects of the types it registered into rows and back.
class IBOManager : public virtual RefCounted {
    WEX_INTERFACE(IBOManager, "{1058F44B-70A2-48BE-8655-2D6E5F7DF85D}")
public:
    virtual BOActionMethod GetActionMethod(const BOClassInfo& boClass, BOAction action) = 0;
    virtual void LoadBOList(IPersistentBOList* list, TBOOPFInfo& info) = 0;
    virtual void LoadQueryList(IQueryBOList* list, TBOOPFInfo& info) = 0;
    virtual void RegisterSupportedBOs(IBOTypeMap* typeMap) = 0;
};

// A mapper that knows how many characters its text columns hold.
class IBOTextRoom : public virtual RefCounted {
    WEX_INTERFACE(IBOTextRoom, "{3F7C2A91-5D64-4B8E-A0C3-9E1B7D4F6A52}")
public:
    struct TooLong {
        QString property;
        int room = 0;
        int length = 0;
    };
    // The object's mapped text properties that are longer than their columns.
    virtual std::vector<TooLong> TooLongTexts(TBOBase& bo, const TBOOPFInfo& info) = 0;
};

// A mapper that fills many objects of one of its types at once (see IOPF::PrefetchBOs).
class IBOSetLoader : public virtual RefCounted {
    WEX_INTERFACE(IBOSetLoader, "{5B0E8C1D-6F43-4A8E-9C2B-7D1E3F6A9B20}")
public:
    virtual void LoadBOSet(const std::vector<Ref<IBOBase>>& objects, TBOOPFInfo& info, bool references) = 0;
    // IOPF::IDSet through the mapper of the IDs' type.
    virtual QString IDSet(const std::vector<TBOID>& ids) = 0;
    // IOPF::SetRows through the mapper of the type.
    virtual std::vector<std::vector<QVariant>> SetRows(const QString& sql, const std::vector<QVariant>& parameters = {}) = 0;
    // IOPF::RunningTransactions through the mapper of the type.
    virtual TRunningTransactions RunningTransactions() = 0;
};

class IBOTypeMap : public virtual RefCounted {
    WEX_INTERFACE(IBOTypeMap, "{24877DED-3B0B-4AC6-8AE9-A338DB7F4613}")
public:
    virtual TBOOPFInfo* GetBOOPFInfo(const QUuid& type) = 0;
    // Takes ownership of the record.
    virtual void RegisterBOOPFInfo(const QUuid& type, std::unique_ptr<TBOOPFInfo> info) = 0;
};

class ITableNameList : public virtual RefCounted {
    WEX_INTERFACE(ITableNameList, "{4C94F2FC-635F-4109-B04E-7A105365183C}")
public:
    virtual void GetTableNames(QStringList& strings) = 0;  // replaces the content, sorted
};

class IUserRightsService : public virtual RefCounted {
    WEX_INTERFACE(IUserRightsService, "{A752DDE3-F577-4E49-9EF4-049859797FE4}")
public:
    virtual bool IsPermitted(RefCounted* subject, TRightsOperation operation, const QUuid& type) = 0;
};

// One item of a column map: the column, its property (without the ':'), whether the property is bound as
// a statement parameter (':' in the map) instead of written as a literal, and the property's entry in the
// class's table (nullptr: the class publishes none).
struct MappedColumn {
    QString column;
    QString property;
    bool bound = false;
    const PropInfo* info = nullptr;
};

// The mapping record of one registered type; made by its mapper, owned by the data manager.
struct TBOOPFInfo {
    TBOOPFInfo();
    ~TBOOPFInfo();
    TBOOPFInfo(const TBOOPFInfo&) = delete;
    TBOOPFInfo& operator=(const TBOOPFInfo&) = delete;

    QUuid typeGuid;
    const BOClassInfo* boClass = nullptr;
    Ref<IBOManager> mapper;
    std::vector<MappedColumn> mapped;  // in map order
    QString tableName;
    std::unique_ptr<TBaseBOCache> cache;
    BOActionMethod loadAction;

    // The mapped columns joined with the separator, each with the prefix in front ("bot.").
    QString columnList(QStringView separator, const QString& prefix = {}) const;
    // The cached object of the ID, else a new one of the class given SetID and cached (ID 0: a new boNew
    // object, not cached). The one home of IOPFInternalService::GetBOPointer; set loads call it directly.
    Ref<TBOBase> objectOf(TBOID id);
    // Room in the identity cache for count more objects, before a set of them is made.
    void reserve(qsizetype count);
};
