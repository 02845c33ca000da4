#pragma once

#include "media/MediaSource.h"
#include "storage/File.h"
#include "storage/Path.h"

namespace KOLVO {

// A media file of the storage tree, in a folder or inside an archive. Owned by
// reference count by the movies and decoders reading it; holds the open file,
// whose positioned reads are atomic, so decoders may read it from their threads.
class FileMediaSource : public MediaSource {
public:
    explicit FileMediaSource(File* file);

    bool ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read) override;
    uint64_t GetSize() override { return m_size; }
    String GetName() override { return m_name; }

    // Opens the file a path names for reading; null when it does not open.
    static RefPointer<MediaSource> Open(const Path& path);

private:
    RefPointer<File> m_file;
    uint64_t m_size;
    String m_name;
};

// The source a load request names: its own source when it has one, else the
// file of its path. Null, with the error reported, when neither opens.
RefPointer<MediaSource> OpenMediaSource(MediaSource* source, const Path& path);

} // namespace KOLVO
