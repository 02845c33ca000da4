/*
 * Allocates zeroed pixel blocks, taking one byte even when none are asked for.
 */
#include "render/PixelMemory.h"

#include <cstdlib>

namespace KOLVO {

PixelMemory PixelMemory::Zeroed(size_t bytes)
{
    return PixelMemory(static_cast<uint8_t*>(std::calloc(bytes ? bytes : 1, 1)), bytes, &std::free);
}

} // namespace KOLVO
