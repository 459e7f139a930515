#pragma once
// The demo organisation of n employees in a fresh database for the benchmarks that measure realistic data:
// built once and, when WEX_BENCH_CACHE names a folder, kept there and copied from it on the next run (the
// same demo of one size and month serves every benchmark).

#include "BenchCache.h"
#include "shell/DemoBuild.h"
#include "support/TestDatabase.h"
#include "support/TracedDataManager.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace wexbench {

struct DemoDatabase {
    std::unique_ptr<wextest::TestDatabase> database;
    Ref<wextest::TTracedDataManager> dm;  // published as the run's data manager
    demo::TDemoKuud kuud;                 // what the demo calls last, this and next month
};

inline DemoDatabase openDemo(int n)
{
    DemoDatabase d;
    d.database = std::make_unique<wextest::TestDatabase>();
    demo::TDemoValikud valikud;
    valikud.suurus = n;
    d.kuud = demo::DemoKuud(valikud);
    const QString cache = qEnvironmentVariable("WEX_BENCH_CACHE");
    const QString kept = cache.isEmpty() ? QString()
                                         : QDir(cache).filePath(QStringLiteral("demo-%1-%2-%3-%4.fdb")
                                                                     .arg(n)
                                                                     .arg(d.kuud.aasta)
                                                                     .arg(d.kuud.kuu)
                                                                     .arg(structureTag()));
    if (!kept.isEmpty() && QFile::exists(kept)) {
        d.database->db().detach();
        QFile::remove(d.database->path());
        if (!copyKeptDatabase(kept, d.database->path()))
            throw std::runtime_error("cannot copy the kept demo database");
        d.database->db().attach(d.database->params());
        d.dm = wextest::publishTracedDataManager(d.database->path());
    } else {
        d.dm = wextest::publishTracedDataManager(d.database->path());
        demo::LooDemo(*d.dm, valikud);
        if (!kept.isEmpty()) {
            QDir().mkpath(cache);
            d.database->db().detach();
            QFile::remove(kept + QStringLiteral(".part"));
            if (!QFile::copy(d.database->path(), kept + QStringLiteral(".part")) || !QFile::rename(kept + QStringLiteral(".part"), kept))
                std::fprintf(stderr, "cannot keep the demo database as %s\n", qPrintable(kept));
            d.database->db().attach(d.database->params());
        }
    }
    return d;
}

}  // namespace wexbench
