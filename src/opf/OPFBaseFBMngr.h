#pragma once
// Mappers: the base every mapper shares (column maps, SQL literals, properties by name, action dispatch by
// name) and the generic Firebird engine that stores an object as one row of one table. The application
// mappers derive from TOPFBaseFBBOManager and add hand-written actions for what is not one row.

#include "opf/BOBaseImp.h"
#include "opf/OPFIntf.h"
#include "opf/QueryIntf.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"

#include <QHash>
#include <QSet>
#include <QVariant>

#include <array>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace fb {
class Database;
class Statement;
}  // namespace fb

class IPersistentBOList;

// A mapper's hand-written list load.
using BOListActionMethod = std::function<void(IPersistentBOList* list, TBOOPFInfo& info)>;

// Errors of the generic load (a missing row, a property kind it cannot read).
class EFBBOMngrError : public EBOMngrError {
public:
    using EBOMngrError::EBOMngrError;
};

// An action's own error that reaches the caller as raised: no statement text, no HandleError.
class EActionError : public EFBBOMngrError {
public:
    using EFBBOMngrError::EFBBOMngrError;
};

// A hand-written action at work (see TOPFBaseFBBOManager::RunAction): its transaction and the statements
// it made there, kept until the action ends so that a failure can name and describe its statement.
class MapperAction {
public:
    // In the database's shared transaction when a scope has one open, else in its own of that kind.
    MapperAction(fb::Database& db, fb::Transaction::Kind kind);
    ~MapperAction();
    MapperAction(const MapperAction&) = delete;
    MapperAction& operator=(const MapperAction&) = delete;

    fb::Transaction& tr() { return m_tr.get(); }
    // Whether the action runs in a shared transaction that its scope ends.
    bool joined() const { return m_tr.joined(); }
    // A statement with ':Name' parameters (or sent as written) on the action's transaction, lent by the
    // attachment's cache of prepared statements until the action ends.
    fb::Statement& statement(const QString& sql, fb::Statement::Markers markers = fb::Statement::Markers::Named);
    // A statement of its own sent as written (DDL, procedure sources).
    fb::Statement& rawStatement(const QString& sql);
    // The action's statement of that text (':Name' parameters) made on its first call and handed out again on
    // the next ones: a save that runs one text for every row prepares it once.
    fb::Statement& prepared(const QString& sql);
    // Makes and runs a statement without parameters.
    void run(const QString& sql);
    void runRaw(const QString& sql);

    // The statement a failure belongs to: the one the database error names (nullptr when the action did
    // not make it), else the last one made (nullptr before any); and that statement's text.
    const fb::Statement* failing(const std::exception& e) const;
    QString failingSql(const std::exception& e) const;

private:
    fb::Statement& keep(std::unique_ptr<fb::Statement> st);

    fb::JoinedTransaction m_tr;
    // Statements of the attachment's cache on loan, and those sent as written; in the order made.
    std::vector<fb::StatementCache::Lease> m_leases;
    std::vector<std::unique_ptr<fb::Statement>> m_raw;
    std::vector<fb::Statement*> m_statements;
    QHash<QString, fb::Statement*> m_prepared;
};

// The objects a set load's rows refer to that are still references (boID): fetched after the set, one
// batch a type, instead of one statement each on first read.
struct SetReferences {
    void add(IBOBase* bo);
    std::vector<Ref<IBOBase>> objects;
    QSet<IBOBase*> seen;
};

class TOPFBaseBOManager : public virtual IBOManager {
public:
    // A new mapping record: this mapper, the class, the table, a balanced-tree cache and the column map
    // ("Nimi=Name,Team=:Team") parsed in order; a ':' before a property marks it bound.
    virtual std::unique_ptr<TBOOPFInfo> CreateBOInfo(const BOClassInfo& boClass, const QString& tableName,
                                                     const QString& columnMap);

    // IBOManager: a hand-written action registered under "Load"/"Save"/"Delete" + class name; none here.
    BOActionMethod GetActionMethod(const BOClassInfo& boClass, BOAction action) override;
    // The action registered as "LoadList" + class name, else GeneralLoadBOList.
    void LoadBOList(IPersistentBOList* list, TBOOPFInfo& info) override;

