#pragma once
// The wizards' suites: stored contracts, shifts and the calendar of a fresh database, the settings object,
// the user's time format, a message recorder and the helpers that drive a wizard page by page.

#include "schedule/ItemFixture.h"

#include "FormsTestSupport.h"
#include "domain/BOSysUser.h"
#include "domain/BOSysUserIntf.h"
#include "forms/FShowProgress.h"
#include "opf/cBOList.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTimer>
#include <QWizard>

namespace wextest {

class WizardDb : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        const Ref<TBOSysUser> user = newBO<TBOSysUser>();
        user->SetTooajaFormaat(tsTime);
        SysSetup = user.get();
        // The planner sees every unit; a test narrows it where it checks the cut.
        CurrentSysUser->SetLPKAllyksused(lpkAll);
    }
    static void TearDownTestSuite()
    {
        SysSetup.reset();
        ItemDb::TearDownTestSuite();
    }

protected:
    static Ref<IBOList> listOf(std::initializer_list<IBOBase*> items, const QUuid& type = IBOTooleping::iid())
    {
        Ref<TBaseBOList> list = makeRef<TBaseBOList>(type, false);
        for (IBOBase* bo : items)
            list->Add(bo);
        return Ref<IBOList>(list.get());
    }

    static int count(const QString& table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    // Presses "Katkesta" of the progress dialog as soon as it shows (the job pumps events while it runs).
    static void cancelProgressWhenShown(QObject* context)
    {
        auto* timer = new QTimer(context);
        QObject::connect(timer, &QTimer::timeout, context, [timer] {
            if (auto* dlg = qobject_cast<TFDlgShowProgressWnd*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                dlg->ActBtnClose()->trigger();
            }
        });
        timer->start(0);
    }

    MsgRecorder msgs;
};

}  // namespace wextest
