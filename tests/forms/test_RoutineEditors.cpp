// The input-routine editors through their launcher on the demo organisation: a routine with its hot key,
// shift and ordered activities saved and read back, the activity editor's fields, the default hot key,
// the no-hot-key question and a hot key another routine holds.

#include "FilterDlgsFixture.h"

#include "domain/BOVahetus.h"
#include "forms/widgets/ColourPickerButton.h"
#include "forms/base/DataDlgs.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/FieldBinder.h"
#include "forms/filters/FDlgBuildMargistusFilter.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/editors/FRutiiniToo.h"
#include "forms/editors/FSisestusRutiin.h"
#include "forms/widgets/HotKeyEdit.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/WinCodes.h"
#include "schedule/BOSisestusRutiin.h"
#include "shell/DemoData.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Drives the routine list, the routine editor and the activity editor as nested modal dialogs, and
// the hot-key field on its own. Each step is queued before the action that opens its dialog: a
// list step queues a routine step, which queues an activity step. Added activities stay in the
// routine editor until the routine is saved, so tree rows, recorded messages and stored rows are
// checked separately. The constants keep modifiers in the high byte and the key in the low one:
// 0xC031 is Ctrl (0x40) plus Alt (0x80) with the digit 1 (0x31).
constexpr quint16 CtrlAlt1 = 0xC031, CtrlAlt2 = 0xC032, CtrlAlt3 = 0xC033;

// Each test starts with the demo routine as the only one stored; the counts and the expected
// default hot keys depend on that. The helpers refresh an action before handing it out and open
// the editors with the step already queued.
class RoutineEditors : public FilterDlgsTest {
protected:
    void SetUp() override
    {
        FilterDlgsTest::SetUp();
        // Activities go first, while the subquery can still find their routines; once those rows
        // are deleted it would select nothing.
        exec(QStringLiteral("DELETE FROM TAB_SisestusRutiiniToo WHERE Rutiin IN (SELECT UID FROM TAB_SisestusRutiin "
                            "WHERE Nimi <> '%1')").arg(QString::fromUtf8(demo::SisestusRutiin)));
        exec(QStringLiteral("DELETE FROM TAB_SisestusRutiin WHERE Nimi <> '%1'").arg(QString::fromUtf8(demo::SisestusRutiin)));
        // Without the refresh the cached list could still hold routines whose rows were just
        // deleted.
        CurrentSysUser->GetRutiinid()->Refresh();  // the user object outlives the tests
    }

    // A routine stored by someone else: the user's cached list does not know it.
    static void storeRoutine(const QString& name, quint16 hotKey)
    {
        // Each arg() call fills the lowest-numbered marker left, so the name goes in first and
        // must itself contain neither a marker nor an apostrophe. The shift is left NULL because
        // these rows serve only to occupy a name and a hot key.
        exec(QStringLiteral("INSERT INTO TAB_SisestusRutiin (UID, Nimi, HotKey, Vahetus) VALUES (GEN_ID(GEN_TAB_SisestusRutiin, 1), "
                            "'%1', %2, NULL)").arg(name).arg(hotKey));
    }
    static TBOID shiftId(const char* name)
    {
        // The name arrives as UTF-8 bytes from a plain literal such as "Öö" and has to be decoded
        // before it goes into the SQL.
        return scalar(QStringLiteral("SELECT UID FROM TAB_Vahetus WHERE Nimi = '%1'").arg(QString::fromUtf8(name))).toLongLong();
    }
    // Counts the demo routine too, so the result is 1 right after SetUp.
    static int routineCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_SisestusRutiin")).toInt(); }
    static QStringList storedActivities(const QString& routine)
    {
        // One row reads order, activity, start, length, asked bits, start type and whether there
        // is a condition, as in "1|Seisak|30|30|2|2|tingimus". The LEFT JOIN keeps an activity
        // that has no work kind, and the condition is reduced to a marker because only its
        // presence is compared.
        return rows(QStringLiteral("SELECT T.ZOrder, L.Nimi, T.AlgMin, T.Kestus, T.ReqBitMap, T.AlgTyyp, "
                                   "IIF(T.Tingimus IS NULL, '-', 'tingimus') FROM TAB_SisestusRutiiniToo T "
                                   "JOIN TAB_SisestusRutiin R ON R.UID = T.Rutiin LEFT JOIN TAB_TooLiik L ON L.UID = T.Tegevus "
                                   "WHERE R.Nimi = '%1' ORDER BY T.ZOrder").arg(routine));
    }
    static QAction* childAction(TFSisestusRutiinWnd* editor, QAction* action)
    {
        // The enabled state is recomputed here, so a test may read isEnabled() straight after
        // changing a field or the selection.
        editor->TegevusteList()->UpdateActions({action});
        return action;
    }
    // The first three child operations are add, edit and delete, in that order; these helpers
    // depend on the positions.
    static QAction* add(TFSisestusRutiinWnd* e) { return childAction(e, e->TegevusteList()->ActListChildOps().value(0)); }
    static QAction* edit(TFSisestusRutiinWnd* e) { return childAction(e, e->TegevusteList()->ActListChildOps().value(1)); }
    static QAction* del(TFSisestusRutiinWnd* e) { return childAction(e, e->TegevusteList()->ActListChildOps().value(2)); }
    static QAction* up(TFSisestusRutiinWnd* e) { return childAction(e, e->TegevusteList()->ActMoveUp()); }
    static QAction* down(TFSisestusRutiinWnd* e) { return childAction(e, e->TegevusteList()->ActMoveDown()); }

