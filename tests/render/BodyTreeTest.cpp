/*
 * Checks the tree of control bodies: who may be attached where, sibling order, the states a body
 * takes from its parent, geometry, appearance, and what is let go when a body dies. Tests add
 * EventControls to a test manager, change their bodies and compare what Take returns, the events
 * logged since it was last called, with an expected list. Because the log builds up, Take is also
 * called to empty it before a change that is to be checked alone. Redraws are checked through the
 * manager's dirty region, which DrawDirtyRegion empties.
 */
#include "RenderTestSupport.h"
#include "render/ControlAugmentation.h"
#include "render/ControlObserver.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

using Log = std::vector<std::string>;

// Names of the children from front to back. The list is built again from the last child over the
// previous links, putting each name in front, so it agrees only when both directions of the links
// do. The static_cast needs every child's control to be an EventControl, so this cannot be used on
// a parent that holds layers.
std::string Order(ControlBody* parent)
{
    std::string names;
    for (ControlBody* child = parent->GetFirstChild(); child; child = child->GetNextSibling())
        names += static_cast<EventControl*>(child->GetControl())->name;
    std::string backwards;
    for (ControlBody* child = parent->GetLastChild(); child; child = child->GetPreviousSibling())
        backwards.insert(0, static_cast<EventControl*>(child->GetControl())->name);
    EXPECT_EQ(names, backwards) << "the sibling links disagree";
    return names;
}

class BodyTree : public ::testing::Test {
protected:
    void SetUp() override
    {
        manager = MakeTestManager(200, 200);
        // Parks the pointer in the corner, which none of the controls here cover, so that no mouse
        // events mix into their logs.
        manager->RawMouseMove({ 199, 199 });
    }
    ControlBody* Content() { return manager->GetContentLayer()->GetBody(); }
    RefPointer<TestManager> manager;
};

} // namespace

TEST_F(BodyTree, AttachingUnderItselfOrADescendantIsRefused)
{
    auto a = AddControl(*manager, nullptr, "a", { 0, 0, 50, 50 });
    auto b = AddControl(*manager, a.Get(), "b", { 0, 0, 10, 10 });
    auto c = AddControl(*manager, b.Get(), "c", { 0, 0, 5, 5 });
    // a holds b and b holds c, so either attachment would close a loop in which a walk up the
    // parents never ends.
    EXPECT_FALSE(a->GetBody()->Attach(c->GetBody(), nullptr));
    EXPECT_FALSE(a->GetBody()->Attach(a->GetBody(), nullptr));
    EXPECT_EQ(a->GetBody()->GetParent(), Content());
    EXPECT_EQ(c->GetBody()->GetParent(), b->GetBody());

    // A detached body with children cannot go below them either.
    ASSERT_TRUE(a->GetBody()->Attach(nullptr, nullptr));
    EXPECT_FALSE(a->GetBody()->Attach(b->GetBody(), nullptr));
    EXPECT_EQ(b->GetBody()->GetParent(), a->GetBody());
}

