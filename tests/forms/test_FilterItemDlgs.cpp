// The condition dialog and the parameter dialog on the demo organisation: what each property offers and
// gives, when a condition can be confirmed, and how parameter values reach a saved filter.

#include "FilterDlgsFixture.h"

#include "domain/BORegistrid.h"
#include "forms/filters/FAskFilterParamsDlg.h"
#include "forms/pickers/FDlgSelFromFilterList.h"
#include "forms/widgets/MaskEdit.h"
#include "schedule/BOVaadeFilter.h"

#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Builds the condition dialog directly, so each test works its lists and fields itself and reads
// the result back. The two openers differ in the objects offered, in the table that answers for
// properties and operations, and in the second constructor argument: with true the name panel
// shows, with false TheMarkingsDayKindsAndClockTimes finds it hidden.
class FilterItemDlgs : public FilterDlgsTest {
protected:
    // The condition dialog of the saved filter (named parameters) or of the marking, shown.
    static std::unique_ptr<TFDlgQueryFilterItemWnd> savedFilterItem()
    {
        // Both table functions are set before the dialog shows and before a test chooses anything,
        // so the lists offer what SavedFilterTable() allows. Events are pumped before returning
        // because the tests ask at once what is visible.
        auto dlg = std::make_unique<TFDlgQueryFilterItemWnd>(TFilterObjSet{fioTooleping, fioTooline, fioVahetus, fioTegevus}, true);
        dlg->SetAllowedPropertiesFunc([](TFilterItemObj obj) { return SavedFilterTable().Properties(obj); });
        dlg->SetAllowedOperationsFunc([](TFilterItemObj obj, TQFIProperty p) { return SavedFilterTable().Operations(obj, p); });
        dlg->show();
        pumpEvents();
        return dlg;
    }
    static std::unique_ptr<TFDlgQueryFilterItemWnd> markingItem()
    {
        // fioTegevus is not in this set, so an activity cannot be the main object here, unlike in
        // savedFilterItem().
        auto dlg = std::make_unique<TFDlgQueryFilterItemWnd>(TFilterObjSet{fioTooleping, fioTooline, fioVahetus}, false);
        dlg->SetAllowedPropertiesFunc([](TFilterItemObj obj) { return MarkingTable().Properties(obj); });
        dlg->SetAllowedOperationsFunc([](TFilterItemObj obj, TQFIProperty p) { return MarkingTable().Operations(obj, p); });
        dlg->show();
        pumpEvents();
        return dlg;
    }
    // The order matters: the properties offered depend on the object, and the operations on the
    // object and the property together. foUnknown leaves the operation list as choosing the
    // property left it.
    static void choose3(TFDlgQueryFilterItemWnd& dlg, TFilterItemObj obj, TQFIProperty prop, TQFIOperation op)
    {
        choose(dlg.CBMainObj(), obj);
        choose(dlg.CBGIProp(), prop);
        if (op != foUnknown)
            choose(dlg.CBOperation(), op);
    }
    static bool okEnabled(TFDlgQueryFilterItemWnd& dlg) { return actionEnabled(&dlg, dlg.ActBtnOK()); }

    // The activity kind with ID 5, which the demo data has to contain. Both the picked object and
    // the expected phrase come from here, so the test does not spell out its description.
    static Ref<IBOBase> seisak() { return OPFService->GetBO(IBOTooLiik::iid(), 5); }
};

