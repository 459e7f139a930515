// The work-zone editors through their launcher: the outside zone, doors seen from either zone with the
// name a new door gets, and zone activities with their staff filter and analytics codes.

#include "domain/BOTsoon.h"
#include "forms/widgets/AnalyticsCodesEdit.h"
#include "forms/base/FBOListDlg.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/editors/FTeam.h"
#include "forms/editors/FTeamMember.h"
#include "forms/editors/FTootsoon.h"
#include "forms/editors/FTsooniTegevus.h"
#include "forms/editors/FTsooniUks.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"

#include "FormsTestSupport.h"
#include "support/SettingsDbTest.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using wextest::headersOf;
using wextest::pumpEvents;
using wextest::rowsOf;
using wextest::selectRow;

// Hall and Ladu repeat UIDs that the suite setup inserts as SQL literals, so a changed number must
// change in both places. No insert here creates zone 1, the outside; the tests count on it being
// in the database already.
constexpr TBOID Valjas = 1, Hall = 9801, Ladu = 9802;

// Splits the data by lifetime: zones, activity types, pay types, positions, departments and codes
// are inserted once for the suite, while doors and activities are rebuilt before each test. A test
// that alters a suite row has to put it back itself.
class ZoneEditors : public wextest::SettingsDbTest {
public:
    static void SetUpTestSuite()
    {
        SettingsDbTest::SetUpTestSuite();
        // The pay type 9821 goes in before activity type 9831, which refers to it. The two
        // activity types differ in NegTH, 'F' for Laotöö and 'T' for Laopaus, and the activity
        // test expects the picker to offer the first and leave out the second.
        for (const char* sql : {
                 "INSERT INTO TAB_Tootsoon (UID, Nimi, ExtID) VALUES (9801, 'Hall', 'H')",
                 "INSERT INTO TAB_Tootsoon (UID, Nimi, ExtID) VALUES (9802, 'Ladu', 'L')",
                 "INSERT INTO TAB_Tootsoon (UID, Nimi, ExtID) VALUES (9803, 'Kontor', 'K')",
                 "INSERT INTO TAB_Tasuliik (UID, Nimi, ExtID) VALUES (9821, 'Põhipalk', 'PP')",
                 "INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH, Tasuliik) VALUES (9831, 'Laotöö', 'F', 'F', 'F', 9821)",
                 "INSERT INTO TAB_Tooliik (UID, Nimi, SysToo, NegNH, NegTH) VALUES (9832, 'Laopaus', 'F', 'F', 'T')",
                 "INSERT INTO TAB_Amet (UID, Nimi) VALUES (9841, 'Laomees')",
                 "INSERT INTO TAB_Osakond (UID, Nimi) VALUES (9851, 'Vahetus A')",
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (9861, 'Ehitus', 'E')",
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (9862, 'Remont', 'R')",
             })
            exec(QString::fromUtf8(sql));
    }

protected:
    void SetUp() override
    {
        // Activities, their codes and doors are emptied so that the exact row lists and the zero
        // count expected later do not depend on which tests ran before.
        exec(QStringLiteral("DELETE FROM TAB_TsooniTegevusAnal"));
        exec(QStringLiteral("DELETE FROM TAB_TsooniTegevusMap"));
        exec(QStringLiteral("DELETE FROM TAB_TsooniUksed"));
        // The one door each test starts with: side A is the outside, side B is Hall, Sisse is S1
        // and Valja is V1. Its name and its controller S1 also serve as the values already in use
        // in the refusal test.
        exec(QStringLiteral("INSERT INTO TAB_TsooniUksed (UID, Nimi, TsoonA, TsoonB, Sisse, Valja) VALUES (9811, 'Välisuks', 1, 9801, 'S1', 'V1')"));
        // The rows were written with plain SQL, past the business objects, so the caches are
        // refreshed before an editor reads them.
        refreshAllCaches();
        CurrentSysUser->SetLPKAllyksused(lpkAll);  // sees every unit and contract
    }

