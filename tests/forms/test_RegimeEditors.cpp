// The regime, regime-day and typical-day editors through their launchers, as the register menu opens them:
// days added, moved and edited in the regime until it is saved, the day types' tabs, the refused saves, the
// preview's month, and a typical day with its extra pays; what reaches the database is read back by SQL.

#include "domain/BORegistrid.h"
#include "domain/BOSysUserIntf.h"
#include "domain/BOVahetus.h"
#include "domain/RunGlobals.h"
#include "domain/cEVDateServ.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseBOChildListWnd.h"
#include "forms/widgets/DateEdit.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/editors/FLisatasu.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/editors/FTyypGrPaevEx.h"
#include "forms/editors/FTyypgraafik.h"
#include "forms/editors/FTegevus.h"
#include "forms/editors/FTyyppaev.h"
#include "forms/editors/FVahetuseTegevused.h"
#include "forms/widgets/GraafikuEelvaade.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "schedule/BOGraafikuKoostamine.h"
#include "schedule/BOTyypGr.h"
#include "schedule/BOTyypPaev.h"

#include "FormsTestSupport.h"
#include "support/SettingsDbTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

// Runs the step on the edit dialog of the editor class that some call is about to open; a dialog the step
// leaves open is cancelled.
template <class Editor>
void whenEditor(QObject* context, std::function<void(TFBaseEditBODlgWnd*, Editor*)> step)
{
    // The zero timer fires inside the event loop of the dialog being waited for, so whenEditor has
    // to be called before the action that opens it. What a step captures by reference must live
    // until that dialog is closed.
    QTimer::singleShot(0, context, [context, step = std::move(step)] {
        // With no modal window open yet the cast gives null, which leads to another try below.
        auto* dlg = qobject_cast<TFBaseEditBODlgWnd*>(QApplication::activeModalWidget());
        // Dialogs stack up here: a day dialog opens over the regime's dialog, and both are
        // TFBaseEditBODlgWnd. The class of the inner editor tells whether the awaited one is on
        // top.
        if (Editor* editor = dlg ? qobject_cast<Editor*>(dlg->Editor()) : nullptr) {
            // The step is copied into this lambda, because the timer's own lambda may be gone by
            // the time the dialog is shown.
            wextest::whenShown(dlg, [dlg, editor, step] {
                step(dlg, editor);
                // A step that saved successfully has already hidden the dialog. One that only
                // looked, or whose save was refused, leaves it visible.
                if (dlg->isVisible())
                    dlg->BtnClose()->click();
            });
        } else {
            // Tries again on the next turn of the event loop until the editor appears. Qt drops
            // the timer when the context is destroyed, which ends the waiting too.
            whenEditor<Editor>(context, step);
        }
    });
}

// The rows of a view as "cell|cell|...".
QStringList shown(QAbstractItemView* view)
{
    // The texts come from the model, not from the painted view, so formatting done by a delegate
    // does not show: the minutes of an extra pay read 90 here although the user sees 01:30.
    QStringList texts;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model->columnCount(); ++col)
            cells << model->index(row, col).data().toString();
        // An empty cell keeps its separator, so a free day without a length reads "2|-- Vaba paev
        // --|".
        texts << cells.join(u'|');
    }
    return texts;
}

// The three shifts are stored once for the suite and shared by its tests, while regimes and
// typical days are wiped before each test. A test may therefore count on the shifts' ids, and on
// finding no regime but those it makes itself.
class RegimeEditors : public wextest::SettingsDbTest {
public:
    // GoogleTest calls this once for each suite that uses the fixture, so the derived typical-day
    // suite gets its own three shifts. The base goes first, because saving a shift needs its
    // database.
    static void SetUpTestSuite()
    {
        SettingsDbTest::SetUpTestSuite();
        // The temporary reference holds the object until the end of the statement, by which time
        // the global has taken it over.
        WorkTimeCalendar = makeRef<TDBEVTooajaDateServise>().get();
        // Start and length are minutes: 6 * 60 = 360 is 06:00, and 480 more gives 14:00, hence the
        // text "Hommik (06:00..14:00)" in the lists.
        hommik = shift("Hommik", "HO", 6 * 60, 480);
        paev = shift("Päev", "PV", 8 * 60, 480);
        // The night shift crosses midnight: 1320 + 480 = 1800 minutes, which is 360 into the next
        // day, or 06:00. It is also the one shift of another kind than the default.
        ohtu = shift("Õhtu", "ÕÕ", 22 * 60, 480, vhlToovahetus);
    }
    static void TearDownTestSuite()
    {
        // The static references would otherwise outlive the suite's database, so they are released
        // before the base tears it down.
        hommik.reset();
        paev.reset();
        ohtu.reset();
        WorkTimeCalendar.reset();
        SettingsDbTest::TearDownTestSuite();
    }

protected:
    void SetUp() override
    {
        // Rows go from the children up: activities, then days, then regimes, and likewise extra
        // pays and activities before typical days. No row is left pointing at a deleted parent on
        // the way.
        exec(QStringLiteral("DELETE FROM TAB_TyypGrPaevaTood"));
        exec(QStringLiteral("DELETE FROM TAB_TyypGrPaev"));
        exec(QStringLiteral("DELETE FROM TAB_Tyypgraafik"));
        exec(QStringLiteral("DELETE FROM TAB_TyypPLTasud"));
        exec(QStringLiteral("DELETE FROM TAB_TyypPaevaTood"));
        exec(QStringLiteral("DELETE FROM TAB_TyypPaev"));
        // The deletes above went past the business objects, so the caches are read anew to forget
        // rows that are gone.
        refreshAllCaches();
        // A date in the middle of a month, so a preview that starts on the first can be told from
        // one that starts today.
        SetFormToday([] { return encodeDate(2010, 3, 17); });
    }
    void TearDown() override { SetFormToday({}); }

    // Stores a shift and returns it. It has to be saved here, because the tests compare its id
    // with the ids found in the day rows.
    static Ref<IBOVahetus> shift(const char* name, const char* mark, quint16 start, quint16 length, TBOID kind = vhlToopaev)
    {
        Ref<IBOVahetus> v = OPFService->CreateNew<IBOVahetus>();
        v->SetName(QString::fromUtf8(name));
        v->SetTahis(QString::fromUtf8(mark));
        v->SetLiik(OPFService->Get<IBOVahetuseLiik>(kind));
        v->SetAlgMinut(start);
        v->SetKestus(length);
        v->Save();
        return v;
    }
    // The id as text, since the SQL helpers return their rows as strings.
    static QString id(IBOBase* bo) { return QString::number(bo->GetID()); }
    // The stored days of the regime: number and the shift of each day type (E ... P, H), "-" for none.
    static QStringList storedDays(const QString& name)
    {
        // Reads the shift columns of Monday (E), Saturday (L) and holidays (H). A regime that does
        // not depend on the day type keeps its shift in the Monday column, so such a day comes
        // back as "1|id|-|-".
        return rows(QStringLiteral("SELECT D.Paev, COALESCE(D.Vahetus_E, '-'), COALESCE(D.Vahetus_L, '-'), COALESCE(D.Vahetus_H, '-') "
                                   "FROM TAB_TyypGrPaev D JOIN TAB_Tyypgraafik G ON G.UID = D.Graafik WHERE G.Nimi = '%1' "
                                   "ORDER BY D.Paev")
                        .arg(name));
    }
    // Triggers the action once its update handler has enabled it (fails when it stays disabled).
    static void run(TFBaseFormWnd* window, QAction* action)
    {
        // Triggering a disabled action does nothing and reports nothing, so the check comes first.
        // ASSERT leaves just this helper, which is why callers that expect a dialog also test
        // their own flag.
        ASSERT_TRUE(wextest::actionEnabled(window, action)) << action->objectName().toStdString();
        action->trigger();
    }
    static int regimeCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Tyypgraafik")).toInt(); }

