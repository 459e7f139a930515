// The contract filter of a system user over stored contracts: empty and condition-less filters, object,
// number and text conditions, evaluation order, employees and contract lists.

#include "FilterFixture.h"
#include "ItemFixture.h"
#include "domain/BORegistrid.h"
#include "domain/BOTeam.h"
#include "opf/cBOList.h"
#include "schedule/BOFilterTL.h"
#include "schedule/ToolepinguKuuGraafik.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Use this form where the list operation or the order of the conditions matters: the tests on
// evaluation order rely on the vector's order being the stored order. The items are taken by value
// and moved on, so a condition kept in a variable can be used again in the next filter.
Ref<TBOToolepinguteFilter> filter(TQFIOperation listOp, std::vector<TFilterItemInfo> items)
{
    return withConditions<TBOToolepinguteFilter>(listOp, std::move(items));
}

// For a filter of one condition, where no list operation needs to be chosen.
Ref<TBOToolepinguteFilter> filter(TFilterItemInfo item)
{
    return withCondition<TBOToolepinguteFilter>(std::move(item));
}

}  // namespace

// Adds no state to ItemDb. Each test stores its contracts under keys that no other test here uses.
class ContractFilterTest : public ItemDb {};

// "No query" and "a query with no conditions" are different states: the first passes a contract,
// the second refuses it.
TEST_F(ContractFilterTest, EmptyFilterPassesAllAndAFilterWithoutConditionsNone)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Kõik"));
    Ref<TBOToolepinguteFilter> f = newBO<TBOToolepinguteFilter>();
    EXPECT_TRUE(f->Matches(l, 2010, 3));
    // An AND over nothing is false here, not true as in plain logic. Code that removes the last
    // condition of a filter must therefore clear the query as well if everything is to pass.
    f->SetQuery(WriteFilterTree(flat(foAND, {})));
    EXPECT_FALSE(f->Matches(l, 2010, 3));
    // The same object is used again on purpose: a new query must replace whatever the filter
    // worked out from the one before.
    f->SetQuery(QByteArray());
    EXPECT_TRUE(f->Matches(l, 2010, 3));
}

TEST_F(ContractFilterTest, ObjectConditionsCompareByID)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Projektiga"));
    const Ref<IBOTooleping> none = isik(QStringLiteral("Projektita"));
    const Ref<IBOProjekt> p = projekt(QStringLiteral("P"), d(2010, 1, 1));
    l->SetProjekt(p);
    l->Save();

    const Ref<IBOBase> pb(p.get());
    EXPECT_TRUE(filter(cond(fioTooleping, fipProjekt, foEqual, pb))->Matches(l, 2010, 3));
    EXPECT_FALSE(filter(cond(fioTooleping, fipProjekt, foEqual, pb))->Matches(none, 2010, 3));
    // A null object is a real operand: equal to it means that the contract has no project. So the
    // contract without one passes and the one with P fails, the reverse of the two checks above.
    EXPECT_TRUE(filter(cond(fioTooleping, fipProjekt, foEqual, Ref<IBOBase>()))->Matches(none, 2010, 3));
    EXPECT_FALSE(filter(cond(fioTooleping, fipProjekt, foEqual, Ref<IBOBase>()))->Matches(l, 2010, 3));
    EXPECT_TRUE(filter(cond(fioTooleping, fipProjekt, foNotNULL))->Matches(l, 2010, 3));

    // Not equal to none: any unit passes.
    EXPECT_TRUE(filter(cond(fioTooleping, fipAllyksus, foNotEq, Ref<IBOBase>()))->Matches(l, 2010, 3));
    EXPECT_FALSE(filter(cond(fioTooleping, fipAllyksus, foNotEq, Ref<IBOBase>(l->GetAllyksys().get())))
                     ->Matches(l, 2010, 3));
    EXPECT_TRUE(filter(cond(fioTooline, fipTooline, foEqual, Ref<IBOBase>(l->GetTooline().get())))->Matches(l, 2010, 3));
    // The filter excludes the first contract by its ID, and the second one is matched against it.
    EXPECT_TRUE(filter(cond(fioTooleping, fipTooleping, foNotEq, Ref<IBOBase>(l.get())))->Matches(none, 2010, 3));
    EXPECT_TRUE(filter(cond(fioTooleping, fipTLTunnus, foNULL))->Matches(l, 2010, 3));
    EXPECT_FALSE(filter(cond(fioTooleping, fipTLTunnus, foNotNULL))->Matches(l, 2010, 3));
}