TEST_F(BodyTree, ReorderingFollowsTheSiblingRules)
{
    auto a = AddControl(*manager, nullptr, "a", { 0, 0, 1, 1 });
    auto b = AddControl(*manager, nullptr, "b", { 0, 0, 1, 1 });
    auto c = AddControl(*manager, nullptr, "c", { 0, 0, 1, 1 });
    EXPECT_EQ(Order(Content()), "cba"); // later attachments go to the front

    // The steps build on each other: each order is what the one above left, with one body moved,
    // so rows cannot be dropped or swapped alone. From cba, putting c in front of a gives bca, and
    // then b behind a gives cab. ordered tells whether an event is due; the call succeeds either
    // way.
    struct Step {
        EventControl* body;
        const char* how;
        EventControl* target;
        const char* order;
        bool ordered;
    } steps[] = {
        { a.Get(), "front", nullptr, "acb", true },
        { a.Get(), "front", nullptr, "acb", false }, // already in place
        { a.Get(), "back", nullptr, "cba", true },
        { c.Get(), "in front of", a.Get(), "bca", true },
        { c.Get(), "in front of", a.Get(), "bca", false }, // a is its next sibling
        { b.Get(), "behind", a.Get(), "cab", true },
        { c.Get(), "behind", b.Get(), "abc", true },
    };
    for (const Step& step : steps) {
        step.body->Take();
        ControlBody* body = step.body->GetBody();
        std::string how = step.how;
        // Null means in front of all siblings, and naming the parent means behind them all, as a
        // parent lies behind its children.
        bool done = how == "front" ? body->PlaceInFrontOf(nullptr)
            : how == "back"        ? body->PlaceInFrontOf(Content())
            : how == "behind"      ? body->PlaceBehind(step.target->GetBody())
                                   : body->PlaceInFrontOf(step.target->GetBody());
        EXPECT_TRUE(done);
        EXPECT_EQ(Order(Content()), step.order) << step.body->name << " " << how;
        EXPECT_EQ(step.body->Take(), step.ordered ? Log { "OrderChanged" } : Log {});
    }
    // A target that is no sibling, and a body without parent, are refused.
    auto stranger = AddControl(*manager, a.Get(), "s", { 0, 0, 1, 1 });
    EXPECT_FALSE(b->GetBody()->PlaceInFrontOf(stranger->GetBody()));
    stranger->GetBody()->Attach(nullptr, nullptr);
    EXPECT_FALSE(stranger->GetBody()->PlaceInFrontOf(nullptr));
}

// No flag of the child's own body is set here, yet it follows each switch of the parent and logs
// the change as its own.
TEST_F(BodyTree, DerivedStatesFollowTheParent)
{
    auto parent = AddControl(*manager, nullptr, "p", { 0, 0, 50, 50 });
    auto child = AddControl(*manager, parent.Get(), "c", { 0, 0, 10, 10 });
    ControlBody* body = child->GetBody();
    EXPECT_TRUE(body->IsShown() && body->IsUsable() && body->IsLive() && body->IsConnected());

    parent->GetBody()->SetEnabled(false);
    EXPECT_FALSE(body->IsUsable());
    EXPECT_EQ(child->Take(), Log { "Disabled" });
    parent->GetBody()->SetEnabled(true);
    EXPECT_EQ(child->Take(), Log { "Enabled" });

    parent->GetBody()->SetActive(false);
    EXPECT_FALSE(body->IsLive());
    EXPECT_EQ(child->Take(), Log { "Deactivated" });
    // A child that refuses does not hold its parent back: the parent becomes live, the child does
    // not, and SetActive returns false to tell of the refusal.
    child->allowActivation = false;
    EXPECT_FALSE(parent->GetBody()->SetActive(true));
    EXPECT_TRUE(parent->GetBody()->IsLive());
    EXPECT_FALSE(body->IsLive());
    EXPECT_EQ(child->Take(), Log { "CanActivate" });

    // Detaching disconnects the subtree, parent first.
    std::vector<std::string> shared;
    // Separate logs could not show who came first, so both controls write to one list, with their
    // names in front.
    parent->shared = child->shared = &shared;
    parent->GetBody()->Attach(nullptr, nullptr);
    EXPECT_FALSE(body->IsConnected() || body->IsShown());
    // Only the parent logs Deactivated, since the child refused above and was not live.
    EXPECT_EQ(shared,
        (Log { "p.Deactivated", "p.VisibilityChanged", "c.VisibilityChanged", "p.Disconnected", "c.Disconnected",
            "p.ParentChanged" }));
    // shared is declared after the controls and so destroyed before them; the pointers are cleared
    // so that an event during their release cannot write to it.
    parent->shared = child->shared = nullptr;
}