// With a single object in the set there is nothing to choose: the dialog takes that object itself,
// hides the list and closes the gap.
TEST_F(FilterItemDlgs, OneMainObjectHidesItsListAndMovesTheRowsUp)
{
    // No table functions are set on these two, since only the layout and the main object chosen at
    // the start are compared.
    TFDlgQueryFilterItemWnd one({fioTegevus}, false);
    TFDlgQueryFilterItemWnd four({fioTooleping, fioTooline, fioVahetus, fioTegevus}, false);
    one.show();
    four.show();
    pumpEvents();
    EXPECT_FALSE(one.CBMainObj()->isVisible());
    EXPECT_EQ(one.GetMainObject(), fioTegevus);
    EXPECT_TRUE(four.CBMainObj()->isVisible());
    // With several objects none is chosen beforehand, so the main object stays fioUnknown until
    // the user picks one.
    EXPECT_EQ(four.GetMainObject(), fioUnknown);
    // The property list takes the very row that the object list has in the larger dialog.
    EXPECT_EQ(one.CBGIProp()->y(), four.CBMainObj()->y());
    EXPECT_LT(one.height(), four.height());
    EXPECT_EQ(one.windowTitle(), QStringLiteral("Tingimuse koostamine"));
    EXPECT_EQ(one.ActBtnClose()->text(), QStringLiteral("Tühista"));
}

// Some contract properties have no operation and no plain value; what completes them is a second
// condition on an activity, composed in a nested dialog. The test follows that condition from the
// nested dialog into the outer one, through a change of property, and finally into the collected
// record.
TEST_F(FilterItemDlgs, AContractsScheduleConditionNeedsItsActivityConditionAndLosesItWithTheProperty)
{
    auto dlg = savedFilterItem();
    choose(dlg->CBMainObj(), fioTooleping);
    const QStringList props = texts(dlg->CBGIProp());
    EXPECT_TRUE(props.contains(QStringLiteral("ei ole graafikut")));
    EXPECT_TRUE(props.contains(QStringLiteral("on graafik")));
    choose(dlg->CBGIProp(), fipLeidubToo);
    // The property already says the whole relation, so the operation and the name are switched off
    // and only the object field is left to fill. OK waits for the nested condition.
    EXPECT_FALSE(dlg->CBOperation()->isEnabled());
    EXPECT_FALSE(dlg->EItmName()->isEnabled());
    EXPECT_TRUE(dlg->CEObject()->isVisible());
    EXPECT_TRUE(dlg->CEObject()->isEnabled());
    EXPECT_FALSE(okEnabled(*dlg));

    // The handler is registered before the click, because the click opens a modal dialog and does
    // not return until that dialog is closed. It is a lambda because the condition has to be
    // composed twice, the first one being discarded on the way.
    const auto composeActivity = [&] {
        whenModal<TFDlgQueryFilterItemWnd>(dlg.get(), [&](TFDlgQueryFilterItemWnd* nested) {
            EXPECT_FALSE(nested->CBMainObj()->isVisible());
            EXPECT_TRUE(nested->PnlItmName()->isVisible());  // as the opener has it
            // The whole list is compared, order included, so a property added to or taken from the
            // activity's offer fails here.
            EXPECT_EQ(texts(nested->CBGIProp()),
                      (QStringList{QStringLiteral("liik"), QStringLiteral("Tasuliik"), QStringLiteral("nimi"),
                                   QStringLiteral("Allüksus"), QStringLiteral("Jaoskond"), QStringLiteral("Projekt")}));
            choose(nested->CBGIProp(), fipTooliik);
            EXPECT_EQ(texts(nested->CBOperation()), (QStringList{QStringLiteral("on"), QStringLiteral("ei ole")}));
            choose(nested->CBOperation(), foEqual);
            nested->CEObject()->SetObject(seisak());
            saveWindowShot(nested, QStringLiteral("filter-nested-activity-condition"));
            EXPECT_TRUE(pressOk(nested));
        });
        dlg->CEObject()->Button()->click();
    };
    composeActivity();
    // The outer dialog shows the nested condition as a phrase with the object's description in
    // quotes; the same phrase is part of the collected description further down.
    const QString phrase = QStringLiteral("tegevusega \"") + seisak()->Description() + u'"';
    EXPECT_EQ(dlg->CEObject()->Edit()->text(), phrase);
    ASSERT_TRUE(dlg->SubCondition());
    EXPECT_TRUE(okEnabled(*dlg));
    shot(dlg.get(), QStringLiteral("FilterConditionContract"));

    // Another property discards it.
    choose(dlg->CBGIProp(), fipKoikTood);
    EXPECT_TRUE(dlg->CEObject()->Edit()->text().isEmpty());
    EXPECT_FALSE(dlg->SubCondition());
    EXPECT_FALSE(okEnabled(*dlg));

    // Composed anew for the new property, since the change of property threw the first condition
    // away.
    composeActivity();
    TFilterItemInfo item;
    dlg->CollectData(item);
    EXPECT_EQ(item.Prop, fipKoikTood);
    // The plain value stays null for such a property: the condition travels in SubItem, and code
    // that reads only Value would miss it.
    EXPECT_TRUE(isNullValue(item.Value));
    ASSERT_TRUE(item.SubItem);
    EXPECT_EQ(item.SubItem->Obj, fioTegevus);
    // The description is the property's own words, then the phrase, then a trailing space that
    // belongs to the expected text.
    EXPECT_EQ(item.Description, QStringLiteral("töölepingul ei ole graafik ") + phrase + u' ');
    EXPECT_FALSE(dlg->SubCondition());  // the record owns it now
}

