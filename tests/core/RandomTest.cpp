/*
 * Checks the random generator against known sequences, its range, and its separate state per
 * thread.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

using namespace KOLVO;

TEST(RandomGenerator, KnownDrawsFromSeeds)
{
    struct Case {
        uint32_t seed;
        uint32_t draws[3];
    };
    // 1 is the unseeded state; the others check the 32-bit wrap of the state.
    for (Case c : { Case { 1, { 41, 18467, 6334 } }, Case { 0, { 38, 7719, 21238 } },
             Case { 0xFFFFFFFF, { 35, 29739, 3374 } }, Case { 12345, { 7584, 19164, 25795 } } }) {
        RandomGenerator generator;
        generator.Seed(c.seed);
        for (uint32_t expected : c.draws)
            EXPECT_EQ(generator.Draw(), expected) << "seed " << c.seed;
    }
}

TEST(RandomGenerator, StartsUnseededAndStaysInRange)
{
    RandomGenerator generator;
    EXPECT_EQ(generator.State(), 1u);
    EXPECT_EQ(generator.Draw(), 41u);
    uint32_t highest = 0;
    for (int i = 0; i < 100000; ++i)
        highest = std::max(highest, generator.Draw());
    // Equality proves two things: no draw exceeds kMax, and kMax itself does come up within these
    // draws.
    EXPECT_EQ(highest, RandomGenerator::kMax);
}

TEST(RandomGenerator, EachThreadHasItsOwn)
{
    SeedRandom(0);
    EXPECT_EQ(DrawRandom(), 38u);
    uint32_t other = 0;
    // The join makes reading other valid. The new thread draws 41, the first unseeded value,
    // although this thread was seeded with 0.
    std::thread([&] { other = DrawRandom(); }).join();
    EXPECT_EQ(other, 41u);
    // The other thread's draw did not advance this one.
    EXPECT_EQ(DrawRandom(), 7719u);
}
