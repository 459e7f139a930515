// The editors of pay types, units, projects and unit month plans through their launchers, as the main
// window's menus open them: add, save, reopen, what reaches the database, the questions and refusals.

#include "domain/BOAllyksus.h"
#include "domain/BOProjekt.h"
#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/cEVDateServ.h"
#include "forms/editors/FAYPlaanid.h"
#include "forms/editors/FAllyksus.h"
#include "forms/base/FBOListDlg.h"
#include "forms/widgets/DateEdit.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/base/FDlgHost.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/editors/FProjekt.h"
#include "forms/editors/FRegister.h"
#include "forms/editors/FTasuliik.h"
#include "forms/base/MainWndServices.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "schedule/CachedCalcKuuGraafik.h"

#include "FormsTestSupport.h"
#include "domain/CalendarFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

TDateTime day(int y, int m, int d) { return encodeDate(y, m, d); }

// The main window's month schedule, showing a unit.
class TTestMainWnd : public TMainWndServices {
public:
    // An empty Ref means no unit is chosen. Tests that need one set it before ShowAYPlaanidDlg,
    // because the plan window takes its first unit from here when it opens.
    Ref<IBOAllyksus> unit;
    Ref<IBOAllyksus> GetCurrentAllyksus() override { return unit; }
};

// Turns each row into one string with its cells joined by a bar, so one comparison covers row
// order, column order and contents. An empty cell leaves nothing between its bars: a sub-project
// without a code reads "Vundament||01.02.2024|30.06.2024".
QStringList shown(QAbstractItemModel* model)
{
    QStringList texts;
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int col = 0; col < model->columnCount(); ++col)
            cells << model->index(row, col).data().toString();
        texts << cells.join(u'|');
    }
    return texts;
}

// Covers the model's full column count, so comparing with a list of captions also fails when a
// column is added, dropped or moved.
QStringList headers(QAbstractItemModel* model)
{
    QStringList captions;
    for (int col = 0; col < model->columnCount(); ++col)
        captions << model->headerData(col, Qt::Horizontal).toString();
    return captions;
}

// Runs the step on the edit dialog the action opens (which is closed with Tühista when still open).
template <class Editor>
void edit(TFBaseFormWnd* window, QAction* action, std::function<void(TFBaseEditBODlgWnd*, Editor*)> step)
{
    // The expectations inside the step run only if the dialog opens. Without this flag a dialog
    // that never appeared would let the test pass unnoticed.
    bool ran = false;
    // The callback has to be registered before the trigger, since the action does not return until
    // its modal dialog is closed. The step is captured by copy and the flag by reference, which is
    // good for as long as this function waits in trigger().
    wextest::whenModal<TFBaseEditBODlgWnd>(window, [&ran, step](TFBaseEditBODlgWnd* dlg) {
        ran = true;
        // The cast gives null when the dialog holds another kind of editor. That is reported with
        // EXPECT and not ASSERT, so the code below still closes the dialog; leaving here would
        // keep the modal loop running.
        auto* editor = qobject_cast<Editor*>(dlg->Editor());
        EXPECT_TRUE(editor);
        if (editor)
            step(dlg, editor);
        // A step that saved has already closed the dialog. After a refused save, or a step that
        // only looked, it is still open and must be closed for trigger() to return.
        if (dlg->isVisible())
            dlg->BtnClose()->click();
    });
    // Triggering a disabled QAction does nothing, so the enabled states are brought up to date
    // with the current row and unit first.
    window->UpdateActions();
    action->trigger();
    EXPECT_TRUE(ran);
}

// A picture of the window with its buttons as the user sees them.
void shot(TFBaseFormWnd* window, const QString& name)
{
    window->UpdateActions();
    wextest::saveWindowShot(window, name);
}

// True only when saving was enabled and the dialog closed afterwards. False covers both a disabled
// action and a refused save, so tests that care about the reason also look at the recorded
// messages or at actionEnabled.
bool save(TFBaseEditBODlgWnd* dlg)
{
    if (!wextest::actionEnabled(dlg, dlg->ActBtnSave()))
        return false;
    dlg->ActBtnSave()->trigger();
    return !dlg->isVisible();
}

// Setting the text alone does not finish the entry; Commit makes the field accept or reject it. A
// rejected date leaves the field empty, as 31.12.1989 does for a project's start.
void typeDate(TDateEdit* edit, const QString& text)
{
    edit->setText(text);
    edit->Commit();
}

// Starts each test with no units, unit plans or projects, and with a main window whose chosen unit
// the test controls. Pay types are not cleared, so tests that add them delete their own leftovers
// first. Tests insert rows by SQL, drive the windows through their launchers, then compare the
// stored rows and the recorded messages.
class UnitEditors : public wextest::CalendarDbTest {
protected:
    void SetUp() override
    {
        // Plans name their unit in the Allyksus column, so they are removed before the units.
        exec(QStringLiteral("DELETE FROM TAB_KuuAYPlaan"));
        exec(QStringLiteral("DELETE FROM TAB_Allyksus"));
        // A project's Projekt column points to its parent in the same table. Emptying it first
        // means the DELETE does not depend on whether parents or sub-projects are removed first.
        exec(QStringLiteral("UPDATE TAB_Projekt SET Projekt = NULL"));
        exec(QStringLiteral("DELETE FROM TAB_Projekt"));
        // The deletes above were plain SQL, so the cached objects are refreshed before any window
        // reads them.
        refreshAllCaches();
        // The forms get a pointer to a member of this fixture, which is why TearDown sets it back
        // to null before the member is destroyed.
        SetMainWnd(&mainWnd);
    }
    void TearDown() override
    {
        SetMainWnd(nullptr);
        // Drops a fixed "today" that a test may have set, so that it does not reach the tests that
        // run after it.
        SetFormToday({});
    }

