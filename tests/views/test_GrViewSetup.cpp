// The view setup of a main object kind: defaults, the cell text rules, change events, comparison and copy,
// and its stored text in the three versions.

#include "views/GrViewSetup.h"

#include "domain/BOSysUser.h"
#include "domain/PeopleFixture.h"
#include "opf/uBOUtils.h"
#include "schedule/BOVaadeFilter.h"
#include "schedule/FilterFixture.h"

#include <gtest/gtest.h>

using namespace wextest;

namespace {

// Pins down how a view setup is built from stored text, changed through its setters and written
// back. The tests create setups from a kind and an optional text, then read single values or the
// whole text from SetupAsStr. That text is a version digit, one separator and a comma list in
// which kind, view, cell text kinds, object IDs and column sets are known only by position, so
// moving a place changes the meaning of stored texts. Tests about events use counted, whose setups
// all add to one counter, and compare its running total after each step.
class GrViewSetup : public PeopleDbTest {
protected:
    // A setup whose change events are counted in changes.
    Ref<TGrViewSetup> counted(TPeaObjektKind kind, const QString& text = QString())
    {
        // The handler is attached after creation, so whatever reading the text sets is not
        // counted.
        Ref<TGrViewSetup> s = TGrViewSetup::Create(kind, text);
        // The handler holds the fixture by pointer, so a counted setup must not fire after its
        // test has ended.
        s->SetOnChange([this](IGraafikViewSetup*) { ++changes; });
        return s;
    }

    static std::vector<int> cellTexts(IGraafikViewSetup* s)
    {
        std::vector<int> kinds;
        for (int v = 0; v < VaadeKindCount; ++v)
            kinds.push_back(s->GetVaateCellText(static_cast<TVaadeKind>(v)));
        return kinds;
    }

    // Shared by all counted setups of a test; googletest builds a new fixture for each test, so it
    // starts at 0 there.
    int changes = 0;
};

TEST_F(GrViewSetup, ANewSetupWritesItsDefaultsAsVersionThree)
{
    const Ref<TGrViewSetup> s = TGrViewSetup::Create(pokAllyksus);
    // Places count from 0 after the colon: 0 is the kind, 1 the view, 2 to 5 the cell text kinds
    // of the four views, 10 to 12 the column sets. A set is written as its bits in decimal: 33 is
    // bits 0 and 5, 9 is bits 0 and 3, 3 is bits 0 and 1.
    EXPECT_EQ(s->SetupAsStr(), QStringLiteral("3:0,0,3,5,5,3,0,0,0,0,33,9,3,0,0,0"));
    EXPECT_EQ(s->GetTootajaCols(), (TColumnsTootaja{ctkUserDefined, ctkAmet}));
    EXPECT_EQ(s->GetVahetusCols(), (TColumnsVahetus{cvkNimi, cvkKestus}));
    EXPECT_EQ(s->GetSummadCols(), (TColumnsSummad{cskNormH, cskTooH}));
    EXPECT_EQ(TGrViewSetup::Create(pokFilter)->SetupAsStr(), QStringLiteral("3:5,0,3,5,5,3,0,0,0,0,33,9,3,0,0,0"));
}

struct TextCase {
    const char* text;
    TPeaObjektKind kind;
    int vaade;
    std::vector<int> cellTexts;
};

// What cannot be read keeps its default; a view or cell text kind outside its values too, so that nothing
// indexes past the four cell text kinds.
TEST_F(GrViewSetup, StoredTextsOfEveryVersionReadOverTheDefaults)
{
    // In the third row view 2 gets kind 4, which CellTextLubatud refuses there: reading checks a
    // kind against its range and not against the view. In the sixth row 8 and -1 are out of range
    // and x is no number, so views 0 to 2 keep 3, 5 and 5, while the 2 after them is still taken.
    const TextCase cases[] = {
        {"1:0,2,4,5,5", pokAllyksus, 2, {4, 5, 5, 3}},
        {"2:0,2,4,5,5", pokAllyksus, 2, {4, 5, 5, 3}},
        {"3:0,1,0,3,4,7", pokAllyksus, 1, {0, 3, 4, 7}},
        {"3:4,1", pokAllyksus, 1, {3, 5, 5, 3}},  // the kind given at creation stays
        {"3:0,9", pokAllyksus, 0, {3, 5, 5, 3}},
        {"3:0,1,8,-1,x,2", pokAllyksus, 1, {3, 5, 5, 2}},
        {"  \t3:0,2\r\n", pokTeam, 2, {3, 5, 5, 3}},
        {"4:0,2,1", pokAllyksus, 0, {3, 5, 5, 3}},
        {"", pokAllyksus, 0, {3, 5, 5, 3}},
        {"3", pokAllyksus, 0, {3, 5, 5, 3}},
        {"3x0,3", pokProjekt, 3, {3, 5, 5, 3}},  // the second character is skipped whatever it is
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.text);
        const Ref<TGrViewSetup> s = TGrViewSetup::Create(c.kind, QString::fromUtf8(c.text));
        EXPECT_EQ(s->GetPeaObjekt(), c.kind);
        EXPECT_EQ(int(s->GetVaade()), c.vaade);
        EXPECT_EQ(cellTexts(s), c.cellTexts);
    }
    // Versions 1 and 2 have no cell text kind of view 3: the sets sit one place earlier.
    const Ref<TGrViewSetup> v1 = TGrViewSetup::Create(pokAllyksus, QStringLiteral("1:0,0,3,5,5,0,0,0,0,5,65535,2047"));
    // With only three cell text kinds, at places 2 to 4, the first set is at place 9 instead of
    // 10. The values differ from the defaults 33, 9 and 3, so a set read from the wrong place
    // shows.
    EXPECT_EQ(v1->GetTootajaCols().bits(), 5u);
    EXPECT_EQ(v1->GetVahetusCols().bits(), 65535u);
    EXPECT_EQ(v1->GetSummadCols().bits(), 2047u);
}

