/*
 * Runs the fuzzer's bytes through the TGA codec using the shared FuzzCodec template.
 */
#include "codecs/TGABitmapCodec.h"
#include "support/FuzzCodec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    KOLVO::FuzzCodec<KOLVO::TGABitmapCodec>(data, size);
    return 0;
}
