// The filter builders on the demo organisation: the stream of what is built, sub-expressions, deleting,
// who may change a saved filter, refused saves, refused streams, markings and the users' rights filter.

#include "FilterDlgsFixture.h"

#include "domain/BOVahetus.h"
#include "forms/widgets/ColourPickerButton.h"
#include "forms/filters/FDlgBuildMargistusFilter.h"
#include "forms/filters/FDlgBuildQueryFilter.h"
#include "forms/filters/FDlgBuildUserRightsFilter.h"
#include "forms/editors/FWEXRegisterDlgs.h"
#include "forms/pickers/WEXDlgs.h"
#include "schedule/BOGraafikuItm.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// AND, one condition "contract unit = unit 42", no parameter name, no children.
const char* const UnitIsKookStream = "01000000 01000000 0a 010501 0d00 2a000000 00000000 00000000";

// Runs the builder dialogs the way a user would and compares three views of one filter: the
// dialog's tree, the stream written from it and the row in TAB_Filter. Modal dialogs block the
// call that opens them, so a test sets its whenModal handler before that call, and the handler has
// to close the dialog for the call to return. The helpers below share one condition, held as a
// record, as a stream and as display text, so that a result from one route can be checked against
// another.
class FilterBuilders : public FilterDlgsTest {
protected:
    // A filter stored for the owner (0: everyone's).
    static Ref<IBOFilter> storedFilter(const QString& name, qint32 owner, const QByteArray& stream)
    {
        const Ref<IBOFilter> filter = OPFService->CreateNew<IBOFilter>();
        filter->SetName(name);
        filter->SetKasutajaID(owner);
        filter->SetQuery(stream);
        filter->Save();
        // The filter is fetched by the ID that Save gave it, so tests start from what the service
        // returns for a stored row. Before Save there is no such ID: an unsaved filter has ID 0.
        return OPFService->Get<IBOFilter>(filter->GetID());
    }

    // The same condition as in UnitIsKookStream, as a record. A builder given just this item and
    // left on AND must write exactly those bytes.
    static TFilterItemInfo unitIsKook() { return cond(fioTooleping, fipAllyksus, foEqual, unit42()); }

    static QString kookDescription() { return QStringLiteral("Töölepingu Allüksus on \"Köök\""); }

    static QString filterCount(const QString& name)
    {
        // The count comes back as text, so callers compare it with "0" or "1" and not with a
        // number.
        return scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Filter WHERE Nimi = '%1'").arg(name));
    }

    // The builder marks the joining operation in force by a bold font as well as by the checked
    // button, so tests look at both.
    static bool bold(QRadioButton* button) { return button->font().bold(); }
};

