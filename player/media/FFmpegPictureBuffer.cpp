#include "media/FFmpegPictureBuffer.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstdint>
#include <limits>
#include <utility>

namespace KOLVO {

namespace {

// The vector code converts pixels in blocks of up to 16.
constexpr int kPixelBlock = 16;

size_t Padding()
{
    return std::max<size_t>(FFmpegPictureLayout::Alignment(), 64);
}

} // namespace

size_t FFmpegPictureLayout::Alignment()
{
    return std::max<size_t>(av_cpu_max_align(), 16);
}

FFmpegPictureLayout FFmpegPictureLayout::For(int width, int height, int format)
{
    const AVPixFmtDescriptor* descriptor = av_pix_fmt_desc_get(AVPixelFormat(format));
    if (!descriptor || (descriptor->flags & (AV_PIX_FMT_FLAG_PLANAR | AV_PIX_FMT_FLAG_HWACCEL)) || width < 1
        || height < 1 || width > std::numeric_limits<int>::max() - kPixelBlock)
        return {};
    int blocks = (width + kPixelBlock - 1) / kPixelBlock * kPixelBlock;
    int line = av_image_get_linesize(AVPixelFormat(format), blocks, 0);
    size_t alignment = Alignment();
    if (line <= 0 || size_t(line) > size_t(std::numeric_limits<int>::max()) - alignment)
        return {};
    size_t pitch = (size_t(line) + alignment - 1) / alignment * alignment;
    if (pitch > (std::numeric_limits<size_t>::max() - Padding()) / size_t(height))
        return {};
    return { int(pitch), pitch * size_t(height) + Padding() };
}

bool FFmpegPictureLayout::Holds(const uint8_t* pixels, int pitch, size_t capacity, int width, int height, int format)
{
    FFmpegPictureLayout layout = For(width, height, format);
    size_t alignment = Alignment();
    return layout.pitch > 0 && pixels && reinterpret_cast<uintptr_t>(pixels) % alignment == 0 && pitch >= layout.pitch
        && size_t(pitch) % alignment == 0 && capacity >= size_t(pitch) * size_t(height) + Padding();
}

FFmpegPictureBuffer::~FFmpegPictureBuffer()
{
    Release();
}

FFmpegPictureBuffer::FFmpegPictureBuffer(FFmpegPictureBuffer&& other) noexcept
{
    *this = std::move(other);
}

FFmpegPictureBuffer& FFmpegPictureBuffer::operator=(FFmpegPictureBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        std::swap(m_pixels, other.m_pixels);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_pitch, other.m_pitch);
        std::swap(m_width, other.m_width);
        std::swap(m_height, other.m_height);
        std::swap(m_format, other.m_format);
    }
    return *this;
}

void FFmpegPictureBuffer::Release()
{
    av_freep(&m_pixels);
    m_capacity = 0;
    m_pitch = 0;
    m_width = m_height = 0;
    m_format = -1;
}

bool FFmpegPictureBuffer::Allocate(int width, int height, int format)
{
    FFmpegPictureLayout layout = FFmpegPictureLayout::For(width, height, format);
    if (layout.pitch == 0)
        return false;
    if (m_capacity < layout.bytes) {
        Release();
        // Zeroed, so that a picture the converter could not make shows black.
        m_pixels = static_cast<uint8_t*>(av_mallocz(layout.bytes));
        if (!m_pixels)
            return false;
        m_capacity = layout.bytes;
    }
    m_pitch = layout.pitch;
    m_width = width;
    m_height = height;
    m_format = format;
    if (!FFmpegPictureLayout::Holds(m_pixels, m_pitch, m_capacity, width, height, format)) {
        Release();
        return false;
    }
    return true;
}

} // namespace KOLVO
