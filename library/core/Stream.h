#pragma once

#include <cstdint>

namespace KOLVO {

// Reads little- or big-endian values from a byte buffer in memory. Reads
// never fail loudly: a short buffer yields 0 and a count of 0.
class Stream {
public:
    Stream(const void* buffer, uint64_t size, bool swapBytes = false);
    virtual ~Stream() = default;

    uint32_t ReadUInt16(uint16_t& out);
    uint32_t ReadUInt32(uint32_t& out);
    uint32_t ReadBytes(void* out, uint32_t count);
    bool Skip(uint64_t count);

    uint64_t Position() const { return m_position; }
    uint64_t Size() const { return m_size; }
    uint64_t Remaining() const { return m_size - m_position; }
    bool Seek(uint64_t position);

    bool swapBytes;

private:
    const uint8_t* m_buffer;
    uint64_t m_size;
    uint64_t m_position { 0 };
};

} // namespace KOLVO