    // Runs the step on the zone editor of the zone, opened from the zones register.
    void onZone(TBOID zone, std::function<void(TFBaseEditBODlgWnd*, TFTootsoonWnd*)> step)
    {
        // Set inside the callback and checked at the end; without it a list that never opened
        // would skip the step and all its expectations, and the test would still pass.
        bool ran = false;
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            ran = true;
            // The zone has to be the active row before the edit action is handed on, as that
            // action takes no zone of its own.
            list->SetActiveBOID(zone);
            wextest::onEditDialog<TFTootsoonWnd>(list, list->Action(QStringLiteral("ActDBEdit")), step);
            list->BtnClose()->click();
        });
        // Comes after the callback is registered, because the callback is what drives the list and
        // closes it again.
        ShowTootsoonListDlg();
        EXPECT_TRUE(ran);
    }
    // Picks the row with the name in the pick dialog the next pick opens; what it offered goes to offered.
    void pickNext(const QString& name, QStringList* offered = nullptr)
    {
        // Has to be called before the Pick or AddCode that opens the dialog. The lambda keeps the
        // raw offered pointer until then, so the caller's list must still be alive at that moment.
        wextest::pickInList(&context, name, [offered](TFDlgSelFromFilterListWnd* dlg) {
            if (!offered)
                return;
            offered->clear();
            // Keeps the text before the first bar, the first column: a row "Ladu|L" gives "Ladu".
            // The sort below makes comparisons independent of the order in the dialog.
            for (const QString& row : wextest::rowsOf(dlg->ListWnd()->VTList()))
                *offered << row.section(u'|', 0, 0);
            offered->sort();
        });
    }
    // Returns an operation of a child list by its position: the tests use 0 to add a row and 1 to
    // edit the selected one. The action is updated first, so its enabled state and text fit the
    // list as it is now.
    static QAction* childAction(TFBaseBOChildListWnd* list, int which)
    {
        QAction* action = list->ActListChildOps().value(which);
        list->UpdateActions({action});
        return action;
    }
    // Gives all doors as one string, ordered by name, such as "Välisuks/1/9801/S1/V1". COALESCE is
    // needed because joining text with NULL gives NULL in SQL, and a door lacking a controller
    // would lose its whole entry.
    static QString doors() { return column(QStringLiteral("SELECT Nimi || '/' || TsoonA || '/' || TsoonB || '/' || COALESCE(Sisse, '') || '/' || COALESCE(Valja, '') FROM TAB_TsooniUksed ORDER BY Nimi")).join(u' '); }

    // GoogleTest builds a new fixture object for each test, and builds it before SetUp runs, so
    // these members start afresh and are in place when SetUp uses the current user.
    wextest::PrivateIni ini;
    // Answers are set before the step that asks. Texts are compared as a whole list, so a test
    // that raises several messages clears them in between.
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("tsoonid")};
    QObject context;
};

