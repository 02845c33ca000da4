/*
 * Builds positioned transfers and block copying from the Seek, Read and Write of derived classes.
 * The object's lock spans each seek and its transfer, so calls that take the same lock cannot move
 * the position between them.
 */
#include "storage/File.h"

#include "storage/Directory.h"

#include <algorithm>
#include <vector>

namespace KOLVO {

File::File(const String& name, Directory* parent)
    : DirectoryElement(name, parent)
{
}

File::~File() = default;

bool File::ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read)
{
    ObjectLock guard(*this);
    if (!Seek(offset)) {
        if (read)
            *read = 0;
        return false;
    }
    return Read(count, buffer, read);
}

bool File::WriteAt(uint64_t offset, uint64_t count, const void* buffer, uint64_t* written)
{
    ObjectLock guard(*this);
    if (!Seek(offset)) {
        if (written)
            *written = 0;
        return false;
    }
    return Write(count, buffer, written);
}

bool File::CopyRange(uint64_t from, uint64_t to, uint64_t count)
{
    if (count == 0 || from == to)
        return true;
    // Held over the whole copy and taken again inside ReadAt and WriteAt, so it must be
    // re-entrant.
    ObjectLock guard(*this);
    std::vector<uint8_t> buffer(size_t(std::min(count, kCopyBlock)));
    // Moving up copies from the end down, so no byte is overwritten before
    // it has been read.
    bool backwards = to > from;
    uint64_t done = 0;
    while (done < count) {
        uint64_t n = std::min(count - done, kCopyBlock);
        // Moving 0x50000 bytes up copies the blocks at 0x30000, 0x10000 and 0, the short one last.
        uint64_t at = backwards ? count - done - n : done;
        if (!ReadAt(from + at, n, buffer.data(), nullptr) || !WriteAt(to + at, n, buffer.data(), nullptr))
            return false;
        done += n;
    }
    return true;
}

} // namespace KOLVO
