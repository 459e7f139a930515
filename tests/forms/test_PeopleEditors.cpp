// The employees register, the employee card and the contract editor through their launchers, as a planner
// uses them: add, save, reopen, the personal-code and same-code questions, the contract tree, a change and
// the end of a contract, the month norms with their lock, and what reaches the database.

#include "forms/widgets/DateEdit.h"
#include "forms/widgets/DecimalEdit.h"
#include "forms/widgets/HoursMinutesEdit.h"
#include "forms/pickers/FAskDlgs.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/pickers/FDlgConfirmTLEditMode.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/editors/FRegister.h"
#include "forms/editors/FToolepingE.h"
#include "forms/editors/FTootaja.h"
#include "forms/editors/FTootajaLeps.h"
#include "forms/editors/FWEXRegisterDlgs.h"
#include "forms/base/MainWndServices.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/widgets/VekCalendar.h"
#include "forms/pickers/WEXDlgs.h"
#include "domain/BOCalcParams.h"
#include "domain/BORegistrid.h"
#include "forms/base/DataDlgs.h"
#include "schedule/BOSystemUser.h"
#include "schedule/ItemFixture.h"
#include "store/WEXDataManager.h"

#include "FormsTestSupport.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QTreeView>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// The main window the card talks to: the month it shows and how often it was asked to reload.
class TestMainWnd : public TMainWndServices {
public:
    // The answers come from plain fields, so a case can move the shown month before it opens a
    // window. As they stand, March 2011 is what TheAdministratorEndsAContract expects the date
    // dialog to open on.
    int GetAasta() override { return aasta; }
    int GetKuu() override { return kuu; }
    void RefreshGraafik() override { ++refreshed; }

    // gtest builds a new fixture for each case, so the month is March 2011 and the reload count 0
    // at the start of each one. A case can therefore compare the count with an absolute number.
    int aasta = 2011, kuu = 3, refreshed = 0;
};

// Runs the step on the edit dialog whose editor is an E once it is shown; a dialog the step leaves open is
// closed with "Tühista".
template <class E>
void whenEditor(QObject* context, std::function<void(TFBaseEditBODlgWnd*, E*)> step)
{
    // Must be called before the window is opened: opening it blocks in a nested event loop, and
    // the zero timer fires inside that loop. The context owns the wait, so once it is destroyed
    // the step no longer runs.
    QTimer::singleShot(0, context, [context, step] {
        auto* dlg = qobject_cast<TFBaseEditBODlgWnd*>(QApplication::activeModalWidget());
        // The cast on the editor tells stacked dialogs apart. While the employee card is the
        // active modal window and the caller waits for the contract editor, the cast gives null
        // and the wait is queued again for the next round of the event loop. With no modal window
        // at all dlg is null and the same happens.
        if (E* editor = dlg ? qobject_cast<E*>(dlg->Editor()) : nullptr)
            whenShown(dlg, [dlg, editor, step] {
                step(dlg, editor);
                // A step that ends early, for instance by a fatal ASSERT that returns from its
                // lambda, still gets here. Without this close the modal call that opened the
                // dialog would not return and the case would hang.
                if (dlg->isVisible())
                    dlg->BtnClose()->click();
            });
        else
            whenEditor<E>(context, step);
    });
}

// Triggers the action once the window's update handlers have enabled it; false when they do not.
bool fire(TFBaseFormWnd* window, QAction* action)
{
    // Triggering a disabled QAction does nothing and reports nothing, so the state is checked
    // first and given back to the caller. A case wraps the call in EXPECT_TRUE to notice an action
    // that was off.
    if (!actionEnabled(window, action))
        return false;
    // The handler runs before trigger() returns, together with any modal dialog it opens. That is
    // why the steps for those dialogs are queued before fire() is called, and why the checks after
    // it see the finished result.
    action->trigger();
    return true;
}

class PeopleEditors : public ItemDb {
public:
    static void SetUpTestSuite()
    {
        ItemDb::SetUpTestSuite();
        // Several expectations are worked out from this day: a new contract starts on 2012-06-15,
        // and the norm page of a contract from March 2010 covers the three years 2010 to 2012.
        // Changing the date means recounting them.
        SetFormToday([] { return encodeDate(2012, 6, 15); });
    }
    static void TearDownTestSuite()
    {
        // The fixed day belongs to no fixture object, so it would outlast this suite if it were
        // not replaced here. The steps run in the reverse order of SetUpTestSuite.
        SetFormToday({});
        ItemDb::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        // No month is locked unless a case locks one (the new database's rows would lock the years before).
        exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
        // The rows were deleted by plain SQL, behind the back of the cached calculation
        // parameters. Each direct change of TAB_KuuCalcParams in these cases is followed by this
        // refresh before a window is used, or the lock check could still work with the old months.
        dataManager().RefreshBOCache(ICalcParameter::iid());
        // Only the address of a fixture member is registered, so it is valid no longer than this
        // fixture object. TearDown takes it out again before the object goes.
        SetMainWnd(&mainWnd);
    }
    void TearDown() override
    {
        SetMainWnd(nullptr);
        // Repeated after the case as well, because a case that stops at a failed ASSERT can leave
        // its locked months behind, and other cases write schedule items and norms in those years.
        exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
        dataManager().RefreshBOCache(ICalcParameter::iid());
    }

    // The condition is pasted into the SQL text as it is, so the caller supplies the quotes around
    // strings. The default 1=1 keeps the WHERE clause valid when all rows are to be counted.
    static int count(const QString& table, const QString& where = QStringLiteral("1=1"))
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(table, where)).toInt();
    }

    // An employee whose contract has three versions (from 2010-01-01, 2010-06-01, 2011-01-01) and a second
    // contract of one version from 2012-01-01.
    struct Kolm {
        Ref<IBOTooline> tooline;
        // v1, v2 and v3 are linked one to the next through SetEelmineVersioon; teine has no such
        // link and so stands as a contract of its own. After creation v3 is the newest version and
        // has no end.
        Ref<IBOTooleping> v1, v2, v3, teine;
    };
    // The same key goes to the employee, the unit and the job. Each case passes a different one,
    // which keeps its rows apart from those other cases left in the suite's database.
    static Kolm kolmeVersiooniga(const QString& key)
    {
        Kolm k;
        k.tooline = tooline(key);
        const Ref<IBOAllyksus> a = allyksus(key);
        const Ref<IBOAmet> am = amet(key);
        k.v1 = leping(k.tooline.get(), a.get(), am.get(), d(2010, 1, 1));
        // Has to be stored before the next version is made, since that one names it as its
        // predecessor. The same holds for v2 and v3, which is why muudatus saves before it
        // returns.
        k.v1->Save();
        // Makes the successor of a version. Start, end, first month of the period and load are all
        // set after Clone, so they do not depend on what it copied. For a start of 2010-06-01 the
        // period's first month becomes 6.
        const auto muudatus = [&](IBOTooleping* eelmine, TDateTime alates, double koormus) {
            Ref<IBOTooleping> uus = OPFService->CreateNew<IBOTooleping>();
            uus->Clone(eelmine);
            uus->SetAlates(alates);
            uus->SetKuni(EmptyDate);
            uus->SetYleHPerAlgKuu(quint16(toQDate(alates).month()));
            uus->SetKoormus(Currency::fromDouble(koormus));
            uus->SetEelmineVersioon(eelmine);
            uus->Save();
            // Returns the object the service hands out for the stored ID instead of the one just
            // filled, so the caller works with the same object the windows can get from the
            // service.
            return OPFService->Get<IBOTooleping>(uus->GetID());
        };
        k.v2 = muudatus(k.v1.get(), d(2010, 6, 1), 0.75);
        k.v3 = muudatus(k.v2.get(), d(2011, 1, 1), 0.5);
        // Made without a predecessor although it belongs to the same employee, unit and job. The
        // missing link, not the dates, is what should give it a root row of its own in the card.
        k.teine = leping(k.tooline.get(), a.get(), am.get(), d(2012, 1, 1));
        k.teine->Save();
        k.tooline->Refresh();
        return k;
    }

    // The objects of the card's rows: each root with its children.
    static QList<QList<TBOID>> tree(TFTootajaLepsWnd* card)
    {
        QList<QList<TBOID>> rows;
        const QAbstractItemModel* m = card->VTList()->model();
        for (int r = 0; r < m->rowCount(); ++r) {
            const QModelIndex root = m->index(r, 0);
            QList<TBOID> ids{card->ObjectAt(root)->GetID()};
            // Goes one level down and no further, which fits a card that hangs all earlier
            // versions directly under the newest. For kolmeVersiooniga the result is {{v3, v2,
            // v1}, {teine}}; a version nested deeper would be missing from the list and fail the
            // comparison.
            for (int c = 0; c < m->rowCount(root); ++c)
                ids << card->ObjectAt(m->index(c, 0, root))->GetID();
            rows << ids;
        }
        return rows;
    }

    // Makes the row of the given object current, whichever level it is on. The cases go by ID and
    // not by row number because the order of the root rows can change, as it does after a contract
    // is ended.
    static void select(TFTootajaLepsWnd* card, TBOID id)
    {
        const QAbstractItemModel* m = card->VTList()->model();
        // Depth-first search that calls itself, so it needs a named std::function captured by
        // reference. An invalid index as the result means the object is neither in this branch nor
        // below it.
        std::function<QModelIndex(const QModelIndex&)> find = [&](const QModelIndex& parent) -> QModelIndex {
            for (int r = 0; r < m->rowCount(parent); ++r) {
                const QModelIndex at = m->index(r, 0, parent);
                if (card->ObjectAt(at)->GetID() == id)
                    return at;
                if (const QModelIndex below = find(at); below.isValid())
                    return below;
            }
            return {};
        };
        const QModelIndex at = find({});
        // The ASSERT leaves only this helper. The calling step goes on with the row selected
        // before, so after a failure here the later failures of the same case may be mere
        // consequences.
        ASSERT_TRUE(at.isValid()) << id;
        // Sets the current row and the selection together, so actions that look at either one see
        // the same contract. This works on the model, so a version under a collapsed root can be
        // chosen too.
        card->VTList()->selectionModel()->setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }

    // Opens the card of the employee and runs the step on it.
    void onCard(IBOTooline* t, std::function<void(TFBaseEditBODlgWnd*, TFTootajaLepsWnd*)> step)
    {
        // Shows that the step really ran. If the launcher returned without opening the card, none
        // of the checks inside the step would be made and the case would pass empty.
        bool ran = false;
        whenEditor<TFTootajaLepsWnd>(&context, [&](TFBaseEditBODlgWnd* dlg, TFTootajaLepsWnd* card) {
            ran = true;
            step(dlg, card);
        });
        // Blocks until the card is closed. The step above captures local variables by reference
        // and relies on that; for the same reason code after onCard() can check what the step left
        // in the database.
        ShowToolineEditDlg(Ref<IBOBase>(t));
        EXPECT_TRUE(ran);
    }

    TestMainWnd mainWnd;
    PrivateIni ini;
    // Takes the place of the message boxes: texts and helpContexts collect what was shown, and
    // answers holds the replies a case has prepared. The texts add up over the whole case, so a
    // case clears them before a step whose messages it compares exactly.
    MsgRecorder boxes;
    // The ordinary planner the cases run as. Cases that need the administrator exchange
    // CurrentSysUser and keep this user in a variable to return to.
    LoggedInUser user{QStringLiteral("inimesed")};
    // Declared last and so destroyed first: timers still waiting on it are cancelled before the
    // message recorder and the main window, which their steps use, are gone.
    QObject context;
};

