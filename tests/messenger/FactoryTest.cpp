/*
 * Registers probe classes with the messenger factory and makes objects from script sections,
 * checking which sections are accepted, which script defines them, which parent they get and how
 * their message tables react. A section's Class key picks the registered C++ type, and a Defined
 * key sends the search to the section of the same name in another script. The factory outlives a
 * single test, so SetUp registers the classes once and later tests find them there. Root and the
 * scripts are made anew for each test.
 */
#include "messenger/MessengerFactory.h"

#include "MessengerTestSupport.h"
#include "messenger/MessengerErrors.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "messenger/MessengerWithTable.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// The base Init runs in full before the failure is reported, so the factory has to give up an
// object that is already set up.
class FailingProbe : public Probe {
public:
    using Probe::Probe;
    bool Init() override { return Probe::Init() && false; }
};

// The factory serves a C++ type under one class name only, so Graph, Recursive and State each need
// a type of their own even though they add nothing to Probe.
class TestGraph : public Probe {
public:
    using Probe::Probe;
};

class TestRecursive : public Probe {
public:
    using Probe::Probe;
};

class TestState : public Probe {
public:
    using Probe::Probe;
};

// Makes the section its key "Make" names as its child, as a viewport makes
// its font cache or a graph its states.
class Maker : public Probe {
public:
    using Probe::Probe;
    bool Init() override
    {
        if (!Probe::Init())
            return false;
        BasicArray<Fragment>* value = nullptr;
        // A section without the key ends the chain: it makes no child and succeeds.
        if (!GetScript() || !GetScript()->GetKey(GetSectionName(), String(u"Make"), value) || !value)
            return true;
        // The child is made inside Init, while this object's own making is still under way. That
        // nesting is what lets a section come to need itself.
        child = CreateMessenger(value->front().TextString(), this, GetScript());
        // A child that cannot be made fails its maker as well, so a failure at the bottom of a
        // chain reaches the top.
        return child != nullptr;
    }
    RefPointer<Messenger> child;
};

using TableProbe = MessengerWithTable<Probe>;

class FactoryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProbeLog().clear();
        ASSERT_TRUE(RegisterMessengerFactory());
        factory = FindMessengerFactory();
        ASSERT_NE(factory, nullptr);
        // Registered classes stay from one test to the next, and adopting a served name again is
        // refused. Finding Probe therefore stands for the whole set being in place.
        if (!factory->FindClass(String(u"Probe"))) {
            ASSERT_TRUE(AdoptScriptClass<MessengerFactoryHelper<Probe>>(*factory, String(u"Probe")));
            ASSERT_TRUE(AdoptScriptClass<MessengerFactoryHelper<FailingProbe>>(*factory, String(u"Failing")));
            ASSERT_TRUE(AdoptScriptClass<MessengerFactoryHelper<TableProbe>>(*factory, String(u"TableProbe")));
            ASSERT_TRUE(AdoptScriptClass<MessengerFactoryHelper<Maker>>(*factory, String(u"Maker")));
            using GraphHelper = MessengerStateGraphFactoryHelper<TestGraph, TestRecursive>;
            // The second type is the one a parent must have for a graph to be placed under it;
            // under anything else the graph gets no parent.
            ASSERT_TRUE(AdoptScriptClass<GraphHelper>(*factory, String(u"Graph")));
            ASSERT_TRUE(AdoptScriptClass<MessengerFactoryHelper<TestRecursive>>(*factory, String(u"Recursive")));
            using StateHelper = MessengerStateFactoryHelper<TestState, TestGraph>;
            // For a state the second type is the graph it needs around it.
            ASSERT_TRUE(AdoptScriptClass<StateHelper>(*factory, String(u"State")));
        }
        root = RefPointer<Probe>(new Probe(String(u"Root"), nullptr, nullptr));
        ASSERT_TRUE(root->Init());
    }

    // A null parent means root here. Tests that need an object made with no parent call
    // CreateMessenger themselves.
    RefPointer<Messenger> Create(const char16_t* name, Script* script, Messenger* parent = nullptr)
    {
        return CreateMessenger(String(name), parent ? parent : root.Get(), script);
    }

    TestContext context;
    MessengerFactory* factory { nullptr };
    RefPointer<Probe> root;
};