// A body that refuses to become live is not attached at all.
TEST_F(BodyTree, RefusedActivationLeavesTheTreeUnchanged)
{
    // Made by hand, as the refusal and the flags must be set before the body is attached.
    RefPointer<EventControl> control(new EventControl("x"));
    control->allowActivation = false;
    ASSERT_TRUE(control->CreateBody(manager.Get()));
    control->GetBody()->SetActive(true);
    control->GetBody()->SetVisible(true);
    EXPECT_FALSE(control->Attach(manager->GetContentLayer(), nullptr));
    EXPECT_EQ(control->GetBody()->GetParent(), nullptr);
    EXPECT_EQ(Content()->GetFirstChild(), nullptr);
    // The body is connected first, then asked, and disconnected again when it refuses, so
    // Connected can arrive without the attachment lasting.
    EXPECT_EQ(control->Take(), (Log { "Connected", "CanActivate", "Disconnected" }));
}

TEST_F(BodyTree, HidingAParentHidesItsSubtreeAndRedrawsItsAreaOnce)
{
    auto parent = AddControl(*manager, nullptr, "p", { 10, 10, 60, 60 });
    auto child = AddControl(*manager, parent.Get(), "c", { 0, 0, 10, 10 });
    auto grandchild = AddControl(*manager, child.Get(), "g", { 0, 0, 5, 5 });
    manager->DrawDirtyRegion();
    parent->GetBody()->SetVisible(false);
    EXPECT_EQ(parent->Take(), Log { "VisibilityChanged" });
    EXPECT_EQ(child->Take(), Log { "VisibilityChanged" });
    EXPECT_EQ(grandchild->Take(), Log { "VisibilityChanged" });
    EXPECT_FALSE(grandchild->GetBody()->IsShown());
    // The child and grandchild lie inside the parent's 50 by 50 pixels, so hiding them adds no
    // rect of its own.
    EXPECT_EQ(manager->DirtyRegion().Count(), 1u);
    EXPECT_EQ(manager->DirtyRegion().Bounds(), (Rect { 10, 10, 60, 60 }));

    // Showing the child alone changes nothing while its parent is hidden.
    child->GetBody()->SetVisible(false);
    child->GetBody()->SetVisible(true);
    EXPECT_TRUE(child->Take().empty());
}

TEST_F(BodyTree, GeometryChangesAndRefusals)
{
    auto parent = AddControl(*manager, nullptr, "p", { 10, 10, 60, 60 });
    auto child = AddControl(*manager, parent.Get(), "c", { 5, 5, 15, 15 });
    ControlBody* body = child->GetBody();
    EXPECT_EQ(body->GetAbsoluteRect(), (Rect { 15, 15, 25, 25 }));

    parent->GetBody()->SetPosition({ 20, 30 });
    EXPECT_EQ(body->GetAbsoluteRect(), (Rect { 25, 35, 35, 45 }));

    // The cases share one body, so the events due depend on the bounds the row above left. Asking
    // for the size it already has succeeds without an event; an impossible size fails without one.
    struct Case {
        const char* what;
        bool expected;
        bool (*change)(ControlBody*);
        Log events;
    } cases[] = {
        { "negative width", false,
            [](ControlBody* b) {
                return b->SetSize({ -1, 5 });
            },
            {} },
        { "inverted bounds", false,
            [](ControlBody* b) {
                return b->SetBounds({ 10, 0, 5, 5 });
            },
            {} },
        { "same size", true,
            [](ControlBody* b) {
                return b->SetSize({ 10, 10 });
            },
            {} },
        { "new size", true,
            [](ControlBody* b) {
                return b->SetSize({ 20, 10 });
            },
            { "Resized", "ContentChanged" } },
        { "new position by bounds", true,
            [](ControlBody* b) {
                // These are edges, and they make the 20 by 10 the body already has, so only its
                // position changes, from 5, 5 to 0, 0.
                return b->SetBounds({ 0, 0, 20, 10 });
            },
            { "Moved" } },
        { "new size by bounds", true,
            [](ControlBody* b) {
                return b->SetBounds({ 0, 0, 30, 10 });
            },
            { "Resized", "ContentChanged" } },
        { "both by bounds", true,
            [](ControlBody* b) {
                return b->SetBounds({ 1, 1, 2, 2 });
            },
            { "MovedAndResized", "ContentChanged" } },
    };
    for (const Case& c : cases) {
        child->Take();
        EXPECT_EQ(c.change(body), c.expected) << c.what;
        EXPECT_EQ(child->Take(), c.events) << c.what;
    }
    EXPECT_EQ(body->GetBounds(), (Rect { 1, 1, 2, 2 }));

    // The manager's layers are fixed.
    EXPECT_FALSE(Content()->SetPosition({ 1, 1 }));
    EXPECT_FALSE(Content()->SetVisible(false));
    EXPECT_FALSE(Content()->Attach(nullptr, nullptr));
    EXPECT_EQ(Content()->GetSize(), (Size { 200, 200 }));
}

