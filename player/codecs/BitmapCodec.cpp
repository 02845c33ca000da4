/*
 * Keeps what codecs share: the stream, the header and palette read from it, and the reason for a
 * refusal, all of which Attach resets so that nothing from an earlier stream is reused.
 */
#include "codecs/BitmapCodec.h"

#include "codecs/PixelFormat.h"

namespace KOLVO {

bool BitmapCodec::Attach(BitmapStream* stream)
{
    ObjectLock guard(*this);
    m_stream = stream;
    m_header = nullptr;
    m_palette.clear();
    m_refusal = String();
    return true;
}

bool BitmapCodec::Refuse(const std::string& reason)
{
    m_refusal = String::FromUtf8(reason);
    return false;
}

bool BitmapCodec::Encode(const BitmapInfo&)
{
    return false;
}

bool BitmapCodec::TargetTakes(const BitmapInfo& target, uint32_t width, uint32_t height)
{
    if (!target.pixels || target.pitch == 0 || target.format == 0)
        return false;
    return float(width) <= target.width && float(height) <= target.height;
}

// Sized by the target's depth, not the image's: 16 colours copied to an 8-bit target are followed
// by 240 entries of opaque black.
void BitmapCodec::CopyPaletteTo(BitmapInfo& target) const
{
    if (!IsPaletteFormat(target.format))
        return;
    uint32_t bits = BitsPerPixel(target.format);
    if (bits == 0 || bits > 8)
        return;
    size_t count = size_t(1) << bits;
    target.palette.assign(count, PaletteEntry { 0, 0, 0, 1 });
    for (size_t i = 0; i < count && i < m_palette.size(); ++i)
        target.palette[i] = m_palette[i];
}

} // namespace KOLVO
