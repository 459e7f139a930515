// The activities and extra-pays panels below the details panel's list, on the demo organisation: adding,
// changing and deleting rows through their editors, the extra-pay check's messages, the caption panels'
// minimise and maximise, the column choices, and a host's actions running the activities panel's handlers.

#include "domain/BOSysOpt.h"
#include "domain/BOVahetus.h"
#include "forms/base/DataDlgs.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/editors/FLisatasu.h"
#include "forms/editors/FTegevus.h"
#include "opf/IniFile.h"
#include "forms/widgets/MaskEdit.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOTegevus.h"
#include "views/widgets/FGrItmDetails.h"

#include "DetailsPanelFixture.h"

#include <QMenu>
#include <QSpinBox>
#include <QSplitter>
#include <QToolButton>

using namespace wextest;

namespace {

// Drives the activities and extra-pays panels as a user would and compares the stored rows, the
// lists, the change events and the messages. A test usually takes an untouched item from bareItem,
// opens the details panel on it and triggers an action whose modal editor is filled in by a
// callback; a callback that does not press Save cancels the edit. tood and tasud then read the
// database directly, so a list that merely looks right is not enough. The caption panel tests
// build on this fixture and add the layout and the ini file that outlives a panel.
class ItemDetails : public DetailsPanel {
protected:
    void SetUp() override
    {
        // The date function set after this reads current at each call, so it follows whichever
        // item is open and gives EmptyDate while there is none.
        DetailsPanel::SetUp();
        // The extra-pay editor asks about a date far from today; the demo's months are today here.
        SetFormToday([this] { return current ? current->GetKuupaev() : EmptyDate; });
    }
    void TearDown() override
    {
        // The date function holds a pointer to this fixture, so it is taken away before the
        // fixture goes; left in place, the next question for today's date would reach a dead
        // object.
        SetFormToday({});
        DetailsPanel::TearDown();
    }

    // A stored item of the shift kind without activities, of a contract without extra pays that day.
    static Ref<IBOGraafikuItm> bareItem(int kind, int skip)
    {
        // Extra pays hang on contract and day, so the second NOT EXISTS compares those and not the
        // item's UID. The newest day comes first and the UID breaks ties, so a skip count picks
        // the same item while the data stay the same. An item that gets an activity or an extra
        // pay drops out and moves the later ones up, so a test that adds rows keeps the item it
        // got and does not ask again.
        const QString uid = scalar(QStringLiteral("SELECT FIRST 1 SKIP %1 g.UID FROM TAB_Graafik g JOIN TAB_Vahetus v ON v.UID = g.Vahetus "
                                                  "WHERE v.Liik = %2 AND NOT EXISTS (SELECT 1 FROM TAB_GrPaevaTood t WHERE t.Graafik = g.UID) "
                                                  "AND NOT EXISTS (SELECT 1 FROM TAB_GrLisatasu l WHERE l.Tooleping = g.Tooleping "
                                                  "AND l.Kuupaev = g.Kuupaev) ORDER BY g.Kuupaev DESC, g.UID")
                                       .arg(skip)
                                       .arg(kind));
        // An empty text means that no row fits; the caller then gets a null reference and has to
        // check it before reading from the item.
        return uid.isEmpty() ? Ref<IBOGraafikuItm>() : OPFService->Get<IBOGraafikuItm>(uid.toInt());
    }

    static QString tood(TBOID item)
    {
        // Gives all activities of the item as one text in order of start, such as
        // kind|0|90;kind|90|30 for 90 minutes from minute 0 and 30 minutes after them. No rows
        // give an empty text.
        return rows(QStringLiteral("SELECT Tegevus, AlgMin, Kestus FROM TAB_GrPaevaTood WHERE Graafik = %1 ORDER BY AlgMin").arg(item))
            .join(u';');
    }

    static QString tasud(IBOGraafikuItm* it)
    {
        // Selects by contract and day, the way the rows are tied to an item. The amount comes with
        // the table's four decimals, so 12.50 reads as 12.5000.
        return rows(QStringLiteral("SELECT Lisatasu, Summa FROM TAB_GrLisatasu WHERE Tooleping = %1 AND Kuupaev = '%2' ORDER BY UID")
                        .arg(it->GetTooleping()->GetID())
                        .arg(FormDateText(QStringLiteral("yyyy-mm-dd"), it->GetKuupaev())))
            .join(u';');
    }

    static QString amount(int whole, int cents)
    {
        // Builds what a user would type with the separator in force, the cents padded to two
        // digits: 3 and 0 give 3.00 or 3,00. A negative amount gets its sign from the caller.
        return QString::number(whole) + DecimalSeparator() + QStringLiteral("%1").arg(cents, 2, 10, QLatin1Char('0'));
    }

    static Ref<IBOLisatasu> tasuliik(int skip)
    {
        // Ordering by UID makes the choice repeatable, so the same skip gives the same extra-pay
        // kind in each call.
        return OPFService->Get<IBOLisatasu>(scalar(QStringLiteral("SELECT FIRST 1 SKIP %1 UID FROM TAB_Lisatasu ORDER BY UID").arg(skip)).toInt());
    }

