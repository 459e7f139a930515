// The month window's cell and contract operations on the demo organisation, without the window: the cell
// popup's menus, adding shifts with the overlap question, typical days, regimes, deleting, the item and
// month clipboard, the contract month's deletion, norm and plan, and the grid export read back.

#include "domain/BOSysUser.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/SysNames.h"
#include "forms/editors/FDlgSisestusRutiin.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FBaseChild.h"
#include "forms/base/FormEnv.h"
#include "opf/DateFormat.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "opf/Progressor.h"
#include "schedule/BOGraafikuItm.h"
#include "schedule/BOLisatasu.h"
#include "schedule/BOSisestusRutiin.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"
#include "schedule/ToolepinguKuuGraafik.h"
#include "store/cWEXQuerys.h"
#include "views/GraafikExport.h"
#include "views/uWEXcb.h"
#include "views/widgets/FDlgConfirmDelTLKuuGr.h"
#include "views/widgets/FDlgConfirmNewGr.h"
#include "views/widgets/FGrDetails.h"
#include "views/widgets/KuuGraafikOps.h"
#include "views/xcWEXDataSource.h"

#include "FormsTestSupport.h"
#include "shell/DemoBuild.h"
#include "support/TestDatabase.h"
#include "support/WindowShots.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Month and day count from one, so d(2030, 1, 7) is 7 January 2030.
TDateTime d(int y, int m, int day) { return encodeDate(y, m, day); }

// Separators are left out, so sizes and positions in the tests count entries alone. An entry that
// opens a submenu counts once, by its own caption. Visibility is not looked at, so a hidden action
// would be listed too.
QStringList captions(QMenu* menu)
{
    QStringList r;
    for (QAction* a : menu->actions())
        if (!a->isSeparator())
            r << a->text();
    return r;
}

// Stands in for the month window. open() builds a data source for a contract's unit and month and
// puts the operations on top, joined by callbacks that read this fixture's fields. A test then
// moves the focus by assigning `focused`, runs an operation and compares the TAB_Graafik rows with
// what it expects. Rights, setup options and the clipboard are shared state outside the
// operations, so SetUp gives them a known start or a test sets them itself.
class KuuGraafikOpsTest : public DemoWindowsTest {
protected:
    void SetUp() override
    {
        // The login has to come first, because the rights below are set on CurrentSysUser. The
        // user starts with the rights the tests need, and a test takes one away to check a
        // refusal.
        user = std::make_unique<LoggedInUser>(QStringLiteral("planeerija"));
        CurrentSysUser->SetGrMuutmine(true);
        CurrentSysUser->SetLisatasuMaaramine(true);
        CurrentSysUser->SetLisatasuNagemine(true);
        CurrentSysUser->SetGrPlaaniKinnitamine(true);
        // The clipboard belongs to the whole process, so an item copied by an earlier test would
        // otherwise still be there to paste.
        QGuiApplication::clipboard()->clear();
    }
    void TearDown() override
    {
        // The operations go first because their callbacks dereference `source`. The source
        // follows, and the login goes last, so that both are torn down while the user still
        // exists.
        ops.reset();
        source.reset();
        user.reset();
    }

    // An open-ended contract version of the norm method that started long before the months used here.
    static Ref<IBOTooleping> leping(int normHLiik, int skip = 0)
    {
        // A version that another one names in PrevTLep is passed over, so the contract found is
        // the last of its chain. Ordering by UID makes the choice repeatable, and skip counts
        // along that order: skip 2 gives the third match, which lets a test work on a different
        // contract.
        const QString uid = scalar(QStringLiteral("SELECT FIRST 1 SKIP %1 UID FROM TAB_Tooleping WHERE Kuni IS NULL AND Alates < '2029-01-01' "
                                                  "AND NormHLiik = %2 AND NOT EXISTS(SELECT 1 FROM TAB_Tooleping n WHERE n.PrevTLep = TAB_Tooleping.UID) "
                                                  "ORDER BY UID")
                                       .arg(skip)
                                       .arg(normHLiik));
        // With fewer than skip + 1 matches the scalar is empty and so is the reference. The tests
        // turn that into an assertion instead of loading an object by ID 0.
        return uid.isEmpty() ? Ref<IBOTooleping>() : OPFService->Get<IBOTooleping>(uid.toInt());
    }

    // A user work shift of the kind starting at the minute, or any of the kind.
    static Ref<IBOVahetus> vahetus(int liik, int algMinut = -1, TBOID muu = 0)
    {
        // The list is narrowed to one kind here; the loop then takes the first entry that fits, in
        // the list's own order.
        const Ref<IBOList> list = EnsureWEXQuerys().GetVahetused(true, false, TBOID(liik));
        for (int i = 0; list && i < list->GetCount(); ++i) {
            const Ref<IBOVahetus> v = list->itemAs<IBOVahetus>(i);
            // The start is in minutes from midnight, so 480 means 08:00, and a negative algMinut
            // accepts every start. Passing an ID as muu gives a second shift that differs from the
            // first, which the overlap tests need. Shifts without a duration are passed over,
            // since they would cover no time.
            if (v->GetID() != muu && (algMinut < 0 || v->GetAlgMinut() == algMinut) && v->GetKestus() > 0)
                return v;
        }
        // No match gives an empty reference, not a test failure at this point.
        return {};
    }

    // Serves both the IDs read from a menu entry's wexTag property and the fixed IDs 1, 10, 14 and
    // 50 that the tests name directly.
    static Ref<IBOVahetus> shift(TBOID id) { return OPFService->Get<IBOVahetus>(id); }

    // The operations over the contract's unit in the month, focused on the contract and the day.
    TKuuGraafikOps* open(const Ref<IBOTooleping>& l, TDateTime paev)
    {
        int y = 0, m = 0, dd = 0;
        decodeDate(paev, y, m, dd);
        // Both are set before the operations exist, because the callbacks below read them. They
        // stay writable afterwards: assigning `focused` moves the cell without another open().
        current = l;
        focused = paev;
        Ref<TGrViewSetup> setup = TGrViewSetup::Create(pokAllyksus);
        setup->SetAllyksus(l->GetAllyksys().get());
        setup->SetVaade(vkVahetus);
        // The source is built for the one month of paev and stays on it even if `focused` later
        // points elsewhere. To work in another month a test calls open() again.
        source = TxcWEXBaseDataSource::Create<TDataSourceVahetus>(quint16(y), quint16(m), setup.get());
        TKuuGraafikOpsContext c;
        // The callbacks capture the fixture and look up its fields at the time of the call, so
        // they follow a changed `focused` or a replaced source. The fixture must therefore outlive
        // the operations.
        c.dataSource = [this] { return source.get(); };
        c.tooleping = [this] { return current; };
        c.kuupaev = [this] { return focused; };
        c.cellList = [this] { return cell(); };
        // There is no grid behind this context, so the answer is true whatever is focused.
        c.onPaevaLahter = [] { return true; };
        // The contract's ID is noted before the source is refreshed, so that a test can tell
        // whether an operation asked for a refresh and for whom. A refresh without a contract is
        // noted as 0.
        c.refresh = [this](IBOTooleping* lep) {
            refreshed << (lep ? lep->GetID() : 0);
            source->RefreshData(lep);
        };
        c.exportModel = [this] { return static_cast<const QAbstractItemModel*>(source.get()); };
        // Assigning the new operations destroys the previous ones, so a pointer kept from an
        // earlier open() is invalid from here on. Tests that switch months take the newly returned
        // pointer.
        ops = std::make_unique<TKuuGraafikOps>(c);
        return ops.get();
    }

    // Looks the day up anew from the contract's month at each call, and gives an empty reference
    // when there is no contract or no month. The operations get their cell from here, and a test
    // can call it to see what the window would show, as opposed to what the table holds.
    Ref<IBOList> cell()
    {
        int y = 0, m = 0, dd = 0;
        decodeDate(focused, y, m, dd);
        const Ref<IKuuGraafikTooleping> g = current ? current->GetGraafik(quint16(y), quint16(m)) : Ref<IKuuGraafikTooleping>();
        return g ? g->GetGraafik(quint16(dd)) : Ref<IBOList>();
    }

    // The shifts stored for the contract's employee on the day, by shift ID.
    static QStringList stored(IBOTooleping* l, TDateTime paev)
    {
        // The join goes through the contract to its employee, so items under another contract of
        // the same employee are counted as well. Reading the table directly keeps data cached in
        // the business objects from hiding a wrong write.
        return rows(QStringLiteral("SELECT g.Vahetus FROM TAB_Graafik g JOIN TAB_Tooleping t ON t.UID = g.Tooleping "
                                   "WHERE t.Tooline = %1 AND g.Kuupaev = '%2' ORDER BY g.Vahetus")
                        .arg(l->GetTooline()->GetID())
                        .arg(FormDateText(QStringLiteral("yyyy-mm-dd"), paev)));
    }

    // Prepares a day by saving an item directly, past the overlap question and the rights that the
    // operations under test apply. It hands the item back, since some tests need its ID or put it
    // on the clipboard.
    static Ref<IBOGraafikuItm> salvesta(IBOTooleping* l, IBOVahetus* v, TDateTime paev)
    {
        Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
        i->SetTooleping(l);
        i->SetVahetus(v);
        i->SetKuupaev(paev);
        i->Save();
        // The contract is brought up to date after the save, so that an operation that reads the
        // month through this contract object sees the prepared item.
        RefreshGrLepingForTest(l, paev);
        return i;
    }

    static void RefreshGrLepingForTest(IBOTooleping* l, TDateTime paev)
    {
        l->ResetYHPSummad(paev);
        l->Refresh();
    }

    // The order of the three owners matters: members are destroyed in reverse, so even without
    // TearDown the operations would go before the source and the source before the login.
    std::unique_ptr<LoggedInUser> user;
    std::unique_ptr<TDataSourceVahetus> source;
    std::unique_ptr<TKuuGraafikOps> ops;
    Ref<IBOTooleping> current;
    TDateTime focused = EmptyDate;
    // Collects over the whole test, through several open() calls, so a test that wants to prove
    // that no refresh took place clears it first.
    QList<TBOID> refreshed;
};

// --- menus

