#include "app/RunSettings.h"
#include "core/Platform.h"
#include "media/MediaRegistration.h"
#include "storage/StorageRegistration.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

// Media is read through the storage tree the player's entry sets up, and
// sounds are made by the sound factory it adopts once for the process (the
// root factory refuses a second one, whichever test would come first); the
// sound device is SDL's dummy one, as in a headless run.
class MediaEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        KOLVO::RunSettings::Current().headless = true;
        KOLVO::Platform::SetApplicationDataOverride(m_data.Path());
        ASSERT_TRUE(KOLVO::RegisterStorageFactories());
        ASSERT_TRUE(KOLVO::RegisterSoundFactory());
    }

private:
    KOLVO::Testing::TempFolder m_data;
};

[[maybe_unused]] ::testing::Environment* const g_environment
    = ::testing::AddGlobalTestEnvironment(new MediaEnvironment);

} // namespace
