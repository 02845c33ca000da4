#include "media/MediaSource.h"

#include "core/RefPointer.h"

#include <cstring>

namespace KOLVO {

MemoryMediaSource::MemoryMediaSource(const String& name, std::vector<uint8_t> bytes)
    : m_name(name)
    , m_bytes(std::move(bytes))
{
}

bool MemoryMediaSource::ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read)
{
    // The bytes never change after construction, so no lock is needed.
    uint64_t available = offset < m_bytes.size() ? m_bytes.size() - offset : 0;
    uint64_t copied = count < available ? count : available;
    if (copied)
        std::memcpy(buffer, m_bytes.data() + offset, copied);
    if (read)
        *read = copied;
    return copied == count;
}

RefPointer<MediaSource> LoadIntoMemory(MediaSource& source)
{
    uint64_t size = source.GetSize();
    // Media files larger than the address space can hold stay streamed.
    if (size > uint64_t(1) << 31)
        return nullptr;
    std::vector<uint8_t> bytes(size);
    if (size && !source.ReadAt(0, size, bytes.data(), nullptr))
        return nullptr;
    return RefPointer<MediaSource>(new MemoryMediaSource(source.GetName(), std::move(bytes)));
}

} // namespace KOLVO