TEST_F(KuuGraafikOpsTest, MenuItemsAfterTheThirtiethContinueInVeelSubmenus)
{
    // The main menu is passed in for all 65 entries, so AddMenuItem has to find the open end of
    // the chain itself. The split is 30 entries and a link, again 30 and a link, then the
    // remaining five: 1 to 30, 31 to 60, 61 to 65.
    QMenu menu;
    for (int i = 1; i <= 65; ++i)
        TKuuGraafikOps::AddMenuItem(&menu, QString::number(i));
    QStringList first = captions(&menu);
    // 31 is the thirty entries plus the link to the next menu. The size is asserted because the
    // positions read below depend on it.
    ASSERT_EQ(first.size(), 31);
    EXPECT_EQ(first.first(), QStringLiteral("1"));
    EXPECT_EQ(first.at(29), QStringLiteral("30"));
    EXPECT_EQ(first.last(), QStringLiteral("Veel..."));
    // The link has to stay the last action of its menu, since this is how the next level is
    // reached.
    QMenu* second = menu.actions().constLast()->menu();
    ASSERT_TRUE(second);
    EXPECT_EQ(captions(second).first(), QStringLiteral("31"));
    EXPECT_EQ(captions(second).size(), 31);
    // With five entries left the third menu needs no link of its own, so its captions are compared
    // as a whole.
    QMenu* third = second->actions().constLast()->menu();
    ASSERT_TRUE(third);
    EXPECT_EQ(captions(third), (QStringList{QStringLiteral("61"), QStringLiteral("62"), QStringLiteral("63"), QStringLiteral("64"),
                                            QStringLiteral("65")}));
}

TEST_F(KuuGraafikOpsTest, WorkShiftMenusFollowTheUsersOption)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    ASSERT_TRUE(l);
    TKuuGraafikOps* o = open(l, d(2030, 1, 7));

    // One row of the table is a setting of the two options and what the two work-shift entries
    // should then look like. The caption matters just for a visible entry.
    struct Case {
        TGrContextMenuVahItmKind option;
        bool allInOne;
        bool toopaevShown, vahetusShown;
        const char* vahetusCaption;
    };
    // The all-in-one option is tried with the vmkMRU kind: it hides the separate work-day entry
    // and widens the caption of the remaining one, which then holds the joint list.
    const Case cases[] = {
        {vmkHide, false, false, false, "Lisa töövahetus"},
        {vmkDlg, false, true, true, "Lisa töövahetus"},
        {vmkTime, false, true, true, "Lisa töövahetus"},
        {vmkMRU, false, true, true, "Lisa töövahetus"},
        {vmkMRU, true, false, true, "Lisa tööpäev või vahetus"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.option) * 10 + int(c.allInOne));
        SysSetup->SetGrPopMVahetused(c.option);
        SysSetup->SetGrPopMAllInOne(c.allInOne);
        // The menus are built from the options, so a changed option shows up after a rebuild and
        // not before.
        o->RebuildVahetusedMenyy();
        EXPECT_EQ(o->pmiLisaToopaev->isVisible(), c.toopaevShown);
        EXPECT_EQ(o->pmiLisaVahetus->isVisible(), c.vahetusShown);
        // With the entry hidden there is no caption or submenu worth checking.
        if (!c.vahetusShown)
            continue;
        EXPECT_EQ(o->pmiLisaVahetus->text(), QString::fromUtf8(c.vahetusCaption));
        QMenu* toopaev = o->pmiLisaToopaev->menu();
        switch (c.option) {
        case vmkDlg:
            // The item itself opens the chooser.
            EXPECT_FALSE(toopaev);
            break;
        case vmkTime: {
            ASSERT_TRUE(toopaev);
            // One submenu per start hour that has shifts, each shift under its own hour.
            for (QAction* h : toopaev->actions()) {
                ASSERT_TRUE(h->menu()) << h->text().toStdString();
                // The hour is read from the first two characters, so "08:00" gives 8. A shift that
                // starts at minute 510, which is 08:30, belongs under it as well, because 510 / 60
                // is 8 in whole numbers.
                const int hour = h->text().left(2).toInt();
                EXPECT_TRUE(h->text().endsWith(QStringLiteral(":00")));
                EXPECT_FALSE(h->menu()->isEmpty());
                for (QAction* s : h->menu()->actions()) {
                    const Ref<IBOVahetus> v = shift(s->property("wexTag").toLongLong());
                    EXPECT_EQ(v->GetAlgMinut() / 60, hour);
                    // Kind 1 is the work shift, the same kind that vahetus(1, ...) asks for. An
                    // absence in this menu would fail here.
                    EXPECT_EQ(v->GetLiik()->GetID(), 1);
                }
            }
            break;
        }
        case vmkMRU: {
            // The list with the "other" entry at its end moves with the option: under the work-day
            // entry by default, under the shift entry when all is in one.
            QMenu* target = c.allInOne ? o->pmiLisaVahetus->menu() : toopaev;
            ASSERT_TRUE(target);
            EXPECT_EQ(target->actions().constLast()->text(), QStringLiteral("Muu tööpäev või vahetus..."));
            break;
        }
        default:
            break;
        }
    }
    // SysSetup outlives the fixture, so the options are left at fixed values for the tests that
    // follow.
    SysSetup->SetGrPopMVahetused(vmkMRU);
    SysSetup->SetGrPopMAllInOne(false);
}

TEST_F(KuuGraafikOpsTest, AbsenceMenusHoldTheSystemShiftsByKindAndTheDayMenuNeedsAnOpenValidDay)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    ASSERT_TRUE(l);
    TKuuGraafikOps* o = open(l, d(2030, 1, 7));
    o->RebuildVahetusedMenyy();
    // Follows the wexTag of the menu's entries to the shifts and gathers their kinds in a set, so
    // the number of shifts per kind does not matter.
    const auto kinds = [](QMenu* m) {
        QSet<TBOID> r;
        for (QAction* a : m->actions())
            r << shift(a->property("wexTag").toLongLong())->GetLiik()->GetID();
        return r;
    };
    EXPECT_EQ(kinds(o->pmiLisaPuhkus), QSet<TBOID>{2});
    EXPECT_EQ(kinds(o->pmiLisaHaigus), QSet<TBOID>{3});
    // Taking the allowed kinds out of the set must leave nothing, which means that no other kind
    // slipped in. An empty menu would pass this as well, hence the separate check that it has
    // entries.
    EXPECT_TRUE(kinds(o->pmiLisaMuuPuudumine).subtract({4, 5, 6, 11}).isEmpty());
    EXPECT_FALSE(o->pmiLisaMuuPuudumine->isEmpty());
    EXPECT_TRUE(o->miLisaTyyppaev->menuAction()->isVisible());
    EXPECT_TRUE(o->miLooReziimiGraafik->menuAction()->isVisible());
    EXPECT_EQ(o->DayCellMenu(), o->PopMPaevaOps());
    EXPECT_EQ(o->ContractMenu(), o->PopMTLepOps());

    // A day before the contract began: no menu.
    focused = l->GetAlates() - 1;
    EXPECT_EQ(o->DayCellMenu(), nullptr);

    // The demo's locked month: no day menu.
    const QDate eelmine(DemoTestKuud().eelmineAasta, DemoTestKuud().eelmineKuu, 1);
    const Ref<IBOTooleping> lukus = leping(nhlGraafik);
    TKuuGraafikOps* lo = open(lukus, d(eelmine.year(), eelmine.month(), 10));
    // Asserts that the demo month really is locked. Otherwise a missing menu could have some other
    // cause and the check below would prove little.
    ASSERT_TRUE(source->GetKuuCalcParameetrid() && source->GetKuuCalcParameetrid()->GetLukus());
    EXPECT_EQ(lo->DayCellMenu(), nullptr);
}

TEST_F(KuuGraafikOpsTest, SysdbaSeesNoWorkShiftMenus)
{
    CurrentSysUser = OPFService->Get<ISystemUser>(1);  // the login's own record; TearDown gives the old one back
    // Makes sure that record 1 is the SYSDBA login. The rights given in SetUp were set on the user
    // replaced here.
    ASSERT_TRUE(CurrentSysUser && CurrentSysUser->IsSYSDBA());
    TKuuGraafikOps* o = open(leping(nhlGraafik), d(2030, 1, 7));
    o->RebuildVahetusedMenyy();
    EXPECT_FALSE(o->pmiLisaToopaev->isVisible());
    EXPECT_FALSE(o->pmiLisaVahetus->isVisible());
}

// --- adding shifts

TEST_F(KuuGraafikOpsTest, AShiftGoesOntoAnEmptyDayAndBecomesTheQuickPick)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    ASSERT_TRUE(l);
    Ref<IBOVahetus> v;
    const TDateTime paev = d(2030, 1, 8);
    TKuuGraafikOps* o = open(l, paev);
    // Adding to an empty day needs no change right.
    CurrentSysUser->SetGrMuutmine(false);
    MsgRecorder msgs;
    // From the work-day menu of the unit's shifts.
    SysSetup->SetGrPopMVahetused(vmkMRU);
    o->RebuildVahetusedMenyy();
    QMenu* menu = o->DayCellMenu();
    ASSERT_EQ(menu, o->PopMPaevaOps());
    ASSERT_TRUE(o->pmiLisaToopaev->menu());
    // value(0) gives a null pointer for an empty menu instead of failing, and the assertion below
    // catches it.
    QAction* item = o->pmiLisaToopaev->menu()->actions().value(0);
    ASSERT_TRUE(item && !item->isSeparator());
    // The shift behind the entry is read before the click, because it is what the stored row and
    // the quick pick are compared with.
    v = shift(item->property("wexTag").toLongLong());
    ASSERT_TRUE(v);
    EXPECT_EQ(item->text(), v->GetName());
    menu->popup(QPoint(10, 10));
    saveWindowShot(menu, QStringLiteral("KuuGraafikOps_PopMPaevaOps"));
    menu->hide();
    item->trigger();
    // An empty day has nothing to overlap, so neither a question nor a refusal may appear.
    EXPECT_TRUE(msgs.texts.isEmpty());
    EXPECT_EQ(stored(l.get(), paev), QStringList{QString::number(v->GetID())});
    ASSERT_TRUE(o->miVahetuseKiirvalik);
    EXPECT_EQ(o->miVahetuseKiirvalik->text(), QStringLiteral("Lisa \"") + v->GetName() + QLatin1Char('"'));
    // The quick pick is put at the top of the day menu, ahead of the fixed entries.
    EXPECT_EQ(o->PopMPaevaOps()->actions().first(), o->miVahetuseKiirvalik);
    EXPECT_TRUE(refreshed.contains(l->GetID()));

    // The quick pick repeats it on another day; a rebuild removes it.
    focused = d(2030, 1, 9);
    o->miVahetuseKiirvalik->trigger();
    EXPECT_EQ(stored(l.get(), focused), QStringList{QString::number(v->GetID())});
    o->RebuildVahetusedMenyy();
    // A rebuild clears the pointer as well as the entry, so code that holds on to the quick pick
    // must look at the member again after a rebuild.
    EXPECT_FALSE(o->miVahetuseKiirvalik);
}

