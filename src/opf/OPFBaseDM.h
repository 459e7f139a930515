#pragma once
// The data manager: the single entry point of persistence. It keeps one mapping record and one identity
// cache per registered type and hands every object operation to the mapper that registered the type.

#include "opf/OPFFilterBuilder.h"
#include "opf/OPFIntf.h"
#include "opf/fb/FbDatabase.h"

#include <array>

class TBaseDataManager : public virtual IOPFInternalService, public virtual IBOTypeMap, public virtual ITableNameList {
public:
    static constexpr int CoreSlots = 51;
    static constexpr int ExtensionSlots = 16;

    ~TBaseDataManager() override;

    // Second phase of construction: InitializeOPF (the mappers register their types), then the table
    // names are sorted. Use create<T>() rather than calling this by hand.
    void initialize();
    template <class T, class... A>
    static Ref<T> create(A&&... args)
    {
        Ref<T> dm = makeRef<T>(std::forward<A>(args)...);
        dm->initialize();
        return dm;
    }

    // Drops every cached object now (before the last references go), so no cycle outlives the manager.
    void clearCaches();

    // IOPF
    IOPFFilterBuilder* GetFilterBuilder() override { return m_filterBuilder.get(); }
    Ref<IBOBase> CreateNewBO(const QUuid& type) override;
    Ref<IBOBase> GetBO(const QUuid& type, TBOID id) override;
    Ref<IBOBase> GetOrCreateBO(const QUuid& type, TBOID id) override;
    void DeleteBO(IBOBase* bo) override;
    void LoadBO(IBOBase* bo) override;
    void SaveBO(IBOBase* bo) override;
    // A shared write transaction on the Firebird connection (on another connection each action keeps its own).
    std::unique_ptr<IOPFWork> BeginWork() override;
    std::unique_ptr<IOPFWork> BeginCommittedWork() override;
    std::unique_ptr<IOPFWork> BeginRead() override;
    QString IDSet(const QUuid& type, const std::vector<TBOID>& ids) override;
    std::vector<std::vector<QVariant>> SetRows(const QUuid& type, const QString& sql,
                                               const std::vector<QVariant>& parameters = {}) override;
    TRunningTransactions RunningTransactions(const QUuid& type) override;
    void LoadBOList(IPersistentBOList* list) override;
    void LoadQueryList(IQueryBOList* list) override;
    void PrefetchBOs(const std::vector<Ref<IBOBase>>& objects, bool references = true) override;
    void PrefetchIDs(const QUuid& type, const TBOIDArray& ids) override;
    void PrefetchList(IBOList* list) override;

    // IOPFInternalService
    TBOOPFInfo* GetBOOPFInfo(const QUuid& type) override;
    IDBConnection* GetDBConnection() override { return m_connection.get(); }
    Ref<IBOBase> GetBOPointer(const QUuid& type, TBOID id) override;
    void RefreshBOCache(const QUuid& type) override;

    // IBOTypeMap
    void RegisterBOOPFInfo(const QUuid& type, std::unique_ptr<TBOOPFInfo> info) override;

    // ITableNameList
    void GetTableNames(QStringList& strings) override;

    void RegisterBOManager(IBOManager* mapper);

protected:
    explicit TBaseDataManager(IDBConnection* connection);
    // Sets the filter builder and registers the mappers.
    virtual void InitializeOPF() = 0;
    void SetFilterBuilder(IOPFFilterBuilder* builder) { m_filterBuilder = builder; }

private:
    TBOOPFInfo& requireInfo(const QUuid& type);
    // The type's mapper as a set loader; EBOError with failure (its %1 the table) when it is not one.
    IBOSetLoader& requireSetLoader(const QUuid& type, const QString& failure);
    TBOOPFInfo& requireInfoFor(IBOBase* bo);
    std::unique_ptr<TBOOPFInfo>* slot(const QUuid& type, bool forRegistration);

    std::array<std::unique_ptr<TBOOPFInfo>, CoreSlots> m_core;
    std::array<std::unique_ptr<TBOOPFInfo>, ExtensionSlots> m_extension;
    Ref<IDBConnection> m_connection;
    Ref<IOPFFilterBuilder> m_filterBuilder;
    QStringList m_tableNames;
};

class TOPFBaseDBConnection : public virtual IDBConnection {
public:
    QString GetConnectPath() override { return m_connectPath; }

protected:
    explicit TOPFBaseDBConnection(const QString& connectPath) : m_connectPath(connectPath) {}

private:
    QString m_connectPath;
};

// The Firebird connection: a plain path opens the embedded engine, "host:path" a server.
class TOPFFireBirdDBConnection : public TOPFBaseDBConnection, public virtual IFireBirdDBConnection {
public:
    // The connection itself always speaks UTF8; characterSet names the database's text columns (WIN1252)
    // and isLocal is accepted for the callers' sake.
    TOPFFireBirdDBConnection(const QString& databasePath, const QString& characterSet = QStringLiteral("WIN1252"),
                             bool isLocal = false);
    ~TOPFFireBirdDBConnection() override;

    // With an empty role the user's one granted role is used (none when it has none or several).
    bool Login(const QString& user, const QString& password, const QString& role) override;
    QString GetUserName() override { return m_params.user; }
    QString GetRoleName() override { return m_params.role; }
    fb::Database& GetDataBase() override { return m_db; }

    // The role granted to the login as the server knows it (a quoted name keeps its case), or empty when it
    // has none or several, which the program would not tell apart; connects and disconnects again.
    QString GuessUserRole(const QString& user, const QString& password);
    const fb::ConnectParams& connectParams() const { return m_params; }
    // Roles every login holds beside its own (for a kind of work of its own): never taken for the login's role.
    void SetSharedRoles(const QStringList& roles) { m_sharedRoles = roles; }

private:
    fb::Database m_db;
    fb::ConnectParams m_params;
    QStringList m_sharedRoles;
};

class TOPFUserRightsServiceNOP : public IUserRightsService {
public:
    bool IsPermitted(RefCounted*, TRightsOperation, const QUuid&) override { return true; }
};
