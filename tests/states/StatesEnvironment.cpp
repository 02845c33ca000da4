/*
 * Registers the script classes that state tests build their graphs from, and implements the probe
 * state, whose calls leave a trace to compare. A global gtest environment does the registering
 * before the tests run, so graphs can be made by class name in them. Probes append to one log
 * shared by the whole process, in call order, and entries stay there until a test clears them.
 */
#include "StatesTestSupport.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "states/MessengerRecursiveState.h"
#include "states/NavigationState.h"
#include "states/NavigationStateGraph.h"

#include <gtest/gtest.h>

namespace KOLVO::Testing {

std::vector<std::string>& StateLog()
{
    // Built on the first call, so it does not depend on the order in which other static objects
    // are initialised.
    static std::vector<std::string> log;
    return log;
}

bool ProbeState::Enter()
{
    StateLog().push_back(GetName().ToUtf8() + ".Enter");
    return true;
}

void ProbeState::Update()
{
    StateLog().push_back(GetName().ToUtf8() + ".Update");
}

bool ProbeState::Leave()
{
    StateLog().push_back(GetName().ToUtf8() + ".Leave");
    return true;
}

namespace {

// The state classes as the player registers them, and the probe.
class StatesEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        // The two ASSERT checks leave SetUp early because the factory is dereferenced below; a
        // failed EXPECT still lets the remaining classes register.
        ASSERT_TRUE(RegisterMessengerFactory());
        MessengerFactory* factory = FindMessengerFactory();
        ASSERT_NE(factory, nullptr);
        EXPECT_TRUE(AdoptScriptClass<MessengerStateGraphFactoryHelper<MessengerStateGraph>>(*factory, u"StateGraph"));
        EXPECT_TRUE(AdoptScriptClass<MessengerStateFactoryHelper<MessengerState>>(*factory, u"State"));
        EXPECT_TRUE(
            AdoptScriptClass<MessengerStateFactoryHelper<MessengerRecursiveState>>(*factory, u"RecursiveState"));
        EXPECT_TRUE(AdoptScriptClass<MessengerStateGraphFactoryHelper<NavigationStateGraph>>(
            *factory, u"NavigationStateGraph"));
        EXPECT_TRUE(AdoptScriptClass<MessengerStateFactoryHelper<NavigationState>>(*factory, u"NavigationState"));
        EXPECT_TRUE(AdoptScriptClass<MessengerStateFactoryHelper<ProbeState>>(*factory, u"ProbeState"));
    }
};

// The initialiser runs before main, which is when gtest must learn of an environment. Gtest owns
// and deletes the object, so nothing here may delete it.
[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new StatesEnvironment);

} // namespace

} // namespace KOLVO::Testing
