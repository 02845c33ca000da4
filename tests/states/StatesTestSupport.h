#pragma once

#include "core/ErrorReporting.h"
#include "messenger/MessengerFactory.h"
#include "messenger/MessengerTestSupport.h"
#include "states/MessengerState.h"
#include "states/MessengerStateGraph.h"
#include "states/StateErrors.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace KOLVO::Testing {

// What ProbeState instances did, as "Name.Enter", "Name.Leave", "Name.Update".
std::vector<std::string>& StateLog();

// A plain scripted state (script class "ProbeState") that logs its calls.
class ProbeState : public MessengerState {
public:
    using MessengerState::MessengerState;
    bool Enter() override;
    void Update() override;
    bool Leave() override;
};

// The value of the newest error code of this thread, or 0.
inline uint32_t NewestValue()
{
    const ErrorTree* newest = CurrentErrorRoot().Newest();
    return newest ? uint32_t(newest->Code() & 0xFFFF) : 0;
}

// Scripts by file name, and graphs made from them as the title would make
// them: through the root factory, with the state classes registered.
class StatesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        StateLog().clear();
        ClearErrors();
    }

    Script* Add(const std::string& file, const char16_t* text) { return context.AddScript(file, text); }

    RefPointer<MessengerStateGraph> MakeGraph(const char16_t* text, const char16_t* name = u"G")
    {
        Script* script = Add("t.ini", text);
        RefPointer<Messenger> made = CreateMessenger(String(name), nullptr, script);
        return RefPointer<MessengerStateGraph>(dynamic_cast<MessengerStateGraph*>(made.Get()));
    }

    static uint32_t CurrentId(StateGraph& graph)
    {
        return graph.GetCurrentState() ? graph.GetCurrentState()->GetId() : 0;
    }
    static std::string CurrentName(MessengerStateGraph& graph)
    {
        auto* state = dynamic_cast<Messenger*>(graph.GetCurrentState());
        return state ? state->GetName().ToUtf8() : graph.GetCurrentState() ? "<built-in end>" : "<none>";
    }

    TestContext context;
};

} // namespace KOLVO::Testing
