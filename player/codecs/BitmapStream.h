#pragma once

#include "core/Object.h"

#include <cstdint>

namespace KOLVO {

// The bytes a codec reads and writes: an opened storage file or a block of
// memory. Owned by reference count; codecs and their argument records hold it.
class BitmapStream : public virtual Object {
public:
    virtual uint64_t GetSize() = 0;
    // True only when the whole count was read.
    virtual bool ReadAt(uint64_t offset, uint64_t count, void* buffer) = 0;
    // True only when the whole count was written.
    virtual bool WriteAt(uint64_t offset, uint64_t count, const void* buffer) = 0;
    // Truncates or extends.
    virtual bool SetSize(uint64_t size) = 0;
};

} // namespace KOLVO
