#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace KOLVO {

// Little-endian fields of image file headers.
inline uint16_t ReadLE16(const uint8_t* p)
{
    return uint16_t(p[0] | p[1] << 8);
}

inline uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline void WriteLE16(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
}

inline void WriteLE32(uint8_t* p, uint32_t value)
{
    p[0] = uint8_t(value);
    p[1] = uint8_t(value >> 8);
    p[2] = uint8_t(value >> 16);
    p[3] = uint8_t(value >> 24);
}

// A block of bytes left uninitialised, for image data that is written over in
// full before it is read. Owned by the decoding code.
class ByteBuffer {
public:
    explicit ByteBuffer(size_t size)
        : m_bytes(size ? new uint8_t[size] : nullptr)
        , m_size(size)
    {
    }

    uint8_t* data() const { return m_bytes.get(); }
    size_t size() const { return m_size; }

private:
    std::unique_ptr<uint8_t[]> m_bytes;
    size_t m_size;
};

} // namespace KOLVO
