/*
 * Routes persistence calls by the type GUID to a mapping record and from there to the mapper that
 * registered the type. Registration comes first: initialize lets the mappers hand in their
 * records, which are checked once and then found again through slot. Objects come from objectOf,
 * which asks the type's cache before it makes a new one, so that one ID leads to one shared
 * object; the row itself is read later by the load action or, for many objects at once, by the
 * prefetch calls. The rest opens shared transactions on the Firebird connection and logs a user
 * in, finding the role when none is given.
 */
#include "opf/OPFBaseDM.h"

#include "opf/BOBaseImp.h"
#include "opf/BOCache.h"
#include "opf/BOList.h"
#include "opf/OPFFilterBuilder.h"
#include "opf/QueryIntf.h"
#include "opf/cBOList.h"
#include "opf/cQFilter.h"
#include "opf/fb/FbError.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <algorithm>

TBOOPFInfo::TBOOPFInfo() = default;
TBOOPFInfo::~TBOOPFInfo() = default;

// The names keep the order of the map, and GeneralLoadBO reads its result by that position.
// Columns CODE and NAME with separator ", " and prefix "bot." give "bot.CODE, bot.NAME".
QString TBOOPFInfo::columnList(QStringView separator, const QString& prefix) const
{
    QString text;
    for (const MappedColumn& m : mapped) {
        if (!text.isEmpty())
            text += separator;
        text += prefix + m.column;
    }
    return text;
}

// ID 0 passes the cache by in both directions, so each call with 0 makes a separate new object.
Ref<TBOBase> TBOOPFInfo::objectOf(TBOID id)
{
    if (id != 0 && cache)
        if (Ref<IBOPersistent> cached = cache->GetBOFromCache(id))
            return Ref<TBOBase>(cached->BOObject());
    if (!boClass->create)
        throw EBOError(QStringLiteral("Puudub BO OPF info! (%1)").arg(guidToString(typeGuid)));
    // Made from the class itself: set loads make thousands, none needs a cast to find its object.
    Ref<TBOBase> bo = boClass->create();
    // AddBOToCache gets nothing but the object, so the ID has to be set on it before.
    if (id != 0) {
        bo->SetID(id);
        if (cache)
            cache->AddBOToCache(bo.get());
    }
    return bo;
}

// Makes room ahead of a large load; a type without a cache or a count of 0 is left alone.
void TBOOPFInfo::reserve(qsizetype count)
{
    if (cache && count > 0)
        cache->Reserve(count);
}

namespace {
// The 11th byte of a type GUID is the family (00 core, 10 extension), the 16th the type number.
quint8 familyByte(const QUuid& g) { return g.data4[2]; }
// data4 starts at the 9th byte of the GUID, so index 2 is the 11th byte and index 7 the 16th.
quint8 numberByte(const QUuid& g) { return g.data4[7]; }

// Throws instead of giving null, so callers can use the reference without a test of their own.
IBOPersistent& persistent(IBOBase* bo)
{
    auto* p = supports<IBOPersistent>(bo);
    if (!p)
        throw EBOError(QStringLiteral("Objekt ei ole salvestatav äriobjekt!"));
    return *p;
}
}  // namespace

TBaseDataManager::TBaseDataManager(IDBConnection* connection)
    : m_connection(connection)
{
}

TBaseDataManager::~TBaseDataManager()
{
    // The body runs before the members are destroyed, so the records and the connection still
    // exist while the cached objects are emptied.
    clearCaches();
}

// InitializeOPF is pure virtual and could not reach the derived class from this class's
// constructor, hence the separate phase.
void TBaseDataManager::initialize()
{
    InitializeOPF();
    // Sorted only here: the name of a type registered later would stand at the end, out of order.
    m_tableNames.sort(Qt::CaseSensitive);
}

// The mapping records stay and only lose their caches. After this objectOf still works, but makes
// a new object at each call.
void TBaseDataManager::clearCaches()
{
    // Destroying a cache empties its objects (SetID(0)), which drops the references they hold.
    for (auto& rec : m_core)
        if (rec)
            rec->cache.reset();
    for (auto& rec : m_extension)
        if (rec)
            rec->cache.reset();
}

// The manager passes itself as the type map, so that the mapper can call back RegisterBOOPFInfo.
void TBaseDataManager::RegisterBOManager(IBOManager* mapper)
{
    mapper->RegisterSupportedBOs(this);
}

