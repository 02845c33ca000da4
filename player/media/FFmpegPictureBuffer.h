#pragma once

#include "render/PixelMemory.h"

#include <cstddef>
#include <cstdint>

namespace KOLVO {

// Where a converted picture may be written by the libraries' vector code,
// which stores whole blocks of pixels and so reaches past a row's last pixel
// and past the last row. Rows hold a whole number of 16-pixel blocks at an
// aligned pitch, and padding follows the last row.
struct FFmpegPictureLayout {
    int pitch { 0 };
    size_t bytes { 0 };

    // The layout for a packed AVPixelFormat; pitch 0 for none.
    static FFmpegPictureLayout For(int width, int height, int format);
    // Whether memory the caller owns is laid out so that the libraries may
    // write into it directly.
    static bool Holds(const uint8_t* pixels, int pitch, size_t capacity, int width, int height, int format);
    // The alignment of rows and of the first pixel.
    static size_t Alignment();
};

// A picture in memory of that layout. Owned by whoever converts pictures
// into it; move-only. Its memory may be exchanged with a bitmap's, after
// which Allocate checks the layout again.
class FFmpegPictureBuffer {
public:
    // Makes room for a picture of that size and AVPixelFormat, keeping the
    // memory when it is already large enough and laid out for it. False for
    // a size or format that has no layout, or without memory.
    bool Allocate(int width, int height, int format);
    // Sets every byte of the allocated size outside the top-left picture of
    // width x height to 0: the converters write whole blocks past a row's
    // end and past the last row.
    void ClearOutside(int width, int height);

    uint8_t* Pixels() const { return m_memory.Data(); }
    int Pitch() const { return m_pitch; }
    size_t Capacity() const { return m_memory.Capacity(); }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Format() const { return m_format; }
    // For an exchange with a bitmap's memory (BaseBitmap::ExchangePixels).
    PixelMemory& Memory() { return m_memory; }
    int32_t& PitchForExchange() { return m_pitch; }

private:
    void Release();

    PixelMemory m_memory;
    int32_t m_pitch { 0 };
    int m_width { 0 };
    int m_height { 0 };
    int m_format { -1 };
};

} // namespace KOLVO