// Builds the same condition twice, first with dialog objects driven directly and then through the
// register, and expects the same bytes both times. The second half also follows the filter through
// saving, reopening and deleting.
TEST_F(FilterBuilders, AConditionBuiltInTheDialogsStreamsAsStoredAndTheRegisterSavesItForTheUser)
{
    // The condition dialog's record appended by the builder.
    {
        TFDlgQueryFilterItemWnd item({fioTooleping, fioTooline, fioVahetus, fioTegevus}, true);
        // No builder stands behind this dialog, so the test itself supplies the rules: which
        // properties an object offers, and which operations are allowed for an object and property
        // together.
        item.SetAllowedPropertiesFunc([](TFilterItemObj obj) { return SavedFilterTable().Properties(obj); });
        item.SetAllowedOperationsFunc([](TFilterItemObj obj, TQFIProperty p) { return SavedFilterTable().Operations(obj, p); });
        item.show();
        pumpEvents();
        // The order of choices matters: the allowed properties depend on the object, and the
        // allowed operations on both object and property. The unit can be set once those three are
        // settled.
        choose(item.CBMainObj(), fioTooleping);
        choose(item.CBGIProp(), fipAllyksus);
        choose(item.CBOperation(), foEqual);
        item.CEObject()->SetObject(unit42());
        ASSERT_TRUE(item.CanConfirm());
        TFilterItemInfo info;
        item.CollectData(info);

        TFDlgBuildQueryFilterWnd dlg;
        // The record is moved into the builder, so info must not be read after this line.
        dlg.AppendItem(std::move(info));
        EXPECT_EQ(dlg.GetItemOperation(), foAND);
        // Both sides are turned into spaced hex so that a failure prints readable bytes and shows
        // where the streams part.
        EXPECT_EQ(dlg.SaveFilterToStream().toHex(' '), bytes(UnitIsKookStream).toHex(' '));
        EXPECT_EQ(dlg.VTItems()->topLevelItem(0)->text(0), kookDescription());
    }

    // Through the register: Add, name, the condition, OK.
    whenModal<TFFiltriteRegListDlgWnd>(&context, [&](TFFiltriteRegListDlgWnd* reg) {
        whenModal<TFDlgBuildQueryFilterWnd>(reg, [&](TFDlgBuildQueryFilterWnd* dlg) {
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Filter..."));
            EXPECT_TRUE(dlg->AllowSubexpressions());
            EXPECT_EQ(dlg->BtnAdd()->menu(), dlg->PopMAddKind());
            // The new builder has neither a condition nor a name yet. The checks that follow add
            // them one at a time, and OK must stay disabled until both are there.
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnOK()));
            whenModal<TFDlgQueryFilterItemWnd>(dlg, [&](TFDlgQueryFilterItemWnd* item) {
                choose(item->CBMainObj(), fioTooleping);
                choose(item->CBGIProp(), fipAllyksus);
                choose(item->CBOperation(), foEqual);
                item->CEObject()->SetObject(unit42());
                EXPECT_TRUE(pressOk(item));
            });
            // Opens the condition dialog, which the handler set just above fills and confirms. The
            // next line runs after that dialog has closed.
            dlg->ActAddItem()->trigger();
            // Conditions first: a named filter needs its name too.
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnOK()));
            dlg->EName()->setText(QStringLiteral("Köök öö"));
            EXPECT_TRUE(pressOk(dlg));
        });
        ASSERT_TRUE(actionEnabled(reg, reg->Action(QStringLiteral("ActDBAdd"))));
        reg->Action(QStringLiteral("ActDBAdd"))->trigger();
        // After a successful Add the register must stand on the new filter. The Edit further down
        // relies on this, as it selects no row first.
        ASSERT_TRUE(reg->GetCurrentBO());
        EXPECT_EQ(reg->GetCurrentBO()->Description(), QStringLiteral("Köök öö"));

        // Edit shows the tree again, AND in bold.
        whenModal<TFDlgBuildQueryFilterWnd>(reg, [&](TFDlgBuildQueryFilterWnd* dlg) {
            EXPECT_EQ(dlg->EName()->text(), QStringLiteral("Köök öö"));
            ASSERT_EQ(dlg->VTItems()->topLevelItemCount(), 1);
            EXPECT_EQ(dlg->VTItems()->topLevelItem(0)->text(0), kookDescription());
            EXPECT_TRUE(dlg->RbtnAND()->isChecked());
            EXPECT_TRUE(bold(dlg->RbtnAND()));
            EXPECT_FALSE(bold(dlg->RBtnOR()));
            EXPECT_FALSE(dlg->AllowSubexpressions());  // shown, never added when editing
            // The box for sharing a filter with everyone is hidden here, since the logged-in user
            // is not the administrator.
            EXPECT_FALSE(dlg->ChBAllUsers()->isVisible());
            shot(dlg, QStringLiteral("FilterSaved"));
            // Leaves by Close, so this visit changes nothing and the row checked after the
            // register is gone is the one that Add wrote.
            dlg->ActBtnClose()->trigger();
        });
        ASSERT_TRUE(actionEnabled(reg, reg->Action(QStringLiteral("ActDBEdit"))));
        reg->Action(QStringLiteral("ActDBEdit"))->trigger();
        shot(reg, QStringLiteral("FiltridRegister"));
        reg->BtnClose()->click();
    });
    ShowFiltridListDlg(true);

    // A row's columns are joined with a bar, so one string checks the name and the owner's ID,
    // here 20, and the list having one element shows that the name was stored once.
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, Kasutaja FROM TAB_Filter WHERE Nimi = 'Köök öö'")),
              QStringList{QStringLiteral("Köök öö|20")});
    EXPECT_EQ(value(QStringLiteral("SELECT Paring FROM TAB_Filter WHERE Nimi = 'Köök öö'")).toByteArray().toHex(' '),
              bytes(UnitIsKookStream).toHex(' '));

    // Delete as the register list deletes, after its question.
    whenModal<TFFiltriteRegListDlgWnd>(&context, [&](TFFiltriteRegListDlgWnd* reg) {
        // The register has been opened anew, so the row is made the active one by its ID before
        // Delete acts on it.
        reg->SetActiveBOID(scalar(QStringLiteral("SELECT UID FROM TAB_Filter WHERE Nimi = 'Köök öö'")).toInt());
        // The answer is queued before the action is triggered, because the question is asked and
        // answered inside that call.
        boxes.answers = {TMsgAnswer::Yes};
        ASSERT_TRUE(actionEnabled(reg, reg->Action(QStringLiteral("ActDBDelete"))));
        reg->Action(QStringLiteral("ActDBDelete"))->trigger();
        EXPECT_EQ(boxes.texts.last(), QStringLiteral("Kas tõesti soovid kirjet \"Köök öö\" kustutada?"));
        reg->BtnClose()->click();
    });
    ShowFiltridListDlg(true);
    EXPECT_EQ(filterCount(QStringLiteral("Köök öö")), QStringLiteral("0"));
}

