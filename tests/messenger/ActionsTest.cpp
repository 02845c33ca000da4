/*
 * Sends action messages from Button1 to Screen and checks which probes receive what, and what ends
 * up in the settings stores. Run delivers the text; each probe writes what reaches it to the
 * shared ProbeLog as "receiver:message<sender", so the order of the entries shows the order of
 * execution. Built-in actions such as Tag leave no entry of their own. Because the log is shared,
 * a test clears it before each message whose entries it compares on their own.
 */
#include "MessengerTestSupport.h"
#include "messenger/MessengerErrors.h"

#include <gtest/gtest.h>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// A screen with two children; the title's messages arrive at Screen from
// the button, so replies and "Message((...))" reach Root and the watcher.
class ActionsTest : public ::testing::Test {
protected:
    // Watcher has no parent and hears of Screen through its subscription alone. The second
    // clearing of the log makes every test start from an empty one, whatever making the probes
    // wrote there.
    void SetUp() override
    {
        ProbeLog().clear();
        ClearErrors();
        root = Make(u"Root");
        screen = Make(u"Screen", root.Get());
        viewport = Make(u"Viewport", screen.Get());
        button = Make(u"Button1", screen.Get());
        watcher = Make(u"Watcher");
        watcher->Subscribe(screen.Get());
        ProbeLog().clear();
    }

    RefPointer<Probe> Make(const char16_t* name, Messenger* parent = nullptr)
    {
        RefPointer<Probe> probe(new Probe(String(name), parent, nullptr));
        EXPECT_TRUE(probe->Init());
        return probe;
    }

    // Delivers a message to Screen from Button1.
    bool Run(const char16_t* message) { return button->SendText(String(message), String(u"Parent")); }

    std::string Var(const char16_t* section, const char16_t* key)
    {
        String value;
        return context.varConfig.GetValue(String(section), String(key), value) ? value.ToUtf8() : "<none>";
    }

    TestContext context;
    // Declared after the context, so the probes are destroyed before it.
    RefPointer<Probe> root, screen, viewport, button, watcher;
};

} // namespace