TEST_F(GrViewSetup, VersionThreeNamesOnlyObjectsThatExistTheOlderOnesTakeTheIDAsItStands)
{
    // No unit may have ID 12, or the version 3 check below would find one and prove nothing.
    ASSERT_FALSE(LoadBOByID(IBOAllyksus::iid(), 12));
    const Ref<TGrViewSetup> v1 = TGrViewSetup::Create(pokAllyksus, QStringLiteral("1:0,0,3,5,5,0,12"));
    ASSERT_TRUE(v1->GetAllyksus());
    EXPECT_EQ(v1->GetAllyksus()->GetID(), 12);
    EXPECT_EQ(v1->GetAllyksus()->GetState(), boID);
    EXPECT_FALSE(TGrViewSetup::Create(pokAllyksus, QStringLiteral("3:0,0,3,5,5,3,0,12"))->GetAllyksus());

    // A stored filter in the last place; empty items keep their places and their defaults.
    const Ref<IBOFilter> filter = OPFService->CreateNew<IBOFilter>();
    filter->SetName(QStringLiteral("Vaate filter"));
    filter->SetQuery(WriteFilterTree(flat(foAND, {})));
    // Version 3 accepts only an object that exists, so the filter is stored before a text names
    // its ID.
    filter->Save();
    const Ref<TGrViewSetup> f =
        TGrViewSetup::Create(pokFilter, QStringLiteral("3:5,2,,,,,,,,,,,,,,%1").arg(filter->GetID()));
    EXPECT_EQ(f->GetVaade(), vkKuupaev);
    ASSERT_TRUE(f->GetFilter());
    EXPECT_EQ(f->GetFilter()->GetID(), filter->GetID());
    EXPECT_EQ(f->GetFilter()->GetName(), QStringLiteral("Vaate filter"));
    // Writing fills the empty places 2 to 14 with the values in force, so the text is back at its
    // full sixteen places.
    EXPECT_EQ(f->SetupAsStr(), QStringLiteral("3:5,2,3,5,5,3,0,0,0,0,33,9,3,0,0,%1").arg(filter->GetID()));
}

TEST_F(GrViewSetup, AWrittenSetupReadsBackEqual)
{
    const Ref<IBOAllyksus> unit = allyksus(QStringLiteral("VS1"));
    const Ref<IBOAmet> position = amet(QStringLiteral("VS1"));
    const Ref<TGrViewSetup> s = TGrViewSetup::Create(pokAllyksus);
    s->SetVaade(vkTooline);
    s->SetVaateCellText(vkVahetus, cckKellad);
    s->SetVaateCellText(vkTooline, cckPaevH);
    s->SetAllyksus(unit);
    s->SetAmet(position);
    // 0x80000001 is bits 0 and 31. As a signed 32-bit number it is -2147483648 + 1 = -2147483647,
    // and reading must turn that back into the same bits.
    s->SetTootajaCols(TColumnsTootaja::fromBits(0x80000001u));  // bit 31 writes a negative number
    s->SetColumnIsVisible(cbkVahetus, 12, true);
    s->SetColumnIsVisible(cbkSummad, cskPuhkeP, true);
    const QString text = s->SetupAsStr();
    EXPECT_TRUE(text.contains(QStringLiteral(",-2147483647,")));

    const Ref<TGrViewSetup> back = TGrViewSetup::Create(pokAllyksus, text);
    // IsDifferent passes over the column sets and the cell text of other views, so those are
    // compared one by one below.
    EXPECT_FALSE(back->IsDifferent(s));
    EXPECT_EQ(back->SetupAsStr(), text);
    EXPECT_EQ(cellTexts(back), cellTexts(s));
    EXPECT_EQ(back->GetTootajaCols(), s->GetTootajaCols());
    EXPECT_EQ(back->GetVahetusCols(), s->GetVahetusCols());
    EXPECT_EQ(back->GetSummadCols(), s->GetSummadCols());
    EXPECT_EQ(idOf(back->GetAmet()), position->GetID());
}

