#pragma once
// A fresh embedded database in a temporary folder, for tests that touch data.

#include "opf/fb/FbDatabase.h"
#include "support/QtPrinters.h"

#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace demo {
struct TDemoKuud;
}

namespace wextest {

// Employees of the demo organisation that the tests' demo databases hold (the generator's smaller form).
inline constexpr int DemoTestSize = 24;
// The month the tests' demo organisation calls this month, whatever today is: a December, so that next month
// lies in the next year and the month has holidays and shortened days before them.
inline constexpr int DemoTestYear = 2025;
inline constexpr int DemoTestMonth = 12;
// Last, this and next month of the tests' demo organisation.
demo::TDemoKuud DemoTestKuud();

class TestDatabase {
public:
    // Demo: a WEX database with the demo organisation of DemoTestSize employees around DemoTestMonth of
    // DemoTestYear.
    enum class Content { Empty, Wex, Demo };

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

// Makes the WEX and demo templates in the folder, once for a whole ctest run (the fixture entry
// "test_templates"); the test programs of the run copy them (WEX_TEST_TEMPLATES names the folder) instead of
// each making its own.
void BuildTemplates(const QString& folder);

// SQL on an attachment for setting up and checking data, each call in its own committed transaction (a
// procedure may write rows). The text goes to the server as written: no parameters, DDL and PSQL bodies intact.
void exec(fb::Database& db, const QString& sql);
// The program's attachment (OPFService's) frees the statements it keeps prepared, as at its next login: a
// table a kept statement reads keeps the triggers it had when the statement was compiled, so a trigger made
// or dropped on another attachment reaches the program after this.
void forgetPreparedStatements();
// Every row, its columns trimmed and joined by '|', NULL as "<NULL>".
QStringList rows(fb::Database& db, const QString& sql);
// The first column of every row, in the same text form.
QStringList column(fb::Database& db, const QString& sql);
// The first column of the first row; empty when there is no row.
QString scalar(fb::Database& db, const QString& sql);
// The first column of the first row as its own type; null when there is no row.
QVariant value(fb::Database& db, const QString& sql);

// Suite fixture: one fresh database per test suite, attached for the whole suite, and SQL on it.
template <TestDatabase::Content C>
class SuiteDbTest : public ::testing::Test {
public:
    static void SetUpTestSuite() { s_db = std::make_unique<TestDatabase>(C); }
    static void TearDownTestSuite() { s_db.reset(); }

protected:
    static TestDatabase& database() { return *s_db; }
    static fb::Database& db() { return s_db->db(); }

    static void exec(const QString& sql) { wextest::exec(db(), sql); }
    static QStringList rows(const QString& sql) { return wextest::rows(db(), sql); }
    static QStringList column(const QString& sql) { return wextest::column(db(), sql); }
    static QString scalar(const QString& sql) { return wextest::scalar(db(), sql); }
    static QVariant value(const QString& sql) { return wextest::value(db(), sql); }

    static inline std::unique_ptr<TestDatabase> s_db;
};

// A fresh WEX database (the creation script's tables and seed records).
class DbTest : public SuiteDbTest<TestDatabase::Content::Wex> {};
// An empty database (no WEX tables).
class EmptyDbTest : public SuiteDbTest<TestDatabase::Content::Empty> {};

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

// The same over a database with the demo organisation, for tests that want a populated database.
class DemoDbTest : public SuiteDbTest<TestDatabase::Content::Demo> {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    static TWEXDataManager& dataManager();
};

}  // namespace wextest
