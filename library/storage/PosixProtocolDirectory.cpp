/*
 * Answers requests made on the "file" directory itself with fixed results, without asking the
 * native file system. Whatever the name, a change directly below it is refused with false or null.
 * Walking further down is left to PosixDirectory, which is given "/" as its native folder.
 */
#include "storage/PosixProtocolDirectory.h"

#include "storage/File.h"
#include "storage/RootDirectory.h"

namespace KOLVO {

PosixProtocolDirectory::PosixProtocolDirectory(Directory* root)
    : PosixDirectory(u"file", root, "/")
{
}

void PosixProtocolDirectory::GetAttributes(uint8_t& flags)
{
    // Bits outside kAttributeMask keep the caller's values; the writable bit is cleared.
    flags = uint8_t((flags & ~kAttributeMask) | kAttributeDirectory | kAttributeReadable);
}

void PosixProtocolDirectory::GetTimes(Times& times)
{
    times = Times();
}

bool PosixProtocolDirectory::MakeDirectory(const String&)
{
    return false;
}

RefPointer<File> PosixProtocolDirectory::OpenChildFile(const String&, uint8_t, bool)
{
    return nullptr;
}

bool PosixProtocolDirectory::Remove(const String&, bool)
{
    return false;
}

bool PosixProtocolDirectory::Move(const String&, Directory&, const String&, bool)
{
    return false;
}

bool PosixProtocolDirectory::Copy(const String&, Directory&, const String&, bool)
{
    return false;
}

bool PosixProtocolDirectory::SetChildAttributes(const String&, uint8_t flags)
{
    // A request that would change nothing still succeeds, so callers that set default attributes
    // do not fail here.
    return IsNoOpAttributeRequest(flags);
}

bool PosixProtocolDirectory::SetChildTimes(const String&, const Times&)
{
    return false;
}

} // namespace KOLVO
