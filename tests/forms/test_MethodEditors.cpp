// The work-hours method and analytics group editors through their registers: a new method's windows, the
// coupled clocks and lengths, the tiling checks; a group's codes, the one-code and same-codes questions;
// and the group editor opened from an object's codes.

#include "domain/BOAnalyytika.h"
#include "domain/BOTooHMeetod.h"
#include "forms/widgets/AnalyticsCodesEdit.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/widgets/HoursMinutesEdit.h"
#include "forms/editors/FAnalyytikaGrupp.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/editors/FTooHMeetod.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"
#include "opf/uAppUtils.h"

#include "FormsTestSupport.h"
#include "support/SettingsDbTest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeView>

#include <gtest/gtest.h>

namespace {

using wextest::headersOf;
using wextest::onListAdd;
using wextest::onListRow;
using wextest::pressSave;
using wextest::rowsOf;

// Fixture for the editor tests, which drive the dialogs through the registers as a user would and
// then read the tables with SQL. The expectations inside a dialog run in callbacks while that
// dialog is open, so a callback has to be in place before the call that opens its dialog.
class MethodEditors : public wextest::SettingsDbTest {
protected:
    // The register that the launcher opens, with the step inside it.
    void inRegister(const std::function<void()>& launch, const std::function<void(TFBOListDlgWnd*)>& step)
    {
        // Without this flag a launcher that opened no register would pass, because the
        // expectations in step would just not run.
        bool ran = false;
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            ran = true;
            step(list);
            // Closes the register once the step is done, so that launch() can return. A failed
            // ASSERT inside step leaves only the step, so the register is closed in that case too.
            list->BtnClose()->click();
        });
        launch();
        EXPECT_TRUE(ran);
    }

    // The stored method as one string: start and length of the day, evening and night in minutes,
    // the shortening in minutes, then the remaining columns in the order of the query. 06:00 with
    // 12 hours reads "360|720". A name that is not in the table gives an empty string, which the
    // test of refused saves relies on.
    static QString methodRow(const QString& name)
    {
        return scalar(
            QStringLiteral("SELECT PaAlgMin || '|' || PaKestus || '|' || OhAlgMin || '|' || OhKestus || '|' || OoAlgMin || '|' "
                           "|| OoKestus || '|' || PyhaLyh || '|' || TooHKuuluvus || '|' || PyLyPT || '|' || PyhTHTapne "
                           "FROM TAB_TootundideMeetod WHERE Nimi = '%1'")
                .arg(name));
    }
    // Tests take this number first and compare with it afterwards, so rows that are already in the
    // table do not matter.
    static int count(const char* table) { return scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table))).toInt(); }

    wextest::PrivateIni ini;
    // Texts pile up from box to box, so a test clears them before it checks the next message. The
    // answer to a question has to be set before the action that asks it.
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("meetodid")};
    // Goes to whenModal where no dialog is open yet; a wait set up from inside a dialog can pass
    // that dialog instead.
    QObject context;
};

// --- work-hours methods

// Each window as "start-end h:m", then the shortening "h:m".
QString windows(TFTooHMeetodWnd* e)
{
    QStringList parts;
    // Day, evening, night: the expected strings depend on this order.
    for (auto aken : {TFTooHMeetodWnd::akPaev, TFTooHMeetodWnd::akOhtu, TFTooHMeetodWnd::akOo}) {
        const auto& t = e->Timeset(aken);
        // The numbers are not padded, so twelve hours and no minutes read "12:0", while the clocks
        // keep the text of their fields, such as "06:00".
        parts << QStringLiteral("%1-%2 %3:%4").arg(t.alg->text(), t.lop->text()).arg(t.hr->value()).arg(t.mi->value());
    }
    parts << QStringLiteral("%1:%2").arg(e->SEPyhLyh->Hours()->value()).arg(e->SEPyhLyh->Mins()->value());
    return parts.join(u' ');
}