    // Adds a day through the day dialog with the shift (none: a free day saved as it is).
    void addDay(TFTyypgraafikWnd* editor, IBOVahetus* vahetus, int expectedNumber)
    {
        // Captured by reference by the step below. That is sound because triggering the action
        // returns only after the day dialog has closed.
        bool ran = false;
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd* dlg, TFTyypGrPaevExWnd* day) {
            ran = true;
            // With two days in the list, for example, the dialog offers 3 and accepts nothing
            // higher.
            EXPECT_EQ(day->SEPaev->value(), expectedNumber);
            EXPECT_EQ(day->SEPaev->maximum(), expectedNumber);  // a new day goes at most one past the end
            EXPECT_FALSE(day->TabPaevad->isVisible());
            day->VahetusWnd()->DoSetVahetus(vahetus);
            dlg->ActBtnSave()->trigger();
            // A hidden dialog means the save was accepted. After a refusal it would still be open,
            // and whenEditor would cancel it.
            EXPECT_FALSE(dlg->isVisible());
        });
        run(editor, editor->ActAddDay);
        ASSERT_TRUE(ran);
    }
    // Opens the regimes register and runs the step on the editor of Add (add true) or of the first row.
    void withRegime(bool add, const std::function<void(TFBaseEditBODlgWnd*, TFTyypgraafikWnd*)>& step)
    {
        bool ran = false;
        // Two waits are nested: the outer one catches the register, and from inside it the inner
        // one is set up for the editor that the register opens.
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            whenEditor<TFTyypgraafikWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
                ran = true;
                step(dlg, editor);
            });
            // The action must be enabled for the trigger below to have an effect, so the states
            // are refreshed first.
            list->UpdateActions();
            list->Action(add ? QStringLiteral("ActDBAdd") : QStringLiteral("ActDBEdit"))->trigger();
            // Reached once the editor has closed. The launcher below is blocked until the register
            // closes as well.
            list->BtnClose()->click();
        });
        ShowReziimEditDlg();
        ASSERT_TRUE(ran);
    }

    // Empty until SetUpTestSuite fills them and emptied again by TearDownTestSuite, so they are
    // usable inside tests but not in static initialisers.
    static inline Ref<IBOVahetus> hommik, paev, ohtu;
    wextest::PrivateIni ini;
    // Collects the text of each message box and answers it from the queue in answers. A question
    // with nothing queued counts as answered No, which several tests rely on.
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("reziimid")};
    // Owner of the pending waits: a wait whose dialog never came ends with the fixture.
    QObject context;
};

TEST_F(RegimeEditors, ANewRegimeGetsThreeDaysTheThirdMovedToTheTopAndKeepsThatOrder)
{
    withRegime(true, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Reziim"));
        // A new regime starts with Monday to Friday ticked, indexes 0 to 4, and the weekend clear.
        for (int i = 0; i < 7; ++i)
            EXPECT_EQ(editor->ChBNadalapaevad[i]->isChecked(), i < 5) << i;
        EXPECT_FALSE(editor->ChBPyhad->isChecked());
        EXPECT_FALSE(editor->ChBSoltubPT->isChecked());
        EXPECT_FALSE(editor->PCRezVaated->isTabVisible(1));  // no days, no preview
        editor->ENimi->setText(QStringLiteral("Kolm vahetust"));
        addDay(editor, hommik.get(), 1);
        addDay(editor, paev.get(), 2);
        addDay(editor, ohtu.get(), 3);
        EXPECT_TRUE(editor->PCRezVaated->isTabVisible(1));
        // The columns are the day's number, its shift with the clock times, and the working time.
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Hommik (06:00..14:00)|08:00"), QStringLiteral("2|Päev (08:00..16:00)|08:00"),
                                                         QStringLiteral("3|Õhtu (22:00..06:00)|08:00")}));
        // The added day is the selected one: up twice makes it the first.
        EXPECT_EQ(editor->GetSelectedDay()->GetPaevaNr(), 3);
        // The selection travels with the moved day, so the second run takes the same day on from
        // place 2 to place 1. The others slide down in their old order: Hommik to 2, Päev to 3.
        run(editor, editor->ActDayMoveUp);
        run(editor, editor->ActDayMoveUp);
        EXPECT_FALSE(wextest::actionEnabled(editor, editor->ActDayMoveUp));  // at the top already
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Õhtu (22:00..06:00)|08:00"), QStringLiteral("2|Hommik (06:00..14:00)|08:00"),
                                                         QStringLiteral("3|Päev (08:00..16:00)|08:00")}));
        wextest::saveWindowShot(dlg, QStringLiteral("TyypgraafikWnd"));
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    // The order is read from the database after the dialog closed, which shows that the numbers
    // given by the moves were stored and not the order of adding.
    EXPECT_EQ(storedDays(QStringLiteral("Kolm vahetust")),
              (QStringList{QStringLiteral("1|") + id(ohtu.get()) + QStringLiteral("|-|-"),
                           QStringLiteral("2|") + id(hommik.get()) + QStringLiteral("|-|-"),
                           QStringLiteral("3|") + id(paev.get()) + QStringLiteral("|-|-")}));
    // The flags are stored as T and F. They repeat the untouched defaults: five working days, no
    // weekend, no holidays, and no dependence on the day type.
    EXPECT_EQ(rows(QStringLiteral("SELECT E, T, K, N, R, L, P, Pyhadel, PaevaVah FROM TAB_Tyypgraafik")),
              QStringList{QStringLiteral("T|T|T|T|T|F|F|F|F")});

    // Reopened: the days in the stored order; moving the last one down and the first one up changes nothing.
    refreshAllCaches();
    // The table holds this one regime, so the register's first row is the right one.
    withRegime(false, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        EXPECT_EQ(editor->ENimi->text(), QStringLiteral("Kolm vahetust"));
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Õhtu (22:00..06:00)|08:00"), QStringLiteral("2|Hommik (06:00..14:00)|08:00"),
                                                         QStringLiteral("3|Päev (08:00..16:00)|08:00")}));
        EXPECT_EQ(editor->GetSelectedDay()->GetPaevaNr(), 1);
        EXPECT_FALSE(wextest::actionEnabled(editor, editor->ActDayMoveUp));
        // The second day moved down swaps with the third, and goes no further.
        editor->VTGraafik->setCurrentIndex(editor->VTGraafik->model()->index(1, 0));
        run(editor, editor->ActDayMoveDown);
        // The selection follows the day down as well: place 2 became place 3, the last, and the
        // action is therefore disabled.
        EXPECT_EQ(editor->GetSelectedDay()->GetPaevaNr(), 3);
        EXPECT_FALSE(wextest::actionEnabled(editor, editor->ActDayMoveDown));
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Õhtu (22:00..06:00)|08:00"), QStringLiteral("2|Päev (08:00..16:00)|08:00"),
                                                         QStringLiteral("3|Hommik (06:00..14:00)|08:00")}));
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    EXPECT_EQ(storedDays(QStringLiteral("Kolm vahetust")),
              (QStringList{QStringLiteral("1|") + id(ohtu.get()) + QStringLiteral("|-|-"),
                           QStringLiteral("2|") + id(paev.get()) + QStringLiteral("|-|-"),
                           QStringLiteral("3|") + id(hommik.get()) + QStringLiteral("|-|-")}));
}