    static void select(QTreeWidget* list, int row)
    {
        // Current and selected are separate states in a QTreeWidget; both are set, so a handler
        // finds the row whichever of them it asks for.
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }

    // The beginning of the delete questions of both lists.
    static QString deleteQuestion(IBOGraafikuItm* it)
    {
        // Taken from the item's own contract, so the expected text follows whichever item was
        // chosen. The callers add the part that names the activity or the extra pay.
        const Ref<IBOTooline> isik = it->GetTooleping()->GetTooline();
        return QStringLiteral("Kas tõesti soovid töötajalt ") + isik->GetEesnimi() + u' ' + isik->GetPerenimi() +
               QStringLiteral(" kustutada kuupäeval ") + FormDateText(QStringLiteral("dddd, dd mmmm yyyy"), it->GetKuupaev());
    }

    // The delete action asks the question: No keeps the selected row, Yes deletes it.
    void deleteAsked(TFBaseFormWnd* w, QAction* action, const QString& question, const std::function<int()>& count)
    {
        // count is a function and not a number because the rows are counted anew after each
        // answer.
        const int before = count();
        msgs.texts.clear();
        // No comes first. The second trigger has no new selection before it, so it also shows that
        // the refused deletion kept the row selected.
        msgs.answers = {TMsgAnswer::No};
        // In a helper ASSERT leaves only the helper; the calling test goes on with its own checks.
        ASSERT_TRUE(actionEnabled(w, action));
        action->trigger();
        // The texts were cleared above, so equality with a list of one also proves that the
        // question came once and alone.
        EXPECT_EQ(msgs.texts, QStringList{question});
        EXPECT_EQ(count(), before);
        msgs.answers = {TMsgAnswer::Yes};
        action->trigger();
        EXPECT_EQ(count(), before - 1);
    }