// Adds a method and checks its row, reopens it in a second register, then saves a stored method
// unchanged to show that loading and saving alter none of its windows.
TEST_F(MethodEditors, ANewMethodStartsFromTheDefaultWindowsAndAStoredOneShowsItsOwn)
{
    inRegister(ShowTooHMeetodListDlg, [&](TFBOListDlgWnd* list) {
        EXPECT_EQ(headersOf(list->VTList()), QStringList{QStringLiteral("Nimi")});
        EXPECT_EQ(list->GetList()->GetCount(), count("TAB_TootundideMeetod"));
        wextest::saveWindowShot(list, QStringLiteral("TooHMeetodListDlg"));
        onListAdd<TFTooHMeetodWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFTooHMeetodWnd* e) {
            // The defaults tile the day: 12 + 4 + 8 = 24 hours, with each window starting where
            // the one before ends. That is why this method can be saved without touching a clock.
            EXPECT_EQ(windows(e), QStringLiteral("06:00-18:00 12:0 18:00-22:00 4:0 22:00-06:00 8:0 3:0"));
            EXPECT_EQ(e->CBTapsus->currentText(), QStringLiteral("tööaeg täpselt kuu piires"));
            EXPECT_EQ(e->CBTapsus->count(), 3);
            EXPECT_TRUE(e->ChBAlatiLyhenda->isChecked());
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));  // no name yet
            e->ENimi->setText(QStringLiteral("Kolm vahetust"));
            // The last of the three choices and the cleared box below differ from the defaults, so
            // the row and the reopened editor show that the values were really stored.
            e->CBTapsus->setCurrentIndex(2);
            e->ChBPyhaTHTapne->setChecked(false);
            wextest::saveWindowShot(dlg, QStringLiteral("TooHMeetodWnd"));
            // ASSERT, as the steps after it make sense only when the method can be saved; the name
            // was the one thing lacking.
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
        EXPECT_TRUE(rowsOf(list->VTList()).contains(QStringLiteral("Kolm vahetust")));
    });
    // The clocks in minutes: 6 × 60 = 360 for 12 × 60 = 720, 18 × 60 = 1080 for 240, 22 × 60 =
    // 1320 for 480, and 180 for the three hours of shortening. The 2 is the index chosen in the
    // combo box and the final F the cleared box.
    EXPECT_EQ(methodRow(QStringLiteral("Kolm vahetust")), QStringLiteral("360|720|1080|240|1320|480|180|2|T|F"));

    // Reopened, and a stored method whose evening is empty (starts and ends at 22:00).
    inRegister(ShowTooHMeetodListDlg, [&](TFBOListDlgWnd* list) {
        onListRow<TFTooHMeetodWnd>(list, QStringLiteral("Kolm vahetust"), [&](TFBaseEditBODlgWnd*, TFTooHMeetodWnd* e) {
            EXPECT_EQ(windows(e), QStringLiteral("06:00-18:00 12:0 18:00-22:00 4:0 22:00-06:00 8:0 3:0"));
            EXPECT_EQ(e->CBTapsus->currentIndex(), 2);
            EXPECT_FALSE(e->ChBPyhaTHTapne->isChecked());
        });
        onListRow<TFTooHMeetodWnd>(list, QStringLiteral("TLS 01.07.2009, kuu piires"), [&](TFBaseEditBODlgWnd* dlg, TFTooHMeetodWnd* e) {
            // 16 + 0 + 8 = 24 hours. Equal start and end mean an empty evening here, not one of a
            // whole day, so the windows still tile.
            EXPECT_EQ(windows(e), QStringLiteral("06:00-22:00 16:0 22:00-22:00 0:0 22:00-06:00 8:0 3:0"));
            EXPECT_TRUE(e->ChBPyhaTHTapne->isChecked());
            // Saved as it stands: still the same windows.
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
    });
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    // The day's 16 hours are 960 minutes, and the empty evening keeps its start at 1320 with
    // length 0.
    EXPECT_EQ(methodRow(QStringLiteral("TLS 01.07.2009, kuu piires")), QStringLiteral("360|960|1320|0|1320|480|180|0|T|T"));
}

// Three saves are refused in turn, for too many hours, too few hours, and a gap between the
// clocks. The dialog stays open after each, so every case builds on the values left by the one
// before.
TEST_F(MethodEditors, TheWindowsFollowEachOtherAndAreSavedOnlyWhenTheyTileTheDay)
{
    const int before = count("TAB_TootundideMeetod");
    inRegister(ShowTooHMeetodListDlg, [&](TFBOListDlgWnd* list) {
        onListAdd<TFTooHMeetodWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFTooHMeetodWnd* e) {
            e->ENimi->setText(QStringLiteral("Nihkega"));
            // A later evening start: the day ends then, the evening keeps its length and moves the night on.
            e->EAlgOhtu->setText(QStringLiteral("19:00"));
            // The evening's four hours now end at 23:00 and the night's eight at 07:00, while the
            // day grows to 13. Together that is 25 hours, 60 minutes too many, though the windows
            // still join up.
            EXPECT_EQ(windows(e), QStringLiteral("06:00-19:00 13:0 19:00-23:00 4:0 23:00-07:00 8:0 3:0"));
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Päeva-, õhtu- ja öötundide summa peab olema täpselt 24 "
                                                              "tundi! Praegu on 25,00 tundi (vahe 60 minutit)")});
            EXPECT_TRUE(dlg->isVisible());

            // Lengths of 8, 8 and 7 hours (set without their change rules, which would move the clocks on), the
            // hours written with the decimal point of a user who has one.
            boxes.texts.clear();
            SetDecimalSeparator(u'.');
            // The separator is shared by the whole program, so it is put back however the lambda
            // ends. Otherwise later tests would see "25.00" where they expect "25,00".
            const auto comma = qScopeGuard([] { SetDecimalSeparator(u','); });
            for (auto [spin, hours] : {std::pair{e->SEPaevHr, 8}, std::pair{e->SEOhtuHr, 8}, std::pair{e->SEOoHr, 7}}) {
                // The blocker lives for one pass of the loop, so each spin box is silent only
                // while its own value is set. The clocks therefore stay at 06:00, 19:00 and 23:00.
                const QSignalBlocker quiet(spin);
                spin->setValue(hours);
            }
            pressSave(dlg);
            // 8 + 8 + 7 = 23 hours, hence -60 minutes. These clocks leave a gap as well, but only
            // the sum is reported: it is checked first.
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Päeva-, õhtu- ja öötundide summa peab olema täpselt 24 "
                                                              "tundi! Praegu on 23.00 tundi (vahe -60 minutit)")});
            EXPECT_TRUE(dlg->isVisible());

            // 24 hours whose clocks leave a gap.
            boxes.texts.clear();
            {
                const QSignalBlocker quiet(e->SEOoHr);
                // Now 8 + 8 + 8 = 24, so the sum passes and the clocks are checked. A day from
                // 06:00 lasting 8 hours ends at 14:00, well before the evening's start at 19:00.
                e->SEOoHr->setValue(8);
            }
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kellaajad peavad olema järjest, ilma vahedeta!")});
            EXPECT_TRUE(dlg->isVisible());

            // An end equal to its start: no length.
            e->ELopOhtu->setText(e->EAlgOhtu->text());
            // Compared as total minutes: equal clocks must give 0 and not 24 hours.
            EXPECT_EQ(e->SEOhtuHr->value() * 60 + e->SEOhtuMi->value(), 0);
        });
    });
    EXPECT_EQ(count("TAB_TootundideMeetod"), before);
    // The unchanged count alone would not show that no existing method had been overwritten with
    // this name.
    EXPECT_EQ(methodRow(QStringLiteral("Nihkega")), QString());
}