std::string MakeErrorText()
{
    // The error is recognised by its number and the colon after it, so its wording can change
    // without breaking the test.
    return std::to_string(kMessengerErrorMadeWithinItself) + ": ";
}

} // namespace

TEST_F(FactoryTest, MakesTheClassNamedBySection)
{
    Script* script = context.AddScript("A.ini",
        u"[Button]\nClass = Probe\n[Lower]\nClass = probe\n[NoClass]\nImage = x.bmp\n"
        u"[EmptyClass]\nClass =\n[Failing]\nClass = Failing\n");
    RefPointer<Messenger> button = Create(u"Button", script);
    ASSERT_NE(button, nullptr);
    EXPECT_NE(dynamic_cast<Probe*>(button.Get()), nullptr);
    EXPECT_EQ(button->GetParent(), root.Get());
    EXPECT_EQ(button->GetScript(), script);
    // Class names are case-sensitive, unlike section names.
    RefPointer<Messenger> upper = Create(u"BUTTON", script, button.Get());
    EXPECT_NE(upper, nullptr);
    // Five ways to fail: a class name in the wrong case, no Class key, an empty one, no such
    // section, and an Init that reports failure.
    for (const char16_t* name : { u"Lower", u"NoClass", u"EmptyClass", u"Missing", u"Failing" }) {
        SCOPED_TRACE(String(name).ToUtf8());
        EXPECT_EQ(Create(name, script), nullptr);
    }
    // Only button is left under root: upper was made under button, and the failed attempts left no
    // child behind.
    EXPECT_EQ(root->Children().size(), 1u);
    // The two users are button and upper; failed makings must not keep the script in use.
    EXPECT_EQ(script->UserCount(), 2u);
    // A request of another kind is refused.
    ObjectFactoryArgs other;
    EXPECT_EQ(GetObjectFactory()->Create(typeid(Messenger), &other), nullptr);
}

TEST_F(FactoryTest, DefinedChainsAndCycles)
{
    // Loop leads from A.ini to C.ini and back, Two names two scripts at once, Gone names a script
    // that does not exist, and Self leads to its own script. None of them ends at a section with a
    // class.
    Script* a = context.AddScript("A.ini",
        u"[Shared]\nDefined = B.ini\n[Loop]\nDefined = C.ini\n[Two]\nDefined = B.ini, C.ini\n"
        u"[Gone]\nDefined = Nowhere.ini\n[Self]\nDefined = A.ini\n");
    Script* b = context.AddScript("B.ini", u"[Shared]\nDefined = D.ini\n");
    Script* d = context.AddScript("D.ini", u"[shared]\nClass = Probe\nAttribute = From(D)\n");
    context.AddScript("C.ini", u"[Loop]\nDefined = A.ini\n");

    RefPointer<Messenger> shared = Create(u"Shared", a);
    ASSERT_NE(shared, nullptr);
    // The chain goes from A.ini through B.ini to D.ini, where the section is written in lowercase.
    // The object belongs to the script at the end, not to the one it was asked from.
    EXPECT_EQ(shared->GetScript(), d);
    BasicArray<Fragment> from;
    ASSERT_TRUE(shared->GetAttribute(String(u"From"), from));
    EXPECT_EQ(from.front().TextString(), String(u"D"));
    // The search can start in the middle of a chain and ends at the same script.
    EXPECT_EQ(MessengerFactory::DefiningScript(String(u"Shared"), b), d);
    for (const char16_t* name : { u"Loop", u"Two", u"Gone", u"Self" }) {
        SCOPED_TRACE(String(name).ToUtf8());
        EXPECT_EQ(Create(name, a), nullptr);
    }
}

