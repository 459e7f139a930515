#include "support/TestDatabase.h"

#include "store/DBCreate.h"

#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"

#include <QFile>

namespace wextest {

namespace {
// The WEX database is made once per test process and copied for each suite: a copy of a closed file is
// a valid database and costs milliseconds instead of running the creation script again.
QString wexTemplate()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString p = dir.filePath(QStringLiteral("template.fdb"));
        fb::ConnectParams params;
        params.database = p;
        wexdb::createDatabase(params);
        path = p;
    }
    return path;
}
}  // namespace

TestDatabase::TestDatabase(Content content)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.filePath(QStringLiteral("test.fdb"));
    if (content == Content::Wex) {
        if (!QFile::copy(wexTemplate(), m_path))
            throw std::runtime_error("cannot copy the template database");
        QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
        m_db.attach(params());
    } else {
        m_db.create(params());
    }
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

void exec(fb::Database& db, const QString& sql)
{
    fb::Transaction tr(db);
    fb::Statement(tr, sql, fb::Statement::Markers::Raw).execute();
    tr.commit();
}

QStringList rows(fb::Database& db, const QString& sql)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, sql, fb::Statement::Markers::Raw);
    st.open();
    QStringList result;
    while (st.fetch()) {
        QStringList fields;
        for (int i = 0; i < st.columnCount(); ++i)
            fields << (st.isNull(i) ? QStringLiteral("<NULL>") : st.asString(i).trimmed());
        result << fields.join(u'|');
    }
    st.close();
    tr.commit();
    return result;
}

QStringList column(fb::Database& db, const QString& sql)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, sql, fb::Statement::Markers::Raw);
    st.open();
    QStringList values;
    while (st.fetch())
        values << (st.isNull(0) ? QStringLiteral("<NULL>") : st.asString(0).trimmed());
    st.close();
    tr.commit();
    return values;
}

QString scalar(fb::Database& db, const QString& sql)
{
    return column(db, sql).value(0);
}

QVariant value(fb::Database& db, const QString& sql)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, sql, fb::Statement::Markers::Raw);
    st.execute();
    const QVariant v = st.hasRow() ? st.value(0) : QVariant();
    tr.commit();
    return v;
}

}  // namespace wextest

#include "opf/OPFGlobal.h"
#include "store/WEXDataManager.h"

namespace wextest {

namespace {
Ref<TWEXDataManager> s_dm;
}

void WexDbTest::SetUpTestSuite()
{
    DbTest::SetUpTestSuite();
    // The data manager has its own connection, as the program has; the suite's attachment stays for SQL checks.
    auto* connection = new TOPFFireBirdDBConnection(s_db->path());
    s_dm = TBaseDataManager::create<TWEXDataManager>(connection);
    if (!s_dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
        throw std::runtime_error("login to the test database failed");
    OPFService = s_dm.get();
    OPFFilterBuilder = s_dm->GetFilterBuilder();
    OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
}

void WexDbTest::TearDownTestSuite()
{
    OPFService.reset();
    OPFFilterBuilder.reset();
    OPFUserRights.reset();
    if (s_dm)
        s_dm->clearCaches();
    s_dm.reset();
    DbTest::TearDownTestSuite();
}

TWEXDataManager& WexDbTest::dataManager()
{
    return *s_dm;
}

void WexDbTest::refreshAllCaches()
{
    auto refresh = [](bool extension, int count) {
        for (int n = 0; n < count; ++n) {
            const QUuid type = boTypeGuid(extension, static_cast<quint8>(n));
            if (s_dm->GetBOOPFInfo(type))
                s_dm->RefreshBOCache(type);
        }
    };
    refresh(false, TBaseDataManager::CoreSlots);
    refresh(true, TBaseDataManager::ExtensionSlots);
}

}  // namespace wextest
