#pragma once

#include "codecs/BitmapStream.h"
#include "core/RefPointer.h"
#include "storage/File.h"

namespace KOLVO {

// A bitmap stream over an opened storage file, in a folder or an archive.
// Owned by reference count; holds a reference to the file.
class FileBitmapStream : public BitmapStream {
public:
    explicit FileBitmapStream(File* file);

    uint64_t GetSize() override;
    bool ReadAt(uint64_t offset, uint64_t count, void* buffer) override;
    bool WriteAt(uint64_t offset, uint64_t count, const void* buffer) override;
    bool SetSize(uint64_t size) override;

    File* GetFile() const { return m_file.Get(); }

private:
    RefPointer<File> m_file;
};

} // namespace KOLVO
