/*
 * Checks that the controls of a navigation state are on the content layer while that state is
 * current and gone afterwards. Make builds a viewport and a state graph from one script, registers
 * the viewport and starts the graph. Tests then click, update the graph, and read back the current
 * state and the layer's children by name.
 */
#include "ControlsTestSupport.h"

#include "core/ObjectRegistry.h"
#include "messenger/MessengerFactory.h"
#include "render/ControlBody.h"
#include "states/MessengerStateGraph.h"
#include "states/NavigationState.h"

#include <string>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

// Screens on the registered viewport: a navigation state's controls live
// on the content layer while it is current.
class NavigationControlsTest : public ControlsTest {
protected:
    // The graph is stopped while the viewport still exists, because its current state has controls
    // there. The registry is shared by the whole process, so the viewport entered by Make must be
    // cleared or it would outlast the test. The graph is null if Make failed early.
    void TearDown() override
    {
        if (graph)
            graph->Stop();
        graph = nullptr;
        viewport = nullptr;
        ObjectRegistry::Instance().Clear();
        ControlsTest::TearDown();
    }

    // True means that the graph was made, not that it started: the result of Start goes to a field
    // of its own, so a test can expect a failed start. The viewport is registered before the graph
    // is created and started.
    bool Make(const std::u16string& screens)
    {
        std::u16string text = kScriptHeader;
        text += u"[Viewport]\nClass = Viewport\nCursor = Pointer\n"
                u"[Main]\nClass = NavigationStateGraph\nStartState = First\nState = Second\nEndState = Done\n"
                u"Action = First, 0, Second\nAction = Second, 0, Done\n"
                u"[Done]\nClass = NavigationState\n"
            + screens;
        if (!MakeViewport(text.c_str()) || !ObjectRegistry::Instance().Add(kRegistryViewport, viewport.Get()))
            return false;
        RefPointer<Messenger> made = CreateMessenger(String(u"Main"), root.Get(), context.scripts["Start.ini"].get());
        graph = RefPointer<MessengerStateGraph>(dynamic_cast<MessengerStateGraph*>(made.Get()));
        started = graph && graph->Start();
        return graph != nullptr;
    }

    // The names of the content layer's children, front to back.
    std::vector<std::string> Shown()
    {
        // Children whose control isn't a Messenger are left out of the list.
        std::vector<std::string> names;
        ControlBody* content = Manager()->GetContentLayer()->GetBody();
        for (ControlBody* body = content->GetFirstChild(); body; body = body->GetNextSibling())
            if (auto* messenger = dynamic_cast<Messenger*>(body->GetControl()))
                names.push_back(messenger->GetName().ToUtf8());
        return names;
    }

    std::string Current()
    {
        // The cast gives null for a null state too, so a graph without a current state yields an
        // empty name.
        auto* state = dynamic_cast<Messenger*>(graph->GetCurrentState());
        return state ? state->GetName().ToUtf8() : "";
    }

    RefPointer<MessengerStateGraph> graph;
    bool started { false };
};

// B is listed later and lies in front of A, but it measures only 5 by 5, so the click at (15, 15)
// goes to the button of 20 by 20. Its Clicked message is mapped to Progress by First, and the
// graph's table then leads to Second.
TEST_F(NavigationControlsTest, ControlsLiveWhileTheirScreenIsCurrent)
{
    ASSERT_TRUE(Make(u"[First]\nClass = NavigationState\nControl = A\nControl = B\nOnMessage = Clicked, Progress\n"
                     u"[Second]\nClass = NavigationState\nControl = C\n"
                     u"[A]\nClass = ButtonControl\nSize = 20, 20\n[B]\nClass = Control\nSize = 5, 5\n"
                     u"[C]\nClass = Control\nSize = 5, 5\n"));
    ASSERT_TRUE(started);
    EXPECT_EQ(Current(), "First");
    std::vector<std::string> both = Shown();
    EXPECT_EQ(both, (std::vector<std::string> { "B", "A" }));
    // The button's click reaches its screen, whose table moves on.
    Click(15, 15);
    graph->Update();
    EXPECT_EQ(Current(), "Second");
    std::vector<std::string> second = Shown();
    EXPECT_EQ(second, std::vector<std::string> { "C" });
    auto* state = dynamic_cast<NavigationState*>(graph->GetCurrentState());
    ASSERT_NE(state, nullptr);
    EXPECT_EQ(state->Controls().size(), 1u);
}

// A is valid and listed before the control with the negative width, yet it must not stay on the
// layer: one failing control makes the whole screen, and with it the start of the graph, fail.
TEST_F(NavigationControlsTest, AScreenWhoseControlFailsShowsNothing)
{
    ASSERT_TRUE(Make(u"[First]\nClass = NavigationState\nControl = A\nControl = Broken\n"
                     u"[Second]\nClass = NavigationState\n"
                     u"[A]\nClass = Control\nSize = 5, 5\n[Broken]\nClass = Control\nSize = -5, 5\n"));
    EXPECT_FALSE(started);
    EXPECT_TRUE(Shown().empty());
}

} // namespace
