// The shift and activity-type editors through their registers: the coupled start, length and end, the
// proposed mark, the same-times question, the refusal for a shift or type that schedules use, and what
// reaches the database.

#include "domain/BORegistrid.h"
#include "domain/BOSysOpt.h"
#include "domain/BOVahetus.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/widgets/HoursMinutesEdit.h"
#include "forms/editors/FTooLiik.h"
#include "forms/editors/FVahetus.h"
#include "forms/base/FBOListDlg.h"
#include "forms/base/FBaseDataDlg.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/editors/FWEXRegisterDlgs.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/pickers/WEXDlgs.h"
#include "opf/OPFGlobal.h"

#include "FormsTestSupport.h"
#include "support/SettingsDbTest.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTreeView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using wextest::onListAdd;
using wextest::onListRow;
using wextest::pressSave;
using wextest::rowsOf;

// Runs the real register dialogs against a test database and compares both what the editors show
// and what lands in the tables. The register calls are modal, so a step is queued with whenModal
// first and runs while the call is blocked; inside it a row editor is opened, filled and saved,
// and the register is then closed so that the call returns. Rows inserted by plain SQL need
// refreshAllCaches before a register is opened on them. Message boxes are collected in one
// recorder for the whole test, so its texts are cleared between steps that count them.
class ShiftEditors : public wextest::SettingsDbTest {
protected:
    // The mark length is held in the global SysOptions, which outlives the fixture. Without this
    // reset, the 3 set by the first test would still apply in later ones.
    void TearDown() override { SysOptions->SetVahetusTahisLen(2); }

    static Ref<IBOVahetuseLiik> kind(TBOID id) { return OPFService->Get<IBOVahetuseLiik>(id); }
    // Joins the columns into one string, so a single comparison covers the whole row. The name
    // goes into the SQL text as it is, so it must not contain an apostrophe. A NULL in any of the
    // columns would make the whole result NULL.
    static QString shiftRow(const QString& name)
    {
        return scalar(QStringLiteral("SELECT Tahis || '|' || SysVah || '|' || AlgKell || '|' || AlgMin || '|' || Kestus || '|' "
                                     "|| Liik FROM TAB_Vahetus WHERE Nimi = '%1'")
                          .arg(name));
    }
    static int shiftCount() { return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Vahetus")).toInt(); }
    // The shifts register of the kind, with the step inside it.
    void inShifts(TBOID kindID, const std::function<void(TFBOListDlgWnd*)>& step)
    {
        // The expectations sit inside the handler, so a register that never opens would check
        // nothing; this flag turns that into a failure.
        bool ran = false;
        // Queued before the register is shown, because ShowVahetusEditDlg returns only once the
        // dialog is closed.
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            ran = true;
            EXPECT_TRUE(qobject_cast<TFVahetusteListDlgWnd*>(list));
            step(list);
            // Ends the modal call below; the test goes on only after it.
            list->BtnClose()->click();
        });
        // The temporary Ref lives to the end of this full expression, so the kind stays alive for
        // the whole modal call.
        ShowVahetusEditDlg(kind(kindID).get());
        EXPECT_TRUE(ran);
    }
    // Reads the values of the two spin boxes, not their texts, so there is no zero padding: 210
    // minutes read "3 h 30 min".
    static QString length(TFVahetusWnd* e) { return QStringLiteral("%1 h %2 min").arg(e->SEKestus->Hours()->value()).arg(e->SEKestus->Mins()->value()); }

    wextest::PrivateIni ini;
    // Keeps texts, kinds and help contexts in the order the boxes came, and gives the replies put
    // into answers.
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("vahetused")};
    QObject context;
};

