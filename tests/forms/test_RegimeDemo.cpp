// The regimes and typical days of the demo organisation as a planner opens them: the four-week shift regime
// with its preview, and the training day with its extra pay.

#include "domain/BOSysOpt.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/editors/FTyypgraafik.h"
#include "forms/editors/FTyyppaev.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "shell/DemoBuild.h"
#include "shell/DemoData.h"

#include "FormsTestSupport.h"
#include "support/TestDatabase.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// The tests share one flow: editRow opens a register, picks a row by its text, opens that row's
// editor and hands both windows to the step. The step holds the checks, and the dialogs are closed
// again before editRow returns.
class RegimeDemo : public wextest::DemoWindowsTest {
protected:
    // Today is pinned inside December 2026, so the preview's start on 1 December does not depend
    // on the machine's clock.
    void SetUp() override { SetFormToday([] { return encodeDate(2026, 12, 14); }); }
    void TearDown() override { SetFormToday({}); }

    // Opens the register, selects the row with the text in its first column and runs the step on its editor.
    template <class Editor>
    void editRow(void (*launcher)(), const QString& text, const std::function<void(TFBaseEditBODlgWnd*, Editor*)>& step)
    {
        // The step runs in callbacks. Without this flag a dialog that never opened would leave its
        // checks undone and the test green.
        bool ran = false;
        // The wait is set up before the launcher runs, because the launcher returns only after the
        // register is closed.
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            list->resize(420, 300);
            wextest::pumpEvents();
            wextest::saveWindowShot(list, QStringLiteral("Demo_") + QString::fromLatin1(Editor::staticMetaObject.className()) + QStringLiteral("_List"));
            for (int row = 0; row < list->Proxy().rowCount(); ++row)
                if (list->Proxy().index(row, 0).data().toString() == text)
                    list->VTList()->setCurrentIndex(list->Proxy().index(row, 0));
            wextest::whenModal<TFBaseEditBODlgWnd>(list, [&](TFBaseEditBODlgWnd* dlg) {
                ran = true;
                auto* editor = qobject_cast<Editor*>(dlg->Editor());
                ASSERT_TRUE(editor);
                step(dlg, editor);
                dlg->BtnClose()->click();
            });
            // A disabled QAction ignores trigger(), so the action states are brought up to date
            // after the row is chosen.
            list->UpdateActions();
            list->Action(QStringLiteral("ActDBEdit"))->trigger();
            // The trigger above comes back once the edit dialog has closed. Closing the register
            // then lets the launcher return.
            list->BtnClose()->click();
        });
        launcher();
        ASSERT_TRUE(ran);
    }

    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QString::fromLatin1(demo::DemoKasutaja)};
    QObject context;
};

TEST_F(RegimeDemo, TheFourWeekRegimeShowsItsCycleAndItsMonth)
{
    const demo::TReziimiKirjeldus& kirjeldus = demo::Reziim(demo::drNeliNadalat);
    const QString nimi = QString::fromUtf8(kirjeldus.nimi);
    editRow<TFTyypgraafikWnd>(&ShowReziimEditDlg, nimi, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        EXPECT_EQ(editor->ENimi->text(), nimi);
        EXPECT_EQ(editor->VTGraafik->model()->rowCount(), static_cast<int>(kirjeldus.paevad.size()));
        dlg->UpdateActions();
        editor->UpdateActions();
        wextest::saveWindowShot(dlg, QStringLiteral("Demo_TyypgraafikWnd"));
        // Page 1 is the preview. It is opened before the composed schedule is asked for.
        editor->PCRezVaated->setCurrentIndex(1);
        ASSERT_TRUE(editor->PreviewSchedule());
        // December 2026 from its first day on: the first week is the cycle's first, five days of work.
        const Ref<IBOGraafikuKoostamine> k = editor->PreviewSchedule();
        // The preview starts on the first of the month although today is the 14th.
        EXPECT_EQ(k->GetAlates(), encodeDate(2026, 12, 1));
        EXPECT_EQ(k->GetKuupaev(encodeDate(2026, 12, 1))->GetTyypPaev()->GetPaevaNr(), 1);
        wextest::saveWindowShot(dlg, QStringLiteral("Demo_TyypgraafikWnd_Eelvaade"));
    });
}

TEST_F(RegimeDemo, TheTrainingDayShowsItsExtraPay)
{
    // The right is granted before the editor opens, since the extra-pay page exists just for a
    // user who may see extra pays.
    CurrentSysUser->SetLisatasuNagemine(true);
    const QString nimi = QString::fromUtf8(demo::TyypPaev);
    editRow<TFTyyppaevWnd>(&ShowTyypPaevadEditDlg, nimi, [&](TFBaseEditBODlgWnd* dlg, TFTyyppaevWnd* editor) {
        EXPECT_EQ(editor->NameEdit()->text(), nimi);
        // The caption carries the count while another page is in front, so it is read before the
        // switch to page 1.
        EXPECT_EQ(editor->PCChilds->tabText(1), QStringLiteral("&Lisatasud (1)"));
        wextest::saveWindowShot(dlg, QStringLiteral("Demo_TyyppaevWnd"));
        editor->PCChilds->setCurrentIndex(1);
        EXPECT_EQ(editor->LisatasudWnd->VTList()->model()->index(0, 0).data().toString(), QString::fromUtf8(demo::TyypPaevaLisatasu));
        wextest::saveWindowShot(dlg, QStringLiteral("Demo_TyyppaevWnd_Lisatasud"));
    });
}

}  // namespace