// Each row is one condition on the same contract, with the answer expected. Numbers are passed as
// qint32, the operand type the rows share.
TEST_F(ContractFilterTest, NumberAndTextConditions)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Number"));
    struct Case {
        TFilterItemInfo item;
        bool passes;
    };
    std::vector<Case> cases;
    cases.push_back({cond(fioTooleping, fipYleHPer, foEqual, qint32(1)), true});
    // Greater-than is strict: the starting month is 1, and 1 > 1 fails.
    cases.push_back({cond(fioTooleping, fipYleHAlgKuu, foGT, qint32(1)), false});  // the contract starts in January
    cases.push_back({cond(fioTooleping, fipNormHPaev, foLT, qint32(481)), true});
    cases.push_back({cond(fioTooleping, fipNormHLiik, foNotEq, qint32(5)), true});
    cases.push_back({cond(fioTooline, fipIsikukood, foStarting, QStringLiteral("4nUM")), true});  // case ignored
    cases.push_back({cond(fioTooline, fipIsikukood, foEqual, QStringLiteral("4number")), false});  // case counts
    // The stored code is the key with a 4 before it, so "Number" gives "4Number". Equality accepts
    // only this spelling, while the starts-with row above also takes "4nUM".
    cases.push_back({cond(fioTooline, fipIsikukood, foEqual, QStringLiteral("4Number")), true});
    cases.push_back({cond(fioTooline, fipIsikukood, foNotNULL), true});
    for (const Case& c : cases) {
        // All rows share one EXPECT line, so the trace is what tells which condition failed.
        SCOPED_TRACE(_GetFilterItemRawDataStr(&c.item).toStdString());
        EXPECT_EQ(filter(c.item)->Matches(l, 2010, 3), c.passes);
    }
}

// The order is made visible by conditions that raise when asked: a result without an exception
// proves that they were never reached.
TEST_F(ContractFilterTest, ConditionsAreAskedFromTheLastStored)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Järjekord"));
    // A norm-method condition under the employee cannot be answered: asking it raises.
    const TFilterItemInfo unanswerable = cond(fioTooline, fipNormHLiik, foEqual, qint32(0));
    const TFilterItemInfo no = cond(fioTooleping, fipYleHPer, foEqual, qint32(12));
    const TFilterItemInfo yes = cond(fioTooleping, fipYleHPer, foEqual, qint32(1));

    // The last condition is false, which settles the AND at once. Asked from the front, the first
    // condition would raise instead.
    EXPECT_FALSE(filter(foAND, {unanswerable, unanswerable, no})->Matches(l, 2010, 3));
    // The same for OR: the last condition is true, so the two before it are not asked.
    EXPECT_TRUE(filter(foOR, {unanswerable, unanswerable, yes})->Matches(l, 2010, 3));
    // Here the last condition passes and settles nothing, so the AND goes on to the first one and
    // raises. The message names the condition that could not be answered.
    EXPECT_EQ(messageOf<EAppError>([&] { filter(foAND, {unanswerable, yes})->Matches(l, 2010, 3); }),
              QStringLiteral("Can't match: unknown main obj\r\nfioTooline; fipNormHLiik; foEqual"));

    // A sub-expression is a list of its own under its own operation.
    TFilterTree tree = flat(foAND, {yes});
    // The sub-expression's own list operation is carried in the operator field of its condition,
    // here foOR, and its members are the node's children.
    TFilterNode sub{cond(fioSubExp, fipUnknown, foOR), {}};
    sub.Children.push_back(TFilterNode{no, {}});
    sub.Children.push_back(TFilterNode{yes, {}});
    tree.Nodes.push_back(std::move(sub));
    Ref<TBOToolepinguteFilter> f = newBO<TBOToolepinguteFilter>();
    f->SetQuery(WriteFilterTree(tree));
    // Inside the sub-expression "no" fails and "yes" passes, so OR gives true, and the outer AND
    // with "yes" is true too. Had the children been joined by the outer AND, "no" would make the
    // whole filter false.
    EXPECT_TRUE(f->Matches(l, 2010, 3));
}

