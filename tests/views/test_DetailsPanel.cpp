// The details panel of the month window on the demo organisation: its modes on a contract's item, the mode
// buttons, the item actions (delete, lateness, convert to downtime), the extra-pay right, the saved height,
// and the month-summary panels with pictures of each.

#include "domain/BOSysOpt.h"
#include "domain/BOSysUser.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/TypGrView.h"
#include "domain/cEVDateServ.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/pickers/FSelOrderedSet.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/base/FormEnv.h"
#include "opf/IniFile.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTegevus.h"
#include "views/uWEXcb.h"
#include "views/widgets/FGDSPanels.h"
#include "views/widgets/FGrDetails.h"
#include "views/widgets/FGrItmDetails.h"

#include "DetailsPanelFixture.h"
#include "FormsTestSupport.h"
#include "support/TestDatabase.h"
#include "support/WindowShots.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QScopeGuard>
#include <QLabel>
#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// One window goes through the modes in turn, so a caption, row or column left over from the mode
// before would show up in the next block. The first block makes no SetDetailMode call and so
// checks the mode the panel opens in. Each block ends with a picture taken after its checks.
TEST_F(DetailsPanel, EachModeShowsItsCaptionRowsAndColumns)
{
    const Ref<IBOGraafikuItm> it = item(1, 0);
    ASSERT_TRUE(it);
    TFGrDetailsVTWnd* p = open(it);
    const Ref<IBOVahetus> v = it->GetVahetus();

    EXPECT_EQ(p->PnlMain->text(), QStringLiteral("Vahetused"));
    ASSERT_EQ(p->VTCellDetails->topLevelItemCount(), 1);
    EXPECT_EQ(p->VTCellDetails->topLevelItem(0)->text(0), v->GetName());
    // The user's default columns: "Nimi" and "Kestus".
    QStringList shown;
    // Only columns that are not hidden are collected, in column order, so the comparison below
    // checks both which columns are shown and their sequence.
    for (int c = 0; c < p->VTCellDetails->columnCount(); ++c)
        if (!p->VTCellDetails->isColumnHidden(c))
            shown << p->VTCellDetails->headerItem()->text(c);
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kestus")}));
    // The IDs are compared, so the check holds whether or not the panel hands back the very object
    // it was opened with.
    EXPECT_EQ(p->CurrentGrItem()->GetID(), it->GetID());
    EXPECT_TRUE(p->ItmDetails->isVisible());
    saveWindowShot(p, QStringLiteral("DetailsPanel_2_Vahetused"));

    p->SetDetailMode(gdmTooleping);
    EXPECT_EQ(p->PnlMain->text(), QStringLiteral("Töötaja"));
    EXPECT_EQ(p->VTCellDetails->topLevelItemCount(), 20);
    // This mode swaps the lower part of the panel: Tunnused takes the place of ItmDetails, which
    // was visible in the day mode above.
    EXPECT_TRUE(p->Tunnused->isVisible());
    EXPECT_FALSE(p->ItmDetails->isVisible());
    const QStringList captions = texts(p->VTCellDetails, 0);
    // value() gives an empty string past the end of the list, so a row that is missing fails the
    // comparison instead of crashing the test.
    EXPECT_EQ(captions.value(0), QStringLiteral("Tabnr"));
    EXPECT_EQ(captions.value(1), QStringLiteral("Eesnimi"));
    // The last version hides the rows of the change period.
    EXPECT_FALSE(captions.contains(QStringLiteral("Muudatus alates")));
    // Column 0 holds the caption and column 1 the value. Index 1 is the "Eesnimi" row checked
    // above, so the value must be the first name stored with the contract's employee.
    EXPECT_EQ(texts(p->VTCellDetails, 1).value(1), it->GetTooleping()->GetTooline()->GetEesnimi());
    saveWindowShot(p, QStringLiteral("DetailsPanel_1_Tootaja"));

    p->SetDetailMode(gdmToolepingud);
    EXPECT_EQ(p->PnlMain->text(), QStringLiteral("Töötajad"));
    EXPECT_EQ(p->VTCellDetails->topLevelItemCount(), 1);
    // This mode has a column set of its own: the ctkAmet column is shown while ctkEesnimi stays
    // hidden, although the first name has a row of its own in the contract mode.
    EXPECT_FALSE(p->VTCellDetails->isColumnHidden(ctkAmet));
    EXPECT_TRUE(p->VTCellDetails->isColumnHidden(ctkEesnimi));
    saveWindowShot(p, QStringLiteral("DetailsPanel_3_Tootajad"));

    p->SetDetailMode(gdmKuupaevad);
    EXPECT_EQ(p->PnlMain->text(), QStringLiteral("Kuupäevad"));
    EXPECT_EQ(p->VTCellDetails->topLevelItem(0)->text(0), FormDateText(QStringLiteral("d"), it->GetKuupaev()));
    saveWindowShot(p, QStringLiteral("DetailsPanel_4_Kuupaevad"));

    p->SetDetailMode(gdmVahetus);
    EXPECT_EQ(p->PnlMain->text(), QStringLiteral("Vahetus"));
    // The whole caption list is compared because the next check depends on the order: index 4 is
    // "Tähis", so value 4 must be the shift's GetTahis().
    EXPECT_EQ(texts(p->VTCellDetails, 0), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Alates"), QStringLiteral("Kuni"),
                                                        QStringLiteral("Kestus"), QStringLiteral("Tähis"), QStringLiteral("Liik")}));
    EXPECT_EQ(texts(p->VTCellDetails, 1).value(4), v->GetTahis());
    saveWindowShot(p, QStringLiteral("DetailsPanel_6_Vahetus"));

    p->SetDetailMode(gdmSummad);
    EXPECT_EQ(p->PnlMain->text(), QStringLiteral("Summad"));
    const QStringList sums = texts(p->VTCellDetails, 0);
    EXPECT_TRUE(sums.contains(QStringLiteral("Töötunnid")));
    EXPECT_FALSE(sums.contains(QStringLiteral("NV tunnid")));
    saveWindowShot(p, QStringLiteral("DetailsPanel_5_Summad"));
}

// The buttons act as a group in which none may be down. Traced: the sums button goes down, the
// contract button then releases it, and a second click on the contract button leaves all three up
// and returns to gdmPaevaItemid.
TEST_F(DetailsPanel, TheModeButtonsKeepAtMostOneDownAndReleasingGivesTheDayMode)
{
    TFGrDetailsVTWnd* p = open(item(1, 0));
    p->BtnHdrSum->click();
    EXPECT_EQ(p->DetailMode(), gdmSummad);
    // A button that is down is one pixel smaller each way than one that is up: 17 by 17 here, and
    // 18 by 18 once another button has released it.
    EXPECT_EQ(p->BtnHdrSum->size(), QSize(17, 17));
    p->BtnHdrUsr->click();
    EXPECT_EQ(p->DetailMode(), gdmTooleping);
    EXPECT_FALSE(p->BtnHdrSum->isChecked());
    EXPECT_EQ(p->BtnHdrSum->size(), QSize(18, 18));
    p->BtnHdrUsr->click();
    EXPECT_EQ(p->DetailMode(), gdmPaevaItemid);
    for (QToolButton* b : {p->BtnHdrSum, p->BtnHdrDay, p->BtnHdrUsr})
        EXPECT_FALSE(b->isChecked());
}