    // Records the message texts and supplies the answers. Texts pile up, so a test clears them
    // before the step whose messages it checks.
    MsgRecorder msgs;
};

TEST_F(ItemDetails, ActivitiesAreAddedChangedAndDeletedThroughTheirPanel)
{
    const Ref<IBOGraafikuItm> it = bareItem(1, 0);
    ASSERT_TRUE(it);
    const TBOID id = it->GetID();
    TFGrDetailsVTWnd* p = open(it);
    TFGrItemToodWnd* w = p->ItmDetails->Tood;
    IBOTooLiik* liik = defaultActivityKind();
    ASSERT_NE(liik, nullptr);
    const QString liikId = QString::number(liik->GetID());

    // A cancelled new activity leaves nothing behind, in the database or in the item.
    onEditDialog<TFTegevusWnd>(w, w->ActAddTegevus, [&](TFBaseEditBODlgWnd*, TFTegevusWnd* e) {
        e->SetTooliik(liik);
        e->SEKestusH->setValue(2);
    });
    // The callback fills the editor but does not save. The item's own list is checked as well,
    // since a new activity could stay there in memory though no row was written.
    EXPECT_EQ(tood(id), QString());
    EXPECT_EQ(w->Count(), 0);
    EXPECT_EQ(it->GetTegevused()->GetCount(), 0);
    EXPECT_EQ(changes, 0);

    onEditDialog<TFTegevusWnd>(w, w->ActAddTegevus, [&](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* e) {
        e->SetTooliik(liik);
        e->SEKestusH->setValue(1);
        e->SEKestusM->setValue(30);
        saveWindowShot(dlg, QStringLiteral("ItemDetails_TegevusAdd"));
        pressSave(dlg);
    });
    // 1 hour and 30 minutes are stored as 90 minutes, starting at minute 0.
    EXPECT_EQ(tood(id), liikId + QStringLiteral("|0|90"));
    ASSERT_EQ(w->Count(), 1);
    EXPECT_EQ(w->VTTood->topLevelItem(0)->text(2), liik->GetName());
    // Kept for the comparison after the edit below. At least one event is asked for, not an exact
    // number.
    const int changed = changes;
    EXPECT_GE(changed, 1);

    // A second one starts where the first ends.
    onEditDialog<TFTegevusWnd>(w, w->ActAddTegevus, [&](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* e) {
        // The start offered is the end of the first activity, 0 + 90 = 90.
        EXPECT_EQ(supports<IBOTegevus>(e->GetCurrentBO())->GetAlgIntervall(), 90);
        e->SetTooliik(liik);
        // The hours are set to 0 outright, so the length is 30 whatever the editor offered.
        e->SEKestusH->setValue(0);
        e->SEKestusM->setValue(30);
        pressSave(dlg);
    });
    EXPECT_EQ(tood(id), liikId + QStringLiteral("|0|90;") + liikId + QStringLiteral("|90|30"));
    ASSERT_EQ(w->Count(), 2);

    // Changed: the new length is stored; a cancelled change leaves the stored one and the list as they were.
    select(w->VTTood, 0);
    onEditDialog<TFTegevusWnd>(w, w->ActEdiTegevus, [&](TFBaseEditBODlgWnd* dlg, TFTegevusWnd* e) {
        // Only the minutes change, from 30 to 15, so the length goes from 90 to 60 + 15 = 75. The
        // second activity stays at 90 and is not moved up to the new end.
        e->SEKestusM->setValue(15);
        pressSave(dlg);
        EXPECT_FALSE(dlg->isVisible()) << msgs.texts.join(u'\n').toStdString();
    });
    EXPECT_EQ(tood(id), liikId + QStringLiteral("|0|75;") + liikId + QStringLiteral("|90|30"));
    EXPECT_GT(changes, changed);
    select(w->VTTood, 0);
    // Taken before the edit that is cancelled: its 3 hours must not remain in the list either.
    const QString shown = w->VTTood->topLevelItem(0)->text(1);
    onEditDialog<TFTegevusWnd>(w, w->ActEdiTegevus, [&](TFBaseEditBODlgWnd*, TFTegevusWnd* e) { e->SEKestusH->setValue(3); });
    EXPECT_EQ(tood(id), liikId + QStringLiteral("|0|75;") + liikId + QStringLiteral("|90|30"));
    EXPECT_EQ(w->VTTood->topLevelItem(0)->text(1), shown);

    // Deleted after Yes only, with the employee, the day, the shift and the activity in the question.
    select(w->VTTood, 1);
    // Fetched before the deletion, since the expected question needs its description.
    const Ref<IBOTegevus> teine = w->GetSelectedTegevus();
    ASSERT_TRUE(teine);
    deleteAsked(w, w->ActDelTegevus,
                deleteQuestion(it.get()) + QStringLiteral(" vahetuse \"") + it->GetVahetus()->Description() +
                    QStringLiteral("\" tegevuse \"") + teine->Description() + QStringLiteral("\"?"),
                [w] { return w->Count(); });
    EXPECT_EQ(tood(id), liikId + QStringLiteral("|0|75"));
}

TEST_F(ItemDetails, ActivitiesAreOfferedByTheShiftKindAndTheOwnersConsent)
{
    TFGrDetailsVTWnd* p = open(bareItem(1, 1));
    TFGrItemToodWnd* w = p->ItmDetails->Tood;
    EXPECT_TRUE(actionEnabled(w, w->ActAddTegevus));
    EXPECT_TRUE(actionEnabled(w, w->ActAddHilinemine));
    EXPECT_FALSE(actionEnabled(w, w->ActEdiTegevus));  // nothing selected
    // The owner refuses adding activities.
    p->SetOperationHandler([](quint8 operation, IBOBase*, const QUuid&, bool& allowed) { allowed = operation != TFBaseChildWnd::opAdd; });
    // The handler refuses opAdd alone, yet that disables the lateness action too, because it also
    // adds an activity, and the outer panel's action of the same name.
    EXPECT_FALSE(actionEnabled(w, w->ActAddTegevus));
    EXPECT_FALSE(actionEnabled(w, w->ActAddHilinemine));
    EXPECT_FALSE(actionEnabled(p, p->ActAddTegevus));
}

TEST_F(ItemDetails, ANewActivityOnAnActivitiesDayAfterOneEndingAtMidnightStartsAtZero)
{
    const Ref<IBOGraafikuItm> it = bareItem(1, 2);
    ASSERT_TRUE(it);
    // A shift of kind 8 takes the place of the item's own, which makes this an activities day.
    const Ref<IBOVahetus> paev =
        OPFService->Get<IBOVahetus>(scalar(QStringLiteral("SELECT FIRST 1 UID FROM TAB_Vahetus WHERE Liik = 8 ORDER BY UID")).toInt());
    ASSERT_TRUE(paev);
    it->SetVahetus(paev.get());
    it->Save();
    // 1440 is 24 * 60, so this activity fills the whole day and a start at its end would lie
    // outside the day.
    addWork(it.get(), 0, 1440);
    // Makes the item read the row just stored; the check after it confirms that the latest
    // activity does end at 1440, without which the test would not reach its case.
    it->Refresh();
    ASSERT_EQ(it->GetTegevused()->GetHiliseimTegevus()->GetLopIntervall(), 1440);

    TFGrDetailsVTWnd* p = open(it);
    TFGrItemToodWnd* w = p->ItmDetails->Tood;
    // Starts at -1, so the check below fails if the editor never opens and the callback does not
    // run.
    int start = -1;
    onEditDialog<TFTegevusWnd>(w, w->ActAddTegevus, [&](TFBaseEditBODlgWnd*, TFTegevusWnd* e) {
        start = supports<IBOTegevus>(e->GetCurrentBO())->GetAlgIntervall();
    });
    EXPECT_EQ(start, 0);
    // The new activity was not saved, so the whole-day one is still alone.
    EXPECT_EQ(tood(it->GetID()), QString::number(defaultActivityKind()->GetID()) + QStringLiteral("|0|1440"));
}

TEST_F(ItemDetails, ExtraPaysAreAddedChangedAndDeletedThroughTheirPanel)
{
    const Ref<IBOGraafikuItm> it = bareItem(1, 3);
    ASSERT_TRUE(it);
    TFGrDetailsVTWnd* p = open(it);
    TFGrItemTasudWnd* w = p->ItmDetails->Tasud;
    const Ref<IBOLisatasu> liik = tasuliik(0);
    const QString liikId = QString::number(liik->GetID());
    ASSERT_EQ(w->Count(), 0);

    onEditDialog<TFLisatasuWnd>(w, w->ActAddTasu, [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* e) {
        // The panel's contract and date.
        const Ref<IBOLisatasuItm> uus = supports<IBOLisatasuItm>(e->GetCurrentBO());
        // The test enters neither contract nor date; the panel has filled them in from its item
        // before the editor shows.
        EXPECT_EQ(uus->GetTooleping()->GetID(), it->GetTooleping()->GetID());
        EXPECT_EQ(uus->GetKuupaev(), it->GetKuupaev());
        e->SetTasuliik(liik.get());
        e->ESumma->setText(amount(12, 50));
        saveWindowShot(dlg, QStringLiteral("ItemDetails_LisatasuAdd"));
        pressSave(dlg);
    });
    EXPECT_EQ(tasud(it.get()), liikId + QStringLiteral("|12.5000"));
    ASSERT_EQ(w->Count(), 1);
    EXPECT_EQ(w->VTTasud->topLevelItem(0)->text(2), liik->GetName());
    // Money with the number setting's separator.
    EXPECT_EQ(w->VTTasud->topLevelItem(0)->text(3), QStringLiteral("12") + DecimalSeparator() + QStringLiteral("50"));

    // A negative amount is drawn in red.
    select(w->VTTasud, 0);
    onEditDialog<TFLisatasuWnd>(w, w->ActEdiTasu, [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* e) {
        // The sign is typed in front of the amount, and a negative extra pay is accepted and
        // stored as -3.0000.
        e->ESumma->setText(u'-' + amount(3, 0));
        pressSave(dlg);
    });
    EXPECT_EQ(tasud(it.get()), liikId + QStringLiteral("|-3.0000"));
    ASSERT_EQ(w->Count(), 1);
    EXPECT_EQ(w->VTTasud->topLevelItem(0)->foreground(2).color(), QColor(Qt::red));
    saveWindowShot(p, QStringLiteral("ItemDetails_Lisatasud"));

    select(w->VTTasud, 0);
    // The question gives the amount with two decimals and the separator in force, not with the
    // four decimals of the table.
    deleteAsked(w, w->ActDelTasu, deleteQuestion(it.get()) + QStringLiteral(" lisatasu \"") + liik->GetName() + QStringLiteral(" -3") + DecimalSeparator() + QStringLiteral("00\"?"),
                [w] { return w->Count(); });
    EXPECT_EQ(tasud(it.get()), QString());

    // Without the right to set extra pays nothing can be added or changed.
    CurrentSysUser->SetLisatasuMaaramine(false);
    EXPECT_FALSE(actionEnabled(w, w->ActAddTasu));
}

// The extra-pay check puts the user's texts in place of the required-value errors, one line each.
TEST_F(ItemDetails, TheExtraPayCheckNamesEachMissingValue)
{
    const Ref<IBOGraafikuItm> it = bareItem(1, 4);
    ASSERT_TRUE(it);
    const Ref<IBOTooleping> leping = it->GetTooleping();
    // The message is this head and then a line for each failed rule, in the order contract, type,
    // date, with an empty line between them. When nothing is wrong it stays empty.
    const QString head = QStringLiteral("Lisatasu lisamine ei õnnestunud kuna:\n\n");
    const QString noContract = QStringLiteral("\t - tööleping mis lisatasu saab peab olema määratud;");
    const QString noType = QStringLiteral("\t - lisatasu nimi peab olema määratud, palun vali see nimekirjast;");
    const QString noDate = QStringLiteral("\t - (kuu)päev mille eest lisatasu makstakse peab olema määratud;");
    // Each row says which values are set. A date in otherDate is set last and so replaces the
    // item's day; the one in 1991 gives a refusal for the contract's validity although no value is
    // missing.
    const struct {
        const char* name;
        bool contract, type, date;
        TDateTime otherDate;
        QString message;
    } cases[] = {
        {"nothing set", false, false, false, EmptyDate, head + noContract + QStringLiteral("\n\n") + noType + QStringLiteral("\n\n") + noDate},
        {"no type", true, false, true, EmptyDate, head + noType},
        {"no date", true, true, false, EmptyDate, head + noDate},
        {"contract not valid then", true, true, false, encodeDate(1991, 1, 1),
         head + QStringLiteral("\t - Tööleping ei kehti antud kuupäeval;")},
        {"complete", true, true, true, EmptyDate, QString()},
    };
    for (const auto& c : cases) {
        // A new object for each case, never saved, so that no value set for one case reaches the
        // next.
        const Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
        if (c.contract)
            t->SetTooleping(leping.get());
        if (c.type)
            t->SetLisatasu(tasuliik(0).get());
        if (c.date)
            t->SetKuupaev(it->GetKuupaev());
        if (!isEmptyDate(c.otherDate))
            t->SetKuupaev(c.otherDate);
        QString message;
        // Starts as false, so the complete case passes only if the check itself sets it to true.
        bool ok = false;
        // The check is static and gets nullptr as its first argument, so it can run here without
        // an open panel.
        TFGrItemTasudWnd::DoValidateTasu(nullptr, t.get(), message, ok);
        EXPECT_EQ(ok, c.message.isEmpty()) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
    }

    // Through the panel: the editor stays open with the message and nothing is stored.
    TFGrDetailsVTWnd* p = open(it);
    TFGrItemTasudWnd* w = p->ItmDetails->Tasud;
    const QString before = tasud(it.get());
    msgs.texts.clear();
    onEditDialog<TFLisatasuWnd>(w, w->ActAddTasu, [&](TFBaseEditBODlgWnd* dlg, TFLisatasuWnd* e) {
        // Only the amount is entered. Contract and date come from the panel, so the type is the
        // one missing value.
        e->ESumma->setText(amount(5, 0));
        // The message is checked if Save can be pressed at this point; that nothing was stored is
        // checked below in either case.
        if (actionEnabled(dlg, dlg->ActBtnSave())) {
            dlg->ActBtnSave()->trigger();
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(msgs.texts, QStringList{head + noType});
        }
    });
    EXPECT_EQ(tasud(it.get()), before);
    EXPECT_EQ(w->Count(), 0);
}

// The extra-pay check's refusals, the engine's among them, in the user's language; the Estonian as before.
TEST_F(ItemDetails, TheExtraPayRefusalsSpeakTheUsersLanguage)
{
    const Ref<IBOGraafikuItm> it = bareItem(1, 4);
    ASSERT_TRUE(it);
    const struct {
        TUILanguage language;
        QString noContract, notValid;
    } cases[] = {
        {uilEstonian,
         QStringLiteral("Lisatasu lisamine ei õnnestunud kuna:\n\n\t - tööleping mis lisatasu saab peab olema määratud;"),
         QStringLiteral("Lisatasu lisamine ei õnnestunud kuna:\n\n\t - Tööleping ei kehti antud kuupäeval;")},
        {uilEnglish,
         QStringLiteral("The extra pay could not be added because:\n\n\t - the contract that gets the extra pay must be set;"),
         QStringLiteral("The extra pay could not be added because:\n\n\t - The contract is not valid on the given date;")},
    };
    // The language belongs to the shared SysSetup, so it is put back however the test is left;
    // otherwise later tests would compare Estonian texts with English ones.
    const auto back = qScopeGuard([] { SysSetup->SetUILanguage(uilEstonian); });
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        SysSetup->SetUILanguage(c.language);
        QStringList messages;
        // The round without a contract gives noContract and the one with it notValid, the order
        // compared below. While the contract is missing, the date of 1991 adds no line of its own.
        for (const bool contract : {false, true}) {
            const Ref<IBOLisatasuItm> t = OPFService->CreateNew<IBOLisatasuItm>();
            t->SetLisatasu(tasuliik(0).get());
            t->SetKuupaev(encodeDate(1991, 1, 1));  // before the contract
            if (contract)
                t->SetTooleping(it->GetTooleping().get());
            QString message;
            // Starts as true, so a check that left ok alone would fail here.
            bool ok = true;
            TFGrItemTasudWnd::DoValidateTasu(nullptr, t.get(), message, ok);
            EXPECT_FALSE(ok);
            messages << message;
        }
        EXPECT_EQ(messages, (QStringList{c.noContract, c.notValid}));
    }
}

