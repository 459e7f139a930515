// The shared pieces of the editors, without a database: the object picker field, clock, date and masked
// fields, the action list of a list, the depth guard of coupled fields, date texts with the program's names, the main window and
// "today" seams and the host dialog.

#include "domain/BORegistrid.h"
#include "domain/SysNames.h"
#include "forms/widgets/ActionList.h"
#include "forms/widgets/ClockEdit.h"
#include "forms/base/CouplingGuard.h"
#include "forms/widgets/DateEdit.h"
#include "forms/base/FDlgHost.h"
#include "forms/base/FormEnv.h"
#include "forms/base/MainWndServices.h"
#include "forms/widgets/MaskEdit.h"
#include "forms/widgets/PickerEdit.h"
#include "forms/widgets/VekCalendar.h"

#include "FormsTestSupport.h"
#include "support/QtPrinters.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using wextest::pumpEvents;

// Hands back a new object on each call with nothing but its name filled in. The second Ref is
// built from the raw pointer and shares the object with the first, so the object outlives the
// local variable.
Ref<IBOBase> amet(const QString& name)
{
    Ref<TBOAmet> a = newBO<TBOAmet>();
    a->SetName(name);
    return Ref<IBOBase>(a.get());
}

TDateTime day(int y, int m, int d) { return fromQDate(QDate(y, m, d)); }

// The picker under test and a plain line edit share one visible window. The line edit is the place
// the focus goes to, both as the picker's next control and as the way for the other tests to leave
// a field, which is what makes a field take its text.
class Pieces : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 160);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(&picker);
        layout->addWidget(&next);
        window.show();
        window.activateWindow();
        // Keyboard focus exists only in an active window, and nearly every check here moves it. As
        // an ASSERT in SetUp, a failure here keeps the test body from running at all.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // The settings, the message recorder and the user come before the widgets, so they are built
    // first and are still there when the widgets are destroyed.
    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    wextest::LoggedInUser user{QStringLiteral("pieces")};
    QWidget window;
    // Members with a Qt parent must stand below that parent. They are then destroyed first and
    // detach themselves from the window, which would otherwise delete them as its children.
    TPickerEdit picker{&window};
    QLineEdit next{&window};
};

TEST_F(Pieces, ThePickerOpensByButtonOrTypedCharacterClearsByKeysAndKeepsOnCancel)
{
    QStringList asked;
    Ref<IBOBase> answer;
    // Stands in for the selection dialog. It notes the text it was opened with and gives out
    // whatever the test last put in answer; a null answer returns false, which the picker takes as
    // giving up.
    picker.SetPicker([&](const QString& text, Ref<IBOBase>& bo) {
        asked << text;
        bo = answer;
        return static_cast<bool>(answer);
    });
    picker.SetNextFocus(&next);
    QSignalSpy byUser(&picker, &TPickerEdit::userChanged);

    answer = amet(QStringLiteral("Kokk"));
    picker.Button()->click();
    EXPECT_EQ(picker.Edit()->text(), QStringLiteral("Kokk"));
    EXPECT_EQ(picker.Object(), answer);
    EXPECT_EQ(QApplication::focusWidget(), &next);  // on to the named control

    // The typed key is handed on as the first text to search for, also outside ASCII. A space
    // opens the picker too, but with an empty text.
    const struct {
        QString typed;  // one key
        QString asked;
    } keys[] = {{QStringLiteral("k"), QStringLiteral("k")}, {QStringLiteral("Ä"), QStringLiteral("Ä")}, {QStringLiteral(" "), QString()}};
    for (const auto& k : keys) {
        answer = amet(QStringLiteral("Kelner"));
        // Needed in every round, because a successful pick moves the focus on to the next control.
        picker.Edit()->setFocus();
        QTest::keyClicks(picker.Edit(), k.typed);
        EXPECT_EQ(asked.last(), k.asked) << k.typed.toStdString();
    }
    EXPECT_EQ(picker.Edit()->text(), QStringLiteral("Kelner"));

    // Given up: the object stays; with the option it goes.
    answer.reset();
    // The callback now returns false, so Kelner from the last typed pick has to remain.
    picker.Button()->click();
    EXPECT_EQ(picker.Edit()->text(), QStringLiteral("Kelner"));
    picker.SetClearOnCancel(true);
    picker.Button()->click();
    EXPECT_TRUE(picker.IsEmpty());
    EXPECT_TRUE(picker.Edit()->text().isEmpty());

    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace}) {
        // Filled again for each key, as the key before has emptied the field. Setting the object
        // from code does not count as a change by the user, so the sum below has no share for it.
        picker.SetObject(amet(QStringLiteral("Koristaja")));
        picker.Edit()->setFocus();
        QTest::keyClick(picker.Edit(), key);
        EXPECT_TRUE(picker.IsEmpty()) << key;
    }
    const int userChanges = static_cast<int>(byUser.count());
    // The first cancel, which kept the object, adds nothing, so the sum is 7.
    EXPECT_EQ(userChanges, 1 + 3 + 1 + 2);  // picks, typed picks, the cleared cancel, two keys

    // Read-only: nothing opens, nothing clears.
    picker.SetObject(amet(QStringLiteral("Kokk")));
    picker.SetReadOnly(true);
    EXPECT_TRUE(picker.property("readOnly").toBool());
    // Taken just before the button and the keys are tried, so that an unchanged number afterwards
    // proves the callback was not reached.
    const qsizetype before = asked.size();
    picker.Button()->click();
    picker.Edit()->setFocus();
    QTest::keyClicks(picker.Edit(), QStringLiteral("a"));
    QTest::keyClick(picker.Edit(), Qt::Key_Delete);
    EXPECT_EQ(asked.size(), before);
    EXPECT_EQ(picker.Edit()->text(), QStringLiteral("Kokk"));
    EXPECT_FALSE(picker.Button()->isEnabled());
    EXPECT_EQ(byUser.count(), userChanges);
    wextest::saveWindowShot(&window, QStringLiteral("PickerEdit"));
}