TEST_F(KuuGraafikOpsTest, OverlapQuestionNoKeepsYesReplacesAndWithoutTheRightNothingIsStored)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    const Ref<IBOVahetus> vana = vahetus(1, 480);
    ASSERT_TRUE(l && vana);
    // Excluding the first shift guarantees that a replacement can be told from the original by its
    // ID alone.
    const Ref<IBOVahetus> uus = vahetus(1, -1, vana->GetID());
    ASSERT_TRUE(uus);
    const TDateTime paev = d(2030, 1, 14);
    salvesta(l.get(), vana.get(), paev);
    TKuuGraafikOps* o = open(l, paev);
    const Ref<IBOTooline> tl = l->GetTooline();
    // The expected opening stops right before the length of the working time, which is left out of
    // the comparison. The end time adds the duration as a fraction of a day: 480 minutes / 1440 is
    // a third of a day, so a shift from 08:00 would end at 16:00.
    const QString oodatud = QStringLiteral("Kas soovid töötaja ") + tl->GetTaisNimi() + QStringLiteral(" (tabnr: ") + tl->GetExternID()
                            + QStringLiteral("; amet: ") + l->GetAmet()->GetName() + QStringLiteral(") vahetuse \r\n\r\n\t")
                            + formatDateTime(QStringLiteral("hh:nn"), vana->GetAlgKell()) + QStringLiteral("..")
                            + formatDateTime(QStringLiteral("hh:nn"), vana->GetAlgKell() + vana->GetKestus() / 1440.0) + QStringLiteral("  ")
                            + vana->GetName() + QStringLiteral(" (tööaega ");
    const QStringList enne = stored(l.get(), paev);

    struct Case {
        bool right;
        TMsgAnswer answer;
        bool replaced;
    };
    // The order counts. The first two cases leave the day as it was, so the third still finds the
    // old shift to replace. In the first case a Yes is waiting although the right is missing,
    // which shows that no answer can get round the refusal.
    for (const Case c : {Case{false, TMsgAnswer::Yes, false}, Case{true, TMsgAnswer::No, false}, Case{true, TMsgAnswer::Yes, true}}) {
        SCOPED_TRACE(int(c.right) * 10 + int(c.answer));
        CurrentSysUser->SetGrMuutmine(c.right);
        MsgRecorder msgs;
        msgs.answers.push_back(c.answer);
        o->AddVahetusToCurrentCell(uus.get());
        // One message in all three cases: a refusal when the right is missing, a question
        // otherwise. It is asserted because the text is indexed below.
        ASSERT_EQ(msgs.texts.size(), 1);
        if (!c.right) {
            EXPECT_EQ(msgs.texts[0], QStringLiteral("Ei saa vahetust lisada kuna see kattub juba olemasoleva vahetusega."));
        } else {
            EXPECT_TRUE(msgs.texts[0].startsWith(oodatud)) << msgs.texts[0].toStdString();
            EXPECT_TRUE(msgs.texts[0].endsWith(QStringLiteral(")\r\n\r\n kuupäeval ") + FormDateText(QStringLiteral("d mmmm yyyy"), paev)
                                               + QStringLiteral(" asendada \"") + uus->Description() + QStringLiteral("\"-ga?")))
                << msgs.texts[0].toStdString();
        }
        // The whole day is compared, so a replacement that kept the old shift beside the new one
        // would fail too.
        EXPECT_EQ(stored(l.get(), paev), c.replaced ? QStringList{QString::number(uus->GetID())} : enne);
    }
}

TEST_F(KuuGraafikOpsTest, ShiftTenNeverOverlapsATypicalDayAsksNothingAndDowntimeTurnsWorkIntoDowntime)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    const Ref<IBOVahetus> too = vahetus(1, 480);
    ASSERT_TRUE(l && too);
    const TDateTime paev = d(2030, 1, 15);
    // Shift 10 is put on the day first. The work shift added next has to land beside it without a
    // question.
    salvesta(l.get(), shift(10).get(), paev);
    TKuuGraafikOps* o = open(l, paev);
    {
        MsgRecorder msgs;
        o->AddVahetusToCurrentCell(too.get());
        EXPECT_TRUE(msgs.texts.isEmpty());
    }
    // Both shifts remain. The rows come ordered by shift ID, with 10 ahead of the work shift's ID.
    EXPECT_EQ(stored(l.get(), paev), (QStringList{QStringLiteral("10"), QString::number(too->GetID())}));

    // A typical day goes next to what the day holds, without a question.
    const Ref<IBOTyypPaev> tp = EnsureWEXQuerys().GetTyypPaevad()->itemAs<IBOTyypPaev>(0);
    ASSERT_TRUE(tp);
    focused = d(2030, 1, 17);
    salvesta(l.get(), shift(10).get(), focused);
    {
        MsgRecorder msgs;
        o->AddTyypPaevToCurCell(tp.get());
        EXPECT_TRUE(msgs.texts.isEmpty()) << msgs.texts.join(QLatin1Char('|')).toStdString();
    }
    // One item was there and the typical day used here adds one more, so two rows mean that
    // nothing was replaced.
    EXPECT_EQ(stored(l.get(), focused).size(), 2);

    // Downtime over the work: the work shifts become downtime, no shift-14 item.
    const TDateTime teine = d(2030, 1, 16);
    // The item's own UID is kept because the day ends up with the same shift ID as before. Only
    // the UID can show that the item was exchanged for a new one.
    const TBOID vanaId = salvesta(l.get(), too.get(), teine)->GetID();
    focused = teine;
    MsgRecorder msgs;
    msgs.answers.push_back(TMsgAnswer::Yes);
    // Shift 14 is the downtime shift. Adding it asks the overlap question, but Yes changes the
    // work into downtime and does not store 14 itself.
    o->AddVahetusToCurrentCell(shift(14).get());
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].contains(QStringLiteral(" vahetuse \r\n\r\n\t")));
    const QStringList parast = stored(l.get(), teine);
    EXPECT_FALSE(parast.contains(QStringLiteral("14")));
    ASSERT_EQ(parast.size(), 1);
    // The work day stays with its work turned into downtime, in a new item.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE UID = %1").arg(vanaId)), QStringLiteral("0"));
    EXPECT_EQ(parast[0], QString::number(too->GetID()));
}

TEST_F(KuuGraafikOpsTest, TheActivitiesDayEditorOpensOnlyForAStoredItemAndCancelDeletesIt)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    ASSERT_TRUE(l);
    // Without this right the overlap on the first day is refused with a message. With it the user
    // would be asked whether to replace the leave.
    CurrentSysUser->SetGrMuutmine(false);
    // An activities day without activities overlaps a day of leave.
    const TDateTime paev = d(2030, 2, 18);
    // Shift 1 is the leave that the first case runs into.
    salvesta(l.get(), shift(1).get(), paev);
    TKuuGraafikOps* o = open(l, paev);
    struct Case {
        TDateTime day;
        bool editor;
        const char* message;
    };
    // Refused over the leave: no editor. On a free day: the editor, and its cancel takes the item away.
    for (const Case c : {Case{paev, false, "Ei saa vahetust lisada kuna see kattub juba olemasoleva vahetusega."}, Case{d(2030, 2, 19), true, nullptr}}) {
        SCOPED_TRACE(c.editor);
        focused = c.day;
        const QStringList enne = stored(l.get(), c.day);
        // Every dialog that opens (the item's editor, and the activity editor it starts) is cancelled.
        bool opened = false;
        QTimer closer;
        // The add call blocks while a dialog is modal, but the dialog's own event loop still fires
        // the timer. It repeats every 20 ms, since closing one dialog can uncover another that
        // must be cancelled too.
        closer.setInterval(20);
        QObject::connect(&closer, &QTimer::timeout, [&opened] {
            // Only a dialog of this base class is closed. With no modal window the cast gives null
            // and the timer waits for its next turn.
            if (auto* dlg = qobject_cast<TFBaseBtnDlgWnd*>(QApplication::activeModalWidget())) {
                opened = true;
                dlg->ActBtnClose()->trigger();
            }
        });
        closer.start();
        MsgRecorder msgs;
        o->AddVahetusToCurrentCell(shift(50).get());
        closer.stop();
        EXPECT_EQ(opened, c.editor);
        // value(0) is an empty string when no message was recorded, which is just what the case
        // with the editor expects.
        EXPECT_EQ(msgs.texts.value(0), c.message ? QString::fromUtf8(c.message) : QString());
        // Holds for both cases by different routes: the refused shift was not stored, and the one
        // whose editor was cancelled was taken away again.
        EXPECT_EQ(stored(l.get(), c.day), enne);
    }
}

