/*
 * Opens a logged-in data manager whose test mapper gets its types from a callback the suite
 * supplies. The callback travels from openTestDataManager through TTestDataManager into
 * TTestMapper, where it may call registerFromSchema.
 */
#include "support/TestMapper.h"

#include "opf/OPFFilterBuilder.h"
#include "store/WEXSchemaMap.h"

#include <stdexcept>

namespace wextest {

TTestMapper::TTestMapper(IOPFInternalService* dm, Registration registration)
    : TOPFBaseFBBOManager(dm), m_registration(std::move(registration))
{
}

void TTestMapper::registerFromSchema(IBOTypeMap* map, const QString& schemaClass, const BOClassInfo& cls)
{
    const SchemaEntry* e = findSchemaEntry(schemaClass);
    if (!e)
        throw std::runtime_error("no schema entry for " + schemaClass.toStdString());
    // Type, table and column map come from the program's entry; only the class is the caller's.
    map->RegisterBOOPFInfo(e->type(), CreateBOInfo(cls, QString::fromLatin1(e->table), QString::fromLatin1(e->columnMap)));
}

TTestDataManager::TTestDataManager(TOPFFireBirdDBConnection* connection, Mappers mappers,
                                   TTestMapper::Registration registration)
    : TWEXDataManager(connection), m_mappers(mappers), m_registration(std::move(registration))
{
}

void TTestDataManager::InitializeOPF()
{
    // TestOnly skips the inherited set-up, so it has to install a filter builder itself.
    if (m_mappers == Mappers::WithProgram)
        TWEXDataManager::InitializeOPF();
    else
        SetFilterBuilder(makeRef<TOPFFireBirdFilterBuilder>().get());
    // Kept in a public member so that a test can read the recorded statements afterwards.
    mapper = makeRef<TTestMapper>(this, m_registration);
    RegisterBOManager(mapper.get());
}

Ref<TTestDataManager> openTestDataManager(const QString& path, const QString& user, TTestDataManager::Mappers mappers,
                                          TTestMapper::Registration registration)
{
    auto* connection = new TOPFFireBirdDBConnection(path);
    Ref<TTestDataManager> dm = TBaseDataManager::create<TTestDataManager>(connection, mappers, std::move(registration));
    // A refused login throws, so callers never receive a manager that is not logged in.
    if (!dm->Login(user, QString(), QString()))
        throw std::runtime_error("login to the test database failed");
    return dm;
}

}  // namespace wextest