// The same action is triggered twice on one panel, first answered No and then Yes. The row must
// outlive the first answer, which also shows that a refused question leaves the action usable.
TEST_F(DetailsPanel, DeleteAsksWithTheEmployeeShiftAndDateAndRemovesTheRow)
{
    const Ref<IBOGraafikuItm> it = item(1, 1);
    ASSERT_TRUE(it);
    const TBOID id = it->GetID();
    TFGrDetailsVTWnd* p = open(it);
    ASSERT_TRUE(actionEnabled(p, p->ActDelItem));
    // The question is put together from the same formatting helpers and the item's own contract,
    // shift and date. It has to be built before the deletion, while the item and its links can
    // still be read.
    const QString expected = QStringLiteral("Kas tõesti soovid töötajalt ") + TFBaseDataWnd::TooliseNimi(it->GetTooleping().get()) +
                             QStringLiteral(" kustutada vahetuse \"") + it->GetVahetus()->Description() +
                             QStringLiteral("\" kuupäeval ") + FormDateText(QStringLiteral("dd mmm yyyy"), it->GetKuupaev()) +
                             QStringLiteral(" ?");
    {
        // This recorder lives only inside the block, so the second one starts without recorded
        // texts and with its own answer.
        MsgRecorder msgs;
        msgs.answers = {TMsgAnswer::No};
        p->ActDelItem->trigger();
        // The whole list is compared, so exactly one question with exactly this text may have been
        // asked.
        ASSERT_EQ(msgs.texts, QStringList{expected});
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE UID = %1").arg(id)), QStringLiteral("1"));
    MsgRecorder msgs;
    msgs.answers = {TMsgAnswer::Yes};
    p->ActDelItem->trigger();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE UID = %1").arg(id)), QStringLiteral("0"));
    // At least one change must have been counted. The exact number is left open, so repeated
    // notices for one deletion do not break the test.
    EXPECT_GE(changes, 1);
}

TEST_F(DetailsPanel, LatenessIsStoredAsAnActivityOfTheItem)
{
    const Ref<IBOGraafikuItm> it = item(1, 2);
    ASSERT_TRUE(it);
    TFGrDetailsVTWnd* p = open(it);
    ASSERT_TRUE(actionEnabled(p, p->ActAddHilinemine));
    // The kind's ID goes into the query at the end, so the test has to stop here when there is no
    // such kind.
    ASSERT_NE(latenessActivityKind(), nullptr);
    // The handler is set up before the action is triggered: a modal dialog keeps trigger() from
    // returning until it is closed, so nothing after that call could fill it in.
    whenModal<TFDlgAskHourAndMinWnd>(p, [](TFDlgAskHourAndMinWnd* dlg) {
        EXPECT_EQ(dlg->LabInfo()->text(), QStringLiteral("Hilinemise pikkus"));
        // Only the minutes are set. The stored duration of exactly 15 therefore also shows that
        // the hours part of the dialog added nothing.
        dlg->SEMins()->setValue(15);
        EXPECT_TRUE(pressOk(dlg));
    });
    p->ActAddHilinemine->trigger();
    // The item, the activity kind and the duration are all part of the condition, so the count of
    // 1 rules out both a missing row and a row stored twice.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood WHERE Graafik = %1 AND Tegevus = %2 AND Kestus = 15")
                         .arg(it->GetID())
                         .arg(latenessActivityKind()->GetID())),
              QStringLiteral("1"));
}

TEST_F(DetailsPanel, LatenessIsNotOfferedOnAnAbsenceKindAndActivitiesOnlyOnWorkKinds)
{
    const Ref<IBOGraafikuItm> absence = item(4, 0);
    // The test depends on the demo data having such an item. Without one there is nothing to
    // check, so it is skipped and not failed.
    if (!absence)
        GTEST_SKIP() << "the demo has no item of kind 4";
    TFGrDetailsVTWnd* p = open(absence);
    // The two actions are judged separately: on this item lateness is disabled while adding an
    // activity stays enabled.
    EXPECT_FALSE(actionEnabled(p, p->ActAddHilinemine));
    EXPECT_TRUE(actionEnabled(p, p->ActAddTegevus));
}

