#pragma once
// The filter dialogs' tests run on the demo organisation, with a unit of UID 42 ("Köök") of their own and
// filters owned by the planner and by the viewer.

#include "domain/BOAllyksus.h"
#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/BOSysUserIntf.h"
#include "domain/RunGlobals.h"
#include "forms/filters/FDlgQueryFilterItem.h"
#include "forms/widgets/PickerEdit.h"
#include "opf/OPFGlobal.h"
#include "shell/DemoBuild.h"
#include "FormsTestSupport.h"
#include "schedule/FilterFixture.h"
#include "support/TestDatabase.h"
#include "support/TestHelpers.h"

#include <QComboBox>

namespace wextest {

class FilterDlgsTest : public DemoDbTest {
public:
    static constexpr TBOID Kook = 42;
    static constexpr TBOID Planner = 20;   // DEMO
    static constexpr TBOID Viewer = 21;    // VAATLEJA
    static constexpr TBOID Administrator = 2;  // DOROROZO

    static void SetUpTestSuite()
    {
        DemoDbTest::SetUpTestSuite();
        SysOptions = OPFService->Get<IBOSysOptions>(1);
        exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (42, 'Köök', 'K-42')"));
    }
    static void TearDownTestSuite()
    {
        CurrentSysUser.reset();
        SysSetup.reset();
        SysOptions.reset();
        DemoDbTest::TearDownTestSuite();
    }

protected:
    void SetUp() override { logInAs(Planner); }
    void TearDown() override
    {
        CurrentSysUser.reset();
        SysSetup.reset();
    }

    // A stored user logged in, with the time format of the preferences.
    static void logInAs(TBOID id, TTimeStrKind format = tsTime)
    {
        CurrentSysUser = OPFService->Get<ISystemUser>(id);
        Ref<TBOSysUser> setup = newBO<TBOSysUser>();
        setup->SetTooajaFormaat(format);
        SysSetup = Ref<IBOSysUser>(setup.get());
        applyWindowLanguage();
    }

    static Ref<IBOBase> unit42() { return OPFService->GetBO(IBOAllyksus::iid(), Kook); }

    // A condition of the stream's tests, with its description as the dialogs show it.
    template <class... A>
    static TFilterItemInfo cond(A&&... args)
    {
        TFilterItemInfo c = wextest::cond(std::forward<A>(args)...);
        c.Description = GetFilterItemDescription(c);
        return c;
    }

    // Chooses the entry carrying the value, as a click in the list would.
    static void choose(QComboBox* box, int value)
    {
        const int index = box->findData(value);
        ASSERT_GE(index, 0) << box->objectName().toStdString() << " has no " << value;
        box->setCurrentIndex(index);
    }

    static QStringList texts(const QComboBox* box)
    {
        QStringList result;
        for (int i = 0; i < box->count(); ++i)
            result << box->itemText(i);
        return result;
    }

    // A picture of the window with its buttons as its rules enable them.
    static void shot(TFBaseFormWnd* window, const QString& name)
    {
        window->UpdateActions();
        pumpEvents();  // the layouts of what was just shown or hidden
        saveWindowShot(window, name);
    }

    static QByteArray bytes(const char* hex) { return QByteArray::fromHex(QByteArray(hex).replace(' ', "")); }

    MsgRecorder boxes;
    PrivateIni ini;
    QObject context;
};

}  // namespace wextest
