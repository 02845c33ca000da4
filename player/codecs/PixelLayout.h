#pragma once

#include "codecs/BitmapInfo.h"
#include "core/Colour.h"
#include "core/SimdPath.h"

#include <cstdint>

namespace KOLVO {

// How the pixels of one buffer are laid out, built for every conversion from a
// pixel format code. A value on the converting code's stack; it borrows the
// pixels and the palette it describes.
struct PixelLayout {
    enum Channel { kRed = 0, kGreen = 1, kBlue = 2, kAlpha = 3 };

    uint32_t format { 0 };
    uint32_t bits { 0 };
    bool hasAlpha { false };
    // For 24- and 32-bit formats: the byte of each channel within a pixel.
    uint8_t bytePosition[4] {};
    // Bit position of each channel within a 16- or 32-bit pixel.
    uint8_t shift[4] {};
    // 8 minus the channel's width; 31 for an absent alpha.
    uint8_t loss[4] {};
    uint32_t mask[4] {};
    // From a channel's value to 8 bits: value * 255 / (2^width - 1), truncated.
    uint8_t expansion[4][256] {};
    const PaletteEntry* palette { nullptr };
    uint32_t paletteCount { 0 };
    // Pixels of this colour become fully transparent in targets with alpha.
    Colour key;
    bool hasKey { false };
    // The first row and the distance between rows; negative for bottom-up.
    uint8_t* data { nullptr };
    int32_t pitch { 0 };

    // False for a format no converter knows.
    bool Describe(uint32_t code, uint8_t* rows, int32_t rowPitch);
    void SetPalette(const BasicArray<PaletteEntry>& entries);
    void SetKey(const Colour* colour);
};

// What error diffusion carries from one call to the next when an image is
// converted a strip of rows at a time. A value held by the converting code.
struct DiffusionState {
    // Rows converted so far: the next row runs left to right when even.
    uint32_t row { 0 };
    BasicArray<uint32_t> errors;
};

// Converts width x height pixels row by row from the source's format into the
// target's, applying the source's key. A state continues the error diffusion
// of earlier rows. False when no converter handles the pair of formats.
bool ConvertPixels(const PixelLayout& source, const PixelLayout& target, uint32_t width, uint32_t height,
    DiffusionState* state = nullptr);

// The instruction set conversions run on: the widest the processor has until
// a test or a benchmark asks for another. SSE2 and plain build the same loops
// for the processor's baseline. False when the path is not available.
bool UseConversionPath(SimdPath path);

} // namespace KOLVO