// --- the employees register and the employee's own data

TEST_F(PeopleEditors, TheRegisterAddsAnEmployeeAndAsksAboutCodes)
{
    // Queues the step and then opens the editor from the register. The call comes back after the
    // editor is closed, so the lines following add() already see the register with the new
    // employee or the refused one.
    const auto add = [&](TFBOListDlgWnd* list, std::function<void(TFBaseEditBODlgWnd*, TFTootajaWnd*)> step) {
        whenEditor<TFTootajaWnd>(list, std::move(step));
        EXPECT_TRUE(fire(list, list->Action(QStringLiteral("ActDBAdd"))));
    };
    // Only types, without saving, so a case can look at the save action before and after. The
    // texts come as UTF-8 bytes because the names hold letters outside ASCII.
    const auto type = [](TFTootajaWnd* e, const char* ees, const char* pere, const char* kood, const char* tab) {
        e->EEesnimi->setText(QString::fromUtf8(ees));
        e->EPerenimi->setText(QString::fromUtf8(pere));
        e->EIsikukood->setText(QString::fromUtf8(kood));
        e->EKood->setText(QString::fromUtf8(tab));
    };
    bool ran = false;
    whenModal<TFTootajateRegisterDlgWnd>(&context, [&](TFTootajateRegisterDlgWnd* list) {
        ran = true;
        add(list, [&](TFBaseEditBODlgWnd* dlg, TFTootajaWnd* e) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Töötaja"));
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            // The code is valid, so no question may come up: its first ten digits weighted 1 to 9
            // and 1 again give 171, and 171 leaves 6 when divided by 11, the last digit typed. The
            // blanks around T-100 are there for the trimming check below.
            type(e, "Mari", "Maasikas", "49403136526", " T-100 ");
            ASSERT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));
            saveWindowShot(dlg, QStringLiteral("TootajaWnd"));
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_FALSE(dlg->isVisible());
            EXPECT_EQ(e->EKood->text(), QStringLiteral("T-100"));  // trimmed and shown so
        });
        EXPECT_TRUE(boxes.texts.isEmpty());
        EXPECT_EQ(list->GetCurrentBO()->Description(), QStringLiteral("Mari Maasikas 49403136526"));

        // A wrong check digit: Yes (correct it) writes nothing, No saves the code as it is.
        add(list, [&](TFBaseEditBODlgWnd* dlg, TFTootajaWnd* e) {
            // The first ten digits, 3760503029, weighted 1 to 9 and 1 again add up to 108, which
            // leaves 9 when divided by 11. The code typed ends in 8, so the question names 9 as
            // the right digit.
            type(e, "Jüri", "Jänes", "37605030298", "T-200");
            boxes.answers = {TMsgAnswer::Yes};
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_TRUE(dlg->isVisible());
            // Answering Yes means the user wants to mend the code, so the dialog stays open with
            // the cursor already in that field.
            EXPECT_EQ(QApplication::focusWidget(), e->EIsikukood);
            EXPECT_EQ(count(QStringLiteral("TAB_Tootaja"), QStringLiteral("Perenimi = 'Jänes'")), 0);
            boxes.answers = {TMsgAnswer::No};
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_FALSE(dlg->isVisible());
        });
        const QString vale = QStringLiteral("Isikukood ei ole korrektne:\r\nIsikukoodi kontrollnumber ei klapi! (peaks olema 9)\r\n"
                                            "Kas soovid isikukoodi parandada?");
        // The same question twice, once for each attempt to save. The first answer is not
        // remembered, so the unchanged code is asked about again.
        EXPECT_EQ(boxes.texts, (QStringList{vale, vale}));

        // A second "T-100": No writes nothing.
        boxes.texts.clear();
        // The personal code is correct this time, ending in 9, which leaves the repeated T-100 as
        // the only thing to ask about. The dialog stays open after No, and whenEditor closes it,
        // so Jaan Tamm is not stored.
        add(list, [&](TFBaseEditBODlgWnd* dlg, TFTootajaWnd* e) {
            type(e, "Jaan", "Tamm", "37605030299", "T-100");
            boxes.answers = {TMsgAnswer::No};
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_TRUE(dlg->isVisible());
        });
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Andmebaasis on juba tööline koodiga \"T-100\" - Mari Maasikas "
                                                          "49403136526. Kas soovid lisada uue töölise sama koodiga?")});
        saveWindowShot(list, QStringLiteral("TootajateRegister"));
        list->BtnClose()->click();
    });
    ShowToolisedEditDlg();
    ASSERT_TRUE(ran);
    // The prefix T- keeps employees created by other cases out of the result. Two rows and not
    // three also prove that the employee refused over the repeated code was not written.
    EXPECT_EQ(rows(QStringLiteral("SELECT Eesnimi, Perenimi, Isikukood, ExtID FROM TAB_Tootaja WHERE ExtID STARTING WITH 'T-' "
                                  "ORDER BY Perenimi")),
              (QStringList{QStringLiteral("Jüri|Jänes|37605030298|T-200"), QStringLiteral("Mari|Maasikas|49403136526|T-100")}));

    // The card shows the stored employee.
    boxes.texts.clear();
    const Ref<IBOTooline> mari = OPFService->Get<IBOTooline>(
        scalar(QStringLiteral("SELECT UID FROM TAB_Tootaja WHERE Perenimi = 'Maasikas'")).toInt());
    onCard(mari.get(), [&](TFBaseEditBODlgWnd* dlg, TFTootajaLepsWnd* card) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Töötaja"));
        TFTootajaWnd* e = card->TootajaWnd();
        EXPECT_EQ(e->EEesnimi->text(), QStringLiteral("Mari"));
        EXPECT_EQ(e->EPerenimi->text(), QStringLiteral("Maasikas"));
        EXPECT_EQ(e->EIsikukood->text(), QStringLiteral("49403136526"));
        EXPECT_EQ(e->EKood->text(), QStringLiteral("T-100"));
        EXPECT_EQ(card->VTList()->model()->rowCount(), 0);
        // The list of contract actions is used by position throughout: 0 adds, 1 edits and 2
        // deletes. The order is fixed by the texts compared in
        // TheContractWindowsSpeakTheUsersLanguage.
        EXPECT_TRUE(actionEnabled(card, card->ActListChildOps().value(0)));  // stored: a contract can be added
        // Its own code asks nothing.
        e->EEesnimi->setText(QStringLiteral("Marja"));
        EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
        EXPECT_FALSE(dlg->isVisible());
    });
    // The employee's own row carries T-100 as well. An empty list shows that the search for a
    // repeated code leaves out the employee being saved.
    EXPECT_TRUE(boxes.texts.isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT Eesnimi FROM TAB_Tootaja WHERE Perenimi = 'Maasikas'")), QStringLiteral("Marja"));
}