TEST_F(Pieces, TheClockFieldCompletesOnExitAndKnowsAClockTimeFromNone)
{
    auto* clock = new TClockEdit(&window);
    window.layout()->addWidget(clock);
    // The window is already visible, and a child added later is not shown at once by itself. A
    // hidden field could not take the focus the loop depends on.
    clock->show();
    const struct {
        const char* typed;
        const char* shown;  // after leaving the field
        // Minutes from midnight, or -1 for no clock time. "8:3" is filled up on the right to
        // 08:30, so 8 * 60 + 30 = 510. "25:30" keeps its text but counts past midnight: 25 * 60 +
        // 30 - 1440 = 90. "23:99" also keeps its text, yet gives -1 like the empty field.
        int minutes;
    } rows[] = {
        {"8", "08:00", 480},    {"8:3", "08:30", 510}, {"083", "08:3", -1},  // the colon comes by itself
        {"22:00", "22:00", 1320}, {"23:99", "23:99", -1}, {"25:30", "25:30", 90}, {"", "", -1},
        {"7:5a", "07:50", 470},  // a letter is not taken
    };
    for (const auto& r : rows) {
        clock->clear();
        clock->setFocus();
        QTest::keyClicks(clock, QString::fromLatin1(r.typed));
        // This row is about the text while typing, so it is checked with the focus still in the
        // field; leaving it would start the completion.
        if (QString::fromLatin1(r.typed) == u"083") {
            EXPECT_EQ(clock->text(), QStringLiteral("08:3"));
            continue;
        }
        next.setFocus();
        EXPECT_EQ(clock->text(), QString::fromLatin1(r.shown)) << r.typed;
        EXPECT_EQ(clock->Minutes(), r.minutes) << r.typed;
    }
    // Here the wrap shows in the text as well: 1439 + 60 = 1499, less 1440 is 59, shown as 00:59.
    // A typed hour above 23 is left as typed.
    clock->SetMinutes(1439 + 60);
    EXPECT_EQ(clock->text(), QStringLiteral("00:59"));
    // The same -1 that Minutes() gives for no time is accepted as input and empties the value.
    clock->SetMinutes(-1);
    EXPECT_FALSE(clock->HasTime());
}

