#pragma once

#include <cstdint>

namespace KOLVO {

// The instruction sets the pixel loops are built for. SSE2 is always there on
// x86-64; AVX2 is used when the processor has it; other processors run the
// plain loops.
enum class SimdPath : uint8_t { Plain, SSE2, AVX2 };

// Whether this build has the path and this processor can run it.
bool SimdPathAvailable(SimdPath path);
// The widest available path, found once.
SimdPath FastestSimdPath();
const char* SimdPathName(SimdPath path);

} // namespace KOLVO
