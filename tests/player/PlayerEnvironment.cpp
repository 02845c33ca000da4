#include "ScriptClasses.h"
#include "core/Platform.h"
#include "messenger/MessengerFactory.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The factories the player registers before it reads a title, and an
// application-data folder of the tests' own.
class PlayerEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        KOLVO::Platform::SetApplicationDataOverride(m_data.Path());
        ASSERT_TRUE(KOLVO::RegisterStorageFactories());
        ASSERT_TRUE(KOLVO::RegisterMessengerFactory());
        ASSERT_TRUE(KOLVO::RegisterScriptClasses());
    }

private:
    KOLVO::Testing::TempFolder m_data;
};

[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new PlayerEnvironment);

} // namespace