// Each refused save names its first finding in the planner's words, focuses its field and writes nothing.
TEST_F(RegimeEditors, RefusedSavesSayWhyAndWriteNothing)
{
    // The row to clash with is written by SQL and takes its id from the table's generator, so it
    // cannot collide with an id given out later. It stays the only regime, which is why the count
    // below is 1 after each refused save.
    exec(QStringLiteral("INSERT INTO TAB_Tyypgraafik (UID, Nimi, E) VALUES (GEN_ID(GEN_TAB_Tyypgraafik, 1), 'Olemas', 'T')"));
    refreshAllCaches();
    const QString noWeekdays =
        QStringLiteral("Palun määra millistel nädalapäevadel antud graafiku järgi tööl käiakse (tee linnukesed vastavate "
                       "nädalapäevade juurde).");
    withRegime(true, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        // One refused save: what to change first, the message expected, and the widget that should
        // then have the focus.
        struct Case {
            const char* step;
            std::function<void()> change;
            QString message;
            QWidget* focus;
        };
        // The cases run in this order in one open dialog, and each builds on what the former left
        // behind. The first two also have no days, yet just the name is reported, so the name is
        // checked before the days.
        const Case cases[] = {
            {"no name", [] {}, QStringLiteral("Tüüpgraafikule peab olema antud nimi! Palun sisesta see väljale \"Nimi\"."), editor->ENimi},
            {"blanks", [&] { editor->ENimi->setText(QStringLiteral("   ")); },
             QStringLiteral("Tüüpgraafikule peab olema antud nimi! Palun sisesta see väljale \"Nimi\"."), editor->ENimi},
            {"no days", [&] { editor->ENimi->setText(QStringLiteral("Uus")); },
             QStringLiteral("Tüüpgraafikule peab olema sisestatud vähemalt üks tööpäev. Tööpäeva lisamiseks tee parem hiireklõps "
                            "akna allosas oleval nimekirjal ja vali \"Lisa päev\"."),
             editor->VTGraafik},
            {"name used",
             [&] {
                 // Added while weekdays are still ticked, because the next case shows that the
                 // action is disabled without them. It also settles the missing-day rule, which
                 // leaves the name as the finding.
                 addDay(editor, paev.get(), 1);
                 // Differs from the stored "Olemas" in its first letter's case, so the comparison
                 // of names has to ignore case.
                 editor->ENimi->setText(QStringLiteral("olemas"));
             },
             QStringLiteral("Sellise nimega (\"olemas\") graafik on juba olemas. Palun muuda nime nii et see oleks unikaalne (nt "
                            "lisa nime kirjeldusse vahetuse alguse ja lõpu kellaaeg)."),
             editor->ENimi},
            {"no weekday",
             [&] {
                 // A free name and the day from the case before satisfy the earlier rules, so the
                 // missing weekdays are what the save stumbles on.
                 editor->ENimi->setText(QStringLiteral("Uus"));
                 for (QCheckBox* box : editor->ChBNadalapaevad)
                     box->setChecked(false);
                 // Without a working weekday no day can be added.
                 EXPECT_FALSE(wextest::actionEnabled(editor, editor->ActAddDay));
                 EXPECT_FALSE(wextest::actionEnabled(editor, editor->ActAddVabaPaev));
             },
             noWeekdays, editor->ChBNadalapaevad[0]},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.step);
            c.change();
            // Cleared after the change and before the save, so the comparison below proves that
            // the save gave one message and no second one.
            boxes.texts.clear();
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            dlg->ActBtnSave()->trigger();
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(boxes.texts, QStringList{c.message});
            // Asks the dialog for its own focus child, which Qt keeps track of even when the
            // window is not the active one.
            EXPECT_EQ(dlg->focusWidget(), c.focus);
            EXPECT_EQ(regimeCount(), 1);
        }
        boxes.texts.clear();
    });
    // The step leaves the dialog open, so it is cancelled on the way out. The day added in the
    // fourth case must vanish with the regime it belonged to.
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_Tyypgraafik")), QStringList{QStringLiteral("Olemas")});
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypGrPaev")), QStringLiteral("0"));
}

// Holidays worked: the shift that falls on one cannot be dropped.
TEST_F(RegimeEditors, WorkingOnHolidaysDisablesDroppingTheirShift)
{
    // The box is free at first because a new regime does not work on holidays. The dialog is left
    // open and so cancelled, and nothing is stored.
    withRegime(true, [&](TFBaseEditBODlgWnd*, TFTyypgraafikWnd* editor) {
        EXPECT_TRUE(editor->ChBSkipPyhaVahetus->isEnabled());
        editor->ChBPyhad->setChecked(true);
        EXPECT_FALSE(editor->ChBSkipPyhaVahetus->isEnabled());
        editor->ChBPyhad->setChecked(false);
        EXPECT_TRUE(editor->ChBSkipPyhaVahetus->isEnabled());
    });
}