// One dialog is taken through several properties in turn, so the test also shows that each choice
// brings its own editor and leaves no value from the one before.
TEST_F(FilterItemDlgs, NamesValuesAndTheirEditorsByProperty)
{
    auto dlg = savedFilterItem();
    // "on määramata" keeps no name; a name stands for an object not chosen.
    choose3(*dlg, fioTooleping, fipOsakond, foNULL);
    dlg->EItmName()->setText(QStringLiteral(" Jaoskond "));
    // The field still holds text, but foNULL needs no value that a name could stand for, so the
    // name reads as empty and the collected item has none.
    EXPECT_TRUE(dlg->GetParamName().isEmpty());
    EXPECT_TRUE(okEnabled(*dlg));
    TFilterItemInfo item;
    dlg->CollectData(item);
    EXPECT_TRUE(item.ParamName.isEmpty());
    choose(dlg->CBOperation(), foEqual);
    // Only the operation changed. The text typed earlier counts now, with its outer spaces
    // removed.
    EXPECT_EQ(dlg->GetParamName(), QStringLiteral("Jaoskond"));
    EXPECT_TRUE(okEnabled(*dlg));
    dlg->CollectData(item);
    EXPECT_TRUE(isNullValue(item.Value));
    // The description shows [?] in the place of the object that is still to be asked for.
    EXPECT_EQ(item.Description, QStringLiteral("Töölepingu Jaoskond on [?]"));

    // A duration: nothing typed is no value, a typed 0 is one.
    dlg->EItmName()->clear();
    // The name was cleared first, so that OK depends on the duration alone in the steps below.
    choose3(*dlg, fioVahetus, fipKestus, foLT);
    EXPECT_TRUE(dlg->EKestus()->isVisible());
    EXPECT_FALSE(dlg->CEObject()->isVisible());
    EXPECT_FALSE(okEnabled(*dlg));
    dlg->EKestus()->setText(QStringLiteral("0"));
    EXPECT_TRUE(okEnabled(*dlg));
    EXPECT_EQ(dlg->GetValue(), TFilterValue(qint32(0)));
    dlg->EKestus()->setText(QStringLiteral("8:30"));
    // Durations are kept in minutes: 8:30 is 8 * 60 + 30 = 510.
    EXPECT_EQ(dlg->GetValue(), TFilterValue(qint32(510)));

    // The norm method: nothing chosen is no value either.
    choose3(*dlg, fioTooleping, fipNormHLiik, foEqual);
    EXPECT_TRUE(dlg->CBValues()->isVisible());
    EXPECT_FALSE(okEnabled(*dlg));
    dlg->CBValues()->setCurrentIndex(2);
    // For the norm method the value equals the list index. For the month below it does not: index
    // 2 is the third month and gives 3.
    EXPECT_EQ(dlg->GetValue(), TFilterValue(qint32(2)));
    choose3(*dlg, fioTooleping, fipYleHAlgKuu, foEqual);
    EXPECT_EQ(texts(dlg->CBValues()).size(), 12);
    dlg->CBValues()->setCurrentIndex(2);
    EXPECT_EQ(dlg->GetValue(), TFilterValue(qint32(3)));

    // The plan has no value at all.
    choose3(*dlg, fioTooleping, fipGrPlaan, foNotNULL);
    EXPECT_FALSE(dlg->CEObject()->isVisible());
    EXPECT_FALSE(dlg->EKestus()->isVisible());
    EXPECT_TRUE(okEnabled(*dlg));
}

