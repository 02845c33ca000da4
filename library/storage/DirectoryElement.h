#pragma once

#include "core/Object.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/Forward.h"

#include <cstdint>

namespace KOLVO {

// The attribute byte of files and directories. Operations that fill it leave
// the three high bits as they were.
constexpr uint8_t kAttributeDirectory = 0x01;
constexpr uint8_t kAttributeReadable = 0x02;
constexpr uint8_t kAttributeWritable = 0x04;
// Set on every native file and folder and on the entries of writable
// archives; clear on the root and the protocol directories.
constexpr uint8_t kAttributePersistent = 0x08;
constexpr uint8_t kAttributeHidden = 0x10;
// The bits the attribute operations own.
constexpr uint8_t kAttributeMask = 0x1F;

// The open-mode byte.
constexpr uint8_t kOpenRead = 0x01;
constexpr uint8_t kOpenWrite = 0x02;
constexpr uint8_t kOpenShareRead = 0x04;
constexpr uint8_t kOpenShareWrite = 0x08;

// The part common to directories and files: a single name and the parent
// directory. Instances are owned by reference count; each holds a reference
// to its parent, so a file or directory keeps the whole chain above it (and
// any archive mounted on the way) alive. Reference counting runs under the
// storage lock as well as the object's own.
class DirectoryElement : public virtual Object {
public:
    // Windows file-time units (100 ns since 1601-01-01); 0 when not available.
    struct Times {
        uint64_t creation { 0 };
        uint64_t lastAccess { 0 };
        uint64_t lastWrite { 0 };
        bool operator==(const Times&) const = default;
    };

    DirectoryElement(const String& name, Directory* parent);
    ~DirectoryElement() override;

    void AddRef() override;
    void Release() override;

    virtual void GetAttributes(uint8_t& flags);
    virtual void GetTimes(Times& times);
    // With full set: the parent's full name, "/" when that is non-empty, then
    // the own name, so a full name starts with the protocol ("file/home/u").
    virtual String GetName(bool full);
    virtual RefPointer<Directory> GetParent();
    // The mounted archive the element belongs to; null for native elements.
    virtual RefPointer<Volume> GetVolume();

    const String& Name() const { return m_name; }

protected:
    String m_name;
    RefPointer<Directory> m_parent;
};

// Windows file time from seconds and nanoseconds since 1970 and back.
uint64_t FileTimeFromUnix(int64_t seconds, int64_t nanoseconds);
void UnixFromFileTime(uint64_t fileTime, int64_t& seconds, int64_t& nanoseconds);

} // namespace KOLVO