// Covers the one level of nesting the builder offers: how a sub-expression gets its joining
// operation, how it is kept in the tree and the stream, and what deleting does to it.
TEST_F(FilterBuilders, ASubExpressionUnderOrJoinsByAndAndOnlyTopLevelNodesAreDeleted)
{
    TFDlgBuildQueryFilterWnd dlg;
    dlg.SetAllowSubexpressions(true);
    dlg.show();
    pumpEvents();
    // OR is set before the sub-expression is added, because the inner list joins by the opposite
    // operation: an outer OR makes the sub-dialog open with AND, as its first check shows.
    dlg.SetItemOperation(foOR);
    dlg.AppendItem(unitIsKook());
    const TFilterItemInfo code = cond(fioTooline, fipIsikukood, foStarting, QStringLiteral("4800"));
    const TFilterItemInfo night = cond(fioVahetus, fipVahetus, foEqual, OPFService->GetBO(IBOVahetus::iid(), 53));

    whenModal<TFDlgBuildSubExpBaseWnd>(&dlg, [&](TFDlgBuildSubExpBaseWnd* sub) {
        EXPECT_EQ(sub->GetItemOperation(), foAND);
        EXPECT_EQ(sub->LabSubExpKind()->text(), QStringLiteral("<i>või</i> on täidetud <b>kõik</b> järgnevad tingimused"));
        // The sub-dialog hides its own command for adding a sub-expression, so from here the tree
        // cannot grow deeper than a top-level node and its children.
        EXPECT_FALSE(sub->ActAddSubExp()->isVisible());
        EXPECT_FALSE(actionEnabled(sub, sub->ActBtnOK()));
        sub->AppendItem(code);
        sub->AppendItem(night);
        shot(sub, QStringLiteral("FilterSubExpressionDialog"));
        EXPECT_TRUE(pressOk(sub));
    });
    dlg.ActAddSubExp()->trigger();

    // Two conditions were added in the sub-dialog, yet the top level grows by one node, from 1 to
    // 2. Node 0 is the unit condition, and node 1 holds the other two as children.
    ASSERT_EQ(dlg.Tree().Nodes.size(), 2u);
    const TFilterNode& node = dlg.Tree().Nodes[1];
    // A sub-expression is an ordinary item with a special object kind, and its Op holds the
    // operation that joins its children rather than a comparison.
    EXPECT_EQ(node.Item.Obj, fioSubExp);
    EXPECT_EQ(node.Item.Op, foAND);
    EXPECT_EQ(node.Item.Description, QStringLiteral("täidetud on kõik alljärgnevad tingimused"));
    ASSERT_EQ(node.Children.size(), 2u);
    EXPECT_TRUE(sameFilterItem(node.Children[0].Item, code));
    EXPECT_TRUE(sameFilterItem(node.Children[1].Item, night));
    // The description is compared separately from the item, to show that the display text also
    // survives the way from the sub-dialog into the outer tree.
    EXPECT_EQ(node.Children[1].Item.Description, night.Description);
    // The outer list stays OR.
    EXPECT_EQ(dlg.GetItemOperation(), foOR);
    EXPECT_TRUE(dlg.RBtnOR()->isChecked());
    EXPECT_TRUE(bold(dlg.RBtnOR()));
    EXPECT_FALSE(bold(dlg.RbtnAND()));
    EXPECT_TRUE(dlg.VTItems()->rootIsDecorated());
    EXPECT_TRUE(dlg.VTItems()->topLevelItem(1)->isExpanded());
    dlg.EName()->setText(QStringLiteral("Öised koodid"));
    shot(&dlg, QStringLiteral("FilterWithSubExpression"));

    // The stream the engine writes of it, read back the same.
    TFilterTree expected;
    expected.ListOp = foOR;
    // The expected tree is put together by hand without the dialogs, so equal bytes show that the
    // builder adds nothing of its own to what the stream writer makes of such a tree.
    expected.Nodes.push_back({unitIsKook(), {}});
    TFilterNode subNode;
    subNode.Item.Obj = fioSubExp;
    subNode.Item.Op = foAND;
    subNode.Children = {{code, {}}, {night, {}}};
    expected.Nodes.push_back(subNode);
    EXPECT_EQ(dlg.SaveFilterToStream(), WriteFilterTree(expected));
    EXPECT_TRUE(sameFilterTree(ReadFilterStream(dlg.SaveFilterToStream()), expected));

    // A child cannot go on its own.
    dlg.SelectNode(1, 0);
    EXPECT_FALSE(actionEnabled(&dlg, dlg.ActDelItem()));

    // No keeps the condition; Yes deletes it, and the root lines stay while a sub-expression does.
    dlg.SelectNode(0);
    ASSERT_TRUE(actionEnabled(&dlg, dlg.ActDelItem()));
    boxes.answers = {TMsgAnswer::No};
    // The list's keys: Ctrl+Delete in the saved filter's list asks, Insert adds.
    dlg.activateWindow();
    // The list needs the active window and the focus before the keys are sent, and the events are
    // pumped so that both have taken effect.
    dlg.VTItems()->setFocus();
    pumpEvents();
    // Remembers how many boxes there have been, so the check after the key press proves that
    // Ctrl+Delete asked exactly once and that the text read is not an older one.
    const int asked = boxes.texts.size();
    QTest::keyClick(dlg.VTItems(), Qt::Key_Delete, Qt::ControlModifier);
    ASSERT_EQ(boxes.texts.size(), asked + 1);
    EXPECT_EQ(boxes.texts.last(), QStringLiteral("Kas tõepoolest soovid kustutada tingimuse \"") + kookDescription()
                                      + QStringLiteral("\"?"));
    EXPECT_EQ(dlg.Tree().Nodes.size(), 2u);
    bool added = false;
    whenModal<TFDlgQueryFilterItemWnd>(&dlg, [&](TFDlgQueryFilterItemWnd* item) {
        added = true;
        // Cancelled on purpose: the flag proves that Insert opened the condition dialog, and the
        // unchanged node count proves that cancelling adds nothing.
        item->ActBtnClose()->trigger();
    });
    QTest::keyClick(dlg.VTItems(), Qt::Key_Insert);
    EXPECT_TRUE(added);
    EXPECT_EQ(dlg.Tree().Nodes.size(), 2u);
    boxes.answers = {TMsgAnswer::Yes};
    // Node 0 is still the current one, so Yes removes the unit condition and leaves the
    // sub-expression as the single node.
    dlg.ActDelItem()->trigger();
    ASSERT_EQ(dlg.Tree().Nodes.size(), 1u);
    EXPECT_TRUE(dlg.VTItems()->rootIsDecorated());

    // After the first deletion the sub-expression has moved from index 1 to index 0, so it is
    // selected again. Deleting it takes its two children along, which leaves the tree empty.
    dlg.SelectNode(0);
    boxes.answers = {TMsgAnswer::Yes};
    dlg.ActDelItem()->trigger();
    EXPECT_TRUE(dlg.Tree().Nodes.empty());
    EXPECT_FALSE(dlg.VTItems()->rootIsDecorated());
    EXPECT_FALSE(actionEnabled(&dlg, dlg.ActBtnOK()));
}