// --- the caption panels

class CaptionPanels : public ItemDetails {
protected:
    // The height of the area around both panels, which gives up its space once both are minimised.
    static int parentHeight(TFGrDetailsVTWnd* p) { return p->PnlDetails->height(); }
    static void click(TFGrItmDetailsCPWnd*, TCaptionPanel* panel)
    {
        // Events are run after the click, so that the new layout is in force before a test reads
        // heights.
        panel->Button()->click();
        pumpEvents();
    }
};

TEST_F(CaptionPanels, MinimisingBothShrinksTheDetailsAreaAndMaximisingGivesItBack)
{
    TFGrDetailsVTWnd* p = open(bareItem(1, 5));
    TFGrItmDetailsCPWnd* c = p->ItmDetails;
    pumpEvents();
    const int area = parentHeight(p);
    ASSERT_GT(area, 100);
    const int toodH = c->PnlTood->height();

    click(c, c->PnlTood);
    EXPECT_TRUE(c->PnlTood->Minimised());
    // Tag keeps the height from before minimising, which is needed for reopening.
    EXPECT_EQ(c->PnlTood->Tag, toodH);
    EXPECT_EQ(c->PnlTood->height(), c->PnlTood->CaptionHeight());
    EXPECT_TRUE(c->PnlTasud->isVisible());
    // The handle is off while one panel is down to its caption. The area itself keeps its height
    // until the second panel is minimised too.
    EXPECT_FALSE(c->SplitterHor->handle(1)->isEnabled());
    EXPECT_EQ(parentHeight(p), area);

    click(c, c->PnlTasud);
    EXPECT_TRUE(c->PnlTasud->Minimised());
    // The container's Tag holds its height from before the area shrank. It is read now because the
    // height expected after reopening is taken from it.
    const int containerH = c->Tag;
    EXPECT_GT(containerH, 2 * c->PnlTood->CaptionHeight());
    EXPECT_EQ(parentHeight(p), 2 * c->PnlTood->CaptionHeight());
    saveWindowShot(p, QStringLiteral("ItemDetails_BothMinimised"));

    // Maximising one gives the area back the container's height of that moment.
    click(c, c->PnlTasud);
    EXPECT_FALSE(c->PnlTasud->Minimised());
    EXPECT_EQ(parentHeight(p), containerH);
    EXPECT_EQ(c->PnlTasud->Caption(), QStringLiteral("Lisatasud"));
    // The other panel is still minimised, so the handle comes back only when both are open.
    EXPECT_FALSE(c->SplitterHor->handle(1)->isEnabled());
    click(c, c->PnlTood);
    EXPECT_FALSE(c->PnlTood->Minimised());
    EXPECT_EQ(c->PnlTood->Caption(), QStringLiteral("Tegevused"));
    EXPECT_TRUE(c->SplitterHor->handle(1)->isEnabled());
}

