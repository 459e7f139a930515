#pragma once
// The program's data manager whose mappers record every statement they run, for the tests that count the
// statements a load costs.

#include "opf/OPFFilterBuilder.h"
#include "store/FBBOManagerWEXGraafik.h"
#include "store/FBBOManagerWEXRegister.h"
#include "store/FBBOManagerWEXSysteem.h"
#include "store/WEXDataManager.h"

#include <QStringList>

namespace wextest {

// Every statement the traced mappers ran, in order; a test clears it before the work it counts.
inline QStringList& tracedStatements()
{
    static QStringList statements;
    return statements;
}

template <class Mapper>
class TTraced : public Mapper {
public:
    using Mapper::Mapper;

protected:
    void TraceStatement(const QString& sql) override { tracedStatements() << sql; }
};

class TTracedDataManager : public TWEXDataManager {
public:
    using TWEXDataManager::TWEXDataManager;

protected:
    void InitializeOPF() override
    {
        SetFilterBuilder(makeRef<TOPFFireBirdFilterBuilder>().get());
        RegisterBOManager(makeRef<TTraced<TFBBOManagerWEXRegister>>(this).get());
        RegisterBOManager(makeRef<TTraced<TFBBOManagerWEXGraafik>>(this).get());
        RegisterBOManager(makeRef<TTraced<TFBBOManagerWEXSysteem>>(this).get());
    }
};

// A traced data manager logged in to the database file and published as the run's data manager.
inline Ref<TTracedDataManager> publishTracedDataManager(const QString& path)
{
    Ref<TTracedDataManager> dm = TBaseDataManager::create<TTracedDataManager>(new TOPFFireBirdDBConnection(path));
    if (!dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
        throw std::runtime_error("login to the test database failed");
    OPFService = dm.get();
    OPFFilterBuilder = dm->GetFilterBuilder();
    return dm;
}

}  // namespace wextest
