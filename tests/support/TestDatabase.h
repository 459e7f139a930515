#pragma once
// A fresh embedded database in a temporary folder, for tests that touch data.

#include "opf/fb/FbDatabase.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace wextest {

class TestDatabase {
public:
    enum class Content { Empty, Wex };

    explicit TestDatabase(Content content = Content::Wex);
    ~TestDatabase();

    fb::ConnectParams params() const;
    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    fb::Database& db() { return m_db; }

private:
    QTemporaryDir m_dir;
    QString m_path;
    fb::Database m_db;
};

// Suite fixture: one fresh WEX database per test suite, attached for the whole suite.
class DbTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static TestDatabase& database() { return *s_db; }
    static fb::Database& db() { return s_db->db(); }

    static std::unique_ptr<TestDatabase> s_db;
};

// The same with an empty database (no WEX tables).
class EmptyDbTest : public ::testing::Test {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static fb::Database& db() { return s_db->db(); }
    static TestDatabase& database() { return *s_db; }
    static std::unique_ptr<TestDatabase> s_db;
};

}  // namespace wextest

class TWEXDataManager;

namespace wextest {

// A fresh WEX database per suite with the program's data manager logged in as SYSDBA and published in
// OPFService / OPFFilterBuilder for the suite (the globals are cleared again afterwards).
class WexDbTest : public DbTest {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static TWEXDataManager& dataManager();
    // Every cached object drops its values and reloads on its next read.
    static void refreshAllCaches();
};

}  // namespace wextest
