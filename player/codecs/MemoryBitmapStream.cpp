/*
 * Keeps the image in one byte array, with the object's lock held during each stream call. Reads
 * must lie wholly inside it; writes may start anywhere up to its end and extend it.
 */
#include "codecs/MemoryBitmapStream.h"

#include <cstring>

namespace KOLVO {

MemoryBitmapStream::MemoryBitmapStream(const void* bytes, uint64_t count)
    : m_bytes(static_cast<const uint8_t*>(bytes), static_cast<const uint8_t*>(bytes) + count)
{
}

uint64_t MemoryBitmapStream::GetSize()
{
    ObjectLock guard(*this);
    return m_bytes.size();
}

bool MemoryBitmapStream::ReadAt(uint64_t offset, uint64_t count, void* buffer)
{
    ObjectLock guard(*this);
    // Comparing with the remainder avoids overflow in offset + count: of 10 bytes, offset 8 leaves
    // 2, so a count of 3 fails.
    if (offset > m_bytes.size() || count > m_bytes.size() - offset)
        return false;
    if (count)
        std::memcpy(buffer, m_bytes.data() + offset, count);
    return true;
}

bool MemoryBitmapStream::WriteAt(uint64_t offset, uint64_t count, const void* buffer)
{
    ObjectLock guard(*this);
    if (offset > m_bytes.size())
        return false;
    if (count > m_bytes.size() - offset)
        m_bytes.resize(offset + count);
    if (count)
        std::memcpy(m_bytes.data() + offset, buffer, count);
    return true;
}

bool MemoryBitmapStream::SetSize(uint64_t size)
{
    ObjectLock guard(*this);
    m_bytes.resize(size);
    return true;
}

} // namespace KOLVO