TEST_F(KuuGraafikOpsTest, AReplacementTheDatabaseRefusesLeavesTheOldItems)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    const Ref<IBOVahetus> vana = vahetus(1, 480);
    ASSERT_TRUE(l && vana);
    const Ref<IBOVahetus> uus = vahetus(1, -1, vana->GetID());
    const TDateTime paev = d(2030, 3, 5);
    salvesta(l.get(), vana.get(), paev);
    // The exception has to exist before the trigger that raises it can be created.
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_KEELD 'keelatud'"));
    // The trigger refuses one shift on one day, and it is created after the old shift was saved.
    // Other inserts go through, so the failure strikes exactly when the replacement is written.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_KEELD FOR TAB_Graafik BEFORE INSERT AS BEGIN "
                        "IF (NEW.Kuupaev = '2030-03-05' AND NEW.Vahetus = %1) THEN EXCEPTION E_TEST_KEELD; END")
             .arg(uus->GetID()));
    TKuuGraafikOps* o = open(l, paev);
    MsgRecorder msgs;
    msgs.answers.push_back(TMsgAnswer::Yes);
    o->AddVahetusToCurrentCell(uus.get());
    // Dropped before the first assertion, because a failed ASSERT leaves the test at once and
    // would leave the trigger in the database. The trigger goes before the exception, on which it
    // depends.
    exec(QStringLiteral("DROP TRIGGER T_TEST_KEELD"));
    exec(QStringLiteral("DROP EXCEPTION E_TEST_KEELD"));
    ASSERT_EQ(msgs.texts.size(), 2) << "the question, then the refusal";
    EXPECT_EQ(msgs.kinds[1], TMsgKind::Error);
    // Yes was answered, so the old item was due to be replaced. That it is still stored shows that
    // the removal and the insert succeed or fail together.
    EXPECT_EQ(stored(l.get(), paev), QStringList{QString::number(vana->GetID())});
    // The window's month still shows the old item.
    const Ref<IBOList> c = cell();
    ASSERT_TRUE(c);
    ASSERT_EQ(c->GetCount(), 1);
    EXPECT_EQ(c->itemAs<IBOGraafikuItm>(0)->GetVahetus()->GetID(), vana->GetID());
}

// A regime of several days offers its days in a submenu, listed when it first opens: each day's text and
// number, once however often it opens.
TEST_F(KuuGraafikOpsTest, ARegimesDaysAreListedWhenItsSubmenuOpens)
{
    TKuuGraafikOps* o = open(leping(nhlGraafik), d(2030, 1, 7));
    o->RebuildVahetusedMenyy();
    int submenus = 0;
    for (QAction* a : o->miLooReziimiGraafik->actions()) {
        QMenu* sub = a->menu();
        if (!sub)
            continue;
        ++submenus;
        // The wexTag has two meanings here: on the regime's entry it is the regime's ID, on an
        // entry of its submenu it is the number of the day.
        const Ref<IBOTyypgraafik> r = OPFService->Get<IBOTyypgraafik>(a->property("wexTag").toLongLong());
        const Ref<ITyypgraafikuPaevad> paevad = r->GetTyypPaevad();
        // A submenu is expected just for a regime with more than one day.
        ASSERT_GT(paevad->GetCount(), 1);
        QStringList expected, got;
        QList<int> numbers, tags;
        for (int i = 0; i < paevad->GetCount(); ++i) {
            expected << paevad->GetPaev(i)->Description();
            numbers << paevad->GetPaev(i)->GetPaevaNr();
        }
        // The signal stands in for opening the submenu. It is sent twice, because a list that was
        // appended at each opening would show the days doubled in the comparison below.
        for (int round = 0; round < 2; ++round)
            emit sub->aboutToShow();
        for (QAction* day : sub->actions()) {
            got << day->text();
            tags << day->property("wexTag").toInt();
        }
        EXPECT_EQ(got, expected) << r->GetName().toStdString();
        EXPECT_EQ(tags, numbers);
    }
    // Without a regime of several days the loop would check nothing and still pass.
    EXPECT_GT(submenus, 0) << "the demo has a regime of several days";
}

TEST_F(KuuGraafikOpsTest, ARegimeWritesFromTheDayToTheMonthsEnd)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik, 1);
    ASSERT_TRUE(l);
    const Ref<IBOList> reziimid = EnsureWEXQuerys().GetTyypgraafikud();
    ASSERT_TRUE(reziimid && reziimid->GetCount() > 0);
    const Ref<IBOTyypgraafik> r = reziimid->itemAs<IBOTyypgraafik>(0);
    TKuuGraafikOps* o = open(l, d(2030, 4, 20));
    // The focused day, 20 April, is where the writing starts. The second argument is a day number
    // of the regime, the same number that its submenu entries carry.
    o->AddReziimiGraafik(r.get(), 1);
    // Three counts frame the result: none from the 1st to the 19th, some from the 20th to the 30th
    // and none after April. They count by contract, not by employee.
    const QString paevad = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev BETWEEN '2030-04-01' AND '2030-04-19'")
                                      .arg(l->GetID()));
    EXPECT_EQ(paevad, QStringLiteral("0"));
    const int hiljem = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev BETWEEN '2030-04-20' AND '2030-04-30'")
                                  .arg(l->GetID()))
                           .toInt();
    // How many days get an item depends on the regime, so more than zero is all that is asked.
    EXPECT_GT(hiljem, 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev > '2030-04-30'").arg(l->GetID())),
              QStringLiteral("0"));
}

TEST_F(KuuGraafikOpsTest, DeleteAsksAndCutDeletesAtOncePasteChecksOverlapThere)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik, 2);
    const Ref<IBOVahetus> v = vahetus(1, 480);
    ASSERT_TRUE(l && v);
    const TDateTime paev = d(2030, 1, 21);
    salvesta(l.get(), v.get(), paev);
    TKuuGraafikOps* o = open(l, paev);
    // The actions do not follow the focus or the table by themselves. UpdateActions has to run
    // before their enabled state means anything.
    o->UpdateActions();
    EXPECT_TRUE(o->ActDelVahetus->isEnabled());
    {
        MsgRecorder msgs;
        // No answer is queued here, and the recorder then lets the question end as No, so the
        // shift stays.
        o->ActDelVahetusExecute();
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_EQ(msgs.texts[0], QStringLiteral("Kas tõesti soovid töötajalt ") + TFBaseDataWnd::TooliseNimi(l.get())
                                     + QStringLiteral(" kustutada vahetuse \"") + v->Description() + QStringLiteral("\" kuupäeval ")
                                     + FormDateText(QStringLiteral("dd mmm yyyy"), paev) + QStringLiteral(" ?"));
        EXPECT_EQ(stored(l.get(), paev).size(), 1) << "No keeps it";
    }
    // Cut: on the clipboard and gone without a question.
    {
        MsgRecorder msgs;
        // Cutting skips the question that deleting asks, since the shift can be pasted back from
        // the clipboard.
        o->ActCBCutGrItmExecute();
        EXPECT_TRUE(msgs.texts.isEmpty());
    }
    EXPECT_TRUE(stored(l.get(), paev).isEmpty());
    EXPECT_TRUE(ClipboardHasGrItem());

    // Pasting onto a day with an overlapping shift asks; Yes replaces it.
    const TDateTime teine = d(2030, 1, 22);
    const Ref<IBOVahetus> muu = vahetus(1, -1, v->GetID());
    salvesta(l.get(), muu.get(), teine);
    focused = teine;
    // Called again because the focus moved and the clipboard now holds an item; both bear on
    // whether pasting is offered.
    o->UpdateActions();
    EXPECT_TRUE(o->ActCBPasteGrItm->isEnabled());
    MsgRecorder msgs;
    msgs.answers.push_back(TMsgAnswer::Yes);
    o->ActCBPasteGrItmExecute();
    ASSERT_EQ(msgs.texts.size(), 1);
    EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Kas soovid töötaja ")));
    // The pasted shift alone is left, so the overlapping one was removed and not kept beside it.
    EXPECT_EQ(stored(l.get(), teine), QStringList{QString::number(v->GetID())});
}

TEST_F(KuuGraafikOpsTest, PastingAnItemIntoALockedMonthOrOutsideTheContractSaysWhyAndStoresNothing)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    const Ref<IBOVahetus> v = vahetus(1, 480);
    ASSERT_TRUE(l && v);
    // The item is saved in an open month, so it is a valid one and only the target of the paste
    // can be the reason for a refusal.
    const Ref<IBOGraafikuItm> item = salvesta(l.get(), v.get(), d(2030, 1, 23));
    PlaceGrItmToClipboard(item.get());
    const QDate eelmine(DemoTestKuud().eelmineAasta, DemoTestKuud().eelmineKuu, 1);
    const TDateTime paev = d(eelmine.year(), eelmine.month(), 11);
    TKuuGraafikOps* o = open(l, paev);
    ASSERT_TRUE(source->GetKuuCalcParameetrid()->GetLukus());
    // Counts the whole table and not just the target day, so an item stored on a wrong day or
    // contract would be noticed as well.
    const QString enne = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik"));
    o->UpdateActions();
    // Pasting an item stays enabled in a locked month on purpose of the message: the user clicks
    // and is told why it cannot be done.
    EXPECT_TRUE(o->ActCBPasteGrItm->isEnabled());
    {
        // The window says why before it tries.
        MsgRecorder msgs;
        // A Yes is waiting so that a question, if one came up, would be accepted and the paste
        // carried out. The exact list of messages and the row count then show that nothing but the
        // refusal happened.
        msgs.answers.push_back(TMsgAnswer::Yes);
        o->ActCBPasteGrItmExecute();
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("%1 %2 kuusse ei saa vahetust kleepida, kuna see kuu on lukus!")
                                              .arg(eelmine.year())
                                              .arg(LongMonthName(eelmine.month()))});
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik")), enne);
    }
    // A day the contract does not cover yet is refused the same way, in an open month.
    const Ref<IBOTooleping> hiljem = OPFService->CreateNew<IBOTooleping>();
    hiljem->SetTooline(l->GetTooline().get());
    hiljem->SetAllyksus(l->GetAllyksys().get());
    hiljem->SetAlates(d(2030, 2, 1));
    TKuuGraafikOps* p = open(hiljem, d(2030, 1, 25));
    // The month must be open here, so that the refusal can come from the contract's dates and not
    // from the lock.
    ASSERT_FALSE(source->GetKuuCalcParameetrid()->GetLukus());
    {
        MsgRecorder msgs;
        msgs.answers.push_back(TMsgAnswer::Yes);
        p->ActCBPasteGrItmExecute();
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Tööleping ei kehti kuupäeval 25.01.2030, vahetust ei saa sinna kleepida!")});
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik")), enne);
    }
    // Reopened on the locked month. The earlier pointer in `o` became invalid when the operations
    // for the later contract were opened.
    o = open(l, paev);
    MsgRecorder msgs;
    msgs.answers.push_back(TMsgAnswer::Yes);
    // Nor does a month paste, and the month norm cannot be set.
    Ref<TBaseBOList> kuu = makeRef<TBaseBOList>(IBOGraafikuItm::iid(), false);
    kuu->Add(item.get());
    PlaceGraafikToClipboard(kuu.get());
    ASSERT_TRUE(ClipboardHasGraafik());
    o->UpdateActions();
    EXPECT_FALSE(o->ActCBPasteGraafik->isEnabled());
    // Run although the action is disabled, to show that the method itself also refuses and does
    // not rely on the disabled entry.
    o->ActCBPasteGraafikExecute();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik")), enne);
    // Uses a contract with a fixed month norm, since the norm action is visible for that kind.
    // Being visible and still disabled then points to the lock. The result is read through `ops`,
    // which open() has just replaced.
    open(leping(nhlFixKuu), paev)->UpdateActions();
    EXPECT_TRUE(ops->ActSetNormH->isVisible());
    EXPECT_FALSE(ops->ActSetNormH->isEnabled());
}