    // The new ID is read back by name, so the name must not already be in the table; SetUp empties
    // it, and each test uses different names.
    static int unitWithCode(const QString& name, const QString& code)
    {
        exec(QStringLiteral("INSERT INTO TAB_Allyksus (UID, Nimi, ExtID) VALUES (GEN_ID(GEN_TAB_Allyksus, 1), '%1', '%2')")
                 .arg(name, code));
        return scalar(QStringLiteral("SELECT UID FROM TAB_Allyksus WHERE Nimi = '%1'").arg(name)).toInt();
    }
    // The last argument is the planned working time in minutes. For example plan(unit, 2024, 11,
    // 10, 12, 9000) is listed as 12 clients, 10 planned clients and 150:00 planned hours, since
    // 9000 / 60 = 150.
    static void plan(int unit, int aasta, int kuu, int pKliente, int oKliente, int minutes)
    {
        exec(QStringLiteral("INSERT INTO TAB_KuuAYPlaan (UID, Allyksus, Aasta, Kuu, PKliente, OKliente, PTooH) "
                            "VALUES (GEN_ID(GEN_TAB_KuuAYPlaan, 1), %1, %2, %3, %4, %5, %6)")
                 .arg(unit)
                 .arg(aasta)
                 .arg(kuu)
                 .arg(pKliente)
                 .arg(oKliente)
                 .arg(minutes));
    }
    template <class Editor>
    static void add(TFBOListDlgWnd* list, std::function<void(TFBaseEditBODlgWnd*, Editor*)> step)
    {
        edit<Editor>(list, list->Action(QStringLiteral("ActDBAdd")), std::move(step));
    }
    // The edit action works on the list's active row, so the object is made active before the
    // action is triggered.
    template <class Editor>
    static void editRow(TFBOListDlgWnd* list, TBOID id, std::function<void(TFBaseEditBODlgWnd*, Editor*)> step)
    {
        list->SetActiveBOID(id);
        edit<Editor>(list, list->Action(QStringLiteral("ActDBEdit")), std::move(step));
    }
    TTestMainWnd mainWnd;
    wextest::PrivateIni ini;
    // Keeps the text of each message box in order and answers questions from its answers, one for
    // each question. With no answer prepared a question counts as No, which the unit code test
    // relies on for its first try.
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("yksused")};
    // The context for waiting on a dialog that a launcher opens, when the test has no window yet.
    // Waits for nested dialogs use the window that opens them.
    QObject context;
};

// Goes through the list twice: first a pay type is added and found again, then the stored one is
// reopened and a second one with the same name is tried. The nested callbacks follow the nested
// modal dialogs, and each level closes its own so that the launcher returns.
TEST_F(UnitEditors, PayTypesAreAddedWithTheirOvertimeFlagAndRefusedUnderANameInUse)
{
    // SetUp leaves pay types alone, and an "Öötasu" from an earlier run would make the first add
    // be refused as a duplicate.
    exec(QStringLiteral("DELETE FROM TAB_Tasuliik WHERE Nimi STARTING 'Öö'"));
    bool ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(headers(&list->Proxy()), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood"), QStringLiteral("Üle h")}));
        add<TFTasuliikWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFTasuliikWnd* editor) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tasuliik"));
            EXPECT_EQ(editor->ENimi->maxLength(), 70);
            EXPECT_EQ(editor->EKood->maxLength(), 40);
            EXPECT_EQ(editor->ChBYletunnid->text(), QStringLiteral("Ei lähe perioodi ületundide arvestusse"));
            editor->ENimi->setText(QStringLiteral("Öötasu"));
            editor->EKood->setText(QStringLiteral("ÖT"));
            editor->ChBYletunnid->setChecked(true);
            shot(dlg, QStringLiteral("TasuliikWnd"));
            EXPECT_TRUE(save(dlg));
        });
        EXPECT_EQ(list->GetCurrentBO()->Description(), QStringLiteral("Öötasu"));
        // Typing finds a row by the start of its code too.
        list->IncrementalSearch(QStringLiteral("öt"));
        // The name begins with "öö", so "öt" can match only the code "ÖT", and it does so
        // regardless of case.
        EXPECT_EQ(list->GetCurrentBO()->Description(), QStringLiteral("Öötasu"));
        shot(list, QStringLiteral("TasuliikListDlg"));
        list->BtnClose()->click();
    });
    ShowTasuliikListDlg();
    ASSERT_TRUE(ran);
    // The checked box is stored as T in YHPIgno, the column that keeps the pay type out of the
    // period's overtime.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, ExtID, YHPIgno FROM TAB_Tasuliik WHERE Nimi = 'Öötasu'")),
              QStringList{QStringLiteral("Öötasu|ÖT|T")});

    // Reopened: the flag shows, a second "Öötasu" is refused with the name's own message.
    ran = false;
    // The same count is taken before and after the refused add, to show that no row was written
    // under any name.
    const QString count = QStringLiteral("SELECT COUNT(*) FROM TAB_Tasuliik");
    const QString before = scalar(count);
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        const TBOID id = scalar(QStringLiteral("SELECT UID FROM TAB_Tasuliik WHERE Nimi = 'Öötasu'")).toInt();
        editRow<TFTasuliikWnd>(list, id, [](TFBaseEditBODlgWnd*, TFTasuliikWnd* editor) {
            EXPECT_EQ(editor->EKood->text(), QStringLiteral("ÖT"));
            EXPECT_TRUE(editor->ChBYletunnid->isChecked());
        });
        add<TFTasuliikWnd>(list, [](TFBaseEditBODlgWnd* dlg, TFTasuliikWnd* editor) {
            editor->ENimi->setText(QStringLiteral("Öötasu"));
            EXPECT_FALSE(save(dlg));
            // The refusal also takes the user back to the field that caused it.
            EXPECT_EQ(QApplication::focusWidget(), editor->ENimi);
        });
        list->BtnClose()->click();
    });
    ShowTasuliikListDlg();
    ASSERT_TRUE(ran);
    // Exactly one message: closing the refused dialog afterwards asks nothing about the unsaved
    // entry.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Nimetus \"Öötasu\" on juba olemas!")});
    EXPECT_EQ(scalar(count), before);
}