// A regime by day type that works on Mondays, Saturdays and holidays: the day editor offers those three tabs,
// each keeps its own shift while the others are edited, and Ctrl+2 goes to the second tab shown.
TEST_F(RegimeEditors, DayTypesGetATabEachThatKeepsItsOwnShift)
{
    withRegime(true, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        editor->ENimi->setText(QStringLiteral("Nädalapäeviti"));
        // Index 0 is Monday and 5 is Saturday; the other five days are cleared.
        for (int i = 0; i < 7; ++i)
            editor->ChBNadalapaevad[i]->setChecked(i == 0 || i == 5);
        editor->ChBPyhad->setChecked(true);
        // Unlike setChecked, click() also emits clicked, as a user's own click does.
        editor->ChBSoltubPT->click();
        bool ran = false;
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd* dayDlg, TFTyypGrPaevExWnd* day) {
            ran = true;
            ASSERT_TRUE(day->TabPaevad->isVisible());
            QStringList tabs;
            // Pairs each caption with the day type behind the tab. The two numberings differ: tab
            // 1 stands for day type 5 and tab 2 for day type 7.
            for (int i = 0; i < day->TabPaevad->count(); ++i)
                tabs << day->TabPaevad->tabText(i) + u'=' + QString::number(day->TabIndexToPaevatyyp(i));
            EXPECT_EQ(tabs, (QStringList{QStringLiteral("E=0"), QStringLiteral("L=5"), QStringLiteral("Püha=7")}));
            EXPECT_EQ(day->TabPaevad->tabToolTip(1), QStringLiteral("Laupäeviti"));
            EXPECT_EQ(day->TabPaevad->currentIndex(), 0);
            day->VahetusWnd()->DoSetVahetus(hommik.get());
            // The key goes to the number field, so the shortcut has to work while another control
            // is being edited. It counts the tabs shown: 2 means Saturday here, not the second
            // weekday.
            QTest::keyClick(day->SEPaev, Qt::Key_2, Qt::ControlModifier);
            EXPECT_EQ(day->TabPaevad->currentIndex(), 1);
            // The shift just set for Monday must not show up on Saturday's tab.
            EXPECT_FALSE(day->VahetusWnd()->GetVahetus());
            day->VahetusWnd()->DoSetVahetus(paev.get());
            day->TabPaevad->setCurrentIndex(2);
            day->VahetusWnd()->DoSetVahetus(ohtu.get());
            // Going back over the tabs checks that leaving a tab kept its shift and that coming
            // back loads it again.
            day->TabPaevad->setCurrentIndex(0);
            EXPECT_EQ(day->VahetusWnd()->GetVahetus().get(), hommik.get());
            day->TabPaevad->setCurrentIndex(1);
            EXPECT_EQ(day->VahetusWnd()->GetVahetus().get(), paev.get());
            wextest::saveWindowShot(dayDlg, QStringLiteral("TyypGrPaevExWnd_DayTypes"));
            dayDlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dayDlg->isVisible());
        });
        run(editor, editor->ActAddDay);
        ASSERT_TRUE(ran);
        // With shifts that depend on the day type the row lists their short marks in place of
        // names and times, and the column for the working time stays empty.
        EXPECT_EQ(shown(editor->VTGraafik), QStringList{QStringLiteral("1|E: HO; L: PV; Püha: ÕÕ; |")});
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    // This time all three shift columns are filled, each with the shift of its own day type.
    EXPECT_EQ(storedDays(QStringLiteral("Nädalapäeviti")),
              QStringList{QStringLiteral("1|%1|%2|%3").arg(id(hommik.get()), id(paev.get()), id(ohtu.get()))});
    // Monday and Saturday are on, and so are work on holidays and the dependence on the day type.
    // P is Sunday's flag and stays F although holidays are worked.
    EXPECT_EQ(rows(QStringLiteral("SELECT E, T, L, P, Pyhadel, PaevaVah FROM TAB_Tyypgraafik")), QStringList{QStringLiteral("T|F|T|F|T|T")});

    // Reopened, the stored day shows each day type's shift on its tab.
    refreshAllCaches();
    withRegime(false, [&](TFBaseEditBODlgWnd*, TFTyypgraafikWnd* editor) {
        EXPECT_TRUE(editor->ChBSoltubPT->isChecked());
        bool ran = false;
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd*, TFTyypGrPaevExWnd* day) {
            ran = true;
            ASSERT_EQ(day->TabPaevad->count(), 3);
            QStringList shifts;
            for (int i = 0; i < 3; ++i) {
                // The tabs share one shift page, so the tab has to be made current before its
                // shift can be read.
                day->TabPaevad->setCurrentIndex(i);
                shifts << day->VahetusWnd()->GetVahetus()->GetName();
            }
            EXPECT_EQ(shifts, (QStringList{QStringLiteral("Hommik"), QStringLiteral("Päev"), QStringLiteral("Õhtu")}));
        });
        // A reopened regime has its first day selected, so the action needs no selection here. The
        // step leaves the day dialog open, and it is cancelled.
        run(editor, editor->ActEditDay);
        ASSERT_TRUE(ran);
    });
}

// Cancelling the edit of a day the regime has not stored yet leaves the day as it was: its shift and its place.
TEST_F(RegimeEditors, ACancelledEditOfANewDayKeepsTheDay)
{
    withRegime(true, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        editor->ENimi->setText(QStringLiteral("Tühistatud muutus"));
        addDay(editor, hommik.get(), 1);
        addDay(editor, paev.get(), 2);
        // Adding leaves the newest day selected, so the first is chosen explicitly.
        editor->VTGraafik->setCurrentIndex(editor->VTGraafik->model()->index(0, 0));
        bool ran = false;
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd* dayDlg, TFTyypGrPaevExWnd* day) {
            ran = true;
            EXPECT_EQ(day->SEPaev->maximum(), 2);  // a day of the list stays within it
            // Number and shift are both changed before the cancel, so both have to be given back.
            // Neither day has a database row yet, which means the former values cannot be read
            // back from there.
            day->SEPaev->setValue(2);
            day->VahetusWnd()->DoSetVahetus(ohtu.get());
            dayDlg->BtnClose()->click();
        });
        run(editor, editor->ActEditDay);
        ASSERT_TRUE(ran);
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Hommik (06:00..14:00)|08:00"), QStringLiteral("2|Päev (08:00..16:00)|08:00")}));
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    EXPECT_EQ(storedDays(QStringLiteral("Tühistatud muutus")),
              (QStringList{QStringLiteral("1|") + id(hommik.get()) + QStringLiteral("|-|-"),
                           QStringLiteral("2|") + id(paev.get()) + QStringLiteral("|-|-")}));
}

