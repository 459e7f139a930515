#include "support/TestDatabase.h"

namespace wextest {

TestDatabase::TestDatabase(Content content)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.filePath(QStringLiteral("test.fdb"));
    m_db.create(params());
    (void)content;  // the WEX schema arrives with the creation script
}

TestDatabase::~TestDatabase()
{
    try {
        m_db.detach();
    } catch (...) {
    }
}

fb::ConnectParams TestDatabase::params() const
{
    fb::ConnectParams p;
    p.database = m_path;
    p.user = QStringLiteral("SYSDBA");
    return p;
}

std::unique_ptr<TestDatabase> DbTest::s_db;
std::unique_ptr<TestDatabase> EmptyDbTest::s_db;

void DbTest::SetUpTestSuite() { s_db = std::make_unique<TestDatabase>(TestDatabase::Content::Wex); }
void DbTest::TearDownTestSuite() { s_db.reset(); }
void EmptyDbTest::SetUpTestSuite() { s_db = std::make_unique<TestDatabase>(TestDatabase::Content::Empty); }
void EmptyDbTest::TearDownTestSuite() { s_db.reset(); }

}  // namespace wextest