// Two units already share K1 when the third is added, so the question comes once for each of them,
// and a No to either stops the save. The second half gives one unit a code of its own and checks
// the order of its dates.
TEST_F(UnitEditors, AUnitCodeIsTrimmedAndACodeInUseIsAskedAboutForEachOtherUnit)
{
    unitWithCode(QStringLiteral("Köök"), QStringLiteral("K1"));
    unitWithCode(QStringLiteral("Ladu"), QStringLiteral("K1"));
    // The dash makes a missing date visible in the joined row and keeps NULL out of the
    // comparison.
    const QString units = QStringLiteral("SELECT Nimi, ExtID, COALESCE(Alates, '-'), COALESCE(Kuni, '-') FROM TAB_Allyksus ORDER BY Nimi");
    const QStringList stored = rows(units);
    const QString question = QStringLiteral(
        "Andmebaasis on juba allüksus koodiga \"K1\" - %1. Kas soovid lisada uue allüksuse sama koodiga?");
    bool ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(headers(&list->Proxy()), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood")}));
        EXPECT_EQ(shown(&list->Proxy()), (QStringList{QStringLiteral("Köök|K1"), QStringLiteral("Ladu|K1")}));
        add<TFAllyksusWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFAllyksusWnd* editor) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Allüksus"));
            EXPECT_EQ(editor->ENimi->maxLength(), 100);
            EXPECT_EQ(editor->EKood->maxLength(), 40);
            editor->ENimi->setText(QStringLiteral("Saal"));
            // The spaces must be gone before the code is looked up: " K1 " as typed equals no
            // stored code, and the question would not be asked.
            editor->EKood->setText(QStringLiteral(" K1 "));
            typeDate(editor->DEAlates, QStringLiteral("01.02.2024"));
            shot(dlg, QStringLiteral("AllyksusWnd"));
            // The first No: one question, nothing written, the trimmed code stays for another try.
            EXPECT_FALSE(save(dlg));
            EXPECT_EQ(boxes.texts, QStringList{question.arg(QStringLiteral("Köök"))});
            EXPECT_EQ(editor->EKood->text(), QStringLiteral("K1"));
            EXPECT_EQ(rows(units), stored);
            // Yes to both: asked about each other unit, then saved.
            boxes.texts.clear();
            // One answer for each question expected. The texts were emptied just before, so the
            // comparison after the save covers this attempt only.
            boxes.answers = {TMsgAnswer::Yes, TMsgAnswer::Yes};
            EXPECT_TRUE(save(dlg));
            EXPECT_EQ(boxes.texts, (QStringList{question.arg(QStringLiteral("Köök")), question.arg(QStringLiteral("Ladu"))}));
        });
        shot(list, QStringLiteral("AllyksusEditDlg"));
        list->BtnClose()->click();
    });
    ShowAllyksusEditDlg();
    ASSERT_TRUE(ran);
    EXPECT_EQ(rows(units), (QStringList{QStringLiteral("Köök|K1|-|-"), QStringLiteral("Ladu|K1|-|-"),
                                        QStringLiteral("Saal|K1|2024-02-01|-")}));

    // A unit whose code no other unit has is saved without a question; an end before the start is refused.
    boxes.texts.clear();
    const TBOID koogiID = scalar(QStringLiteral("SELECT UID FROM TAB_Allyksus WHERE Nimi = 'Köök'")).toInt();
    // Köök is now the only unit with K2, while Ladu and Saal still share K1. The save below
    // therefore also shows that a unit's own stored code does not count as one in use.
    exec(QStringLiteral("UPDATE TAB_Allyksus SET ExtID = 'K2' WHERE UID = %1").arg(koogiID));
    // The first list has already loaded this unit, so a change made by SQL has to reach the caches
    // before the list opens again.
    refreshAllCaches();
    ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        editRow<TFAllyksusWnd>(list, koogiID, [&](TFBaseEditBODlgWnd* dlg, TFAllyksusWnd* editor) {
            EXPECT_EQ(editor->EKood->text(), QStringLiteral("K2"));
            typeDate(editor->DEAlates, QStringLiteral("01.03.2024"));
            // 2024 is a leap year, so 29 February is the day just before the start on 1 March, the
            // latest end that comes before it.
            typeDate(editor->DEKuni, QStringLiteral("29.02.2024"));
            EXPECT_FALSE(save(dlg));
            // A failed ASSERT leaves only this lambda, and the edit helper then still closes the
            // dialog. The size is checked first because the next line reads the first text.
            ASSERT_EQ(boxes.texts.size(), 1);
            EXPECT_TRUE(boxes.texts[0].contains(QStringLiteral("Lõppkuupäev peab olema hilisem kui alguskuupäev")));
            typeDate(editor->DEKuni, QStringLiteral("31.12.2024"));
            EXPECT_TRUE(save(dlg));
        });
        list->BtnClose()->click();
    });
    ShowAllyksusEditDlg();
    ASSERT_TRUE(ran);
    // Still the one refusal from above: the corrected save raised neither a question nor another
    // message.
    EXPECT_EQ(boxes.texts.size(), 1);
    // Joining the two dates in SQL gives NULL if either is missing, so this one value shows that
    // both were stored.
    EXPECT_EQ(scalar(QStringLiteral("SELECT Alates || ' ' || Kuni FROM TAB_Allyksus WHERE UID = %1").arg(koogiID)),
              QStringLiteral("2024-03-01 2024-12-31"));
}

