/*
 * Tells which instruction sets this processor can run and picks the widest. On builds other than
 * x86-64, SSE2 and AVX2 fall to the default case, so the choice ends at Plain.
 */
#include "core/SimdPath.h"

namespace KOLVO {

bool SimdPathAvailable(SimdPath path)
{
    switch (path) {
    case SimdPath::Plain:
        return true;
#if defined(__x86_64__)
    case SimdPath::SSE2:
        return true;
    case SimdPath::AVX2: {
        // Static, so the processor is asked only on the first call.
        static const bool avx2 = __builtin_cpu_supports("avx2");
        return avx2;
    }
#endif
    default:
        return false;
    }
}

SimdPath FastestSimdPath()
{
    static const SimdPath fastest = SimdPathAvailable(SimdPath::AVX2) ? SimdPath::AVX2
        : SimdPathAvailable(SimdPath::SSE2)                           ? SimdPath::SSE2
                                                                      : SimdPath::Plain;
    return fastest;
}

const char* SimdPathName(SimdPath path)
{
    switch (path) {
    case SimdPath::SSE2:
        return "SSE2";
    case SimdPath::AVX2:
        return "AVX2";
    default:
        return "plain";
    }
}

} // namespace KOLVO