TEST_F(ShiftEditors, StartLengthAndEndFollowEachOtherAndANewShiftIsAUserShiftOfTheRegistersKind)
{
    // A length other than the 2 that TearDown sets, so the maxLength check shows that the editor
    // takes it from the option.
    SysOptions->SetVahetusTahisLen(3);
    inShifts(vhlToovahetus, [&](TFBOListDlgWnd* list) {
        onListAdd<TFVahetusWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFVahetusWnd* e) {
            EXPECT_EQ(e->ETahis->maxLength(), 3);
            EXPECT_EQ(e->EAlgKell->text(), QString());
            e->ENimi->setText(QStringLiteral("Öine valve"));
            // QLineEdit::setText does not emit editingFinished, so the signal that brings the
            // proposed mark is emitted by hand.
            emit e->ENimi->editingFinished();
            EXPECT_EQ(e->ETahis->text(), QStringLiteral("Ö"));  // the first free mark of the name's letters

            e->EAlgKell->setText(QStringLiteral("22:00"));
            // 22:00 is minute 1320; 1320 + 240 = 1560, less a day of 1440 leaves 120, which is
            // 02:00.
            e->SEKestus->Hours()->setValue(4);
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("02:00"));
            // An end earlier than the start lies on the next day: 360 - 1320 + 1440 = 480 minutes,
            // 8 hours.
            e->ELopKell->setText(QStringLiteral("06:00"));
            EXPECT_EQ(length(e), QStringLiteral("8 h 0 min"));
            // Not a clock time, or not typed to its end: nothing moves and nothing is said.
            for (const char* end : {"23:99", "0", "07:3"}) {
                e->ELopKell->setText(QLatin1String(end));
                EXPECT_EQ(length(e), QStringLiteral("8 h 0 min")) << end;
            }
            EXPECT_TRUE(boxes.texts.isEmpty());
            // The loop leaves "07:3" in the field. A full end is put back so that the next checks
            // start from a valid pair, 22:00 and 06:00.
            e->ELopKell->setText(QStringLiteral("06:00"));
            // A start that is no clock time moves nothing and is refused on save.
            const int before = shiftCount();
            e->EAlgKell->setText(QStringLiteral("23:99"));
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("06:00"));
            EXPECT_EQ(length(e), QStringLiteral("8 h 0 min"));
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("\"23:99\" ei ole kellaaeg!")});
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_EQ(shiftCount(), before);
            // The refusal has been checked; the test ends by expecting no further boxes.
            boxes.texts.clear();
            e->EAlgKell->setText(QStringLiteral("22:00"));
            // Hours past 23 count from midnight; the end is written back as the length gives it.
            e->ELopKell->setText(QStringLiteral("25:30"));
            // 25:30 is read as 01:30, minute 90: 90 - 1320 + 1440 = 210 minutes.
            EXPECT_EQ(length(e), QStringLiteral("3 h 30 min"));
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("01:30"));
            // A start typed to its end moves the end, the length stays.
            e->EAlgKell->setText(QStringLiteral("2"));
            // "2" is only the beginning of a time, so the end still follows from the earlier start
            // of 22:00.
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("01:30"));
            e->EAlgKell->setText(QStringLiteral("21:00"));
            // 21:00 is minute 1260; 1260 + 210 = 1470, which wraps to minute 30.
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("00:30"));
            EXPECT_EQ(length(e), QStringLiteral("3 h 30 min"));
            // An end equal to the start is no length: Salvesta is off.
            e->ELopKell->setText(QStringLiteral("21:00"));
            // Equal times typed by the user count as zero minutes, not as a whole day. A 24 hour
            // shift also ends at its start time, but there the stored length says so.
            EXPECT_EQ(length(e), QStringLiteral("0 h 0 min"));
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            e->ELopKell->setText(QStringLiteral("05:00"));
            EXPECT_EQ(length(e), QStringLiteral("8 h 0 min"));
            // An ASSERT leaves only the lambda it stands in, so the code after the modal call
            // still runs when it fails.
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            wextest::saveWindowShot(dlg, QStringLiteral("VahetusWnd"));
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
        });
        EXPECT_EQ(list->GetCurrentBO()->Description(), QStringLiteral("Öine valve (21:00..05:00)"));
        // Looked for among the rows instead of compared with the full list, as the register may
        // hold other shifts of the kind.
        EXPECT_TRUE(rowsOf(list->VTList()).contains(QStringLiteral("Öine valve|Ö|21:00|05:00|8h 0m"))) << rowsOf(list->VTList()).join(u'\n').toStdString();
        wextest::saveWindowShot(list, QStringLiteral("VahetusteListDlg"));
    });
    // The start is stored twice, as a clock time and as minutes from midnight (21 * 60 = 1260),
    // with the length in minutes (8 * 60 = 480). F marks it as no system shift, and 7 is the kind
    // the register was opened for.
    EXPECT_EQ(shiftRow(QStringLiteral("Öine valve")), QStringLiteral("Ö|F|21:00:00.0000|1260|480|7"));

    // Reopened: the stored times, the end from them.
    inShifts(vhlToovahetus, [&](TFBOListDlgWnd* list) {
        onListRow<TFVahetusWnd>(list, QStringLiteral("Öine valve"), [&](TFBaseEditBODlgWnd*, TFVahetusWnd* e) {
            EXPECT_EQ(e->EAlgKell->text(), QStringLiteral("21:00"));
            EXPECT_EQ(length(e), QStringLiteral("8 h 0 min"));
            // The row has no column for the end read here; it comes from 1260 + 480 = 1740, less
            // 1440 is 300, 05:00.
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("05:00"));
            EXPECT_EQ(e->ETahis->text(), QStringLiteral("Ö"));
            // Leaving the name asks for no mark when there is one.
            e->ENimi->setText(QStringLiteral("Öine"));
            emit e->ENimi->editingFinished();
            EXPECT_EQ(e->ETahis->text(), QStringLiteral("Ö"));
        });
    });
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
}

