#pragma once
// What the tests on the private server share: its files and logins, the program's run-wide objects published for a
// workstation's data manager, the stored registers a contract and an item need, and the files two processes meet by.

#include "domain/BOSysOpt.h"
#include "domain/BOVahetus.h"
#include "domain/PeopleFixture.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "opf/OPFGlobal.h"
#include "opf/fb/FbDatabase.h"
#include "schedule/BOSystemUser.h"
#include "store/WEXDataManager.h"

#include <QFile>
#include <QThread>

#include <initializer_list>
#include <stdexcept>

namespace servertest {

inline QString env(const char* name)
{
    return QString::fromLocal8Bit(qgetenv(name));
}

// A database file in the private server's data folder, as SYSDBA.
inline fb::ConnectParams serverFile(const QString& file)
{
    fb::ConnectParams p;
    p.database = env("WEX_TEST_SERVER") + u':' + env("WEX_TEST_SERVER_DATA") + u'/' + file;
    p.user = QStringLiteral("SYSDBA");
    p.password = env("WEX_TEST_SYSDBA_PASSWORD");
    return p;
}

// A workstation's data manager logged in to the file (as the file's user without another).
inline Ref<TWEXDataManager> login(const fb::ConnectParams& file, const QString& user = {}, const QString& password = {},
                                  const QString& role = {})
{
    Ref<TWEXDataManager> dm = TBaseDataManager::create<TWEXDataManager>(new TOPFFireBirdDBConnection(file.database));
    if (!dm->Login(user.isEmpty() ? file.user : user, user.isEmpty() ? file.password : password, role))
        throw std::runtime_error("login failed");
    return dm;
}

// The run-wide objects a load, a save, an import or a report reads, published for the data manager as a program
// publishes them at login; the user is an empty system user unless given.
inline void publish(TWEXDataManager* dm, Ref<ISystemUser> user = {})
{
    OPFService = dm;
    OPFFilterBuilder = dm->GetFilterBuilder();
    SysOptions = newBO<TBOSysOptions>().get();
    CurrentSysUser = user ? user : Ref<ISystemUser>(newBO<TSystemUser>().get());
    WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
}

inline void release()
{
    WorkTimeCalendar.reset();
    CurrentSysUser.reset();
    SysOptions.reset();
    OPFFilterBuilder.reset();
    OPFService.reset();
}

// The end of workstations on a file: the run-wide objects released, each data manager's caches cleared and the
// manager dropped, then the file.
inline void dropWorkstations(const fb::ConnectParams& file, std::initializer_list<Ref<TWEXDataManager>*> workstations)
{
    release();
    for (Ref<TWEXDataManager>* dm : workstations)
        if (*dm) {
            (*dm)->clearCaches();
            dm->reset();
        }
    fb::Database db;
    db.attach(file);
    db.drop();
}

// The program's run on the file for the scope: its data manager logged in as SYSDBA and the run-wide objects.
class ProgramRun {
public:
    explicit ProgramRun(const fb::ConnectParams& file) : m_dm(login(file)) { publish(m_dm.get()); }
    ~ProgramRun()
    {
        release();
        m_dm->clearCaches();
    }
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

private:
    Ref<TWEXDataManager> m_dm;
};

// The stored registers a contract needs, made as the people tests make them (they need only the run's data
// manager).
struct People : wextest::PeopleDbTest {
    using PeopleDbTest::allyksus;
    using PeopleDbTest::amet;
    using PeopleDbTest::leping;
    using PeopleDbTest::tooline;
};

// A stored shift of 8 hours from the minute given.
inline Ref<IBOVahetus> vahetus(const QString& nimi, quint16 algus, TBOID liik = vhlToopaev)
{
    const Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
    v->SetName(nimi);
    v->SetTahis(nimi.left(2));
    v->SetLiik(OPFService->Get<IBOVahetuseLiik>(liik));
    v->SetAlgMinut(algus);
    v->SetKestus(480);
    v->Save();
    return v;
}

inline bool waitForFile(const QString& path, int milliseconds)
{
    for (int waited = 0; waited < milliseconds; waited += 20) {
        if (QFile::exists(path))
            return true;
        QThread::msleep(20);
    }
    return QFile::exists(path);
}

inline void touch(const QString& path)
{
    QFile f(path);
    (void)f.open(QIODevice::WriteOnly);
}

}  // namespace servertest