// The family byte picks the array and the number byte the position in it: family 0x10 with number
// 3 is m_extension[3]. Number 16 of that family is past its 16 slots, which gives null on a lookup
// and an error on registration. An unknown family throws in both cases. Only these two bytes are
// used, so types must differ in them; registration refuses a second type with the same pair.
std::unique_ptr<TBOOPFInfo>* TBaseDataManager::slot(const QUuid& type, bool forRegistration)
{
    const quint8 family = familyByte(type);
    const int number = numberByte(type);
    if (family != 0x00 && family != 0x10)
        throw EBOError(QStringLiteral("Tundmatu BO tüüp: %1").arg(guidToString(type)));
    const int size = family == 0x00 ? CoreSlots : ExtensionSlots;
    if (number >= size) {
        if (forRegistration)
            throw EBOError(QStringLiteral("Massiiv ei ole piisavalt pikk %1 [%2]").arg(guidToString(type)).arg(number));
        return nullptr;
    }
    return family == 0x00 ? &m_core[static_cast<size_t>(number)] : &m_extension[static_cast<size_t>(number)];
}

// Null covers two cases, a number past the end of the array and a slot that nobody has filled; an
// unknown family throws from slot.
TBOOPFInfo* TBaseDataManager::GetBOOPFInfo(const QUuid& type)
{
    std::unique_ptr<TBOOPFInfo>* s = slot(type, false);
    return s ? s->get() : nullptr;
}

TBOOPFInfo& TBaseDataManager::requireInfo(const QUuid& type)
{
    TBOOPFInfo* info = GetBOOPFInfo(type);
    if (!info)
        throw EBOError(QStringLiteral("Puudub BO OPF info! (%1)").arg(guidToString(type)));
    return *info;
}

// Does the lookup of requireInfo, but names the object's class in the error instead of the GUID.
TBOOPFInfo& TBaseDataManager::requireInfoFor(IBOBase* bo)
{
    TBOOPFInfo* info = GetBOOPFInfo(bo->GetBOGUID());
    if (!info)
        throw EBOError(QStringLiteral("Puudub BOOPFInfo antud objektile %1!").arg(persistent(bo).BOClass().name));
    return *info;
}

// Takes over the record. The checks come before the slot and the table names are touched, so a
// refused record leaves nothing behind. The class is tested first because the later messages use
// its name.
void TBaseDataManager::RegisterBOOPFInfo(const QUuid& type, std::unique_ptr<TBOOPFInfo> info)
{
    const QString g = guidToString(type);
    auto invalid = [&](const QString& reason) {
        return EBOError(QStringLiteral("%1 OPF info on vigane!\r\n%2").arg(g, reason));
    };
    if (!info)
        throw invalid(QStringLiteral("BO OPF info peab olema määratud!"));
    if (!info->boClass)
        throw invalid(QStringLiteral("BO class peab olema määratud!"));
    const QString cls = info->boClass->name;
    if (!info->mapper)
        throw invalid(QStringLiteral("BO manager peab olema määratud! (%1)").arg(cls));
    if (info->mapped.empty())
        throw invalid(QStringLiteral("BO %1 property'te arv peab olema > 0!").arg(cls));
    // A map item without its column or its property leaves the two counts unequal.
    for (const MappedColumn& m : info->mapped)
        if (m.column.isEmpty() || m.property.isEmpty())
            throw invalid(QStringLiteral("%1 andmeväljade arv peab olema võrdne property'te arvuga!").arg(cls));
    if (info->tableName.isEmpty())
        throw invalid(QStringLiteral("%1 andmetabel on määramata!").arg(cls));
    // The Load action is looked up once and kept, since loading is the frequent case; SaveBO and
    // DeleteBO ask the mapper at each call.
    BOActionMethod load = info->mapper->GetActionMethod(*info->boClass, BOAction::Load);
    if (!load)
        throw invalid(QStringLiteral("Puudub Load method! (%1)").arg(cls));
    info->loadAction = std::move(load);

    std::unique_ptr<TBOOPFInfo>* s = slot(type, true);
    // A filled slot is not replaced: the lookups hand out pointers and references to the record in
    // it.
    if (*s)
        throw EBOError(QStringLiteral("GUID %1 is already maped!").arg(g));
    info->typeGuid = type;
    // The name has to be copied before the next line moves the record away.
    m_tableNames << info->tableName;
    *s = std::move(info);
}