// A user who may not see personal codes: the code field is off, the stored code stays, and the register
// cannot add (it says why).
TEST_F(PeopleEditors, AUserWithoutCodesKeepsTheStoredCodeAndCannotAdd)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("peidus"));
    // Read straight from the table while nothing has been changed yet, to be compared with the row
    // after the save. The object could not serve for this, since the user is about to lose the
    // right to see the code.
    const QString kood = scalar(QStringLiteral("SELECT Isikukood FROM TAB_Tootaja WHERE UID = %1").arg(t->GetID()));
    CurrentSysUser->SetNaebIsikukoodi(false);
    // Read again under the reduced right, so that the card opens on the employee as this user gets
    // it.
    t->Refresh();
    onCard(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFTootajaLepsWnd* card) {
        TFTootajaWnd* e = card->TootajaWnd();
        EXPECT_FALSE(e->EIsikukood->isEnabled());
        EXPECT_TRUE(e->EIsikukood->text().isEmpty());
        e->EPerenimi->setText(QStringLiteral("Tamm uus"));
        ASSERT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));  // no code needed from this user
        EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
        EXPECT_FALSE(dlg->isVisible());
    });
    // The code field was empty when the card was saved. The row must have the new surname and
    // still the code read at the start, so the empty field was not written over it.
    EXPECT_EQ(rows(QStringLiteral("SELECT Perenimi, Isikukood FROM TAB_Tootaja WHERE UID = %1").arg(t->GetID())),
              QStringList{QStringLiteral("Tamm uus|") + kood});
    EXPECT_TRUE(boxes.texts.isEmpty());

    bool ran = false;
    whenModal<TFTootajateRegisterDlgWnd>(&context, [&](TFTootajateRegisterDlgWnd* list) {
        ran = true;
        QAction* lisa = list->Action(QStringLiteral("ActDBAdd"));
        EXPECT_FALSE(actionEnabled(list, lisa));
        // The disabled action carries the reason in its tooltip, the one place where this user
        // learns why adding is off.
        EXPECT_EQ(lisa->toolTip(), QStringLiteral("Uue töötaja lisamiseks on vaja õigust isikukoode näha"));
        list->BtnClose()->click();
    });
    ShowToolisedEditDlg();
    EXPECT_TRUE(ran);
    CurrentSysUser->SetNaebIsikukoodi(true);
}

// --- the employee card's contracts

TEST_F(PeopleEditors, TheCardShowsContractVersionsAsATree)
{
    const Kolm k = kolmeVersiooniga(QStringLiteral("puu"));
    const Ref<IBOTooline> yksik = tooline(QStringLiteral("yks"));
    // An employee with a single version and no link to another, used at the end to show that the
    // tree draws no expanders when there is nothing to expand.
    leping(yksik.get(), allyksus(QStringLiteral("yks")).get(), amet(QStringLiteral("yks")).get(), d(2011, 2, 1))->Save();
    onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd* dlg, TFTootajaLepsWnd* card) {
        // The newest version is the root and the earlier ones are its children, newest first. The
        // contract from 2012 has no predecessor and so becomes a second root without children.
        EXPECT_EQ(tree(card), (QList<QList<TBOID>>{{k.v3->GetID(), k.v2->GetID(), k.v1->GetID()}, {k.teine->GetID()}}));
        EXPECT_TRUE(card->VTList()->rootIsDecorated());
        // A change only for the newest version without an end; an end only for the newest (and hidden
        // from other logins than the administrator).
        select(card, k.v2->GetID());
        EXPECT_FALSE(actionEnabled(card, card->ActAddLepLisa));
        EXPECT_FALSE(actionEnabled(card, card->ActEndLeping));
        // The card was opened by the planner, so the action is not merely disabled but absent from
        // view. TheAdministratorEndsAContract looks at the same action under the other login.
        EXPECT_FALSE(card->ActEndLeping->isVisible());
        select(card, k.v3->GetID());
        EXPECT_TRUE(actionEnabled(card, card->ActAddLepLisa));
        // The earlier version measured below is a child row, and a tree view gives an empty
        // rectangle for a row under a collapsed parent. Without expanding, the width check would
        // fail whatever the column width is.
        card->VTList()->expandAll();
        dlg->resize(720, 480);
        // The earlier versions' texts, a step to the right, are not cut.
        const QModelIndex vanem = card->VTList()->model()->index(0, 0, card->VTList()->model()->index(0, 0));
        EXPECT_GE(card->VTList()->visualRect(vanem).width(), card->VTList()->sizeHintForIndex(vanem).width());
        // Brings the actions up to date with the selected row at once, so the picture shows the
        // state that belongs to v3.
        card->UpdateActions();
        saveWindowShot(dlg, QStringLiteral("TootajaLepsWnd"));

        // The edit-mode dialog offers only what can run here.
        bool asked = false;
        whenModal<TFDlgConfirmTLEditModeWnd>(card, [&](TFDlgConfirmTLEditModeWnd* mode) {
            asked = true;
            EXPECT_EQ(mode->windowTitle(), QStringLiteral("Töölepingu muutmine"));
            // No choice is made in advance. OK becomes available only after the user has picked
            // one of the three kinds of edit.
            EXPECT_FALSE(actionEnabled(mode, mode->ActBtnOK()));
            EXPECT_TRUE(mode->RBLepinguLisa->isEnabled());
            EXPECT_FALSE(mode->RBLopetaTL->isEnabled());
            mode->RBParandaViga->setChecked(true);
            EXPECT_TRUE(actionEnabled(mode, mode->ActBtnOK()));
            saveWindowShot(mode, QStringLiteral("DlgConfirmTLEditMode"));
            // Cancelled, so no contract editor follows and no step is queued for one. The card is
            // again the active window when fire() returns.
            mode->BtnClose()->click();
        });
        EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
        EXPECT_TRUE(asked);
    });
    onCard(yksik.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
        EXPECT_EQ(card->VTList()->model()->rowCount(), 1);
        EXPECT_FALSE(card->VTList()->rootIsDecorated());
    });
}

// A save refused because another workstation changed the employee keeps what was typed in the card; giving the
// edit up ("Tühista") then leaves the shared employee, which the registers list, with its stored values.
TEST_F(PeopleEditors, TheCardGivenUpAfterARefusedSaveLeavesTheEmployeeAsStored)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("loobu"));
    leping(t.get(), allyksus(QStringLiteral("loobu")).get(), amet(QStringLiteral("loobu")).get(), d(2011, 2, 1))->Save();
    const QString stored = t->GetPerenimi();
    bool refused = false;
    onCard(t.get(), [&](TFBaseEditBODlgWnd* dlg, TFTootajaLepsWnd* card) {
        // Another workstation writes the row after the card has read it.
        exec(QStringLiteral("UPDATE TAB_Tootaja SET Eesnimi = Eesnimi WHERE UID = %1").arg(t->GetID()));
        card->TootajaWnd()->EPerenimi->setText(QStringLiteral("Keeldutud"));
        // The other workstation's UPDATE set the first name to itself, so no value differs from
        // what the card read. The refusal must therefore come from the row having been written at
        // all, not from a comparison of its contents.
        EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
        refused = dlg->isVisible();
        EXPECT_TRUE(boxes.texts.last().startsWith(QStringLiteral("Kirjet on vahepeal muudetud"))) << boxes.texts.join(u'|').toStdString();
        // The card keeps the input.
        EXPECT_EQ(card->TootajaWnd()->EPerenimi->text(), QStringLiteral("Keeldutud"));
        dlg->BtnClose()->click();
    });
    ASSERT_TRUE(refused);
    const Ref<IBOTooline> shared = OPFService->Get<IBOTooline>(t->GetID());
    // Checks that the service hands out the very object the card was editing. This is what makes
    // the next checks matter: a surname left behind in it would show up wherever else the object
    // is used, without ever having been stored.
    EXPECT_EQ(shared.get(), t.get());
    EXPECT_EQ(shared->GetPerenimi(), stored);
    // The old name alone is not enough. An object still marked as changed would count as having
    // something to save although the edit was given up.
    EXPECT_NE(shared->GetState(), boChanged);
    EXPECT_EQ(scalar(QStringLiteral("SELECT Perenimi FROM TAB_Tootaja WHERE UID = %1").arg(t->GetID())), stored);
}