// A stored day changed since the regime was read keeps that change when a later dialog on it is cancelled:
// its shift and its activities (stored once, not twice).
TEST_F(RegimeEditors, ACancelledEditOfAChangedStoredDayKeepsTheEarlierChange)
{
    {
        // The regime is built through the business objects, so its day and activities are stored
        // the way the program stores them. The inner block lets go of the local references before
        // the caches are refreshed.
        const Ref<IBOTyypgraafik> g = OPFService->CreateNew<IBOTyypgraafik>();
        g->SetName(QStringLiteral("Tegevustega"));
        g->SetMonday(true);
        const Ref<IBOTyypgraafikuPaev> p = OPFService->CreateNew<IBOTyypgraafikuPaev>();
        // The day is told its regime and then put into the regime's list of days.
        p->SetGraafik(g);
        p->GetEsmaspaev()->SetVahetus(hommik);
        g->GetTyypPaevad()->LisaPaev(p);
        const Ref<ITegevusteList> tood = p->GetEsmaspaev()->GetTegevused();
        // Two activities of 30 minutes, starting at minutes 60 and 180. The different starts show
        // later which one survived.
        for (int alg : {60, 180}) {
            const Ref<IBOTegevuseKestus> t = tood->LooUusTegevuseObj();
            t->SetTooliik(OPFService->Get<IBOTooLiik>(tlkTooluus));
            t->SetAlgIntervall(alg);
            t->SetKestus(30);
            tood->LisaTegevus(t);
        }
        // Saving the regime stores its day and the day's activities too; the count of 2 below
        // depends on it.
        g->Save();
    }
    refreshAllCaches();
    const auto activities = [] { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypGrPaevaTood")); };
    ASSERT_EQ(activities(), QStringLiteral("2"));
    withRegime(false, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        // First an accepted change: one activity fewer.
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd* dayDlg, TFTyypGrPaevExWnd* day) {
            // The activities are reached through the object the shift page is editing, so the
            // removal works on the open dialog's data just as the user's own would.
            const Ref<ITegevusteList> tood = supports<IVahetusToodega>(day->VahetusWnd()->GetCurrentBO())->GetTegevused();
            // Removes the activity at minute 60, so the one at minute 180 remains.
            tood->KustutaTegevus(tood->GetTegevus(0).get());
            dayDlg->ActBtnSave()->trigger();
        });
        run(editor, editor->ActEditDay);
        // Then a cancelled one that changes the shift and drops the other activity too.
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd* dayDlg, TFTyypGrPaevExWnd* day) {
            const Ref<ITegevusteList> tood = supports<IVahetusToodega>(day->VahetusWnd()->GetCurrentBO())->GetTegevused();
            // The second dialog has to start from the accepted change, one activity, and not from
            // the two that are still stored.
            EXPECT_EQ(tood->GetCount(), 1);
            tood->KustutaTegevus(tood->GetTegevus(0).get());
            day->VahetusWnd()->DoSetVahetus(paev.get());
            dayDlg->BtnClose()->click();
        });
        run(editor, editor->ActEditDay);
        // The cancel gave back the shift and the remaining activity. The working time shows it:
        // 480 minutes less one activity of 30 is 450, or 07:30; with both gone it would read
        // 08:00.
        EXPECT_EQ(shown(editor->VTGraafik), QStringList{QStringLiteral("1|Hommik (06:00..14:00)|07:30")});
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    EXPECT_EQ(storedDays(QStringLiteral("Tegevustega")), QStringList{QStringLiteral("1|") + id(hommik.get()) + QStringLiteral("|-|-")});
    // One row means the activity was neither lost nor stored twice. E marks it as belonging to the
    // Monday day type.
    EXPECT_EQ(rows(QStringLiteral("SELECT AlgMin, Kestus, VahPaev FROM TAB_TyypGrPaevaTood")), QStringList{QStringLiteral("180|30|E")});
}

// A free day, a clone and a deleted day; an edit that changes a stored day's number moves it.
TEST_F(RegimeEditors, FreeCloneDeleteAndRenumberedEdit)
{
    withRegime(true, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        editor->ENimi->setText(QStringLiteral("Segu"));
        addDay(editor, hommik.get(), 1);
        // A free day is added straight away without a dialog, so no wait is set up for one.
        run(editor, editor->ActAddVabaPaev);
        editor->VTGraafik->setCurrentIndex(editor->VTGraafik->model()->index(0, 0));
        // The copy goes to the end of the list as day 3, not next to the day it was made from.
        run(editor, editor->ActDayClone);
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Hommik (06:00..14:00)|08:00"), QStringLiteral("2|-- Vaba paev --|"),
                                                         QStringLiteral("3|Hommik (06:00..14:00)|08:00")}));
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    refreshAllCaches();
    withRegime(false, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        // The stored second day (free) becomes the third through its number.
        editor->VTGraafik->setCurrentIndex(editor->VTGraafik->model()->index(1, 0));
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd* dayDlg, TFTyypGrPaevExWnd* day) {
            EXPECT_EQ(day->SEPaev->value(), 2);
            // Moving day 2 to place 3 pulls the former third day up to 2. The free day also gets a
            // shift, so it can be recognised at its new place.
            day->SEPaev->setValue(3);
            day->VahetusWnd()->DoSetVahetus(ohtu.get());
            wextest::saveWindowShot(dayDlg, QStringLiteral("TyypGrPaevExWnd"));
            dayDlg->ActBtnSave()->trigger();
        });
        run(editor, editor->ActEditDay);
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Hommik (06:00..14:00)|08:00"), QStringLiteral("2|Hommik (06:00..14:00)|08:00"),
                                                         QStringLiteral("3|Õhtu (22:00..06:00)|08:00")}));
        // Deleting the first asks, No keeps it, Yes removes it and the rest move up.
        editor->VTGraafik->setCurrentIndex(editor->VTGraafik->model()->index(0, 0));
        // No answer is queued yet, so the question counts as answered No and the three rows stay.
        run(editor, editor->ActDelDay);
        EXPECT_EQ(editor->VTGraafik->model()->rowCount(), 3);
        // The answer has to be queued before the action, because the question is asked while the
        // action runs.
        boxes.answers.push_back(TMsgAnswer::Yes);
        run(editor, editor->ActDelDay);
        // The question has been asked twice by now; this looks at the first. The day is named by
        // its number and shift.
        EXPECT_EQ(boxes.texts.value(0), QStringLiteral("Kas tõesti soovid graafiku päeva \"1 päev: Hommik (06:00..14:00)\" kustutada?"));
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Hommik (06:00..14:00)|08:00"), QStringLiteral("2|Õhtu (22:00..06:00)|08:00")}));
        // A cancelled change of a stored day gives up the change but keeps the place the deletion gave it.
        editor->VTGraafik->setCurrentIndex(editor->VTGraafik->model()->index(1, 0));
        whenEditor<TFTyypGrPaevExWnd>(&context, [&](TFBaseEditBODlgWnd* dayDlg, TFTyypGrPaevExWnd* day) {
            EXPECT_EQ(day->SEPaev->value(), 2);
            // The database still holds this day as a free one. After the cancel it must show Õhtu,
            // the shift accepted earlier in this session, and neither the stored state nor Päev.
            day->VahetusWnd()->DoSetVahetus(paev.get());
            dayDlg->BtnClose()->click();
        });
        run(editor, editor->ActEditDay);
        EXPECT_EQ(shown(editor->VTGraafik), (QStringList{QStringLiteral("1|Hommik (06:00..14:00)|08:00"), QStringLiteral("2|Õhtu (22:00..06:00)|08:00")}));
        // Earlier questions are dropped, so the failure text below would show just what the save
        // itself said.
        boxes.texts.clear();
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    // The deleted day's row is gone and the numbers have closed up, with no gap where it stood.
    EXPECT_EQ(storedDays(QStringLiteral("Segu")), (QStringList{QStringLiteral("1|") + id(hommik.get()) + QStringLiteral("|-|-"),
                                                              QStringLiteral("2|") + id(ohtu.get()) + QStringLiteral("|-|-")}));
}