// Builds a two-level project through the windows: the parent is saved first, reopened, and given a
// sub-project from its own child list. The sub-project's form never names a parent; the final
// query shows that it got the one whose window it was added from.
TEST_F(UnitEditors, ANewSubProjectGetsTheShownProjectAsItsParent)
{
    // The table is joined to itself to show the parent's name in place of its ID. The LEFT JOIN
    // keeps top-level projects, which have no parent row and show a dash.
    const QString projects =
        QStringLiteral("SELECT P.Nimi, COALESCE(P.ExtID, '-'), COALESCE(V.Nimi, '-'), P.Alates, COALESCE(P.Kuni, '-'), P.Eelarve "
                       "FROM TAB_Projekt P LEFT JOIN TAB_Projekt V ON V.UID = P.Projekt ORDER BY P.Nimi");
    bool ran = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        ran = true;
        EXPECT_EQ(headers(&list->Proxy()), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood"),
                                                        QStringLiteral("Alates"), QStringLiteral("Kuni")}));
        // The editor here is a frame: ProjektWnd() holds the project's own fields, and the frame
        // holds the list of sub-projects with its actions, in the order add, edit, delete.
        add<TFProjektEkrWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFProjektEkrWnd* ekr) {
            TFProjektWnd* editor = ekr->ProjektWnd();
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Projekt"));
            EXPECT_EQ(editor->ENimi->maxLength(), 100);
            EXPECT_EQ(editor->EKood->maxLength(), 40);
            editor->ENimi->setText(QStringLiteral("Ehitus"));
            editor->EKood->setText(QStringLiteral("E1"));
            // The budget is typed with a decimal comma and may be negative; the final query finds
            // it stored as -1234.5000.
            editor->EEelarve->setText(QStringLiteral("-1234,5"));
            // A project needs its start; one before 1990 is refused.
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            typeDate(editor->DEAlates, QStringLiteral("31.12.1989"));
            EXPECT_TRUE(editor->DEAlates->IsEmpty());
            typeDate(editor->DEAlates, QStringLiteral("01.01.2024"));
            // No sub-projects before the project is saved.
            EXPECT_FALSE(wextest::actionEnabled(ekr, ekr->ActListChildOps()[0]));
            EXPECT_TRUE(save(dlg));
        });
        // Its sub-project, added from the project's own window, is not a top-level row.
        const TBOID ehitus = list->GetCurrentBO()->GetID();
        editRow<TFProjektEkrWnd>(list, ehitus, [&](TFBaseEditBODlgWnd* dlg, TFProjektEkrWnd* ekr) {
            EXPECT_EQ(ekr->ProjektWnd()->ENimi->text(), QStringLiteral("Ehitus"));
            EXPECT_EQ(ekr->ProjektWnd()->EEelarve->text(), QStringLiteral("-1234,5"));
            QAction* lisa = ekr->ActListChildOps()[0];
            EXPECT_EQ(lisa->text(), QStringLiteral("Lisa Alamprojekt"));
            EXPECT_EQ(ekr->ActListChildOps()[1]->text(), QStringLiteral("Muuda Alamprojekti"));
            EXPECT_EQ(ekr->ActListChildOps()[2]->text(), QStringLiteral("Kustuta Alamprojekt"));
            // Insert in a field of the project is the field's; in the list of sub-projects it adds one.
            ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
            // The add action must be enabled before Insert is pressed in the name field. With it
            // disabled no dialog could open, and the check would prove nothing.
            ekr->UpdateActions();
            ASSERT_TRUE(lisa->isEnabled());
            bool nested = false;
            // If Insert wrongly opened a sub-project dialog, keyClick would not return while it
            // was open. This timer would then fire inside that dialog's loop, note it and close
            // it. When nothing opens, pumpEvents lets the timer run, and it finds dlg itself as
            // the active modal window.
            QTimer::singleShot(0, dlg, [&nested, dlg] {
                if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != dlg) {
                    nested = true;
                    modal->close();
                }
            });
            QTest::keyClick(ekr->ProjektWnd()->ENimi, Qt::Key_Insert);
            wextest::pumpEvents();
            EXPECT_FALSE(nested);
            bool added = false;
            wextest::whenModal<TFBaseEditBODlgWnd>(ekr, [&added](TFBaseEditBODlgWnd* sub) {
                auto* editor = qobject_cast<TFProjektWnd*>(sub->Editor());
                ASSERT_TRUE(editor);
                added = true;
                editor->ENimi->setText(QStringLiteral("Vundament"));
                typeDate(editor->DEAlates, QStringLiteral("01.02.2024"));
                typeDate(editor->DEKuni, QStringLiteral("30.06.2024"));
                shot(sub, QStringLiteral("ProjektWnd"));
                EXPECT_TRUE(save(sub));
            });
            // The same key is pressed again, this time with the focus in the list; the focus is
            // what decides between typing in a field and adding a sub-project.
            ekr->VTList()->setFocus();
            QTest::keyClick(ekr->VTList(), Qt::Key_Insert);
            EXPECT_TRUE(added);
            // The two bars in a row are the code left empty. This list gives its dates as
            // 01.02.2024, while the top-level list's model gives them as 2024-01-01.
            EXPECT_EQ(shown(&ekr->Proxy()), QStringList{QStringLiteral("Vundament||01.02.2024|30.06.2024")});
            shot(dlg, QStringLiteral("ProjektEkrWnd"));
            // Edited later, one level down, the sub-project keeps its parent.
            edit<TFProjektEkrWnd>(ekr, ekr->ActListChildOps()[1], [](TFBaseEditBODlgWnd* sub, TFProjektEkrWnd* alam) {
                EXPECT_EQ(alam->ProjektWnd()->ENimi->text(), QStringLiteral("Vundament"));
                EXPECT_FALSE(wextest::actionEnabled(alam, alam->ActListChildOps()[1]));  // no sub-projects of its own
                alam->ProjektWnd()->EKood->setText(QStringLiteral("V1"));
                EXPECT_TRUE(save(sub));
            });
            EXPECT_EQ(shown(&ekr->Proxy()), QStringList{QStringLiteral("Vundament|V1|01.02.2024|30.06.2024")});
            // The sub-project was stored by its own dialog, so closing the parent's without saving
            // does not lose it.
            dlg->BtnClose()->click();
        });
        EXPECT_EQ(shown(&list->Proxy()), QStringList{QStringLiteral("Ehitus|E1|2024-01-01|")});
        shot(list, QStringLiteral("ProjektidListDlg"));
        list->BtnClose()->click();
    });
    ShowProjektidListDlg();
    ASSERT_TRUE(ran);
    // Reopened: only the top-level project is a row.
    wextest::whenModal<TFBOListDlgWnd>(&context, [](TFBOListDlgWnd* list) {
        EXPECT_EQ(shown(&list->Proxy()), QStringList{QStringLiteral("Ehitus|E1|2024-01-01|")});
        list->BtnClose()->click();
    });
    ShowProjektidListDlg();
    // The sub-project's budget was never typed and is stored as zero, not as NULL.
    EXPECT_EQ(rows(projects), (QStringList{QStringLiteral("Ehitus|E1|-|2024-01-01|-|-1234.5000"),
                                           QStringLiteral("Vundament|V1|Ehitus|2024-02-01|2024-06-30|0.0000")}));
}

// Escape in a field of the project shown above its sub-projects is the dialog's: its question, then No
// keeps the stored project, Yes saves the change.
TEST_F(UnitEditors, EscapeInTheProjectsFieldAsksTheDialogsQuestion)
{
    exec(QStringLiteral("INSERT INTO TAB_Projekt (UID, Nimi, Alates) VALUES (GEN_ID(GEN_TAB_Projekt, 1), 'Ehitus', '2024-01-01')"));
    const TBOID id = scalar(QStringLiteral("SELECT UID FROM TAB_Projekt")).toInt();
    refreshAllCaches();
    // The order matters: after No the stored name is still "Ehitus", so the second pass makes a
    // real change again. With Yes first, typing "Ehitus 2" would change nothing and there would be
    // nothing to ask.
    for (const auto& [answer, stored] : {std::pair{TMsgAnswer::No, "Ehitus"}, std::pair{TMsgAnswer::Yes, "Ehitus 2"}}) {
        boxes.texts.clear();
        boxes.answers = {answer};
        bool closed = false;
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            editRow<TFProjektEkrWnd>(list, id, [&](TFBaseEditBODlgWnd* dlg, TFProjektEkrWnd* ekr) {
                ASSERT_TRUE(QTest::qWaitForWindowActive(dlg));
                ekr->ProjektWnd()->ENimi->setText(QStringLiteral("Ehitus 2"));
                QTest::keyClick(ekr->ProjektWnd()->ENimi, Qt::Key_Escape);
                wextest::pumpEvents();
                // isVisibleTo ignores whether the dialog itself is shown. It would be false only
                // if Escape had hidden the inner project form instead of closing the dialog around
                // it.
                EXPECT_TRUE(ekr->ProjektWnd()->isVisibleTo(dlg));
                // Must be read here, because the edit helper closes a dialog that is still open as
                // soon as this step ends, and a later check would always see it closed.
                closed = !dlg->isVisible();
            });
            list->BtnClose()->click();
        });
        ShowProjektidListDlg();
        EXPECT_TRUE(closed);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid tehtud muutusi salvestada?")});
        EXPECT_EQ(scalar(QStringLiteral("SELECT Nimi FROM TAB_Projekt WHERE UID = %1").arg(id)), QString::fromUtf8(stored));
    }
}

