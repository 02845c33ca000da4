#pragma once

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
// into it; move-only.
class FFmpegPictureBuffer {
public:
    FFmpegPictureBuffer() = default;
    ~FFmpegPictureBuffer();
    FFmpegPictureBuffer(FFmpegPictureBuffer&& other) noexcept;
    FFmpegPictureBuffer& operator=(FFmpegPictureBuffer&& other) noexcept;
    FFmpegPictureBuffer(const FFmpegPictureBuffer&) = delete;
    FFmpegPictureBuffer& operator=(const FFmpegPictureBuffer&) = delete;

    // Makes room for a picture of that size and AVPixelFormat, keeping the
    // memory when it is already large enough. False for a size or format
    // that has no layout, or without memory.
    bool Allocate(int width, int height, int format);

    uint8_t* Pixels() const { return m_pixels; }
    int Pitch() const { return m_pitch; }
    size_t Capacity() const { return m_capacity; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    int Format() const { return m_format; }

private:
    void Release();

    uint8_t* m_pixels { nullptr };
    size_t m_capacity { 0 };
    int m_pitch { 0 };
    int m_width { 0 };
    int m_height { 0 };
    int m_format { -1 };
};

} // namespace KOLVO