// An unnamed filter is handed to the caller as an object that the dialog does not save. The same
// confirmed dialog also leaves its size behind for the next one.
TEST_F(FilterBuilders, AnUnnamedFilterIsGivenBackUnsavedAndTheBuildersKeepTheirBounds)
{
    whenModal<TFDlgBuildQueryFilterWnd>(&context, [&](TFDlgBuildQueryFilterWnd* dlg) {
        // With the name field hidden, one condition is enough to enable OK. A named filter would
        // still wait for its name at this point.
        EXPECT_FALSE(dlg->EName()->isVisible());
        EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnOK()));
        dlg->AppendItem(unitIsKook());
        dlg->resize(600, 420);
        EXPECT_TRUE(pressOk(dlg));
    });
    // Counted before the call and compared afterwards, so the test does not depend on how many
    // filters the demo data holds.
    const QString count = scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Filter"));
    const Ref<IBOFilter> filter = CreateNewQueryFilterDlg(false);
    ASSERT_TRUE(filter);
    // ID 0 means the object has no row in the database. It still carries the query and the current
    // user as owner, so the caller can use it or save it.
    EXPECT_EQ(filter->GetID(), 0);
    EXPECT_EQ(filter->GetQuery(), bytes(UnitIsKookStream));
    EXPECT_EQ(filter->GetKasutajaID(), Planner);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM TAB_Filter")), count);

    // The size the user gave comes back with the next dialog of the kind.
    TFDlgBuildQueryFilterWnd again;
    again.show();
    pumpEvents();
    EXPECT_EQ(again.size(), QSize(600, 420));
}

// Tries three users on two filters, one owned by the planner and one shared. Two of the six pairs
// may change the filter: the planner on the own one and the administrator on the shared one.
TEST_F(FilterBuilders, OnlyTheOwnerOrForASharedFilterTheAdministratorMayChangeIt)
{
    const QByteArray stream = bytes(UnitIsKookStream);
    const Ref<IBOFilter> own = storedFilter(QStringLiteral("Planeerija oma"), Planner, stream);
    const Ref<IBOFilter> shared = storedFilter(QStringLiteral("Kõigi oma"), 0, stream);
    struct Row {
        const char* who;
        TBOID user;
        // A plain pointer that keeps nothing alive: own and shared must outlive the table, and
        // they do until they are deleted after the loop.
        IBOFilter* filter;
        bool mayChange;
    };
    const Row table[] = {
        {"owner, own", Planner, own.get(), true},        {"owner, shared", Planner, shared.get(), false},
        {"administrator, own", Administrator, own.get(), false}, {"administrator, shared", Administrator, shared.get(), true},
        {"other, own", Viewer, own.get(), false},         {"other, shared", Viewer, shared.get(), false},
    };
    for (const Row& row : table) {
        SCOPED_TRACE(row.who);
        logInAs(row.user);
        const Ref<IBOFilter> filter(row.filter);
        const QString name = filter->GetName();
        // The owner is read before the edit, with a missing value taken as 0, so that the row can
        // be compared afterwards: saving must not pass a shared filter to the administrator who
        // edited it.
        const QString owner = scalar(QStringLiteral("SELECT COALESCE(Kasutaja, 0) FROM TAB_Filter WHERE UID = %1").arg(filter->GetID()));
        bool confirmed = false;
        whenModal<TFDlgBuildQueryFilterWnd>(&context, [&](TFDlgBuildQueryFilterWnd* dlg) {
            // Seeing the box for all users goes with being the administrator, not with the right
            // to change: the administrator sees it on the planner's filter too, where OK stays
            // disabled.
            EXPECT_EQ(dlg->ChBAllUsers()->isVisible(), row.user == Administrator);
            EXPECT_EQ(dlg->ChBAllUsers()->isChecked(), filter->GetKasutajaID() == 0);
            EXPECT_EQ(dlg->EditPermission(), row.mayChange);
            EXPECT_EQ(actionEnabled(dlg, dlg->ActBtnOK()), row.mayChange);
            if (!row.mayChange) {
                // OK forced past its disabled button writes nothing.
                dlg->EName()->setText(QStringLiteral("Muudetud"));
                // Calls the handler directly, since a disabled action would not fire. The changed
                // name makes a wrongly written row show up in the comparison after the dialog.
                dlg->ActBtnOKExecute();
                EXPECT_TRUE(dlg->isVisible());
                dlg->ActBtnClose()->trigger();
                return;
            }
            // An empty name cannot be confirmed.
            dlg->EName()->clear();
            EXPECT_FALSE(actionEnabled(dlg, dlg->ActBtnOK()));
            dlg->EName()->setText(name + QStringLiteral(" 2"));
            confirmed = pressOk(dlg);
        });
        // The result tells whether the filter was saved, so it has to agree with the right to
        // change and with the handler having pressed OK.
        EXPECT_EQ(EditQueryFilterDlg(filter, true), row.mayChange);
        EXPECT_EQ(confirmed, row.mayChange);
        const QString expectedName = row.mayChange ? name + QStringLiteral(" 2") : name;
        EXPECT_EQ(rows(QStringLiteral("SELECT Nimi, COALESCE(Kasutaja, 0) FROM TAB_Filter WHERE UID = %1").arg(filter->GetID())),
                  QStringList{expectedName + u'|' + owner});
        // Puts the old name back while a user who may change the filter is logged in. "Planeerija
        // oma 2" becomes "Planeerija oma" again, and the next row starts from the original name.
        if (row.mayChange) {
            filter->SetName(name);
            filter->Save();
        }
    }
    own->Delete();
    shared->Delete();
}

