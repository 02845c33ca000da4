/*
 * Tests how messengers are named, found, linked and destroyed, and how a message travels between
 * them. Text is parsed into actions, which go to a named target or, when the target is empty, to
 * the parent or the subscribers; the receiver's Execute then decides the result. Probes write what
 * reaches them into a shared log, and failures are read from the thread's error tree, so both are
 * emptied before each test.
 */
#include "messenger/Messenger.h"

#include "MessengerTestSupport.h"
#include "messenger/MessengerErrors.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

class MessengerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProbeLog().clear();
        ClearErrors();
    }

    // A probe made and initialised as the factory would.
    RefPointer<Probe> Make(const char16_t* name, Messenger* parent = nullptr, Script* script = nullptr)
    {
        RefPointer<Probe> probe(new Probe(String(name), parent, script));
        EXPECT_TRUE(probe->Init()) << String(name).ToUtf8();
        return probe;
    }

    bool Send(Messenger& from, const char16_t* text, const char16_t* target)
    {
        return from.SendText(String(text), String(target));
    }

    TestContext context;
};

// A messenger whose handler of "Echo" sends "Echo" on: to the next one, or
// to its subscribers when there is none.
class Echo : public Messenger {
public:
    explicit Echo(const char16_t* name)
        : Messenger(String(name), nullptr, nullptr)
    {
    }
    // Counts the call before sending on. A refused inner send comes back as kActionFailed, which
    // fails the send around it, so a refusal at the deepest level reaches the first caller as
    // false.
    int Execute(const Fragment& action, Messenger* sender) override
    {
        if (action.View() != u"Echo")
            return Messenger::Execute(action, sender);
        ++handled;
        bool sent = next ? SendTextTo(String(u"Echo"), next) : SendText(String(u"Echo"), String());
        return sent ? kActionDone : kActionFailed;
    }
    Messenger* next { nullptr };
    int handled { 0 };
};

// Whether an error of the code is among the errors and their causes.
bool Reported(const ErrorTree* error, uint64_t code)
{
    // Walks the siblings through Next and goes down into the causes through First, as a send that
    // fails reports an error of its own around the one that stopped it.
    for (; error; error = error->Next())
        if (error->Code() == code || Reported(error->First(), code))
            return true;
    return false;
}

} // namespace

// Handlers that send each other the message they handle are refused after a
// depth instead of running the stack out, and the next message is delivered.
TEST_F(MessengerTest, MessageLoopsAreRefused)
{
    // In the first case each messenger sends to the other through next. In the second next stays
    // null, so the message goes to the subscribers, and the mutual subscriptions bring it back.
    const struct {
        const char* name;
        bool broadcast;
    } cases[] = { { "to itself by name", false }, { "between subscribers", true } };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearErrors();
        RefPointer<Echo> loop(new Echo(u"Loop"));
        RefPointer<Echo> other(new Echo(u"Other"));
        ASSERT_TRUE(loop->Init() && other->Init());
        if (!c.broadcast) {
            loop->next = other.Get();
            other->next = loop.Get();
        }
        loop->Subscribe(other.Get());
        other->Subscribe(loop.Get());
        EXPECT_FALSE(other->SendTextTo(String(u"Echo"), loop.Get()));
        // The loop must run to some depth and must stop; the bounds leave the exact limit open.
        EXPECT_GT(loop->handled + other->handled, 8);
        EXPECT_LT(loop->handled + other->handled, 100);
        EXPECT_TRUE(Reported(CurrentErrorRoot().Newest(), MessengerErrorCode(kMessengerErrorNesting))) << NewestError();
        // "Unknown" is handled by neither, which is no failure. A depth left over from the refused
        // loop would make this send fail too.
        EXPECT_TRUE(loop->SendTextTo(String(u"Unknown"), other.Get()));
        loop->Unsubscribe(other.Get());
        other->Unsubscribe(loop.Get());
    }
}

TEST_F(MessengerTest, NameRules)
{
    RefPointer<Probe> parent = Make(u"Screen");
    RefPointer<Probe> play = Make(u"Play", parent.Get());
    struct Case {
        const char16_t* name;
        bool withParent;
        uint32_t error;
    };
    // Names are compared without regard to case, so PARENT is as reserved as Parent, and PLAY
    // collides with its sibling Play. The empty name is refused here because there is a parent.
    const Case cases[] = {
        { u"Parent", false, kMessengerErrorReservedName },
        { u"PARENT", true, kMessengerErrorReservedName },
        { u"a@b", false, kMessengerErrorBadName },
        { u"#", false, kMessengerErrorBadName },
        { u"a:b", true, kMessengerErrorBadName },
        { u"Say\"", true, kMessengerErrorBadName },
        { u"x/y", true, kMessengerErrorBadName },
        { u"", true, kMessengerErrorEmptyName },
        { u"PLAY", true, kMessengerErrorDuplicateName },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.name).ToUtf8());
        RefPointer<Probe> probe(new Probe(String(c.name), c.withParent ? parent.Get() : nullptr, nullptr));
        EXPECT_FALSE(probe->Init());
        EXPECT_EQ(NewestErrorCode(), MessengerErrorCode(c.error));
        // The shift binds before the &, so this compares bits 16 to 47 of the code; the low 16
        // hold the number that NewestError prints.
        EXPECT_EQ(NewestErrorCode() >> 16 & 0xFFFFFFFF, 1u);
        // Leaves the empty and the duplicate name, where the probe must also be without a parent
        // after the refused Init.
        if (c.withParent && c.error != kMessengerErrorReservedName && c.error != kMessengerErrorBadName) {
            EXPECT_EQ(probe->GetParent(), nullptr);
        }
    }
    // A refused child never shows among the children, and the first keeps its place.
    ASSERT_EQ(parent->Children().size(), 1u);
    EXPECT_EQ(parent->Find(String(u"play")), play.Get());
    // An empty name without a parent is allowed.
    Make(u"");
}