TEST_F(KuuGraafikOpsTest, KeysActOnTheFocusedCell)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    const Ref<IBOVahetus> v = vahetus(1, 480);
    ASSERT_TRUE(l && v);
    const TDateTime paev = d(2030, 2, 12);
    salvesta(l.get(), v.get(), paev);
    TKuuGraafikOps* o = open(l, paev);
    {
        // Delete asks about the cell's one item; No keeps it.
        MsgRecorder msgs;
        // True means that the key was taken, even though the answer No left the shift in place.
        EXPECT_TRUE(o->HandleKey(Qt::Key_Delete, Qt::NoModifier));
        ASSERT_EQ(msgs.texts.size(), 1);
        EXPECT_TRUE(msgs.texts[0].startsWith(QStringLiteral("Kas tõesti soovid töötajalt ")));
        EXPECT_EQ(stored(l.get(), paev).size(), 1);
    }
    // Keys the cell does not take are left to the grid.
    EXPECT_FALSE(o->HandleKey(Qt::Key_Left, Qt::NoModifier));
    EXPECT_FALSE(o->HandleKey(Qt::Key_Delete, Qt::ControlModifier));

    // Insert in a locked month does nothing.
    const QDate eelmine(DemoTestKuud().eelmineAasta, DemoTestKuud().eelmineKuu, 1);
    o = open(l, d(eelmine.year(), eelmine.month(), 12));
    // False hands the key back to the grid, and no dialog may open here, as nothing in this test
    // would close it.
    EXPECT_FALSE(o->HandleKey(Qt::Key_Insert, Qt::NoModifier));
}

// The routines' menu is built only when the popup opens, so its hot keys are the cell's keys.
TEST_F(KuuGraafikOpsTest, AnInputRoutinesHotKeyRunsItOnTheFocusedCellUnlessTheMonthIsLocked)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    const Ref<IBOVahetus> v = vahetus(1, 480);
    ASSERT_TRUE(l && v);
    Ref<IBOSisestusRutiin> r = OPFService->CreateNew<IBOSisestusRutiin>();
    r->SetName(QStringLiteral("Kiirklahviga"));
    r->SetVahetus(v.get());
    r->SetHotKey(0xC033);  // Ctrl+Alt+3
    r->Save();
    // The user's list of routines is reloaded, because the hot key is looked up there and the
    // routine was saved past that list.
    CurrentSysUser->GetRutiinid()->Refresh();
    // Also runs when an assertion leaves the test early. The list is reloaded after the deletion
    // so that it does not keep a routine that is gone. This happens before TearDown ends the login
    // it uses.
    const auto removeRoutine = qScopeGuard([&] {
        r->Delete();
        CurrentSysUser->GetRutiinid()->Refresh();
    });

    // Taking the key and running the routine are separate results. In a locked month the key is
    // still taken, so the grid does not get it, but no dialog opens.
    struct Case {
        const char* what;
        TDateTime paev;
        Qt::KeyboardModifiers modifiers;
        bool handled;
        bool runs;
    };
    const QDate eelmine(DemoTestKuud().eelmineAasta, DemoTestKuud().eelmineKuu, 1);
    const Case cases[] = {
        {"the routine's key on an open month's day", d(2030, 2, 13), Qt::ControlModifier | Qt::AltModifier, true, true},
        {"another key is left to the grid", d(2030, 2, 13), Qt::ControlModifier, false, false},
        {"a locked month runs nothing", d(eelmine.year(), eelmine.month(), 13), Qt::ControlModifier | Qt::AltModifier, true, false},
    };
    for (const Case& c : cases) {
        TKuuGraafikOps* o = open(l, c.paev);
        QStringList runs;
        // Set up before the key is sent, because HandleKey does not return until the modal dialog
        // is closed. It is left out where no dialog is expected.
        if (c.runs)
            whenModal<TFDlgSisestusRutiinWnd>(o, [&runs](TFDlgSisestusRutiinWnd* dlg) {
                runs << dlg->windowTitle();
                dlg->BtnClose()->click();
            });
        const QStringList before = stored(l.get(), c.paev);
        EXPECT_EQ(o->HandleKey(Qt::Key_3, c.modifiers), c.handled) << c.what;
        // The window title is noted once per dialog, so a routine that ran twice would show up as
        // two entries.
        EXPECT_EQ(runs, c.runs ? QStringList{QStringLiteral("Vahetuse andmete sisestamine")} : QStringList()) << c.what;
        EXPECT_EQ(stored(l.get(), c.paev), before) << c.what;  // cancelled or not run: nothing stored
    }
}

// --- the contract's month

TEST_F(KuuGraafikOpsTest, DeleteDialogWithOnlyExtraPaysKeepsTheItemsAndEnterCancels)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik, 3);
    const Ref<IBOVahetus> v = vahetus(1, 480);
    ASSERT_TRUE(l && v);
    // The month gets one shift and one extra pay on different days, so that deleting one sort can
    // be told from deleting the other.
    salvesta(l.get(), v.get(), d(2030, 5, 6));
    const Ref<IBOLisatasu> liik = OPFService->CreateNew<IBOLisatasu>();
    liik->SetName(QStringLiteral("Test lisatasu"));
    liik->Save();
    const Ref<IBOLisatasuItm> tasu = OPFService->CreateNew<IBOLisatasuItm>();
    tasu->SetTooleping(l.get());
    tasu->SetKuupaev(d(2030, 5, 7));
    tasu->SetLisatasu(liik.get());
    tasu->SetSumma(Currency::fromDouble(12.5));
    tasu->Save();
    // The extra pay was saved on its own and not through salvesta, so the contract needs this
    // refresh to know of it.
    l->Refresh();
    TKuuGraafikOps* o = open(l, d(2030, 5, 6));
    const auto items = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Graafik WHERE Tooleping = %1 AND Kuupaev BETWEEN '2030-05-01' AND '2030-05-31'")
                          .arg(l->GetID()));
    };
    const auto tasud = [&] {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_GrLisatasu WHERE Tooleping = %1 AND Kuupaev BETWEEN '2030-05-01' AND '2030-05-31'")
                          .arg(l->GetID()));
    };
    ASSERT_EQ(items(), QStringLiteral("1"));
    ASSERT_EQ(tasud(), QStringLiteral("1"));

    // Enter with nothing ticked: the default button is "Tühista".
    whenModal<TFDlgConfirmDelTLKuuGrWnd>(o, [](TFDlgConfirmDelTLKuuGrWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Palun kinnita..."));
        // Delete stays disabled while no box is ticked, so an empty choice cannot be confirmed.
        EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnOK()));
        EXPECT_EQ(dlg->BtnOK()->text(), QStringLiteral("Kustuta"));
        EXPECT_EQ(dlg->BtnClose()->text(), QStringLiteral("Tühista"));
        EXPECT_TRUE(dlg->STxtMsg->text().startsWith(QStringLiteral("Palun kinnita, et soovid töötajalt \"")));
        EXPECT_TRUE(dlg->STxtMsg->text().endsWith(QStringLiteral("\" kustutada mai 2030 graafikust")));
        saveWindowShot(dlg, QStringLiteral("KuuGraafikOps_DlgConfirmDelTLKuuGr"));
        // Return goes to the dialog itself and so to its default button. Both counts below must
        // stay at 1.
        QTest::keyClick(dlg, Qt::Key_Return);
    });
    o->ActDelKuuGraafikExecute();
    EXPECT_EQ(items(), QStringLiteral("1"));
    EXPECT_EQ(tasud(), QStringLiteral("1"));

    whenModal<TFDlgConfirmDelTLKuuGrWnd>(o, [](TFDlgConfirmDelTLKuuGrWnd* dlg) {
        // Only the extra pays are ticked, so the shift has to survive while the extra pay goes
        // from 1 to 0.
        dlg->ChBLisatasud->setChecked(true);
        EXPECT_TRUE(pressOk(dlg));
    });
    o->ActDelKuuGraafikExecute();
    EXPECT_EQ(items(), QStringLiteral("1"));
    EXPECT_EQ(tasud(), QStringLiteral("0"));

    // Without the extra-pay right the box cannot be ticked.
    CurrentSysUser->SetLisatasuMaaramine(false);
    TFDlgConfirmDelTLKuuGrWnd dlg;
    EXPECT_FALSE(dlg.ChBLisatasud->isEnabled());
}