TEST_F(FilterItemDlgs, TheMarkingsDayKindsAndClockTimes)
{
    auto dlg = markingItem();
    EXPECT_FALSE(dlg->PnlItmName()->isVisible());
    choose3(*dlg, fioVahetus, fipPaevaLiik, foEqual);
    const QStringList days = texts(dlg->CBValues());
    // Seven weekdays and the public holiday as the eighth entry. Values count from 0 for Monday,
    // so the holiday at index 7 has the value 7.
    ASSERT_EQ(days.size(), 8);
    EXPECT_EQ(days.first(), QStringLiteral("esmaspäev"));
    EXPECT_EQ(days.last(), QStringLiteral("RIIGIPÜHA"));
    EXPECT_EQ(dlg->CBValues()->itemData(7).toInt(), 7);
    // The list starts with nothing chosen, so the user cannot confirm a day by accident.
    EXPECT_FALSE(okEnabled(*dlg));
    dlg->CBValues()->setCurrentIndex(7);
    EXPECT_EQ(dlg->GetValue(), TFilterValue(qint32(7)));

    // Clock times end at 23:59.
    choose3(*dlg, fioVahetus, fipAlgKell, foGT);
    dlg->EKestus()->setFocus();
    // Two ways in are tried: typed keys are held back by the mask, while text put in by setText
    // has to be turned down when the value is read.
    QTest::keyClicks(dlg->EKestus(), QStringLiteral("24:00"));
    EXPECT_NE(dlg->EKestus()->text(), QStringLiteral("24:00"));
    dlg->EKestus()->setText(QStringLiteral("24:00"));
    EXPECT_TRUE(isNullValue(dlg->GetValue()));
    EXPECT_FALSE(okEnabled(*dlg));
    dlg->EKestus()->clear();
    QTest::keyClicks(dlg->EKestus(), QStringLiteral("23:59"));
    // The last minute of the day, 23 * 60 + 59 = 1439. The field was cleared before typing so that
    // no earlier text mixes with the keys.
    EXPECT_EQ(dlg->GetValue(), TFilterValue(qint32(1439)));
    EXPECT_TRUE(okEnabled(*dlg));
    // "ei ole määramata" disables a typed value where one has no meaning.
    choose3(*dlg, fioTooleping, fipOsakond, foNotNULL);
    EXPECT_FALSE(dlg->CEObject()->isEnabled());
    EXPECT_TRUE(okEnabled(*dlg));
}

