#pragma once

#include "codecs/BitmapStream.h"
#include "core/Containers.h"

#include <cstdint>

namespace KOLVO {

// A bitmap stream over bytes of its own, for images made or kept in memory.
// Owned by reference count; holds its bytes.
class MemoryBitmapStream : public BitmapStream {
public:
    MemoryBitmapStream() = default;
    MemoryBitmapStream(const void* bytes, uint64_t count);

    uint64_t GetSize() override;
    bool ReadAt(uint64_t offset, uint64_t count, void* buffer) override;
    bool WriteAt(uint64_t offset, uint64_t count, const void* buffer) override;
    bool SetSize(uint64_t size) override;

    const BasicArray<uint8_t>& Bytes() const { return m_bytes; }

private:
    BasicArray<uint8_t> m_bytes;
};

} // namespace KOLVO