TEST_F(Pieces, TheDateFieldTakesDatesInItsRangeAndAsksItsOwner)
{
    auto* date = new TDateEdit(&window);
    window.layout()->addWidget(date);
    date->show();
    QSignalSpy changed(date, &TDateEdit::dateChanged);
    // Typing alone does not settle the date. The field reads its text when the focus goes to the
    // other control, so each case has to go through this whole sequence.
    const auto type = [&](const QString& text) {
        date->setFocus();
        date->clear();
        QTest::keyClicks(date, text);
        next.setFocus();  // leaving takes it
    };
    EXPECT_TRUE(date->IsEmpty());
    EXPECT_EQ(date->Date(), EmptyDate);
    type(QStringLiteral("1.2.2024"));
    EXPECT_EQ(date->Date(), day(2024, 2, 1));
    EXPECT_EQ(date->text(), QStringLiteral("01.02.2024"));
    // A two-digit year lands in this century, and 29 February is accepted because 2024 is a leap
    // year.
    type(QStringLiteral("29.02.24"));
    EXPECT_EQ(date->Date(), day(2024, 2, 29));
    EXPECT_EQ(changed.count(), 2);

    // No date, or one out of range: the message, and the date before comes back.
    type(QStringLiteral("31.02.2024"));
    EXPECT_EQ(date->Date(), day(2024, 2, 29));
    EXPECT_EQ(date->text(), QStringLiteral("29.02.2024"));
    // The date already in the field lies inside the new range, so it can serve as the value to
    // return to.
    date->SetRange(day(1990, 1, 1), day(2100, 12, 31));
    type(QStringLiteral("01.01.1989"));
    EXPECT_EQ(date->Date(), day(2024, 2, 29));
    // One message for each refusal, in order. The first quotes the text as typed, the second names
    // both ends of the range.
    EXPECT_EQ(boxes.texts, (QStringList{QStringLiteral("\"31.02.2024\" ei ole kuupäev!"),
                                       QStringLiteral("Kuupäev peab olema vahemikus 01.01.1990 - 31.12.2100!")}));

    // The owner's hook refuses with its message, or puts another date in place.
    boxes.texts.clear();
    // The date comes by reference, so the hook can correct it as well as judge it. 31.12.2023 is
    // refused and the old date returns; 05.05.2025 is accepted but becomes 31.12.2024, which the
    // field then shows.
    date->SetValidate([](TDateTime& d, QString& message) {
        if (d < day(2024, 1, 1)) {
            message = QStringLiteral("Liiga vara!");
            return false;
        }
        if (d > day(2024, 12, 31))
            d = day(2024, 12, 31);
        return true;
    });
    type(QStringLiteral("31.12.2023"));
    EXPECT_EQ(date->Date(), day(2024, 2, 29));
    type(QStringLiteral("05.05.2025"));
    EXPECT_EQ(date->Date(), day(2024, 12, 31));
    EXPECT_EQ(date->text(), QStringLiteral("31.12.2024"));
    EXPECT_EQ(boxes.texts, QStringList{QStringLiteral("Liiga vara!")});
    // Emptied: the empty date, no hook.
    type(QString());
    EXPECT_TRUE(date->IsEmpty());
    // The program's own setting asks nobody and tells nobody.
    const qsizetype user = changed.count();
    // A date long before 2024 would fail the hook, yet it is taken: SetDate does not pass through
    // the hook and does not emit dateChanged.
    date->SetDate(day(2020, 1, 1));
    EXPECT_EQ(changed.count(), user);
    EXPECT_EQ(date->text(), QStringLiteral("01.01.2020"));

    // The calendar under the button picks a date through the same checks.
    date->SetValidate({});
    date->SetDate(day(2024, 3, 5));
    // Relies on the calendar button being the first action added to the field.
    date->actions().first()->trigger();
    // Found by its object name among the descendants of the window. The ASSERT matters, since the
    // lines below use the pointer.
    auto* calendar = window.findChild<TVekCalendar*>(QStringLiteral("Calendar"));
    ASSERT_TRUE(calendar);
    wextest::saveWindowShot(calendar->window(), QStringLiteral("DateEditCalendar"));
    // The 14th is in the same month as the date just set, so its cell is on the page the calendar
    // opens with.
    QTest::mouseClick(calendar, Qt::LeftButton, {}, calendar->GetDateRect(QDate(2024, 3, 14)).center());
    EXPECT_EQ(date->Date(), day(2024, 3, 14));
}