// Reads typed text without a dialog: each property's mask decides whether the text is complete,
// and the property decides which type the value gets. A default TFilterValue in the table means
// that the text gives no value.
TEST_F(FilterItemDlgs, TypedValuesByTheirPropertysMask)
{
    struct Row {
        TQFIProperty prop;
        const char* text;
        TFilterValue value;
    };
    // The result type follows the property: a load with its decimal comma becomes a double, a code
    // stays a string, and a time becomes minutes, such as 7:05 as 7 * 60 + 5 = 425. A clock time
    // of 24:00 gives none, in line with the dialog.
    const Row table[] = {
        {fipKoormus, "0,75", 0.75},          {fipKoormus, "1", 1.0},
        {fipKoormus, "1,5", TFilterValue()},  // a load is at most 1
        {fipKoormus, "0,", TFilterValue()},   // unfinished
        {fipIsikukood, "4800", QStringLiteral("4800")},
        {fipIsikukood, "48001019999x", TFilterValue()},
        {fipUkseKaart, "AB12", QStringLiteral("AB12")},
        {fipAlgKell, "7:05", qint32(425)},   {fipLopKell, "24:00", TFilterValue()},
        {fipTooH, "0", qint32(0)},           {fipKestus, "", TFilterValue()},
        {fipSumma, "12", TFilterValue()},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(std::string(row.text) + " of " + FilterItemPropName(row.prop).toStdString());
        // A new editor for each row, so no mask is left over from the row before. It starts as a
        // duration editor and keeps that mask when the property has none of its own.
        TMaskEdit edit(TMaskEdit::mkDuration);
        if (!FilterValueMask(row.prop).isEmpty())
            edit.SetMask(FilterValueMask(row.prop));
        edit.setText(QString::fromUtf8(row.text));
        EXPECT_TRUE(sameFilterValue(FilterValueOfText(row.prop, &edit), row.value));
    }
}

// --- parameters

class FilterParams : public FilterDlgsTest {
protected:
    // One row for each case: an object without a value, a duration and a month that come with
    // values, and a foNULL condition that has a name but nothing to ask for.
    static TFilterItemInfoArray parameters()
    {
        return {cond(fioTooleping, fipAllyksus, foEqual, TFilterValue(), QStringLiteral("Yksus")),
                cond(fioTooleping, fipNormHPaev, foEqual, qint32(510), QStringLiteral("Norm")),
                cond(fioTooleping, fipYleHAlgKuu, foEqual, qint32(3), QStringLiteral("Algkuu")),
                cond(fioTooleping, fipOsakond, foNULL, TFilterValue(), QStringLiteral("Jaoskond"))};
    }
    // The sizes are compared first because std::equal takes only the start of b and would read
    // past the end of a shorter one. The description is compared separately from sameFilterItem.
    static bool same(const TFilterItemInfoArray& a, const TFilterItemInfoArray& b)
    {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const auto& x, const auto& y) {
                   return sameFilterItem(x, y) && x.Description == y.Description;
               });
    }
};

