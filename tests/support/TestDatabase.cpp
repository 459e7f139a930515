#include "support/TestDatabase.h"

#include "store/DBCreate.h"

#include "opf/OPFGlobal.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbTransaction.h"
#include "shell/DemoBuild.h"
#include "store/WEXDataManager.h"

#include <QFile>

#include <functional>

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

Ref<TWEXDataManager> loggedIn(const QString& path)
{
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(path));
    if (!dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
        throw std::runtime_error("login to the test database failed");
    return dm;
}

// The demo organisation is built once per test process on a copy of the WEX template and copied in turn.
QString demoTemplate()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString p = dir.filePath(QStringLiteral("demo.fdb"));
        if (!QFile::copy(wexTemplate(), p))
            throw std::runtime_error("cannot copy the template database");
        QFile::setPermissions(p, QFile::ReadOwner | QFile::WriteOwner);
        Ref<TWEXDataManager> dm = loggedIn(p);
        demo::TDemoValikud valikud;
        valikud.suurus = DemoTestSize;
        valikud.aasta = DemoTestYear;
        valikud.kuu = DemoTestMonth;
        demo::LooDemo(*dm, valikud);
        dm->clearCaches();
        path = p;
    }
    return path;
}
}  // namespace

demo::TDemoKuud DemoTestKuud()
{
    demo::TDemoValikud valikud;
    valikud.aasta = DemoTestYear;
    valikud.kuu = DemoTestMonth;
    return demo::DemoKuud(valikud);
}

TestDatabase::TestDatabase(Content content)
{
    if (!m_dir.isValid())
        throw std::runtime_error("cannot create a temporary folder");
    m_path = m_dir.filePath(QStringLiteral("test.fdb"));
    if (content != Content::Empty) {
        if (!QFile::copy(content == Content::Demo ? demoTemplate() : wexTemplate(), m_path))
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

namespace {
// Runs the query in its own committed transaction and hands each row over.
void eachRow(fb::Database& db, const QString& sql, const std::function<void(fb::Statement&)>& row)
{
    fb::Transaction tr(db);
    fb::Statement st(tr, sql, fb::Statement::Markers::Raw);
    st.open();
    while (st.fetch())
        row(st);
    st.close();
    tr.commit();
}

QString text(const fb::Statement& st, int i)
{
    return st.isNull(i) ? QStringLiteral("<NULL>") : st.asString(i).trimmed();
}
}  // namespace

QStringList rows(fb::Database& db, const QString& sql)
{
    QStringList result;
    eachRow(db, sql, [&result](fb::Statement& st) {
        QStringList fields;
        for (int i = 0; i < st.columnCount(); ++i)
            fields << text(st, i);
        result << fields.join(u'|');
    });
    return result;
}

QStringList column(fb::Database& db, const QString& sql)
{
    QStringList values;
    eachRow(db, sql, [&values](fb::Statement& st) { values << text(st, 0); });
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

namespace wextest {

namespace {
Ref<TWEXDataManager> s_dm;

// The data manager has its own connection, as the program has; the suite's attachment stays for SQL checks.
void publishDataManager(const QString& path)
{
    s_dm = loggedIn(path);
    OPFService = s_dm.get();
    OPFFilterBuilder = s_dm->GetFilterBuilder();
    OPFUserRights = makeRef<TOPFUserRightsServiceNOP>().get();
}

void releaseDataManager()
{
    OPFService.reset();
    OPFFilterBuilder.reset();
    OPFUserRights.reset();
    if (s_dm)
        s_dm->clearCaches();
    s_dm.reset();
}
}  // namespace

void WexDbTest::SetUpTestSuite()
{
    DbTest::SetUpTestSuite();
    publishDataManager(s_db->path());
}

void WexDbTest::TearDownTestSuite()
{
    releaseDataManager();
    DbTest::TearDownTestSuite();
}

void DemoDbTest::SetUpTestSuite()
{
    SuiteDbTest::SetUpTestSuite();
    publishDataManager(s_db->path());
}

void DemoDbTest::TearDownTestSuite()
{
    releaseDataManager();
    SuiteDbTest::TearDownTestSuite();
}

TWEXDataManager& DemoDbTest::dataManager()
{
    return *s_dm;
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