// "Lisa" of a pick list opens the type's editor; what it saves is stored and becomes the pick.
TEST_F(UnitEditors, AddingFromAPickListSavesThroughTheTypesEditorAndPicksTheNewObject)
{
    exec(QStringLiteral("DELETE FROM TAB_Tasuliik WHERE Nimi = 'Lisatasu X'"));
    // One kind of object to add: the interface ID given to the pick dialog, the class of editor
    // expected to open, how to fill it in, and the query and joined row that prove what was
    // stored. The fill functions use their cast without a check, since the loop calls them only
    // after the class name has matched.
    struct Case {
        QUuid type;
        const char* editor;
        std::function<void(TFBaseDataWnd*)> fill;
        QString stored;  // the new row, read by its ID
        const char* row;
    };
    const std::vector<Case> cases{
        {IBOTasuliik::iid(), "TFTasuliikWnd",
         [](TFBaseDataWnd* w) {
             auto* editor = qobject_cast<TFTasuliikWnd*>(w);
             editor->ENimi->setText(QStringLiteral("Lisatasu X"));
             editor->EKood->setText(QStringLiteral("LX"));
             editor->ChBYletunnid->setChecked(true);
         },
         QStringLiteral("SELECT Nimi, ExtID, YHPIgno FROM TAB_Tasuliik WHERE UID = %1"), "Lisatasu X|LX|T"},
        // Units are added by name and code, as the other named registers.
        {IBOAllyksus::iid(), "TFRegisterExtWnd",
         [](TFBaseDataWnd* w) {
             auto* editor = qobject_cast<TFRegisterExtWnd*>(w);
             editor->ENimi->setText(QStringLiteral("Pesula"));
             editor->EKood->setText(QStringLiteral("P"));
         },
         QStringLiteral("SELECT Nimi, ExtID FROM TAB_Allyksus WHERE UID = %1"), "Pesula|P"},
        // A project added there is a top-level one.
        {IBOProjekt::iid(), "TFProjektEkrWnd",
         [](TFBaseDataWnd* w) {
             TFProjektWnd* editor = qobject_cast<TFProjektEkrWnd*>(w)->ProjektWnd();
             editor->ENimi->setText(QStringLiteral("Remont"));
             typeDate(editor->DEAlates, QStringLiteral("01.03.2024"));
         },
         QStringLiteral("SELECT Nimi, Alates, COALESCE(Projekt, 0) FROM TAB_Projekt WHERE UID = %1"), "Remont|2024-03-01|0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.editor);
        QString opened;
        wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [&](TFDlgSelFromFilterListWnd* dlg) {
            EXPECT_TRUE(dlg->BtnAddNewBO()->isVisible());
            wextest::whenModal<TFBaseEditBODlgWnd>(dlg, [&](TFBaseEditBODlgWnd* edit) {
                // Comparing class names demands exactly this class; a cast would also accept one
                // derived from it.
                opened = QString::fromLatin1(edit->Editor()->metaObject()->className());
                if (opened == QLatin1String(c.editor)) {
                    c.fill(edit->Editor());
                    EXPECT_TRUE(save(edit));
                }
                // Closes an editor of the wrong class, or one whose save was refused, so that the
                // pick dialog below it can end too and the failure is reported.
                if (edit->isVisible())
                    edit->BtnClose()->click();
            });
            dlg->ActAddNewBO()->trigger();
            if (dlg->isVisible())
                dlg->BtnClose()->click();
        });
        Ref<IBOBase> bo;
        EXPECT_TRUE(SelectObjectDlg(c.type, {}, true, bo));
        EXPECT_EQ(opened, QString::fromLatin1(c.editor));
        ASSERT_TRUE(bo);
        // The row is read by the ID of the object the dialog returned, so this shows in one step
        // that the object was stored and that it is the one picked.
        EXPECT_EQ(rows(c.stored.arg(bo->GetID())), QStringList{QString::fromUtf8(c.row)});
    }
}