    // SQL literals.
    virtual QString BOIDToStr(TBOID id);        // "NULL" for 0
    virtual QString BOIDToStr(IBOBase* bo);     // "NULL" for nil or ID 0
    virtual QString BooleanToStr(bool value);   // T / F
    virtual QString DateToStr(TDateTime d);     // 'yyyy-mm-dd'; "NULL" for the empty date
    QString DateTimeToStr(TDateTime d);         // 'yyyy-mm-dd hh:nn'; "NULL" for the empty date
    virtual QString TTimeToStr(TDateTime t);    // 'hh:nn'
    virtual QString DoubleToStr(double x);      // decimal point always "."
    virtual QString StringToStr(const QString& s);  // "NULL" for empty; apostrophes doubled
    // True exactly for "T", "TRUE", "t" and "true" (and texts made of them joined with ";").
    virtual bool StrToBoolean(const QString& s);

    // Every "[Property]" (any case) of the text outside literals, quoted names and comments replaced by its
    // column ("<alias>.<column>" with an alias); other bracketed texts stay.
    static QString TranslatePropsToColNames(const QString& text, const std::vector<MappedColumn>& mapped,
                                            const QString& alias = {});
    // "<column>=<literal>" for every map entry from the last to the first; "<column>=:<property>" for
    // parameter-bound ones.
    void GetBOFieldValues(TBOBase& bo, const TBOOPFInfo& info, QStringList& lines);
    // The property as parameter text ("yyyy-mm-dd", "F"/"T", an ID or "NULL", the value's name, ...);
    // the empty date gives an empty text.
    QString GetPropertyValue(TBOBase& bo, const QString& propName);

    IOPFInternalService* GetOPFSystem() const { return m_dataManager; }

    // Registers a hand-written action under its full name ("SaveTBOTooleping", "LoadTBOSysOptions");
    // mappers register theirs in their constructors, before RegisterSupportedBOs runs.
    void registerAction(const QString& name, BOActionMethod action);
    // The same for list loads ("LoadListTBOTyypgraafikugaLeping").
    void registerListAction(const QString& name, BOListActionMethod action);
    template <class M>
    void registerAction(const QString& name, void (M::*fn)(IBOBase*, TBOOPFInfo&))
    {
        M* self = static_cast<M*>(this);
        registerAction(name, [self, fn](IBOBase* bo, TBOOPFInfo& info) { (self->*fn)(bo, info); });
    }
    template <class M>
    void registerListAction(const QString& name, void (M::*fn)(IPersistentBOList*, TBOOPFInfo&))
    {
        M* self = static_cast<M*>(this);
        registerListAction(name, [self, fn](IPersistentBOList* list, TBOOPFInfo& info) { (self->*fn)(list, info); });
    }

    // The message of any exception of ours or of the database layer.
    static QString exceptionMessage(const std::exception& e);
    // The message for the user: the failed statement (which may carry personal codes and other values the
    // user may not see) goes to the log, category "wex.opf.sql", never into a message a box may show.
    static QString loggedStatement(const QString& message, const QString& statement);
    // The engine's own words of a failure the user reads in other words, for the log (category "wex.opf.sql").
    static void logEngineText(const QString& text);
    // The exception's class name for messages ("fb::Error", "EBOMngrError").
    static QString exceptionClassName(const std::exception& e);

protected:
    // The data manager owns the mappers through its mapping records: not owning.
    explicit TOPFBaseBOManager(IOPFInternalService* dataManager);

    virtual void GeneralLoadBOList(IPersistentBOList* list, TBOOPFInfo& info) = 0;
    // Always raises EBOMngrError: "<message> (Class: <exception class>)".
    [[noreturn]] virtual void HandleError(const std::exception& e, const QString& message);

    // The hand-written action of that full name, or an empty function.
    BOActionMethod FindAction(const QString& name) const;

    // The object behind the interface (EBOMngrError when it is not a stored business object).
    static TBOBase& boObject(IBOBase* bo);
    // The property of a map entry, from the object's own class.
    static const PropInfo& mappedProperty(TBOBase& bo, const TBOOPFInfo& info, size_t index);
    // A reference read as an ID becomes the data manager's object of that ID; other values pass.
    PropValue resolved(const PropInfo& p, PropValue value);

private:
    IOPFInternalService* m_dataManager;
    QHash<QString, BOActionMethod> m_actions;        // keys in lower case
    QHash<QString, BOListActionMethod> m_listActions;
};