// There is one entry for each registered type, so a table mapped by two types is listed twice.
void TBaseDataManager::GetTableNames(QStringList& strings)
{
    strings = m_tableNames;
}

// The object has no ID yet and stays out of the cache; SaveBO adds it once its row is written.
Ref<IBOBase> TBaseDataManager::CreateNewBO(const QUuid& type)
{
    TBOOPFInfo& info = requireInfo(type);
    if (!info.boClass->create)
        throw EBOError(QStringLiteral("Puudub BO OPF info! (%1)").arg(guidToString(type)));
    return Ref<IBOBase>(info.boClass->create().get());
}

// ID 0 gives an empty reference here, where GetOrCreateBO gives a new object for it.
Ref<IBOBase> TBaseDataManager::GetBO(const QUuid& type, TBOID id)
{
    if (id == 0)
        return {};
    return GetBOPointer(type, id);
}

Ref<IBOBase> TBaseDataManager::GetOrCreateBO(const QUuid& type, TBOID id)
{
    return GetBOPointer(type, id);
}

// Reads nothing from the database: an object made here carries only its ID, and a missing row
// shows up no earlier than at its load.
Ref<IBOBase> TBaseDataManager::GetBOPointer(const QUuid& type, TBOID id)
{
    return Ref<IBOBase>(requireInfo(type).objectOf(id).get());
}

void TBaseDataManager::LoadBO(IBOBase* bo)
{
    TBOOPFInfo& info = requireInfo(bo->GetBOGUID());
    info.loadAction(bo, info);
}

void TBaseDataManager::SaveBO(IBOBase* bo)
{
    TBOOPFInfo& info = requireInfoFor(bo);
    const BOActionMethod save = info.mapper->GetActionMethod(*info.boClass, BOAction::Save);
    // Read before the save, which gives the object its ID and may move its state on. An object
    // that was new is not in the cache yet; when save throws, it is not added.
    const bool wasNew = bo->GetState() == boNew;
    save(bo, info);
    if (wasNew && info.cache)
        info.cache->AddBOToCache(&persistent(bo));
}

namespace {
// The transaction scope lives as long as the caller keeps the work object. Nothing in this class
// commits by itself, so the caller has to call commit before letting go of it.
class TFBWork : public IOPFWork {
public:
    TFBWork(fb::Database& db, fb::Transaction::Kind kind) : m_scope(db, kind) {}
    void commit() override { m_scope.commit(); }

private:
    fb::TransactionScope m_scope;
};

// Without a Firebird connection there is nothing to share: every action keeps its own transaction.
class TOwnTransactions : public IOPFWork {
public:
    void commit() override {}
};
}  // namespace

// The three Begin methods differ only in the kind of transaction. Each returns a work object on
// any connection, so callers need no test for null.
std::unique_ptr<IOPFWork> TBaseDataManager::BeginWork()
{
    if (auto* connection = supports<IFireBirdDBConnection>(m_connection.get()))
        return std::make_unique<TFBWork>(connection->GetDataBase(), fb::Transaction::Kind::Write);
    return std::make_unique<TOwnTransactions>();
}

std::unique_ptr<IOPFWork> TBaseDataManager::BeginCommittedWork()
{
    if (auto* connection = supports<IFireBirdDBConnection>(m_connection.get()))
        return std::make_unique<TFBWork>(connection->GetDataBase(), fb::Transaction::Kind::WriteCommitted);
    return std::make_unique<TOwnTransactions>();
}

std::unique_ptr<IOPFWork> TBaseDataManager::BeginRead()
{
    if (auto* connection = supports<IFireBirdDBConnection>(m_connection.get()))
        return std::make_unique<TFBWork>(connection->GetDataBase(), fb::Transaction::Kind::Read);
    return std::make_unique<TOwnTransactions>();
}

// An unregistered type fails earlier, in requireInfo; the caller's text is used only for a
// registered type whose mapper cannot load sets.
IBOSetLoader& TBaseDataManager::requireSetLoader(const QUuid& type, const QString& failure)
{
    TBOOPFInfo& info = requireInfo(type);
    auto* loader = supports<IBOSetLoader>(info.mapper.get());
    if (!loader)
        throw EBOError(failure.arg(info.tableName));
    return *loader;
}