    // Runs the step on the activity editor the action opens in the collect dialog.
    static void onActivity(QWidget* parent, QAction* action, std::function<void(TFBaseEditBODlgWnd*, TFRutiiniTooWnd*)> step)
    {
        // A disabled action would open nothing and the step would silently never run, so this
        // fails with the action's name instead.
        ASSERT_TRUE(action->isEnabled()) << action->objectName().toStdString();
        onEditDialog<TFRutiiniTooWnd>(parent, action, std::move(step));
    }

    // Runs the step on the routine editor the list's action opens.
    static void onRoutine(TFBOListDlgWnd* list, const QString& action,
                          std::function<void(TFBaseEditBODlgWnd*, TFSisestusRutiinWnd*)> step)
    {
        onEditDialog<TFSisestusRutiinWnd>(list, list->Action(action), std::move(step));
    }

    // Save as the button does, once the dialog's rules have run.
    static void save(TFBaseEditBODlgWnd* dlg)
    {
        // A failed assertion leaves only this helper, not the calling step. An enabled Save does
        // not promise success: a hot-key clash or a missing hot key comes up only after the
        // trigger.
        ASSERT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));
        dlg->ActBtnSave()->trigger();
    }

    static void selectRoutine(TFBOListDlgWnd* list, const QString& name)
    {
        // The name is the part before the first '|' of a row such as "Öine seisak|Ctrl+Alt+3". If
        // no row matches, the selection stays as it was.
        const QStringList names = rowsOf(list->VTList());
        for (int i = 0; i < names.size(); ++i)
            if (names[i].section(u'|', 0, 0) == name)
                selectRow(list->VTList(), i);
    }
};

