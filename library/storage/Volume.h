#pragma once

#include "core/Object.h"
#include "core/RefPointer.h"
#include "core/String.h"
#include "storage/Forward.h"

namespace KOLVO {

// A mounted storage unit (an opened archive). It aggregates its root
// directory, so every reference into the volume's tree keeps it alive; its
// reference counting runs under the storage lock, like the directories in
// whose caches its root sits.
class Volume : public virtual Object {
public:
    ~Volume() override;

    void AddRef() override;
    void Release() override;

    virtual bool IsReadable() = 0;
    virtual bool IsWritable() = 0;
    // Checks every checksum of the volume's file.
    virtual bool Verify() = 0;
    virtual String GetFileSystemName() = 0;
    // The volume's label (a disc image's volume identifier); empty when it
    // has none.
    virtual String GetLabel() { return String(); }
    virtual RefPointer<Directory> GetRootDirectory() = 0;
    // Opens (or with create, lays out) the volume and makes its root the
    // directory named name in parent.
    virtual bool Mount(bool create, const String& name, Directory* parent) = 0;
};

} // namespace KOLVO