// The generic Firebird engine: SELECT, INSERT, UPDATE and DELETE generated from the mapping record, keys
// from the table's generator "GEN_<table>", database errors turned into EBOMngrError with Estonian text.
// Every action runs in a transaction of its own (reads in a read-only one), or in the shared transaction
// of a save (fb::TransactionScope) when one is open.
class TOPFBaseFBBOManager : public TOPFBaseBOManager, public virtual IBOSetLoader, public virtual IBOTextRoom {
public:
    std::vector<TooLong> TooLongTexts(TBOBase& bo, const TBOOPFInfo& info) override;
    // The row's version as a column of a table's SELECT: the number of the transaction that wrote the row.
    // An object keeps the version it was read with; its UPDATE then writes only that row version (or one
    // its own transaction wrote), so a change another workstation saved meanwhile is never overwritten.
    static QString RowVersionColumn(const QString& qualifier = {});

    // IBOManager: a registered hand-written action, else GeneralLoadBO / GeneralSaveBO / GeneralDeleteBO.
    BOActionMethod GetActionMethod(const BOClassInfo& boClass, BOAction action) override;
    // Compiles the list when it has no statement yet, binds its parameters by their properties' kinds and
    // adds the object of every key the statement returns.
    void LoadQueryList(IQueryBOList* list, TBOOPFInfo& info) override;

    QString BooleanToStr(bool value) override;  // 'T' / 'F'

    // --- the query compiler (OPFBaseFBMngrQuery.cpp)
    // The column of a property in a mapping record: "ID" (exactly) is "UID"; else the first map entry of
    // that property (any case), its information into propInfo; empty (propInfo untouched) when none.
    QString PropNameToColumnName(const TBOOPFInfo& info, const QString& propName, const PropInfo*& propInfo);
    // "<qualifier>.<column> ASC|DESC[, ...]" for the chain from item on.
    QString CompileQueryOrderBy(IQueryOrderBy* item);
    // The JOIN / LEFT JOIN clauses of the node's children, each followed by its own children's.
    QString CompileQueryJoins(IQueryJOINs* node);
    // The condition text of a node; the parameter terms it names are appended to params in marker order.
    // Terms whose parameter is named in literals (any case) are written with their value as a literal.
    QString CompileQueryNode(IQFilterNode* node, TQFParameters& params, const QStringList& literals = {});
    // The whole statement of a list and its compiled filter; the compiler handed to CompileQueryFilter.
    void CompileQueryFilterFB(IQueryBOList* list, QString& sql, Ref<IQueryFilter>& filter,
                              const QStringList& literals = {});
    // The compiled key statement sql of a list turned into one that also selects the listed type's mapped
    // columns (its own table's, or joined on the key) and its row version: "SELECT <key>, <columns>, <version>
    // FROM ..." with the same joins, condition, order and parameters. Empty when the statement is not the
    // compiler's.
    QString QuerySetSQL(IQueryBOList* list, const TBOOPFInfo& info, const QString& sql);

    // --- set loads (OPFBaseFBMngrSetLoad.cpp)
    // IBOSetLoader: the objects still in boID, from their table's rows joined to their IDs as a set
    // (ForEachRowOfIDs); then, with references, the objects their rows refer to.
    void LoadBOSet(const std::vector<Ref<IBOBase>>& objects, TBOOPFInfo& info, bool references) override;
    // IBOSetLoader: the IDs as a set of the shared transaction (FillIDSet); EBOError without one.
    QString IDSet(const std::vector<TBOID>& ids) override;
    // IBOSetLoader: the rows of the SELECT in the shared transaction; EBOError without one.
    std::vector<std::vector<QVariant>> SetRows(const QString& sql, const std::vector<QVariant>& parameters = {}) override;
    TRunningTransactions RunningTransactions() override;
    // Whether the type's objects can be filled from its table's rows: no hand-written load, every mapped
    // property published.
    bool CanSetLoad(const TBOOPFInfo& info) const;

    // The statement text and every parameter with its value ("\r\n<name> = <value>"), for error messages.
    // A parameter named like a password or a personal code, or listed in hiddenParams, shows as "***".
    static QString GetSQLDescription(const fb::Statement* statement, const QStringList& hiddenParams = {});
    // Whether a property or parameter name holds a password ("Parool", "Password", ...; a door card's number is
    // kept as the contract's "Parool") or a personal code ("Isikukood"): such values never reach a log.
    static bool IsSecretName(const QString& name);

protected:
    explicit TOPFBaseFBBOManager(IOPFInternalService* dataManager);
    ~TOPFBaseFBBOManager() override;