// A new routine: its default hot key skips the keys of routines stored since the user's list was read,
// keys typed in the hot-key field, the shift from the kinds a routine may use, two activities (one with a
// condition) and a move; then the stored rows, and the routine opened again.
TEST_F(RoutineEditors, ANewRoutineIsSavedWithItsActivitiesInTheirOrderAndOpensAgain)
{
    // Reading the list before the two inserts matters: it is cached without them, so the default
    // hot key can be right only if the stored rows are consulted.
    CurrentSysUser->GetRutiinid();  // the list the user's menu was built from
    storeRoutine(QStringLiteral("Teise kasutaja 1"), CtrlAlt1);
    storeRoutine(QStringLiteral("Teise kasutaja 2"), CtrlAlt2);
    const QString saturday = QStringLiteral("vahetus langeb laupäevale");
    bool ran = false;
    whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(headersOf(list->VTList()), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kiirklahv")}));
        EXPECT_TRUE(rowsOf(list->VTList()).contains(QString::fromUtf8(demo::SisestusRutiin) + QStringLiteral("|Ctrl+S")));
        onRoutine(list, QStringLiteral("ActDBAdd"), [&](TFBaseEditBODlgWnd* dlg, TFSisestusRutiinWnd* editor) {
            // Ctrl+Alt+1 and Ctrl+Alt+2 are taken by the stored rows, so the first free default is
            // 0xC033. Going by the cached list alone would have given Ctrl+Alt+1.
            EXPECT_EQ(editor->EHotKey->HotKey(), CtrlAlt3);
            EXPECT_EQ(editor->EHotKey->text(), QStringLiteral("Ctrl+Alt+3"));
            EXPECT_EQ(headersOf(editor->TegevusteList()->VTList()),
                      (QStringList{QStringLiteral("No"), QStringLiteral("Tegevus"), QStringLiteral("Tingimus")}));
            // Neither Save nor an activity without a name and a shift.
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnSave()));
            EXPECT_FALSE(add(editor)->isEnabled());
            editor->ENimi->setText(QStringLiteral("Öine seisak"));
            // The name alone is not enough; the shift is still empty.
            EXPECT_FALSE(add(editor)->isEnabled());

            // Only the working-day, work-shift and other shifts are offered.
            pickInList(dlg, QStringLiteral("Öö"), [&](TFDlgSelFromFilterListWnd* pick) {
                QStringList names;
                for (const QString& row : rowsOf(pick->ListWnd()->VTList()))
                    names << row.section(u'|', 0, 0);
                // Guards the loop below, which would pass without checking anything if the picker
                // were empty.
                EXPECT_TRUE(names.contains(QStringLiteral("Päev")));
                // The kind is looked up by name in the database. Joining with "','" inside the
                // outer quotes turns the names into an SQL list such as 'Päev','Öö'.
                const QStringList kinds = rows(QStringLiteral("SELECT DISTINCT Liik FROM TAB_Vahetus WHERE Nimi IN ('%1')")
                                                   .arg(names.join(QStringLiteral("','"))));
                for (const QString& kind : kinds)
                    EXPECT_TRUE(kind == u"1" || kind == u"7" || kind == u"8") << kind.toStdString();
                // The loop shows that no other kind is offered; the equal count shows that no
                // permitted shift is left out.
                EXPECT_EQ(names.size(), scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Vahetus WHERE Liik IN (1, 7, 8)")).toInt());
            });
            // The choice was queued above, because Pick() returns only after the picker has
            // closed.
            editor->CEVahetus->Pick();
            // Stops the step here if nothing was picked, before Object() is dereferenced.
            ASSERT_FALSE(editor->CEVahetus->IsEmpty());
            EXPECT_EQ(editor->CEVahetus->Object()->GetID(), shiftId("Öö"));
            // A name and a shift are enough for Save; the routine has no activities yet.
            EXPECT_TRUE(actionEnabled(dlg, dlg->ActBtnSave()));

            // A letter alone, or with Shift, takes Alt; Ctrl+Alt+3 stays as typed.
            QTest::keyClick(editor->EHotKey, Qt::Key_K);
            EXPECT_EQ(editor->EHotKey->text(), QStringLiteral("Alt+K"));
            QTest::keyClick(editor->EHotKey, Qt::Key_K, Qt::ShiftModifier);
            // 0x804B is Alt (0x80) in the high byte and the letter K (0x4B) in the low one; Shift
            // has been dropped.
            EXPECT_EQ(editor->EHotKey->HotKey(), 0x804B);
            // Each combination replaces the one before it, so the field is back at the key that is
            // expected in the database later.
            QTest::keyClick(editor->EHotKey, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
            EXPECT_EQ(editor->EHotKey->HotKey(), CtrlAlt3);

            // Downtime in the last half hour on Saturdays, with the project asked.
            onActivity(dlg, add(editor), [&](TFBaseEditBODlgWnd* actDlg, TFRutiiniTooWnd* act) {
                // The parent is the activity dialog, as the builder opens on top of it; the step
                // has to be queued before CETingimus->Pick().
                whenModal<TFDlgBuildMargistusFilterWnd>(actDlg, [&](TFDlgBuildMargistusFilterWnd* builder) {
                    EXPECT_FALSE(builder->BtnColour()->isVisible());
                    EXPECT_EQ(builder->LabAftCol()->text(), QStringLiteral("Lisa tegevus kui on täidetud"));
                    // This one condition, day kind equal to 5, is what the activity editor then
                    // shows as the Saturday sentence.
                    builder->AppendItem(cond(fioVahetus, fipPaevaLiik, foEqual, qint32(5)));
                    shot(builder, QStringLiteral("RutiiniTooTingimus"));
                    EXPECT_TRUE(pressOk(builder));
                });
                act->CETingimus->Pick();
                EXPECT_EQ(act->CETingimus->Edit()->text(), saturday);
                pickInList(actDlg, QStringLiteral("Seisak"));
                act->CETegevus->Pick();
                ASSERT_FALSE(act->CETegevus->IsEmpty());
                EXPECT_FALSE(act->EAlates->isEnabled());  // "Sisestatakse"
                // The enum value is used directly as the combo index, so the items must stay in
                // the order of the enum. Choosing a type counted from the shift's end opens the
                // start field.
                act->CBAlates->setCurrentIndex(tatVahLopp);
                EXPECT_TRUE(act->EAlates->isEnabled());
                // Typed as hours and minutes but stored in minutes: "00:30" comes back from the
                // database as 30.
                act->EAlates->setText(QStringLiteral("00:30"));
                act->EKestus->setText(QStringLiteral("00:30"));
                act->ChBProjekt->setChecked(true);
                // Asking for the project when the routine runs rules out a fixed one, so the field
                // beside the tick is disabled.
                EXPECT_FALSE(act->CEProjekt->isEnabled());
                shot(actDlg, QStringLiteral("RutiiniTooWnd"));
                // This save only hands the activity to the routine editor's list; no routine row
                // is written yet.
                actDlg->ActBtnSave()->trigger();
            });
            // Work in the middle of the shift, on any day.
            onActivity(dlg, add(editor), [&](TFBaseEditBODlgWnd* actDlg, TFRutiiniTooWnd* act) {
                pickInList(actDlg, QString::fromUtf8(demo::TooTooliik));
                act->CETegevus->Pick();
                act->CBAlates->setCurrentIndex(tatVahKeskel);
                // An activity in the middle of the shift takes no start offset, so the field stays
                // disabled although a type other than "Sisestatakse" is chosen.
                EXPECT_FALSE(act->EAlates->isEnabled());
                act->EKestus->setText(QStringLiteral("02:00"));
                actDlg->ActBtnSave()->trigger();
            });
            QTreeView* tree = editor->TegevusteList()->VTList();
            // The cells are number, activity and condition; the second row ends in '|' because its
            // condition is empty.
            EXPECT_EQ(rowsOf(tree), (QStringList{QStringLiteral("1|Seisak|") + saturday,
                                                 QStringLiteral("2|") + QString::fromUtf8(demo::TooTooliik) + u'|'}));
            // The new one is selected: it is the last, so it moves up only.
            EXPECT_EQ(editor->TegevusteList()->SelectedRow(), 1);
            EXPECT_TRUE(up(editor)->isEnabled());
            EXPECT_FALSE(down(editor)->isEnabled());
            up(editor)->trigger();
            // The numbers belong to the positions, not to the activities: after the move the work
            // activity is 1 and the downtime 2.
            EXPECT_EQ(rowsOf(tree), (QStringList{QStringLiteral("1|") + QString::fromUtf8(demo::TooTooliik) + u'|',
                                                 QStringLiteral("2|Seisak|") + saturday}));
            EXPECT_EQ(editor->TegevusteList()->SelectedRow(), 0);  // the moved activity stays selected
            EXPECT_FALSE(up(editor)->isEnabled());
            EXPECT_TRUE(down(editor)->isEnabled());
            // The three are the demo routine and the two rows stored at the start.
            EXPECT_EQ(routineCount(), 3);  // nothing stored before the routine is saved
            shot(dlg, QStringLiteral("SisestusRutiinWnd"));
            dlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dlg->isVisible());
        });
        // The open list already shows the saved routine, without being opened again.
        EXPECT_TRUE(rowsOf(list->VTList()).contains(QStringLiteral("Öine seisak|Ctrl+Alt+3")));
        shot(list, QStringLiteral("SisRutiinidListDlg"));

        // Opened again: the rows as stored; the first activity's fields as typed.
        selectRoutine(list, QStringLiteral("Öine seisak"));
        onRoutine(list, QStringLiteral("ActDBEdit"), [&](TFBaseEditBODlgWnd* dlg, TFSisestusRutiinWnd* editor) {
            EXPECT_EQ(editor->ENimi->text(), QStringLiteral("Öine seisak"));
            EXPECT_EQ(editor->EHotKey->text(), QStringLiteral("Ctrl+Alt+3"));
            EXPECT_EQ(editor->CEVahetus->Edit()->text(), editor->CEVahetus->Object()->Description());
            QTreeView* tree = editor->TegevusteList()->VTList();
            ASSERT_EQ(rowsOf(tree).size(), 2);
            // Row 1 is the downtime activity, which the move put second.
            selectRow(tree, 1);
            onActivity(dlg, edit(editor), [&](TFBaseEditBODlgWnd* actDlg, TFRutiiniTooWnd* act) {
                EXPECT_EQ(act->CETingimus->Edit()->text(), saturday);
                EXPECT_EQ(act->CETegevus->Edit()->text(), QStringLiteral("Seisak"));
                EXPECT_EQ(act->CBAlates->currentIndex(), int(tatVahLopp));
                EXPECT_EQ(act->EAlates->text(), QStringLiteral("00:30"));
                EXPECT_EQ(act->EKestus->text(), QStringLiteral("00:30"));
                EXPECT_TRUE(act->ChBProjekt->isChecked());
                EXPECT_FALSE(act->CEProjekt->isEnabled());
                EXPECT_TRUE(act->CETasuliik->isEnabled());
                // Closed without saving, so this visit only reads the fields.
                actDlg->ActBtnClose()->trigger();
            });
            // The first goes; the question answered No, then Yes.
            selectRow(tree, 0);
            // The answers are used in order, one for each question. After No the row stays
            // selected, so the same delete can be triggered again.
            boxes.answers = {TMsgAnswer::No, TMsgAnswer::Yes};
            del(editor)->trigger();
            EXPECT_EQ(rowsOf(tree).size(), 2);
            del(editor)->trigger();
            // Index 1 is the second question, so no other message has come up before the two
            // delete questions.
            EXPECT_EQ(boxes.texts.value(1), QStringLiteral("Kas tõesti soovid rutiini tegevuse \"%1\" kustutada?")
                                                .arg(QString::fromUtf8(demo::TooTooliik)));
            // The remaining activity moves up from number 2 to number 1.
            EXPECT_EQ(rowsOf(tree), QStringList{QStringLiteral("1|Seisak|") + saturday});
            // The deletion reaches the database with this save, which the stored row checked at
            // the end depends on.
            dlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dlg->isVisible());
        });
        list->BtnClose()->click();
    });
    ShowSisRutiinidListDlg();
    ASSERT_TRUE(ran);
    // 49203 is 0xC033, that is Ctrl+Alt+3, stored as a plain number.
    EXPECT_EQ(rows(QStringLiteral("SELECT HotKey, Vahetus FROM TAB_SisestusRutiin WHERE Nimi = 'Öine seisak'")),
              QStringList{QStringLiteral("49203|%1").arg(shiftId("Öö"))});
    // Pay type, unit, department asked never; the project (bit 1) asked; start type 2 at 30, 30 long.
    EXPECT_EQ(storedActivities(QStringLiteral("Öine seisak")), QStringList{QStringLiteral("1|Seisak|30|30|2|2|tingimus")});
}

