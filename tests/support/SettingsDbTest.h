#pragma once
// A logged-in WEX database with the run's settings object published in SysOptions, for objects whose rules
// read the settings. The object lives in memory only: what a test sets there is not stored.

#include "domain/BORegistrid.h"  // the well-known records are released here
#include "domain/BOVahetus.h"
#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "support/TestHelpers.h"

namespace wextest {

class SettingsDbTest : public SqlDbTest {
public:
    static void SetUpTestSuite()
    {
        SqlDbTest::SetUpTestSuite();
        SysOptions = newBO<TBOSysOptions>().get();
    }
    static void TearDownTestSuite()
    {
        SysOptions.reset();
        releaseWellKnownRecords();
        SqlDbTest::TearDownTestSuite();
    }
};

}  // namespace wextest