// The month's confirmations in the user's language, the month's name and the buttons the text names with them.
TEST_F(KuuGraafikOpsTest, TheMonthsConfirmationsSpeakOneLanguage)
{
    const struct {
        TUILanguage language;
        QString title, message, help, ok, cancel, newTitle, replace;
    } cases[] = {
        {uilEstonian, QStringLiteral("Palun kinnita..."),
         QStringLiteral("Palun kinnita, et soovid töötajalt \"Mari Maasikas\" kustutada mai 2030 graafikust"),
         QStringLiteral("Andmete kustutamiseks vajuta nupule [Kustuta], kui soovid andmed graafikusse alles jätta, siis "
                        "vajuta nupule [Tühista]"),
         QStringLiteral("Kustuta"), QStringLiteral("Tühista"), QStringLiteral("Palun vali..."),
         QStringLiteral("Kustuta olemasolev graafik ja asenda see uuega")},
        {uilEnglish, QStringLiteral("Please confirm..."),
         QStringLiteral("Please confirm that you want to delete the May 2030 schedule of the employee \"Mari Maasikas\""),
         QStringLiteral("To delete the data press [Delete]; to keep it in the schedule press [Cancel]"),
         QStringLiteral("Delete"), QStringLiteral("Cancel"), QStringLiteral("Please choose..."),
         QStringLiteral("Delete the existing schedule and replace it with the new one")},
    };
    // The language and the locale names are global. The guard restores both even if the test ends
    // early, because the other tests compare Estonian texts.
    const auto back = qScopeGuard([] {
        SysSetup->SetUILanguage(uilEstonian);
        SetSysNamesLocale_EE();
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        // Set before the dialogs are constructed, so that their texts come out in this language.
        SysSetup->SetUILanguage(c.language);
        // The names locale is a setting of its own beside the language. It supplies names such as
        // "mai" and "May", so changing one without the other would mix the languages.
        c.language == uilEnglish ? SetSysNamesLocale_EN() : SetSysNamesLocale_EE();
        TFDlgConfirmDelTLKuuGrWnd del;
        // The name and the month are given before FinishConstruction, which completes the dialog,
        // so the message can be read right after it.
        del.SetContractMonth(QStringLiteral("Mari Maasikas"), 2030, 5);
        del.FinishConstruction();
        saveWindowShot(&del, QStringLiteral("KuuGraafikOps_DlgConfirmDelTLKuuGr_%1").arg(int(c.language)));
        EXPECT_EQ(del.windowTitle(), c.title);
        EXPECT_EQ(del.STxtMsg->text(), c.message);
        EXPECT_EQ(del.STxtHelp->text(), c.help);
        EXPECT_EQ(del.BtnOK()->text(), c.ok);
        EXPECT_EQ(del.BtnClose()->text(), c.cancel);
        TFDlgConfirmNewGrWnd replace;
        replace.FinishConstruction();
        saveWindowShot(&replace, QStringLiteral("KuuGraafikOps_DlgConfirmNewGr_%1").arg(int(c.language)));
        EXPECT_EQ(replace.windowTitle(), c.newTitle);
        EXPECT_EQ(replace.RBDelGraafik->text(), c.replace);
    }
}

// The cell and contract menus, the questions and messages they raise and the details panel's delete question,
// each in the user's language; the Estonian texts stay as they were.
TEST_F(KuuGraafikOpsTest, TheCellAndContractMenusAndTheirMessagesSpeakTheUsersLanguage)
{
    // The expected texts keep their placeholders and are filled in where they are used. The
    // numbers let the languages order the parts differently: the locked-month text has %1 for the
    // year and %2 for the month, and English writes "%2 %1".
    const struct {
        TUILanguage language;
        QStringList cellMenu, contractMenu;
        QString veel, overlapRefused, lockedPaste, normPrompt, normZero, planConfirmed, planCancelled, unconfirm,
            deleteItem, lateness;
    } cases[] = {
        {uilEstonian,
         {QStringLiteral("Lisa Tüüppäev"), QStringLiteral("Loo Reziimi graafik"), QStringLiteral("Käivita sisestus rutiin"),
          QStringLiteral("Lisa Haigus"), QStringLiteral("Lisa Puhkus"), QStringLiteral("Lisa muu puudumine"),
          QStringLiteral("Lisa tööpäev"), QStringLiteral("Lisa töövahetus"), QStringLiteral("Lisa Tegevuste tööpäev"),
          QStringLiteral("Lisa..."), QStringLiteral("Lisa Tegevus"), QStringLiteral("Lisa Hilinemine"), QStringLiteral("Lisa Lisatasu"),
          QStringLiteral("Lõika vahetus"), QStringLiteral("Kopeeri vahetus"), QStringLiteral("Kleebi vahetus"), QStringLiteral("Kustuta")},
         {QStringLiteral("Ava töötaja kaart"), QStringLiteral("Ava töötaja kuu vaade"), QStringLiteral("Lisa Lisatasu"),
          QStringLiteral("Määra kuu normtunnid"), QStringLiteral("Värskenda töölepingu graafikut"), QStringLiteral("Kopeeri kuu graafik"),
          QStringLiteral("Kleebi kuu graafik"), QStringLiteral("Kinnita graafiku planeering"), QStringLiteral("Kustuta kuu graafik")},
         QStringLiteral("Veel..."), QStringLiteral("Ei saa vahetust lisada kuna see kattub juba olemasoleva vahetusega."),
         QStringLiteral("%1 %2 kuusse ei saa vahetust kleepida, kuna see kuu on lukus!"), QStringLiteral("Normtunnid"),
         QStringLiteral("Ei saa kuu normtunde määrata kuna normtunnid peavad olema suuremad kui 0."),
         QStringLiteral("Töölepingu \"%1\" graafiku planeering on kinnitatud."), QStringLiteral("Graafiku planeering on tühistatud."),
         QStringLiteral("Kas tõesti soovid töölepingu\r\n\r\n\t%1\r\n\r\naugust 2030 graafiku planeeringut tühistada?"),
         QStringLiteral("Kas tõesti soovid töötajalt %1 kustutada vahetuse \"%2\" kuupäeval %3 ?"), QStringLiteral("Hilinemise pikkus")},
        {uilEnglish,
         {QStringLiteral("Add Typical Day"), QStringLiteral("Create Regime Schedule"), QStringLiteral("Run Entry Routine"),
          QStringLiteral("Add Sickness"), QStringLiteral("Add Vacation"), QStringLiteral("Add Other Absence"), QStringLiteral("Add Work Day"),
          QStringLiteral("Add Shift"), QStringLiteral("Add Activities Day"), QStringLiteral("Add..."), QStringLiteral("Add Activity"),
          QStringLiteral("Add Lateness"), QStringLiteral("Add Extra Pay"), QStringLiteral("Cut Shift"), QStringLiteral("Copy Shift"),
          QStringLiteral("Paste Shift"), QStringLiteral("Delete")},
         {QStringLiteral("Open Employee Card"), QStringLiteral("Open Employee's Month View"), QStringLiteral("Add Extra Pay"),
          QStringLiteral("Set Month's Norm Hours"), QStringLiteral("Refresh Contract's Schedule"), QStringLiteral("Copy Month Schedule"),
          QStringLiteral("Paste Month Schedule"), QStringLiteral("Confirm Schedule Plan"), QStringLiteral("Delete Month Schedule")},
         QStringLiteral("More..."), QStringLiteral("Cannot add the shift: it overlaps a shift already in the schedule."),
         QStringLiteral("The shift cannot be pasted into %2 %1: the month is locked!"), QStringLiteral("Norm hours"),
         QStringLiteral("Cannot set the month's norm hours: they must be greater than 0."),
         QStringLiteral("The schedule plan of contract \"%1\" is confirmed."), QStringLiteral("The schedule plan is cancelled."),
         QStringLiteral("Do you really want to cancel the schedule plan of August 2030 of the contract\r\n\r\n\t%1?"),
         QStringLiteral("Do you really want to delete the shift \"%2\" of %1 on %3?"), QStringLiteral("Length of lateness")},
    };
    const auto back = qScopeGuard([] {
        SysSetup->SetUILanguage(uilEstonian);
        SetSysNamesLocale_EE();
    });
    // Two contracts are needed: one for the shifts and the clipboard, and one with a fixed month
    // norm, because setting that norm is offered for that kind alone.
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    const Ref<IBOTooleping> fix = leping(nhlFixKuu);
    const Ref<IBOVahetus> vana = vahetus(1, 480);
    ASSERT_TRUE(l && fix && vana);
    const Ref<IBOVahetus> uus = vahetus(1, -1, vana->GetID());
    ASSERT_TRUE(uus);
    const TDateTime paev = d(2030, 10, 22);
    // Saved once, ahead of the loop, and used by both languages. The steps in the loop therefore
    // have to leave it in place: they are refused, answered with No or stop at the question.
    const Ref<IBOGraafikuItm> item = salvesta(l.get(), vana.get(), paev);
    const QDate eelmine(DemoTestKuud().eelmineAasta, DemoTestKuud().eelmineKuu, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        SysSetup->SetUILanguage(c.language);
        c.language == uilEnglish ? SetSysNamesLocale_EN() : SetSysNamesLocale_EE();

        // Opened anew for each language, after the switch, so that the operations and their menus
        // are created with the new texts.
        TKuuGraafikOps* o = open(l, paev);
        ASSERT_EQ(o->DayCellMenu(), o->PopMPaevaOps());
        EXPECT_EQ(captions(o->PopMPaevaOps()), c.cellMenu);
        EXPECT_EQ(captions(o->PopMTLepOps()), c.contractMenu);
        EXPECT_EQ(o->ActSetNormH->toolTip(), c.language == uilEnglish ? QStringLiteral("Enter the contract's norm hours of the month")
                                                                        : QStringLiteral("Sisesta töölepingu kuu normtunnid"));
        o->PopMPaevaOps()->popup(QPoint(10, 10));
        saveWindowShot(o->PopMPaevaOps(), QStringLiteral("KuuGraafikOps_PopMPaevaOps_%1").arg(int(c.language)));
        o->PopMPaevaOps()->hide();
        // 31 entries are the fewest that make the link to a further menu appear, and its caption
        // is what is wanted here.
        QMenu pikk;
        for (int i = 1; i <= 31; ++i)
            TKuuGraafikOps::AddMenuItem(&pikk, QString::number(i));
        EXPECT_EQ(captions(&pikk).constLast(), c.veel);

        // A shift over one already there, for a user who may not replace it.
        CurrentSysUser->SetGrMuutmine(false);
        {
            MsgRecorder msgs;
            o->AddVahetusToCurrentCell(uus.get());
            EXPECT_EQ(msgs.texts, QStringList{c.overlapRefused});
        }
        CurrentSysUser->SetGrMuutmine(true);
        {
            // The question names the shift it would replace; the answer No keeps the day.
            MsgRecorder msgs;
            msgs.answers.push_back(TMsgAnswer::No);
            o->AddVahetusToCurrentCell(uus.get());
            ASSERT_EQ(msgs.texts.size(), 1);
            // Comparing two truth values checks both directions: the English opening must be there
            // in English and must be missing in Estonian.
            EXPECT_EQ(msgs.texts[0].startsWith(QStringLiteral("Do you want to replace employee ")), c.language == uilEnglish)
                << msgs.texts[0].toStdString();
            EXPECT_EQ(msgs.texts[0].contains(QStringLiteral(" (working time ")), c.language == uilEnglish) << msgs.texts[0].toStdString();
        }
        {
            MsgRecorder msgs;
            msgs.answers.push_back(TMsgAnswer::No);
            // Asks the question without deleting anything. The answer No is checked as the result
            // of AskYesNo.
            EXPECT_FALSE(AskYesNo(KustutaVahetusKysimus(item.get()), nullptr));
            // The three values are filled in by one arg call, so a percent sign with a number
            // inside a name would not be taken for a placeholder.
            EXPECT_EQ(msgs.texts, QStringList{c.deleteItem.arg(TFBaseDataWnd::TooliseNimi(l.get()), vana->Description(),
                                                                FormDateText(QStringLiteral("dd mmm yyyy"), paev))});
        }

        // Pasting into the locked month says why.
        PlaceGrItmToClipboard(item.get());
        TKuuGraafikOps* lukus = open(l, d(eelmine.year(), eelmine.month(), 11));
        {
            MsgRecorder msgs;
            lukus->ActCBPasteGrItmExecute();
            // The year is passed first in both languages, and the placeholder numbers put the
            // month name where the sentence wants it.
            EXPECT_EQ(msgs.texts, QStringList{c.lockedPaste.arg(eelmine.year()).arg(LongMonthName(eelmine.month()))});
        }

        // The month norm's prompt and its refusal, then confirming and cancelling the plan.
        TKuuGraafikOps* f = open(fix, d(2030, 8, 5));
        f->UpdateActions();
        {
            MsgRecorder msgs;
            QString prompt;
            // The dialog's label is copied out while the dialog lives and compared after it has
            // closed. A norm of 0:00 is confirmed to bring up the refusal.
            whenModal<TFDlgAskHourAndMinWnd>(f, [&prompt](TFDlgAskHourAndMinWnd* dlg) {
                prompt = dlg->LabInfo()->text();
                dlg->SEHours()->setValue(0);
                dlg->SEMins()->setValue(0);
                EXPECT_TRUE(pressOk(dlg));
            });
            f->ActSetNormHExecute();
            EXPECT_EQ(prompt, c.normPrompt);
            EXPECT_EQ(msgs.texts, QStringList{c.normZero});
        }
        {
            MsgRecorder msgs;
            // Two answers are ready because a question about the difference from the norm hours
            // may come before the confirmation. Only the last message is compared, so it does not
            // matter how many came before it.
            msgs.answers = {TMsgAnswer::Yes, TMsgAnswer::Yes};
            f->ActTLSetGrPlaanExecute();
            ASSERT_FALSE(msgs.texts.isEmpty());
            EXPECT_EQ(msgs.texts.constLast(), c.planConfirmed.arg(fix->Description()));
        }
        // The action changes between confirming and cancelling with the state of the plan, and its
        // caption follows at the next update.
        f->UpdateActions();
        EXPECT_EQ(f->ActTLSetGrPlaan->text(), c.language == uilEnglish ? QStringLiteral("Cancel Schedule Plan")
                                                                       : QStringLiteral("Tühista graafiku planeering"));
        {
            MsgRecorder msgs;
            msgs.answers.push_back(TMsgAnswer::Yes);
            // Cancelling also puts the contract back to an unconfirmed plan, which the pass for
            // the next language starts from.
            f->ActTLSetGrPlaanExecute();
            EXPECT_EQ(msgs.texts, (QStringList{c.unconfirm.arg(fix->Description()), c.planCancelled}));
        }
    }
}

TEST_F(KuuGraafikOpsTest, JanuaryPastedIntoFebruaryDropsTheLastDaysAndKeepModeAddsOnlyFreeSpans)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik, 4);
    const Ref<IBOVahetus> v = vahetus(1, 480);
    ASSERT_TRUE(l && v);
    const Ref<IBOVahetus> muu = vahetus(1, -1, v->GetID());
    // The days are chosen around the end of February: the 2nd, 3rd and 28th exist in both months,
    // while the 29th, 30th and 31st have no counterpart in February 2031.
    for (int day : {2, 3, 28, 29, 30, 31})
        salvesta(l.get(), v.get(), d(2031, 1, day));
    TKuuGraafikOps* o = open(l, d(2031, 1, 2));
    o->UpdateActions();
    ASSERT_TRUE(o->ActCBCopyGraafik->isEnabled());
    o->ActCBCopyGraafikExecute();
    ASSERT_TRUE(ClipboardHasGraafik());

    // February holds one overlapping shift on the 3rd: keep mode leaves that day alone.
    salvesta(l.get(), muu.get(), d(2031, 2, 3));
    o = open(l, d(2031, 2, 1));
    CurrentSysUser->SetGrMuutmine(false);
    o->UpdateActions();
    EXPECT_FALSE(o->ActCBPasteGraafik->isEnabled()) << "a month paste needs the change right";
    CurrentSysUser->SetGrMuutmine(true);
    o->UpdateActions();
    ASSERT_TRUE(o->ActCBPasteGraafik->isEnabled());
    whenModal<TFDlgConfirmNewGrWnd>(o, [](TFDlgConfirmNewGrWnd* dlg) {
        // With neither way of pasting chosen yet the dialog cannot be confirmed.
        EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnOK()));
        saveWindowShot(dlg, QStringLiteral("KuuGraafikOps_DlgConfirmNewGr"));
        dlg->RBKeepOld->setChecked(true);
        EXPECT_TRUE(pressOk(dlg));
    });
    o->ActCBPasteGraafikExecute();
    // Gives a month's rows as "day:shift", such as "2:" followed by the shift's ID, so that one
    // comparison covers both the days and what is on them.
    const auto paevad = [&](int m) {
        return rows(QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev) || ':' || Vahetus FROM TAB_Graafik WHERE Tooleping = %1 "
                                   "AND EXTRACT(YEAR FROM Kuupaev) = 2031 AND EXTRACT(MONTH FROM Kuupaev) = %2 ORDER BY Kuupaev, Vahetus")
                        .arg(l->GetID())
                        .arg(m));
    };
    const QString vi = QString::number(v->GetID());
    // Of the six copied days the 2nd and the 28th are added, the 3rd keeps its own shift, and the
    // last three fall away because February 2031 has 28 days.
    EXPECT_EQ(paevad(2), (QStringList{QStringLiteral("2:") + vi, QStringLiteral("3:") + QString::number(muu->GetID()), QStringLiteral("28:") + vi}));

    // Replace mode: the month becomes the copied one, days past its end dropped.
    whenModal<TFDlgConfirmNewGrWnd>(o, [](TFDlgConfirmNewGrWnd* dlg) {
        dlg->RBDelGraafik->setChecked(true);
        EXPECT_TRUE(pressOk(dlg));
    });
    o->ActCBPasteGraafikExecute();
    // The same copy as before, but the 3rd now holds the copied shift: the old one was removed
    // first, so there was nothing left to give way to.
    EXPECT_EQ(paevad(2), (QStringList{QStringLiteral("2:") + vi, QStringLiteral("3:") + vi, QStringLiteral("28:") + vi}));
    // The days past the end are dropped and not carried over, so the 29th of January does not turn
    // up as 1 March.
    EXPECT_EQ(paevad(3), QStringList{});
}