// The preview opens on the month of today, from its first day and the cycle's first day; another start
// date and first day compose again over that date's month.
TEST_F(RegimeEditors, ThePreviewOpensOnTheCurrentMonth)
{
    withRegime(true, [&](TFBaseEditBODlgWnd* dlg, TFTyypgraafikWnd* editor) {
        editor->ENimi->setText(QStringLiteral("Eelvaade"));
        addDay(editor, hommik.get(), 1);
        addDay(editor, ohtu.get(), 2);
        // The free day completes a cycle of three days.
        run(editor, editor->ActAddVabaPaev);
        // Opening the page sets up the start date, the list of first days and the composed month
        // that are checked next.
        editor->PCRezVaated->setCurrentIndex(1);
        EXPECT_EQ(editor->GrEelvaade->Year(), 2010);
        EXPECT_EQ(editor->GrEelvaade->Month(), 3);
        EXPECT_EQ(editor->DEGrKuup->Date(), encodeDate(2010, 3, 1));
        EXPECT_EQ(editor->CBPaevad->count(), 3);
        // The list has one entry for each day of the cycle, so index 1 stands for day 2.
        EXPECT_EQ(editor->CBPaevad->itemText(1), QStringLiteral("2 päev: Õhtu (22:00..06:00)"));
        // The regime has not been saved at this point, so the preview works from the days in the
        // editor. If no schedule was made, the recorded messages say why.
        Ref<IBOGraafikuKoostamine> k = editor->PreviewSchedule();
        ASSERT_TRUE(k) << boxes.texts.join(u'|').toStdString();
        // Monday 1 March 2010 is the cycle's first day.
        EXPECT_EQ(k->GetKuupaev(encodeDate(2010, 3, 1))->GetTyypPaev()->GetPaevaNr(), 1);
        EXPECT_EQ(k->GetKuupaev(encodeDate(2010, 3, 2))->GetTyypPaev()->GetPaevaNr(), 2);
        // The schedule runs to the last day of the month, far beyond the three days of the cycle,
        // which therefore repeats.
        EXPECT_EQ(k->GetKuni(), encodeDate(2010, 3, 31));
        wextest::saveWindowShot(dlg, QStringLiteral("TyypgraafikWnd_Eelvaade"));

        // Chooses day 2 as the cycle's first day and then gives a start date in another month. The
        // calendar has to follow to August 2005.
        editor->CBPaevad->setCurrentIndex(1);
        ASSERT_TRUE(editor->DEGrKuup->Accept(encodeDate(2005, 8, 10)));
        EXPECT_EQ(editor->GrEelvaade->Month(), 8);
        EXPECT_EQ(editor->GrEelvaade->Year(), 2005);
        k = editor->PreviewSchedule();
        // Nothing is composed before the start date, even for days of the month that is displayed.
        EXPECT_FALSE(k->GetKuupaev(encodeDate(2005, 8, 9)));
        // Wednesday 10 August starts with the second day: the night shift that runs into the 11th.
        EXPECT_EQ(k->GetKuupaev(encodeDate(2005, 8, 10))->GetTyypPaev()->GetPaevaNr(), 2);
        EXPECT_EQ(k->GetKuupaev(encodeDate(2005, 8, 11))->GetTyypPaev()->GetPaevaNr(), 3);
        // The calendar's callback is called directly. Day 3 is free, so the one item on the 11th
        // is the night shift begun on the 10th at 22:00. The 9th has none, and the callback must
        // write 0 over the earlier 1.
        int count = 0;
        editor->GrEelvaade->OnGetItemCount(encodeDate(2005, 8, 11), count);
        EXPECT_EQ(count, 1);
        editor->GrEelvaade->OnGetItemCount(encodeDate(2005, 8, 9), count);
        EXPECT_EQ(count, 0);
        wextest::saveWindowShot(dlg, QStringLiteral("TyypgraafikWnd_Eelvaade_2005"));
    });
    // The step ended with the dialog open, so it was cancelled; previewing alone must store no
    // regime.
    EXPECT_EQ(regimeCount(), 0);
}

// --- typical days

class TypicalDayEditors : public RegimeEditors {
protected:
    // Adds one typical day with two extra pays to the emptied tables. The ids are fixed, so the
    // rows can refer to each other and tests can fetch an extra pay by its id.
    void SetUp() override
    {
        // Goes first because it deletes the typical days' pays, which refer to the extra pays
        // deleted next.
        RegimeEditors::SetUp();
        exec(QStringLiteral("DELETE FROM TAB_Lisatasu"));
        exec(QStringLiteral("INSERT INTO TAB_Lisatasu (UID, Nimi, ExtID) VALUES (9101, 'Öölisa', 'ÖL')"));
        exec(QStringLiteral("INSERT INTO TAB_Lisatasu (UID, Nimi, ExtID) VALUES (9102, 'Ohtlikkus', 'OH')"));
        exec(QStringLiteral("INSERT INTO TAB_TyypPaev (UID, Nimi, Vahetus) VALUES (9201, 'Öövahetus', %1)").arg(id(ohtu.get())));
        // 12.5 is the amount and 90 the minutes. The second pay has another amount and no minutes,
        // so the two rows cannot be confused.
        exec(QStringLiteral("INSERT INTO TAB_TyypPLTasud (UID, TyypPaev, Lisatasu, Summa, TooAeg) VALUES (9301, 9201, 9101, 12.5, 90)"));
        exec(QStringLiteral("INSERT INTO TAB_TyypPLTasud (UID, TyypPaev, Lisatasu, Summa, TooAeg) VALUES (9302, 9201, 9102, 3, 0)"));
        // The base refreshed the caches before these rows were inserted, so it has to be done
        // again.
        refreshAllCaches();
        // Both rights, to see and to assign extra pays, are set anew for each test. A test that
        // takes one away does not affect the next.
        CurrentSysUser->SetLisatasuNagemine(true);
        CurrentSysUser->SetLisatasuMaaramine(true);
    }
    // Counts what is stored, as opposed to the editor's list, so a test can tell a pending change
    // from a saved one.
    static int extraPays() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPLTasud")).toInt(); }
    // The typical-day counterpart of withRegime, with the same nesting of waits.
    void withTypicalDay(bool add, const std::function<void(TFBaseEditBODlgWnd*, TFTyyppaevWnd*)>& step)
    {
        bool ran = false;
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            // The register must show exactly the day from SetUp, with the length of its shift. A
            // test that has renamed the day or added another therefore cannot call this helper
            // again.
            EXPECT_EQ(shown(list->VTList()), QStringList{QStringLiteral("Öövahetus|08:00")});
            whenEditor<TFTyyppaevWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFTyyppaevWnd* editor) {
                ran = true;
                step(dlg, editor);
            });
            list->UpdateActions();
            list->Action(add ? QStringLiteral("ActDBAdd") : QStringLiteral("ActDBEdit"))->trigger();
            list->BtnClose()->click();
        });
        ShowTyypPaevadEditDlg();
        ASSERT_TRUE(ran);
    }
};

