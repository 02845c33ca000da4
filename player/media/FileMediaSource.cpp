/*
 * Serves media data from a file in the storage tree, and picks the source for a load request.
 * Reads pass straight to the file, while its size and name are taken once, at construction.
 */
#include "media/FileMediaSource.h"

#include "media/MediaErrors.h"

namespace KOLVO {

// The file must not be null, as it is asked for its size and name right here.
FileMediaSource::FileMediaSource(File* file)
    : m_file(file)
    , m_size(file->GetSize())
    , m_name(file->GetName(true))
{
}

bool FileMediaSource::ReadAt(uint64_t offset, uint64_t count, void* buffer, uint64_t* read)
{
    return m_file->ReadAt(offset, count, buffer, read);
}

RefPointer<MediaSource> FileMediaSource::Open(const Path& path)
{
    RefPointer<File> file = path.OpenFile(kOpenRead | kOpenShareRead, false);
    if (!file)
        return nullptr;
    return RefPointer<MediaSource>(new FileMediaSource(file.Get()));
}

RefPointer<MediaSource> OpenMediaSource(MediaSource* source, const Path& path)
{
    // A source given by the caller wins, and the path is then not looked at.
    if (source)
        return RefPointer<MediaSource>(source);
    if (path.Text().IsEmpty()) {
        ReportError(kErrorMediaLoad, "A media file could not be opened: no file was given");
        return nullptr;
    }
    RefPointer<MediaSource> opened = FileMediaSource::Open(path);
    if (!opened)
        ReportError(kErrorMediaLoad, String("The media file could not be opened: ") + path.FullText(true));
    return opened;
}

} // namespace KOLVO
