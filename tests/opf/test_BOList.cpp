/*
 * Checks the object lists and owner links of the opf code: lookup in a plain list, a child list
 * that reports its changes to an owner object, a link that does not keep its owner alive, and
 * loading a list from the database. Objects are built in memory with a chosen ID and state, and
 * the tests read the owner's state after each list call. The order of steps matters, because
 * states are reset between calls and objects are released on purpose. Database access is confined
 * to the load test at the end.
 */
#include "domain/BORegistrid.h"

#include "opf/OPFGlobal.h"
#include "opf/cBOList.h"
#include "support/TestHelpers.h"

#include <gtest/gtest.h>

using wextest::messageOf;

namespace {

// Tests that watch for a state change pass boData, so that a later boChanged can only come from
// the list call under test.
Ref<TBOAmet> amet(TBOID id, TBOState state = boID)
{
    Ref<TBOAmet> a = newBO<TBOAmet>();
    a->SetIDState(id, state);
    return a;
}

TEST(BOList, ItemsByIndexAndByID)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    Ref<TBOAmet> first = newBO<TBOAmet>(), second = newBO<TBOAmet>(), stored = amet(9);
    list->Add(first);
    list->Add(stored);
    list->Add(second);
    list->Add(stored);  // the same object twice is accepted
    EXPECT_EQ(list->GetCount(), 4);
    EXPECT_FALSE(list->GetItem(-1));
    EXPECT_FALSE(list->GetItem(4));
    // The entries are first, stored, second, stored at 0 to 3. Asking for first gives 2, the place
    // of second, so the search goes by ID from the end and not by pointer.
    EXPECT_EQ(list->IndexOf(first.get()), 2);  // new objects all have ID 0: the last one is found
    EXPECT_EQ(list->IndexOf(stored.get()), 3);
    EXPECT_EQ(list->IndexOf(static_cast<IBOBase*>(nullptr)), -1);
    EXPECT_EQ(list->IndexOf(TBOID(77)), -1);
    EXPECT_TRUE(list->IsListOf(IBOAmet::iid()));
    EXPECT_FALSE(list->IsListOf(IBOTasuliik::iid()));
    EXPECT_THROW(list->Add(nullptr), EBOError);

    // One call takes out one of the two entries of stored: 4 becomes 3, so 0 to 2 remain valid and
    // DeleteAt(3) is just past the end.
    EXPECT_TRUE(list->Delete(stored.get()));
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_FALSE(list->DeleteAt(3));
}

TEST(BOList, DescriptionsAreAppended)
{
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    Ref<TBOAmet> a = newBO<TBOAmet>();
    a->SetName(QStringLiteral("Kokk"));
    list->Add(a);
    // A line that is already there shows that the call appends and does not clear.
    QStringList lines{QStringLiteral("olemas")};
    list->GetDescriptions(lines);
    EXPECT_EQ(lines, (QStringList{QStringLiteral("olemas"), QStringLiteral("Kokk")}));
}

TEST(ChildList, ChangesMarkTheOwnerAndRemovedItemsAreKept)
{
    Ref<TBOAmet> owner = amet(1, boData);
    Ref<TBaseChildList> list = makeRef<TBaseChildList>(IBOAmet::iid(), owner.get());
    EXPECT_EQ(list->GetDeletedItems()->GetCount(), 0);  // never nil

    Ref<TBOAmet> child = amet(5, boData);
    list->AddItem(child);
    EXPECT_EQ(owner->GetState(), boChanged);
    EXPECT_EQ(messageOf<EBOError>([&] { list->AddItem(child); }),
              QStringLiteral("See objekt on juba nimekirjas!\r\n\r\nState: boData; ID: 5;"));

    // AddItem left the owner at boChanged; without this reset the next check could not show
    // whether UpdateItem touched it.
    owner->SetIDState(1, boData);
    list->UpdateItem(child);  // unchanged item: the owner stays as it was
    EXPECT_EQ(owner->GetState(), boData);
    child->SetIDState(5, boChanged);
    list->UpdateItem(child);
    EXPECT_EQ(owner->GetState(), boChanged);

    owner->SetIDState(1, boData);
    // The child keeps the boChanged it was given above, which is why the message below names that
    // state.
    list->DeleteItem(child);
    EXPECT_EQ(list->GetCount(), 0);
    EXPECT_EQ(list->GetDeletedItems()->GetCount(), 1);
    EXPECT_EQ(owner->GetState(), boChanged);
    EXPECT_EQ(messageOf<EBOError>([&] { list->DeleteItem(child); }),
              QStringLiteral("Antud objekt ei ole selles nimekirjas!\r\n\r\nState: boChanged; ID: 5;"));
    EXPECT_THROW(list->UpdateItem(child), EBOError);
}