TEST_F(Pieces, MaskedFieldsTakeWhatTheirMaskCanBecomeAndAreCheckedWhole)
{
    TMaskEdit amount(TMaskEdit::mkAmount, &window);
    // Each key is judged against the text so far, and a key that cannot lead to a valid amount is
    // dropped while typing goes on. "3,255" loses its third decimal and "1a2" its letter.
    for (const auto& [typed, kept] : std::vector<std::pair<QString, QString>>{
             {QStringLiteral("-12,5"), QStringLiteral("-12,5")}, {QStringLiteral("3,255"), QStringLiteral("3,25")},
             {QStringLiteral("1a2"), QStringLiteral("12")}}) {
        amount.clear();
        QTest::keyClicks(&amount, typed);
        EXPECT_EQ(amount.text(), kept) << typed.toStdString();
    }
    // "12," is a permitted step on the way to an amount but not yet an amount, which is the
    // difference between what may be typed and what IsComplete() accepts.
    amount.setText(QStringLiteral("12,"));
    EXPECT_FALSE(amount.IsComplete());
    amount.setText(QStringLiteral("-12,50"));
    EXPECT_TRUE(amount.IsComplete());
    EXPECT_DOUBLE_EQ(amount.Amount(), -12.5);
    // Written as short as the value allows: no thousands separator, no trailing zero, and no comma
    // for a whole number.
    amount.SetAmount(1234.5);
    EXPECT_EQ(amount.text(), QStringLiteral("1234,5"));
    amount.SetAmount(7);
    EXPECT_EQ(amount.text(), QStringLiteral("7"));

    // Durations in each of the user's time formats, "0" and "0:30" among them.
    const struct {
        TTimeStrKind format;
        const char* text;
        // The same digits mean different things by format. With tsTime "12" is whole hours, 12 *
        // 60 = 720; with tsFloat "8,25" is 8.25 * 60 = 495; with tsMinutes "90" is taken as it
        // stands.
        int minutes;
    } durations[] = {{tsTime, "0", 0},      {tsTime, "0:30", 30}, {tsTime, "8:05", 485},  {tsTime, "12", 720},
                     {tsFloat, "0", 0},     {tsFloat, "0,5", 30}, {tsFloat, "8,25", 495}, {tsMinutes, "0", 0},
                     {tsMinutes, "90", 90}};
    for (const auto& d : durations) {
        // The format belongs to the logged-in user, so a user with the format of this row must be
        // in place before the field is created and used.
        wextest::LoggedInUser format(QStringLiteral("pieces"), uilEstonian, d.format);
        TMaskEdit duration(TMaskEdit::mkDuration);
        duration.setText(QString::fromLatin1(d.text));
        EXPECT_TRUE(duration.IsComplete()) << d.text;
        EXPECT_EQ(duration.Minutes(), d.minutes) << d.text;
        duration.SetMinutes(d.minutes);
        EXPECT_EQ(duration.Minutes(), d.minutes) << d.text;  // shown and read again alike
    }
}

TEST(CouplingGuard, RulesStopAtTheDepthLimitAndWhileQuiet)
{
    TCouplingGuard guard;
    int ran = 0;
    // A std::function rather than auto, because the lambda has to name itself. It holds the guard
    // and the counter by reference.
    std::function<void()> chain = [&] {
        ++ran;
        guard.Run(chain);  // every rule sets off the next
    };
    EXPECT_TRUE(guard.Run(chain));
    // Five runs may be nested; the sixth is refused without calling the rule, and the chain
    // unwinds. The outermost Run still returns true, since its own rule did run.
    EXPECT_EQ(ran, 5);
    EXPECT_EQ(guard.Depth(), 0);
    {
        // The quiet state lasts as long as this object, so it must be kept in a variable; a
        // discarded result would end it on the same line. Run then returns false and leaves the
        // counter at 5.
        const auto quiet = guard.Quiet();
        EXPECT_FALSE(guard.Run(chain));
        EXPECT_TRUE(guard.IsQuiet());
    }
    EXPECT_EQ(ran, 5);
    // An exception leaves the depth as it was.
    EXPECT_THROW(guard.Run([] { throw std::runtime_error("x"); }), std::runtime_error);
    EXPECT_EQ(guard.Depth(), 0);
}