TEST_F(ShiftEditors, ANewShiftWithTheTimesOfStoredShiftsIsSavedOnlyWhenTheUserSaysSo)
{
    // AlgKell and AlgMin must agree when written by hand: 08:00 is 480, and 480 more minutes end
    // the shift at 16:00.
    exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) "
                        "VALUES (9101, 'B', 'B', 'F', '08:00', 480, 480, 7)"));
    // This shift is of kind 1, yet the question in the register of kind 7 counts it too. It is
    // inserted after B but named before it, so the question's order is not the order of insertion.
    exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) "
                        "VALUES (9102, 'A', 'A', 'F', '08:00', 480, 480, 1)"));
    exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) "
                        "VALUES (9103, 'D', 'D', 'F', '07:00', 420, 420, 7)"));
    // The rows were written past the object layer, so the caches must be read again before the
    // editor compares times.
    refreshAllCaches();
    const QString kaks = QStringLiteral("Registris on juba 2 vahetust mis algab kell 08:00 ja lõppeb kell 16:00\r\n\r\n\tA\r\n\tB\r\n\r\n"
                                        "Kas soovid siiski lisada uut vahetust samade kellaaegadega?");
    const QString yks = QStringLiteral("Registris on juba vahetus mis algab kell 07:00 ja lõppeb kell 14:00\r\n\r\n\tD\r\n\r\n"
                                       "Kas soovid siiski lisada uut vahetust samade kellaaegadega?");
    // An empty question means that the shift is saved without asking, whatever the answer says.
    const struct {
        const char* name;
        const char* start;
        int hours;
        TMsgAnswer answer;
        QString question;
    } cases[] = {
        {"C", "08:00", 8, TMsgAnswer::No, kaks},
        {"C", "08:00", 8, TMsgAnswer::Yes, kaks},
        {"E", "07:00", 7, TMsgAnswer::Yes, yks},
        {"F", "07:00", 8, TMsgAnswer::No, QString()},  // other times: nothing asked
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        boxes.texts.clear();
        // Assigned anew for each case, so an answer nobody asked for cannot reach the next one.
        boxes.answers = {c.answer};
        const int before = shiftCount();
        inShifts(vhlToovahetus, [&](TFBOListDlgWnd* list) {
            onListAdd<TFVahetusWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFVahetusWnd* e) {
                e->ENimi->setText(QLatin1String(c.name));
                // Setting the name emits no editingFinished, so no mark is proposed and the test
                // gives one itself.
                e->ETahis->setText(QLatin1String(c.name));
                e->EAlgKell->setText(QLatin1String(c.start));
                e->SEKestus->Hours()->setValue(c.hours);
                pressSave(dlg);
                const bool saved = c.question.isEmpty() || c.answer == TMsgAnswer::Yes;
                // After No the editor stays open with the entered values instead of closing.
                EXPECT_EQ(dlg->isVisible(), !saved);
            });
        });
        // Comparing the whole list also shows that the question came once and nothing followed it.
        EXPECT_EQ(boxes.texts, c.question.isEmpty() ? QStringList() : QStringList{c.question});
        EXPECT_EQ(shiftCount(), before + (c.question.isEmpty() || c.answer == TMsgAnswer::Yes ? 1 : 0));
    }
    EXPECT_EQ(shiftRow(QStringLiteral("C")), QStringLiteral("C|F|08:00:00.0000|480|480|7"));

    // Editing a stored shift never asks.
    boxes.texts.clear();
    // B shares its times with A and with the C saved above, so a new shift like it would be
    // questioned.
    inShifts(vhlToovahetus, [&](TFBOListDlgWnd* list) {
        onListRow<TFVahetusWnd>(list, QStringLiteral("B"), [&](TFBaseEditBODlgWnd* dlg, TFVahetusWnd* e) {
            e->ENimi->setText(QStringLiteral("B2"));
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
    });
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    EXPECT_EQ(shiftRow(QStringLiteral("B2")), QStringLiteral("B|F|08:00:00.0000|480|480|7"));
}

TEST_F(ShiftEditors, AShiftInSchedulesKeepsItsTimesAndASystemShiftStaysOne)
{
    exec(QStringLiteral("INSERT INTO TAB_Vahetus (UID, Nimi, Tahis, SysVah, AlgKell, AlgMin, Kestus, Liik) "
                        "VALUES (9201, 'Graafikus', 'GR', 'F', '06:00', 360, 480, 7)"));
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID) VALUES (9202)"));
    // This row is what puts the shift into use: its Vahetus points at 9201. The contract row
    // before it exists only to be referred to.
    exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Tooleping, Vahetus) VALUES (9203, '2024-03-01', 9202, 9201)"));
    refreshAllCaches();
    inShifts(vhlToovahetus, [&](TFBOListDlgWnd* list) {
        onListRow<TFVahetusWnd>(list, QStringLiteral("Graafikus"), [&](TFBaseEditBODlgWnd* dlg, TFVahetusWnd* e) {
            e->EAlgKell->setText(QStringLiteral("07:00"));
            // The editor lets the times move, 420 + 480 = 900 being 15:00; the refusal comes with
            // the save.
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("15:00"));
            pressSave(dlg);
            EXPECT_EQ(boxes.texts,
                      QStringList{QStringLiteral("Kui vahetus on graafikus kasutusel, siis ei saa muuta selle alguse või lõpu kellaaega.")});
            EXPECT_EQ(boxes.kinds.value(0), TMsgKind::Error);
            EXPECT_EQ(boxes.helpContexts.value(0), TFVahetusWnd::GraafikusKasutuselHelp);
            // Open, with the stored times shown again.
            EXPECT_TRUE(dlg->isVisible());
            // With the stored times back in the fields, the next save changes no time and goes
            // through with the new name.
            EXPECT_EQ(e->EAlgKell->text(), QStringLiteral("06:00"));
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("14:00"));
            // Its name still changes.
            e->ENimi->setText(QStringLiteral("Graafikus, uus nimi"));
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
    });
    EXPECT_EQ(shiftRow(QStringLiteral("Graafikus, uus nimi")), QStringLiteral("GR|F|06:00:00.0000|360|480|7"));

    // A system shift of a whole day, renamed: still a system shift of 24 hours.
    boxes.texts.clear();
    inShifts(3, [&](TFBOListDlgWnd* list) {
        EXPECT_EQ(list->GetList()->GetCount(), 4);  // the sickness kind's system shifts
        onListRow<TFVahetusWnd>(list, QStringLiteral("Hooldusleht"), [&](TFBaseEditBODlgWnd* dlg, TFVahetusWnd* e) {
            // 1440 minutes show as 24 hours, so the hours box must take more than 23, while the
            // end wraps round to 00:00.
            EXPECT_EQ(length(e), QStringLiteral("24 h 0 min"));
            EXPECT_EQ(e->ELopKell->text(), QStringLiteral("00:00"));
            e->ENimi->setText(QStringLiteral("Hooldusleht (lapse)"));
            wextest::saveWindowShot(dlg, QStringLiteral("VahetusWndSysteemne"));
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
    });
    EXPECT_TRUE(boxes.texts.isEmpty()) << boxes.texts.join(u'|').toStdString();
    // T, the start at minute 0 and the 1440 minutes all survive a save that changed only the name.
    EXPECT_EQ(shiftRow(QStringLiteral("Hooldusleht (lapse)")), QStringLiteral("HL|T|00:00:00.0000|0|1440|3"));
    // This shift was not inserted by the test, so its name is put back for whoever looks it up by
    // that name.
    exec(QStringLiteral("UPDATE TAB_Vahetus SET Nimi = 'Hooldusleht' WHERE UID = 8"));
}

// --- activity types

class ActivityTypeEditor : public ShiftEditors {
protected:
    // Works like inShifts, with the handler queued first and the flag checked last, but this
    // register takes no kind.
    void inTypes(const std::function<void(TFBOListDlgWnd*)>& step)
    {
        bool ran = false;
        wextest::whenModal<TFBOListDlgWnd>(&context, [&](TFBOListDlgWnd* list) {
            ran = true;
            step(list);
            list->BtnClose()->click();
        });
        ShowTooliikEditDlg();
        EXPECT_TRUE(ran);
    }
    // TRIM takes any padding off the flags. COALESCE gives 0 for a type without a pay type, since
    // a NULL there would swallow the whole joined string.
    static QString typeRow(const QString& name)
    {
        return scalar(QStringLiteral("SELECT TRIM(SysToo) || '|' || TRIM(NegNH) || '|' || TRIM(NegTH) || '|' || "
                                     "COALESCE(Tasuliik, 0) FROM TAB_Tooliik WHERE Nimi = '%1'")
                          .arg(name));
    }
};

TEST_F(ActivityTypeEditor, ATypeGetsItsPayTypeAndFlagsAndATypeInSchedulesKeepsItsFlags)
{
    exec(QStringLiteral("INSERT INTO TAB_Tasuliik (UID, Nimi, ExtID) VALUES (9301, 'Öötasu', 'ÖT')"));
    // A second pay type that does not begin with "Ö", so that the search text has something to
    // leave out.
    exec(QStringLiteral("INSERT INTO TAB_Tasuliik (UID, Nimi, ExtID) VALUES (9302, 'Põhitasu', 'PT')"));
    refreshAllCaches();
    inTypes([&](TFBOListDlgWnd* list) {
        EXPECT_EQ(list->GetList()->GetCount(), 0);  // the system types are not listed
        onListAdd<TFTooLiikWnd>(list, [&](TFBaseEditBODlgWnd* dlg, TFTooLiikWnd* e) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Tegevus"));
            EXPECT_FALSE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));  // no name yet
            e->ENimi->setText(QStringLiteral("Valvetöö"));
            // A typed letter opens the pay types with it as the search text.
            bool picked = false;
            // Queued before the key is sent, because the typed letter itself opens the modal
            // picker.
            wextest::whenModal<TFDlgSelFromFilterListWnd>(e, [&](TFDlgSelFromFilterListWnd* pick) {
                picked = true;
                EXPECT_FALSE(pick->BtnAddNewBO()->isVisible());
                EXPECT_EQ(pick->ListWnd()->EFilter()->text(), QStringLiteral("Ö"));
                EXPECT_TRUE(wextest::pressOk(pick));
            });
            e->CETasuliik->Edit()->setFocus();
            QTest::keyClicks(e->CETasuliik->Edit(), QStringLiteral("Ö"));
            EXPECT_TRUE(picked);
            EXPECT_EQ(e->CETasuliik->Edit()->text(), QStringLiteral("Öötasu"));
            e->ChBVahNormH->setChecked(true);
            ASSERT_TRUE(wextest::actionEnabled(dlg, dlg->ActBtnSave()));
            wextest::saveWindowShot(dlg, QStringLiteral("TooLiikWnd"));
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible()) << boxes.texts.join(u'|').toStdString();
        });
        // The flag columns stand in the opposite order to typeRow: here the checked one, for norm
        // hours, comes last.
        EXPECT_EQ(rowsOf(list->VTList()), QStringList{QStringLiteral("Valvetöö|Öötasu|Ei|Jah")});
        // Every caption fits its column ("Väh.norm.h" is wider than the 70 pixels its column was given).
        QHeaderView* header = list->VTList()->header();
        // The header margin is needed on both sides of a caption, hence twice.
        const int margins = 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
        for (int c = 0; c < header->count(); ++c) {
            const QString caption = header->model()->headerData(c, Qt::Horizontal).toString();
            EXPECT_GE(header->sectionSize(c), header->fontMetrics().horizontalAdvance(caption) + margins) << caption.toStdString();
        }
        wextest::saveWindowShot(list, QStringLiteral("TooliikListDlg"));
    });
    EXPECT_EQ(typeRow(QStringLiteral("Valvetöö")), QStringLiteral("F|T|F|9301"));

    // In a schedule: the flags stay; the pay type and the name still change.
    const QString id = scalar(QStringLiteral("SELECT UID FROM TAB_Tooliik WHERE Nimi = 'Valvetöö'"));
    exec(QStringLiteral("INSERT INTO TAB_Tooleping (UID) VALUES (9311)"));
    exec(QStringLiteral("INSERT INTO TAB_Graafik (UID, Kuupaev, Tooleping) VALUES (9312, '2024-03-01', 9311)"));
    // The type counts as used through this row: it names the type in Tegevus and belongs to the
    // schedule day 9312.
    exec(QStringLiteral("INSERT INTO TAB_GrPaevaTood (UID, AlgMin, Kestus, Tegevus, Graafik) VALUES (9313, 0, 60, %1, 9312)").arg(id));
    inTypes([&](TFBOListDlgWnd* list) {
        onListRow<TFTooLiikWnd>(list, QStringLiteral("Valvetöö"), [&](TFBaseEditBODlgWnd* dlg, TFTooLiikWnd* e) {
            EXPECT_TRUE(e->ChBVahNormH->isChecked());
            // The flag that was off is switched on, which is enough to have the save refused.
            e->ChBVahTooH->setChecked(true);
            pressSave(dlg);
            EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Kui tegevust on graafikus kasutusel, siis ei saa muuta selle "
                                                              "\"Ei lähe kirja tööajana\" ja \"Vähendab normtunde\" seadeid.")});
            EXPECT_EQ(boxes.helpContexts.value(0), TFTooLiikWnd::GraafikusKasutuselHelp);
            EXPECT_TRUE(dlg->isVisible());
            EXPECT_FALSE(e->ChBVahTooH->isChecked());  // the stored flag shown again
            // Delete empties the pay type.
            e->CETasuliik->Edit()->setFocus();
            QTest::keyClick(e->CETasuliik->Edit(), Qt::Key_Delete);
            EXPECT_TRUE(e->CETasuliik->IsEmpty());
            // The flags are as stored again, so this save passes with only the pay type changed.
            pressSave(dlg);
            EXPECT_FALSE(dlg->isVisible());
        });
    });
    // The last 0 is the emptied pay type; the flags are those of the first save.
    EXPECT_EQ(typeRow(QStringLiteral("Valvetöö")), QStringLiteral("F|T|F|0"));
}

}  // namespace