// The plans of a unit, listed newest first with their figures, and a new plan's month and differences.
TEST_F(UnitEditors, PlansUpToDecemberOfferJanuaryAndShowTheDifferences)
{
    // The latest plan is for December 2024, so the next month to offer must roll over into January
    // 2025. The minutes are chosen to show both 150:00 and a value under an hour.
    const int koogiID = unitWithCode(QStringLiteral("Köök"), QStringLiteral("K"));
    plan(koogiID, 2024, 11, 10, 12, 9000);
    plan(koogiID, 2024, 12, 10, 9, 30);
    mainWnd.unit = OPFService->Get<IBOAllyksus>(koogiID);
    const QString plans = QStringLiteral("SELECT Aasta, Kuu, PKliente, OKliente, PTooH FROM TAB_KuuAYPlaan ORDER BY Aasta, Kuu");
    bool ran = false;
    wextest::whenModal<TFDlgHostDlgWnd>(&context, [&](TFDlgHostDlgWnd* host) {
        ran = true;
        EXPECT_EQ(host->windowTitle(), QStringLiteral("Allüksuse kuu plaan"));
        auto* wnd = qobject_cast<TFAYPlaanidWnd*>(host->Child());
        ASSERT_TRUE(wnd);
        EXPECT_EQ(wnd->CEAllyksus->Edit()->text(), QStringLiteral("Köök"));
        EXPECT_EQ(headers(&wnd->Proxy()),
                  (QStringList{QStringLiteral("Aasta"), QStringLiteral("Kuu"), QStringLiteral("Kliente"), QStringLiteral("Töö h"),
                               QStringLiteral("FTE"), QStringLiteral("P.kliente"), QStringLiteral("P. töö h"),
                               QStringLiteral("P. FTE")}));
        // December 2024 has 20 working days and 2 shortened days before holidays: 157 norm hours.
        const int norm = WorkTimeCalendar->NormTooaegMinutites(2024, 12);
        // Full-time equivalent is minutes divided by the month's norm. For December that is 30 /
        // 9420, about 0.003, shown as 0,00. The actual hours are 00:00, as the unit has no
        // scheduled work.
        EXPECT_EQ(shown(&wnd->Proxy()),
                  (QStringList{QStringLiteral("2024|detsember|9|00:00|0,00|10|00:30|%1").arg(QString::number(30.0 / norm, 'f', 2).replace(u'.', u',')),
                               QStringLiteral("2024|november|12|00:00|0,00|10|150:00|%1")
                                   .arg(QString::number(9000.0 / WorkTimeCalendar->NormTooaegMinutites(2024, 11), 'f', 2)
                                            .replace(u'.', u','))}));
        QAction* lisa = wnd->ActListChildOps()[0];
        EXPECT_EQ(lisa->text(), QStringLiteral("Lisa kuu"));
        EXPECT_EQ(lisa->toolTip(), QStringLiteral("Lisa uue kuu andmed (Ins)"));  // the key named
        wnd->UpdateActions();
        shot(host, QStringLiteral("AYPlaanidWnd"));
        edit<TFAYKuuPlaanWnd>(wnd, lisa, [&](TFBaseEditBODlgWnd* dlg, TFAYKuuPlaanWnd* editor) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Allüksuse kuu plaan"));
            EXPECT_EQ(editor->EAasta->value(), 2025);
            EXPECT_EQ(editor->CBKuu->currentText(), QStringLiteral("jaanuar"));
            EXPECT_EQ(editor->CBKuu->count(), 12);
            EXPECT_FALSE(editor->EAasta->isReadOnly());
            EXPECT_TRUE(editor->CBKuu->isEnabled());
            EXPECT_TRUE(editor->ETTooH->isReadOnly());
            editor->EPKliente->setText(QStringLiteral("7"));
            editor->ETKliente->setText(QStringLiteral("5"));
            // The difference is actual minus planned, 5 - 7 = -2, and is worked out while typing.
            // Fewer clients than planned is shown in red, but hours below the plan stay black, as
            // checked further down.
            EXPECT_EQ(editor->EVKliente->text(), QStringLiteral("-2"));
            EXPECT_EQ(editor->EVKliente->palette().color(QPalette::Text), QColor(Qt::red));
            // Planned hours above the actual: a negative difference in black.
            editor->EPTooH->setText(QStringLiteral("0:30"));
            EXPECT_EQ(editor->EVTooH->text(), QStringLiteral("-00:30"));
            EXPECT_EQ(editor->EVTooH->palette().color(QPalette::Text), QColor(Qt::black));
            EXPECT_EQ(editor->ETTooH->text(), QStringLiteral("00:00"));
            const int jaanuar = WorkTimeCalendar->NormTooaegMinutites(2025, 1);
            EXPECT_EQ(editor->EPFTE->text(), QString::number(30.0 / jaanuar, 'f', 2).replace(u'.', u','));
            shot(dlg, QStringLiteral("AYKuuPlaanWnd"));
            EXPECT_TRUE(save(dlg));
        });
        // The list is newest first, so the January plan just saved is row 0, and the first row is
        // checked only once the count is right.
        ASSERT_EQ(wnd->Proxy().rowCount(), 3);
        EXPECT_EQ(wnd->Proxy().index(0, 1).data().toString(), QStringLiteral("jaanuar"));

        // A stored plan's period is read-only; another plan of the same month is refused.
        wnd->VTList()->setCurrentIndex(wnd->Proxy().index(0, 0));
        edit<TFAYKuuPlaanWnd>(wnd, wnd->ActListChildOps()[1], [](TFBaseEditBODlgWnd* dlg, TFAYKuuPlaanWnd* editor) {
            shot(dlg, QStringLiteral("AYKuuPlaanWndStored"));
            EXPECT_EQ(editor->EAasta->value(), 2025);
            EXPECT_TRUE(editor->EAasta->isReadOnly());
            EXPECT_FALSE(editor->CBKuu->isEnabled());
            EXPECT_FALSE(editor->EPTooH->isReadOnly());
            EXPECT_EQ(editor->EPTooH->text(), QStringLiteral("00:30"));
        });
        edit<TFAYKuuPlaanWnd>(wnd, lisa, [&](TFBaseEditBODlgWnd* dlg, TFAYKuuPlaanWnd* editor) {
            // The offer follows the latest plan, which is now January, so February comes up. Index
            // 0 turns it back to January, a month that already has a plan.
            EXPECT_EQ(editor->CBKuu->currentText(), QStringLiteral("veebruar"));
            editor->CBKuu->setCurrentIndex(0);
            editor->EPTooH->setText(QStringLiteral("8"));
            EXPECT_FALSE(save(dlg));
            // last() needs a list that is not empty, so a missing message must stop the step here.
            ASSERT_FALSE(boxes.texts.isEmpty());
            EXPECT_TRUE(boxes.texts.last().contains(QStringLiteral("Allüksuse selle kuu plaan on juba andmebaasis olemas!")));
        });

        // November is deleted after the question; No to it keeps December.
        for (const auto& [answer, month, left] : {std::tuple{TMsgAnswer::Yes, "november", 2}, std::tuple{TMsgAnswer::No, "detsember", 2}}) {
            boxes.texts.clear();
            boxes.answers = {answer};
            // The last row is the oldest. In the first pass that is November, and Yes takes the
            // rows from three to two; in the second it is December, and No leaves two.
            wnd->VTList()->setCurrentIndex(wnd->Proxy().index(wnd->Proxy().rowCount() - 1, 0));
            ASSERT_TRUE(wextest::actionEnabled(wnd, wnd->ActListChildOps()[2]));
            wnd->ActListChildOps()[2]->trigger();
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid objekti Allüksuse kuu plaan \"Köök, 2024 %1\" kustutada?")
                                                   .arg(QString::fromUtf8(month))});
            EXPECT_EQ(wnd->Proxy().rowCount(), left);
        }
        host->BtnClose()->click();
    });
    ShowAYPlaanidDlg();
    ASSERT_TRUE(ran);
    EXPECT_EQ(rows(plans), (QStringList{QStringLiteral("2024|12|10|9|30"), QStringLiteral("2025|1|7|5|30")}));
}

