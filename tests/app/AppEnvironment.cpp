#include "core/Platform.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// The tests of this program walk the storage tree the player's entry sets
// up, and keep the user's own application-data folder out of reach.
class AppEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        KOLVO::Platform::SetApplicationDataOverride(m_data.Path());
        ASSERT_TRUE(KOLVO::RegisterStorageFactories());
    }

private:
    KOLVO::Testing::TempFolder m_data;
};

[[maybe_unused]] ::testing::Environment* const g_environment = ::testing::AddGlobalTestEnvironment(new AppEnvironment);

} // namespace
