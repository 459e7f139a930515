#pragma once
// Shared pieces of the program's tests: a demo database per test, logins through the program's own
// login, and a main window over the month schedule window that starts on a chosen unit and month.

#include "shell/FMain.h"
#include "shell/KuuGraafikAdapter.h"
#include "shell/WEXGlobal.h"

#include "domain/RunGlobals.h"
#include "forms/base/FormEnv.h"
#include "opf/cBOList.h"
#include "opf/uBOUtils.h"
#include "views/widgets/FKuuGraafik.h"
#include "views/xcWEXDataSource.h"
#include "opf/OPFGlobal.h"
#include "support/TestDatabase.h"
#include "../forms/FormsTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace wextest {

// A fresh copy of the demo organisation for every test, a private ini file and the command line cleared.
class ShellTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        m_db = std::make_unique<TestDatabase>(TestDatabase::Content::Demo);
        InitCmdLine({QStringLiteral("db=") + m_db->path()});
        DBHostAddress.clear();
        // A window left waiting for an answer nobody gives fails the test instead of stopping the run.
        m_watchdog = std::make_unique<ModalWatchdog>();
    }
    void TearDown() override
    {
        ReleaseLogin();
        SetKuuGraafikFactory({});
        MainMenuLaunchers() = {};
        SetFormToday({});
        TFWEXMainWnd::SetIdleClock({});
        m_db.reset();
    }

    fb::Database& db() { return m_db->db(); }
    QString path() const { return m_db->path(); }
    void exec(const QString& sql) { wextest::exec(db(), sql); }
    QString scalar(const QString& sql) { return wextest::scalar(db(), sql); }

    bool login(const QString& user) { return LogintoWEX(user, QStringLiteral("x"), m_db->path(), 0); }

    // A main window whose month window shows the year and month on the unit of that ID (0: none).
    std::unique_ptr<TFWEXMainWnd> mainWindow(quint16 aasta, quint16 kuu, TBOID unit = 1)
    {
        SetKuuGraafikFactory([aasta, kuu, unit](QWidget* parent) {
            auto w = std::make_unique<TKuuGraafikAdapter>(parent);
            w->SetCurrentDate(aasta, kuu);
            if (unit != 0)
                w->SetAllyksus(OPFService->Get<IBOAllyksus>(unit).get());
            return w;
        });
        auto wnd = std::make_unique<TFWEXMainWnd>();
        wnd->SetSaveFileDialog([](const QString&, const QString&, const QString&, QString*) { return QString(); });
        wnd->SetOpenFileDialog([](const QString&, const QString&, const QString&, QString*) { return QString(); });
        return wnd;
    }

    static TFKuuGraafikWnd& monthWnd(TFWEXMainWnd& wnd)
    {
        return *dynamic_cast<TKuuGraafikAdapter&>(wnd.KuuGraafik()).Window();
    }
    // The contracts the month window lists in its shifts view.
    static QList<Ref<IBOTooleping>> shownContracts(TFWEXMainWnd& wnd)
    {
        QList<Ref<IBOTooleping>> list;
        if (const Ref<IBOList> lepingud = monthWnd(wnd).DataSourceVahetus()->GetToolepingud())
            for (int i = 0; i < lepingud->GetCount(); ++i)
                list << lepingud->itemAs<IBOTooleping>(i);
        return list;
    }

    PrivateIni m_ini;
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<ModalWatchdog> m_watchdog;
};

}  // namespace wextest