// A change is stored as a further version and not by rewriting the old one. The edit-mode dialog
// leads to an editor filled from v3, and saving it with a start of 2011-09-01 also closes v3 on
// the day before.
TEST_F(PeopleEditors, AChangeFromADateIsANewVersion)
{
    const Kolm k = kolmeVersiooniga(QStringLiteral("muutus"));
    onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
        select(card, k.v3->GetID());
        whenModal<TFDlgConfirmTLEditModeWnd>(card, [&](TFDlgConfirmTLEditModeWnd* mode) {
            mode->RBLepinguLisa->setChecked(true);
            pressOk(mode);
        });
        // Both waits are queued before the action is fired. This one keeps passing over the
        // edit-mode dialog and the card, since neither holds a contract editor, until the editor
        // itself appears.
        whenEditor<TFToolepingEWnd>(card, [&](TFBaseEditBODlgWnd* dlg, TFToolepingEWnd* e) {
            // A copy of the version without its dates.
            EXPECT_TRUE(e->DEAlates->IsEmpty());
            EXPECT_DOUBLE_EQ(e->SEKoormus->value(), 0.5);
            // The copied version is complete except for its start, so the missing date is what
            // holds the save back.
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            e->DEAlates->SetDate(d(2011, 9, 1));
            e->SEKoormus->setValue(1);
            // The list counts from 0, so index 8 is September, the month in which the new version
            // starts.
            e->CBYHAlgKuu->setCurrentIndex(8);
            ASSERT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_FALSE(dlg->isVisible());
        });
        EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
        const QList<QList<TBOID>> rows = tree(card);
        ASSERT_EQ(rows.size(), 2);
        // The root row is now the new version, whose ID the case does not know, so the comparison
        // starts with the second entry. The former root v3 has moved down to head the children.
        EXPECT_EQ(rows[0].mid(1), (QList<TBOID>{k.v3->GetID(), k.v2->GetID(), k.v1->GetID()}));
    });
    // The date limits leave out v1 and v2, which start in 2010, and the separate contract from
    // 2012. Of the two rows left, v3 ends on 2011-08-31, so the versions meet without a gap or an
    // overlap.
    EXPECT_EQ(rows(QStringLiteral("SELECT Alates, COALESCE(CAST(Kuni AS VARCHAR(10)), '-'), Koormus FROM TAB_Tooleping "
                                  "WHERE Tooline = %1 AND Alates >= '2011-01-01' AND Alates < '2012-01-01' ORDER BY Alates")
                       .arg(k.tooline->GetID())),
              (QStringList{QStringLiteral("2011-01-01|2011-08-31|0.5000"), QStringLiteral("2011-09-01|-|1.0000")}));
}

// Goes through the refusals first and the success last, on one and the same contract. Each refused
// attempt must leave the items and the end untouched, or the next one would not start from the
// same state.
TEST_F(PeopleEditors, TheAdministratorEndsAContract)
{
    const Kolm k = kolmeVersiooniga(QStringLiteral("lopp"));
    const Ref<IBOVahetus> v = vahetus(1, 480, 480);
    // One item on each side of 15 March, the end date tried below: the one on the 10th has to
    // survive and the one on the 20th has to go.
    item(k.v3.get(), v.get(), d(2011, 3, 10))->Save();
    item(k.v3.get(), v.get(), d(2011, 3, 20))->Save();
    const QString kirjeldus = k.v3->Description();  // before the end shows in it
    const Ref<ISystemUser> planeerija = CurrentSysUser;
    CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
    const auto itemid = [&] {
        return column(QStringLiteral("SELECT Kuupaev FROM TAB_Graafik WHERE Tooleping = %1 ORDER BY Kuupaev").arg(k.v3->GetID()));
    };
    // A contract without an end has NULL in Kuni. It is turned into a dash so that it cannot be
    // confused with the empty result of a query that found no row.
    const auto kuni = [&] {
        return scalar(QStringLiteral("SELECT COALESCE(CAST(Kuni AS VARCHAR(10)), '-') FROM TAB_Tooleping WHERE UID = %1")
                          .arg(k.v3->GetID()));
    };
    // Queues the answers for the two dialogs in the order they open, the kind of edit and then the
    // date, and only then fires the edit action. What appears afterwards is up to the prepared
    // message answers.
    const auto endOn = [&](TFTootajaLepsWnd* card, const QDate& date) {
        whenModal<TFDlgConfirmTLEditModeWnd>(card, [&](TFDlgConfirmTLEditModeWnd* mode) {
            EXPECT_TRUE(mode->RBLopetaTL->isEnabled());
            mode->RBLopetaTL->setChecked(true);
            pressOk(mode);
        });
        whenModal<TFSelectDateDlgWnd>(card, [date](TFSelectDateDlgWnd* pick) {
            // Opened on the main window's month.
            EXPECT_EQ(pick->Calendar()->GetYear(), 2011);
            EXPECT_EQ(pick->Calendar()->GetMonth(), 3);
            pick->Calendar()->SetDate(date);
            pressOk(pick);
        });
        EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
    };
    onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
        EXPECT_TRUE(card->ActEndLeping->isVisible());
        select(card, k.v3->GetID());
        ASSERT_TRUE(actionEnabled(card, card->ActEndLeping));
        // A day before the start changes nothing.
        endOn(card, QDate(2010, 12, 31));
        // A single message: the date is rejected before the question whether to end the contract
        // is asked, so no answer had to be prepared.
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Töölepingu lõppkuupäev ei saa olla varasem kui alguskuupäev!")});
        EXPECT_EQ(itemid().size(), 2);
        EXPECT_EQ(kuni(), QStringLiteral("-"));
        // No: nothing either.
        boxes.texts.clear();
        boxes.answers = {TMsgAnswer::No};
        endOn(card, QDate(2011, 3, 15));
        EXPECT_EQ(itemid().size(), 2);
        // The item after the day lies in a locked month: refused with the lock message, nothing changes.
        for (const char* kuu : {"201103, 2011, 3, 'T'", "201104, 2011, 4, 'F'"})
            exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) VALUES (%1, 480, 180)")
                     .arg(QLatin1String(kuu)));
        // March 2011 is now marked T and April F, so April is the first open month. The item of 20
        // March, which the end would delete, falls into the closed time.
        dataManager().RefreshBOCache(ICalcParameter::iid());
        boxes.texts.clear();
        boxes.answers = {TMsgAnswer::Yes};
        endOn(card, QDate(2011, 3, 15));
        // The question comes first and is answered Yes, so the refusal is the second text. The
        // lock is thus found while the end is being carried out, after the user has agreed.
        EXPECT_EQ(boxes.texts.value(1),
                  QStringLiteral("Kõik kuud enne 2011 aprilli on lukustatud ja nende andmeid muuta ei saa."));
        EXPECT_EQ(boxes.texts.size(), 2);
        EXPECT_EQ(itemid().size(), 2);
        EXPECT_EQ(kuni(), QStringLiteral("-"));
        // The schedule window is asked to reload only after a successful end. None of the three
        // attempts so far may have touched it.
        EXPECT_EQ(mainWnd.refreshed, 0);
        // The month has to be opened again, in the table and in the cache, or the final attempt
        // with the same date would be refused like the one before.
        exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
        dataManager().RefreshBOCache(ICalcParameter::iid());
        // Yes: the items after the day go and the day is the end.
        boxes.texts.clear();
        boxes.answers = {TMsgAnswer::Yes};
        endOn(card, QDate(2011, 3, 15));
        EXPECT_EQ(mainWnd.refreshed, 1);
        // The card shows the new end.
        EXPECT_EQ(card->ObjectAt(card->VTList()->model()->index(0, 0))->GetID(), k.teine->GetID());
        // The row has to be looked up anew. With its end set, v3 is no longer the first root; the
        // contract from 2012 stands there now.
        select(card, k.v3->GetID());
        EXPECT_FALSE(actionEnabled(card, card->ActAddLepLisa));  // it has an end now
    });
    ASSERT_EQ(boxes.texts.size(), 1);
    // The question was built before the end was stored, so it is compared with the description
    // taken at the start. The present description of v3 would already contain the end date.
    EXPECT_TRUE(boxes.texts[0].startsWith(QStringLiteral("Kas tõesti soovid töölepingu ") + kirjeldus));
    EXPECT_TRUE(boxes.texts[0].endsWith(
        QStringLiteral(" lõpetada kuupäeval 15 märts 2011 ?\r\n\r\nTähelepanu! Töölepingu lõpetamisel kustutatakse tema "
                       "graafiku see osa, mis jääb peale antud kuupäeva!")))
        << boxes.texts[0].toStdString();
    // The day itself would still belong to the contract; only items after 15 March are removed.
    // The item of 10 March is the one that remains.
    EXPECT_EQ(itemid(), QStringList{QStringLiteral("2011-03-10")});
    EXPECT_EQ(kuni(), QStringLiteral("2011-03-15"));

    // A planner is never offered the end, and its handler refuses anyway.
    CurrentSysUser = planeerija;
    onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
        EXPECT_FALSE(card->ActEndLeping->isVisible());
        select(card, k.teine->GetID());
        // This contract is the newest of its line and has no end, so the administrator could end
        // it. What switches the action off here is the login.
        EXPECT_FALSE(actionEnabled(card, card->ActEndLeping));
        card->ActEndLepingExecute();  // asks for no date: a date dialog would wait here
    });
    EXPECT_EQ(kuni(), QStringLiteral("2011-03-15"));
}