    void GeneralLoadBO(IBOBase* bo, TBOOPFInfo& info);
    void GeneralSaveBO(IBOBase* bo, TBOOPFInfo& info);
    void GeneralDeleteBO(IBOBase* bo, TBOOPFInfo& info);
    void GeneralLoadBOList(IPersistentBOList* list, TBOOPFInfo& info) override;
    // The table or view a list reads and its key column: the list's own (IExQueryBOList), else the type's
    // table and "UID".
    static void ListSource(IPersistentBOList* list, const TBOOPFInfo& info, QString& source, QString& keyColumn);

    // The UPDATE (stored object: id stays) or INSERT (new object: id becomes a new key drawn in tr) of the
    // object.
    QString GetGeneralSaveSQL(TBOBase& bo, TBOOPFInfo& info, TBOID& id, fb::Transaction& tr);
    // The next value of "GEN_" + table, drawn in the save's transaction by a statement prepared once.
    TBOID CreateNewBOID(TBOOPFInfo& info, fb::Transaction& tr);
    // Raises EBOMngrError when the save of a stored object wrote no row: deleted meanwhile, or written by
    // another transaction since the object read it.
    void CheckRowWritten(MapperAction& action, fb::Statement& st, TBOBase& bo, const TBOOPFInfo& info);
    // The message of a save refused because another workstation changed the row since it was read.
    static QString ChangedMeanwhileMessage(TBOBase& bo);
    // Every bound property of the record as the statement's parameter of its name (codec::bindParam).
    void SetBOParams(fb::Statement& st, TBOBase& bo, const TBOOPFInfo& info);
    // Writes the object's row (GetGeneralSaveSQL, its parameters) in the action; returns the object's ID,
    // a new one for a new object. beforeWrite runs with that ID before the row is written; bind sets what
    // the row takes beyond the object's own properties (run after them, so it may also override one).
    TBOID SaveBORow(MapperAction& action, TBOBase& bo, TBOOPFInfo& info,
                    const std::function<void(TBOID)>& beforeWrite = {},
                    const std::function<void(fb::Statement&)>& bind = {});

    // How an action runs and ends. Write: a write transaction, committed on success, rolled back on
    // failure. Read: a read-only read-committed transaction. WritingRead: a load whose procedure may
    // write (a month's row made on first read): a write transaction committed in both cases, a failed
    // commit then rolling back. Inside a shared transaction (fb::TransactionScope) every action joins it
    // and leaves the ending to the scope.
    enum class ActionEnd { Write, Read, WritingRead };
    // What a failure logs beside its message (loggedStatement): the statement, or the statement's description
    // with its parameters (GetSQLDescription).
    enum class ActionReport { Statement, Description };
    // Runs a hand-written action's body in a transaction of its own and ends it; a failure is mapped
    // through HandleError with its statement (EActionError passes as raised).
    void RunAction(ActionEnd end, const std::function<void(MapperAction&)>& body,
                   ActionReport report = ActionReport::Statement);
    // Every mapped column of the current row, found by name, into its property.
    void PopulateBO(TBOBase& bo, TBOOPFInfo& info, fb::Statement& st);
    // Column index of each map entry in the statement's result.
    static std::vector<int> columnIndexes(const TBOOPFInfo& info, const fb::Statement& st);
    // The same for a set statement: the key first, then the map's columns in order.
    static std::vector<int> setColumns(const TBOOPFInfo& info);
    // References read are collected in refs when given.
    void PopulateBO(TBOBase& bo, TBOOPFInfo& info, fb::Statement& st, const std::vector<int>& columns,
                    SetReferences* refs = nullptr);
    // One object of a set load from the current row, as a load fills it: a reference (boID) passes through
    // boLoading to boData, and back to boID when a value cannot be read (as a failed load leaves it); a
    // new object takes the values; loaded, changed or loading objects keep theirs. A reference filled takes
    // its row version from versionColumn when one is given.
    void FillFromRow(TBOBase& obj, TBOOPFInfo& info, fb::Statement& st, const std::vector<int>& columns,
                     SetReferences& refs, int versionColumn = -1);
    // Writes the IDs as a set of the action's transaction (idset::fill) and returns its number.
    int FillIDSet(MapperAction& action, std::vector<TBOID> ids);
    // Every row of the table whose column holds one of the IDs, in one read action and one statement: the
    // IDs are its parameter, which it joins as the rows of a procedure, so its text does not grow with their
    // number and the engine reads the table's rows off its index.
    // columns is the select list; names the set shares with the table (UID, RDB$RECORD_VERSION) are
    // qualified with the table's name.
    // table may carry an alias ("TAB_X T"), which then qualifies the join.
    // row is called directly for each row (a template, not a function object called through a pointer: a set
    // fills hundreds of thousands of objects).
    template <class Row>
    void ForEachRowOfIDs(const QString& columns, const QString& table, const QString& column, const std::vector<TBOID>& ids,
                         Row&& row)
    {
        if (ids.empty())
            return;
        RunAction(ActionEnd::Read, [&](MapperAction& action) {
            fb::Statement& st = openRowsOfIDs(action, columns, table, column, ids);
            while (st.fetch())
                row(st);
            st.close();
        });
    }
    // Every row of the statement, in one read action.
    template <class Row>
    void ForEachRow(const QString& sql, Row&& row)
    {
        RunAction(ActionEnd::Read, [&](MapperAction& action) {
            fb::Statement& st = openRows(action, sql);
            while (st.fetch())
                row(st);
            st.close();
        });
    }
    // Fetches the collected references, one batch a type. A failure leaves them references: each reports
    // it when it is read, as before.
    void FetchReferences(SetReferences& refs);