// Two rounds on the same array: the first is refused and then cancelled, the second confirmed. The
// second starts from the values of the first, so anything the cancelled round had written would
// show there.
TEST_F(FilterParams, OneRowPerValueAndOkOnlyWithEveryValue)
{
    TFilterItemInfoArray params = parameters();
    const TFilterItemInfoArray before = params;
    // Registered before AskFilterParamValues is called, since that call runs the dialog modally
    // and the checks have to happen inside it.
    whenModal<TFAskFilterParamsDlgWnd>(&context, [&](TFAskFilterParamsDlgWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Parameetrite väärtused"));
        ASSERT_TRUE(dlg->Label(0));
        EXPECT_EQ(dlg->Label(0)->text(), QStringLiteral("&Yksus on"));
        EXPECT_EQ(dlg->Label(1)->text(), QStringLiteral("&Norm on"));
        EXPECT_FALSE(dlg->Editor(3));  // "on määramata" asks nothing
        EXPECT_EQ(qobject_cast<QLineEdit*>(dlg->Editor(1))->text(), QStringLiteral("8:30"));
        auto* month = qobject_cast<QComboBox*>(dlg->Editor(2));
        EXPECT_EQ(month->currentText(), QStringLiteral("märts"));
        shot(dlg, QStringLiteral("FilterParameters"));

        // OK without the unit: the message, the dialog stays.
        qobject_cast<QLineEdit*>(dlg->Editor(1))->setText(QStringLiteral("7:45"));
        // Together with the changed norm this gives Cancel something to throw away: index 4 is the
        // fifth month, where the parameter came with 3.
        month->setCurrentIndex(4);
        // Unlike in the condition dialog, OK stays enabled with a value lacking. The check comes
        // when it is pressed, and the message names the parameters left empty.
        ASSERT_TRUE(actionEnabled(dlg, dlg->ActBtnOK()));
        dlg->ActBtnOK()->trigger();
        EXPECT_EQ(boxes.texts.last(), QStringLiteral("Kõikide parameetrite väärtused peavad olema sisestatud!\r\n"
                                                     "Palun sisesta parameetrid\r\n\tYksus"));
        EXPECT_EQ(boxes.kinds.last(), TMsgKind::Error);
        EXPECT_TRUE(dlg->isVisible());
        dlg->ActBtnClose()->trigger();
    });
    // Makes AskFilterParamValues use this dialog, so it has to come before the first call.
    InstallFilterParamsDlg();
    EXPECT_FALSE(AskFilterParamValues(params));
    // Cancel after a refused OK returns the values as they came.
    EXPECT_TRUE(same(params, before));

    // The values go to the caller with a complete OK.
    whenModal<TFAskFilterParamsDlgWnd>(&context, [&](TFAskFilterParamsDlgWnd* dlg) {
        qobject_cast<TPickerEdit*>(dlg->Editor(0))->SetObject(unit42());
        EXPECT_TRUE(pressOk(dlg));
        EXPECT_FALSE(dlg->isVisible());
    });
    EXPECT_TRUE(AskFilterParamValues(params));
    EXPECT_EQ(filterValueBO(params[0].Value)->GetID(), Kook);
    // Confirming also rebuilds the description, with the chosen unit's name in the brackets.
    EXPECT_EQ(params[0].Description, QStringLiteral("Töölepingu Allüksus on [Köök]"));
    // 510 is the 8:30 the parameter came with; the 7:45 typed in the cancelled round would be 465.
    EXPECT_EQ(params[1].Value, TFilterValue(qint32(510)));
    EXPECT_EQ(params[2].Value, TFilterValue(qint32(3)));  // "märts" as it was shown

    TFilterItemInfoArray none;
    // No handler is registered here, so with nothing to ask the call has to return by itself.
    EXPECT_FALSE(AskFilterParamValues(none));
}

// The dialog edits its own copy of the values: clearing a field shows in the row, while the
// caller's array keeps its unit until OK.
TEST_F(FilterParams, AGivenUpPickEmptiesItsRowButNotTheCallersValue)
{
    TFilterItemInfoArray params{cond(fioTooleping, fipAllyksus, foEqual, unit42(), QStringLiteral("Yksus"))};
    whenModal<TFAskFilterParamsDlgWnd>(&context, [&](TFAskFilterParamsDlgWnd* dlg) {
        auto* picker = qobject_cast<TPickerEdit*>(dlg->Editor(0));
        EXPECT_EQ(picker->Edit()->text(), QStringLiteral("Köök"));
        // The handler for the pick list is set inside the parameter dialog's own handler, before
        // the button opens the list; closing the list chooses nothing.
        whenModal<TFDlgSelFromFilterListWnd>(dlg, [](TFDlgSelFromFilterListWnd* pick) { pick->ActBtnClose()->trigger(); });
        picker->Button()->click();
        EXPECT_FALSE(picker->Object());
        EXPECT_TRUE(picker->Edit()->text().isEmpty());
        // Read while the dialog is still open, so a value written through too early would be
        // caught here and not only after Cancel.
        EXPECT_EQ(filterValueBO(params[0].Value)->GetID(), Kook);
        dlg->ActBtnClose()->trigger();
    });
    InstallFilterParamsDlg();
    EXPECT_FALSE(AskFilterParamValues(params));
    EXPECT_EQ(filterValueBO(params[0].Value)->GetID(), Kook);
}