// "Lisa" in a pick list of methods (a contract's method) adds one in the method's own editor, defaults and all.
TEST_F(MethodEditors, APickOfMethodsAddsANewOneInTheMethodEditor)
{
    bool edited = false;
    wextest::whenModal<TFDlgSelFromFilterListWnd>(&context, [&](TFDlgSelFromFilterListWnd* pick) {
        EXPECT_TRUE(pick->BtnAddNewBO()->isVisible());
        // The inner wait is set up before the action is triggered below, because the trigger is
        // what opens the editor.
        wextest::whenModal<TFBaseEditBODlgWnd>(pick, [&](TFBaseEditBODlgWnd* dlg) {
            auto* e = qobject_cast<TFTooHMeetodWnd*>(dlg->Editor());
            // The cast fails if the pick list opens some other editor; the message then names the
            // class that was opened.
            ASSERT_TRUE(e) << dlg->Editor()->metaObject()->className();
            edited = true;
            e->ENimi->setText(QStringLiteral("Valikust"));
            pressSave(dlg);
        });
        pick->ActAddNewBO()->trigger();
    });
    Ref<IBOBase> bo;
    // The callback does nothing in the pick list but add, yet the call returns true with an
    // object: saving the new method also picks it.
    EXPECT_TRUE(SelectObjectDlg(IBOTooHMeetod::iid(), {}, true, bo));
    EXPECT_TRUE(edited);
    ASSERT_TRUE(bo);
    // The default windows again, with the first choice of the combo box (0) and both boxes ticked.
    EXPECT_EQ(methodRow(QStringLiteral("Valikust")), QStringLiteral("360|720|1080|240|1320|480|180|0|T|T"));
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

// --- analytics groups

class GroupEditor : public MethodEditors {
public:
    // Hides the base class's function of the same name, so that one has to be called here, and
    // before the inserts, which need its database. The rows go in once for the whole suite: group
    // A holds codes 5 and 7, while 9 belongs to no group yet.
    static void SetUpTestSuite()
    {
        MethodEditors::SetUpTestSuite();
        for (const char* sql : {
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (5, 'Ehitus', 'E5')",
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (7, 'Remont', 'R7')",
                 "INSERT INTO TAB_Analkood (UID, Nimi, ExtID) VALUES (9, 'Hooldus', 'H9')",
                 "INSERT INTO TAB_AnalGrupp (UID, Nimi) VALUES (101, 'A')",
                 "INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (111, 101, 5)",
                 "INSERT INTO TAB_AnalGrItem (UID, Grupp, Kood) VALUES (112, 101, 7)",
             })
            exec(QString::fromUtf8(sql));
    }

protected:
    // "Lisa kood" with the code picked by its name.
    void addCode(TFAnalyytikaGruppWnd* e, const QString& name)
    {
        // The child actions go by position: 0 adds, 1 edits, 2 removes.
        QAction* add = e->ActListChildOps().at(0);
        // Brings the action's enabled state up to date before it is checked.
        e->UpdateActions({add});
        ASSERT_TRUE(add->isEnabled());
        // Has to come before the trigger, which opens the pick list.
        wextest::pickInList(&context, name);
        add->trigger();
    }
    // Sorted by name, so the result does not depend on the order in which the codes were added. A
    // group that is missing or has no codes gives an empty list.
    static QStringList groupCodes(const QString& group)
    {
        return column(QStringLiteral("SELECT K.Nimi FROM TAB_AnalGrupp G JOIN TAB_AnalGrItem I ON I.Grupp = G.UID "
                                     "JOIN TAB_Analkood K ON K.UID = I.Kood WHERE G.Nimi = '%1' ORDER BY K.Nimi")
                          .arg(group));
    }
};

// Group B first gets one code, then the same two as A, and finally trades one of them for another.
// Each state leads to a different question on saving, or to none.
TEST_F(GroupEditor, ANewGroupOfOneCodeOrOfAnotherGroupsCodesIsSavedOnlyOnYes)
{
    const QString yksKood = QStringLiteral("Grupis on ainult üks kood. Kas siiski soovid seda gruppi salvestada?");
    // The descriptions are taken from the codes themselves, so the test fixes the layout of the
    // message but not how a code describes itself.
    const QString samadKoodid = QStringLiteral("Sellise koodikombinatsiooniga analüütikagrupp on juba olemas:\r\n\r\nA\r\n\t- ")
                              + OPFService->Get<IBOAnalyytikakood>(5)->Description() + QStringLiteral("\r\n\t- ")
                              + OPFService->Get<IBOAnalyytikakood>(7)->Description()
                              + QStringLiteral("\r\n\r\nKas soovid uut gruppi siiski salvestada?");
    const int groups = count("TAB_AnalGrupp");
    // Items are counted along with groups, so that a refused save which still wrote the codes
    // would be noticed.
    const int items = count("TAB_AnalGrItem");
    inRegister(ShowAnalGrupidListDlg, [&](TFBOListDlgWnd* list) {
        EXPECT_TRUE(rowsOf(list->VTList()).contains(QStringLiteral("A")));
        onListAdd<TFAnalyytikaGruppWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFAnalyytikaGruppWnd* e) {
            EXPECT_EQ(headersOf(e->VTList()), (QStringList{QStringLiteral("Analüütika"), QStringLiteral("Kood")}));
            // Codes are not edited, only added and removed.
            EXPECT_FALSE(e->ActListChildOps().at(1)->isVisible());
            EXPECT_TRUE(e->findChild<QToolButton*>(QStringLiteral("BtnEdiChild"))->isHidden());
            e->EName->setText(QStringLiteral("B"));
            addCode(e, QStringLiteral("Ehitus"));
            EXPECT_EQ(rowsOf(e->VTList()), QStringList{QStringLiteral("Ehitus|E5")});

            // One code: No keeps the window and writes nothing.
            boxes.answers = {TMsgAnswer::No};
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{yksKood});
            EXPECT_TRUE(dlg->isVisible());

            // A code twice is refused.
            boxes.texts.clear();
            // The code can still be picked; it is refused afterwards with a message, and the list
            // keeps its single row.
            addCode(e, QStringLiteral("Ehitus"));
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Analüütikakood \"%1\" on juba nimekirjas!")
                                                   .arg(OPFService->Get<IBOAnalyytikakood>(5)->Description())});
            EXPECT_EQ(rowsOf(e->VTList()).size(), 1);

            // The codes of A: No writes nothing, Yes saves.
            addCode(e, QStringLiteral("Remont"));
            // With two codes the one-code question no longer applies, but 5 and 7 are exactly the
            // codes of A.
            boxes.texts.clear();
            boxes.answers = {TMsgAnswer::No};
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{samadKoodid});
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(count("TAB_AnalGrupp"), groups);
            EXPECT_EQ(count("TAB_AnalGrItem"), items);
            wextest::saveWindowShot(dlg, QStringLiteral("AnalyytikaGruppWnd"));
            boxes.texts.clear();
            boxes.answers = {TMsgAnswer::Yes};
            pressSave(dlg);
            // The same question comes again: the earlier No is not remembered.
            EXPECT_EQ(boxes.texts, QStringList{samadKoodid});
            EXPECT_FALSE(dlg->isVisible());
        });
        wextest::saveWindowShot(list, QStringLiteral("AnalGrupidListDlg"));
    });
    EXPECT_EQ(groupCodes(QStringLiteral("B")), (QStringList{QStringLiteral("Ehitus"), QStringLiteral("Remont")}));

    // Removing a code from B asks first; then renaming A, whose codes are its own again, asks nothing.
    boxes.texts.clear();
    inRegister(ShowAnalGrupidListDlg, [&](TFBOListDlgWnd* list) {
        onListRow<TFAnalyytikaGruppWnd>(list, QStringLiteral("B"), [&](TFBaseEditBODlgWnd* dlg, TFAnalyytikaGruppWnd* e) {
            ASSERT_TRUE(wextest::selectRowWith(e->VTList(), QStringLiteral("Remont")));
            QAction* del = e->ActListChildOps().at(2);
            e->UpdateActions({del});
            ASSERT_TRUE(del->isEnabled());
            boxes.answers = {TMsgAnswer::No};
            del->trigger();
            EXPECT_EQ(rowsOf(e->VTList()).size(), 2);
            boxes.answers = {TMsgAnswer::Yes};
            del->trigger();
            // Index 1 is the second question; the first, answered No, is at index 0.
            EXPECT_EQ(boxes.texts.value(1), QStringLiteral("Kas tõesti soovid analüütikakoodi \"%1\" grupist \"B\" kustutada?")
                                                .arg(OPFService->Get<IBOAnalyytikakood>(7)->Description()));
            EXPECT_EQ(rowsOf(e->VTList()), QStringList{QStringLiteral("Ehitus|E5")});
            // With Ehitus alone the save would ask the one-code question. Adding Hooldus makes the
            // codes 5 and 9, which also differ from A's 5 and 7, so the save asks nothing.
            addCode(e, QStringLiteral("Hooldus"));
            boxes.texts.clear();
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
        });
        // This has to follow the save of B: until then B held the same codes as A. A must not be
        // taken for a duplicate of itself.
        onListRow<TFAnalyytikaGruppWnd>(list, QStringLiteral("A"), [&](TFBaseEditBODlgWnd* dlg, TFAnalyytikaGruppWnd* e) {
            e->EName->setText(QStringLiteral("A uus"));
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
        EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    });
    EXPECT_EQ(groupCodes(QStringLiteral("A uus")), (QStringList{QStringLiteral("Ehitus"), QStringLiteral("Remont")}));
    EXPECT_EQ(groupCodes(QStringLiteral("B")), (QStringList{QStringLiteral("Ehitus"), QStringLiteral("Hooldus")}));
}

// Both faults are gathered in one message, and the focus goes to the first thing to be put right:
// the name if it is missing, otherwise the code list.
TEST_F(GroupEditor, AGroupWithoutNameOrCodesIsRefusedInOneMessage)
{
    const int groups = count("TAB_AnalGrupp");
    inRegister(ShowAnalGrupidListDlg, [&](TFBOListDlgWnd* list) {
        onListAdd<TFAnalyytikaGruppWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFAnalyytikaGruppWnd* e) {
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Analüütikagruppi ei salvestatud kuna:\r\n\t- grupile peab olema "
                                                              "määratud nimetus\r\n\t- grupis peab olema vähemalt üks "
                                                              "analüütikakood\r\n")});
            EXPECT_EQ(QApplication::focusWidget(), e->EName);
            // Named: the codes alone are missing, and the code list takes the focus.
            boxes.texts.clear();
            e->EName->setText(QStringLiteral("Tühi"));
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Analüütikagruppi ei salvestatud kuna:\r\n\t- grupis peab olema "
                                                              "vähemalt üks analüütikakood\r\n")});
            EXPECT_EQ(QApplication::focusWidget(), e->VTList());
            EXPECT_TRUE(dlg->isVisible());
        });
    });
    EXPECT_EQ(count("TAB_AnalGrupp"), groups);
}