TEST_F(ContractFilterTest, FaultyFiltersFailOnEveryMatch)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Vigane"));
    Ref<TBOToolepinguteFilter> f = newBO<TBOToolepinguteFilter>();
    // SetQuery takes the bytes without complaint; the fault shows only when the filter is matched.
    f->SetQuery(QByteArray::fromHex("02000000000000000a"));
    EXPECT_EQ(messageOf<EAppError>([&] { f->Matches(l, 2010, 3); }), QStringLiteral("Tundmatu streami formaat: 2"));
    // The second call must raise again: a failed read must not leave the filter looking empty,
    // since an empty filter passes contracts.
    EXPECT_EQ(messageOf<EAppError>([&] { f->Matches(l, 2010, 3); }), QStringLiteral("Tundmatu streami formaat: 2"));

    const TFilterItemInfo a = cond(fioTooleping, fipYleHPer, foEqual, qint32(1));
    EXPECT_EQ(messageOf<EAppError>([&] { filter(foNotEq, {a, a})->Matches(l, 2010, 3); }),
              QStringLiteral("Keelatud operatsioon: foNotEq"));
    EXPECT_EQ(messageOf<EAppError>([&] { filter(cond(fioTooleping, fipKoormus, foGT, 0.5))->Matches(l, 2010, 3); }),
              QStringLiteral("Ei oska kompileerida: fioTooleping fipKoormus foGT Value{0005} SubExp(nil)"));
    // foNULL works on object properties such as fipTLTunnus, but a number property refuses it.
    EXPECT_EQ(messageOf<EAppError>([&] { filter(cond(fioTooleping, fipYleHPer, foNULL))->Matches(l, 2010, 3); }),
              QStringLiteral("Can't match: unknown operator\r\nfioTooleping; fipYleHPer; foNULL"));
    EXPECT_EQ(messageOf<EAppError>([&] { filter(cond(fioVahetus, fipAllyksus, foEqual))->Matches(l, 2010, 3); }),
              QStringLiteral("Can't match: main obj\r\nfioVahetus; fipAllyksus; foEqual"));
}

TEST_F(ContractFilterTest, EmployeesAndContractLists)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Nimekiri"));
    const Ref<IBOTooleping> other = isik(QStringLiteral("Teine nimekiri"));
    const Ref<IBOBase> unit(l->GetAllyksys().get());
    const Ref<TBOToolepinguteFilter> f = filter(cond(fioTooleping, fipAllyksus, foEqual, unit));

    // The contract's checks read the employee's versions before it was stored: read them again.
    l->GetTooline()->GetToolepingud()->Refresh();
    // An employee is matched through the contract versions in the employee's list, which is why a
    // stale list would give a wrong answer.
    EXPECT_TRUE(f->Matches(l->GetTooline().get(), 2010, 3));
    EXPECT_FALSE(f->Matches(other->GetTooline().get(), 2010, 3));

    Ref<TBaseBOList> contracts = makeRef<TBaseBOList>(IBOTooleping::iid(), false);
    // The contract that fails stands on both sides of the one that passes, so removal is tested at
    // the first and the last place and for an object listed twice.
    contracts->Add(other);
    contracts->Add(l);
    contracts->Add(other);
    f->RemoveNonMatchingItems(contracts, 2010, 3);
    ASSERT_EQ(contracts->GetCount(), 1);
    EXPECT_EQ(contracts->GetItem(0).get(), static_cast<IBOBase*>(l.get()));

    // A list of employees is left as it is.
    Ref<TBaseBOList> people = makeRef<TBaseBOList>(IBOTooline::iid(), false);
    people->Add(other->GetTooline());
    // This employee fails the filter, as checked above, so an unchanged count shows that the list
    // was not filtered at all.
    f->RemoveNonMatchingItems(people, 2010, 3);
    EXPECT_EQ(people->GetCount(), 1);
}

TEST_F(ContractFilterTest, TeamConditionsFollowMembershipInTheMonth)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Brigaadis"));
    Ref<IBOTeam> team = OPFService->CreateNew<IBOTeam>();
    team->SetName(QStringLiteral("Brigaad märtsis"));
    // Being the boss does not count as membership: in May the contract still leads the team, yet
    // the condition on the team fails.
    team->SetBoss(l);
    Ref<IBOTeamMember> member = OPFService->CreateNew<IBOTeamMember>();
    member->SetTeam(team);
    member->SetTooleping(l);
    member->SetAlates(d(2010, 3, 1));
    member->SetKuni(d(2010, 3, 31));
    team->GetTeamMembers()->AddTeamMember(member);
    // The membership has no save of its own; it must be in the team's list before this call.
    team->Save();

    const Ref<IBOBase> tb(team.get());
    EXPECT_TRUE(filter(cond(fioTooleping, fipTeam, foEqual, tb))->Matches(l, 2010, 3));
    EXPECT_FALSE(filter(cond(fioTooleping, fipTeam, foEqual, tb))->Matches(l, 2010, 5));
    // Outside the membership's dates "not this team" passes, for the same month in which "this
    // team" fails.
    EXPECT_TRUE(filter(cond(fioTooleping, fipTeam, foNotEq, tb))->Matches(l, 2010, 5));
    EXPECT_EQ(messageOf<EAppError>([&] { filter(cond(fioTooleping, fipTeam, foNULL, tb))->Matches(l, 2010, 3); }),
              QStringLiteral("Can't match: operator\r\nfioTooleping; fipTeam; foNULL"));
}

