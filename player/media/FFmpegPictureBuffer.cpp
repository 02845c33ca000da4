/*
 * Works out how memory for a converted picture must be laid out, and keeps one such buffer for
 * reuse. Allocate asks For what is needed and Holds whether the present memory, perhaps a bitmap's
 * by now, will do. A pitch of 0 stands for no layout and has to be checked before the byte count
 * is used.
 */
#include "media/FFmpegPictureBuffer.h"

extern "C" {
#include <libavutil/cpu.h>
#include <libavutil/imgutils.h>
#include <libavutil/mem.h>
#include <libavutil/pixdesc.h>
}

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>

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
    // With 3-byte pixels and 64-byte alignment, width 20 becomes 32 pixels, 96 bytes and then a
    // pitch of 128; 10 rows with 64 bytes of padding take 1344.
    int blocks = (width + kPixelBlock - 1) / kPixelBlock * kPixelBlock;
    int line = av_image_get_linesize(AVPixelFormat(format), blocks, 0);
    size_t alignment = Alignment();
    if (line <= 0 || size_t(line) > size_t(std::numeric_limits<int>::max()) - alignment)
        return {};
    size_t pitch = (size_t(line) + alignment - 1) / alignment * alignment;
    // Dividing the limit keeps the test itself from overflowing, as multiplying pitch by height
    // could.
    if (pitch > (std::numeric_limits<size_t>::max() - Padding()) / size_t(height))
        return {};
    return { int(pitch), pitch * size_t(height) + Padding() };
}

bool FFmpegPictureLayout::Holds(const uint8_t* pixels, int pitch, size_t capacity, int width, int height, int format)
{
    FFmpegPictureLayout layout = For(width, height, format);
    size_t alignment = Alignment();
    // A pitch wider than needed is accepted, so the capacity is reckoned with the given pitch and
    // not the layout's.
    return layout.pitch > 0 && pixels && reinterpret_cast<uintptr_t>(pixels) % alignment == 0 && pitch >= layout.pitch
        && size_t(pitch) % alignment == 0 && capacity >= size_t(pitch) * size_t(height) + Padding();
}

void FFmpegPictureBuffer::Release()
{
    m_memory.Reset();
    m_pitch = 0;
    m_width = m_height = 0;
    m_format = -1;
}

bool FFmpegPictureBuffer::Allocate(int width, int height, int format)
{
    FFmpegPictureLayout layout = FFmpegPictureLayout::For(width, height, format);
    if (layout.pitch == 0)
        return false;
    // Memory that came back from a bitmap may be laid out otherwise.
    if (m_memory.Capacity() < layout.bytes
        || !FFmpegPictureLayout::Holds(m_memory.Data(), layout.pitch, m_memory.Capacity(), width, height, format)) {
        // Released first, so a failed allocation leaves an empty buffer and no old sizes.
        Release();
        // Zeroed, so that a picture the converter could not make shows black.
        auto* pixels = static_cast<uint8_t*>(av_mallocz(layout.bytes));
        if (!pixels)
            return false;
        m_memory = PixelMemory(pixels, layout.bytes, &av_free);
    }
    // Set for reused memory as well, since an exchange may have brought another pitch.
    m_pitch = layout.pitch;
    m_width = width;
    m_height = height;
    m_format = format;
    return true;
}

void FFmpegPictureBuffer::ClearOutside(int width, int height)
{
    uint8_t* pixels = m_memory.Data();
    if (!pixels || m_format < 0)
        return;
    width = std::clamp(width, 0, m_width);
    height = std::clamp(height, 0, m_height);
    // At 4 bytes a pixel, 318 of 320 pixels leave bytes 1272 to 1279 of each kept row to zero;
    // lower rows are zeroed up to the full width, not the pitch.
    int inside = av_image_get_linesize(AVPixelFormat(m_format), width, 0);
    int whole = av_image_get_linesize(AVPixelFormat(m_format), m_width, 0);
    if (inside < 0 || whole < inside)
        return;
    if (whole > inside)
        for (int y = 0; y < height; ++y)
            std::memset(pixels + ptrdiff_t(y) * m_pitch + inside, 0, size_t(whole - inside));
    for (int y = height; y < m_height; ++y)
        std::memset(pixels + ptrdiff_t(y) * m_pitch, 0, size_t(whole));
}

} // namespace KOLVO