TEST_F(BodyTree, AppearanceChanges)
{
    auto control = AddControl(*manager, nullptr, "a", { 0, 0, 10, 10 }, false);
    ControlBody* body = control->GetBody();
    manager->DrawDirtyRegion();

    // A transparent colour-only body shows nothing: its colour needs no redraw.
    body->SetColor(2, -1, 0.5f, 1);
    // Channels are held to the range 0 to 1, so 2 becomes 1 and -1 becomes 0.
    EXPECT_EQ(body->GetColor(), (Colour { 1, 0, 0.5f, 1 }));
    EXPECT_TRUE(manager->DirtyRegion().IsEmpty());
    body->SetTransparent(false);
    EXPECT_FALSE(body->IsTransparent());
    // Draws away what the switch to opaque marked, so that the next check sees only the colour
    // change.
    manager->DrawDirtyRegion();
    body->SetColor(0, 0, 0, 1);
    EXPECT_FALSE(manager->DirtyRegion().IsEmpty());
    manager->DrawDirtyRegion();

    // Text without a font is not drawn; its change still makes the layout stale.
    control->Take();
    body->SetText(String("hello"));
    EXPECT_TRUE(manager->DirtyRegion().IsEmpty());
    EXPECT_EQ(control->Take(), Log { "ContentChanged" });
    EXPECT_TRUE(body->SetAlignment(2, 1));
    EXPECT_EQ(control->Take(), Log { "ContentChanged" });
    EXPECT_TRUE(body->SetAlignment(2, 1));
    EXPECT_TRUE(control->Take().empty());
}

namespace {

class Watcher : public ControlObserver {
public:
    void Moved() override { ++moves; }
    int moves { 0 };
};

class Behaviour : public ControlAugmentation { };

} // namespace

// The watcher and the behaviour outlive the body: leaving the block drops the last reference to
// the control, and both must then hold null, not a pointer to a dead body.
TEST_F(BodyTree, ObserversAndAugmentationsLetGoWhenTheBodyGoes)
{
    RefPointer<Watcher> watcher(new Watcher);
    RefPointer<Behaviour> behaviour(new Behaviour);
    {
        auto control = AddControl(*manager, nullptr, "a", { 0, 0, 10, 10 });
        watcher->ObserveControl(control.Get());
        control->GetBody()->SetPosition({ 3, 3 });
        EXPECT_EQ(watcher->moves, 1);
        EXPECT_TRUE(behaviour->AttachTo(control->GetBody(), String("B")));
        // A name can be taken once per body, so a second augmentation called B is refused.
        EXPECT_FALSE(RefPointer<Behaviour>(new Behaviour)->AttachTo(control->GetBody(), String("B")));
        RefPointer<ControlAugmentation> found;
        EXPECT_TRUE(control->GetBody()->FindAugmentation(String("B"), found));
        EXPECT_EQ(found.Get(), behaviour.Get());
    }
    EXPECT_EQ(watcher->GetBody(), nullptr);
    EXPECT_EQ(behaviour->GetBody(), nullptr);
    EXPECT_EQ(Content()->GetFirstChild(), nullptr);
}