// The activity editors' "Defineeri analüütikagrupp" opens the group editor with the codes.
TEST_F(GroupEditor, AnObjectsCodesBecomeANewGroupInTheGroupEditor)
{
    // Serves only as the holder of a code list, in place of the object whose codes are turned into
    // a group; the test does not save it.
    const Ref<IBOAnalGrupp> owner = OPFService->CreateNew<IBOAnalGrupp>();
    for (TBOID id : {7, 9})
        owner->GetAnalyytikad()->LisaKood(OPFService->Get<IBOAnalyytikakood>(id).get());
    TAnalyticsCodesEdit edit;
    edit.SetList(owner->GetAnalyytikad());
    edit.SetDefineGroupEditor(AnalyytikaGruppEditor());
    bool ran = false;
    wextest::whenModal<TFBaseEditBODlgWnd>(&context, [&](TFBaseEditBODlgWnd* dlg) {
        ran = true;
        auto* e = qobject_cast<TFAnalyytikaGruppWnd*>(dlg->Editor());
        ASSERT_TRUE(e);
        // The editor lists the codes in the order they were added, 7 before 9, whereas the query
        // at the end sorts them by name and gives Hooldus first.
        EXPECT_EQ(rowsOf(e->VTList()), (QStringList{QStringLiteral("Remont|R7"), QStringLiteral("Hooldus|H9")}));
        e->EName->setText(QStringLiteral("Remont ja hooldus"));
        pressSave(dlg);
        EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
    });
    edit.ActDefGroup()->trigger();
    EXPECT_TRUE(ran);
    EXPECT_EQ(groupCodes(QStringLiteral("Remont ja hooldus")), (QStringList{QStringLiteral("Hooldus"), QStringLiteral("Remont")}));
}

}  // namespace