// A hot key that another routine holds: the message, the focus on the field, nothing written.
TEST_F(RoutineEditors, AHotKeyInUseIsRefusedAndNothingIsWritten)
{
    storeRoutine(QStringLiteral("Kolmas"), CtrlAlt3);
    // Taken after the insert, so an equal count at the end means that the refused routine added no
    // row.
    const int before = routineCount();
    bool ran = false;
    whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        onRoutine(list, QStringLiteral("ActDBAdd"), [&](TFBaseEditBODlgWnd* dlg, TFSisestusRutiinWnd* editor) {
            ran = true;
            // Only Ctrl+Alt+3 is taken here, so the default is Ctrl+Alt+1 and the clash has to be
            // typed in.
            EXPECT_EQ(editor->EHotKey->HotKey(), CtrlAlt1);
            editor->ENimi->setText(QStringLiteral("Topelt"));
            editor->SetVahetus(OPFService->Get<IBOVahetus>(shiftId("Päev")).get());
            QTest::keyClick(editor->EHotKey, Qt::Key_3, Qt::ControlModifier | Qt::AltModifier);
            onActivity(dlg, add(editor), [&](TFBaseEditBODlgWnd* actDlg, TFRutiiniTooWnd* act) {
                // Only the length is filled in; an activity without a work kind can still be saved
                // and is listed as "?".
                act->EKestus->setText(QStringLiteral("01:00"));
                actDlg->ActBtnSave()->trigger();
            });
            // Save is enabled despite the clash, since the hot key is compared with other routines
            // only when saving.
            save(dlg);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kiirklahv \"Ctrl+Alt+3\" on juba kasutusel!")});
            EXPECT_EQ(dlg->focusWidget(), editor->EHotKey);  // the window lost its activation to the activity dialog
            // The refusal keeps what was entered: the activity is still in the editor's list.
            EXPECT_EQ(rowsOf(editor->TegevusteList()->VTList()), QStringList{QStringLiteral("1|?|")});
            dlg->ActBtnClose()->trigger();
        });
        list->BtnClose()->click();
    });
    ShowSisRutiinidListDlg();
    ASSERT_TRUE(ran);
    EXPECT_EQ(routineCount(), before);
    // Looks for activities whose routine does not exist, which is what a save that wrote the
    // activities and then failed would leave behind.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_SisestusRutiiniToo T WHERE NOT EXISTS "
                                    "(SELECT 1 FROM TAB_SisestusRutiin R WHERE R.UID = T.Rutiin)")).toInt(), 0);
}