// The refusals of a contract's end, made below the window with their values, in the user's language; the end
// date's label says what the other date ranges say. The Estonian texts stay as they were.
TEST_F(PeopleEditors, TheContractEndRefusalsSpeakTheUsersLanguage)
{
    // One way for the end to be refused: the day to try, the circumstances to set up first, and
    // the message expected in each language. The loop builds these circumstances afresh for each
    // round.
    struct Refusal {
        const char* what;
        QDate day;
        bool lockedMonth;  // March 2011 locked, April open
        bool unitEnds;     // the unit's time ends on 12 March 2011
        QString estonian, english;
    };
    const Refusal refusals[] = {
        {"a day before the start", QDate(2010, 12, 31), false, false,
         QStringLiteral("Töölepingu lõppkuupäev ei saa olla varasem kui alguskuupäev!"),
         QStringLiteral("The contract's end date cannot be earlier than its start date!")},
        {"items in a locked month", QDate(2011, 3, 15), true, false,
         QStringLiteral("Kõik kuud enne 2011 aprilli on lukustatud ja nende andmeid muuta ei saa."),
         QStringLiteral("All months before April 2011 are locked and their data cannot be changed.")},
        {"the unit's time ends before", QDate(2011, 3, 15), false, true,
         QStringLiteral("Töölepingu kehtivus on väljaspool allüksuse kasutuseloleku aega!"),
         QStringLiteral("The contract's validity lies outside the time the department is in use!")},
    };
    // The ampersand in a label marks the letter that works with Alt, so it is part of the text
    // compared.
    const struct {
        TUILanguage language;
        QString endLabel;
    } languages[] = {{uilEstonian, QStringLiteral("Kun&i")}, {uilEnglish, QStringLiteral("T&ill")}};

    const Kolm k = kolmeVersiooniga(QStringLiteral("keeld"));
    // Lies after 15 March and in March, so ending the contract on the 15th would have to delete it
    // from a locked month. Without this item the second refusal would have nothing to protect.
    item(k.v3.get(), vahetus(1, 480, 480).get(), d(2011, 3, 20))->Save();
    const Ref<ISystemUser> planeerija = CurrentSysUser;
    CurrentSysUser = OPFService->Get<ISystemUser>(TSystemUser::DororozoID);
    // Runs however the case is left, also through the ASSERT in the loop. The language and the
    // current user are not part of the fixture's own data, and a forgotten English setting would
    // break the Estonian texts other cases expect.
    const auto back = qScopeGuard([&] {
        SysSetup->SetUILanguage(uilEstonian);
        CurrentSysUser = planeerija;
        exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
        dataManager().RefreshBOCache(ICalcParameter::iid());
    });
    const auto kuni = [&] {
        return scalar(QStringLiteral("SELECT COALESCE(CAST(Kuni AS VARCHAR(10)), '-') FROM TAB_Tooleping WHERE UID = %1")
                          .arg(k.v3->GetID()));
    };
    for (const auto& l : languages) {
        SysSetup->SetUILanguage(l.language);
        for (const Refusal& r : refusals) {
            SCOPED_TRACE(std::string(r.what) + (l.language == uilEnglish ? " in English" : " in Estonian"));
            // Clears the lock of the round before. Otherwise the unit refusal, tried on the same
            // 15 March, could be answered with the lock message.
            exec(QStringLiteral("DELETE FROM TAB_KuuCalcParams"));
            if (r.lockedMonth)
                for (const char* kuu : {"201103, 2011, 3, 'T'", "201104, 2011, 4, 'F'"})
                    exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) VALUES (%1, 480, 180)")
                             .arg(QLatin1String(kuu)));
            dataManager().RefreshBOCache(ICalcParameter::iid());
            const Ref<IBOAllyksus> yksus = k.v3->GetAllyksys();
            // Set on the unit object in memory and not saved. With the unit ending on 12 March, a
            // contract ending on the 15th would reach three days past it. The Refresh after the
            // card is closed takes the change back for the next round.
            if (r.unitEnds)
                yksus->SetKuni(d(2011, 3, 12));
            boxes.texts.clear();
            boxes.answers = {TMsgAnswer::Yes};
            onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
                select(card, k.v3->GetID());
                whenModal<TFDlgConfirmTLEditModeWnd>(card, [&](TFDlgConfirmTLEditModeWnd* mode) {
                    mode->RBLopetaTL->setChecked(true);
                    pressOk(mode);
                });
                whenModal<TFSelectDateDlgWnd>(card, [&](TFSelectDateDlgWnd* pick) {
                    pick->Calendar()->SetDate(r.day);
                    pressOk(pick);
                });
                EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
            });
            yksus->Refresh();
            ASSERT_FALSE(boxes.texts.isEmpty());
            // The last text is compared because the number differs: a day before the start is
            // refused at once, while the other two refusals may follow the question answered with
            // Yes.
            EXPECT_EQ(boxes.texts.last().trimmed(), l.language == uilEnglish ? r.english : r.estonian);
            // Beyond the check itself this keeps the rounds independent: v3 must still be without
            // an end when the next refusal or language is tried.
            EXPECT_EQ(kuni(), QStringLiteral("-"));
            EXPECT_EQ(mainWnd.refreshed, 0);
        }
        onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
            select(card, k.v3->GetID());
            whenModal<TFDlgConfirmTLEditModeWnd>(card, [&](TFDlgConfirmTLEditModeWnd* mode) {
                mode->RBParandaViga->setChecked(true);
                pressOk(mode);
            });
            whenEditor<TFToolepingEWnd>(card, [&](TFBaseEditBODlgWnd* dlg, TFToolepingEWnd* e) {
                QString label;
                // The label is found through its buddy, the field it leads to, so the search does
                // not depend on its wording, which is what is being checked.
                for (QLabel* q : e->findChildren<QLabel*>())
                    if (q->buddy() == e->DEKuni)
                        label = q->text();
                EXPECT_EQ(label, l.endLabel);
                dlg->BtnClose()->click();
            });
            EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
        });
    }
}