// The user's time format decides how minutes are shown and read back. Each row opens the dialog
// and confirms it untouched, and the minutes must survive the trip.
TEST_F(FilterParams, DurationsInEveryTimeFormat)
{
    struct Row {
        TTimeStrKind format;
        qint32 minutes;
        const char* text;
    };
    // In hours with two decimals, 95 minutes is 95 / 60 = 1.583, shown as 1,58. Back again that is
    // only 94.8 minutes, yet 95 has to come out.
    const Row table[] = {
        {tsTime, 510, "8:30"}, {tsTime, 30, "0:30"}, {tsTime, 600, "10:00"},
        {tsFloat, 95, "1,58"}, {tsFloat, 30, "0,50"}, {tsMinutes, 95, "95"},
    };
    InstallFilterParamsDlg();
    for (const Row& row : table) {
        SCOPED_TRACE(row.text);
        // The login carries the format, so it comes before the dialog is opened.
        logInAs(Planner, row.format);
        TFilterItemInfoArray params{cond(fioTooleping, fipNormHPaev, foLT, row.minutes, QStringLiteral("Norm"))};
        whenModal<TFAskFilterParamsDlgWnd>(&context, [&](TFAskFilterParamsDlgWnd* dlg) {
            EXPECT_EQ(qobject_cast<QLineEdit*>(dlg->Editor(0))->text(), QString::fromUtf8(row.text));
            // The text the dialog fills in itself must satisfy the mask of that format, otherwise
            // an untouched row would count as having no value.
            EXPECT_TRUE(qobject_cast<TMaskEdit*>(dlg->Editor(0))->IsComplete());
            EXPECT_EQ(dlg->Label(0)->text(), QStringLiteral("&Norm on väiksem kui"));
            EXPECT_TRUE(pressOk(dlg));
        });
        ASSERT_TRUE(AskFilterParamValues(params));
        EXPECT_EQ(params[0].Value, TFilterValue(row.minutes));
    }
}

// Follows a text parameter the whole way: a stored filter with a name and no value, the question
// to the user, the value set on the filter, and the contracts the query finds.
TEST_F(FilterParams, ASavedFiltersTextParameterIsBoundNotSpliced)
{
    const QDate today = QDate::currentDate();
    const auto aasta = static_cast<quint16>(today.year());
    const auto kuu = static_cast<quint16>(today.month());
    // The code is read from the data, so the first search is sure to look for an employee who
    // exists.
    const QString code = scalar(QStringLiteral("SELECT Isikukood FROM TAB_Tootaja WHERE UID = 1"));
    TFilterTree tree;
    tree.Nodes.push_back({cond(fioTooline, fipIsikukood, foEqual, TFilterValue(), QStringLiteral("Isikukood")), {}});
    const Ref<IBOFilter> filter = OPFService->CreateNew<IBOFilter>();
    filter->SetQuery(WriteFilterTree(tree));
    filter->SetQueryDateParam(aasta, kuu);

    InstallFilterParamsDlg();
    // The item was written with a name and a null value, so it comes back from the stored query as
    // the one parameter to ask for.
    TFilterItemInfoArray params = filter->GetUserParameters();
    ASSERT_EQ(params.size(), 1u);
    whenModal<TFAskFilterParamsDlgWnd>(&context, [&](TFAskFilterParamsDlgWnd* dlg) {
        auto* edit = qobject_cast<TMaskEdit*>(dlg->Editor(0));
        edit->setFocus();
        QTest::keyClicks(edit, QStringLiteral("3'"));
        EXPECT_EQ(edit->text(), QStringLiteral("3"));  // the mask takes digits only
        edit->setText(code);
        EXPECT_TRUE(pressOk(dlg));
    });
    ASSERT_TRUE(AskFilterParamValues(params));
    filter->SetUserParameters(params);
    const int found = filter->GetToolepingud(aasta, kuu)->GetCount();
    EXPECT_GE(found, 1);

    // What the mask would refuse, given through the engine, is a value compared, never SQL.
    params[0].Value = QStringLiteral("3' OR ''='");
    filter->SetUserParameters(params);
    // Pasted into the SQL text, the quotes would close the string and leave a condition that is
    // true for every row. Compared as one value, the text equals no code, so nothing is found.
    EXPECT_EQ(filter->GetToolepingud(aasta, kuu)->GetCount(), 0);
}

}  // namespace