TEST_F(MessengerTest, FindResolvesNames)
{
    RefPointer<Probe> root = Make(u"Root");
    RefPointer<Probe> screen = Make(u"Screen", root.Get());
    RefPointer<Probe> other = Make(u"Other", root.Get());
    RefPointer<Probe> button = Make(u"Button", screen.Get());
    RefPointer<Probe> label = Make(u"Label", screen.Get());
    RefPointer<Probe> inner = Make(u"Inner", button.Get());
    RefPointer<Probe> global = Make(u"Menu");
    RefPointer<Probe> item = Make(u"Item", global.Get());
    ASSERT_TRUE(global->RegisterGlobal());

    struct Case {
        Messenger* from;
        const char16_t* name;
        Messenger* expected;
    };
    // An empty name or "parent" is the parent. A leading colon starts the search there, a second
    // one a level higher: "::Other" from button goes up to Screen and Root, then down to Other.
    // ":Other" fails from the root, which has such a child but no parent to start from. "Screen:"
    // goes down to Screen, where the empty rest leads back up to Root.
    const Case cases[] = {
        { button.Get(), u"", screen.Get() },
        { button.Get(), u"parent", screen.Get() },
        { root.Get(), u"", nullptr },
        { root.Get(), u"Parent", nullptr },
        { screen.Get(), u"BUTTON", button.Get() },
        { button.Get(), u":Label", label.Get() },
        { button.Get(), u"::Other", other.Get() },
        { root.Get(), u":Other", nullptr },
        { root.Get(), u"Screen:Button:Inner", inner.Get() },
        { root.Get(), u"Screen:Missing", nullptr },
        { root.Get(), u"Missing:Button", nullptr },
        { inner.Get(), u"^menu", global.Get() },
        { inner.Get(), u"^Menu:Item", item.Get() },
        { inner.Get(), u"^Nothing", nullptr },
        { root.Get(), u"Screen:", root.Get() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.name).ToUtf8());
        EXPECT_EQ(c.from->Find(String(c.name)), c.expected);
    }
}

TEST_F(MessengerTest, GlobalNames)
{
    RefPointer<Probe> first = Make(u"Menu");
    RefPointer<Probe> second = Make(u"MENU");
    EXPECT_TRUE(first->RegisterGlobal());
    EXPECT_FALSE(second->RegisterGlobal());
    // The refused one must not take the other's entry with it.
    second = nullptr;
    EXPECT_EQ(Messenger::FindGlobal(String(u"menu")), first.Get());
    // Destroying a registered messenger takes its name out, so a later search gives null and not a
    // dead pointer.
    first = nullptr;
    EXPECT_EQ(Messenger::FindGlobal(String(u"Menu")), nullptr);
}

TEST_F(MessengerTest, AttributesComeFromTheSection)
{
    // The section is found by the messenger's name, and its two Attribute lines count as one list.
    // Label stands in both; the later one wins, so the quoted "Go on" is found and not Start.
    Script* script = context.AddScript("A.ini",
        u"[Button]\nAttribute = Position(10, 20), Label(Start)\nOther = 1\nAttribute = Label(\"Go on\"), Empty\n");
    RefPointer<Probe> button = Make(u"Button", nullptr, script);
    EXPECT_EQ(script->UserCount(), 1u);
    BasicArray<Fragment> value;
    ASSERT_TRUE(button->GetAttribute(String(u"Position"), value));
    ASSERT_EQ(value.size(), 2u);
    EXPECT_EQ(value[1].TextString(), String(u"20"));
    ASSERT_TRUE(button->GetAttribute(String(u"Label"), value));
    ASSERT_EQ(value.size(), 1u);
    EXPECT_TRUE(value[0].IsQuoted());
    EXPECT_TRUE(button->GetAttribute(String(u"Empty"), value));
    EXPECT_TRUE(value.empty());
    // Attribute names, unlike messenger names, must match in case.
    EXPECT_FALSE(button->GetAttribute(String(u"label"), value));
    button = nullptr;
    EXPECT_EQ(script->UserCount(), 0u);
}