// The employee's contract list, the edit-mode choice, the contract editor and their questions in the user's
// language; the Estonian texts stay as they were.
TEST_F(PeopleEditors, TheContractWindowsSpeakTheUsersLanguage)
{
    // Everything expected in one language, set side by side so that both go through the same
    // steps. The question about deleting keeps a %1 where the contract's description goes.
    const struct {
        TUILanguage language;
        QStringList listActions;
        QString endAction, changeAction;
        QString modeTitle, modeQuestion;
        QStringList modeChoices;
        QString tagHeader, addTag, normInfo, deleteQuestion;
    } cases[] = {
        {uilEstonian,
         {QStringLiteral("Lisa tööleping"), QStringLiteral("Muuda töölepingut"), QStringLiteral("Kustuta tööleping")},
         QStringLiteral("Lõpeta tööleping"), QStringLiteral("Lisa lepingu muudatus"), QStringLiteral("Töölepingu muutmine"),
         QStringLiteral("Palun vali, kas soovid:"),
         {QStringLiteral("lisada töölepingu muudatust"), QStringLiteral("parandada viga olemasoleva töölepingu andmetes"),
          QStringLiteral("sisestada töölepingu lõpu kuupäeva")},
         QStringLiteral("Tunnuse nimi"), QStringLiteral("Lisa Tunnus"),
         QStringLiteral("Kuu normtunnid salvestatakse kohe (Tühista neid tagasi ei võta). Neid saab määrata salvestatud "
                        "töölepingule, mille normtundide arvutamise meetod on \"fikseeritud normkuu\"."),
         QStringLiteral("Tähelepanu! Kui töötaja lahkub firmast, siis tuleks tema tööleping lõpetada, mitte kustutada.\r\n\r\nKas "
                        "soovid siiski töölepingut \"%1\" kustutada?")},
        {uilEnglish,
         {QStringLiteral("Add Contract"), QStringLiteral("Edit Contract"), QStringLiteral("Delete Contract")},
         QStringLiteral("End Contract"), QStringLiteral("Add Contract Change"), QStringLiteral("Changing the contract"),
         QStringLiteral("Please choose whether you want to:"),
         {QStringLiteral("add a change to the contract"), QStringLiteral("correct a mistake in the existing contract's data"),
          QStringLiteral("enter the contract's end date")},
         QStringLiteral("Tag name"), QStringLiteral("Add Tag"),
         QStringLiteral("The month's norm hours are saved at once (Cancel does not take them back). They can be set on a "
                        "saved contract whose norm hours are counted by \"fixed norm month\"."),
         QStringLiteral("Attention! When an employee leaves the company, their contract should be ended, not deleted.\r\n\r\n"
                        "Do you still want to delete the contract \"%1\"?")},
    };
    const auto back = qScopeGuard([] { SysSetup->SetUILanguage(uilEstonian); });
    const Kolm k = kolmeVersiooniga(QStringLiteral("keel"));
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        // Set before the card is opened, so that its windows are built under the language being
        // checked.
        SysSetup->SetUILanguage(c.language);
        boxes.texts.clear();
        onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
            QStringList texts;
            for (QAction* a : card->ActListChildOps())
                texts << a->text();
            // Limited to the first three, add, edit and delete. The actions for a change and for
            // an end are compared by name in the lines below.
            EXPECT_EQ(texts.mid(0, 3), c.listActions);
            EXPECT_EQ(card->ActEndLeping->text(), c.endAction);
            EXPECT_EQ(card->ActAddLepLisa->text(), c.changeAction);

            select(card, k.v3->GetID());
            bool asked = false;
            whenModal<TFDlgConfirmTLEditModeWnd>(card, [&](TFDlgConfirmTLEditModeWnd* mode) {
                asked = true;
                EXPECT_EQ(mode->windowTitle(), c.modeTitle);
                QStringList labels;
                for (QLabel* l : mode->findChildren<QLabel*>())
                    labels << l->text();
                // The question is looked for among all labels of the dialog, and on failure their
                // texts are printed, which shows at once whether it is missing or only worded
                // differently.
                EXPECT_TRUE(labels.contains(c.modeQuestion)) << labels.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ((QStringList{mode->RBLepinguLisa->text(), mode->RBParandaViga->text(), mode->RBLopetaTL->text()}),
                          c.modeChoices);
                // The language number is part of the picture's name, so the second round does not
                // overwrite the picture of the first.
                saveWindowShot(mode, QStringLiteral("DlgConfirmTLEditMode_%1").arg(int(c.language)));
                mode->RBParandaViga->setChecked(true);
                pressOk(mode);
            });
            whenEditor<TFToolepingEWnd>(card, [&](TFBaseEditBODlgWnd* dlg, TFToolepingEWnd* e) {
                EXPECT_EQ(e->VTTunnused->headerItem()->text(0), c.tagHeader);
                EXPECT_EQ(e->ActAddTunnus->text(), c.addTag);
                EXPECT_EQ(e->LabNormHInfo->text(), c.normInfo);
                saveWindowShot(dlg, QStringLiteral("ToolepingE_%1").arg(int(c.language)));
                dlg->BtnClose()->click();
            });
            EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
            EXPECT_TRUE(asked);

            // Deleting asks first; No keeps the contract.
            select(card, k.teine->GetID());
            boxes.answers = {TMsgAnswer::No};
            EXPECT_TRUE(fire(card, card->ActListChildOps().value(2)));
        });
        // Exactly one message: the answer No ends the matter without an error or a second
        // question. The list was cleared at the start of the round, so the other language's
        // question is not in it.
        EXPECT_EQ(boxes.texts, QStringList{c.deleteQuestion.arg(k.teine->Description())});
    }
}

TEST_F(PeopleEditors, DeletingAContractWithASchedulePassesTheDatabasesRefusalOn)
{
    const Kolm k = kolmeVersiooniga(QStringLiteral("kustuta"));
    // The schedule item hangs on the contract to be deleted, which gives the database its reason
    // to refuse. Without it the delete would go through.
    item(k.teine.get(), vahetus(1, 480, 480).get(), d(2012, 2, 1))->Save();
    onCard(k.tooline.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
        select(card, k.teine->GetID());
        boxes.answers = {TMsgAnswer::Yes};
        EXPECT_TRUE(fire(card, card->ActListChildOps().value(2)));
        // Both root rows are still there, so the card does not drop the contract before the
        // database has agreed to the delete.
        EXPECT_EQ(tree(card).size(), 2);
    });
    ASSERT_EQ(boxes.texts.size(), 2);
    EXPECT_EQ(boxes.texts[0], QStringLiteral("Tähelepanu! Kui töötaja lahkub firmast, siis tuleks tema tööleping lõpetada, mitte "
                                             "kustutada.\r\n\r\nKas soovid siiski töölepingut \"")
                                  + k.teine->Description() + QStringLiteral("\" kustutada?"));
    EXPECT_EQ(boxes.helpContexts[0], 202);
    // Only the beginning is compared, because what follows it is the database's own error text.
    // The user gets an explanation first and the original message after it.
    EXPECT_TRUE(boxes.texts[1].startsWith(QStringLiteral("Töölepingu kustutamine ebaõnnestus - ilmselt on see tööleping mingite "
                                                          "teiste andmetega seotud.\r\n\r\nVeateade:\r\n")));
    EXPECT_EQ(count(QStringLiteral("TAB_Tooleping"), QStringLiteral("UID = %1").arg(k.teine->GetID())), 1);
    EXPECT_EQ(mainWnd.refreshed, 0);
}

// --- the contract editor

TEST_F(PeopleEditors, ANewContractStartsTodayAndNeedsAUnitJobAndMethod)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("uus"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("uus"));
    const Ref<IBOAmet> am = amet(QStringLiteral("uus"));
    // The method is taken by its ID, and the same 4 has to appear in the last column of the stored
    // row at the end of the case.
    const Ref<IBOTooHMeetod> meetod = OPFService->Get<IBOTooHMeetod>(4);
    onCard(t.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
        whenEditor<TFToolepingEWnd>(card, [&](TFBaseEditBODlgWnd* dlg, TFToolepingEWnd* e) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tööleping"));
            EXPECT_EQ(e->PnlCaption->text(), t->Description());
            EXPECT_FALSE(e->CETootaja->isVisible());  // the card's employee
            EXPECT_EQ(e->DEAlates->Date(), encodeDate(2012, 6, 15));
            EXPECT_DOUBLE_EQ(e->SEKoormus->value(), 1.0);
            EXPECT_EQ(e->SENorm->Hours()->value(), 8);
            EXPECT_EQ(e->SENorm->Mins()->value(), 0);
            EXPECT_EQ(e->CBNHLiik->currentText(), QStringLiteral("graafiku tööpäevad"));
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            e->CEAllyksus->SetObject(Ref<IBOBase>(a.get()));
            e->CBAmet->SetObject(Ref<IBOBase>(am.get()));
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));  // no method yet
            e->CETooHMeetod->SetObject(Ref<IBOBase>(meetod.get()));
            ASSERT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));
            e->SEYHPeriood->setValue(1);
            // The list counts months from 0 and the table from 1: index 5 is June and is stored as
            // 6.
            e->CBYHAlgKuu->setCurrentIndex(5);
            e->ETariif->setValue(5.25);
            e->ELepinguNr->setText(QStringLiteral("L-7"));
            // A fixed month norm shows the norm page, but a contract not yet stored has no month norms to set.
            EXPECT_FALSE(e->PCTLLisaInf->isTabVisible(TFToolepingEWnd::lhNormtunnid));
            e->CBNHLiik->setCurrentIndex(TFToolepingEWnd::FixKuuIndex);
            ASSERT_TRUE(e->PCTLLisaInf->isTabVisible(TFToolepingEWnd::lhNormtunnid));
            // The one pair of fields serves two kinds of norm. With a monthly norm the hours may
            // go up to 199; back on a daily norm the limit is 8 again.
            EXPECT_EQ(e->SENorm->Hours()->maximum(), 199);
            e->PCTLLisaInf->setCurrentIndex(TFToolepingEWnd::lhNormtunnid);
            // Months run downwards from December at child 0, so child 6 is 12 - 6 = 6, June. The
            // first top row is the latest year.
            e->VTNormH->setCurrentItem(e->VTNormH->topLevelItem(0)->child(6));
            EXPECT_EQ(TFToolepingEWnd::RowMonth(e->VTNormH->currentItem()), 6);
            EXPECT_FALSE(actionEnabled(e, e->ActSetNormH));
            e->CBNHLiik->setCurrentIndex(0);
            EXPECT_FALSE(e->PCTLLisaInf->isTabVisible(TFToolepingEWnd::lhNormtunnid));
            EXPECT_EQ(e->SENorm->Hours()->maximum(), 8);
            e->PCTLLisaInf->setCurrentIndex(TFToolepingEWnd::lhAjaarvestus);
            saveWindowShot(dlg, QStringLiteral("ToolepingEWnd"));
            // An end before the start is refused and writes nothing.
            e->DEKuni->SetDate(encodeDate(2012, 6, 1));
            // The action is enabled and does run, so fire() gives true. The two dates are compared
            // only during the save, which then keeps the dialog open.
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts.value(0).contains(QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev!")))
                << boxes.texts.value(0).toStdString();
            EXPECT_EQ(count(QStringLiteral("TAB_Tooleping"), QStringLiteral("Tooline = %1").arg(t->GetID())), 0);
            e->DEKuni->Clear();
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_FALSE(dlg->isVisible());
        });
        EXPECT_TRUE(fire(card, card->ActListChildOps().value(0)));
        ASSERT_EQ(card->VTList()->model()->rowCount(), 1);
        select(card, card->ObjectAt(card->VTList()->model()->index(0, 0))->GetID());

        // Reopened for a correction: the stored values.
        whenModal<TFDlgConfirmTLEditModeWnd>(card, [](TFDlgConfirmTLEditModeWnd* mode) {
            mode->RBParandaViga->setChecked(true);
            pressOk(mode);
        });
        // The step leaves the editor open and whenEditor cancels it. The switch to the fixed month
        // norm made here is therefore not stored, as the norm kind 0 in the final row confirms.
        whenEditor<TFToolepingEWnd>(card, [&](TFBaseEditBODlgWnd*, TFToolepingEWnd* e) {
            EXPECT_EQ(e->CEAllyksus->Object()->GetID(), a->GetID());
            EXPECT_EQ(e->CBAmet->Object()->GetID(), am->GetID());
            EXPECT_EQ(e->CETooHMeetod->Object()->GetID(), meetod->GetID());
            EXPECT_EQ(e->DEAlates->Date(), encodeDate(2012, 6, 15));
            EXPECT_TRUE(e->DEKuni->IsEmpty());
            EXPECT_EQ(e->CBYHAlgKuu->currentIndex(), 5);
            EXPECT_DOUBLE_EQ(e->ETariif->value(), 5.25);
            EXPECT_EQ(e->ELepinguNr->text(), QStringLiteral("L-7"));
            EXPECT_EQ(e->SENorm->Hours()->value(), 8);
            // Stored with another method: switched to the fixed month norm here, its page shows but sets no
            // month norm (the contract is not yet stored so).
            e->CBNHLiik->setCurrentIndex(TFToolepingEWnd::FixKuuIndex);
            e->PCTLLisaInf->setCurrentIndex(TFToolepingEWnd::lhNormtunnid);
            ASSERT_GT(e->VTNormH->topLevelItemCount(), 0);
            e->VTNormH->setCurrentItem(e->VTNormH->topLevelItem(0)->child(0));
            // Makes sure the current row is a month. On a year row the action might be off for
            // that reason alone, and the next check would prove nothing.
            ASSERT_NE(TFToolepingEWnd::RowMonth(e->VTNormH->currentItem()), 0);
            EXPECT_FALSE(actionEnabled(e, e->ActSetNormH));
        });
        EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
    });
    // The row as the editor wrote it: 480 is the daily norm of 8 hours in minutes, 0 is the first
    // norm kind, and 1 and 6 are a period of one month starting in June.
    EXPECT_EQ(rows(QStringLiteral("SELECT Alates, Koormus, NormPH, NormHLiik, YHPeriood, YHPAlgKuu, Tariif, ExtID, TooHLiik "
                                  "FROM TAB_Tooleping WHERE Tooline = %1")
                       .arg(t->GetID())),
              QStringList{QStringLiteral("2012-06-15|1.0000|480|0|1|6|5.2500|L-7|4")});
}

