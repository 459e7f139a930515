// supports<X>() remembers where a cast lands for the layouts it has seen: every answer must stay the one a
// dynamic_cast gives, whatever the object's type, the subobject the pointer names or the construction phase.

#include "opf/RefCounted.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct IRoot {
    virtual ~IRoot() = default;
};
struct IA : virtual IRoot {};
struct IB : virtual IRoot {};
struct IC : virtual IRoot {};

// What a base saw of itself while it was being made.
struct Seen {
    IA* a = nullptr;
    IC* c = nullptr;
    IA* aByCast = nullptr;
    IC* cByCast = nullptr;
};

struct Base : virtual IA, virtual IB {
    explicit Base(Seen* seen = nullptr)
    {
        if (!seen)
            return;
        IRoot* root = static_cast<IA*>(this);
        seen->a = supports<IA>(root);
        seen->c = supports<IC>(root);
        seen->aByCast = dynamic_cast<IA*>(root);
        seen->cByCast = dynamic_cast<IC*>(root);
    }
};
struct Left : Base, virtual IC {
    using Base::Base;
};
struct Right : virtual IC, Base {
    using Base::Base;
    int pad[5] = {};
};
struct Deeper : Right {
    using Right::Right;
    double more = 0;
};
struct OnlyB : virtual IB {};
struct OnlyC : virtual IC {
    char tail[3] = {};
};

// One interface reached through two bases that do not share it: the answer depends on the subobject.
struct IZ {
    virtual ~IZ() = default;
};
struct P1 : IZ {
    int one = 1;
};
struct P2 : IZ {
    int two = 2;
};
struct Both : P1, P2 {};

TEST(Supports, AnswersAsADynamicCastForEveryLayoutAndAgainOnceRemembered)
{
    std::vector<std::unique_ptr<IRoot>> objects;
    // More layouts than are kept at once, met in turn, so remembered answers are also replaced.
    objects.emplace_back(new Left);
    objects.emplace_back(new Right);
    objects.emplace_back(new Deeper);
    objects.emplace_back(new Base);
    objects.emplace_back(new OnlyB);
    objects.emplace_back(new OnlyC);
    objects.emplace_back(new Left);
    for (int round = 0; round < 3; ++round)
        for (const auto& o : objects) {
            IRoot* p = o.get();
            SCOPED_TRACE(typeid(*p).name());
            EXPECT_EQ(supports<IA>(p), dynamic_cast<IA*>(p));
            EXPECT_EQ(supports<IB>(p), dynamic_cast<IB*>(p));
            EXPECT_EQ(supports<IC>(p), dynamic_cast<IC*>(p));
            EXPECT_EQ(supports<Base>(p), dynamic_cast<Base*>(p));
            // From another interface of the same object: a cross-cast from another place in it.
            if (IB* b = dynamic_cast<IB*>(p)) {
                EXPECT_EQ(supports<IC>(b), dynamic_cast<IC*>(b));
                EXPECT_EQ(supports<Right>(b), dynamic_cast<Right*>(b));
            }
        }
}

TEST(Supports, TheSubobjectThePointerNamesDecides)
{
    Both both;
    IZ* first = static_cast<P1*>(&both);
    IZ* second = static_cast<P2*>(&both);
    for (int round = 0; round < 2; ++round) {
        EXPECT_EQ(supports<P1>(first), static_cast<P1*>(&both));
        EXPECT_EQ(supports<P1>(second), static_cast<P1*>(&both));
        EXPECT_EQ(supports<P2>(first), static_cast<P2*>(&both));
        EXPECT_EQ(supports<P2>(second), static_cast<P2*>(&both));
        EXPECT_EQ(supports<Both>(second), &both);
    }
}

TEST(Supports, AnObjectBeingMadeIsWhatItsConstructorMakes)
{
    // While Base is made inside Left the object is a Base: no IC yet, and its IA sits where Left puts it.
    for (int round = 0; round < 2; ++round) {
        Seen inLeft, inRight, alone;
        Left left(&inLeft);
        Right right(&inRight);
        const Base base(&alone);
        for (const Seen* s : {&inLeft, &inRight, &alone}) {
            EXPECT_EQ(s->a, s->aByCast);
            EXPECT_EQ(s->c, s->cByCast);
            EXPECT_EQ(s->c, nullptr);
        }
        EXPECT_EQ(inLeft.a, static_cast<IA*>(&left));
        EXPECT_EQ(inRight.a, static_cast<IA*>(&right));
        // Made, the same pointers answer for the whole object.
        IRoot* root = static_cast<IA*>(&left);
        EXPECT_EQ(supports<IC>(root), static_cast<IC*>(&left));
    }
}

TEST(Supports, NullStaysNullAndRefsKeepTheirObject)
{
    IRoot* none = nullptr;
    EXPECT_EQ(supports<IA>(none), nullptr);
    struct Counted : RefCounted, virtual IA {};
    struct IOther : RefCounted {};
    const Ref<Counted> held = makeRef<Counted>();
    const Ref<RefCounted> asBase(held.get());
    EXPECT_EQ(supports<Counted>(asBase).get(), held.get());
    EXPECT_EQ(supports<IOther>(asBase).get(), nullptr);
    EXPECT_EQ(held->refCount(), 2);
}

}  // namespace