TEST_F(DetailsPanel, ARefusedConvertToDowntimeKeepsTheItemAndShowsTheError)
{
    // The database refuses new items of one contract (a rule of its own, made before the panel reads it).
    const QString refusedUid = scalar(QStringLiteral("SELECT FIRST 1 SKIP 3 g.UID FROM TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                                     "WHERE v.Liik = 1 ORDER BY g.Kuupaev DESC, g.UID"));
    // The trigger below is bound to this contract, so it refuses new rows of one contract and lets
    // conversions for the others through. The second half of the test needs that.
    const QString refusedLeping = scalar(QStringLiteral("SELECT Tooleping FROM TAB_Graafik WHERE UID = ") + refusedUid);
    // The trigger fires on inserts only, so deleting the old row would still succeed. If the
    // conversion removed the item and did not bring it back after the failed insert, the counts
    // below would show it.
    exec(QStringLiteral("CREATE TRIGGER Test_Keeld_Luus FOR TAB_Graafik ACTIVE BEFORE INSERT POSITION 30 AS BEGIN "
                        "IF (NEW.Tooleping = %1) THEN EXCEPTION EXP_UM 'Keelatud'; END")
             .arg(refusedLeping));
    const Ref<IBOGraafikuItm> it = item(1, 3);
    ASSERT_TRUE(it);
    // SKIP 3 passes over three rows and takes the fourth, which has to be the row that item(1, 3)
    // counts from zero. If the two orders differed, the trigger would guard another contract than
    // the one opened here.
    ASSERT_EQ(QString::number(it->GetID()), refusedUid);
    const TBOID id = it->GetID();
    // The placeholder stays unfilled here. arg() returns a new string and leaves this one as it
    // is, so the same text serves both contracts.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1");
    const QString before = scalar(count.arg(refusedLeping));
    TFGrDetailsVTWnd* p = open(it);
    ASSERT_TRUE(actionEnabled(p, p->ActConvertToTooluus));
    {
        // No answer is prepared, because the single text expected is the error. It must carry the
        // word raised by the database trigger, so the reason reaches the user.
        MsgRecorder msgs;
        p->ActConvertToTooluus->trigger();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts.first().contains(QStringLiteral("Keelatud"))) << msgs.texts.first().toStdString();
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE UID = %1").arg(id)), QStringLiteral("1"));
    // The number of the contract's rows is compared as well as the row itself: it would drop if
    // the item were lost and grow if a new one had been left behind.
    EXPECT_EQ(scalar(count.arg(refusedLeping)), before);

    // An item of another contract becomes downtime: the old row goes, a new one comes.
    const QString otherUid = scalar(QStringLiteral("SELECT FIRST 1 g.UID FROM TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                                   "WHERE v.Liik = 1 AND g.Tooleping <> %1 ORDER BY g.Kuupaev DESC, g.UID")
                                        .arg(refusedLeping));
    const Ref<IBOGraafikuItm> other = OPFService->Get<IBOGraafikuItm>(otherUid.toInt());
    const QString otherLeping = QString::number(other->GetTooleping()->GetID());
    // The count is taken before the conversion. With n rows, one is deleted and one inserted, n -
    // 1 + 1 = n, so an equal count together with the vanished UID shows a replacement and not a
    // plain deletion.
    const QString otherBefore = scalar(count.arg(otherLeping));
    p = open(other);
    ASSERT_TRUE(actionEnabled(p, p->ActConvertToTooluus));
    MsgRecorder msgs;
    p->ActConvertToTooluus->trigger();
    // The conversion runs without a question and without an error. Any recorded text is printed to
    // explain a failure.
    EXPECT_TRUE(msgs.texts.isEmpty()) << msgs.texts.join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE UID = ") + otherUid), QStringLiteral("0"));
    EXPECT_EQ(scalar(count.arg(otherLeping)), otherBefore);
    // The list shows the new item and has it selected.
    ASSERT_TRUE(p->CurrentGrItem());
    EXPECT_NE(p->CurrentGrItem()->GetID(), other->GetID());
}

// The right has to win over the user's own choice of sums. It is checked in three places: the
// extra-pay part of the item details, the rows of the sums mode and the entries of the list menu.
TEST_F(DetailsPanel, AUserWithoutTheExtraPayRightNeverSeesExtraPays)
{
    // The right is withdrawn before the panel is opened, so the panel is set up without it from
    // the start.
    CurrentSysUser->SetLisatasuNagemine(false);
    // The low 23 bits are all set, so the user has chosen every sum they cover. A missing
    // "Lisatasud" row then cannot be put down to the row not having been chosen.
    SysSetup->SetDetTLSumItems(TLepinguSummaItms::fromBits(0x7FFFFF));
    TFGrDetailsVTWnd* p = open(item(1, 0));
    EXPECT_FALSE(p->ItmDetails->PnlTasud->isVisible());
    p->SetDetailMode(gdmSummad);
    EXPECT_FALSE(texts(p->VTCellDetails, 0).contains(QStringLiteral("Lisatasud")));
    EXPECT_FALSE(texts(p->VTCellDetails, 0).contains(QStringLiteral("NV tunnid")));
    // The menu must not offer the sum either, or the user could switch on what the right
    // withholds.
    for (QAction* a : p->PopMListCfg->actions())
        EXPECT_NE(a->text(), QStringLiteral("Lisatasud"));
}

TEST_F(DetailsPanel, TheDetailsHeightIsSavedAsAtLeastTen)
{
    TFGrDetailsVTWnd* p = open(item(1, 0));
    // The new sizes add up to the old total, so the splitter can take them as they are and does
    // not have to share out a difference between the two parts.
    const int total = p->HorSplitter->sizes().value(0) + p->HorSplitter->sizes().value(1);
    p->HorSplitter->setSizes({total - 3, 3});
    // The events are handled first so that the new layout has reached the panel before its height
    // is read.
    pumpEvents();
    // The panel must really be as low as 3 pixels, otherwise a saved 10 would prove nothing about
    // the lower limit. The printed minimum sizes and splitter sizes tell what held it open.
    ASSERT_LE(p->PnlDetails->height(), 3) << p->PnlDetails->minimumHeight() << " " << p->PnlDetails->minimumSizeHint().height()
                                          << " " << p->HorSplitter->sizes().value(0) << "/" << p->HorSplitter->sizes().value(1);
    p->SaveFormSetup();
    TIniFile file(ini.path());
    EXPECT_EQ(p->GetIniSectionName(), QStringLiteral("planeerija\\TFGrDetailsVTWnd"));
    // A height of 3 or less is raised to 10 when saved. The default of -1 lies outside the
    // expected result, so a key that was never written fails the check.
    EXPECT_EQ(file.ReadInteger(p->GetIniSectionName(), QStringLiteral("PnlDetailH"), -1), 10);
}

TEST_F(DetailsPanel, EverySummaryPanelOpensForItsSumAndIsPictured)
{
    TFGrDetailsVTWnd* p = open(item(1, 0));
    p->SetDetailMode(gdmSummad);
    // The row index doubles as the number of the sum. Sums that are not shown stay in the tree as
    // hidden rows, which keeps the two numberings equal and is why hidden rows are passed over
    // here.
    for (int i = 0; i < LepinguSummaCount; ++i) {
        if (p->VTCellDetails->topLevelItem(i)->isHidden())
            continue;
        focusRow(p, i);
        // A sum need not have a panel of its own. When it has one, that panel replaces the item
        // details; otherwise the pointer is null and there is nothing to picture.
        if (TFGDSBaseWnd* w = p->ShownSummaWnd()) {
            EXPECT_TRUE(w->isVisible());
            EXPECT_FALSE(p->ItmDetails->isVisible());
            saveWindowShot(p, QStringLiteral("DetailsPanel_Summa_%1").arg(LepinguSummaItemNimed().value(i)));
        }
    }
    // This sum has no panel, so after the summary panels of the loop the item details must come
    // back.
    focusRow(p, lsiLuusH);
    EXPECT_EQ(p->ShownSummaWnd(), nullptr);
    EXPECT_TRUE(p->ItmDetails->isVisible());
    TFGDSBaseWnd* per = p->GetLepinguSummaItemWnd(lsiQYleH);
    TFGDSBaseWnd* eom = p->GetLepinguSummaItemWnd(lsiYHPSaldoEOM);
    // The two sums use the same window class but must have separate windows, so a window may not
    // be looked up by its class alone.
    EXPECT_NE(per, eom);
    EXPECT_NE(qobject_cast<TFGDSYleHPerWnd*>(per), nullptr);
    EXPECT_NE(qobject_cast<TFGDSYleHPerWnd*>(eom), nullptr);
}

TEST_F(DetailsPanel, ChoosingTheVisibleColumnsAndSumsKeepsThemForTheUser)
{
    CurrentSysUser->SetLisatasuNagemine(false);
    TFGrDetailsVTWnd* p = open(item(1, 0));
    // The action is looked up again at each use, because the list menu belongs to the current mode
    // and the test switches modes in between. The result is null when the menu has no such entry,
    // which is asserted before the first use in each mode.
    auto vali = [p] {
        for (QAction* a : p->PopMListCfg->actions())
            if (a->text() == QStringLiteral("Vali..."))
                return a;
        // The cast gives both return statements the same type. A bare nullptr would keep the
        // lambda's return type from being deduced.
        return static_cast<QAction*>(nullptr);
    };
    ASSERT_NE(vali(), nullptr);
    // The column has to start hidden, otherwise seeing it after the dialog would not prove that
    // the choice took effect.
    ASSERT_TRUE(p->VTCellDetails->isColumnHidden(cvkPaH));
    whenModal<TFDlgSelOrderedSetWnd>(p, [](TFDlgSelOrderedSetWnd* dlg) {
        // The list has one entry for each column, in column order, so a column number can be used
        // directly as a list index. The count is asserted before any index is used.
        ASSERT_EQ(dlg->VTList()->count(), ColumnVahetusCount);
        EXPECT_EQ(dlg->VTList()->item(cvkPaH)->text(), QStringLiteral("Pä h"));
        EXPECT_EQ(dlg->VTList()->item(cvkKestus)->checkState(), Qt::Checked);
        // Only this box is changed. The duration column was already checked and must still be
        // visible afterwards, so the dialog has to add to the present choice and not start from an
        // empty one.
        dlg->VTList()->item(cvkPaH)->setCheckState(Qt::Checked);
        saveWindowShot(dlg, QStringLiteral("DetailsPanel_Vali_Vahetused"));
        EXPECT_TRUE(pressOk(dlg));
    });
    vali()->trigger();
    EXPECT_TRUE(SysSetup->GetDetTPaevItems().contains(cvkPaH));
    // Applying the choice rebuilds the columns but must leave the panel in the mode it was in.
    EXPECT_EQ(p->DetailMode(), gdmPaevaItemid);
    EXPECT_FALSE(p->VTCellDetails->isColumnHidden(cvkPaH));
    EXPECT_FALSE(p->VTCellDetails->isColumnHidden(cvkKestus));

    // The month sums: "NV tunnid" and, without the right, "Lisatasud" are not offered.
    p->SetDetailMode(gdmSummad);
    ASSERT_NE(vali(), nullptr);
    // As with the column above, the row must be missing at first for its later appearance to mean
    // something.
    ASSERT_FALSE(texts(p->VTCellDetails, 0).contains(QStringLiteral("Valveaeg")));
    whenModal<TFDlgSelOrderedSetWnd>(p, [](TFDlgSelOrderedSetWnd* dlg) {
        // The count is still that of all sums: those not offered are hidden entries and not left
        // out, so the list index remains the number of the sum.
        ASSERT_EQ(dlg->VTList()->count(), LepinguSummaCount);
        EXPECT_TRUE(dlg->VTList()->item(lsiNVH)->isHidden());
        EXPECT_TRUE(dlg->VTList()->item(lsiLisatasuSum)->isHidden());
        EXPECT_FALSE(dlg->VTList()->item(lsiValveH)->isHidden());
        dlg->VTList()->item(lsiValveH)->setCheckState(Qt::Checked);
        EXPECT_TRUE(pressOk(dlg));
    });
    vali()->trigger();
    EXPECT_TRUE(SysSetup->GetDetTLSumItems().contains(lsiValveH));
    EXPECT_EQ(p->DetailMode(), gdmSummad);
    EXPECT_TRUE(texts(p->VTCellDetails, 0).contains(QStringLiteral("Valveaeg")));
    EXPECT_FALSE(texts(p->VTCellDetails, 0).contains(QStringLiteral("Lisatasud")));

    // A cancelled choice changes nothing.
    const TLepinguSummaItms before = SysSetup->GetDetTLSumItems();
    whenModal<TFDlgSelOrderedSetWnd>(p, [](TFDlgSelOrderedSetWnd* dlg) {
        // The box is changed before the dialog is closed, so there is a real change that
        // cancelling has to throw away.
        dlg->VTList()->item(lsiValveH)->setCheckState(Qt::Unchecked);
        dlg->ActBtnClose()->trigger();
    });
    vali()->trigger();
    EXPECT_EQ(SysSetup->GetDetTLSumItems(), before);
    EXPECT_TRUE(texts(p->VTCellDetails, 0).contains(QStringLiteral("Valveaeg")));
}

// Copy, a refused delete and cut run on the same item in that order. Cut comes last because it
// removes the row that the earlier steps still count.
TEST_F(DetailsPanel, CopyPutsTheItemOnTheClipboardAndCutAlsoDeletesIt)
{
    const Ref<IBOGraafikuItm> it = item(1, 5);
    ASSERT_TRUE(it);
    const TBOID id = it->GetID();
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE UID = %1").arg(id);
    TFGrDetailsVTWnd* p = open(it);
    // The clipboard may hold something from outside the test, so it is emptied and checked first.
    // Whatever is found later then comes from the action.
    QGuiApplication::clipboard()->clear();
    ASSERT_FALSE(ClipboardHasGrItem());

    ASSERT_TRUE(actionEnabled(p, p->ActCBCopyGrItm));
    p->ActCBCopyGrItm->trigger();
    ASSERT_TRUE(ClipboardHasGrItem());
    // One copy puts two forms on the clipboard: the record in the program's own format, compared
    // byte for byte, and a readable text for other programs.
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(ClipFmtGraafikuElement)), CreateClipboardData(it.get()));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), GrItmToClipboardText(it.get()));
    EXPECT_EQ(scalar(count), QStringLiteral("1"));
    // Copying only reads the item, so no change may be reported.
    EXPECT_EQ(changes, 0);

    // Cutting is refused with deleting.
    p->SetOperationHandler([](quint8 operation, IBOBase*, const QUuid&, bool& allowed) { allowed = operation != TFBaseChildWnd::opDelete; });
    // The handler refuses opDelete and allows all other operations. Cutting ends in a deletion and
    // must be disabled along with it, while copying stays enabled.
    EXPECT_FALSE(actionEnabled(p, p->ActCBCutGrItm));
    EXPECT_FALSE(actionEnabled(p, p->ActDelItem));
    EXPECT_TRUE(actionEnabled(p, p->ActCBCopyGrItm));
    // The empty handler lifts the refusal again; the cut further down needs deleting to be
    // allowed.
    p->SetOperationHandler({});

    // The copied record would still be on the clipboard and would match, so it is cleared to make
    // sure that the next one was put there by the cut.
    QGuiApplication::clipboard()->clear();
    // The record and the shift's ID are read before the cut, while the item still exists in the
    // database.
    const QByteArray record = CreateClipboardData(it.get());
    const TBOID vahetus = it->GetVahetus()->GetID();
    ASSERT_TRUE(actionEnabled(p, p->ActCBCutGrItm));
    p->ActCBCutGrItm->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->mimeData()->data(QString::fromLatin1(ClipFmtGraafikuElement)), record);
    EXPECT_EQ(scalar(count), QStringLiteral("0"));
    EXPECT_GE(changes, 1);
    // The pasted copy is a new item of the same shift.
    const Ref<IBOGraafikuItm> pasted = CreateGrItemFromClipboard();
    ASSERT_TRUE(pasted);
    // An ID of 0 marks an object that is not stored yet: making the item from the clipboard
    // neither brings back the deleted UID nor saves a row by itself.
    EXPECT_EQ(pasted->GetID(), 0);
    ASSERT_TRUE(pasted->GetVahetus());
    EXPECT_EQ(pasted->GetVahetus()->GetID(), vahetus);
    // Pasting is not this panel's.
    EXPECT_FALSE(actionEnabled(p, p->ActCBPasteGrItm));
    EXPECT_FALSE(p->ActCBPasteGrItm->isVisible());
}