TEST_F(FilterBuilders, ARefusedSaveKeepsTheDialogAndItsTreeAndTheStoredFilter)
{
    // Borrows the name of a filter that is already stored, so that saving under it must collide.
    // The check below guards against a missing row, which would leave the name empty.
    const QString taken = scalar(QStringLiteral("SELECT Nimi FROM TAB_Filter WHERE UID = 1"));
    ASSERT_FALSE(taken.isEmpty());

    // A new filter with a name in use.
    whenModal<TFDlgBuildQueryFilterWnd>(&context, [&](TFDlgBuildQueryFilterWnd* dlg) {
        dlg->AppendItem(unitIsKook());
        dlg->EName()->setText(taken);
        // A true result means that OK could be pressed, not that the filter was saved. The refusal
        // shows in the message and in the dialog staying open.
        EXPECT_TRUE(pressOk(dlg));
        EXPECT_EQ(boxes.texts.last(), QStringLiteral("Nimetus \"%1\" on juba olemas!").arg(taken));
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->Tree().Nodes.size(), 1u);
        EXPECT_EQ(dlg->EName()->text(), taken);
        dlg->ActBtnClose()->trigger();
    });
    // The user gave up after the refusal, so the call returns no filter, and the count still finds
    // one row with that name.
    EXPECT_FALSE(CreateNewQueryFilterDlg(true));
    EXPECT_EQ(filterCount(taken), QStringLiteral("1"));

    // An edit to a name in use: the shared object goes back to its stored values, Cancel writes nothing.
    const Ref<IBOFilter> own = storedFilter(QStringLiteral("Oma filter"), Planner, bytes(UnitIsKookStream));
    whenModal<TFDlgBuildQueryFilterWnd>(&context, [&](TFDlgBuildQueryFilterWnd* dlg) {
        // Both the operation and the name are changed, so that the rollback can be checked on the
        // query as well as on the name.
        dlg->SetItemOperation(foOR);
        dlg->EName()->setText(taken);
        EXPECT_TRUE(pressOk(dlg));
        EXPECT_EQ(boxes.texts.last(), QStringLiteral("Nimetus \"%1\" on juba olemas!").arg(taken));
        EXPECT_TRUE(dlg->isVisible());
        // The two sides part here: the dialog keeps what the user entered so that it can be
        // corrected, while the filter object is already back at its stored name and query.
        EXPECT_EQ(dlg->GetItemOperation(), foOR);
        EXPECT_EQ(own->GetName(), QStringLiteral("Oma filter"));
        EXPECT_EQ(own->GetQuery(), bytes(UnitIsKookStream));
        dlg->ActBtnClose()->trigger();
    });
    EXPECT_FALSE(EditQueryFilterDlg(own, true));
    EXPECT_EQ(own->GetName(), QStringLiteral("Oma filter"));
    EXPECT_EQ(rows(QStringLiteral("SELECT Nimi FROM TAB_Filter WHERE UID = %1").arg(own->GetID())),
              QStringList{QStringLiteral("Oma filter")});
    EXPECT_EQ(filterCount(taken), QStringLiteral("1"));
    own->Delete();
}

// A stored filter opened, given another condition and OR, and accepted: the database holds the new tree, and
// the filter read anew and opened again shows it.
TEST_F(FilterBuilders, AStoredFilterWhoseConditionsAreEditedIsReadBackAsTheNewTree)
{
    const Ref<IBOFilter> own = storedFilter(QStringLiteral("Muudetav"), Planner, bytes(UnitIsKookStream));
    QByteArray accepted;
    whenModal<TFDlgBuildQueryFilterWnd>(&context, [&](TFDlgBuildQueryFilterWnd* dlg) {
        ASSERT_EQ(dlg->Tree().Nodes.size(), 1u);
        // This condition tests for a missing value and so is given none, which puts a record
        // without a value through the round trip as well.
        dlg->AppendItem(cond(fioTooleping, fipAmet, foNULL));
        dlg->SetItemOperation(foOR);
        // The stream is taken while the dialog still exists. It is what both the database column
        // and the refreshed object are compared with.
        accepted = dlg->SaveFilterToStream();
        EXPECT_TRUE(pressOk(dlg));
    });
    EXPECT_TRUE(EditQueryFilterDlg(own, true));
    // Read straight from the table and not from the object, which could hold the new query even if
    // nothing had been written.
    const QByteArray stored = value(QStringLiteral("SELECT Paring FROM TAB_Filter WHERE UID = %1").arg(own->GetID())).toByteArray();
    EXPECT_EQ(stored.toHex(' '), accepted.toHex(' '));
    const TFilterTree tree = ReadFilterStream(stored);
    EXPECT_EQ(tree.ListOp, foOR);
    ASSERT_EQ(tree.Nodes.size(), 2u);
    EXPECT_EQ(tree.Nodes[0].Item.Prop, fipAllyksus);
    EXPECT_EQ(tree.Nodes[1].Item.Prop, fipAmet);
    EXPECT_EQ(tree.Nodes[1].Item.Op, foNULL);

    // Loads the object from its row again, so the query compared next comes from the database and
    // not from what the dialog left in memory.
    own->Refresh();
    EXPECT_EQ(own->GetQuery().toHex(' '), accepted.toHex(' '));
    whenModal<TFDlgBuildQueryFilterWnd>(&context, [&](TFDlgBuildQueryFilterWnd* dlg) {
        ASSERT_EQ(dlg->VTItems()->topLevelItemCount(), 2);
        EXPECT_EQ(dlg->VTItems()->topLevelItem(0)->text(0), kookDescription());
        EXPECT_TRUE(dlg->RBtnOR()->isChecked());
        shot(dlg, QStringLiteral("FilterEdited"));
        dlg->ActBtnClose()->trigger();
    });
    EXPECT_FALSE(EditQueryFilterDlg(own, true));
    own->Delete();
}

