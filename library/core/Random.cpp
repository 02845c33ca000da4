/*
 * Gives each thread its own generator, made on its first call.
 */
#include "core/Random.h"

namespace KOLVO {

RandomGenerator& ThreadRandom()
{
    thread_local RandomGenerator generator;
    return generator;
}

} // namespace KOLVO