TEST_F(PeopleEditors, FixedMonthNormsAreSetInOpenMonthsOfAStoredContract)
{
    const Ref<IBOTooline> t = tooline(QStringLiteral("fix"));
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("fix"));
    const Ref<IBOAmet> am = amet(QStringLiteral("fix"));
    // Stores a contract with a fixed month norm of 9600 minutes, which the editor shows as 160:00.
    // The contracts are saved beforehand because month norms can be set on stored ones only.
    const auto fix = [&](TDateTime alates) {
        Ref<IBOTooleping> l = leping(t.get(), a.get(), am.get(), alates);
        l->SetNormHLiik(nhlFixKuu);
        l->SetNormpaevaH(9600);
        l->Save();
        return OPFService->Get<IBOTooleping>(l->GetID());
    };
    const Ref<IBOTooleping> marts = fix(d(2010, 3, 1));   // March two years before the window's today
    const Ref<IBOTooleping> nov = fix(d(2009, 11, 1));
    exec(QStringLiteral("INSERT INTO TAB_TLTunnuseLiik (UID, Nimi) VALUES (GEN_ID(GEN_TAB_TLTunnuseLiik, 1), 'Öötöö')"));
    // March 2010 is the first open month.
    exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) VALUES (201002, 2010, 2, 'T', 480, 180)"));
    exec(QStringLiteral("INSERT INTO TAB_KuuCalcParams (UID, Aasta, Kuu, Lukus, NormMin, PyhaLyh) VALUES (201003, 2010, 3, 'F', 480, 180)"));
    // A norm of its own for a month that lies in the locked time: 7000 minutes are 116 hours and
    // 40 minutes. It must be shown and must still be there after the attempt to remove it.
    exec(QStringLiteral("INSERT INTO TAB_TLKuuNormH (UID, Tooleping, Aasta, Kuu, NormH) VALUES (GEN_ID(GEN_TAB_TLKuuNormH, 1), %1, "
                        "2009, 12, 7000)")
             .arg(nov->GetID()));
    dataManager().RefreshBOCache(ICalcParameter::iid());
    t->Refresh();
    // Gives an empty string when the month has no row, which is how a month following the
    // contract's own norm is stored.
    const auto norm = [&](IBOTooleping* l, int aasta, int kuu) {
        return scalar(QStringLiteral("SELECT NormH FROM TAB_TLKuuNormH WHERE Tooleping = %1 AND Aasta = %2 AND Kuu = %3")
                          .arg(l->GetID())
                          .arg(aasta)
                          .arg(kuu));
    };
    // Looks a month up by year and number instead of by position, since the rows run from the
    // latest backwards and the number of years depends on the contract's start. Null means the
    // page has no such month.
    const auto month = [](TFToolepingEWnd* e, int aasta, int kuu) -> QTreeWidgetItem* {
        for (int y = 0; y < e->VTNormH->topLevelItemCount(); ++y)
            for (int m = 0; m < e->VTNormH->topLevelItem(y)->childCount(); ++m)
                if (QTreeWidgetItem* it = e->VTNormH->topLevelItem(y)->child(m);
                    TFToolepingEWnd::RowYear(it) == aasta && TFToolepingEWnd::RowMonth(it) == kuu)
                    return it;
        return nullptr;
    };
    // Opens the version for a correction on the norm page.
    const auto correct = [&](TFTootajaLepsWnd* card, IBOTooleping* l, std::function<void(TFBaseEditBODlgWnd*, TFToolepingEWnd*)> step) {
        select(card, l->GetID());
        whenModal<TFDlgConfirmTLEditModeWnd>(card, [](TFDlgConfirmTLEditModeWnd* mode) {
            mode->RBParandaViga->setChecked(true);
            pressOk(mode);
        });
        whenEditor<TFToolepingEWnd>(card, [step](TFBaseEditBODlgWnd* dlg, TFToolepingEWnd* e) {
            EXPECT_EQ(e->SENorm->Hours()->value(), 160);
            EXPECT_EQ(e->SENorm->Hours()->maximum(), 199);
            ASSERT_TRUE(e->PCTLLisaInf->isTabVisible(TFToolepingEWnd::lhNormtunnid));
            // Ctrl+3 opens the norm page.
            QTest::keyClick(e->CBNHLiik, Qt::Key_3, Qt::ControlModifier);
            ASSERT_EQ(e->PCTLLisaInf->currentIndex(), int(TFToolepingEWnd::lhNormtunnid));
            step(dlg, e);
        });
        EXPECT_TRUE(fire(card, card->ActListChildOps().value(1)));
    };
    onCard(t.get(), [&](TFBaseEditBODlgWnd*, TFTootajaLepsWnd* card) {
        correct(card, marts.get(), [&](TFBaseEditBODlgWnd* dlg, TFToolepingEWnd* e) {
            // From March 2010 to the window's today in June 2012: three years, the oldest with ten months.
            ASSERT_EQ(e->VTNormH->topLevelItemCount(), 3);
            EXPECT_EQ(e->VTNormH->topLevelItem(0)->text(0), QStringLiteral("2012"));
            EXPECT_TRUE(e->VTNormH->topLevelItem(0)->isExpanded());
            EXPECT_EQ(e->VTNormH->topLevelItem(0)->childCount(), 12);
            // The oldest year stops at the contract's first month: December down to March makes
            // ten rows, so child 9 is March.
            EXPECT_EQ(e->VTNormH->topLevelItem(2)->childCount(), 10);
            EXPECT_EQ(e->VTNormH->topLevelItem(2)->child(9)->text(0), QStringLiteral("märts"));
            EXPECT_EQ(e->VTNormH->currentItem(), month(e, 2012, 6));
            EXPECT_EQ(month(e, 2012, 6)->text(1), QStringLiteral("160:00"));  // the contract's own, worked out
            EXPECT_FALSE(month(e, 2012, 6)->font(1).bold());
            EXPECT_TRUE(e->LabNormHInfo->isVisible());

            // May 2011 gets 150 hours at once, shown bold; back to the contract's norm again.
            e->VTNormH->expandAll();
            e->VTNormH->setCurrentItem(month(e, 2011, 5));
            ASSERT_TRUE(actionEnabled(e, e->ActSetNormH));
            // May 2011 still follows the contract's norm, so there is nothing to set back yet. The
            // action comes on once the month has a norm of its own.
            EXPECT_FALSE(actionEnabled(e, e->ActDefNormH));
            whenModal<TFDlgAskHourAndMinWnd>(e, [](TFDlgAskHourAndMinWnd* ask) {
                EXPECT_EQ(ask->LabInfo()->text(), QStringLiteral("Kuu Normtunnid"));
                ask->SEHours()->setValue(150);
                pressOk(ask);
            });
            EXPECT_TRUE(fire(e, e->ActSetNormH));
            // Read from the table while the editor is still open, so the norm was written by the
            // action itself and not by saving the contract. The 150 hours are stored as 9000
            // minutes.
            EXPECT_EQ(norm(marts.get(), 2011, 5), QStringLiteral("9000"));
            EXPECT_EQ(month(e, 2011, 5)->text(1), QStringLiteral("150:00"));
            EXPECT_TRUE(month(e, 2011, 5)->font(1).bold());
            dlg->resize(520, 560);
            saveWindowShot(dlg, QStringLiteral("ToolepingEWndNormtunnid"));
            ASSERT_TRUE(actionEnabled(e, e->ActDefNormH));
            boxes.answers = {TMsgAnswer::Yes};
            EXPECT_TRUE(fire(e, e->ActDefNormH));
            EXPECT_EQ(boxes.texts.value(0), t->GetTaisNimi().prepend(QStringLiteral("Kas soovid töötaja "))
                                                + QStringLiteral(" kuu 2011 mai normtundideks määrata töölepingus "
                                                                 "vaikimisi ettenäthtud 160:00?"));
            // Going back to the default removes the row instead of storing 9600 in it. The month
            // then follows the contract's norm again, which is why it is no longer bold.
            EXPECT_EQ(norm(marts.get(), 2011, 5), QString());
            EXPECT_EQ(month(e, 2011, 5)->text(1), QStringLiteral("160:00"));
            EXPECT_FALSE(month(e, 2011, 5)->font(1).bold());

            // A feature once; the same one again is refused.
            const auto pickFeature = [e] {
                whenModal<TFDlgSelFromFilterListWnd>(e, [](TFDlgSelFromFilterListWnd* pick) {
                    pick->ListWnd()->SetFilterText(QStringLiteral("Öö"));
                    pressOk(pick);
                });
                e->PCTLLisaInf->setCurrentIndex(TFToolepingEWnd::lhTunnused);
                ASSERT_TRUE(actionEnabled(e, e->ActAddTunnus));
                EXPECT_TRUE(fire(e, e->ActAddTunnus));
            };
            boxes.texts.clear();
            // The same choice twice: the first adds the tag, the second must bring the message
            // that it is already listed and leave the list with one entry.
            pickFeature();
            pickFeature();
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Tunnus \"Öötöö\" on juba nimekirjas!")});
            ASSERT_EQ(e->VTTunnused->topLevelItemCount(), 1);
            EXPECT_EQ(e->VTTunnused->topLevelItem(0)->text(0), QStringLiteral("Öötöö"));
            saveWindowShot(dlg, QStringLiteral("ToolepingEWndTunnused"));
            EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));
            EXPECT_FALSE(dlg->isVisible());
        });

        // Months before the first open month keep their norms.
        boxes.texts.clear();
        boxes.helpContexts.clear();
        correct(card, nov.get(), [&](TFBaseEditBODlgWnd*, TFToolepingEWnd* e) {
            // From November 2009 to the fixed today in June 2012 the page covers four years,
            // though all of 2009 is locked. Locked months are shown and can be selected.
            ASSERT_EQ(e->VTNormH->topLevelItemCount(), 4);
            e->VTNormH->expandAll();
            ASSERT_TRUE(month(e, 2009, 12));
            EXPECT_EQ(month(e, 2009, 12)->text(1), QStringLiteral("116:40"));
            EXPECT_TRUE(month(e, 2009, 12)->font(1).bold());
            e->VTNormH->setCurrentItem(month(e, 2009, 11));
            // The action stays enabled in a locked month, so the refusal and its message come from
            // the handler when it runs.
            ASSERT_TRUE(actionEnabled(e, e->ActSetNormH));
            EXPECT_TRUE(fire(e, e->ActSetNormH));  // no duration is asked: a dialog would wait here
            e->VTNormH->setCurrentItem(month(e, 2009, 12));
            ASSERT_TRUE(actionEnabled(e, e->ActDefNormH));
            EXPECT_TRUE(fire(e, e->ActDefNormH));
        });
    });
    const QString lukus = QStringLiteral("Kõik kuud enne 2010 märtsi on lukustatud ja nende andmeid muuta ei saa.");
    // One lock message for each of the two attempts, setting a norm and removing one. The question
    // about the default norm does not appear, since the lock is checked before it.
    EXPECT_EQ(boxes.texts, (QStringList{lukus, lukus}));
    EXPECT_EQ(boxes.helpContexts.value(0), 1216);
    EXPECT_EQ(norm(nov.get(), 2009, 11), QString());
    EXPECT_EQ(norm(nov.get(), 2009, 12), QStringLiteral("7000"));
    // The tag, unlike the month norms, is written with the contract: it is looked up after the
    // editor was saved, and it is there once.
    EXPECT_EQ(column(QStringLiteral("SELECT L.Nimi FROM TAB_TLTunnused T JOIN TAB_TLTunnuseLiik L ON L.UID = T.Tunnus "
                                    "WHERE T.Tooleping = %1")
                         .arg(marts->GetID())),
              QStringList{QStringLiteral("Öötöö")});
}

