/*
 * Supplies the state graph that the scripted-application tests run, and the set-up shared by the
 * whole test program. The graph takes its limits from its script section in Init, counts its
 * updates, and reports an end state once the count reaches the limit. The environment then
 * registers the graph's class with the messenger factory, which is what lets a test script create
 * one with "Class = TestGraph".
 */
#include "ScrappTestSupport.h"
#include "core/Platform.h"
#include "messenger/MessengerFactory.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace KOLVO::Testing {

TestGraph::TestGraph(const String& name, Messenger* parent, Script* script)
    : Messenger(name, parent, script)
{
}

bool TestGraph::Init()
{
    if (!Messenger::Init())
        return false;
    if (Script* script = GetScript()) {
        ReadKey(*script, GetSectionName(), u"EndAfter", endAfter);
        ReadKey(*script, GetSectionName(), u"EndId", endId);
        ReadKey(*script, GetSectionName(), u"Refuse", refuse);
    }
    return true;
}

bool TestGraph::StartGraph()
{
    started = !refuse;
    return started;
}

void TestGraph::UpdateGraph()
{
    ++updates;
}

bool TestGraph::RestsInEndState(uint32_t& id)
{
    // With EndAfter = 3 and EndId = 300, two updates still give false and the third gives 300. An
    // EndId of 0 never ends the run.
    if (endId == 0 || updates < endAfter)
        return false;
    id = endId;
    return true;
}

} // namespace KOLVO::Testing

namespace {

// The tests of this program walk the storage tree the player's entry sets
// up, make messengers through the root factory, and keep the user's own
// application-data folder out of reach.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        KOLVO::Platform::SetApplicationDataOverride(m_data.Path());
        ASSERT_TRUE(KOLVO::RegisterStorageFactories());
        ASSERT_TRUE(KOLVO::RegisterMessengerFactory());
        KOLVO::MessengerFactory* factory = KOLVO::FindMessengerFactory();
        ASSERT_NE(factory, nullptr);
        ASSERT_TRUE((
            KOLVO::AdoptScriptClass<KOLVO::MessengerFactoryHelper<KOLVO::Testing::TestGraph>>(*factory, u"TestGraph")));
    }

private:
    KOLVO::Testing::TempFolder m_data;
};

// Added during static initialization, before the tests run; googletest owns the object, so nothing
// here may delete it.
[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