TEST_F(CaptionPanels, AMinimisedPanelCountsItsRowsAndReopensAtHalfWhenItsHeightNoLongerFits)
{
    const Ref<IBOGraafikuItm> it = bareItem(1, 6);
    ASSERT_TRUE(it);
    addWork(it.get(), 0, 60);
    it->Refresh();
    TFGrDetailsVTWnd* p = open(it);
    TFGrItmDetailsCPWnd* c = p->ItmDetails;
    click(c, c->PnlTood);
    c->RefreshDetailLists();
    // A minimised panel adds its number of rows to the caption; with no rows, as for the extra
    // pays below, nothing is added, not even a zero.
    EXPECT_EQ(c->PnlTood->Caption(), QStringLiteral("Tegevused (1)"));
    click(c, c->PnlTasud);
    c->RefreshDetailLists();
    EXPECT_EQ(c->PnlTasud->Caption(), QStringLiteral("Lisatasud"));
    // Opened again so that the area has its height back before the next step calculates with it.
    click(c, c->PnlTasud);

    // A stored height that, with 40 more, reaches the area's height reopens at half the container.
    c->PnlTood->Tag = parentHeight(p) - 30;
    // The height put in Tag is 30 less than the area. With 40 more it is 10 above the area, so it
    // no longer fits and half the container is used.
    click(c, c->PnlTood);
    // The splitter's handle takes some of the space, so half is only met within a few pixels.
    EXPECT_NEAR(c->PnlTood->height(), c->height() / 2, 8);
}