TEST_F(TypicalDayEditors, ATypicalDayShowsItsExtraPaysCountWhileItsShiftIsShown)
{
    withTypicalDay(false, [&](TFBaseEditBODlgWnd* dlg, TFTyyppaevWnd* editor) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tüüppäev"));
        EXPECT_EQ(editor->NameEdit()->text(), QStringLiteral("Öövahetus"));
        EXPECT_EQ(editor->PCChilds->count(), 2);
        EXPECT_EQ(editor->PCChilds->tabText(0), QStringLiteral("Va&hetus"));  // "&Vahetus" is the shift field
        // The count appears while the shift page is in front and disappears once the extra-pay
        // page itself is shown, so the caption is read before and after the switch.
        EXPECT_EQ(editor->PCChilds->tabText(1), QStringLiteral("&Lisatasud (2)"));
        auto* vahetus = qobject_cast<TFVahetuseTegevusedWnd*>(editor->InnerEditor());
        ASSERT_TRUE(vahetus);
        EXPECT_EQ(vahetus->GetVahetus().get(), ohtu.get());
        wextest::saveWindowShot(dlg, QStringLiteral("TyyppaevWnd"));
        editor->PCChilds->setCurrentIndex(1);
        EXPECT_EQ(editor->PCChilds->tabText(1), QStringLiteral("&Lisatasud"));
        // Sorted before comparing, so the test does not depend on the order of the list.
        QStringList pays = shown(editor->LisatasudWnd->VTList());
        pays.sort();
        EXPECT_EQ(pays, (QStringList{QStringLiteral("Ohtlikkus|3|0"), QStringLiteral("Öölisa|12.5|90")}));
        // The minutes are shown in the user's time format.
        QAbstractItemDelegate* minutid = editor->LisatasudWnd->VTList()->itemDelegateForColumn(2);
        ASSERT_TRUE(minutid);
        // displayText belongs to QStyledItemDelegate and not to the base class the view returns,
        // hence the cast. 90 minutes come out as 01:30.
        EXPECT_EQ(static_cast<QStyledItemDelegate*>(minutid)->displayText(QStringLiteral("90"), QLocale()), QStringLiteral("01:30"));
        wextest::saveWindowShot(dlg, QStringLiteral("TyyppaevWnd_Lisatasud"));

        // Deleting asks; the day loses the pay only when saved.
        const QList<QAction*> actions = editor->LisatasudWnd->ActListChildOps();
        EXPECT_EQ(actions.value(0)->text(), QStringLiteral("Lisa"));
        editor->LisatasudWnd->VTList()->setCurrentIndex(editor->LisatasudWnd->VTList()->model()->index(0, 0));
        // Read before the deletion, while the row is still selected, because the question quotes
        // it.
        const QString deleted = editor->LisatasudWnd->GetSelectedBO()->Description();
        boxes.answers.push_back(TMsgAnswer::Yes);
        ASSERT_TRUE(wextest::actionEnabled(editor, actions.value(2)));
        actions.value(2)->trigger();
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas tõesti soovid tüüppäeva lisatasu \"%1\" kustutada?").arg(deleted)});
        EXPECT_EQ(editor->LisatasudWnd->VTList()->model()->rowCount(), 1);
        // One row is left in the list but two in the database: the deletion is still pending in
        // the day.
        EXPECT_EQ(extraPays(), 2);
        editor->PCChilds->setCurrentIndex(0);
        EXPECT_EQ(editor->PCChilds->tabText(1), QStringLiteral("&Lisatasud (1)"));
        editor->NameEdit()->setText(QStringLiteral("Öö"));
        boxes.texts.clear();
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    EXPECT_EQ(extraPays(), 1);
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_TyypPaev")), QStringList{QStringLiteral("Öö")});
}