TEST_F(ActionsTest, If)
{
    struct Case {
        const char16_t* message;
        bool succeeds;
        std::vector<std::string> log;
    };
    // The result is that of the branch that ran: Then gives 0, so the first row fails although its
    // condition held. With no else branch a failed condition still succeeds, and If with a
    // condition alone runs nothing, not even the condition.
    const Case cases[] = {
        { u"If(Done, Then, Else)", false, { "Screen:Done<Button1", "Screen:Then<Button1" } },
        // An action the object does not know gives 0, so the else branch runs.
        { u"If(Unknown, Then, Done)", true, { "Screen:Unknown<Button1", "Screen:Done<Button1" } },
        { u"If(Fail, Then)", true, { "Screen:Fail<Button1" } },
        { u"If(Done, Done)", true, { "Screen:Done<Button1", "Screen:Done<Button1" } },
        { u"If(Done)", true, {} },
        { u"If(Tag(x), Fail)", false, { "Screen:Fail<Button1" } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(String(c.message).ToUtf8());
        ProbeLog().clear();
        EXPECT_EQ(Run(c.message), c.succeeds);
        EXPECT_EQ(ProbeLog(), c.log);
    }
}

TEST_F(ActionsTest, MessageSendsToNamedTargetsParentAndSubscribers)
{
    EXPECT_TRUE(Run(u"Message(Viewport(Show))"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Viewport:Show<Screen" }));
    ProbeLog().clear();
    // An empty target name stands for the parent and the subscribers, in that order; the sender
    // they see is Screen, not the button that started the message.
    EXPECT_TRUE(Run(u"Message((Clicked))"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Root:Clicked<Screen", "Watcher:Clicked<Screen" }));
    ProbeLog().clear();
    EXPECT_TRUE(Run(u"Message(Viewport(A, B), :Screen(C))"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Viewport:A<Screen", "Viewport:B<Screen", "Screen:C<Screen" }));
    ClearErrors();
    // An unknown target makes the message fail, but the targets after it are still served.
    EXPECT_FALSE(Run(u"Message(Nobody(Show), Viewport(Still))"));
    EXPECT_EQ(ProbeLog().back(), "Viewport:Still<Screen");
    // Built-in names are case-sensitive.
    ProbeLog().clear();
    // The lowercase name is not taken as the built-in action: the whole text goes to Screen as an
    // action of its own, and Viewport gets nothing.
    EXPECT_TRUE(Run(u"message(Viewport(Show))"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Screen:message(Viewport(Show))<Button1" }));
}

TEST_F(ActionsTest, TagSubscriptionsAndAttributes)
{
    // The actions run from left to right, so RemAttribute finds the attribute that the action
    // before it set.
    EXPECT_TRUE(Run(u"Tag(Red), SetAttribute(Position, 10, 20), SetAttribute(Gone, 1), RemAttribute(Gone)"));
    EXPECT_EQ(screen->GetTag(), String(u"Red"));
    BasicArray<Fragment> value;
    ASSERT_TRUE(screen->GetAttribute(String(u"Position"), value));
    EXPECT_EQ(value.size(), 2u);
    EXPECT_FALSE(screen->GetAttribute(String(u"Gone"), value));

    // The values come back as the arguments of a new message named by the first argument, sent to
    // the parent and the subscribers.
    EXPECT_TRUE(Run(u"GetAttribute(Answer, Position)"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Root:Answer(10,20)<Screen", "Watcher:Answer(10,20)<Screen" }));

    ProbeLog().clear();
    EXPECT_TRUE(Run(u"Subscribe(Viewport)"));
    EXPECT_EQ(viewport->Subscribers().front(), screen.Get());
    // Without an argument Subscribe takes the parent, which is why Screen then shows up at Root.
    EXPECT_TRUE(Run(u"Unsubscribe(Viewport), Subscribe"));
    EXPECT_TRUE(viewport->Subscribers().empty());
    EXPECT_EQ(root->Subscribers().front(), screen.Get());
    EXPECT_FALSE(Run(u"Subscribe(Nobody)"));
}

TEST_F(ActionsTest, VariablesKeepValuesAsWritten)
{
    // A variable is written as Key(Section), so Score(Game) is the key Score in section Game.
    EXPECT_TRUE(Run(u"SetVar(Score(Game), 10), SetVar(Name(Game), \"A, B\"), SetVar(List(Game), Done(1, 2))"));
    EXPECT_EQ(Var(u"Game", u"Score"), "10");
    // Sections and keys are found in any letter case, and the quotes are part of the stored value.
    // The nested value below is written out anew, without the space after its comma.
    EXPECT_EQ(Var(u"game", u"name"), "\"A, B\"");
    EXPECT_EQ(Var(u"Game", u"List"), "Done(1,2)");

    // A variable that is not there is answered with an empty argument, Got(), and is not a
    // failure.
    EXPECT_TRUE(Run(u"GetVar(Got, Name(Game)), GetVar(Got, Missing(Game))"));
    EXPECT_EQ(ProbeLog(),
        (std::vector<std::string> { "Root:Got(\"A, B\")<Screen", "Watcher:Got(\"A, B\")<Screen", "Root:Got()<Screen",
            "Watcher:Got()<Screen" }));

    // Removing an entry that is already gone succeeds too.
    EXPECT_TRUE(Run(u"RemVar(Score(Game)), RemVar(Score(Game))"));
    EXPECT_EQ(Var(u"Game", u"Score"), "<none>");
    // A section without a key name is refused, for writing and for reading.
    EXPECT_FALSE(Run(u"SetVar((Game), 1)"));
    EXPECT_FALSE(Run(u"GetVar(Got, (Game))"));
    // Too few arguments do nothing.
    EXPECT_TRUE(Run(u"SetVar(Score(Game)), GetVar(Got), SetVar"));
    EXPECT_EQ(Var(u"Game", u"Score"), "<none>");
}

TEST_F(ActionsTest, SettingsStoresAndCopies)
{
    // Language() names a key in the section with the empty name. The copy already sees the value
    // written by the action before it.
    EXPECT_TRUE(Run(u"SetUserSetting(Language(), \"EN\"), CopyUserToVar(Language(), Lang(Copy))"));
    String value;
    ASSERT_TRUE(context.userConfig.GetValue(String(), String(u"Language"), value));
    // Settings take the value read as a string: the quotes are gone.
    EXPECT_EQ(value, String(u"EN"));
    EXPECT_EQ(Var(u"Copy", u"Lang"), "EN");
    EXPECT_TRUE(Run(u"CopyVarToShared(Lang(Copy), Last(Title)), CopySharedToUser(Missing(X), Empty(Y))"));
    ASSERT_TRUE(context.sharedConfig.GetValue(String(u"Title"), String(u"Last"), value));
    EXPECT_EQ(value, String(u"EN"));
    // Copying a missing entry succeeds and creates the target with an empty value, so GetValue
    // finds it.
    ASSERT_TRUE(context.userConfig.GetValue(String(u"Y"), String(u"Empty"), value));
    EXPECT_TRUE(value.IsEmpty());
    EXPECT_TRUE(Run(u"RemSharedSetting(Last(Title)), RemUserSetting(Empty(Y))"));
    EXPECT_FALSE(context.sharedConfig.GetValue(String(u"Title"), String(u"Last"), value));

    // A missing shared store and a refusing store fail, with the names involved.
    context.sharedAvailable = false;
    EXPECT_FALSE(Run(u"SetSharedSetting(Key(Sec), 1)"));
    EXPECT_NE(NewestError().find("Screen"), std::string::npos);
    context.sharedAvailable = true;
    context.vars.refuse = true;
    ClearErrors();
    EXPECT_FALSE(Run(u"CopyUserToVar(Language(), Lang(Copy))"));
    bool mentioned = false;
    // The whole list is searched, as the error with the names need not be the newest one.
    for (const ErrorTree* e = CurrentErrorRoot().Newest(); e; e = e->Next())
        mentioned |= e->Description().ToUtf8().find("\"Lang\" of section \"Copy\"") != std::string::npos;
    EXPECT_TRUE(mentioned);
    EXPECT_FALSE(Run(u"CopyUserToVar((x), Lang(Copy))"));
}

TEST_F(ActionsTest, ReferencesExpandBeforeAnyAction)
{
    // The sign in front chooses the source: @ reads variables, # user settings, $ shared settings,
    // and % an attribute of a named object.
    context.varConfig.SetValue(String(u"S"), String(u"Both"), String(u"Done, Second(\"x, y\")"));
    context.userConfig.SetValue(String(u"S"), String(u"One"), String(u"Viewport(Show)"));
    context.sharedConfig.SetValue(String(u"S"), String(u"Two"), String(u"Tagged"));
    button->SetAttribute(String(u"Position"), BasicArray<Fragment> { Fragment::FromText(String(u"7")) });

    // Several fragments of one reference are spliced in its place.
    EXPECT_TRUE(Run(u"First, @Both(S), Last"));
    EXPECT_EQ(ProbeLog(),
        (std::vector<std::string> {
            "Screen:First<Button1", "Screen:Done<Button1", "Screen:Second(\"x, y\")<Button1", "Screen:Last<Button1" }));
    ProbeLog().clear();
    // References expand inside nested arguments as well: #One(S) turns into Viewport(Show), which
    // Message then takes as a target. The part named Other adds nothing, so Report gets 7 alone.
    EXPECT_TRUE(Run(u"Message(#One(S)), Tag($Two(S)), Report(%Button1(Attribute(Position), Other))"));
    EXPECT_EQ(screen->GetTag(), String(u"Tagged"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Viewport:Show<Screen", "Screen:Report(7)<Button1" }));

    // Quoted fragments stay as they are.
    ProbeLog().clear();
    // A % reference that asks for nothing expands to nothing, so Say is left with one argument.
    EXPECT_TRUE(Run(u"Say(\"@Both(S)\", %Button1)"));
    EXPECT_EQ(ProbeLog(), (std::vector<std::string> { "Screen:Say(\"@Both(S)\")<Button1" }));

    // A missing entry fails the whole message before anything runs.
    ProbeLog().clear();
    ClearErrors();
    EXPECT_FALSE(Run(u"First, @Missing(Sec)"));
    EXPECT_TRUE(ProbeLog().empty());
    bool named = false;
    for (const ErrorTree* e = CurrentErrorRoot().Newest(); e; e = e->Next()) {
        std::string text = e->Description().ToUtf8();
        named |= text.find("Screen") != std::string::npos && text.find("\"Missing\"") != std::string::npos
            && text.find("\"Sec\"") != std::string::npos;
    }
    EXPECT_TRUE(named);
    EXPECT_FALSE(Run(u"First, %Nobody(Attribute(X))"));
    // The stored text has an open bracket, so it cannot be read as fragments and the message that
    // refers to it fails.
    context.varConfig.SetValue(String(u"S"), String(u"Bad"), String(u"Open("));
    EXPECT_FALSE(Run(u"First, @Bad(S)"));
    // The log was last cleared before the first of these failures, so this shows that First ran in
    // none of the three messages.
    EXPECT_TRUE(ProbeLog().empty());
}

TEST_F(ActionsTest, TerminateAsksTheApplication)
{
    EXPECT_TRUE(Run(u"Terminate"));
    // Exactly one request must have reached the application.
    EXPECT_EQ(context.quits, (std::vector<bool> { true }));
}