TEST_F(ContractFilterTest, ScheduleConditionsReadTheContractsMonth)
{
    const Ref<IBOTooleping> l = isik(QStringLiteral("Graafikuga"));
    const Ref<IBOTooleping> idle = isik(QStringLiteral("Graafikuta"));
    const Ref<IBOAnalyytikakood> k = kood(QStringLiteral("Filter"));
    const Ref<IBOGraafikuItm> i = item(l, vahetus(1, 480, 480), d(2010, 3, 10));
    tegevus(i, 9, 60, 60)->GetAnalyytika()->LisaKood(k);
    // The activity and its code are added after the item was made, so the item is saved here,
    // before any filter reads the month.
    i->Save();

    const Ref<IBOBase> training = OPFService->GetBO(IBOTooLiik::iid(), 9);
    // Passes when no activity of the month meets the sub-condition, so a month without items
    // passes.
    const auto none = [](TFilterItemInfo sub) { return filter(onActivities(fioTooleping, fipKoikTood, std::move(sub))); };
    // Needs at least one activity that meets the sub-condition, so a month without items fails.
    const auto some = [](TFilterItemInfo sub) { return filter(onActivities(fioTooleping, fipLeidubToo, std::move(sub))); };
    const auto isTraining = [&] { return cond(fioTegevus, fipTooliik, foEqual, training); };

    EXPECT_FALSE(none(isTraining())->Matches(l, 2010, 3));  // March holds a training
    EXPECT_TRUE(none(isTraining())->Matches(l, 2010, 4));
    EXPECT_TRUE(none(isTraining())->Matches(idle, 2010, 3));  // no items at all
    EXPECT_TRUE(some(isTraining())->Matches(l, 2010, 3));
    EXPECT_FALSE(some(isTraining())->Matches(idle, 2010, 3));
    // An activity without its own unit counts in its contract's unit.
    EXPECT_TRUE(some(cond(fioTegevus, fipAllyksus, foEqual, Ref<IBOBase>(l->GetAllyksys().get())))->Matches(l, 2010, 3));
    // The only activity carries the code: "not this code" finds no activity.
    EXPECT_FALSE(some(cond(fioTegevus, fipAnalKood, foNotEq, Ref<IBOBase>(k.get())))->Matches(l, 2010, 3));
    EXPECT_TRUE(some(cond(fioTegevus, fipAnalKood, foEqual, Ref<IBOBase>(k.get())))->Matches(l, 2010, 3));
    // A sub-condition over activities must have the activity as its main object; a contract
    // property there raises.
    EXPECT_EQ(messageOf<EAppError>([&] { some(cond(fioTooleping, fipAllyksus, foEqual))->Matches(l, 2010, 3); }),
              QStringLiteral("Can't match: main obj\r\nfioTooleping; fipAllyksus; foEqual"));

    // The month's plan: April's is not approved, March's is.
    EXPECT_TRUE(filter(cond(fioTooleping, fipGrPlaan, foNULL))->Matches(l, 2010, 4));
    EXPECT_FALSE(filter(cond(fioTooleping, fipGrPlaan, foNotNULL))->Matches(l, 2010, 4));
    // Sets the state of March alone, straight in the database and with no cache refresh after it.
    // The plan of March is first asked for below, April's was asked above.
    exec(QStringLiteral("EXECUTE PROCEDURE SetGrPlaneeringuOlek(2010, 3, %1, 'T')").arg(l->GetID()));
    EXPECT_TRUE(filter(cond(fioTooleping, fipGrPlaan, foNotNULL))->Matches(l, 2010, 3));
    EXPECT_FALSE(filter(cond(fioTooleping, fipGrPlaan, foNULL))->Matches(l, 2010, 3));
    EXPECT_EQ(messageOf<EAppError>([&] { filter(cond(fioTooleping, fipGrPlaan, foEqual))->Matches(l, 2010, 3); }),
              QStringLiteral("Can't match: operation\r\nfioTooleping; fipGrPlaan; foEqual"));
}