TEST_F(CaptionPanels, ThePanelsOpenAsTheyWereLeft)
{
    TFGrDetailsVTWnd* p = open(bareItem(1, 5));
    const QList<int> sizes = p->ItmDetails->SplitterHor->sizes();
    ASSERT_EQ(sizes.size(), 2);
    // The two sizes keep their old sum, so the splitter can take 90 as given and need not scale
    // it.
    p->ItmDetails->SplitterHor->setSizes({90, sizes[0] + sizes[1] - 90});
    // Destroying the panel writes its state to the ini file, from which the next open restores it.
    panel.reset();
    p = open(bareItem(1, 5));
    EXPECT_EQ(p->ItmDetails->PnlTood->height(), 90);

    click(p->ItmDetails, p->ItmDetails->PnlTood);
    // For a minimised panel the height to save is the one in Tag, here 90, and not that of the
    // caption; otherwise there would be no useful height to reopen to.
    const int tag = p->ItmDetails->PnlTood->Tag;
    const QString s = p->ItmDetails->GetIniSectionName();
    EXPECT_EQ(s, QStringLiteral("planeerija\\TFGrItmDetailsCPWnd"));
    panel.reset();
    {
        TIniFile file(ini.path());
        // Each of these reads passes a default that differs from the expected value, so a missing
        // key fails as well.
        EXPECT_TRUE(file.ReadBool(s, QStringLiteral("PnlToodMin"), false));
        EXPECT_EQ(file.ReadInteger(s, QStringLiteral("PnlToodH"), 0), tag);
        EXPECT_FALSE(file.ReadBool(s, QStringLiteral("PnlTasudMin"), true));
    }
    p = open(bareItem(1, 5));
    EXPECT_TRUE(p->ItmDetails->PnlTood->Minimised());
    EXPECT_FALSE(p->ItmDetails->PnlTasud->Minimised());
    EXPECT_EQ(p->ItmDetails->PnlTood->Tag, tag);
    EXPECT_EQ(tag, 90);
    // Both minimised at the start: the details area holds only the two captions.
    click(p->ItmDetails, p->ItmDetails->PnlTasud);
    panel.reset();
    p = open(bareItem(1, 5));
    EXPECT_TRUE(p->ItmDetails->PnlTasud->Minimised());
    EXPECT_EQ(p->PnlDetails->height(), 2 * p->ItmDetails->PnlTood->CaptionHeight());
    // This panel object has not been at full height since it was opened, yet maximising must still
    // make the area taller than the two captions.
    click(p->ItmDetails, p->ItmDetails->PnlTood);
    EXPECT_FALSE(p->ItmDetails->PnlTood->Minimised());
    EXPECT_GT(p->PnlDetails->height(), 2 * p->ItmDetails->PnlTood->CaptionHeight());
}

