#pragma once

#include "storage/DirectoryElement.h"

#include <cstdint>

namespace KOLVO {

// An open file of the storage tree, native or inside an archive. Owned by
// reference count; it holds its handle (or archive chunk) until the last
// reference goes, and a reference to its directory. Counts, offsets and
// sizes are 64-bit. Transfers report success only when the whole count was
// moved; the count actually moved goes to the optional out argument.
class File : public DirectoryElement {
public:
    File(const String& name, Directory* parent);
    ~File() override;

    virtual bool Read(uint64_t count, void* buffer, uint64_t* read) = 0;
    // Seek then Read, atomic with respect to other positioned transfers.
    virtual bool ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read);
    virtual bool Write(uint64_t count, const void* buffer, uint64_t* written) = 0;
    virtual bool WriteAt(uint64_t offset, uint64_t count, const void* buffer, uint64_t* written);
    // Moves count bytes from one offset to another inside the file; safe for
    // overlapping ranges.
    virtual bool CopyRange(uint64_t from, uint64_t to, uint64_t count);
    // Truncates or extends; the position is kept.
    virtual bool SetSize(uint64_t size) = 0;
    virtual uint64_t GetSize() = 0;
    // False when the offset lies beyond the size.
    virtual bool Seek(uint64_t offset) = 0;
    virtual uint64_t Tell() = 0;

    // The block CopyRange moves at a time.
    static constexpr uint64_t kCopyBlock = 0x20000;
};

} // namespace KOLVO