// With all nine default keys taken the routine gets none; saving asks, No keeps it unsaved with the focus
// on the field, Yes saves it without a hot key.
TEST_F(RoutineEditors, ARoutineWithoutHotKeyIsSavedOnlyWhenTheUserSaysSo)
{
    // i runs from 0 to 8, giving 0xC031 to 0xC039, that is Ctrl+Alt+1 to Ctrl+Alt+9. The sum is an
    // int and is cast back to the 16-bit key code.
    for (int i = 0; i < 9; ++i)
        storeRoutine(QStringLiteral("Võti %1").arg(i + 1), quint16(CtrlAlt1 + i));
    const int before = routineCount();
    whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        onRoutine(list, QStringLiteral("ActDBAdd"), [&](TFBaseEditBODlgWnd* dlg, TFSisestusRutiinWnd* editor) {
            // Zero is the code for no hot key.
            EXPECT_EQ(editor->EHotKey->HotKey(), 0);
            editor->ENimi->setText(QStringLiteral("Ilma võtmeta"));
            editor->SetVahetus(OPFService->Get<IBOVahetus>(shiftId("Päev")).get());
            // The answer is set anew before each save, because the two saves need different ones.
            boxes.answers = {TMsgAnswer::No};
            save(dlg);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(QApplication::focusWidget(), editor->EHotKey);
            EXPECT_EQ(routineCount(), before);
            // A key set and cleared again asks the same.
            QTest::keyClick(editor->EHotKey, Qt::Key_F7, Qt::ControlModifier);
            EXPECT_EQ(editor->EHotKey->text(), QStringLiteral("Ctrl+F7"));
            // Backspace brings the field back to 0, the same state as a key never chosen.
            QTest::keyClick(editor->EHotKey, Qt::Key_Backspace);
            EXPECT_EQ(editor->EHotKey->HotKey(), 0);
            boxes.answers = {TMsgAnswer::Yes};
            save(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
        list->BtnClose()->click();
    });
    ShowSisRutiinidListDlg();
    const QString question = QStringLiteral("Rutiinile ei ole valitud kiirklahvi. Kas soovid salvestada rutiini ilma kiirklahvita?");
    // Two identical texts, one for each save. They also prove that the nested steps ran, so this
    // test needs no flag of its own.
    EXPECT_EQ(boxes.texts, (QStringList{question, question}));
    EXPECT_EQ(rows(QStringLiteral("SELECT HotKey FROM TAB_SisestusRutiin WHERE Nimi = 'Ilma võtmeta'")), QStringList{QStringLiteral("0")});
}

// The activity editor alone: a negative start and a zero length show empty; the start field only for the
// start types counted from the shift's start or end; opened and saved unchanged keeps its values, a
// negative start becoming 0; an empty condition shows nothing and stays empty.
TEST_F(RoutineEditors, TheActivityEditorShowsAndCollectsItsValues)
{
    // Each case gives the start type, start and length to set, then the texts and enabled state
    // expected, then the start after saving. Lengths are minutes: 90 shows as "01:30" and 480 as
    // "08:00". In the last case the start field is disabled, yet its 30 still shows and survives
    // the save; in the first, -1 shows as empty and comes back as 0.
    struct Case {
        TTooAlgusajaTyyp tyyp;
        int alates;
        quint16 kestus;
        const char* alatesText;
        const char* kestusText;
        bool alatesEnabled;
        int savedAlates;
    } cases[] = {
        {tatKysi, -1, 0, "", "", false, 0},
        {tatVahAlgus, 0, 90, "00:00", "01:30", true, 0},
        {tatVahLopp, 45, 480, "00:45", "08:00", true, 45},
        {tatVahKeskel, 30, 60, "00:30", "01:00", false, 30},
    };
    for (const Case& c : cases) {
        const Ref<IBORutiiniTegevus> t = OPFService->CreateNew<IBORutiiniTegevus>();
        t->SetAlguseTyyp(c.tyyp);
        t->SetAlgIntervall(c.alates);
        t->SetKestus(c.kestus);
        t->SetKysiAllyksus(true);
        ASSERT_TRUE(t->GetKysiAllyksus());
        bool ran = false;
        whenModal<TFBaseEditBODlgWnd>(&context, [&](TFBaseEditBODlgWnd* dlg) {
            ran = true;
            auto* act = qobject_cast<TFRutiiniTooWnd*>(dlg->Editor());
            // Closes the dialog before returning; an assertion here would leave the step with the
            // dialog still open and the call below waiting.
            if (!act) {
                dlg->ActBtnClose()->trigger();
                return;
            }
            EXPECT_EQ(act->EAlates->text(), QString::fromLatin1(c.alatesText)) << c.tyyp;
            EXPECT_EQ(act->EKestus->text(), QString::fromLatin1(c.kestusText)) << c.tyyp;
            EXPECT_EQ(act->EAlates->isEnabled(), c.alatesEnabled) << c.tyyp;
            EXPECT_EQ(act->CBAlates->currentText(), TooAlgusajaTyypCaptions().value(c.tyyp));
            // On failure the recorded messages are printed, as a message box may explain why the
            // tick is missing.
            EXPECT_TRUE(act->ChBYksus->isChecked()) << boxes.texts.join(u'/').toStdString();
            EXPECT_FALSE(act->CEAllyksus->isEnabled());
            EXPECT_TRUE(act->CETingimus->Edit()->text().isEmpty());
            if (c.tyyp == tatKysi)
                shot(dlg, QStringLiteral("RutiiniTooWndTyhi"));
            // Nothing was edited, so the checks below show what the fields alone hand back.
            dlg->ActBtnSave()->trigger();
        });
        // The dialog works on the object t itself, which is why the getters below can be read
        // without loading anything.
        ASSERT_TRUE(CollectDataDlg(Ref<IBOBase>(t.get()), dataWndClass<TFRutiiniTooWnd>(IBORutiiniTegevus::iid())));
        ASSERT_TRUE(ran);
        EXPECT_EQ(t->GetAlgIntervall(), c.savedAlates) << c.tyyp;
        EXPECT_EQ(t->GetKestus(), c.kestus) << c.tyyp;
        EXPECT_EQ(t->GetAlguseTyyp(), c.tyyp);
        EXPECT_TRUE(t->GetKysiAllyksus());
        // Asking for the department must not turn on another of the ask flags.
        EXPECT_FALSE(t->GetKysiProjekt());
        EXPECT_TRUE(t->GetTingimus().isEmpty());
    }
}

// The routine editor, its activity list and the activity editor in the user's language; the Estonian texts
// stay as they were.
TEST_F(RoutineEditors, TheRoutineEditorsSpeakTheUsersLanguage)
{
    // The rows are filled by position, so a new field needs its value at the same place in both
    // languages. The '&' marks the shortcut letter and is part of the comparison.
    const struct {
        TUILanguage language;
        QString title, name, hotKey, shift;
        QStringList listActions, columns;
        QString moveUp;
        QString noHotKey;
        QString activityTitle, condition, start, ask, department, hint;
        QStringList startKinds;
    } cases[] = {
        {uilEstonian, QStringLiteral("Sisestusrutiin"), QStringLiteral("&Nimi"), QStringLiteral("&Kiirklahv"), QStringLiteral("&Vahetus"),
         {QStringLiteral("Lisa Tegevus"), QStringLiteral("Muuda Tegevust"), QStringLiteral("Kustuta Tegevus")},
         {QStringLiteral("No"), QStringLiteral("Tegevus"), QStringLiteral("Tingimus")}, QStringLiteral("Liiguta üles"),
         QStringLiteral("Rutiinile ei ole valitud kiirklahvi. Kas soovid salvestada rutiini ilma kiirklahvita?"),
         QStringLiteral("Rutiini tegevus"), QStringLiteral("Tingi&mus"), QStringLiteral("&Algus"),
         QStringLiteral("<i>Küsi käivitamisel:</i>"), QStringLiteral("Allüksu&s"),
         QStringLiteral("Märgitud: küsitakse rutiini käivitamisel; märkimata: kehtib kõrval valitud väärtus"),
         {QStringLiteral("Sisestatakse"), QStringLiteral("peale vahetuse algust"), QStringLiteral("enne vahetuse lõppu"),
          QStringLiteral("vahetuse keskel")}},
        {uilEnglish, QStringLiteral("Entry routine"), QStringLiteral("&Name"), QStringLiteral("&Hotkey"), QStringLiteral("&Shift"),
         {QStringLiteral("Add Activity"), QStringLiteral("Edit Activity"), QStringLiteral("Delete Activity")},
         {QStringLiteral("No"), QStringLiteral("Activity"), QStringLiteral("Condition")}, QStringLiteral("Move up"),
         QStringLiteral("The routine has no hotkey. Do you want to save it without one?"), QStringLiteral("Routine activity"),
         QStringLiteral("Co&ndition"), QStringLiteral("&Start"), QStringLiteral("<i>Ask when run:</i>"),
         QStringLiteral("De&partment"), QStringLiteral("Ticked: asked when the routine runs; not ticked: the value beside it holds"),
         {QStringLiteral("Entered when run"), QStringLiteral("after the shift's start"), QStringLiteral("before the shift's end"),
          QStringLiteral("in the middle of the shift")}},
    };
    // The language is shared by the whole program and the other tests compare Estonian texts, so
    // it is put back even when an assertion leaves the test early.
    const auto back = qScopeGuard([] { SysSetup->SetUILanguage(uilEstonian); });
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.language));
        // Set before the launcher runs, so the dialogs are built in this language.
        SysSetup->SetUILanguage(c.language);
        // Drops the messages of the previous language, so the later check sees this round's
        // question alone.
        boxes.texts.clear();
        whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            onRoutine(list, QStringLiteral("ActDBAdd"), [&](TFBaseEditBODlgWnd* dlg, TFSisestusRutiinWnd* editor) {
                EXPECT_EQ(editor->windowTitle(), c.title);
                EXPECT_EQ(editor->Fields().Field(QStringLiteral("EHotKey"))->label->text(), c.hotKey);
                EXPECT_EQ(editor->Fields().Field(QStringLiteral("CEVahetus"))->label->text(), c.shift);
                QStringList actions;
                for (QAction* a : editor->TegevusteList()->ActListChildOps())
                    actions << a->text();
                // Only the first three are compared; the list may hold further operations.
                EXPECT_EQ(actions.mid(0, 3), c.listActions);
                EXPECT_EQ(editor->Fields().Field(QStringLiteral("ENimi"))->label->text(), c.name);
                EXPECT_EQ(editor->TegevusteList()->ActMoveUp()->text(), c.moveUp);
                QStringList columns;
                const QAbstractItemModel* model = editor->TegevusteList()->VTList()->model();
                for (int i = 0; i < model->columnCount(); ++i)
                    columns << model->headerData(i, Qt::Horizontal).toString();
                EXPECT_EQ(columns, c.columns);
                shot(dlg, QStringLiteral("SisestusRutiinWnd_%1").arg(int(c.language)));
                // The language number keeps the names apart, as both rounds store a routine in the
                // same table.
                editor->ENimi->setText(QStringLiteral("Keel %1").arg(int(c.language)));
                editor->SetVahetus(OPFService->Get<IBOVahetus>(shiftId("Päev")).get());
                // Clears the default hot key, so that saving has to ask the no-hot-key question in
                // this language.
                QTest::keyClick(editor->EHotKey, Qt::Key_Backspace);
                boxes.answers = {TMsgAnswer::Yes};
                save(dlg);
            });
            list->BtnClose()->click();
        });
        ShowSisRutiinidListDlg();
        // One message and no more: the question, in the language just set.
        EXPECT_EQ(boxes.texts, QStringList{c.noHotKey});

        // A fresh activity that belongs to no routine, edited without the routine editor.
        const Ref<IBORutiiniTegevus> t = OPFService->CreateNew<IBORutiiniTegevus>();
        whenModal<TFBaseEditBODlgWnd>(&context, [&](TFBaseEditBODlgWnd* dlg) {
            auto* act = qobject_cast<TFRutiiniTooWnd*>(dlg->Editor());
            ASSERT_TRUE(act);
            EXPECT_EQ(act->windowTitle(), c.activityTitle);
            EXPECT_EQ(act->Fields().Field(QStringLiteral("CETingimus"))->label->text(), c.condition);
            EXPECT_EQ(act->Fields().Field(QStringLiteral("EAlates"))->label->text(), c.start);
            EXPECT_EQ(act->findChild<QLabel*>(QStringLiteral("LabKysi"))->text(), c.ask);
            EXPECT_EQ(act->ChBYksus->text(), c.department);
            EXPECT_EQ(act->ChBYksus->toolTip(), c.hint);
            QStringList kinds;
            for (int i = 0; i < act->CBAlates->count(); ++i)
                kinds << act->CBAlates->itemText(i);
            EXPECT_EQ(kinds, c.startKinds);
            shot(dlg, QStringLiteral("RutiiniTooWnd_%1").arg(int(c.language)));
            // Ends the dialog through Save, which the true result of CollectDataDlg below depends
            // on.
            dlg->ActBtnSave()->trigger();
        });
        EXPECT_TRUE(CollectDataDlg(Ref<IBOBase>(t.get()), dataWndClass<TFRutiiniTooWnd>(IBORutiiniTegevus::iid())));
    }
}

