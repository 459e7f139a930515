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

}  // namespace wextest
