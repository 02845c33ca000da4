#include "app/PosixSignals.h"

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

namespace {

volatile sig_atomic_t g_asked = 0;

void AskToQuit(int)
{
    g_asked = g_asked + 1;
}

// The first signal goes to the handler that was there (the one that asks the
// loop to quit); the second ends the process even if nothing quits.
TEST(SignalDeathTest, FirstSignalAsksTheSecondEnds)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            std::signal(SIGTERM, AskToQuit);
            KOLVO::EndOnSecondSignal();
            std::raise(SIGTERM);
            if (g_asked != 1)
                _exit(3);
            std::raise(SIGTERM);
            _exit(4);
        },
        testing::KilledBySignal(SIGTERM), "");
}

} // namespace