QString TBaseDataManager::IDSet(const QUuid& type, const std::vector<TBOID>& ids)
{
    return requireSetLoader(type, QStringLiteral("Objektide hulka ei saa koostada: %1")).IDSet(ids);
}

std::vector<std::vector<QVariant>> TBaseDataManager::SetRows(const QUuid& type, const QString& sql,
                                                             const std::vector<QVariant>& parameters)
{
    return requireSetLoader(type, QStringLiteral("Objektide hulka ei saa lugeda: %1")).SetRows(sql, parameters);
}

TRunningTransactions TBaseDataManager::RunningTransactions(const QUuid& type)
{
    return requireSetLoader(type, QStringLiteral("Objektide hulka ei saa lugeda: %1")).RunningTransactions();
}

void TBaseDataManager::DeleteBO(IBOBase* bo)
{
    TBOOPFInfo& info = requireInfoFor(bo);
    const BOActionMethod del = info.mapper->GetActionMethod(*info.boClass, BOAction::Delete);
    Ref<IBOBase> keep(bo);  // the cache may hold the last reference
    // The row goes first and the cache entry second, so a delete that throws leaves the object
    // cached.
    del(bo, info);
    if (info.cache)
        info.cache->DelBOFromCache(&persistent(bo));
}

void TBaseDataManager::LoadBOList(IPersistentBOList* list)
{
    TBOOPFInfo& info = requireInfo(list->GetBOGUID());
    info.mapper->LoadBOList(list, info);
}

void TBaseDataManager::LoadQueryList(IQueryBOList* list)
{
    TBOOPFInfo& info = requireInfo(list->GetBOGUID());
    info.mapper->LoadQueryList(list, info);
}

// Nulls, objects with ID 0 and objects in another state than boID are passed over. Objects of
// types A, B, A make two LoadBOSet calls, one with two objects and one with one. A mapper that is
// no set loader is skipped without an error, and its objects stay as they were.
void TBaseDataManager::PrefetchBOs(const std::vector<Ref<IBOBase>>& objects, bool references)
{
    // By type, in the order the types are first met; only references need their rows.
    std::vector<std::pair<QUuid, std::vector<Ref<IBOBase>>>> byType;
    for (const Ref<IBOBase>& bo : objects) {
        if (!bo || bo->GetState() != boID || bo->GetID() == 0)
            continue;
        const QUuid type = bo->GetBOGUID();
        auto it = std::find_if(byType.begin(), byType.end(), [&](const auto& t) { return t.first == type; });
        if (it == byType.end())
            it = byType.insert(byType.end(), {type, {}});
        it->second.push_back(bo);
    }
    for (auto& [type, set] : byType) {
        TBOOPFInfo& info = requireInfo(type);
        if (auto* loader = supports<IBOSetLoader>(info.mapper.get()))
            loader->LoadBOSet(set, info, references);
    }
}

// The vector holds references to the objects until their rows are read. IDs of 0 are left out,
// though they count in the reserved size.
void TBaseDataManager::PrefetchIDs(const QUuid& type, const TBOIDArray& ids)
{
    std::vector<Ref<IBOBase>> objects;
    objects.reserve(ids.size());
    requireInfo(type).reserve(static_cast<qsizetype>(ids.size()));
    for (TBOID id : ids)
        if (id != 0)
            objects.push_back(GetBOPointer(type, id));
    PrefetchBOs(objects);
}

namespace {

// A list that reads the same rows as the given one with its type's columns (nil when the list was not
// loaded by a statement): a lazy list's own statement once more fills all its items at once. Its objects
// are filled by ID, so the copy asks for no order.
Ref<IBOList> fullCopyOf(IBOList* list)
{
    const QUuid type = list->GetBOGUID();
    if (auto* q = supports<IQueryBOList>(list)) {
        // Without a statement text there is nothing to run again, so PrefetchList falls back to
        // reading by ID.
        if (q->GetSQLString().isEmpty())
            return {};
        auto full = makeRef<TQueryBOList>(type, false, q->GetIDField(), q->GetIDFieldClass());
        TJoinArray joins;
        if (Ref<IQueryJOINs> root = q->GetJoins())
            for (int i = 0; i < root->GetChildCount(); ++i)
                joins.push_back(root->GetChild(i));
        full->GetJoins()->SetJOINs(joins);
        full->GetFilter()->_SetROOT(q->GetFilter()->GetFilterRoot());
        full->Load(q->GetDistinct());
        return Ref<IBOList>(static_cast<IEditableBOList*>(full.get()));
    }
    auto* b = supports<TBaseBOList>(list);
    if (!b || !b->WasLoaded())
        return {};
    Ref<TBaseBOList> full;
    if (auto* ex = supports<IExQueryBOList>(list))
        full = makeRef<TExQueryBOList>(type, ex->GetDBTable(), ex->GetIDField());
    else
        full = makeRef<TBaseBOList>(type, false);
    // With lazy loading off the mapper selects the mapped columns and fills the objects it gets
    // from objectOf, which are the cached ones the original list holds.
    full->SetLazyLoad(false);
    full->Load(b->GetFilter(), QString(), b->GetDistinct());
    return Ref<IBOList>(static_cast<IEditableBOList*>(full.get()));
}

}  // namespace