// Each bad stream is tried in three places: loaded into a filled builder, opened from the register
// and passed to the edit function. The reader's message must come through unchanged in all of
// them.
TEST_F(FilterBuilders, ARefusedStreamOpensNoDialogAndChangesNothing)
{
    struct Case {
        const char* stream;
        const char* message;
    };
    const Case cases[] = {
        {"02000000 00000000 0a", "Tundmatu streami formaat: 2"},
        {"01000000 00000000 0c", "Operatsioon pead olema OR või AND!"},
        {"01000000 00000000 03", "Operatsioon pead olema OR või AND!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stream);
        TFDlgBuildQueryFilterWnd dlg;
        // The builder gets a condition and OR before the load, so a stream applied halfway would
        // show as a lost node or a changed operation.
        dlg.AppendItem(unitIsKook());
        dlg.SetItemOperation(foOR);
        EXPECT_EQ(messageOf<EFilterStreamError>([&] { dlg.LoadFilterFromStream(bytes(c.stream)); }),
                  QString::fromUtf8(c.message));
        EXPECT_EQ(dlg.Tree().Nodes.size(), 1u);
        EXPECT_EQ(dlg.GetItemOperation(), foOR);

        // From the register: the reader's message, no dialog, the row as it was.
        const Ref<IBOFilter> broken = storedFilter(QStringLiteral("Katki"), Planner, bytes(c.stream));
        bool opened = false;
        whenModal<TFFiltriteRegListDlgWnd>(&context, [&](TFFiltriteRegListDlgWnd* reg) {
            whenModal<TFDlgBuildQueryFilterWnd>(reg, [&](TFDlgBuildQueryFilterWnd* shown) {
                opened = true;
                // Expected not to run. If a dialog did open, this closes it, so the test fails on
                // the flag instead of waiting for ever.
                shown->ActBtnClose()->trigger();
            });
            reg->SetActiveBOID(broken->GetID());
            ASSERT_TRUE(actionEnabled(reg, reg->Action(QStringLiteral("ActDBEdit"))));
            reg->Action(QStringLiteral("ActDBEdit"))->trigger();
            reg->BtnClose()->click();
        });
        ShowFiltridListDlg(true);
        EXPECT_FALSE(opened);
        // The register turns the reader's error into a message box, whereas the direct call below
        // lets the exception reach its caller.
        EXPECT_EQ(boxes.texts.last(), QString::fromUtf8(c.message));
        EXPECT_EQ(value(QStringLiteral("SELECT Paring FROM TAB_Filter WHERE UID = %1").arg(broken->GetID())).toByteArray(),
                  bytes(c.stream));
        EXPECT_EQ(messageOf<EFilterStreamError>([&] { EditQueryFilterDlg(broken, true); }), QString::fromUtf8(c.message));
        // Removes the row so that the next case can store its own filter under the same name.
        broken->Delete();
    }
}

TEST_F(FilterBuilders, AMarkingKeepsItsColourAndMatchesTheDaysItNames)
{
    const TFilterItemInfo saturday = cond(fioVahetus, fipPaevaLiik, foEqual, qint32(5));
    // Keeps the label's position from the first dialog for the last one, which has no colour
    // button and must start its text at the same place.
    int preColX = -1;
    whenModal<TFDlgBuildMargistusFilterWnd>(&context, [&](TFDlgBuildMargistusFilterWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Koosta tingimus..."));
        EXPECT_EQ(dlg->BtnColour()->Colour(), 0x0000FF00u);
        EXPECT_TRUE(dlg->BtnColour()->isVisible());
        EXPECT_TRUE(dlg->LabPreCol()->isVisible());
        // QRect's right() is x + width - 1, so 1 is added to reach the first pixel past the
        // button, then 5 for the gap. A button at x 100 with width 40 has right() 139, which puts
        // the label at 145.
        EXPECT_EQ(dlg->LabAftCol()->x(), dlg->BtnColour()->geometry().right() + 1 + 5);
        preColX = dlg->LabPreCol()->x();
        whenModal<TFDlgQueryFilterItemWnd>(dlg, [&](TFDlgQueryFilterItemWnd* item) {
            EXPECT_EQ(texts(item->CBMainObj()),
                      (QStringList{QStringLiteral("Töölepingu"), QStringLiteral("Töötaja"), QStringLiteral("Vahetuse")}));
            EXPECT_FALSE(item->PnlItmName()->isVisible());
            choose(item->CBMainObj(), fioVahetus);
            choose(item->CBGIProp(), fipPaevaLiik);
            choose(item->CBOperation(), foEqual);
            choose(item->CBValues(), 5);
            shot(item, QStringLiteral("FilterConditionShift"));
            EXPECT_TRUE(pressOk(item));
        });
        dlg->ActAddItem()->trigger();
        EXPECT_EQ(dlg->VTItems()->topLevelItem(0)->text(0), QStringLiteral("vahetus langeb laupäevale"));
        shot(dlg, QStringLiteral("MarkingWithColour"));
        EXPECT_TRUE(pressOk(dlg));
    });
    const Ref<IBOGrMargistus> marking = CreateMargistaFilter(true);
    ASSERT_TRUE(marking);
    EXPECT_EQ(marking->GetColor(), 0x0000FF00u);
    TFilterTree tree;
    // ListOp keeps its default here, so the comparison also checks that an untouched marking
    // dialog joins its conditions by that same operation.
    tree.Nodes.push_back({saturday, {}});
    EXPECT_EQ(marking->GetQuery(), WriteFilterTree(tree));

    // Friday 22:00 to Saturday 06:00 lies on a Saturday; Monday's night does not.
    const Ref<IBOVahetus> night = OPFService->CreateNew<IBOVahetus>();
    night->SetLiik(OPFService->Get<IBOVahetuseLiik>(7));
    // Minutes from midnight: 1320 is 22:00. With 480 minutes of length the shift ends at 1800,
    // which is 360 minutes into the next day, or 06:00.
    night->SetAlgMinut(1320);
    night->SetKestus(480);
    // Makes schedule items that differ in their date alone, with the same contract and shift, so a
    // different match result can come only from the day.
    const auto item = [&](TDateTime day) {
        const Ref<IBOGraafikuItm> i = OPFService->CreateNew<IBOGraafikuItm>();
        i->SetTooleping(OPFService->Get<IBOTooleping>(1));
        i->SetVahetus(night);
        i->SetKuupaev(day);
        return i;
    };
    // 8 January 2010 is a Friday, so the shift runs into Saturday the 9th and matches. The 11th is
    // a Monday and its shift ends on Tuesday.
    EXPECT_TRUE(marking->Matches(item(encodeDate(2010, 1, 8))));
    EXPECT_FALSE(marking->Matches(item(encodeDate(2010, 1, 11))));

    // A colour from the drop-down is kept as Windows stores it (0x00BBGGRR): red is 0x000000FF.
    whenModal<TFDlgBuildMargistusFilterWnd>(&context, [&](TFDlgBuildMargistusFilterWnd* dlg) {
        // The cells of the drop-down are named by their index in the colour grid, so the index of
        // red gives the object name to look for. indexOf returns -1 when the colour is missing,
        // which the next check catches.
        const int red = static_cast<int>(TColourPickerButton::GridColours().indexOf(0x0000FFu));
        ASSERT_GE(red, 0);
        auto* cell = dlg->BtnColour()->menu()->findChild<QToolButton*>(QStringLiteral("Colour%1").arg(red));
        ASSERT_TRUE(cell);
        QMenu* colours = dlg->BtnColour()->menu();
        // popup returns at once, while exec would block until the menu closed, so the test can
        // take its picture and click the cell itself.
        colours->popup(dlg->BtnColour()->mapToGlobal(QPoint(0, dlg->BtnColour()->height())));
        pumpEvents();
        saveWindowShot(colours, QStringLiteral("MarkingColours"));
        cell->click();
        EXPECT_FALSE(colours->isVisible());
        EXPECT_EQ(dlg->BtnColour()->Colour(), 0x000000FFu);
        const QImage swatch = dlg->BtnColour()->icon().pixmap(dlg->BtnColour()->iconSize()).toImage();
        // The stored value has red in its lowest byte, while QColor takes red first. A red pixel
        // in the middle of the icon shows that the bytes are swapped for drawing; without that the
        // swatch would be blue.
        EXPECT_EQ(swatch.pixelColor(swatch.width() / 2, swatch.height() / 2), QColor(Qt::red));
        dlg->AppendItem(saturday);
        EXPECT_TRUE(pressOk(dlg));
    });
    EXPECT_EQ(CreateMargistaFilter(true)->GetColor(), 0x000000FFu);

    // Without colour the explanation starts where the colour's label did.
    whenModal<TFDlgBuildMargistusFilterWnd>(&context, [&](TFDlgBuildMargistusFilterWnd* dlg) {
        EXPECT_FALSE(dlg->BtnColour()->isVisible());
        EXPECT_FALSE(dlg->LabPreCol()->isVisible());
        EXPECT_EQ(dlg->LabAftCol()->x(), preColX);
        dlg->SetSelgitus(QStringLiteral("Lisa tegevus kui on täidetud"));
        dlg->AppendItem(saturday);
        pumpEvents();
        shot(dlg, QStringLiteral("MarkingWithoutColour"));
        dlg->ActBtnClose()->trigger();
    });
    EXPECT_FALSE(CreateMargistaFilter(false));
}

TEST_F(FilterBuilders, TheRightsFilterOffersContractsAndEmployeesAndKeepsItsStream)
{
    // Starts empty and is passed to the dialog function, which writes the accepted filter back
    // into it. The later calls show that it stays untouched on Cancel.
    QByteArray stream;
    whenModal<TFDlgBuildUserRightsFilterWnd>(&context, [&](TFDlgBuildUserRightsFilterWnd* dlg) {
        EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Kasutajaõigused"));
        EXPECT_EQ(dlg->findChild<QLabel*>(QStringLiteral("LabMainQ"))->text(),
                  QStringLiteral("Kasutaja võib näha töötajaid kelle puhul on täidetud"));
        EXPECT_TRUE(dlg->AllowSubexpressions());
        EXPECT_FALSE(dlg->GetAllowNamedParameters());
        EXPECT_EQ(dlg->GetAllowedProperties(fioTegevus), TFilterPropSet{fipProjekt});
        // A property can be listed for an object and still have no operations, so no condition can
        // be built on it. Activities are also missing from the object list checked below.
        EXPECT_TRUE(dlg->GetAllowedOperations(fioTegevus, fipProjekt).empty());
        EXPECT_TRUE(dlg->GetAllowedProperties(fioVahetus).empty());
        EXPECT_TRUE(dlg->GetAllowedOperations(fioTooleping, fipKoormus).empty());
        EXPECT_EQ(dlg->GetAllowedOperations(fioTooline, fipIsikukood), FilterOps::ES);
        whenModal<TFDlgQueryFilterItemWnd>(dlg, [&](TFDlgQueryFilterItemWnd* item) {
            EXPECT_EQ(texts(item->CBMainObj()), (QStringList{QStringLiteral("Töölepingu"), QStringLiteral("Töötaja")}));
            EXPECT_FALSE(item->PnlItmName()->isVisible());
            choose(item->CBMainObj(), fioTooleping);
            // The whole list is compared in order, so adding, dropping or moving a property in the
            // rights filter means changing this list too.
            EXPECT_EQ(texts(item->CBGIProp()),
                      (QStringList{QStringLiteral("Allüksus"), QStringLiteral("Jaoskond"), QStringLiteral("Amet"),
                                   QStringLiteral("Projekt"), QStringLiteral("Brigaad"), QStringLiteral("ei ole graafikut"),
                                   QStringLiteral("on graafik"), QStringLiteral("tunnus"), QStringLiteral("töötundide meetod"),
                                   QStringLiteral("normtundide meetod"), QStringLiteral("norm(päeva | kuu) pikkus"),
                                   QStringLiteral("ületundide periood"), QStringLiteral("ületundide perioodi algkuu"),
                                   QStringLiteral("graafiku plaan")}));
            choose(item->CBGIProp(), fipAllyksus);
            choose(item->CBOperation(), foEqual);
            item->CEObject()->SetObject(unit42());
            EXPECT_TRUE(pressOk(item));
        });
        dlg->ActAddItem()->trigger();
        // A complex condition offers what the rights offer.
        whenModal<TFDlgBuildSubExpBaseWnd>(dlg, [](TFDlgBuildSubExpBaseWnd* sub) {
            // The sub-dialog must take over the limits of its parent. Otherwise a complex
            // condition could use objects or properties that the rights filter does not offer at
            // the top level.
            EXPECT_EQ(sub->GetMainObjects(), (TFilterObjSet{fioTooleping, fioTooline}));
            EXPECT_EQ(sub->GetAllowedProperties(fioTooline), (TFilterPropSet{fipTooline, fipTooleping, fipIsikukood}));
            sub->ActBtnClose()->trigger();
        });
        dlg->ActAddSubExp()->trigger();
        // Closing the sub-dialog adds no empty sub-expression, so the single unit condition
        // remains and the accepted stream can equal the known bytes.
        EXPECT_EQ(dlg->Tree().Nodes.size(), 1u);
        shot(dlg, QStringLiteral("UserRightsFilter"));
        EXPECT_TRUE(pressOk(dlg));
    });
    ASSERT_TRUE(EditUserRightsFilterDlg(stream));
    EXPECT_EQ(stream, bytes(UnitIsKookStream));

    // Opened again on the stream; Cancel keeps the stream.
    whenModal<TFDlgBuildUserRightsFilterWnd>(&context, [&](TFDlgBuildUserRightsFilterWnd* dlg) {
        ASSERT_EQ(dlg->VTItems()->topLevelItemCount(), 1);
        EXPECT_EQ(dlg->VTItems()->topLevelItem(0)->text(0), kookDescription());
        // Adds a second condition before cancelling, so the unchanged stream shows that edits are
        // dropped and not merely that none were made.
        dlg->AppendItem(cond(fioTooline, fipIsikukood, foStarting, QStringLiteral("3")));
        dlg->ActBtnClose()->trigger();
    });
    EXPECT_FALSE(EditUserRightsFilterDlg(stream));
    EXPECT_EQ(stream, bytes(UnitIsKookStream));

    // No handler is set for this call: the stream is refused while it is being read, and the error
    // reaches the caller instead of a dialog opening.
    QByteArray broken = bytes("02000000 00000000 0a");
    EXPECT_EQ(messageOf<EFilterStreamError>([&] { EditUserRightsFilterDlg(broken); }), QStringLiteral("Tundmatu streami formaat: 2"));
}

}  // namespace