// An extra pay added and one changed stay in the day until it is saved; a zero amount is asked about first.
TEST_F(TypicalDayEditors, ExtraPaysAreAddedAndChangedInTheDayAndStoredWithIt)
{
    withTypicalDay(false, [&](TFBaseEditBODlgWnd* dlg, TFTyyppaevWnd* editor) {
        editor->PCChilds->setCurrentIndex(1);
        const QList<QAction*> actions = editor->LisatasudWnd->ActListChildOps();
        bool ran = false;
        whenEditor<TFBaseLisatasuWnd>(&context, [&](TFBaseEditBODlgWnd* payDlg, TFBaseLisatasuWnd* pay) {
            ran = true;
            // The day already has this extra pay, so the test also covers the same pay listed
            // twice with different amounts.
            pay->SetTasuliik(OPFService->Get<IBOLisatasu>(9102).get());
            // Entered as a clock time and kept as minutes: 02:00 appears as 120 in the list and in
            // the stored row.
            pay->ETooaeg->setText(QStringLiteral("02:00"));
            pay->ESumma->SetAmount(0);
            payDlg->ActBtnSave()->trigger();  // the zero-amount question answered No
            EXPECT_TRUE(payDlg->isVisible());
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Lisatasu summaks on 0 (null). Kas tõesti soovid salvestada lisatasu summaga null?")});
            pay->ESumma->SetAmount(4.75);
            wextest::saveWindowShot(payDlg, QStringLiteral("TyyppaevWnd_Lisatasu"));
            payDlg->ActBtnSave()->trigger();
            EXPECT_FALSE(payDlg->isVisible());
        });
        run(editor, actions.value(0));
        ASSERT_TRUE(ran);
        // The id is 0 because the new pay has no row of its own until the day is saved.
        EXPECT_EQ(editor->LisatasudWnd->GetSelectedBO()->GetID(), 0);  // the added one is chosen
        QStringList pays = shown(editor->LisatasudWnd->VTList());
        pays.sort();
        EXPECT_EQ(pays, (QStringList{QStringLiteral("Ohtlikkus|3|0"), QStringLiteral("Ohtlikkus|4.75|120"), QStringLiteral("Öölisa|12.5|90")}));
        // Three in the list, still two in the database.
        EXPECT_EQ(extraPays(), 2);

        // The stored Öölisa gets another amount; a cancelled change passes nothing on.
        for (int row = 0; row < editor->LisatasudWnd->VTList()->model()->rowCount(); ++row)
            if (editor->LisatasudWnd->VTList()->model()->index(row, 0).data().toString() == QStringLiteral("Öölisa"))
                editor->LisatasudWnd->VTList()->setCurrentIndex(editor->LisatasudWnd->VTList()->model()->index(row, 0));
        whenEditor<TFBaseLisatasuWnd>(&context, [&](TFBaseEditBODlgWnd* payDlg, TFBaseLisatasuWnd* pay) {
            // The dialog opens with the stored amount. Its save passes 20 on to the day, and the
            // database gets it with the day's own save below.
            EXPECT_EQ(pay->ESumma->Amount(), 12.5);
            pay->ESumma->SetAmount(20);
            payDlg->ActBtnSave()->trigger();
        });
        run(editor, actions.value(1));
        boxes.texts.clear();
        editor->PCChilds->setCurrentIndex(0);
        // Two stored pays and the added one; the changed pay does not alter the count.
        EXPECT_EQ(editor->PCChilds->tabText(1), QStringLiteral("&Lisatasud (3)"));
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    // The amounts come back with four decimals. They are all different, so ordering by them gives
    // a fixed order, with the changed pay last at 20.
    EXPECT_EQ(rows(QStringLiteral("SELECT L.Nimi, T.Summa, T.TooAeg FROM TAB_TyypPLTasud T JOIN TAB_Lisatasu L ON L.UID = T.Lisatasu "
                                  "ORDER BY T.Summa")),
              (QStringList{QStringLiteral("Ohtlikkus|3.0000|0"), QStringLiteral("Ohtlikkus|4.7500|120"), QStringLiteral("Öölisa|20.0000|90")}));
}

TEST_F(TypicalDayEditors, AUserWhoMayNotSeeExtraPaysGetsNoExtraPaysPage)
{
    // Withdrawn after SetUp granted it and before the editor opens, because the right decides
    // which pages the editor has.
    CurrentSysUser->SetLisatasuNagemine(false);
    withTypicalDay(false, [&](TFBaseEditBODlgWnd*, TFTyyppaevWnd* editor) {
        EXPECT_EQ(editor->PCChilds->count(), 1);
        // indexOf gives -1 for a page that is not in the tab widget, so the page is absent and not
        // merely disabled.
        EXPECT_EQ(editor->PCChilds->indexOf(editor->TSLisatasud), -1);
    });
}

// An activity changed in the day and then opened again and cancelled keeps the first, accepted change: the
// day is not saved yet, so the stored values are not what the activity held before the second dialog.
TEST_F(TypicalDayEditors, ACancelledSecondEditOfAnActivityKeepsTheFirstAcceptedOne)
{
    // Starts at minute 60 and lasts 120 minutes, on the typical day 9201 from SetUp.
    exec(QStringLiteral("INSERT INTO TAB_TyypPaevaTood (UID, AlgMin, Kestus, Tegevus, Paev) VALUES (9401, 60, 120, 8, 9201)"));
    refreshAllCaches();
    withTypicalDay(false, [&](TFBaseEditBODlgWnd* dlg, TFTyyppaevWnd* editor) {
        auto* vahetus = qobject_cast<TFVahetuseTegevusedWnd*>(editor->InnerEditor());
        ASSERT_TRUE(vahetus);
        ASSERT_EQ(vahetus->VTTood->model()->rowCount(), 1);
        wextest::selectRow(vahetus->VTTood, 0);
        bool first = false, second = false;
        whenEditor<TFTegevusWnd>(&context, [&](TFBaseEditBODlgWnd* tooDlg, TFTegevusWnd* too) {
            first = true;
            // The stored 120 minutes appear as 2 hours; the accepted change makes them 3.
            EXPECT_EQ(too->SEKestusH->value(), 2);
            too->SEKestusH->setValue(3);
            tooDlg->ActBtnSave()->trigger();
            EXPECT_FALSE(tooDlg->isVisible()) << boxes.texts.join(u'|').toStdString();
        });
        run(vahetus, vahetus->ActEditToo);
        whenEditor<TFTegevusWnd>(&context, [&](TFBaseEditBODlgWnd* tooDlg, TFTegevusWnd* too) {
            second = true;
            EXPECT_EQ(too->SEKestusH->value(), 3);
            // 5 differs from both the stored 2 and the accepted 3, so the value shown afterwards
            // tells which state was brought back.
            too->SEKestusH->setValue(5);
            wextest::saveWindowShot(tooDlg, QStringLiteral("TyyppaevWnd_Tegevus"));
            tooDlg->BtnClose()->click();
        });
        run(vahetus, vahetus->ActEditToo);
        ASSERT_TRUE(first && second);
        // The bars around the time make it match a whole cell and not part of a longer text.
        EXPECT_TRUE(shown(vahetus->VTTood).value(0).contains(QStringLiteral("|03:00|"))) << shown(vahetus->VTTood).join(u'/').toStdString();
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    // 3 hours are 180 minutes; the start at minute 60 was not touched.
    EXPECT_EQ(rows(QStringLiteral("SELECT AlgMin, Kestus FROM TAB_TyypPaevaTood")), QStringList{QStringLiteral("60|180")});
}

TEST_F(TypicalDayEditors, ANameOfBlanksIsRefusedAsNoName)
{
    withTypicalDay(false, [&](TFBaseEditBODlgWnd* dlg, TFTyyppaevWnd* editor) {
        editor->NameEdit()->setText(QStringLiteral("   "));
        dlg->ActBtnSave()->trigger();
        EXPECT_TRUE(dlg->isVisible());
        // One message and an open dialog are enough here; the wording is not compared.
        EXPECT_EQ(boxes.texts.size(), 1);
        boxes.texts.clear();
        // Blanks around a name are dropped.
        editor->NameEdit()->setText(QStringLiteral("  Öö  "));
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    EXPECT_EQ(column(QStringLiteral("SELECT Nimi FROM TAB_TyypPaev")), QStringList{QStringLiteral("Öö")});
}

TEST_F(TypicalDayEditors, ANewTypicalDayIsStoredWithItsShiftAndANamelessOneIsRefused)
{
    withTypicalDay(true, [&](TFBaseEditBODlgWnd* dlg, TFTyyppaevWnd* editor) {
        auto* vahetus = qobject_cast<TFVahetuseTegevusedWnd*>(editor->InnerEditor());
        ASSERT_TRUE(vahetus);
        // A new day has no extra pays, and the caption then shows no number instead of a zero.
        EXPECT_EQ(editor->PCChilds->tabText(1), QStringLiteral("&Lisatasud"));
        // The shift is set first, so the missing name is what remains for the save to refuse.
        vahetus->DoSetVahetus(hommik.get());
        ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
        dlg->ActBtnSave()->trigger();
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(boxes.texts.size(), 1);
        // The one row is the day from SetUp: the refused save stored nothing.
        EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TyypPaev")), QStringLiteral("1"));
        boxes.texts.clear();
        editor->NameEdit()->setText(QStringLiteral("Hommikune"));
        // The same dialog is saved again after the refusal, so the shift chosen before it must
        // still be there.
        dlg->ActBtnSave()->trigger();
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    // The new day is stored with its own shift, and the existing day keeps its name and shift.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Vahetus FROM TAB_TyypPaev ORDER BY Nimi")),
              (QStringList{QStringLiteral("Hommikune|") + id(hommik.get()), QStringLiteral("Öövahetus|") + id(ohtu.get())}));
}

}  // namespace