    // fb::Error: "<message>\r\n(Class: ... ErrorCode: <code>; SQLCode: <sql code>)" with the Estonian
    // explanation in front for no permission (32) and foreign-key violation (146); kind 2, the code.
    [[noreturn]] void HandleError(const std::exception& e, const QString& message) override;

    // Every generated statement passes here just before it runs.
    virtual void TraceStatement(const QString&) {}

    fb::Database& database() { return *m_db; }

private:
    // The opened statements of ForEachRowOfIDs and ForEachRow.
    fb::Statement& openRowsOfIDs(MapperAction& action, const QString& columns, const QString& table, const QString& column,
                                 const std::vector<TBOID>& ids);
    fb::Statement& openRows(MapperAction& action, const QString& sql);
    // EActionError (fb::tooLongMessage, naming the property) for a text the row's column cannot hold, before
    // the database would cut it or refuse it with its own words.
    void checkTextRoom(TBOBase& bo, const TBOOPFInfo& info);

    fb::Database* m_db;
    // The room in characters of each table's text columns (upper-case names), read from the metadata once.
    QHash<QString, QHash<QString, int>> m_textRoom;
};

// --- an ad-hoc SQL command with up to ten result values, run through the data manager

class IBOExecuteSQL : public virtual IBOBase {
    WEX_INTERFACE(IBOExecuteSQL, "{21DBC50A-E118-4FC5-BEA1-100000000000}")
public:
    virtual QString GetCommand() = 0;
    // Empties the object (values, master) and keeps the trimmed text: set the master afterwards.
    virtual void SetCommand(const QString& text) = 0;
    virtual Ref<IBOBase> GetMasterBO() = 0;
    virtual void SetMasterBO(IBOBase* bo) = 0;
    virtual QVariant GetValue() = 0;              // value 0
    virtual QVariant GetValues(int index) = 0;    // 0..9; null when not set
    virtual void SetValues(int index, const QVariant& value) = 0;  // only while loading
    virtual void Execute() = 0;
};

class TBOExecuteSQL : public TBOBase, public virtual IBOExecuteSQL {
    WEX_BO_CLASS(TBOExecuteSQL)
public:
    static constexpr int ValueCount = 10;

    QUuid GetBOGUID() override { return IBOExecuteSQL::iid(); }
    QString GetCommand() override;
    void SetCommand(const QString& text) override;
    Ref<IBOBase> GetMasterBO() override;
    void SetMasterBO(IBOBase* bo) override;
    QVariant GetValue() override { return GetValues(0); }
    QVariant GetValues(int index) override;
    void SetValues(int index, const QVariant& value) override;
    // Loads as ID 1 through the data manager: the mapper's load action runs the command.
    void Execute() override;

    QString BOName() override { return QStringLiteral("Execute SQL"); }
    QString Description() override { return GetCommand(); }
    bool IsValid(IBOErrorList* errors) override;

protected:
    void DoSetEmpty() override;
    void DoValidate() override;

private:
    QString GetValueText() { return GetValue().toString(); }
    static void checkIndex(int index);

    QString m_command;
    Ref<IBOBase> m_master;
    std::array<QVariant, ValueCount> m_values;
};
