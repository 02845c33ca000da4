#pragma once

#include <cstdint>

namespace KOLVO {

// The pseudo-random generator that games and ambient movies draw from: the
// linear congruence of the original's C runtime, so that a title seeded the
// same way (a fixed clock) plays the same on every run. A small value type;
// the runtime keeps one per thread.
class RandomGenerator {
public:
    static constexpr uint32_t kMax = 0x7FFF;

    void Seed(uint32_t seed) { m_state = seed; }
    // A value from 0 to kMax.
    uint32_t Draw()
    {
        m_state = m_state * 214013u + 2531011u;
        return (m_state >> 16) & kMax;
    }
    uint32_t State() const { return m_state; }

private:
    uint32_t m_state { 1 };
};

// The calling thread's generator; it starts unseeded, at state 1.
RandomGenerator& ThreadRandom();

inline void SeedRandom(uint32_t seed)
{
    ThreadRandom().Seed(seed);
}

inline uint32_t DrawRandom()
{
    return ThreadRandom().Draw();
}

} // namespace KOLVO