// The same edit is made twice through the dialog, first cancelled and then saved. The database,
// the item object and the change counter are checked so that a cancelled edit cannot leave traces
// in any of them.
TEST_F(DetailsPanel, ADoubleClickOnTheDaysItemEditsItsShift)
{
    const Ref<IBOGraafikuItm> it = item(1, 6);
    ASSERT_TRUE(it);
    const TBOID id = it->GetID();
    const TBOID was = it->GetVahetus()->GetID();
    // Any other shift of the same kind will do. The lowest UID different from the present one is
    // taken, so the choice is the same at each run.
    const Ref<IBOVahetus> other = OPFService->Get<IBOVahetus>(
        scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Vahetus WHERE Liik = 1 AND UID <> %1 ORDER BY UID").arg(was)).toInt());
    ASSERT_TRUE(other);
    const QString stored = QStringLiteral("SELECT Vahetus FROM TAB_Graafik WHERE UID = %1").arg(id);
    TFGrDetailsVTWnd* p = open(it);
    // The list's signal is sent directly, so no mouse position is needed. The first row is fetched
    // at each call, because the rows may have been built anew since the call before.
    auto doubleClick = [p] { emit p->VTCellDetails->itemDoubleClicked(p->VTCellDetails->topLevelItem(0), 0); };

    // Cancelled: nothing is stored and the item shows its stored shift again.
    MsgRecorder msgs;
    whenModal<TFBaseEditBODlgWnd>(p, [&](TFBaseEditBODlgWnd* dlg) {
        auto* e = qobject_cast<TFVahetuseTegevusedWnd*>(dlg->Editor());
        ASSERT_NE(e, nullptr);
        e->DoSetVahetus(other.get());
        dlg->ActBtnClose()->trigger();
    });
    doubleClick();
    // The stored row and the object in memory are checked one after the other: the database could
    // be untouched while the shared item still carried the shift picked in the editor.
    EXPECT_EQ(scalar(stored), QString::number(was));
    EXPECT_EQ(it->GetVahetus()->GetID(), was);
    EXPECT_EQ(changes, 0);

    // The steps are the same as before up to the last one, so the different outcome is due to
    // saving alone.
    whenModal<TFBaseEditBODlgWnd>(p, [&](TFBaseEditBODlgWnd* dlg) {
        auto* e = qobject_cast<TFVahetuseTegevusedWnd*>(dlg->Editor());
        ASSERT_NE(e, nullptr);
        e->DoSetVahetus(other.get());
        saveWindowShot(dlg, QStringLiteral("DetailsPanel_VahetuseTegevused"));
        pressSave(dlg);
    });
    doubleClick();
    EXPECT_EQ(scalar(stored), QString::number(other->GetID()));
    EXPECT_GE(changes, 1);
    // There must still be one row: the edit changes the shift of the present item and does not add
    // another.
    ASSERT_EQ(p->VTCellDetails->topLevelItemCount(), 1);
    EXPECT_EQ(p->VTCellDetails->topLevelItem(0)->text(0), other->GetName());
}

// The month is pushed from the panel to its inner windows, so each of them is asked for its
// parameters after the change and not just the panel.
TEST_F(DetailsPanel, TheMonthsCalculationParametersFollowTheMonth)
{
    const Ref<IBOGraafikuItm> it = item(1, 0);
    int y = 0, m = 0, d = 0;
    decodeDate(it->GetKuupaev(), y, m, d);
    TFGrDetailsVTWnd* p = open(it);
    // The parameters are turned into a text such as "2024/3" for comparing. Missing parameters
    // give an empty string, so the comparison fails without touching a null reference.
    auto month = [](const Ref<ICalcParameter>& c) { return c ? QStringLiteral("%1/%2").arg(c->GetAasta()).arg(c->GetKuu()) : QString(); };
    EXPECT_EQ(month(p->KuuCalcParameetrid()), QStringLiteral("%1/%2").arg(y).arg(m));
    p->SetDetailMode(gdmSummad);
    // The row is focused to bring up a summary panel. It is asserted because the checks below call
    // it both before and after the month changes.
    focusRow(p, lsiNormH);
    ASSERT_NE(p->ShownSummaWnd(), nullptr);
    EXPECT_EQ(month(p->ShownSummaWnd()->KuuCalcParameetrid()), QStringLiteral("%1/%2").arg(y).arg(m));

    // This is the month before, with the step across the year: month 1 of 2024 gives month 12 of
    // 2023, and month 5 of 2024 gives month 4 of 2024.
    const int y2 = m == 1 ? y - 1 : y, m2 = m == 1 ? 12 : m - 1;
    p->SetCurrentMonth(static_cast<quint16>(y2), static_cast<quint16>(m2));
    EXPECT_EQ(month(p->KuuCalcParameetrid()), QStringLiteral("%1/%2").arg(y2).arg(m2));
    EXPECT_EQ(month(p->ShownSummaWnd()->KuuCalcParameetrid()), QStringLiteral("%1/%2").arg(y2).arg(m2));
    // Tunnused belongs to the contract mode, but it must follow the month in the sums mode too, so
    // that it is up to date when the user switches.
    EXPECT_EQ(month(p->Tunnused->KuuCalcParameetrid()), QStringLiteral("%1/%2").arg(y2).arg(m2));
    // No month: none, and no error.
    p->SetCurrentMonth(0, 0);
    // Month 0 of year 0 stands for no month, and the panel answers with an empty reference.
    EXPECT_FALSE(p->KuuCalcParameetrid());
}

TEST_F(DetailsPanel, TheContractCaptionsAreNotCut)
{
    TFGrDetailsVTWnd* p = open(item(1, 0));
    p->SetDetailMode(gdmTooleping);
    // The caption whose width is measured below must really be in the list, otherwise the
    // comparison would say nothing about it.
    ASSERT_TRUE(texts(p->VTCellDetails, 0).contains(QStringLiteral("Normtundide meetod")));
    const QFontMetrics fm(p->VTCellDetails->font());
    // The column must be wider than the bare text, not just as wide, which leaves room for the
    // cell's margins. The lower limit of 90 holds whatever the font.
    EXPECT_GT(p->VTCellDetails->columnWidth(0), fm.horizontalAdvance(QStringLiteral("Normtundide meetod")));
    EXPECT_GE(p->VTCellDetails->columnWidth(0), 90);
}

// No caption of the panel's lists is cut: the day mode with every column shown, the activities and the extra pays.
TEST_F(DetailsPanel, NoColumnCaptionIsCut)
{
    TFGrDetailsVTWnd* p = open(item(1, 0));
    // The menu entries worked through next are those of the current mode, so the mode is made sure
    // of first.
    ASSERT_EQ(p->DetailMode(), gdmPaevaItemid);
    for (QAction* a : p->PopMListCfg->actions())
        if (a->isCheckable() && !a->isChecked())
            a->trigger();
    // Returns the captions that do not fit, so a failure names them. A header cell needs the text
    // plus a margin on each side: with a text of 50 pixels and margins of 4 it needs 58, and a
    // section of 57 is reported. Hidden columns have no width of their own and are left out.
    const auto cut = [](QTreeWidget* list) {
        QStringList result;
        const QHeaderView* h = list->header();
        const int margins = 2 * h->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        for (int c = 0; c < list->columnCount(); ++c) {
            const QString caption = list->headerItem()->text(c);
            if (!list->isColumnHidden(c) && h->sectionSize(c) < h->fontMetrics().horizontalAdvance(caption) + margins)
                result << caption;
        }
        return result;
    };
    // The activities and extra-pay lists belong to the item details below the main list. Their
    // captions are held to the same rule, with the object name telling which list failed.
    for (QTreeWidget* list : {p->VTCellDetails, p->ItmDetails->Tood->VTTood, p->ItmDetails->Tasud->VTTasud})
        EXPECT_EQ(cut(list), QStringList()) << list->objectName().toStdString();
    saveWindowShot(p, QStringLiteral("DetailsPanel_2_Vahetused_KoikVeerud"));
}

// The panel's texts in both interface languages; a contract with a later version.
class DetailsPanelTexts : public DetailsPanel {};

// A later version is made of the contract, because the rows of the change period are shown only
// when the contract has a next one. Each language then opens its own panel on the older version.
TEST_F(DetailsPanelTexts, TheContractRowsAndModeCaptionsFollowTheLanguage)
{
    const Ref<IBOGraafikuItm> it = item(1, 0);
    ASSERT_TRUE(it);
    const Ref<IBOTooleping> v1 = it->GetTooleping();
    int y = 0, m = 0, d = 0;
    decodeDate(it->GetKuupaev(), y, m, d);
    // The new version takes over the employee, unit, post, method, load and norm day of the old
    // one and is saved as its successor. It starts on 1 January of the year after the item's date,
    // so the item still falls under the older version.
    Ref<IBOTooleping> v2 = OPFService->CreateNew<IBOTooleping>();
    v2->SetTooline(v1->GetTooline().get());
    v2->SetAllyksus(v1->GetAllyksys().get());
    v2->SetAmet(v1->GetAmet().get());
    v2->SetTooHMeetod(v1->GetTooHMeetod().get());
    v2->SetKoormus(v1->GetKoormus());
    v2->SetNormpaevaH(v1->GetNormpaevaH());
    v2->SetYleHPeriood(1);
    v2->SetYleHPerAlgKuu(1);
    v2->SetAlates(encodeDate(y + 1, 1, 1));
    v2->SetEelmineVersioon(v1.get());
    v2->Save();
    // The old version and its employee were read before the successor was saved. Both are read
    // again so that the link to the next version can be seen, and the assertion below confirms it.
    v1->Refresh();
    v1->GetTooline()->Refresh();
    ASSERT_TRUE(v1->GetJargmineVersioon());

    // The three texts in rows belong to the list rows 7, 8 and 14, in that order.
    const struct {
        TUILanguage keel;
        QStringList rows;  // the change rows and the norm month row
        QString day, sums;
    } cases[] = {
        {uilEstonian,
         {QStringLiteral("Muudatus alates"), QStringLiteral("Muudatus kuni"), QStringLiteral("Normkuu pikkus")},
         QStringLiteral("Vahetused"),
         QStringLiteral("Summad")},
        {uilEnglish, {QStringLiteral("From"), QStringLiteral("Valid"), QStringLiteral("Standard hours")}, QStringLiteral("Shifts"),
         QStringLiteral("Totals")},
    };
    // The contract's own norm kind is kept because every turn of the loop replaces it for a while
    // and then puts it back.
    const TNormtundideLiik norm = v1->GetNormHLiik();
    for (const auto& c : cases) {
        // The language is chosen before the panel is opened, and the guard returns to Estonian at
        // the end of each turn, also when a turn is left early. Tests that run later rely on the
        // Estonian texts.
        SetTypGrViewLanguage(c.keel);
        const auto back = qScopeGuard([] { SetTypGrViewLanguage(uilEstonian); });
        // Row 14 depends on the norm kind: with nhlFixKuu it is captioned as the norm month,
        // otherwise as the norm day. Both are checked in each turn, which works only because the
        // contract's own kind is a different one.
        v1->SetNormHLiik(nhlFixKuu);
        TFGrDetailsVTWnd* p = open(it);
        EXPECT_EQ(p->PnlMain->text(), c.day) << c.keel;
        p->SetDetailMode(gdmTooleping);
        const QStringList shown = texts(p->VTCellDetails, 0);
        EXPECT_EQ(shown.value(7), c.rows.value(0)) << c.keel;
        EXPECT_EQ(shown.value(8), c.rows.value(1)) << c.keel;
        EXPECT_EQ(shown.value(14), c.rows.value(2)) << c.keel;
        saveWindowShot(p, QStringLiteral("DetailsPanel_1_Tootaja_%1").arg(int(c.keel)));
        v1->SetNormHLiik(norm);
        // The kind was changed on the object in memory while the panel was open, so the list is
        // told to build its rows again before row 14 is read.
        p->RefreshDataList();
        EXPECT_EQ(texts(p->VTCellDetails, 0).value(14), GUIConstants().ColumnTootajaCaptions.value(ctkNormPH)) << c.keel;
        p->SetDetailMode(gdmSummad);
        EXPECT_EQ(p->PnlMain->text(), c.sums) << c.keel;
        p->SetDetailMode(gdmVahetus);
        EXPECT_EQ(texts(p->VTCellDetails, 0).value(0), GUIConstants().ColumnVahetusCaptions.value(cvkNimi)) << c.keel;
    }
}

// The item list's popup and the mode buttons' hints in the user's language; the Estonian texts stay.
TEST_F(DetailsPanelTexts, TheItemMenuAndTheModeHintsFollowTheLanguage)
{
    // The menu texts stand in the order of the menu without its separators, and the hints in the
    // order sums, day, contract, which is also the order in which they are read from the buttons
    // below.
    const struct {
        TUILanguage keel;
        QStringList menu, hints;
    } cases[] = {
        {uilEstonian,
         {QStringLiteral("Ava töötaja kaart"), QStringLiteral("Lisa Tegevus"), QStringLiteral("Lisa Hilinemine"),
          QStringLiteral("Lisa Lisatasu"), QStringLiteral("Konverteeri tööluusiks"), QStringLiteral("Lõika vahetus"),
          QStringLiteral("Kopeeri vahetus"), QStringLiteral("Kleebi vahetus"), QStringLiteral("Kustuta")},
         {QStringLiteral("Kuu summad"), QStringLiteral("Tööpäeva andmed"), QStringLiteral("Töölepingu andmed")}},
        {uilEnglish,
         {QStringLiteral("Open Employee Card"), QStringLiteral("Add Activity"), QStringLiteral("Add Lateness"),
          QStringLiteral("Add Extra Pay"), QStringLiteral("Convert to Downtime"), QStringLiteral("Cut Shift"),
          QStringLiteral("Copy Shift"), QStringLiteral("Paste Shift"), QStringLiteral("Delete")},
         {QStringLiteral("Month's totals"), QStringLiteral("Work day's data"), QStringLiteral("Contract's data")}},
    };
    // The guard stands outside the loop, since each turn sets its own language anyway. It brings
    // Estonian back once, however the test ends.
    const auto back = qScopeGuard([] { SysSetup->SetUILanguage(uilEstonian); });
    for (const auto& c : cases) {
        // The language number is added to each failure message of the turn, as both languages
        // share the same checks.
        SCOPED_TRACE(int(c.keel));
        SysSetup->SetUILanguage(c.keel);
        TFGrDetailsVTWnd* p = open(item(1, 0));
        QStringList menu;
        for (QAction* a : p->PopMItemOps->actions())
            if (!a->isSeparator())
                menu << a->text();
        EXPECT_EQ(menu, c.menu);
        EXPECT_EQ((QStringList{p->BtnHdrSum->toolTip(), p->BtnHdrDay->toolTip(), p->BtnHdrUsr->toolTip()}), c.hints);
    }
}

// --- the summary panels on their own

class SummaryPanels : public DetailsPanel {
protected:
    // Shows one summary panel without the details panel around it. The caller passes a new widget
    // and gets it back as its own class, so its public parts can be read directly. An empty
    // contract is allowed and stands for having none.
    template <class W>
    std::unique_ptr<W> panelOf(const Ref<IBOTooleping>& leping, TDateTime kuupaev, W* w)
    {
        // Ownership is taken at once, so the widget is deleted even if a later step fails.
        std::unique_ptr<W> owned(w);
        // The panel asks for its contract through this callback. It holds its own reference, which
        // keeps the contract alive as long as the panel, and it is set before the month so that
        // the contract is known when the month arrives.
        owned->SetOnGetTooleping([leping] { return Ref<IBOBase>(leping.get()); });
        owned->resize(300, 420);
        owned->show();
        int y = 0, m = 0, d = 0;
        decodeDate(kuupaev, y, m, d);
        owned->SetCurrentMonth(static_cast<quint16>(y), static_cast<quint16>(m));
        pumpEvents();
        return owned;
    }
};

TEST_F(SummaryPanels, ThePeriodPanelReadsTheLengthInMonths)
{
    const Ref<IBOGraafikuItm> it = item(1, 0);
    const Ref<IBOTooleping> leping = it->GetTooleping();
    // The period is changed only in memory and never saved. The old length is put back at the end
    // because the object may be shared with others.
    const int old = leping->GetYleHPeriood();
    leping->SetYleHPeriood(3);
    auto w = panelOf(leping, it->GetKuupaev(), new TFGDSYleHPerWnd);
    EXPECT_EQ(w->LabPerLen->text(), QStringLiteral("Perioodi pikkus <b>3</b> kuud"));
    saveWindowShot(w.get(), QStringLiteral("GDS_YleHPer"));
    leping->SetYleHPeriood(1);
    // The label does not follow the contract by itself: the panel is told to read it again. The
    // two lengths cover both forms of the word, "kuud" for 3 and "kuu" for 1.
    w->RefreshData();
    EXPECT_EQ(w->LabPerLen->text(), QStringLiteral("Perioodi pikkus <b>1</b> kuu"));
    leping->SetYleHPeriood(old);
    // Without a contract the panel shows a text saying so instead of a length.
    auto none = panelOf(Ref<IBOTooleping>(), it->GetKuupaev(), new TFGDSYleHPerWnd);
    EXPECT_EQ(none->LabPerLen->text(), QStringLiteral("Puudub tööleping"));
}

TEST_F(SummaryPanels, ExtraPaysWithoutAUnitFormTheLastRowWhenGroupedByUnit)
{
    // A contract without extra pays of its own, given one extra pay in its unit and then one without a unit.
    const QString uid = scalar(QStringLiteral("SELECT FIRST 1 g.UID FROM TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                              "WHERE v.Liik = 1 AND NOT EXISTS (SELECT 1 FROM TAB_GrLisatasu l WHERE l.Tooleping = g.Tooleping) "
                                              "ORDER BY g.Kuupaev DESC, g.UID"));
    // An empty result would turn into the number 0 below and ask for an item that does not exist,
    // so the test stops here.
    ASSERT_FALSE(uid.isEmpty());
    const Ref<IBOGraafikuItm> it = OPFService->Get<IBOGraafikuItm>(uid.toInt());
    const Ref<IBOTooleping> leping = it->GetTooleping();
    const Ref<IBOLisatasu> liik =
        OPFService->Get<IBOLisatasu>(scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Lisatasu ORDER BY UID")).toInt());
    // Stores one extra pay on the item's date and then refreshes the contract's data for that
    // month, so that a panel opened afterwards finds it. A null unit is allowed and makes the
    // extra pay that belongs to none.
    auto lisa = [&](IBOAllyksus* allyksus, double summa) {
        const Ref<IBOLisatasuItm> tasu = OPFService->CreateNew<IBOLisatasuItm>();
        tasu->SetTooleping(leping.get());
        tasu->SetKuupaev(it->GetKuupaev());
        tasu->SetLisatasu(liik.get());
        tasu->SetAllyksus(allyksus);
        tasu->SetSumma(Currency::fromDouble(summa));
        tasu->Save();
        RefreshGrLeping(leping.get(), it->GetKuupaev());
    };
    auto rowsByUnit = [&] {
        // A new panel reads the month's extra pays anew.
        auto w = panelOf(leping, it->GetKuupaev(), new TFGDSLisatasudWnd);
        // The grouping is changed before the rows are read, so the first column holds the names of
        // the units.
        w->CBGroupBy->setCurrentIndex(1);
        saveWindowShot(w.get(), QStringLiteral("GDS_Lisatasud"));
        return texts(w->VTList, 0);
    };
    lisa(leping->GetAllyksys().get(), 10);
    EXPECT_EQ(rowsByUnit(), QStringList{leping->GetAllyksys()->GetName()});
    lisa(nullptr, 12.5);
    // The extra pay without a unit gets a row of its own with a substitute name. The whole list is
    // compared, so that row must also stand last, after the unit that has a name.
    EXPECT_EQ(rowsByUnit(), (QStringList{leping->GetAllyksys()->GetName(), QStringLiteral("~ määramata ~")}));
}

TEST_F(SummaryPanels, TheExtraPaysColumnsAreKeptUnderTheirKeys)
{
    const Ref<IBOGraafikuItm> it = item(1, 0);
    auto w = panelOf(it->GetTooleping(), it->GetKuupaev(), new TFGDSLisatasudWnd);
    EXPECT_FALSE(w->VTList->isColumnHidden(1));
    EXPECT_TRUE(w->VTList->isColumnHidden(2));
    // Only column 2 is changed, so the saved values show both a changed column and one left as it
    // was.
    w->VTList->setColumnHidden(2, false);
    w->VTList->setColumnWidth(2, 77);
    w->SaveFormSetup();
    TIniFile file(ini.path());
    const QString s = w->GetIniSectionName();
    // The defaults of false and 0 differ from the expected values, so a key that was not written
    // fails. The width of 77 ties colTS to column 2, while colMS keeps its width of 60.
    EXPECT_TRUE(file.ReadBool(s, QStringLiteral("colMS_V"), false));
    EXPECT_TRUE(file.ReadBool(s, QStringLiteral("colTS_V"), false));
    EXPECT_EQ(file.ReadInteger(s, QStringLiteral("colTS_W"), 0), 77);
    EXPECT_EQ(file.ReadInteger(s, QStringLiteral("colMS_W"), 0), 60);
}

TEST_F(SummaryPanels, TheNightPanelCountsOnlyTheMinutesInsideTheWindow)
{
    // An item moved to a 16:00-24:00 shift; the contract's night window is read from its work-hours method.
    Ref<IBOVahetus> oo = OPFService->CreateNew<IBOVahetus>();
    oo->SetName(QStringLiteral("Õhtu kuni südaöö"));
    oo->SetTahis(QStringLiteral("Õ"));
    oo->SetLiik(OPFService->Get<IBOVahetuseLiik>(1).get());
    // The shift starts at minute 960 and lasts 480 minutes, so it ends at minute 1440, exactly at
    // midnight.
    oo->SetAlgMinut(16 * 60);
    oo->SetKestus(480);
    oo->Save();
    // Only items without any activity qualify, so the one added below is the whole work of the day
    // and the night minutes can come from nowhere else.
    const QString uid = scalar(QStringLiteral("SELECT FIRST 1 SKIP 4 g.UID FROM TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                              "WHERE v.Liik = 1 AND NOT EXISTS (SELECT 1 FROM TAB_GrPaevaTood t WHERE t.Graafik = g.UID) "
                                              "ORDER BY g.Kuupaev DESC, g.UID"));
    ASSERT_FALSE(uid.isEmpty());
    const Ref<IBOGraafikuItm> it = OPFService->Get<IBOGraafikuItm>(uid.toInt());
    it->SetVahetus(oo.get());
    it->Save();
    // The shift's work: one activity over the whole shift.
    addWork(it.get(), 0, 480);
    const Ref<IBOTooleping> leping = it->GetTooleping();
    // The contract's month data is refreshed after the shift and the work have been stored, so
    // that the panel counts the new state.
    RefreshGrLeping(leping.get(), it->GetKuupaev());
    const Ref<IBOTooHMeetod> m = leping->GetTooHMeetod();
    ASSERT_TRUE(m);
    // Gives the minute of the day, so 22:30 becomes 1350. Seconds are dropped.
    auto minute = [](TDateTime t) {
        int h = 0, mi = 0, s = 0, ms = 0;
        decodeTime(t, h, mi, s, ms);
        return h * 60 + mi;
    };
    const int from = minute(m->GetOineAlgKell());
    // A window that ends at or before its start runs past midnight, so a day is added to its end
    // to keep it on the same scale as the start.
    const int to = minute(m->GetOineLopKell()) + (minute(m->GetOineLopKell()) <= from ? 1440 : 0);
    // The overlap of shift and window. For example, a window from 22:00 to 06:00 gives from = 1320
    // and to = 360 + 1440 = 1800, hence min(1440, 1800) - max(960, 1320) = 120 minutes. Without an
    // overlap the difference would be negative and is raised to 0.
    const int expected = qMax(0, qMin(16 * 60 + 480, to) - qMax(16 * 60, from));
    // The window has to cover part of the shift but not all of it. With none or all of it inside,
    // a panel that does not cut the shift at the window's edge could pass unnoticed.
    ASSERT_GT(expected, 0);
    ASSERT_LT(expected, 480);

    auto w = panelOf(leping, it->GetKuupaev(), new TFGDSPaOhOoTooHWnd(nullptr, 2));
    EXPECT_EQ(w->Caption(), QStringLiteral("Öised töötunnid"));
    int y = 0, mo = 0, d = 0;
    decodeDate(it->GetKuupaev(), y, mo, d);
    // The calendar has one row for each day starting with the first, so day d is at index d - 1.
    QTreeWidgetItem* row = w->VTCal->topLevelItem(d - 1);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(1), QStringLiteral("Õhtu kuni südaöö"));
    EXPECT_EQ(row->text(2), TFBaseChildWnd::MakeMinsToTimeStr(expected));
    saveWindowShot(w.get(), QStringLiteral("GDS_Oised"));
}

TEST_F(SummaryPanels, TheOvertimeListsSelectedDayShowsTheWholeDayName)
{
    const Ref<IBOGraafikuItm> it = item(1, 0);
    const Ref<IBOTooleping> l = it->GetTooleping();
    int y = 0, m = 0, d = 0;
    decodeDate(it->GetKuupaev(), y, m, d);
    // A day of the contract's months whose name runs over the empty cells (a holiday without work).
    std::unique_ptr<TFGDSYletunnidWnd> w;
    QTreeWidgetItem* row = nullptr;
    // Goes back month by month for up to twelve months and stops at the first fitting row. That
    // row belongs to the panel held in w, so stopping matters: another turn would replace the
    // panel and leave the pointer dangling.
    for (int back = 0; back < 12 && !row; ++back) {
        // Counts backwards through the year. With m = 3, back = 2 gives (0 + 12) % 12 + 1 = 1 in
        // the same year, and back = 3 gives (-1 + 12) % 12 + 1 = 12, where back >= m moves the
        // year down by one.
        const int mm = (m - 1 - back % 12 + 12) % 12 + 1;
        const int yy = y - (back >= m ? 1 : 0);
        w = panelOf(l, encodeDate(yy, mm, 1), new TFGDSYletunnidWnd);
        w->resize(360, 700);
        pumpEvents();
        const QFontMetrics fm(w->VTCal->font());
        for (int i = 0; i < w->VTCal->topLevelItemCount() && !row; ++i) {
            QTreeWidgetItem* r = w->VTCal->topLevelItem(i);
            const QString name = r->toolTip(1);
            // The full name is in the tooltip. The row fits only if both cells are empty and the
            // name is more than 10 pixels wider than its column, so that a visible part of it has
            // to be drawn over the next cell.
            if (!name.isEmpty() && r->text(1).isEmpty() && r->text(2).isEmpty() &&
                fm.horizontalAdvance(name) > w->VTCal->columnWidth(1) + 10)
                row = r;
        }
    }
    if (!row)
        GTEST_SKIP() << "no named day without work in the contract's last year";
    // The row is made current, selected and scrolled into view, and the events are handled before
    // the picture is taken: a row outside the viewport would not be in it.
    w->VTCal->setCurrentItem(row);
    row->setSelected(true);
    w->VTCal->scrollToItem(row);
    pumpEvents();
    saveWindowShot(w.get(), QStringLiteral("GDS_Yletunnid_Valitud"));
    const QImage image = w->VTCal->viewport()->grab().toImage();
    const QRect rowRect = w->VTCal->visualItemRect(row);
    const int x0 = w->VTCal->header()->sectionViewportPosition(2);
    // The cell of column 2 less one pixel on every side, so that lines along its edges are not
    // counted as text.
    const QRect cell(x0 + 1, rowRect.top() + 1, w->VTCal->columnWidth(2) - 2, rowRect.height() - 2);
    // The selected row's background is the highlight; the name's part on the next cell is drawn over it.
    const QColor text = w->VTCal->palette().color(QPalette::Active, QPalette::HighlightedText);
    const QColor back = w->VTCal->palette().color(QPalette::Active, QPalette::Highlight);
    // With equal colours the text could not be told from the background and the count would mean
    // nothing.
    ASSERT_NE(text, back);
    int textPixels = 0;
    for (int x = cell.left(); x <= cell.right(); ++x)
        for (int yy = cell.top(); yy <= cell.bottom(); ++yy) {
            // The picture can have more pixels than the widget has units. At a ratio of 2, the
            // point 100 is found at pixel 200.
            const QColor c = image.pixelColor(x * image.devicePixelRatio(), yy * image.devicePixelRatio());
            // The differences of the three colour parts are added, and a pixel counts as text only
            // above 60. Small shades of the highlight are thus ignored: 20 + 20 + 20 = 60 still
            // counts as background.
            if (qAbs(c.red() - back.red()) + qAbs(c.green() - back.green()) + qAbs(c.blue() - back.blue()) > 60)
                ++textPixels;
        }
    EXPECT_GT(textPixels, 5) << row->toolTip(1).toStdString();
}

// Opens the panels one by one for the same contract and month. Each has its own block, so its
// window is gone before the next is made. Where a block holds no check, it makes sure only that
// the panel can be opened and pictured.
TEST_F(SummaryPanels, EveryPanelShowsTheMonthOfTheContract)
{
    const Ref<IBOGraafikuItm> it = item(1, 0);
    const Ref<IBOTooleping> l = it->GetTooleping();
    const TDateTime k = it->GetKuupaev();
    // The calendar panels must have one row for each day of this month, so the number is worked
    // out from the item's date and not written down.
    const int days = [&] {
        int y = 0, m = 0, d = 0;
        decodeDate(k, y, m, d);
        return daysInMonth(y, m);
    }();
    {
        auto w = panelOf(l, k, new TFGDSNormHKalWnd);
        EXPECT_EQ(w->VTCal->topLevelItemCount(), days);
        EXPECT_TRUE(w->LabLeping->text().startsWith(QStringLiteral("Koormus ")));
        saveWindowShot(w.get(), QStringLiteral("GDS_NormHKal"));
    }
    {
        auto w = panelOf(l, k, new TFGDSYletunnidWnd);
        EXPECT_EQ(w->VTCal->topLevelItemCount(), days);
        saveWindowShot(w.get(), QStringLiteral("GDS_Yletunnid"));
    }
    // Mode 2 of this panel has its own test above, with the minutes checked.
    for (int mode : {0, 1}) {
        auto w = panelOf(l, k, new TFGDSPaOhOoTooHWnd(nullptr, mode));
        EXPECT_EQ(w->VTCal->topLevelItemCount(), days);
        saveWindowShot(w.get(), QStringLiteral("GDS_PaOhOo_%1").arg(mode));
    }
    {
        auto w = panelOf(l, k, new TFGDSTootunnidWnd);
        EXPECT_EQ(w->CBGroupBy->currentText(), QStringLiteral("Allüksus"));
        EXPECT_GE(w->VTList->topLevelItemCount(), 1);
        saveWindowShot(w.get(), QStringLiteral("GDS_Tootunnid"));
        // This grouping is only pictured. Its rows depend on the demo data, so no count is
        // expected.
        w->CBGroupBy->setCurrentIndex(6);
        saveWindowShot(w.get(), QStringLiteral("GDS_Tootunnid_Analyytika"));
    }
    {
        auto w = panelOf(l, k, new TFGDSPyhadeHWnd);
        saveWindowShot(w.get(), QStringLiteral("GDS_PyhadeH"));
    }
    {
        auto w = panelOf(l, k, new TFGDSReziimWnd);
        EXPECT_EQ(w->LabPaevad.size(), 7);
        saveWindowShot(w.get(), QStringLiteral("GDS_Reziim"));
    }
    {
        auto w = panelOf(l, k, new TFGDSToopaeviWnd);
        EXPECT_EQ(w->CBGroupBy->currentText(), QStringLiteral("Vahetus"));
        EXPECT_GE(w->VTList->topLevelItemCount(), 1);
        saveWindowShot(w.get(), QStringLiteral("GDS_Toopaevi"));
        w->CBGroupBy->setCurrentIndex(0);
        // The number of rows is fixed at seven for this grouping, unlike the grouping by shift
        // above, where at least one row is enough.
        EXPECT_EQ(w->VTList->topLevelItemCount(), 7);
        saveWindowShot(w.get(), QStringLiteral("GDS_Toopaevi_Nadalapaev"));
    }
    {
        auto w = panelOf(l, k, new TFGDSHaigePWnd);
        saveWindowShot(w.get(), QStringLiteral("GDS_HaigeP"));
    }
    {
        auto w = panelOf(l, k, new TFGDSPuhkusePWnd);
        saveWindowShot(w.get(), QStringLiteral("GDS_PuhkuseP"));
    }
    {
        auto w = panelOf(l, k, new TFTLDetailsTunnusedWnd);
        saveWindowShot(w.get(), QStringLiteral("GDS_Tunnused"));
    }
}

}  // namespace