TEST(DateTexts, PicturesUseTheProgramsMonthAndDayNames)
{
    const TDateTime friday = day(2024, 3, 1);
    EXPECT_EQ(FormDateText(QStringLiteral("d mmmm yyyy"), friday), QStringLiteral("1 märts 2024"));
    EXPECT_EQ(FormDateText(QStringLiteral("dd mmmm yyyy"), friday), QStringLiteral("01 märts 2024"));
    EXPECT_EQ(FormDateText(QStringLiteral("dddd"), friday), QStringLiteral("reede"));
    EXPECT_EQ(FormDateText(QStringLiteral("dddd, d mmmm yyyy"), day(2024, 12, 24)), QStringLiteral("teisipäev, 24 detsember 2024"));
    EXPECT_EQ(FormDateText(QStringLiteral("dd.mm.yyyy"), friday), QStringLiteral("01.03.2024"));
    // For March the short month picture gives the same word as the long one.
    EXPECT_EQ(FormDateText(QStringLiteral("d mmm"), friday), QStringLiteral("1 märts"));
    EXPECT_TRUE(FormDateText(QStringLiteral("d mmmm yyyy"), EmptyDate).isEmpty());
    // The names are shared by the whole program, not passed to FormDateText, so the Estonian set
    // has to be put back before the test ends or later tests would get English texts.
    SetSysNamesLocale_EN();
    EXPECT_EQ(FormDateText(QStringLiteral("dddd, d mmmm yyyy"), friday), QStringLiteral("Friday, 1 March 2024"));
    SetSysNamesLocale_EE();
}

TEST(Seams, TodayAndTheMainWindowAnswerWithDefaultsUntilSet)
{
    // With no main window set, the year and month come from this replaced "today", which is why
    // December 2024 is expected below.
    SetFormToday([] { return day(2024, 12, 3); });
    EXPECT_EQ(FormToday(), day(2024, 12, 3));
    EXPECT_EQ(MainWnd().GetAasta(), 2024);
    EXPECT_EQ(MainWnd().GetKuu(), 12);
    EXPECT_FALSE(MainWnd().GetCurrentAllyksus());
    EXPECT_FALSE(MainWnd().GetCurrentProjekt());
    MainWnd().RefreshGraafik();  // nothing to reload

    // Overrides only what is checked here and inherits the rest of the services from the base.
    struct TShell : TMainWndServices {
        int GetAasta() override { return 2025; }
        int GetKuu() override { return 1; }
        void RefreshGraafik() override { ++refreshed; }
        int refreshed = 0;
    } shell;
    SetMainWnd(&shell);
    EXPECT_EQ(MainWnd().GetAasta(), 2025);
    EXPECT_EQ(MainWnd().GetKuu(), 1);
    MainWnd().RefreshGraafik();
    EXPECT_EQ(shell.refreshed, 1);
    // The shell is a local object, so it must be withdrawn before the test returns. The empty
    // function on the next line likewise brings back the system date.
    SetMainWnd(nullptr);
    SetFormToday({});
    EXPECT_EQ(toQDate(FormToday()), QDate::currentDate());
    EXPECT_EQ(MainWnd().GetKuu(), QDate::currentDate().month());
}

// Q_OBJECT is needed for the qobject_cast and for the class name that ends up in the settings
// section. As the class lives in a .cpp file, the .moc include at the end must stay.
class TTestChildList : public TFBaseChildWnd {
    Q_OBJECT
public:
    explicit TTestChildList(QWidget* host) : TFBaseChildWnd(host)
    {
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("Allüksuse plaanid"), this));
        // The dialog has to respect this minimum; the width check of 260 below rests on it.
        setMinimumSize(260, 120);
    }
};

TEST(HostDialog, ShowsTheChildWindowUnderItsCaptionAndClosesWithSulge)
{
    wextest::PrivateIni ini;
    wextest::LoggedInUser mari(QStringLiteral("MARI"));
    // The dialog gets the class of the child, not an instance, and creates the child itself inside
    // its client area.
    TFDlgHostDlgWnd dlg(childWndClass<TTestChildList>(), QStringLiteral("Allüksuse kuu plaan"));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Allüksuse kuu plaan"));
    ASSERT_TRUE(qobject_cast<TTestChildList*>(dlg.Child()));
    EXPECT_EQ(dlg.Child()->Host(), dlg.ClientArea());
    // Made of the user, the dialog class and the child class, so two kinds of child in the same
    // host dialog do not share a section.
    EXPECT_EQ(dlg.GetIniSectionName(), QStringLiteral("MARI\\TFDlgHostDlgWnd\\TTestChildList"));
    // Has to be arranged before exec(), which blocks until the dialog closes. The click at the end
    // of the callback is what lets exec() return.
    wextest::whenShown(&dlg, [&] {
        EXPECT_TRUE(dlg.Child()->isVisible());
        EXPECT_GE(dlg.Child()->width(), 260);
        EXPECT_EQ(dlg.BtnClose()->text(), QStringLiteral("Sulge"));
        wextest::saveWindowShot(&dlg, QStringLiteral("DlgHostDlgWnd"));
        dlg.BtnClose()->click();
    });
    EXPECT_EQ(dlg.exec(), QDialog::Rejected);
}

}  // namespace