// Reads the same door row from both of its zones, and checks which parts of the editor are locked
// or hidden for the outside compared with an ordinary zone.
TEST_F(ZoneEditors, TheOutsideHasNoActivitiesAndKeepsItsNameWhileHallShowsItsDoorFromItsSide)
{
    bool listed = false;
    wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
        listed = true;
        EXPECT_EQ(headersOf(list->VTList()), (QStringList{QStringLiteral("Nimi"), QStringLiteral("Kood")}));
        // Zone 1 has no code, so its row ends in an empty column.
        EXPECT_EQ(rowsOf(list->VTList()), (QStringList{QStringLiteral("Hall|H"), QStringLiteral("Kontor|K"),
                                                       QStringLiteral("Ladu|L"), QStringLiteral("Väljas|")}));
        wextest::saveWindowShot(list, QStringLiteral("TootsoonListDlg"));
        list->BtnClose()->click();
    });
    ShowTootsoonListDlg();
    // The expectations above sit in a callback, so this proves that they ran. It stops the test
    // because the steps below go through the same list.
    ASSERT_TRUE(listed);

    onZone(Valjas, [&](TFBaseEditBODlgWnd* dlg, TFTootsoonWnd* editor) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Töötsoon"));
        // The outside keeps its name but may still be given a code.
        EXPECT_TRUE(editor->ENimi->isReadOnly());
        EXPECT_FALSE(editor->EKood->isReadOnly());
        EXPECT_FALSE(editor->PageControl->isTabVisible(editor->PageControl->indexOf(editor->TSTegevused)));
        // With the activities tab hidden, the doors tab has to be the current one, not a page the
        // user cannot see.
        EXPECT_EQ(editor->PageControl->currentWidget(), editor->TSUksed);
        QTreeView* uksed = editor->UsteList()->VTList();
        EXPECT_EQ(headersOf(uksed), (QStringList{QStringLiteral("Uks"), QStringLiteral("Sisenedes"), QStringLiteral("Väljudes"),
                                                 QStringLiteral("Tsoon")}));
        // Side A is the outside: entering it is passing from B.
        EXPECT_EQ(rowsOf(uksed), QStringList{QStringLiteral("Välisuks|V1|S1|Hall")});
        EXPECT_TRUE(childAction(editor->UsteList(), 0)->isEnabled());
        // Adding an activity is disabled as well as hidden, so the action is checked apart from
        // the tab.
        EXPECT_FALSE(childAction(editor->TegevusteList(), 0)->isEnabled());
        wextest::saveWindowShot(dlg, QStringLiteral("TootsoonWnd_Valjas"));
    });
    onZone(Hall, [&](TFBaseEditBODlgWnd* dlg, TFTootsoonWnd* editor) {
        EXPECT_FALSE(editor->ENimi->isReadOnly());
        EXPECT_TRUE(editor->PageControl->isTabVisible(editor->PageControl->indexOf(editor->TSTegevused)));
        // Hall is side B of this door, so entering it uses Sisse: S1 comes first here, where the
        // outside showed V1 first.
        EXPECT_EQ(rowsOf(editor->UsteList()->VTList()), QStringList{QStringLiteral("Välisuks|S1|V1|Väljas")});
        EXPECT_EQ(childAction(editor->UsteList(), 0)->text(), QStringLiteral("Lisa uks"));
        EXPECT_EQ(childAction(editor->UsteList(), 0)->toolTip(), QStringLiteral("Lisa tsoonile sisse- või väljapääs (Ins)"));
        EXPECT_TRUE(childAction(editor->TegevusteList(), 0)->isEnabled());
        EXPECT_EQ(childAction(editor->TegevusteList(), 0)->text(), QStringLiteral("Lisa tegevus"));
        // A renamed code and name, saved.
        editor->ENimi->setText(QStringLiteral("Suur hall"));
        editor->EKood->setText(QStringLiteral("SH"));
        wextest::saveWindowShot(dlg, QStringLiteral("TootsoonWnd_Hall"));
        dlg->ActBtnSave()->trigger();
        // The dialog closes itself on a successful save; the query below then confirms what was
        // stored.
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, ExtID FROM TAB_Tootsoon WHERE UID = 9801")), QStringList{QStringLiteral("Suur hall|SH")});
    // Zones are suite rows that SetUp does not restore. Left renamed, Hall would break other
    // tests, for example the one that expects the door name "Hall <-> Ladu".
    exec(QStringLiteral("UPDATE TAB_Tootsoon SET Nimi = 'Hall', ExtID = 'H' WHERE UID = 9801"));
    refreshAllCaches();
}

// A new door of Hall: side A is Hall and stays so, side B offers every other zone; with both controllers the
// name "Hall <-> Ladu" is proposed, and Yes stores it.
TEST_F(ZoneEditors, ANewDoorOfHallGetsItsNameFromItsZones)
{
    onZone(Hall, [&](TFBaseEditBODlgWnd*, TFTootsoonWnd* editor) {
        wextest::onEditDialog<TFTsooniUksWnd>(editor->UsteList(), childAction(editor->UsteList(), 0),
                                              [&](TFBaseEditBODlgWnd* dlg, TFTsooniUksWnd* uks) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tsooni uks"));
            // An ASSERT inside a lambda leaves just the lambda, which is enough here to keep the
            // next line from using a null object.
            ASSERT_TRUE(uks->CETsoonA->Object());
            EXPECT_EQ(uks->CETsoonA->Object()->GetID(), Hall);
            EXPECT_FALSE(uks->CETsoonA->isEnabled());
            EXPECT_TRUE(uks->CETsoonB->isEnabled());
            QStringList offered;
            pickNext(QStringLiteral("Ladu"), &offered);
            uks->CETsoonB->Pick();
            // Three of the four zones: Hall is missing because it is already side A.
            EXPECT_EQ(offered, (QStringList{QStringLiteral("Kontor"), QStringLiteral("Ladu"), QStringLiteral("Väljas")}));
            EXPECT_EQ(dlg->focusWidget(), uks->EUkseIDB);
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));  // no controller yet
            // The spaces are deliberate: the door is expected in the list and in the database as
            // "K7", so the text must be trimmed on the way.
            uks->EUkseIDA->setText(QStringLiteral(" K7 "));
            uks->EUkseIDB->setText(QStringLiteral("K8"));
            // Triggering a disabled action does nothing, so this stops here with a clear failure
            // before the later checks fail for a less obvious reason.
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            wextest::saveWindowShot(dlg, QStringLiteral("TsooniUksWnd"));
            // The name question comes up during the save, so the answer has to be waiting before
            // the trigger.
            boxes.answers = {TMsgAnswer::Yes};
            dlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dlg->isVisible());
        });
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid ukse nimena kasutada \"Hall <-> Ladu\"?")});
        QStringList shown = rowsOf(editor->UsteList()->VTList());
        shown.sort();
        // For the new door Hall is side A, so entering it uses Valja: K8 stands before K7, the
        // reverse of the old door, where Hall is side B.
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Hall <-> Ladu|K8|K7|Ladu"), QStringLiteral("Välisuks|S1|V1|Väljas")}));
    });
    // The stored row keeps the sides as entered, 9801 as A with K7 and 9802 as B with K8; the swap
    // seen in the list is display alone.
    EXPECT_EQ(doors(), QStringLiteral("Hall <-> Ladu/9801/9802/K7/K8 Välisuks/1/9801/S1/V1"));
}