TEST_F(GrViewSetup, CellTextKindsFollowTheViewsThatAllowThem)
{
    const Ref<TGrViewSetup> s = counted(pokAllyksus);
    s->SetVaade(vkTooline);
    EXPECT_EQ(changes, 1);
    s->SetCellText(cckDesc);  // not in view 1
    // A refused kind leaves the former one in place, here view 1's default, and sends no event.
    EXPECT_EQ(s->GetCellText(), cckCount);
    EXPECT_EQ(changes, 1);
    s->SetCellText(cckPaevH);
    EXPECT_EQ(s->GetCellText(), cckPaevH);
    EXPECT_EQ(changes, 2);
    s->SetCellText(cckPaevH);  // unchanged: no event
    EXPECT_EQ(changes, 2);
    s->SetVaade(vkKuupaev);
    // The cell text is kept for each view, so after the change of view this call works on view 2
    // and its own default.
    s->SetCellText(cckPaevH);  // not in view 2
    EXPECT_EQ(s->GetCellText(), cckCount);
    s->SetCellText(cckVahH);
    EXPECT_EQ(s->GetCellText(), cckVahH);
    s->SetVaateCellText(vkVahetus, static_cast<TCellTextKind>(8));
    EXPECT_EQ(s->GetVaateCellText(vkVahetus), cckVahH);

    for (int kind = 0; kind < CellTextKindCount; ++kind)
        for (int vaade = 0; vaade < VaadeKindCount; ++vaade) {
            const bool allowed = TGrViewSetup::CellTextLubatud(static_cast<TVaadeKind>(vaade), static_cast<TCellTextKind>(kind));
            // Two kinds are allowed everywhere, views 0 and 3 allow all kinds, and view 1 allows
            // cckPaevH besides.
            const bool expected = kind == cckVahH || kind == cckCount || vaade == vkVahetus || vaade == vkToolepinguPlaan
                                  || (kind == cckPaevH && vaade == vkTooline);
            EXPECT_EQ(allowed, expected) << kind << " in view " << vaade;
        }
}

TEST_F(GrViewSetup, ReferenceSettersFireUnlessTheSameObjectStaysAndColumnSetsNeverFire)
{
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("VS2"));
    const Ref<TGrViewSetup> s = counted(pokAllyksus);
    s->SetAllyksus(a);
    EXPECT_EQ(changes, 1);
    s->SetAllyksus(OPFService->Get<IBOAllyksus>(a->GetID()));  // the same object by type and ID
    EXPECT_EQ(changes, 1);
    s->SetAllyksus(nullptr);
    s->SetAllyksus(nullptr);  // empty over empty counts as a change
    EXPECT_EQ(changes, 3);
    s->SetTeam(nullptr);
    s->SetOsakond(nullptr);
    s->SetProjekt(nullptr);
    s->SetFilter(nullptr);
    s->SetAmet(nullptr);
    s->SetTooleping(nullptr);
    // Six more setters, each with null over null, add six events: 3 + 6 = 9.
    EXPECT_EQ(changes, 9);

    s->SetColumnIsVisible(cbkVahetus, 12, true);
    // The default set 9 with bit 12 added is 9 + 4096 = 4105.
    EXPECT_EQ(s->GetVahetusCols().bits(), 9u | (1u << 12));
    s->SetColumnIsVisible(cbkVahetus, 16, true);  // beyond the shift set
    s->SetColumnIsVisible(cbkTootaja, 31, true);
    s->SetColumnIsVisible(cbkTootaja, ctkUserDefined, false);
    // Nothing is kept for this kind: the call has no effect and ColumnIsVisible answers false.
    s->SetColumnIsVisible(cbkKuupaev, 1, true);
    s->SetSummadCols(TColumnsSummad{cskYleH});
    EXPECT_EQ(s->GetVahetusCols().bits(), 9u | (1u << 12));
    EXPECT_EQ(s->GetTootajaCols().bits(), (1u << ctkAmet) | (1u << 31));
    EXPECT_TRUE(s->ColumnIsVisible(cbkTootaja, 31));
    EXPECT_FALSE(s->ColumnIsVisible(cbkVahetus, 16));
    EXPECT_FALSE(s->ColumnIsVisible(cbkKuupaev, 1));
    EXPECT_FALSE(s->ColumnIsVisible(cbkPlaan, 0));
    EXPECT_TRUE(s->ColumnIsVisible(cbkSummad, cskYleH));
    EXPECT_EQ(changes, 9);
}

