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
    KOLVO::Test::TempFolder m_data;
};

} // namespace

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new StorageEnvironment);
    return RUN_ALL_TESTS();
}
