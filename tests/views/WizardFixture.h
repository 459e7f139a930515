#pragma once
// The wizards' suites: stored contracts, shifts and the calendar of a fresh database, the settings object,
// the user's time format, a message recorder and the helpers that drive a wizard page by page.

#include "schedule/ItemFixture.h"

#include "FormsTestSupport.h"
#include "domain/BOSysUser.h"
#include "domain/BOSysUserIntf.h"
#include "forms/base/FBaseWizard.h"
#include "forms/base/FShowProgress.h"
#include "opf/cBOList.h"

#include <QAbstractButton>
#include <QLabel>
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

    // Presses "Katkesta" of the progress dialog as soon as it shows (the job pumps events while it runs); info,
    // when given, gets the dialog's info text of that moment.
    static void cancelProgressWhenShown(QObject* context, QString* info = nullptr)
    {
        auto* timer = new QTimer(context);
        QObject::connect(timer, &QTimer::timeout, context, [timer, info] {
            if (auto* dlg = qobject_cast<TFDlgShowProgressWnd*>(QApplication::activeModalWidget())) {
                timer->stop();
                timer->deleteLater();
                if (info)
                    *info = dlg->LabInfo()->text();
                dlg->ActBtnClose()->trigger();
            }
        });
        timer->start(0);
    }

    // Presses the wizard's Finish ("Salvesta") and gives the dialog's result (-1 while it stays open).
    static int finish(TFBaseWizardDlgWnd& wiz)
    {
        int result = -1;
        const QMetaObject::Connection c =
            QObject::connect(&wiz, &QDialog::finished, &wiz, [&result](int r) { result = r; });
        wiz.WizardObj()->button(QWizard::FinishButton)->click();
        QObject::disconnect(c);
        return result;
    }

    static QString pageName(TFBaseWizardDlgWnd& wiz) { return wiz.WizardObj()->currentPage()->objectName(); }

    MsgRecorder msgs;
};

}  // namespace wextest
