#include "core/Platform.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Every test of this program walks the tree the player's entry sets up, and
// keeps the user's own application-data folder out of reach.
class StorageEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        KOLVO::Platform::SetApplicationDataOverride(m_data.Path());
        ASSERT_TRUE(KOLVO::RegisterStorageFactories());
    }

private:
    KOLVO::Testing::TempFolder m_data;
};

[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new StorageEnvironment);

} // namespace
