/*
 * Drives the small prompt dialogs for durations, whole numbers, months, ordered sets and name
 * formats as a user would, and checks what they show and give back. Blocking helpers such as
 * AskKestus are tested by queuing a callback with whenModal first; the callback works the dialog
 * while the helper waits, and the helper's result is checked afterwards. Other tests build a
 * dialog directly, call FinishConstruction and probe it without a modal loop. A parameterised
 * suite at the end opens several prompts for an English user and compares their collected texts
 * with a complete expected list.
 */
#include "forms/pickers/FAskDlgs.h"
#include "forms/editors/FBuildToolineFormat.h"
#include "forms/pickers/FSelOrderedSet.h"

#include "FormsTestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using wextest::whenModal;

// The test framework builds a new fixture for each test, so no state carries over between them.
// Members are destroyed in reverse order, so the ini outlives the recorder and the context object
// that is handed to whenModal.
class AskDlgs : public ::testing::Test {
protected:
    wextest::PrivateIni ini;
    wextest::MsgRecorder boxes;
    QObject context;
};

bool okEnabled(TFBaseBtn2DlgWnd* dlg) { return wextest::actionEnabled(dlg, dlg->ActBtnOK()); }

// Selecting the old text first makes the first key replace it: over 30, typing 5 gives 5 and not a
// longer number. Unlike setValue, the keys pass through the spin box's own validation, so a key
// can be refused. An empty text sends no keys and leaves the old content in place.
void typeInto(QSpinBox* spin, const QString& text)
{
    spin->setFocus();
    spin->selectAll();
    QTest::keyClicks(spin, text);
}

// Marks a ticked row with a trailing plus, so one list comparison covers row order and ticks
// together. Hidden rows are included too.
QStringList rowTexts(const QListWidget* list)
{
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text() + (list->item(row)->checkState() == Qt::Checked ? QStringLiteral("+") : QString());
    return texts;
}

// --- duration