// The hot-key field: what each combination becomes, and the keys it leaves to the window.
TEST_F(RoutineEditors, TheHotKeyFieldTurnsKeysIntoShortCuts)
{
    // Each case is a key, its modifiers and the text expected. Shift is dropped when it comes
    // alone but kept beside Ctrl, and Delete without modifiers clears the field.
    const struct {
        int key;
        Qt::KeyboardModifiers mods;
        const char* text;
    } cases[] = {
        {Qt::Key_A, Qt::NoModifier, "Alt+A"},
        {Qt::Key_A, Qt::ShiftModifier, "Alt+A"},
        {Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier, "Shift+Ctrl+A"},
        {Qt::Key_F2, Qt::AltModifier, "Alt+F2"},
        {Qt::Key_Insert, Qt::ControlModifier, "Ctrl+Ins"},
        {Qt::Key_Delete, Qt::NoModifier, ""},
        {Qt::Key_Control, Qt::ControlModifier, ""},  // a modifier alone changes nothing
    };
    QWidget host;
    auto* field = new THotKeyEdit(&host);
    // Created after the hot-key field, so it follows in the tab order and gives Tab somewhere to
    // go. The host owns both widgets and deletes them.
    auto* next = new QLineEdit(&host);
    host.show();
    // Keyboard focus needs an active window; without one, focusWidget() could not report the field
    // that Tab leads to.
    QApplication::setActiveWindow(&host);
    for (const auto& c : cases) {
        // 0x4041 is Ctrl+A, which no case expects, so a key press without effect would be noticed.
        // The lone Ctrl case starts from 0, because there nothing is supposed to change.
        field->SetHotKey(c.key == Qt::Key_Control ? 0 : 0x4041);
        field->setFocus();
        QTest::keyClick(field, Qt::Key(c.key), c.mods);
        EXPECT_EQ(field->text(), QString::fromLatin1(c.text)) << c.text;
        // The shown text has to convert back to the same code, also when it is empty and the code
        // is 0.
        EXPECT_EQ(textToShortCut(field->text()), field->HotKey());
    }
    field->SetHotKey(CtrlAlt3);
    // Tab belongs to the window: it moves the focus on and is not taken as a hot key, so the code
    // set before must survive.
    QTest::keyClick(field, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), next);
    EXPECT_EQ(field->HotKey(), CtrlAlt3);
}

}  // namespace