TEST_F(KuuGraafikOpsTest, AReplacingMonthPasteTheDatabaseRefusesLeavesTheMonthAsItWas)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik, 5);
    const Ref<IBOVahetus> v = vahetus(1, 480);
    ASSERT_TRUE(l && v);
    const Ref<IBOVahetus> muu = vahetus(1, -1, v->GetID());
    for (int day : {5, 6})
        salvesta(l.get(), v.get(), d(2031, 6, day));
    TKuuGraafikOps* o = open(l, d(2031, 6, 5));
    o->ActCBCopyGraafikExecute();
    // The old month holds the 5th, which the copy also has, and the 9th, which it does not.
    salvesta(l.get(), muu.get(), d(2031, 7, 5));
    salvesta(l.get(), muu.get(), d(2031, 7, 9));
    exec(QStringLiteral("CREATE EXCEPTION E_TEST_KEELD2 'keelatud'"));
    // Refuses the 6th alone, so the copied 5th can be written without trouble. The paste then
    // fails with part of its work possibly done, after the old month was to be deleted.
    exec(QStringLiteral("CREATE TRIGGER T_TEST_KEELD2 FOR TAB_Graafik BEFORE INSERT AS BEGIN "
                        "IF (NEW.Kuupaev = '2031-07-06') THEN EXCEPTION E_TEST_KEELD2; END"));
    o = open(l, d(2031, 7, 1));
    whenModal<TFDlgConfirmNewGrWnd>(o, [](TFDlgConfirmNewGrWnd* dlg) {
        dlg->RBDelGraafik->setChecked(true);
        EXPECT_TRUE(pressOk(dlg));
    });
    MsgRecorder msgs;
    o->ActCBPasteGraafikExecute();
    // Removed ahead of the checks, the trigger before its exception because it depends on it.
    exec(QStringLiteral("DROP TRIGGER T_TEST_KEELD2"));
    exec(QStringLiteral("DROP EXCEPTION E_TEST_KEELD2"));
    EXPECT_FALSE(msgs.texts.isEmpty());
    // The 9th was in the old month alone, so finding it shows that the deletion was undone and not
    // just that the insert stopped. The missing 6th shows that nothing of the copy was left
    // behind.
    EXPECT_EQ(rows(QStringLiteral("SELECT EXTRACT(DAY FROM Kuupaev) FROM TAB_Graafik WHERE Tooleping = %1 "
                                  "AND Kuupaev BETWEEN '2031-07-01' AND '2031-07-31' ORDER BY Kuupaev")
                       .arg(l->GetID())),
              (QStringList{QStringLiteral("5"), QStringLiteral("9")}));
}