TEST_F(CaptionPanels, WithoutTheExtraPayRightOnlyTheActivitiesShowWithoutButtons)
{
    // Withdrawn before the panel is opened, so the panel is built without the right and does not
    // lose it while showing.
    CurrentSysUser->SetLisatasuNagemine(false);
    TFGrDetailsVTWnd* p = open(bareItem(1, 5));
    EXPECT_TRUE(p->ItmDetails->PnlTood->isVisible());
    EXPECT_FALSE(p->ItmDetails->PnlTasud->isVisible());
    EXPECT_FALSE(p->ItmDetails->PnlTood->Button()->isVisible());
}

// --- columns

TEST_F(ItemDetails, TheExtraPayColumnsAreChosenKeptAndNeverAllHidden)
{
    TFGrDetailsVTWnd* p = open(bareItem(1, 5));
    TFGrItemTasudWnd* w = p->ItmDetails->Tasud;
    // Gives the headings of the visible columns in column order, so one comparison covers both
    // what is shown and what is hidden.
    auto shown = [w] {
        QStringList r;
        for (int c = 0; c < w->VTTasud->columnCount(); ++c)
            if (!w->VTTasud->isColumnHidden(c))
                r << w->VTTasud->headerItem()->text(c);
        return r;
    };
    auto item = [w](const QString& caption) {
        for (QAction* a : w->PopMHeader->actions())
            if (a->text() == caption)
                return a;
        // A missing item fails the test instead of taking the whole program down (English captions, say).
        ADD_FAILURE() << "no header item " << qPrintable(caption);
        // The callers trigger or read the result at once, so they get a new action owned by the
        // panel and not a null pointer.
        return new QAction(w);
    };
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("Lisatasu"), QStringLiteral("Summa")}));
    item(QStringLiteral("Summa"))->trigger();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Lisatasu")});
    // Unchecking the last visible column leaves "Lisatasu".
    item(QStringLiteral("Lisatasu"))->trigger();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Lisatasu")});
    EXPECT_TRUE(item(QStringLiteral("Lisatasu"))->isChecked());
    // Another column is switched on first, so this time Lisatasu can be hidden: what counts is
    // that some column is left, not that it is this one.
    item(QStringLiteral("Tunnid"))->trigger();
    item(QStringLiteral("Lisatasu"))->trigger();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Tunnid")});
    // Hiding the last column brings back Lisatasu, not the column just hidden.
    item(QStringLiteral("Tunnid"))->trigger();
    EXPECT_EQ(shown(), QStringList{QStringLiteral("Lisatasu")});
    item(QStringLiteral("Projekt"))->trigger();
    const QString section = w->GetIniSectionName();
    // The choice is written when the panel is destroyed, so the file is read only after that.
    panel.reset();
    {
        TIniFile file(ini.path());
        // The choice is kept as one number with a bit for each column, here 4 + 8 = 12.
        EXPECT_EQ(file.ReadInteger(section, QStringLiteral("Cols"), 0), (1 << 2) | (1 << 3)) << section.toStdString();
    }
    p = open(bareItem(1, 5));
    EXPECT_EQ(p->ItmDetails->Tasud->VisibleColumns(), (1 << 2) | (1 << 3));
}