TEST_F(MessengerTest, SubscribingTwiceNotifiesOnce)
{
    RefPointer<Probe> a = Make(u"A");
    RefPointer<Probe> b = Make(u"B");
    a->Subscribe(b.Get());
    a->Subscribe(b.Get());
    // The messenger subscribed to hears of it first, then the subscriber. The repeated call sends
    // neither notice.
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "B:Subscribed<A", "A:Subscribed<B" }));
    EXPECT_EQ(b->Subscribers().size(), 1u);
    ProbeLog().clear();
    a->Unsubscribe(b.Get());
    a->Unsubscribe(b.Get());
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "B:Unsubscribed<A", "A:Unsubscribed<B" }));
    EXPECT_TRUE(b->Subscribers().empty());
    EXPECT_TRUE(a->Subscriptions().empty());
}

TEST_F(MessengerTest, EmptyTargetReachesParentAndSubscribers)
{
    RefPointer<Probe> root = Make(u"Root");
    RefPointer<Probe> s1 = Make(u"S1");
    RefPointer<Probe> s2 = Make(u"S2");
    s1->Subscribe(root.Get());
    s2->Subscribe(root.Get());
    ProbeLog().clear();
    EXPECT_TRUE(Send(*root, u"Ping", u""));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "S1:Ping<Root", "S2:Ping<Root" }));

    RefPointer<Probe> child = Make(u"Child", root.Get());
    // Child has a parent, so its message goes there and is not passed on to S1 and S2, although
    // they subscribe to Root.
    ProbeLog().clear();
    EXPECT_TRUE(Send(*child, u"Ping", u""));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Root:Ping<Child" }));
}

TEST_F(MessengerTest, SendingFailures)
{
    RefPointer<Probe> root = Make(u"Root");
    RefPointer<Probe> child = Make(u"Child", root.Get());
    EXPECT_FALSE(Send(*child, u"Ping", u"Nobody"));
    EXPECT_EQ(NewestError(), "6: \"Child\" finds no \"Nobody\"");
    EXPECT_FALSE(Send(*child, u"Ping(", u""));
    EXPECT_EQ(NewestError(), "5: A message does not parse: Ping(");
    // A failed action fails the message, but the later actions still run.
    EXPECT_FALSE(Send(*child, u"Fail, Later", u""));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Root:Fail<Child", "Root:Later<Child" }));
    EXPECT_EQ(NewestErrorCode(), MessengerErrorCode(kMessengerErrorDeliver));
    // Not handled is not a failure; an empty fragment is skipped.
    EXPECT_TRUE(Send(*child, u"Unknown, , Done", u""));
    EXPECT_TRUE(child->SendFragmentTo(Fragment(), nullptr));
}

TEST_F(MessengerTest, DestroyingAParentUndoesEveryLink)
{
    RefPointer<Probe> outside = Make(u"Outside");
    RefPointer<Probe> parent = Make(u"Parent1");
    // Kept by plain pointers, these two live until the parent goes, while a RefPointer would
    // destroy the child on letting go. Both pointers are dead once parent is released.
    Probe* first = new Probe(String(u"First"), parent.Get(), nullptr);
    Probe* second = new Probe(String(u"Second"), parent.Get(), nullptr);
    ASSERT_TRUE(first->Init());
    ASSERT_TRUE(second->Init());
    RefPointer<Probe> held = Make(u"Held", parent.Get());
    // Children subscribed to an outsider, to each other, and the outsider to a child.
    first->Subscribe(outside.Get());
    second->Subscribe(first);
    outside->Subscribe(second);
    held->Subscribe(outside.Get());
    ASSERT_TRUE(outside->RegisterGlobal());

    parent = nullptr;
    // The children nobody held went with the parent; the held one is now a root.
    EXPECT_EQ(outside->Subscribers().size(), 1u);
    EXPECT_EQ(outside->Subscribers().front(), held.Get());
    EXPECT_TRUE(outside->Subscriptions().empty());
    EXPECT_EQ(held->GetParent(), nullptr);
    EXPECT_EQ(held->Find(String()), nullptr);
    held = nullptr;
    EXPECT_TRUE(outside->Subscribers().empty());
}

TEST_F(MessengerTest, ChildLeavesItsParentWhenReleased)
{
    RefPointer<Probe> parent = Make(u"Screen");
    RefPointer<Probe> child = Make(u"Button", parent.Get());
    EXPECT_EQ(parent->Children().size(), 1u);
    // Releasing the last reference destroys the child though its parent lives on, so Children does
    // not keep it alive. Were the entry to stay, the Init of "BUTTON" below would be refused as a
    // duplicate.
    child = nullptr;
    EXPECT_TRUE(parent->Children().empty());
    // The name is free again.
    Make(u"BUTTON", parent.Get());
}