TEST_F(KuuGraafikOpsTest, MonthNormIsOnlyForFixedMonthContractsAndPlanConfirmAsksAboutTheBalance)
{
    const Ref<IBOTooleping> graafik = leping(nhlGraafik);
    const Ref<IBOTooleping> fix = leping(nhlFixKuu);
    ASSERT_TRUE(graafik && fix);
    TKuuGraafikOps* o = open(graafik, d(2030, 8, 5));
    o->UpdateActions();
    // Hours taken from the schedule leave no month norm to type in, so the action is hidden for
    // this contract and not just disabled.
    EXPECT_FALSE(o->ActSetNormH->isVisible());
    o = open(fix, d(2030, 8, 5));
    o->UpdateActions();
    EXPECT_TRUE(o->ActSetNormH->isVisible());
    EXPECT_TRUE(o->ActSetNormH->isEnabled());
    EXPECT_EQ(o->ActTLSetGrPlaan->text(), QStringLiteral("Kinnita graafiku planeering"));
    QMenu* menu = o->ContractMenu();
    ASSERT_EQ(menu, o->PopMTLepOps());
    menu->popup(QPoint(10, 10));
    saveWindowShot(menu, QStringLiteral("KuuGraafikOps_PopMTLepOps"));
    menu->hide();

    // A norm of 0:00 is refused with a message and stores nothing.
    {
        const QString normid = QStringLiteral("SELECT COUNT(*) FROM TAB_TLKuuNormH WHERE Tooleping = %1").arg(fix->GetID());
        const QString enne = scalar(normid);
        // Emptied so that the check further down speaks of this refused norm alone and not of an
        // earlier refresh.
        refreshed.clear();
        MsgRecorder msgs;
        whenModal<TFDlgAskHourAndMinWnd>(o, [](TFDlgAskHourAndMinWnd* dlg) {
            dlg->SEHours()->setValue(0);
            dlg->SEMins()->setValue(0);
            EXPECT_TRUE(pressOk(dlg));
        });
        o->ActSetNormHExecute();
        EXPECT_EQ(msgs.texts, QStringList{QStringLiteral("Ei saa kuu normtunde määrata kuna normtunnid peavad olema suuremad kui 0.")});
        EXPECT_EQ(scalar(normid), enne);
        EXPECT_FALSE(refreshed.contains(fix->GetID()));
    }

    // A shift and a norm one minute away from it.
    const Ref<IBOVahetus> v = vahetus(1, 480);
    salvesta(fix.get(), v.get(), d(2030, 8, 5));
    const Ref<IKuuGraafikTooleping> g = fix->GetGraafik(2030, 8);
    const qint32 saldo0 = g->GetKuuYletunnid()->GetSaldo();
    const qint32 norm0 = g->GetKuuNormtooaeg();
    // The balance is the planned time less the norm, so norm plus balance gives the planned time,
    // and one minute less is the new norm. With a norm of 9600 and a single shift of 480 minutes
    // the balance is -9120, the target 479 and the new balance 1.
    const int target = norm0 + saldo0 - 1;
    // The target is split into hours and minutes for the spin boxes, which only makes sense for a
    // value that is not negative.
    ASSERT_GE(target, 0);
    whenModal<TFDlgAskHourAndMinWnd>(o, [target](TFDlgAskHourAndMinWnd* dlg) {
        EXPECT_EQ(dlg->LabInfo()->text(), QStringLiteral("Normtunnid"));
        // 479 minutes, for example, are entered as 7 hours and 59 minutes.
        dlg->SEHours()->setValue(target / 60);
        dlg->SEMins()->setValue(target % 60);
        EXPECT_TRUE(pressOk(dlg));
    });
    o->ActSetNormHExecute();
    EXPECT_TRUE(refreshed.contains(fix->GetID()));
    // The month is fetched again after the change, because the balance read earlier was worked out
    // with the old norm.
    const qint32 saldo = fix->GetGraafik(2030, 8)->GetKuuYletunnid()->GetSaldo();
    // The balance must differ from zero, or confirming would have nothing to ask about. Either
    // sign will do.
    ASSERT_EQ(std::abs(saldo), 1);

    struct Case {
        TMsgAnswer answer;
        bool confirmed;
    };
    // No comes first because it leaves the plan unconfirmed, so the second round can ask the same
    // question again.
    for (const Case c : {Case{TMsgAnswer::No, false}, Case{TMsgAnswer::Yes, true}}) {
        MsgRecorder msgs;
        msgs.answers.push_back(c.answer);
        o->ActTLSetGrPlaanExecute();
        ASSERT_GE(msgs.texts.size(), 1);
        EXPECT_EQ(msgs.texts[0], QStringLiteral("Töölepingu \"") + fix->Description()
                                     + QStringLiteral("\" graafiku planeeritud töötundide arv erineb normtundidest (")
                                     + TFBaseChildWnd::FormatMinutes(saldo) + QStringLiteral("). Kas soovid siiski selle plaani kinnitada?"));
        EXPECT_EQ(fix->GetGraafik(2030, 8)->GetGraafikuPlaneeringuOlek(), c.confirmed);
        if (c.confirmed) {
            // The confirmation follows the question as the second message. value(1) gives an empty
            // string if it is missing, so the comparison fails without reading past the end.
            EXPECT_EQ(msgs.texts.value(1), QStringLiteral("Töölepingu \"") + fix->Description() + QStringLiteral("\" graafiku planeering on kinnitatud."));
        }
    }
    o->UpdateActions();
    EXPECT_EQ(o->ActTLSetGrPlaan->text(), QStringLiteral("Tühista graafiku planeering"));
    MsgRecorder msgs;
    msgs.answers.push_back(TMsgAnswer::Yes);
    o->ActTLSetGrPlaanExecute();
    // Once the plan is confirmed the same action works the other way: it asks first and, after
    // Yes, reports the cancellation.
    ASSERT_EQ(msgs.texts.size(), 2);
    EXPECT_EQ(msgs.texts[0], QStringLiteral("Kas tõesti soovid töölepingu\r\n\r\n\t") + fix->Description()
                                 + QStringLiteral("\r\n\r\naugust 2030 graafiku planeeringut tühistada?"));
    EXPECT_EQ(msgs.texts[1], QStringLiteral("Graafiku planeering on tühistatud."));
    EXPECT_FALSE(fix->GetGraafik(2030, 8)->GetGraafikuPlaneeringuOlek());
}

// --- export

TEST_F(KuuGraafikOpsTest, EachExportKindHoldsEveryRowAndACancelledOneLeavesNoFile)
{
    const Ref<IBOTooleping> l = leping(nhlGraafik);
    TKuuGraafikOps* o = open(l, d(DemoTestKuud().aasta, DemoTestKuud().kuu, 1));
    // An empty source would let the loops over the rows pass without having compared anything.
    ASSERT_GT(source->rowCount(), 0);
    QStringList nimed;
    // Takes the first column of the top rows, which is then looked for in each exported file.
    for (int r = 0; r < source->rowCount(); ++r)
        nimed << source->index(r, 0).data().toString();
    QTemporaryDir dir;
    struct Case {
        int kind;
        const char* file;
    };
    for (const Case c : {Case{gekXls, "g.xlsx"}, Case{gekHtml, "g.html"}, Case{gekXml, "g.xml"}, Case{gekText, "g.txt"}}) {
        SCOPED_TRACE(c.kind);
        const QString path = dir.filePath(QString::fromLatin1(c.file));
        ASSERT_TRUE(o->SaveGraafik(path, c.kind));
        QByteArray text;
        if (c.kind == gekXls) {
            // An xlsx file is a zip archive, so the test needs the unzip program. The first run
            // checks that the archive is sound, and the second takes out the shared strings, where
            // the cell texts are kept.
            QProcess unzip;
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-t"), path});
            ASSERT_TRUE(unzip.waitForFinished());
            EXPECT_EQ(unzip.exitCode(), 0) << unzip.readAll().toStdString();
            unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), path, QStringLiteral("xl/sharedStrings.xml")});
            ASSERT_TRUE(unzip.waitForFinished());
            text = unzip.readAllStandardOutput();
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            text = f.readAll();
        }
        const QString s = QString::fromUtf8(text);
        // The markup formats hold names in escaped form, so a name with an ampersand is looked for
        // as "&amp;". In plain text it stands as it is.
        for (const QString& nimi : nimed)
            EXPECT_TRUE(s.contains(c.kind == gekText ? nimi : nimi.toHtmlEscaped())) << nimi.toStdString();
        if (c.kind == gekText) {
            // One line for each row and one for the headings, each closed by a line break.
            EXPECT_EQ(s.count(QLatin1Char('\n')), source->rowCount() + 1);
        }
    }
    // Hidden files are listed too, because a temporary file might have a name that starts with a
    // dot. The four exports are all that may be there.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4) << "no temporary file stays";

    // Cancelled: neither the file nor a temporary one.
    struct Cancelled : TBaseProgressor {
        void Setup(int) override {}
        void StepIt() override {}
        void JumpIt(int) override {}
    } cancelled;
    cancelled.SetIsCancelled(true);
    for (const int kind : {int(gekXls), int(gekText)}) {
        const QString path = dir.filePath(QStringLiteral("katkestatud%1").arg(kind));
        // Calls the free function and not the method of the operations, since the progressor can
        // be passed in here.
        EXPECT_FALSE(SaveGraafik(path, kind, *source, {}, &cancelled));
        EXPECT_FALSE(QFile::exists(path));
    }
    // Still the four files from before, so the cancelled exports left neither a result nor a
    // temporary file.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 4);
}

// Groups are written expanded: a group row, then its rows.
TEST_F(KuuGraafikOpsTest, ExportWritesGroupRowsFollowedByTheirRows)
{
    // A small model built by hand replaces the demo data, so that the whole text can be compared
    // character by character.
    QStandardItemModel model;
    model.setHorizontalHeaderLabels({QStringLiteral("Töötaja"), QStringLiteral("1 E")});
    // The group is a parent item with two child rows. The model takes ownership once the row is
    // appended, so nothing has to be deleted here.
    auto* grupp = new QStandardItem(QStringLiteral(" Ladu (2)"));
    grupp->appendRow({new QStandardItem(QStringLiteral("Mari")), new QStandardItem(QStringLiteral("08:00"))});
    // The second cell is empty on purpose: its line has to end after the name, without trailing
    // blanks.
    grupp->appendRow({new QStandardItem(QStringLiteral("Jüri")), new QStandardItem(QString())});
    model.appendRow({grupp, new QStandardItem(QStringLiteral("08:00"))});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("g.txt"));
    ASSERT_TRUE(SaveGraafik(path, gekText, model));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The first column is as wide as its longest text, " Ladu (2)" with 9 characters, plus one
    // blank, so the second starts after 10: "Töötaja" gets three blanks and "Mari" six. Widths
    // count characters and not UTF-8 bytes, or the lines with ö and ü would shift. The group's
    // leading blank is kept, while blanks at the end of a line are cut.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("Töötaja   1 E\n Ladu (2) 08:00\nMari      08:00\nJüri\n"));
}

}  // namespace