TEST_F(GrViewSetup, IsDifferentComparesTheRowsAndTheCurrentCellTextAndAssignCopiesThem)
{
    const Ref<IBOAllyksus> a = allyksus(QStringLiteral("VS3"));
    const Ref<TGrViewSetup> s = TGrViewSetup::Create(pokAllyksus);
    const Ref<TGrViewSetup> t = counted(pokAllyksus);
    t->SetVaateCellText(vkTooline, cckPaevH);  // not the current view
    t->SetColumnIsVisible(cbkSummad, cskYleH, true);
    EXPECT_FALSE(s->IsDifferent(t));
    // The current view is still 0, so this changes the cell text that is compared.
    t->SetCellText(cckTahis);
    EXPECT_TRUE(s->IsDifferent(t));
    // Back to the default kind, so that only the unit can make the next difference.
    t->SetCellText(cckVahH);
    t->SetAllyksus(a);
    EXPECT_TRUE(s->IsDifferent(t));
    EXPECT_TRUE(TGrViewSetup::Create(pokProjekt)->IsDifferent(TGrViewSetup::Create(pokTeam)));

    // t and copy add to the same counter, so its total is taken here and must stand still through
    // the copying.
    const int before = changes;
    const Ref<TGrViewSetup> copy = counted(pokFilter);
    copy->SetSummadCols(TColumnsSummad{cskNVH});
    copy->Assign(t);
    EXPECT_EQ(changes, before);
    EXPECT_FALSE(copy->IsDifferent(t));
    EXPECT_EQ(copy->GetPeaObjekt(), pokAllyksus);
    EXPECT_EQ(copy->GetVaateCellText(vkTooline), cckPaevH);
    EXPECT_EQ(copy->GetSummadCols(), TColumnsSummad{cskNVH});  // column sets are not copied
    EXPECT_TRUE(copy->GetOnChange());

    EXPECT_EQ(messageOf<EAppError>([&] { s->IsDifferent(nullptr); }), QStringLiteral("aSource peab olema <> nil"));
    EXPECT_EQ(messageOf<EAppError>([&] { s->Assign(nullptr); }), QStringLiteral("aSource peab olema <> nil"));
}

TEST_F(GrViewSetup, TheUsersSettingOfEachKindHoldsItsSetup)
{
    const Ref<IBOSysUser> user = newBO<TBOSysUser>();
    const TPeaObjektKind kinds[] = {pokAllyksus, pokProjekt, pokTeam, pokTooleping, pokOsakond, pokFilter};
    for (const TPeaObjektKind kind : kinds) {
        const Ref<TGrViewSetup> s = TGrViewSetup::Create(kind);
        s->SetVaade(kind == pokTooleping ? vkToolepinguPlaan : vkKuupaev);
        StoreGrViewSetup(user, s);
    }
    // StoreGrViewSetup writes the setup's text into a property chosen by kind: kind 0 goes to
    // ViewYksus, kind 3 to ViewTooline and kind 5 to ViewFilter.
    EXPECT_EQ(user->GetViewYksus(), QStringLiteral("3:0,2,3,5,5,3,0,0,0,0,33,9,3,0,0,0"));
    EXPECT_EQ(user->GetViewTooline(), QStringLiteral("3:3,3,3,5,5,3,0,0,0,0,33,9,3,0,0,0"));
    EXPECT_TRUE(user->GetViewFilter().startsWith(QStringLiteral("3:5,2,")));
    for (const TPeaObjektKind kind : kinds)
        EXPECT_EQ(LoadGrViewSetup(user, kind)->GetVaade(), kind == pokTooleping ? vkToolepinguPlaan : vkKuupaev);
    // Without a user there is no stored text to read, and the setup comes back with its default
    // view.
    EXPECT_EQ(LoadGrViewSetup(nullptr, pokTeam)->GetVaade(), vkVahetus);
}

}  // namespace