TEST_F(ItemDetails, TheActivityHeaderChoosesActivitiesOrProjects)
{
    TFGrDetailsVTWnd* p = open(bareItem(1, 5));
    TFGrItemToodWnd* w = p->ItmDetails->Tood;
    // The activities choice is the one a panel starts with: 2 + 4 + 256 + 512 = 774.
    EXPECT_EQ(w->VisibleColumns(), (1 << 1) | (1 << 2) | (1 << 8) | (1 << 9));
    QList<QAction*> items = w->PopMHeader->actions();
    // The first two items are used by position, so the test stops here if they are missing.
    ASSERT_GE(items.size(), 2);
    EXPECT_EQ(items[1]->text(), QStringLiteral("Projektid"));
    items[1]->trigger();
    // The projects choice replaces bits 8 and 9 with bit 6 and leaves 1 and 2, giving 2 + 4 + 64 =
    // 70.
    EXPECT_EQ(w->VisibleColumns(), (1 << 1) | (1 << 2) | (1 << 6));
    EXPECT_FALSE(w->VTTood->isColumnHidden(6));
    EXPECT_TRUE(w->VTTood->isColumnHidden(8));
    for (QAction* a : items)
        if (a->text() == QStringLiteral("Tasuliik"))
            a->trigger();
    EXPECT_FALSE(w->VTTood->isColumnHidden(3));
    // Choosing activities sets the whole choice anew, so column 3, added singly just above, goes
    // as well.
    items[0]->trigger();
    EXPECT_EQ(w->VisibleColumns(), (1 << 1) | (1 << 2) | (1 << 8) | (1 << 9));
}

// --- a host's actions

class ActionHost : public TFBaseFormWnd {
    Q_OBJECT
public:
    ActionHost()
    {
        // Actions and handlers meet by name: ActMuu runs ActMuuExecute. The object name therefore
        // has to be set before HookActions looks for the slots. The first two names also exist in
        // the activities panel, while ActMuu stands for an action that is the host's alone.
        for (const char* name : {"ActDelTegevus", "ActAddHilinemine", "ActMuu"}) {
            auto* a = new QAction(QString::fromLatin1(name), this);
            a->setObjectName(QString::fromLatin1(name));
            actions << a;
        }
        HookActions(actions, TUnbound::Allowed);
    }
    QList<QAction*> actions;
    // own counts the two handlers that must fall silent once the panel takes over their actions;
    // muu and updates count those that must go on running.
    int own = 0, muu = 0, updates = 0;

public slots:
    // Slots, so that they can be found by name at run time; this needs the moc file included at
    // the end of the source.
    void ActDelTegevusExecute() { ++own; }
    void ActDelTegevusUpdate(QAction*) { ++updates; }
    void ActAddHilinemineExecute() { ++own; }
    void ActMuuExecute() { ++muu; }
};

TEST_F(ItemDetails, AHostsActionsRunTheActivityPanelsHandlersOfTheSameName)
{
    const Ref<IBOGraafikuItm> it = bareItem(1, 7);
    ASSERT_TRUE(it);
    TFGrDetailsVTWnd* p = open(it);
    ActionHost host;
    // The host bound these actions to itself in its constructor. This call moves those that share
    // a name with an action of the activities panel over to that panel's handlers.
    p->ItmDetails->HookActions(host.actions);
    // The positions follow the list of names in the ActionHost constructor.
    QAction* del = host.actions[0];
    QAction* late = host.actions[1];
    QAction* muu = host.actions[2];

    // Lateness through the host's action reaches the panel's item.
    whenModal<TFDlgAskHourAndMinWnd>(p, [](TFDlgAskHourAndMinWnd* dlg) {
        dlg->SEMins()->setValue(10);
        EXPECT_TRUE(pressOk(dlg));
    });
    // The trigger returns only when the modal dialog is closed, so the callback that fills it in
    // had to be set up first.
    late->trigger();
    // The row must belong to this item, have the lateness kind and last the 10 minutes entered,
    // which shows that the panel's handler did the work.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood WHERE Graafik = %1 AND Tegevus = %2 AND Kestus = 10")
                         .arg(it->GetID())
                         .arg(latenessActivityKind()->GetID())),
              QStringLiteral("1"));
    EXPECT_EQ(p->ItmDetails->Tood->Count(), 1);

    // Delete: nothing while no activity is selected; then the panel's question.
    msgs.texts.clear();
    // Cleared outright, so the case without a selection is reached even if the new row was
    // selected when it was added.
    p->ItmDetails->Tood->VTTood->clearSelection();
    del->trigger();
    EXPECT_TRUE(msgs.texts.isEmpty());
    p->ItmDetails->Tood->VTTood->topLevelItem(0)->setSelected(true);
    msgs.answers = {TMsgAnswer::Yes};
    del->trigger();
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts.first().startsWith(QStringLiteral("Kas tõesti soovid töötajalt "))) << msgs.texts.first().toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrPaevaTood WHERE Graafik = %1").arg(it->GetID())), QStringLiteral("0"));

    // The host's own handlers no longer run for those; its other actions and its update handler stay.
    EXPECT_EQ(host.own, 0);
    muu->trigger();
    EXPECT_EQ(host.muu, 1);
    // The update handler may have run earlier, so only the growth by one call is checked.
    const int updates = host.updates;
    host.UpdateActions({del});
    EXPECT_EQ(host.updates, updates + 1);
}

}  // namespace

#include "test_ItemDetailsPanels.moc"
