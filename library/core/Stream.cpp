/*
 * Reads numbers and bytes from a buffer it does not own, which must outlive the stream. Reads and
 * skips check Remaining first and move the position only on success, and Seek stops at the size,
 * so the subtraction in Remaining cannot wrap.
 */
#include "core/Stream.h"

#include <cstring>

namespace KOLVO {

// A null buffer gets size 0, whatever size was passed, so number reads from it come back short.
Stream::Stream(const void* buffer, uint64_t size, bool swap)
    : swapBytes(swap)
    , m_buffer(static_cast<const uint8_t*>(buffer))
    , m_size(buffer ? size : 0)
{
}

uint32_t Stream::ReadUInt16(uint16_t& out)
{
    out = 0;
    if (Remaining() < 2)
        return 0;
    const uint8_t* p = m_buffer + m_position;
    // The bytes 12 34 give 0x1234 with swapBytes and 0x3412 without, whatever the processor's own
    // order.
    out = swapBytes ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]);
    m_position += 2;
    return 2;
}

uint32_t Stream::ReadUInt32(uint32_t& out)
{
    out = 0;
    if (Remaining() < 4)
        return 0;
    const uint8_t* p = m_buffer + m_position;
    if (swapBytes)
        out = uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    else
        out = uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    m_position += 4;
    return 4;
}

uint32_t Stream::ReadBytes(void* out, uint32_t count)
{
    if (Remaining() < count)
        return 0;
    std::memcpy(out, m_buffer + m_position, count);
    m_position += count;
    return count;
}

bool Stream::Skip(uint64_t count)
{
    if (Remaining() < count)
        return false;
    m_position += count;
    return true;
}

bool Stream::Seek(uint64_t position)
{
    if (position > m_size)
        return false;
    m_position = position;
    return true;
}

} // namespace KOLVO
