#pragma once

#include "core/Object.h"
#include "core/RefPointer.h"
#include "core/String.h"

#include <cstdint>
#include <vector>

namespace KOLVO {

// The bytes of one media file, read by offset. Decoders read it from their own
// threads, so implementations must make ReadAt safe to call concurrently.
// Owned by reference count: the movie or sound opened from it and every
// decoder reading it hold a reference.
class MediaSource : public virtual Object {
public:
    // True only when the whole count was read; read receives what was.
    virtual bool ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read) = 0;
    virtual uint64_t GetSize() = 0;
    // The path text, for error descriptions and the container's extension.
    virtual String GetName() = 0;
};

// A media file held in memory: a file opened with streamed false, or bytes
// made by a test or a fuzzer. Holds its own copy of the bytes.
class MemoryMediaSource : public MediaSource {
public:
    MemoryMediaSource(const String& name, std::vector<uint8_t> bytes);

    bool ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read) override;
    uint64_t GetSize() override { return m_bytes.size(); }
    String GetName() override { return m_name; }

private:
    String m_name;
    const std::vector<uint8_t> m_bytes;
};

// Copies a source into memory; null when it cannot be read whole.
RefPointer<MediaSource> LoadIntoMemory(MediaSource& source);

} // namespace KOLVO
