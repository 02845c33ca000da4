/*
 * Gives files and directories their shared base: own name, link to the parent, and conversion
 * between Unix and Windows times. Counting references and following the parent run under the
 * storage lock; full names recurse to the top and are joined on the way back.
 */
#include "storage/DirectoryElement.h"

#include "storage/Directory.h"
#include "storage/StorageLock.h"
#include "storage/Volume.h"

namespace KOLVO {

DirectoryElement::DirectoryElement(const String& name, Directory* parent)
    : m_name(name)
    , m_parent(parent)
{
}

DirectoryElement::~DirectoryElement() = default;

void DirectoryElement::AddRef()
{
    StorageLockGuard guard;
    Object::AddRef();
}

void DirectoryElement::Release()
{
    // The call below can drop the last reference, so no member may be touched after it.
    StorageLockGuard guard;
    Object::Release();
}

void DirectoryElement::GetAttributes(uint8_t& flags)
{
    // Bits outside the mask pass through: 0xE5 becomes 0xE2.
    flags = uint8_t((flags & ~kAttributeMask) | kAttributeReadable);
}

void DirectoryElement::GetTimes(Times& times)
{
    times = Times();
}

String DirectoryElement::GetName(bool full)
{
    if (!full)
        return m_name;
    StorageLockGuard guard;
    if (!m_parent)
        return m_name;
    // Each level takes the storage lock again, so it must allow re-entry by the same thread.
    String name = m_parent->GetName(true);
    if (!name.IsEmpty())
        name.Append(u'/');
    name.Append(m_name);
    return name;
}

RefPointer<Directory> DirectoryElement::GetParent()
{
    StorageLockGuard guard;
    return m_parent;
}

RefPointer<Volume> DirectoryElement::GetVolume()
{
    return nullptr;
}

namespace {

// Seconds from 1601-01-01 to 1970-01-01.
constexpr int64_t kEpochDifference = 11644473600;

} // namespace

uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds)
{
    int64_t since1601 = seconds + kEpochDifference;
    if (since1601 < 0)
        return 0;
    // One second and 250 ns gives 116444736010000002; the odd 50 ns are dropped.
    return uint64_t(since1601) * 10000000u + uint64_t(nanoseconds / 100);
}

void UnixFromFileTime(uint64_t fileTime, int64_t& seconds, int64_t& nanoseconds)
{
    seconds = int64_t(fileTime / 10000000u) - kEpochDifference;
    nanoseconds = int64_t(fileTime % 10000000u) * 100;
}

} // namespace KOLVO