#include "test_Pieces.moc"

// The action list of a list: each action once, as a button of the row and an item of the menu with its
// key in the tooltip; a right click selects the row under it; a double click and Enter run the edit
// action only while the window's update handlers leave it enabled, and Enter does not reach the dialog's
// default button.
TEST(ActionList, ButtonsMenuRightClickDoubleClickAndEnterServeTheList)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* view = new QListWidget(&dialog);
    view->setObjectName(QStringLiteral("VTList"));
    view->addItems({QStringLiteral("Öö"), QStringLiteral("Päev"), QStringLiteral("Õhtu")});
    auto* ok = new QPushButton(QStringLiteral("OK"), &dialog);
    // A Return key the list left unhandled would travel up to the dialog and click this button, so
    // the accepted counter shows whether one got through.
    ok->setDefault(true);
    int accepted = 0;
    QObject::connect(ok, &QPushButton::clicked, &dialog, [&accepted] { ++accepted; });
    TActionList actions(view, &dialog);
    // The layout takes the part made by the action list, not the view itself.
    layout->addWidget(actions.Part());
    layout->addWidget(ok);
    bool editable = false;
    int updates = 0;
    QAction* add = actions.Add(QStringLiteral("ActLisa"), QStringLiteral("&Lisa"), {}, QKeySequence(Qt::Key_Insert));
    QAction* edit = actions.Add(QStringLiteral("ActMuuda"), QStringLiteral("&Muuda"), QStringLiteral("Muuda valitud rida"),
                                QKeySequence(Qt::Key_F2));
    actions.SetEditAction(edit);
    // Holds editable by reference, so the test changes the rule just by setting the variable. Only
    // the edit action is touched; the other stays enabled.
    actions.SetUpdater([&](const QList<QAction*>& which) {
        ++updates;
        if (which.contains(edit))
            edit->setEnabled(editable);
    });
    QStringList edited;
    QObject::connect(edit, &QAction::triggered, view, [&] { edited << view->currentItem()->text(); });
    dialog.show();
    // Lets the window be laid out, so that the row rectangles and click positions used below are
    // real.
    pumpEvents();

    // One button and one menu item each, the key named in the tooltip.
    ASSERT_NE(actions.ButtonOf(add), nullptr);
    // The button name is derived from the action name, with Act replaced by Btn.
    EXPECT_EQ(actions.ButtonOf(edit)->objectName(), QStringLiteral("BtnMuuda"));
    EXPECT_EQ(actions.Menu()->actions(), (QList<QAction*>{add, edit}));
    // Without a hint the tooltip falls back to the caption, less its ampersand; with a hint the
    // hint is used. The key is added in brackets either way.
    EXPECT_EQ(add->toolTip(), QStringLiteral("Lisa (Ins)"));
    EXPECT_EQ(edit->toolTip(), QStringLiteral("Muuda valitud rida (F2)"));

    // A right click on the third row selects it and refreshes the actions before the menu shows.
    view->setCurrentRow(0);
    const QPoint third = view->visualItemRect(view->item(2)).center();
    actions.PopupAt(third);
    EXPECT_EQ(view->currentRow(), 2);
    EXPECT_GT(updates, 0);
    // Closed so that the open menu cannot take the mouse and key input that follows.
    actions.Menu()->hide();

    // Disabled by the window: neither a double click nor Enter edits, and Enter stays in the list.
    view->setFocus();
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_TRUE(edited.isEmpty());
    EXPECT_EQ(accepted, 0);

    // Enabled: both edit the current row.
    editable = true;
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, third);
    // Moves away from the double-clicked row, so the two entries differ and show which input
    // produced which.
    view->setCurrentRow(1);
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(edited, (QStringList{QStringLiteral("Õhtu"), QStringLiteral("Päev")}));
    EXPECT_EQ(accepted, 0);
}