// A section whose making needs itself, however far down and in whatever
// case it is named, is refused instead of being made until the stack runs out.
TEST_F(FactoryTest, SectionsMadeWithinThemselves)
{
    // One makes Two, which makes "one" again, so the check has to ignore case as section lookup
    // does. Top, Middle and Leaf form a chain that ends, as Leaf has no Make key.
    Script* script = context.AddScript("A.ini",
        u"[Self]\nClass = Maker\nMake = Self\n[One]\nClass = Maker\nMake = Two\n[Two]\nClass = Maker\nMake = one\n"
        u"[Top]\nClass = Maker\nMake = Middle\n[Middle]\nClass = Maker\nMake = Leaf\n[Leaf]\nClass = Maker\n");
    for (const char16_t* name : { u"Self", u"One", u"Two" }) {
        SCOPED_TRACE(String(name).ToUtf8());
        // Without this the newest error could be one left from the section before.
        ClearErrors();
        EXPECT_EQ(Create(name, script), nullptr);
        EXPECT_TRUE(NewestError().find(MakeErrorText()) != std::string::npos) << NewestError();
    }
    // A chain without a cycle is made, and the same section again beside it.
    RefPointer<Messenger> top = Create(u"Top", script);
    ASSERT_NE(top, nullptr);
    // Top's chain has already made a Leaf. A section is refused only while its own making is still
    // running, so a second one can be made afterwards.
    EXPECT_NE(Create(u"Leaf", script, top.Get()), nullptr);
}

TEST_F(FactoryTest, ClassNamesAreServedOnce)
{
    // A second factory for a served name is refused and the first stays.
    EXPECT_FALSE(AdoptScriptClass<MessengerFactoryHelper<TestState>>(*factory, String(u"Probe")));
    // The type behind the name is still Probe, not the refused TestState.
    EXPECT_EQ(factory->FindClass(String(u"Probe")), &typeid(Probe));
    // So is a second factory for a type already made under another name.
    EXPECT_FALSE(AdoptScriptClass<MessengerFactoryHelper<Probe>>(*factory, String(u"Probe2")));
    EXPECT_EQ(factory->FindClass(String(u"Probe2")), nullptr);
    // Class factories share the messenger factory's lock.
    for (Object* child : factory->Children())
        EXPECT_EQ(child->Lock(), factory->Lock());
    // Registering again succeeds and keeps the factory that is there, along with its classes.
    EXPECT_TRUE(RegisterMessengerFactory());
    EXPECT_EQ(FindMessengerFactory(), factory);
}

TEST_F(FactoryTest, StatesAndGraphsFindTheirParents)
{
    Script* script = context.AddScript(
        "S.ini", u"[Top]\nClass = Graph\n[Outer]\nClass = Recursive\n[Inner]\nClass = Graph\n[Step]\nClass = State\n");
    RefPointer<Messenger> top = CreateMessenger(String(u"Top"), nullptr, script);
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->GetParent(), nullptr);
    // A graph under something that is not a recursive state is a top-level graph.
    RefPointer<Messenger> loose = Create(u"Top", script);
    ASSERT_NE(loose, nullptr);
    // The root passed in by Create is dropped, not kept as parent, because it is not a
    // TestRecursive.
    EXPECT_EQ(loose->GetParent(), nullptr);

    RefPointer<Messenger> outer = Create(u"Outer", script);
    RefPointer<Messenger> inner = Create(u"Inner", script, outer.Get());
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(inner->GetParent(), outer.Get());

    RefPointer<Messenger> step = Create(u"Step", script, inner.Get());
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->GetParent(), inner.Get());
    // A state needs a graph around its given parent.
    EXPECT_EQ(Create(u"Step", script), nullptr);
    // With no parent at all there is no graph to find either, so this fails like the state under
    // root.
    EXPECT_EQ(CreateMessenger(String(u"Step"), nullptr, script), nullptr);
}