// Ends without a statement when no item is in the state boID. One such item is enough to run the
// list's statement again.
void TBaseDataManager::PrefetchList(IBOList* list)
{
    if (!list)
        return;
    std::vector<Ref<IBOBase>> objects;
    objects.reserve(static_cast<size_t>(list->GetCount()));
    bool references = false;
    for (int i = 0; i < list->GetCount(); ++i) {
        objects.push_back(list->GetItem(i));
        references = references || objects.back()->GetState() == boID;
    }
    if (!references)
        return;
    // One statement whatever the list's size; the copy is dropped, the list keeps its items (the same
    // cached objects, now filled). What that statement did not find (rows changed since, items added by
    // hand) is read by ID.
    fullCopyOf(list);
    // Items that the copy has filled are no longer in the state boID and drop out here, so only
    // the remainder is read.
    PrefetchBOs(objects);
}

void TBaseDataManager::RefreshBOCache(const QUuid& type)
{
    TBOOPFInfo& info = requireInfo(type);
    if (info.cache)
        info.cache->RefreshCachedBOs();
}

// --- connection

TOPFFireBirdDBConnection::TOPFFireBirdDBConnection(const QString& databasePath, const QString&, bool)
    : TOPFBaseDBConnection(databasePath)
{
    m_params.database = databasePath;
}

TOPFFireBirdDBConnection::~TOPFFireBirdDBConnection()
{
    // An exception that leaves a destructor ends the program, so a failed detach is swallowed.
    try {
        m_db.detach();
    } catch (const fb::Error&) {
    }
}

// The parameters are stored before the attach, so GetUserName and GetRoleName give the new values
// even after an attach that threw. An empty role costs a second connection, opened and closed
// before the real one.
bool TOPFFireBirdDBConnection::Login(const QString& user, const QString& password, const QString& role)
{
    m_params.user = user;
    m_params.password = password;
    m_params.role = role.isEmpty() ? GuessUserRole(user, password) : role;
    m_db.attach(m_params);
    return m_db.isAttached();
}

QString TOPFFireBirdDBConnection::GuessUserRole(const QString& user, const QString& password)
{
    // Works on a copy with the role cleared, so the question leaves the parameters of the real
    // connection alone.
    fb::ConnectParams p = m_params;
    p.user = user;
    p.password = password;
    p.role.clear();
    fb::Database db;
    db.attach(p);
    QString role;
    {
        // The inner block destroys the statement and the transaction before the database is
        // detached.
        fb::Transaction tr(db);
        // The session's own name as the server holds it: a typed name never becomes part of the statement,
        // and a quoted login keeps the case of its letters.
        fb::Statement st(tr, QStringLiteral("SELECT DISTINCT RDB$RELATION_NAME FROM RDB$USER_PRIVILEGES "
                                            "WHERE(RDB$USER=CURRENT_USER)AND(RDB$USER_TYPE=8)AND(RDB$PRIVILEGE='M')"));
        st.open();
        QStringList roles;
        while (st.fetch()) {
            // The system tables pad names with blanks to a fixed width; untrimmed, the name would
            // not match a shared role.
            const QString granted = st.asString(0).trimmed();
            // Shared roles do not count: a login with WORKER and a shared EXPORT ends up with
            // WORKER, while one with WORKER and CLERK gets none.
            if (!m_sharedRoles.contains(granted, Qt::CaseInsensitive))
                roles << granted;
        }
        st.close();
        tr.rollback();
        // Several roles: the program sees none (the user's role is one), and the session takes none either.
        if (roles.size() == 1)
            role = roles.front();
    }
    db.detach();
    return role;
}