TEST_F(AskDlgs, DurationSplitsTheInitialMinutesAndReturnsTheTypedOnes)
{
    // The callback has to be queued before AskKestus is called, because that call does not return
    // until the dialog closes.
    whenModal<TFDlgAskHourAndMinWnd>(&context, [](TFDlgAskHourAndMinWnd* dlg) {
        wextest::saveWindowShot(dlg, QStringLiteral("AskKestus"));
        EXPECT_EQ(dlg->LabInfo()->text(), QStringLiteral("Kui kaua?"));
        EXPECT_EQ(dlg->SEHours()->value(), 1);
        EXPECT_EQ(dlg->SEMins()->value(), 30);
        EXPECT_EQ(dlg->SEHours()->maximum(), 10);
        EXPECT_EQ(dlg->SEMins()->maximum(), 59);
        typeInto(dlg->SEMins(), QStringLiteral("5"));
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    // The 90 minutes open as 1:30, and the limit of 600 gives at most 600 / 60 = 10 hours. Typing
    // 5 over the 30 leaves 1:05, which comes back as 60 + 5 = 65.
    EXPECT_EQ(AskKestus(QStringLiteral("Kui kaua?"), 90, 600, false), 65);
}

TEST_F(AskDlgs, DurationLimitsAndZeroRule)
{
    struct Case {
        int max;
        bool allowZero;
        int hoursMax, minsMax;
        bool okAtZero;
    };
    // Below an hour the limit moves to the minutes field: 45 gives 0 hours and at most 45 minutes.
    // With 150 the hours stop at 150 / 60 = 2 and the minutes run to 59, so the two field limits
    // alone would still admit 2:59.
    for (const Case& c : {Case{45, false, 0, 45, false}, Case{45, true, 0, 45, true}, Case{150, false, 2, 59, false}}) {
        TFDlgAskHourAndMinWnd dlg;
    dlg.FinishConstruction();
        dlg.SetMaxMinutes(c.max);
        dlg.SetAllowZero(c.allowZero);
        // A negative start counts as no duration here: OK is then expected to be on only in the
        // case that allows zero.
        dlg.SetMinutes(-1);
        EXPECT_EQ(dlg.SEHours()->maximum(), c.hoursMax) << c.max;
        EXPECT_EQ(dlg.SEMins()->maximum(), c.minsMax) << c.max;
        EXPECT_EQ(okEnabled(&dlg), c.okAtZero) << c.max << c.allowZero;
        // A single minute is enough for OK in each case, whatever the zero rule says.
        dlg.SEMins()->setValue(1);
        EXPECT_TRUE(okEnabled(&dlg));
    }
}

TEST_F(AskDlgs, DurationOkStaysOffWhileHoursAndMinutesTogetherPassTheMaximum)
{
    TFDlgAskHourAndMinWnd dlg;
    dlg.FinishConstruction();
    dlg.SetMaxMinutes(90);
    // The limit is inclusive: 1:30 is exactly 90 and passes, 1:31 is 91 and does not. Every value
    // here fits its own field, so only the sum can turn OK off. The last row checks that OK comes
    // back once the total drops to 59.
    const struct {
        int hours, mins;
        bool ok;
    } rows[] = {{1, 30, true}, {1, 31, false}, {1, 59, false}, {0, 59, true}};
    for (const auto& row : rows) {
        dlg.SEHours()->setValue(row.hours);
        dlg.SEMins()->setValue(row.mins);
        EXPECT_EQ(okEnabled(&dlg), row.ok) << row.hours << ":" << row.mins;
    }

    whenModal<TFDlgAskHourAndMinWnd>(&context, [](TFDlgAskHourAndMinWnd* modal) {
        typeInto(modal->SEMins(), QStringLiteral("59"));
        EXPECT_FALSE(wextest::pressOk(modal));  // 1:59 is past 90 minutes: the dialog is cancelled
    });
    // The prompt started from a valid 60, yet the answer is the cancel value -1 and not the
    // starting duration.
    EXPECT_EQ(AskKestus(QStringLiteral("Kui kaua?"), 60, 90, false), -1);
}

// Each helper reports a cancel in its own way: AskKestus returns -1, AskInt returns the value
// passed as its last argument, and AskKuu returns false and leaves its arguments untouched.
TEST_F(AskDlgs, CancelledPromptsGiveTheirEmptyAnswers)
{
    whenModal<TFDlgAskHourAndMinWnd>(&context, [](TFDlgAskHourAndMinWnd* dlg) { dlg->BtnClose()->click(); });
    EXPECT_EQ(AskKestus(QStringLiteral("?"), 90, 600, true), -1);

    whenModal<TFDlgAskIntegerWnd>(&context, [](TFDlgAskIntegerWnd* dlg) {
        // 7 is a valid entry, so getting -5 back shows that typed input is dropped on cancel. As
        // -5 lies outside 0 to 10, it can't be mistaken for an answer.
        typeInto(dlg->SEValue(), QStringLiteral("7"));
        dlg->BtnClose()->click();
    });
    EXPECT_EQ(AskInt(QStringLiteral("Mitu?"), 0, 10, 3, -5), -5);

    quint16 year = 2024, month = 2;
    whenModal<TFSelectKuuDlgWnd>(&context, [](TFSelectKuuDlgWnd* dlg) {
        // The month is changed before closing, so the checks below would catch a dialog that wrote
        // its choice back despite the cancel.
        dlg->CBKuu()->setCurrentIndex(10);
        dlg->BtnClose()->click();
    });
    EXPECT_FALSE(AskKuu(year, month));
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 2);
}

// --- integer

TEST_F(AskDlgs, IntegerPromptKeepsToItsRange)
{
    whenModal<TFDlgAskIntegerWnd>(&context, [](TFDlgAskIntegerWnd* dlg) {
        wextest::saveWindowShot(dlg, QStringLiteral("AskInt"));
        EXPECT_EQ(dlg->LabWhat()->text(), QStringLiteral("Mitu päeva?"));
        EXPECT_EQ(dlg->SEValue()->value(), 3);
        EXPECT_TRUE(dlg->SEValue()->hasFocus());
        typeInto(dlg->SEValue(), QStringLiteral("99"));  // the 9 past the maximum is refused
        EXPECT_TRUE(okEnabled(dlg));
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    // The range is 1 to 31 and 0 is the cancel answer. The first 9 is accepted, the second would
    // make 99 and is refused, so the field holds a valid 9 and OK stays on.
    EXPECT_EQ(AskInt(QStringLiteral("Mitu päeva?"), 1, 31, 3, 0), 9);
}

// --- month

TEST_F(AskDlgs, MonthPromptOpensOnTheGivenMonthAndReturnsTheChosenOne)
{
    quint16 year = 2023, month = 12;
    whenModal<TFSelectKuuDlgWnd>(&context, [](TFSelectKuuDlgWnd* dlg) {
        wextest::saveWindowShot(dlg, QStringLiteral("AskKuu"));
        EXPECT_EQ(dlg->SEAasta()->value(), 2023);
        // The list index is the month less one: December, 12, opens at index 11, and choosing
        // index 0 below returns month 1.
        EXPECT_EQ(dlg->CBKuu()->currentIndex(), 11);
        EXPECT_TRUE(dlg->CBKuu()->hasFocus());
        EXPECT_EQ(dlg->CBKuu()->count(), 12);
        EXPECT_EQ(dlg->CBKuu()->itemText(0), QStringLiteral("jaanuar"));
        // Across the year: the next month is January of the next year.
        typeInto(dlg->SEAasta(), QStringLiteral("2024"));
        dlg->CBKuu()->setCurrentIndex(0);
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    // Year and month are both input and output. The assertion stops the test on a cancel, since
    // the values would then not be an answer.
    ASSERT_TRUE(AskKuu(year, month));
    EXPECT_EQ(year, 2024);
    EXPECT_EQ(month, 1);
}

TEST_F(AskDlgs, MonthPromptRefusesAYearOutsideItsRange)
{
    TFSelectKuuDlgWnd dlg;
    // typeInto asks for keyboard focus, which a field can only hold in a shown window. Tests that
    // merely set values do without this.
    dlg.show();
    dlg.FinishConstruction();
    for (const char* typed : {"19", "2101", "1989", ""}) {
        typeInto(dlg.SEAasta(), QString::fromLatin1(typed));
        // The message prints the field's text next to the typed one because the spin box may
        // refuse a key, so the two can differ.
        EXPECT_FALSE(okEnabled(&dlg)) << typed << " shown as " << dlg.SEAasta()->text().toStdString();
    }
    // 2100 is the last year accepted, one below the refused 2101. It also shows that OK recovers
    // after bad input.
    typeInto(dlg.SEAasta(), QStringLiteral("2100"));
    EXPECT_TRUE(okEnabled(&dlg));
}

TEST_F(AskDlgs, MonthPromptInEnglish)
{
    // The English user must exist before the dialog is built, so that texts set during
    // construction or in FinishConstruction can follow that language.
    wextest::LoggedInUser user(QStringLiteral("anna"), uilEnglish);
    TFSelectKuuDlgWnd dlg;
    dlg.FinishConstruction();
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Select month"));
    EXPECT_EQ(dlg.BtnClose()->text(), QStringLiteral("Cancel"));
    QStringList labels;
    for (const QLabel* label : dlg.findChildren<QLabel*>())
        labels << label->text();
    // The order matters here: findChildren follows the order of the child objects, so creating the
    // labels in another order would fail this check.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("Year"), QStringLiteral("Month")}));
}

// --- ordered set

const QStringList Colours{QStringLiteral("punane"), QStringLiteral("roheline"), QStringLiteral("sinine"),
                          QStringLiteral("kollane")};

TEST_F(AskDlgs, OrderedSetNeedsATickUnlessEmptyIsAllowed)
{
    TFDlgSelOrderedSetWnd dlg;
    dlg.FinishConstruction();
    // The second argument holds the ordinals ticked at the start; it is empty here, so OK begins
    // disabled.
    dlg.SetItems(Colours, {});
    EXPECT_FALSE(okEnabled(&dlg));
    dlg.VTList()->item(2)->setCheckState(Qt::Checked);
    EXPECT_TRUE(okEnabled(&dlg));
    dlg.ActUnCheckAll()->trigger();
    EXPECT_FALSE(okEnabled(&dlg));
    // The rule takes effect at once: no tick changes between this call and the next check.
    dlg.SetAllowEmpty(true);
    EXPECT_TRUE(okEnabled(&dlg));
    dlg.ActCheckAll()->trigger();
    EXPECT_EQ(dlg.CheckedItems(), (TIntegerArray{0, 1, 2, 3}));
}

TEST_F(AskDlgs, OrderedSetReturnsTheTickedOrdinalsInTheShownOrder)
{
    // Ordinals are positions in Colours, so 1 ticks "roheline". The same array later receives the
    // answer.
    TIntegerArray items{1};
    whenModal<TFDlgSelOrderedSetWnd>(&context, [](TFDlgSelOrderedSetWnd* dlg) {
        wextest::saveWindowShot(dlg, QStringLiteral("SelectOrderedSetItems"));
        EXPECT_EQ(rowTexts(dlg->VTList()),
                  (QStringList{QStringLiteral("punane"), QStringLiteral("roheline+"), QStringLiteral("sinine"),
                               QStringLiteral("kollane")}));
        // Move actions get their enabled state from UpdateActions, and triggering a disabled
        // QAction does nothing. It therefore has to run after the current row changes and before
        // the trigger.
        dlg->UpdateActions();
        EXPECT_FALSE(dlg->ActMoveUp()->isEnabled());  // the first row is current
        EXPECT_TRUE(dlg->ActMoveDown()->isEnabled());
        dlg->VTList()->setCurrentRow(3);
        dlg->VTList()->item(3)->setCheckState(Qt::Checked);
        // Three steps lift the row from 3 to 0. The row is not selected again in between, so the
        // current row must travel with the moved item.
        for (int i = 0; i < 3; ++i) {
            dlg->UpdateActions();
            dlg->ActMoveUp()->trigger();
        }
        dlg->UpdateActions();
        EXPECT_FALSE(dlg->ActMoveUp()->isEnabled());
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    ASSERT_TRUE(SelectOrderedSetItems(items, Colours, false));
    // The rows now read kollane, punane, roheline, sinine. Only the first and third are ticked,
    // and their original ordinals come back in shown order: 3, then 1.
    EXPECT_EQ(items, (TIntegerArray{3, 1}));
}

TEST_F(AskDlgs, SetChooserLeavesHiddenMembersAsTheyWere)
{
    // The enumerators stand in the same order as Colours, so an enum value is also the row and
    // text index.
    enum TColour : quint8 { Punane, Roheline, Sinine, Kollane };
    using TColours = TEnumSet<TColour, quint8>;
    TColours set{Punane, Sinine};
    whenModal<TFDlgSelOrderedSetWnd>(&context, [](TFDlgSelOrderedSetWnd* dlg) {
        // The hidden member keeps its row, so the row numbers used below still match the enum
        // values.
        EXPECT_TRUE(dlg->VTList()->item(0)->isHidden());
        EXPECT_FALSE(dlg->ActMoveUp()->isVisible());
        dlg->VTList()->item(2)->setCheckState(Qt::Unchecked);
        EXPECT_FALSE(okEnabled(dlg));  // the hidden member counts for nothing
        dlg->VTList()->item(3)->setCheckState(Qt::Checked);
        EXPECT_TRUE(wextest::pressOk(dlg));
    });
    ASSERT_TRUE(SelectSetItems(set, TColours{Punane}, Colours, false));
    // Sinine was unticked and Kollane ticked, while Punane, which was hidden but set, is carried
    // over: {0, 2} becomes {0, 3}.
    EXPECT_EQ(set, (TColours{Punane, Kollane}));
}

// --- name format

TEST_F(AskDlgs, NameFormatListsTheNamedPartsFirstInTheirOrder)
{
    TFBuildToolineFormatDlgWnd dlg;
    dlg.FinishConstruction();
    // The number in each placeholder picks a part: 3 is the code, 1 the last name, 0 the first
    // name. Those rows come first and ticked, in format order, and the unnamed parts follow
    // unticked.
    dlg.SetFormatString(QStringLiteral("%3:s %1:s %0:s"));
    wextest::saveWindowShot(&dlg, QStringLiteral("TFBuildToolineFormatDlgWnd"));
    EXPECT_EQ(rowTexts(dlg.VTItems()),
              (QStringList{QStringLiteral("Kood+"), QStringLiteral("Perenimi+"), QStringLiteral("Eesnimi+"),
                           QStringLiteral("Isikukood"), QString::fromUtf8("Allüksus"), QStringLiteral("Amet")}));
    EXPECT_EQ(dlg.VTItems()->currentRow(), 0);
    // The preview puts a space after each part, including the last, whereas the format string has
    // no trailing space.
    EXPECT_EQ(dlg.LabPreview()->text(), QStringLiteral("T0042 Maasikas Mari "));
    EXPECT_EQ(dlg.GetFormatString(), QStringLiteral("%3:s %1:s %0:s"));

    // Moving the ticked row from 5 to 4 only passes an unticked one. Since unticked rows add
    // nothing to the format, %5:s simply lands at the end.
    dlg.VTItems()->item(5)->setCheckState(Qt::Checked);
    dlg.VTItems()->setCurrentRow(5);
    dlg.UpdateActions();
    dlg.ActMoveUp()->trigger();
    EXPECT_EQ(dlg.GetFormatString(), QStringLiteral("%3:s %1:s %0:s %5:s"));
    // Both rows are ticked this time, so swapping them swaps the first two placeholders and the
    // preview along with them.
    dlg.VTItems()->setCurrentRow(0);
    dlg.UpdateActions();
    dlg.ActMoveDown()->trigger();
    EXPECT_EQ(dlg.GetFormatString(), QStringLiteral("%1:s %3:s %0:s %5:s"));
    EXPECT_EQ(dlg.LabPreview()->text(), QStringLiteral("Maasikas T0042 Mari Kondiiter "));
}

TEST_F(AskDlgs, NameFormatQuickChoicesAndTheEmptyFormat)
{
    TFBuildToolineFormatDlgWnd dlg;
    dlg.FinishConstruction();
    dlg.SetFormatString(QStringLiteral("%0:s %1:s"));
    const QList<QAction*> choices = dlg.PopMKiirvalikud()->actions();
    // Has to be an assertion that stops the test, because the loop uses the same index for the
    // menu and for the four expected formats.
    ASSERT_EQ(choices.size(), 4);
    const QStringList expected{QStringLiteral("%0:s %1:s"), QStringLiteral("%1:s %0:s"), QStringLiteral("%0:s %1:s %3:s"),
                               QStringLiteral("%3:s %1:s %0:s")};
    for (int i = 0; i < choices.size(); ++i) {
        choices[i]->trigger();
        EXPECT_EQ(dlg.GetFormatString(), expected[i]) << choices[i]->text().toStdString();
    }
    // The last choice triggered is still in force, so this is the preview of %3:s %1:s %0:s.
    EXPECT_EQ(dlg.LabPreview()->text(), QStringLiteral("T0042 Maasikas Mari "));
    EXPECT_TRUE(okEnabled(&dlg));
    for (int row = 0; row < dlg.VTItems()->count(); ++row)
        dlg.VTItems()->item(row)->setCheckState(Qt::Unchecked);
    // With no part ticked the format would be empty: OK goes off and the preview is blank, without
    // even a space.
    EXPECT_FALSE(okEnabled(&dlg));
    EXPECT_EQ(dlg.LabPreview()->text(), QString());
}

// --- language

// Everything an English user reads in a prompt: its title, labels, buttons, actions with their hints and list rows.
QStringList shownTexts(QWidget* window)
{
    // A set keeps one copy of each text, so a caption shared by a button and an action is listed
    // once in the expectations. Combo box entries are not collected.
    QSet<QString> texts{window->windowTitle()};
    for (const QLabel* label : window->findChildren<QLabel*>())
        texts << label->text();
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
        texts << button->text();
    for (const QWidget* widget : window->findChildren<QWidget*>())
        texts << widget->toolTip();
    // An action without a hint of its own reports its text, less any ampersand, as its tooltip, so
    // such actions add no separate hint.
    for (const QAction* action : window->findChildren<QAction*>())
        texts << action->text() << action->toolTip() << action->statusTip();
    for (const QListWidget* list : window->findChildren<QListWidget*>())
        for (int row = 0; row < list->count(); ++row)
            texts << list->item(row)->text();
    // Widgets without a tooltip or caption yield empty strings, which say nothing about the
    // language.
    texts.remove(QString());
    QStringList sorted(texts.begin(), texts.end());
    // A set has no fixed order, so both sides are sorted before they are compared.
    sorted.sort();
    return sorted;
}

// Holds a function that opens the dialog and not the dialog itself: the parameters exist before
// the test body sets up the English user, and the window must be created after that. The name
// becomes part of the test and screenshot names.
struct EnglishPrompt {
    const char* name;
    std::function<std::unique_ptr<TFBaseBtn2DlgWnd>()> open;
    QStringList texts;
};

class AskDlgsInEnglish : public AskDlgs, public ::testing::WithParamInterface<EnglishPrompt> {};

// The comparison is exact in both directions, so an untranslated text, a missing one and a newly
// added one all fail. A new caption in one of these dialogs needs an entry in its list below.
TEST_P(AskDlgsInEnglish, ShowNoEstonianOfTheirOwn)
{
    wextest::LoggedInUser user(QStringLiteral("anna"), uilEnglish);
    const std::unique_ptr<TFBaseBtn2DlgWnd> dlg = GetParam().open();
    // Runs after the factory has filled the dialog, so texts set there are already present when
    // construction is finished.
    dlg->FinishConstruction();
    dlg->UpdateActions();
    wextest::saveWindowShot(dlg.get(), QStringLiteral("AskDlgsInEnglish_") + QString::fromLatin1(GetParam().name));
    // The parameter is const and sorting works in place, hence the copy.
    QStringList expected = GetParam().texts;
    expected.sort();
    EXPECT_EQ(shownTexts(dlg.get()), expected);
}

// The order within each text list is free because the test sorts it. The closing lambda turns each
// name into the test's suffix, so names must be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Prompts, AskDlgsInEnglish,
    ::testing::Values(
        EnglishPrompt{"Integer", [] { return std::make_unique<TFDlgAskIntegerWnd>(); },
                      {QStringLiteral("Please enter..."), QStringLiteral("OK"), QStringLiteral("Cancel")}},
        EnglishPrompt{"Duration", [] { return std::make_unique<TFDlgAskHourAndMinWnd>(); },
                      {QStringLiteral("Please enter"), QStringLiteral("&Hours"), QStringLiteral("&Minutes"),
                       QStringLiteral("Hours"), QStringLiteral("OK"), QStringLiteral("Cancel")}},
        EnglishPrompt{"Date", [] { return std::make_unique<TFSelectDateDlgWnd>(); },
                      {QStringLiteral("Select date"), QStringLiteral("OK"), QStringLiteral("Close")}},
        EnglishPrompt{"OrderedSet",
                      [] {
                          auto dlg = std::make_unique<TFDlgSelOrderedSetWnd>();
                          // The row texts are the test's own data and so appear among the expected
                          // ones. The tick on row 1 leaves no trace, as only item texts are
                          // collected.
                          dlg->SetItems({QStringLiteral("First name"), QStringLiteral("Last name")}, {1});
                          return dlg;
                      },
                      {QStringLiteral("Select..."), QStringLiteral("Move up"), QStringLiteral("Move the selected row up"),
                       QStringLiteral("Move down"), QStringLiteral("Move the selected row down"),
                       QStringLiteral("Select all"), QStringLiteral("Tick every row"), QStringLiteral("Clear all ticks"),
                       QStringLiteral("First name"), QStringLiteral("Last name"), QStringLiteral("OK"),
                       QStringLiteral("Cancel")}},
        // As the settings page opens it: the format first, then the window's language.
        EnglishPrompt{"NameFormat",
                      [] {
                          auto dlg = std::make_unique<TFBuildToolineFormatDlgWnd>();
                          // The title is given in Estonian on purpose: the expected "Employee
                          // identification" shows that a title set by the caller is translated
                          // too.
                          dlg->setWindowTitle(QStringLiteral("Töölise identifitseerimine"));
                          // Only code and last name are named, so the preview is "T0042 Maasikas "
                          // with its trailing space, and the expected list must contain exactly
                          // that.
                          dlg->SetFormatString(QStringLiteral("%3:s %1:s"));
                          return dlg;
                      },
                      {QStringLiteral("Employee identification"), QStringLiteral("Move up"),
                       QStringLiteral("Move the item up by one place"), QStringLiteral("Move down"),
                       QStringLiteral("Move the item down by one place"), QStringLiteral("Quick choices"),
                       QStringLiteral("Choose one of the usual formats"), QStringLiteral("First name Last name"),
                       QStringLiteral("Last name First name"), QStringLiteral("First name Last name Code"),
                       QStringLiteral("Code Last name First name"), QStringLiteral("Code"), QStringLiteral("Last name"),
                       QStringLiteral("First name"), QStringLiteral("ID code"), QStringLiteral("Department"),
                       QStringLiteral("Position"), QStringLiteral("T0042 Maasikas "), QStringLiteral("OK"),
                       QStringLiteral("Cancel")}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