TEST(ChildList, AListThatOutlivesItsOwnerRefusesChangesAndAnEarlierListIsForgotten)
{
    const QString released = QStringLiteral("Nimekirja omanik on juba vabastatud, nimekirja ei saa enam muuta!");
    Ref<TBOAmet> owner = amet(1, boData);
    Ref<TBaseChildList> list = makeRef<TBaseChildList>(IBOAmet::iid(), owner.get());
    Ref<TBaseChildList> shortLived = makeRef<TBaseChildList>(IBOAmet::iid(), owner.get());
    Ref<TBOAmet> child = amet(5, boData);
    list->AddItem(child);
    shortLived.reset();  // the owner must not reach it later
    // This was the last counted reference, so the owner dies although list still points to it.
    owner.reset();

    EXPECT_EQ(list->owner(), nullptr);
    EXPECT_EQ(list->GetCount(), 1);  // what it holds can still be read
    EXPECT_EQ(messageOf<EBOError>([&] { list->AddItem(amet(6, boData)); }), released);
    EXPECT_EQ(messageOf<EBOError>([&] { list->DeleteItem(child); }), released);
    // An unchanged item would leave the owner alone, so the child is marked changed to make
    // UpdateItem need its owner.
    child->SetIDState(5, boChanged);
    EXPECT_EQ(messageOf<EBOError>([&] { list->UpdateItem(child); }), released);
    EXPECT_EQ(list->GetCount(), 1);

    // A list made without an owner has nothing to lose.
    Ref<TBaseChildList> free = makeRef<TBaseChildList>(IBOAmet::iid(), nullptr);
    EXPECT_NO_THROW(free->AddItem(child));
}

// An owner link holds no reference, follows a new owner and goes nil with its owner; a link that goes
// first is forgotten by its owner.
TEST(OwnerLink, HoldsNoReferenceAndGoesNilWithItsOwner)
{
    Ref<TBOAmet> first = amet(1, boData), second = amet(2, boData);
    const int refs = first->refCount();
    TOwnerRef<IBOAmet> link;
    link = first.get();
    EXPECT_EQ(first->refCount(), refs);
    EXPECT_EQ(Ref<IBOAmet>(link).get(), static_cast<IBOAmet*>(first.get()));
    // The link must leave the first owner's care here, or the reset of first on the next line
    // would clear a link that already points to second.
    link = second.get();
    first.reset();
    EXPECT_EQ(link.get(), static_cast<IBOAmet*>(second.get()));
    {
        TOwnerRef<IBOAmet> shortLived;
        shortLived = second.get();
    }
    second.reset();
    EXPECT_FALSE(link);
    EXPECT_FALSE(Ref<IBOAmet>(link));
}

class BOListLoad : public wextest::SqlDbTest {};

TEST_F(BOListLoad, LoadKeepsTrimmedTextsForRefresh)
{
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Bussijuht')"));
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Autojuht')"));
    Ref<TBaseBOList> list = makeRef<TBaseBOList>(IBOAmet::iid(), true);
    EXPECT_TRUE(list->Load(QStringLiteral("  [Name] LIKE '%juht'  "), QStringLiteral(" [Name] "), false));
    EXPECT_EQ(list->GetFilter(), QStringLiteral("[Name] LIKE '%juht'"));
    EXPECT_EQ(list->GetOrderBy(), QStringLiteral("[Name]"));
    ASSERT_EQ(list->GetCount(), 2);
    EXPECT_EQ(list->itemAs<IBOAmet>(0)->GetName(), QStringLiteral("Autojuht"));

    // This name also ends in "juht", so it passes the stored filter, and it sorts last, which puts
    // it first under DESC.
    exec(QStringLiteral("INSERT INTO TAB_Amet (UID, Nimi) VALUES (GEN_ID(GEN_TAB_Amet, 1), 'Rongijuht')"));
    EXPECT_TRUE(list->Refresh());
    EXPECT_EQ(list->GetCount(), 3);
    EXPECT_TRUE(list->RefreshOrdered(QStringLiteral("[Name] DESC")));
    EXPECT_EQ(list->itemAs<IBOAmet>(0)->GetName(), QStringLiteral("Rongijuht"));
    EXPECT_EQ(list->GetOrderBy(), QStringLiteral("[Name] DESC"));
    // Load returns false when no row matches, and the rows of the earlier load are gone.
    EXPECT_FALSE(list->Load(QStringLiteral("[Name] = 'puudub'"), QString()));
    EXPECT_EQ(list->GetCount(), 0);
}

}  // namespace
