#include "support/TestDatabase.h"

#include "store/DBCreate.h"

#include "opf/OPFGlobal.h"
#include "opf/fb/FbStatement.h"
#include "opf/fb/FbStatementCache.h"
#include "opf/fb/FbTransaction.h"
#include "shell/DemoBuild.h"
#include "store/WEXDataManager.h"
#include "support/WindowLanguage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <stdexcept>

namespace wextest {

namespace {

// The file made in folder; its name is given while it is built, so that a half-made one is never taken.
void buildFile(const QString& path, const std::function<void(const QString& part)>& build)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    build(part);
    QFile::remove(path);
    if (!QFile::rename(part, path))
        throw std::runtime_error("cannot name the template database");
}

Ref<TWEXDataManager> loggedIn(const QString& path)
{
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(path));
    if (!dm->Login(QStringLiteral("SYSDBA"), QString(), QString()))
        throw std::runtime_error("login to the test database failed");
    return dm;
}

void buildWex(const QString& path)
{
    fb::ConnectParams params;
    params.database = path;
    wexdb::createDatabase(params);
}

// The demo organisation on a copy of the WEX template.
void buildDemo(const QString& wex, const QString& path)
{
    if (!QFile::copy(wex, path))
        throw std::runtime_error("cannot copy the template database");
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    Ref<TWEXDataManager> dm = loggedIn(path);
    demo::TDemoValikud valikud;
    valikud.suurus = DemoTestSize;
    valikud.aasta = DemoTestYear;
    valikud.kuu = DemoTestMonth;
    demo::LooDemo(*dm, valikud);
    dm->clearCaches();
}

const QString WexName = QStringLiteral("template.fdb");
const QString DemoName = QStringLiteral("demo.fdb");

// The template a ctest run made once for all its programs (WEX_TEST_TEMPLATES, the run's fixture), or none.
QString runTemplate(const QString& name)
{
    const QString folder = qEnvironmentVariable("WEX_TEST_TEMPLATES");
    if (folder.isEmpty())
        return {};
    const QString path = QDir(folder).filePath(name);
    return QFileInfo::exists(path) ? path : QString();
}

// The WEX database is made once (per run, or else per test process) and copied for each suite: a copy of a
// closed file is a valid database and costs milliseconds instead of running the creation script again.
QString wexTemplate()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        QString p = runTemplate(WexName);
        if (p.isEmpty()) {
            p = dir.filePath(WexName);
            buildWex(p);
        }
        path = p;
    }
    return path;
}

// The demo organisation likewise, built on a copy of the WEX template.
QString demoTemplate()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        QString p = runTemplate(DemoName);
        if (p.isEmpty()) {
            p = dir.filePath(DemoName);
            buildDemo(wexTemplate(), p);
        }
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

void BuildTemplates(const QString& folder)
{
    if (!QDir().mkpath(folder))
        throw std::runtime_error("cannot make the template folder");
    const QDir dir(folder);
    const QString wex = dir.filePath(WexName);
    buildFile(wex, buildWex);
    buildFile(dir.filePath(DemoName), [&](const QString& part) { buildDemo(wex, part); });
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
        if (englishWindows()) {
            // Every stored user logs in English, as the preference "UILanguage" says for a login.
            exec(m_db, QStringLiteral("DELETE FROM SYS_ParamUsr WHERE Name = 'UILanguage'"));
            exec(m_db, QStringLiteral("INSERT INTO SYS_ParamUsr (UID, UserID, Name, ParVal) SELECT "
                                      "GEN_ID(GEN_SYS_ParamUsr, 1), UID, 'UILanguage', 'uilEnglish' FROM SYS_WEX_Users"));
        }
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

void forgetPreparedStatements()
{
    auto* dm = supports<IOPFInternalService>(OPFService.get());
    auto* fbc = dm ? supports<IFireBirdDBConnection>(dm->GetDBConnection()) : nullptr;
    if (!fbc)
        throw std::logic_error("forgetPreparedStatements: no program attachment is published in OPFService");
    fbc->GetDataBase().statements().clear();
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