// Covers the window opened with no unit, the choice of one through the picker, and the month
// offered when a unit has no plans. The user's rights are narrowed to two units, so the picker has
// something to leave out.
TEST_F(UnitEditors, AUnitWithoutPlansOffersTheMonthAfterThisOneAndTheUnitCanBeChanged)
{
    // With the date fixed in December, the month after this one also has to move to the next year.
    // TearDown removes the fixed date.
    SetFormToday([] { return day(2024, 12, 3); });
    const int ladu = unitWithCode(QStringLiteral("Ladu"), QStringLiteral("L"));
    const int saal = unitWithCode(QStringLiteral("Saal"), QStringLiteral("S"));
    unitWithCode(QStringLiteral("Sild"), QStringLiteral("S2"));
    plan(saal, 2023, 5, 1, 1, 60);
    // Sild is left out on purpose: it starts with "s" like Saal, so only the user's rights can
    // keep it from the picker.
    Ref<TBaseBOList> granted = makeRef<TBaseBOList>(IBOAllyksus::iid(), false);
    granted->Add(OPFService->Get<IBOAllyksus>(ladu).get());
    granted->Add(OPFService->Get<IBOAllyksus>(saal).get());
    CurrentSysUser->SetLPKAllyksused(lpkList);
    CurrentSysUser->SetLPKOsakonnad(lpkNone);
    CurrentSysUser->SetAllyksused(granted.get());
    bool ran = false;
    wextest::whenModal<TFDlgHostDlgWnd>(&context, [&](TFDlgHostDlgWnd* host) {
        ran = true;
        auto* wnd = qobject_cast<TFAYPlaanidWnd*>(host->Child());
        ASSERT_TRUE(wnd);
        // No unit in the month schedule: nothing listed, nothing to add.
        EXPECT_TRUE(wnd->CEAllyksus->Edit()->text().isEmpty());
        EXPECT_EQ(wnd->Proxy().rowCount(), 0);
        EXPECT_FALSE(wextest::actionEnabled(wnd, wnd->ActListChildOps()[0]));
        // The unit picker: the user's units, the search text typed.
        wextest::whenModal<TFDlgSelFromFilterListWnd>(wnd, [](TFDlgSelFromFilterListWnd* dlg) {
            EXPECT_FALSE(dlg->BtnAddNewBO()->isVisible());
            EXPECT_EQ(dlg->ListWnd()->EFilter()->text(), QStringLiteral("s"));
            EXPECT_EQ(dlg->ListWnd()->Proxy().rowCount(), 1);  // "Sild" is no unit of the user's
            wextest::pressOk(dlg);
        });
        // Opens the picker as if "s" had been typed in the unit field. Ladu does not match the
        // text and Sild is not granted, which leaves Saal for OK to pick.
        wnd->CEAllyksus->Pick(QStringLiteral("s"));
        ASSERT_TRUE(wnd->Allyksus());
        EXPECT_EQ(wnd->Allyksus()->GetID(), saal);
        EXPECT_EQ(wnd->Proxy().rowCount(), 1);
        EXPECT_EQ(host->focusWidget(), wnd->VTList());
        // Ladu has no plans, so the list empties and the month offered below comes from today's
        // date, not from a latest plan: January 2025.
        wnd->SetAllyksus(OPFService->Get<IBOAllyksus>(ladu));
        EXPECT_EQ(wnd->Proxy().rowCount(), 0);
        edit<TFAYKuuPlaanWnd>(wnd, wnd->ActListChildOps()[0], [](TFBaseEditBODlgWnd*, TFAYKuuPlaanWnd* editor) {
            EXPECT_EQ(editor->EAasta->value(), 2025);
            EXPECT_EQ(editor->CBKuu->currentIndex(), 0);
        });
        host->BtnClose()->click();
    });
    ShowAYPlaanidDlg();
    ASSERT_TRUE(ran);
}

// Planned hours are shown and read in the user's format: 30 minutes saved unchanged stay 30, typed hours
// are read as the user writes them, and "0" passes the mask.
struct PlanHoursCase {
    // The time format the user has set, how 30 stored minutes must look in it, and a text in that
    // format that must be read as 90 minutes.
    TTimeStrKind format;
    const char* shown30;
    const char* typed90;
};

// UnitEditors is already a test fixture, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class PlanHoursFormats : public UnitEditors, public ::testing::WithParamInterface<PlanHoursCase> {};

TEST_P(PlanHoursFormats, PlannedHoursRoundTripInTheUsersFormat)
{
    const PlanHoursCase c = GetParam();
    // Logged in after the fixture's own user, so the windows opened below use this user's time
    // format.
    wextest::LoggedInUser planner(QStringLiteral("planeerija"), uilEstonian, c.format);
    const int koogiID = unitWithCode(QStringLiteral("Köök"), QStringLiteral("K"));
    plan(koogiID, 2024, 3, 4, 4, 30);
    plan(koogiID, 2024, 4, 4, 4, 30);
    mainWnd.unit = OPFService->Get<IBOAllyksus>(koogiID);
    // Puts the two plans' minutes into one text in month order, March before April, whichever was
    // saved first.
    const QString hours = QStringLiteral("SELECT LIST(PTooH, ' ') FROM (SELECT PTooH FROM TAB_KuuAYPlaan ORDER BY Kuu)");
    wextest::whenModal<TFDlgHostDlgWnd>(&context, [&](TFDlgHostDlgWnd* host) {
        auto* wnd = qobject_cast<TFAYPlaanidWnd*>(host->Child());
        ASSERT_TRUE(wnd);
        // Newest first: April, then March.
        wnd->VTList()->setCurrentIndex(wnd->Proxy().index(1, 0));
        edit<TFAYKuuPlaanWnd>(wnd, wnd->ActListChildOps()[1], [&](TFBaseEditBODlgWnd* dlg, TFAYKuuPlaanWnd* editor) {
            EXPECT_EQ(editor->CBKuu->currentIndex(), 2);
            EXPECT_EQ(editor->EPTooH->text(), QString::fromUtf8(c.shown30));
            // Nothing is typed, so what is saved is the shown text read back. "0,50" has to become
            // 30 minutes again, not 50 or 0.
            EXPECT_TRUE(save(dlg));
        });
        wnd->VTList()->setCurrentIndex(wnd->Proxy().index(0, 0));
        edit<TFAYKuuPlaanWnd>(wnd, wnd->ActListChildOps()[1], [&](TFBaseEditBODlgWnd* dlg, TFAYKuuPlaanWnd* editor) {
            EXPECT_EQ(editor->CBKuu->currentIndex(), 3);
            // Checks the mask only; the text is replaced before saving, so zero is never stored.
            editor->EPTooH->setText(QStringLiteral("0"));
            EXPECT_TRUE(editor->EPTooH->IsComplete());
            // Each format writes the same 90 minutes its own way: "1,5" is 1.5 x 60, "1:30" is 60
            // + 30, and "90" is already in minutes.
            editor->EPTooH->setText(QString::fromUtf8(c.typed90));
            EXPECT_TRUE(editor->EPTooH->IsComplete());
            EXPECT_TRUE(save(dlg));
        });
        host->BtnClose()->click();
    });
    ShowAYPlaanidDlg();
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
    EXPECT_EQ(scalar(hours), QStringLiteral("30 90"));
}