// The name proposed by the controllers given, the answers, the zones missing, and the combined message of
// a refused save; nothing refused reaches the database.
TEST_F(ZoneEditors, ADoorIsNamedOnlyOnYesAndNeedsBothZones)
{
    const Ref<IBOTootsoon> hall = OPFService->Get<IBOTootsoon>(Hall);
    const Ref<IBOTootsoon> ladu = OPFService->Get<IBOTootsoon>(Ladu);
    // Built directly, without the zone list or an edit dialog around it, so the result of SaveBO
    // can be checked itself.
    TFTsooniUksWnd editor(nullptr, IBOTsooniUks::iid());
    // Stands in for the owning zone's editor: a new door asks for its owner here and takes Hall as
    // its locked side A.
    editor.SetOnGetOwnerBO([hall](TFBaseDataWnd*, Ref<IBOBase>& bo) { bo = Ref<IBOBase>(hall.get()); });
    editor.show();
    // The checks on leaving a field and on the focused widget need an active window, and the
    // events have to be processed for it to become one.
    editor.activateWindow();
    pumpEvents();
    // Taken before any attempt and compared at the end, so a single refused save that still wrote
    // something would show up.
    const QString before = doors();
    struct Case {
        const char* a;
        const char* b;
        TMsgAnswer answer;
        const char* question;
        bool saved;
    };
    // The arrow follows the controllers filled in: A alone gives "->", B alone gives "<-", both
    // give "<->". The answer is No each time, so the save is refused and the name stays empty.
    const Case cases[] = {
        {"K1", "", TMsgAnswer::No, "Hall -> Ladu", false},
        {"", "K2", TMsgAnswer::No, "Hall <- Ladu", false},
        {"K1", "K2", TMsgAnswer::No, "Hall <-> Ladu", false},
    };
    for (const Case& c : cases) {
        // Starts a new door on each round, so controllers or zones from the previous case do not
        // carry over.
        editor.ActDBAddExecute();
        EXPECT_EQ(editor.CETsoonA->Object()->GetID(), Hall);
        EXPECT_FALSE(editor.CETsoonA->isEnabled());
        editor.SetTsoonB(ladu.get());
        editor.EUkseIDA->setText(QString::fromLatin1(c.a));
        editor.EUkseIDB->setText(QString::fromLatin1(c.b));
        boxes.texts.clear();
        boxes.answers = {c.answer};
        EXPECT_EQ(editor.SaveBO(), c.saved);
        EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kas soovid ukse nimena kasutada \"%1\"?").arg(QString::fromUtf8(c.question))});
        EXPECT_TRUE(editor.ENimi->text().isEmpty());
    }
    // Leaving controller A with B empty copies it into B.
    editor.EUkseIDB->clear();
    editor.EUkseIDA->setText(QStringLiteral("K5"));
    // The copy hangs on leaving the field, not on setting its text, so the focus is put into A and
    // then moved to another field.
    editor.EUkseIDA->setFocus();
    editor.ENimi->setFocus();
    EXPECT_EQ(editor.EUkseIDB->text(), QStringLiteral("K5"));

    // Without zone B.
    editor.SetTsoonB(nullptr);
    // Cleared once for both calls below, so CanSaveBO and SaveBO together must give exactly one
    // message.
    boxes.texts.clear();
    EXPECT_FALSE(editor.CanSaveBO());
    EXPECT_FALSE(editor.SaveBO());
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Mõlemad tsoonid peavad olema määratud!")});

    // A controller of another door, and a name in use: one message, the name field focused.
    editor.SetTsoonB(ladu.get());
    // Differs from the existing "Välisuks" in case alone, so the refusal shows that names are
    // compared without regard to case.
    editor.ENimi->setText(QStringLiteral("välisuks"));
    editor.EUkseIDA->setText(QStringLiteral("S1"));
    boxes.texts.clear();
    EXPECT_FALSE(editor.SaveBO());
    // Both faults come in one message, name first and controller second. No name question appears
    // in the list, because the name is already filled in.
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Tsooni ukse andmeid ei salvestatud kuna:\r\n"
                                                      "\r\n\t- nimetus \"välisuks\" on juba kasutusel"
                                                      "\r\n\t- kontroller \"S1\" on juba kasutusel\r\n")});
    EXPECT_EQ(QApplication::focusWidget(), editor.ENimi);
    EXPECT_EQ(doors(), before);
    wextest::saveWindowShot(&editor, QStringLiteral("TsooniUksWnd_Refused"));
    editor.close();
}