// The edit dialog is never smaller than its editor and its buttons together: a tall editor is not cut.
TEST_F(PeopleEditors, TheEditDialogHoldsTheWholeEditorAboveItsButtons)
{
    // The dialog is built but not shown. The sizes compared are its minimum sizes, which have to
    // be right before any layout on the screen.
    TFBaseEditBODlgWnd dlg(dataWndClass<TFToolepingEWnd>(IBOTooleping::iid()));
    EXPECT_GE(dlg.minimumHeight(), dlg.Editor()->minimumHeight() + dlg.ButtonPanel()->minimumSizeHint().height());
    EXPECT_GE(dlg.minimumWidth(), dlg.Editor()->minimumWidth());
}

// --- the collect dialog's snapshot

TEST_F(PeopleEditors, ACollectDialogCancelledAfterARefusedOkPutsTheValuesBack)
{
    // A new object that is not saved. The dialog collects values into it, and the host function
    // passed below decides whether they are accepted.
    const Ref<IBOAmet> uus = OPFService->CreateNew<IBOAmet>();
    uus->SetName(QStringLiteral("Enne"));
    bool ran = false;
    whenEditor<TFRegisterExtWnd>(&context, [&](TFBaseEditBODlgWnd* dlg, TFRegisterExtWnd* e) {
        ran = true;
        EXPECT_EQ(e->ENimi->text(), QStringLiteral("Enne"));
        e->ENimi->setText(QStringLiteral("Pärast"));
        e->EKood->setText(QStringLiteral("P"));
        EXPECT_TRUE(fire(dlg, dlg->ActBtnSave()));  // refused by the host
        EXPECT_TRUE(dlg->isVisible());
        // The values are put into the object before the host is asked, so after a refusal the
        // object already holds the new name. This is why cancelling has to put the old ones back.
        EXPECT_EQ(uus->GetName(), QStringLiteral("Pärast"));
        dlg->BtnClose()->click();
    });
    const bool kogutud =
        CollectDataDlg(Ref<IBOBase>(uus.get()), dataWndClass<TFRegisterExtWnd>(IBOAmet::iid()), {},
                       [](TFBaseDataWnd*, IBOBase*, QString& error, bool& accept) {
                           error = QStringLiteral("Ei sobi");
                           // The error text is what the user sees, and accept is what keeps the
                           // dialog open.
                           accept = false;
                       });
    ASSERT_TRUE(ran);
    EXPECT_FALSE(kogutud);
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Ei sobi")});
    // The name returns to what it was when the dialog opened, not to an empty one. The code, empty
    // at that time, is empty again, and the object still counts as new.
    EXPECT_EQ(uus->GetName(), QStringLiteral("Enne"));
    EXPECT_EQ(uus->GetExternalID(), QString());
    EXPECT_EQ(uus->GetState(), boNew);
}

}  // namespace
