#pragma once
// A mapper for a suite's own types that records every statement it runs, and a data manager that installs it,
// alone or beside the program's own mappers.

#include "opf/OPFBaseFBMngr.h"
#include "store/WEXDataManager.h"

#include <functional>

namespace wextest {

class TTestMapper : public TOPFBaseFBBOManager {
public:
    // Registers the suite's types (and any actions by name) on the mapper.
    using Registration = std::function<void(TTestMapper&, IBOTypeMap*)>;

    TTestMapper(IOPFInternalService* dm, Registration registration);

    void RegisterSupportedBOs(IBOTypeMap* map) override { m_registration(*this, map); }

    // The record of a program class's schema entry, mapped onto the given class.
    void registerFromSchema(IBOTypeMap* map, const QString& schemaClass, const BOClassInfo& cls);

    using TOPFBaseFBBOManager::ActionEnd;
    using TOPFBaseFBBOManager::ActionReport;
    using TOPFBaseFBBOManager::HandleError;
    using TOPFBaseFBBOManager::RunAction;
    using TOPFBaseFBBOManager::database;
    using TOPFBaseFBBOManager::registerAction;
    using TOPFBaseFBBOManager::registerListAction;

    QStringList statements;

protected:
    void TraceStatement(const QString& sql) override { statements << sql; }

private:
    Registration m_registration;
};

class TTestDataManager : public TWEXDataManager {
public:
    enum class Mappers { TestOnly, WithProgram };

    TTestDataManager(TOPFFireBirdDBConnection* connection, Mappers mappers, TTestMapper::Registration registration);

    Ref<TTestMapper> mapper;

protected:
    void InitializeOPF() override;

private:
    Mappers m_mappers;
    TTestMapper::Registration m_registration;
};

// A data manager over the database file, logged in as the user (the embedded engine checks no password).
Ref<TTestDataManager> openTestDataManager(const QString& path, const QString& user, TTestDataManager::Mappers mappers,
                                          TTestMapper::Registration registration);

}  // namespace wextest