TEST_F(FactoryTest, MessageTables)
{
    // The first fragment of an OnMessage entry is the pattern, and the rest are the actions to
    // run. Clicked(Start) limits the sender, Score(, 1) leaves the sender open and asks for an
    // argument, and Start(red) also asks for the sender's tag.
    Script* script = context.AddScript("T.ini",
        u"[Panel]\nClass = TableProbe\n"
        u"OnMessage = Clicked(Start), FromStart(&1)\n"
        u"OnMessage = Clicked, FromAnyone\n"
        u"OnMessage = Clicked(Start), FromStartAgain\n"
        u"OnMessage = Score(, 1), ScoreOne\n"
        u"OnMessage = Pair, Got(&1, &2, \"&1\", &0, &x, Deep(&1))\n"
        u"OnMessage = Tagged(Start(red)), RedOnly\n"
        u"OnMessage = Silent\n"
        u"OnMessage = Fail, FromTable\n"
        u"[Broken]\nClass = TableProbe\nOnMessage = Clicked, Fine\nOnMessage =\n");
    RefPointer<Messenger> panel = Create(u"Panel", script);
    ASSERT_NE(panel, nullptr);
    // One empty OnMessage entry spoils the whole section, even though the entry before it is good.
    EXPECT_EQ(Create(u"Broken", script), nullptr);
    RefPointer<Probe> start(new Probe(String(u"Start"), root.Get(), nullptr));
    ASSERT_TRUE(start->Init());
    // Differs from start in letter case alone, to show that sender names in the table ignore it.
    RefPointer<Probe> shouting(new Probe(String(u"START"), nullptr, nullptr));
    ASSERT_TRUE(shouting->Init());
    RefPointer<Probe> other(new Probe(String(u"Other"), nullptr, nullptr));
    ASSERT_TRUE(other->Init());

    struct Case {
        Probe* from;
        const char16_t* message;
        bool succeeds;
        std::vector<std::string> log;
    };
    // The panel handles the message itself first, then runs the table's actions with itself as
    // sender. In Pair, &1 becomes the first argument, also inside Deep, and &2 becomes empty as
    // there is no second; the quoted "&1", &0 and &x stay as written. A quoted "1" does not match
    // the plain 1 of the Score entry.
    const Case cases[] = {
        // The sender's entries run first, in file order, then those for anyone.
        { start.Get(), u"Clicked", true,
            { "Panel:Clicked<Start", "Panel:FromStart()<Panel", "Panel:FromStartAgain<Panel",
                "Panel:FromAnyone<Panel" } },
        // Table names ignore case; built-in action names do not.
        { shouting.Get(), u"clicked", true,
            { "Panel:clicked<START", "Panel:FromStart()<Panel", "Panel:FromStartAgain<Panel",
                "Panel:FromAnyone<Panel" } },
        { other.Get(), u"Clicked", true, { "Panel:Clicked<Other", "Panel:FromAnyone<Panel" } },
        { other.Get(), u"Score(1)", true, { "Panel:Score(1)<Other", "Panel:ScoreOne<Panel" } },
        { other.Get(), u"Score(2)", true, { "Panel:Score(2)<Other" } },
        { other.Get(), u"Score(\"1\")", true, { "Panel:Score(\"1\")<Other" } },
        { other.Get(), u"Pair(\"a b\")", true,
            { "Panel:Pair(\"a b\")<Other", "Panel:Got(\"a b\",,\"&1\",&0,&x,Deep(\"a b\"))<Panel" } },
        { start.Get(), u"Tagged", true, { "Panel:Tagged<Start" } },
        { other.Get(), u"Silent", true, { "Panel:Silent<Other" } },
        // A failed own action stands; the table is not consulted.
        { other.Get(), u"Fail", false, { "Panel:Fail<Other" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.message).ToUtf8());
        ProbeLog().clear();
        EXPECT_EQ(c.from->SendTextTo(String(c.message), panel.Get()), c.succeeds);
        EXPECT_EQ(ProbeLog(), c.log);
    }
    // The same message matched nothing in the table above, while start had no tag. Now RED fits
    // the entry's red, as tags are compared without regard to case.
    start->SetTag(String(u"RED"));
    ProbeLog().clear();
    EXPECT_TRUE(start->SendTextTo(String(u"Tagged"), panel.Get()));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Panel:Tagged<Start", "Panel:RedOnly<Panel" }));
}