// A zone activity of Hall: the activity type brings its pay type, a cancelled department pick leaves no filter,
// a position filter and analytics codes are stored, and a code is removed again.
TEST_F(ZoneEditors, AZoneActivityKeepsItsFilterAndItsCodes)
{
    onZone(Hall, [&](TFBaseEditBODlgWnd* zoneDlg, TFTootsoonWnd* editor) {
        editor->PageControl->setCurrentWidget(editor->TSTegevused);
        wextest::onEditDialog<TFTsooniTegevusWnd>(editor->TegevusteList(), childAction(editor->TegevusteList(), 0),
                                                  [&](TFBaseEditBODlgWnd* dlg, TFTsooniTegevusWnd* tegevus) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Töötsooni tegevus"));
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            // The filter picker stays disabled until a filter kind is chosen.
            EXPECT_FALSE(tegevus->CEFilter->isEnabled());
            // Only the activity types that keep the work hours are offered.
            QStringList offered;
            pickNext(QStringLiteral("Laotöö"), &offered);
            tegevus->CETegevus->Pick();
            // Looks for single names instead of comparing the whole list, so other activity types
            // in the database do not matter.
            EXPECT_TRUE(offered.contains(QStringLiteral("Laotöö")));
            EXPECT_FALSE(offered.contains(QStringLiteral("Laopaus")));
            // Nobody picked this: it comes from activity type 9831, whose row refers to pay type
            // 9821.
            EXPECT_EQ(tegevus->CETasuliik->Edit()->text(), QStringLiteral("Põhipalk"));
            EXPECT_EQ(dlg->focusWidget(), tegevus->CETasuliik->Edit());
            // "Jaoskond", then the pick given up: no filter.
            tegevus->CBFilterKind->setCurrentIndex(TFTsooniTegevusWnd::fkOsakond);
            EXPECT_TRUE(tegevus->CEFilter->isEnabled());
            pickNext(QStringLiteral("nobody"));
            tegevus->CEFilter->Pick();
            EXPECT_FALSE(tegevus->Filter());
            // Changing the kind switches the picker from departments to positions, which is why
            // "Laomees" can be found now.
            tegevus->CBFilterKind->setCurrentIndex(TFTsooniTegevusWnd::fkAmet);
            pickNext(QStringLiteral("Laomees"));
            tegevus->CEFilter->Pick();
            ASSERT_TRUE(tegevus->Filter());
            // Two codes, the second removed again.
            for (const char* code : {"Ehitus", "Remont"}) {
                // Each prepared pick serves one dialog, so it is set up anew for every code.
                pickNext(QString::fromUtf8(code));
                tegevus->AnalyytikaEdit->AddCode();
            }
            QTreeView* codes = tegevus->AnalyytikaEdit->VTAnalyytika();
            EXPECT_EQ(rowsOf(codes), (QStringList{QStringLiteral("Ehitus|E"), QStringLiteral("Remont|R")}));
            wextest::actionEnabled(dlg, dlg->ActBtnSave());
            wextest::saveWindowShot(dlg, QStringLiteral("TsooniTegevusWnd"));
            // Row 1 is Remont, and the delete action works on the selected row, so Ehitus must be
            // the one left.
            selectRow(codes, 1);
            tegevus->AnalyytikaEdit->ActDelAnal()->trigger();
            EXPECT_EQ(rowsOf(codes), QStringList{QStringLiteral("Ehitus|E")});
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            dlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dlg->isVisible());
        });
        QTreeView* list = editor->TegevusteList()->VTList();
        EXPECT_EQ(headersOf(list), (QStringList{QStringLiteral("Filter"), QStringLiteral("Tegevus"), QStringLiteral("Tasuliik")}));
        EXPECT_EQ(rowsOf(list), QStringList{QStringLiteral("Laomees|Laotöö|Põhipalk")});
        wextest::saveWindowShot(zoneDlg, QStringLiteral("TootsoonWnd_Tegevused"));

        // Reopened: the filter and the code are there; the code goes, the filter becomes none.
        selectRow(list, 0);
        wextest::onEditDialog<TFTsooniTegevusWnd>(editor->TegevusteList(), childAction(editor->TegevusteList(), 1),
                                                  [&](TFBaseEditBODlgWnd* dlg, TFTsooniTegevusWnd* tegevus) {
            EXPECT_EQ(tegevus->CBFilterKind->currentIndex(), TFTsooniTegevusWnd::fkAmet);
            EXPECT_EQ(tegevus->CEFilter->Edit()->text(), QStringLiteral("Laomees"));
            QTreeView* codes = tegevus->AnalyytikaEdit->VTAnalyytika();
            // Stops the step unless the saved code came back, since the next line selects row 0.
            ASSERT_EQ(rowsOf(codes), QStringList{QStringLiteral("Ehitus|E")});
            selectRow(codes, 0);
            tegevus->AnalyytikaEdit->ActDelAnal()->trigger();
            tegevus->CBFilterKind->setCurrentIndex(TFTsooniTegevusWnd::fkPuudub);
            dlg->ActBtnSave()->trigger();
            EXPECT_FALSE(dlg->isVisible());
        });
        // The empty first column is the missing filter; activity and pay type are unchanged.
        EXPECT_EQ(rowsOf(list), QStringList{QStringLiteral("|Laotöö|Põhipalk")});
    });
    // A single row proves that the second save updated the activity instead of adding another.
    // COALESCE shows an unset filter as 0.
    EXPECT_EQ(rows(QStringLiteral("SELECT Tsoon, Tegevus, Tasuliik, COALESCE(FAmet, 0), COALESCE(FOsakond, 0) FROM TAB_TsooniTegevusMap")),
              QStringList{QStringLiteral("9801|9831|9821|0|0")});
    // The code removed on reopening must be gone from the table too, not just from the list.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_TsooniTegevusAnal")), QStringLiteral("0"));
}