// In the time format the shown text has a leading zero while the typed "1:30" has none, so the
// field must accept an hour of one digit.
INSTANTIATE_TEST_SUITE_P(Formats, PlanHoursFormats,
                         ::testing::Values(PlanHoursCase{tsFloat, "0,50", "1,5"}, PlanHoursCase{tsTime, "00:30", "1:30"},
                                           PlanHoursCase{tsMinutes, "30", "90"}));


// On the demo organisation, with its training days counted as time left out of full-time equivalents:
// a new plan's actual hours, worked out when its month is chosen, leave that time out as the stored plan
// and the list do.
class DemoUnitPlans : public wextest::DemoWindowsTest {
protected:
    // Clears nothing, unlike UnitEditors: the test needs the schedules of the demo data, from
    // which actual hours are worked out.
    void SetUp() override { SetMainWnd(&mainWnd); }
    void TearDown() override { SetMainWnd(nullptr); }

    TTestMainWnd mainWnd;
    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("demo")};
    QObject context;
};

// Works out the expected hours from the unit's month schedule itself, then checks that the new
// plan's form and the list after saving both show that same figure.
TEST_F(DemoUnitPlans, ANewPlansActualHoursLeaveOutTheTimeLeftOutOfFullTimeEquivalents)
{
    // Turns the scheduled training entries into the activity type left out of full-time
    // equivalents, so that some real schedule time has to be subtracted.
    exec(QStringLiteral("UPDATE TAB_GrPaevaTood SET Tegevus = %1 WHERE Tegevus = (SELECT UID FROM TAB_Tooliik "
                        "WHERE Nimi = 'Täienduskoolitus')")
             .arg(int(tlkFTEValine)));
    // Finds the earliest day with such an entry and returns its unit, year and month. An entry's
    // own unit comes first; when it has none, the unit of the employment contract counts.
    const QStringList found = rows(QStringLiteral(
        "SELECT FIRST 1 COALESCE(A.Allyksus, L.Allyksus), EXTRACT(YEAR FROM G.Kuupaev), EXTRACT(MONTH FROM G.Kuupaev) "
        "FROM TAB_GrPaevaTood A JOIN TAB_Graafik G ON G.UID = A.Graafik JOIN TAB_Tooleping L ON L.UID = G.Tooleping "
        "WHERE A.Tegevus = %1 ORDER BY G.Kuupaev").arg(int(tlkFTEValine)));
    ASSERT_EQ(found.size(), 1);
    const QStringList f = found[0].split(u'|');
    const Ref<IBOAllyksus> unit = OPFService->Get<IBOAllyksus>(f[0].toInt());
    const auto aasta = static_cast<quint16>(f[1].toInt());
    const auto kuu = static_cast<quint16>(f[2].toInt());
    const Ref<IObjektiKuuSummad> summad(supports<IObjektiKuuSummad>(unit->GetKuuGraafik(aasta, kuu).get()));
    const int koik = summad->GetTootunnid()->GetKokku();
    const int valja = summad->GetTootunnid(OPFService->Get<IBOTooLiik>(tlkFTEValine).get())->GetKokku();
    // If nothing were left out, the total and the reduced hours would be equal and the checks
    // below could not tell them apart.
    ASSERT_GT(valja, 0);
    const int norm = WorkTimeCalendar->NormTooaegMinutites(aasta, kuu);
    const QString tegelik = TFBaseChildWnd::FormatMinutes(koik - valja);
    mainWnd.unit = unit;
    bool ran = false;
    wextest::whenModal<TFDlgHostDlgWnd>(&context, [&](TFDlgHostDlgWnd* host) {
        ran = true;
        auto* wnd = qobject_cast<TFAYPlaanidWnd*>(host->Child());
        ASSERT_TRUE(wnd);
        edit<TFAYKuuPlaanWnd>(wnd, wnd->ActListChildOps()[0], [&](TFBaseEditBODlgWnd* dlg, TFAYKuuPlaanWnd* editor) {
            editor->EAasta->setValue(aasta);
            // kuu runs from 1 to 12 and the list from 0 to 11, so kuu % 12 is the following month:
            // March (3) gives index 3, April, and December (12) gives 0, January. A combo box
            // reports only a real change, so this step makes sure that choosing kuu - 1 is one,
            // whatever month was offered.
            editor->CBKuu->setCurrentIndex(kuu % 12);  // another month first
            editor->CBKuu->setCurrentIndex(kuu - 1);
            EXPECT_EQ(editor->ETTooH->text(), tegelik);
            // The cast keeps this from being a whole-number division, which would drop the
            // fraction before rounding.
            EXPECT_EQ(editor->ETFTE->text(), QString::number(double(koik - valja) / norm, 'f', 2).replace(u'.', u','));
            editor->EPKliente->setText(QStringLiteral("40"));
            editor->ETKliente->setText(QStringLiteral("42"));
            editor->EPTooH->setText(QStringLiteral("100"));
            // 42 clients against 40 planned is a positive difference, which is not shown in red.
            EXPECT_EQ(editor->EVKliente->palette().color(QPalette::Text), QColor(Qt::black));
            shot(dlg, QStringLiteral("DemoAYKuuPlaanWnd"));
            EXPECT_TRUE(save(dlg));
        });
        ASSERT_EQ(wnd->Proxy().rowCount(), 1);
        // Column 3 holds the actual hours, so the list must agree with what the form showed before
        // saving.
        EXPECT_EQ(wnd->Proxy().index(0, 3).data().toString(), tegelik);
        wnd->UpdateActions();
        shot(host, QStringLiteral("DemoAYPlaanidWnd"));
        host->BtnClose()->click();
    });
    ShowAYPlaanidDlg();
    ASSERT_TRUE(ran);
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'\n').toStdString();
}

}  // namespace
