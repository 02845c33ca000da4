#include "app/RunSettings.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    // The sound device is SDL's dummy one, as in a headless run.
    KOLVO::RunSettings::Current().headless = true;
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