// Every text field takes at most what its column holds.
TEST_F(ZoneEditors, TextFieldsTakeAtMostTheirColumnsLength)
{
    // Reads the length from Firebird's system tables, which hold unquoted names in upper case,
    // hence toUpper. It takes the length in characters, the one to compare with a line edit's
    // limit, since a length in bytes would be larger for multibyte text.
    const auto length = [](const char* table, const char* field) {
        return scalar(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS R JOIN RDB$FIELDS F "
                                     "ON F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE WHERE R.RDB$RELATION_NAME = '%1' "
                                     "AND R.RDB$FIELD_NAME = '%2'")
                          .arg(QString::fromLatin1(table).toUpper(), QString::fromLatin1(field).toUpper()))
            .toInt();
    };
    // These editors are never shown or loaded, so the limits must already be set once they are
    // constructed. They have to outlive the table below, which holds raw pointers to their fields.
    TFTootsoonWnd tsoon(nullptr, IBOTootsoon::iid());
    TFTsooniUksWnd uks(nullptr, IBOTsooniUks::iid());
    TFTeamWnd team(nullptr, IBOTeam::iid());
    const struct {
        QLineEdit* edit;
        const char* table;
        const char* field;
    } fields[] = {
        {tsoon.ENimi, "TAB_Tootsoon", "Nimi"},     {tsoon.EKood, "TAB_Tootsoon", "ExtID"},
        {uks.ENimi, "TAB_TsooniUksed", "Nimi"},    {uks.EUkseIDA, "TAB_TsooniUksed", "Sisse"},
        {uks.EUkseIDB, "TAB_TsooniUksed", "Valja"}, {team.ENimi, "TAB_Team", "Nimi"},
    };
    for (const auto& f : fields) {
        const int columnLength = length(f.table, f.field);
        // A misspelled table or column finds no row and toInt then gives 0, so this catches a
        // mistake in the table above before the comparison.
        ASSERT_GT(columnLength, 0) << f.table << '.' << f.field;
        EXPECT_EQ(f.edit->maxLength(), columnLength) << f.table << '.' << f.field;
    }
}

}  // namespace
