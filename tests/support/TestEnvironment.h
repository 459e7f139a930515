#pragma once
// Process set-up shared by the test mains: a private Firebird lock folder, fixed locale and time zone.

#include <QTemporaryDir>

#include <cstdlib>
#include <clocale>

namespace wextest {

inline QTemporaryDir& lockDir()
{
    static QTemporaryDir dir;
    return dir;
}

inline void prepareProcess()
{
    // Each test process gets its own engine lock folder, so suites never meet each other's locks.
    if (!std::getenv("WEX_TEST_SHARED_LOCK"))
        setenv("FIREBIRD_LOCK", lockDir().path().toLocal8Bit().constData(), 1);
    setenv("TZ", "Europe/Tallinn", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
}

}  // namespace wextest
