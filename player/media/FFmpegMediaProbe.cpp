/*
 * Tells whether a file holds playable media by opening it with the demuxer movies use and dropping
 * it at once; reason is written only on failure.
 */
#include "media/MediaProbe.h"

#include "media/FFmpegMediaFile.h"
#include "media/FileMediaSource.h"

namespace KOLVO {

bool MediaFileOpens(const Path& path, String& reason)
{
    RefPointer<MediaSource> source = FileMediaSource::Open(path);
    if (!source) {
        reason = String(u"it cannot be read");
        return false;
    }
    std::string why;
    if (!FFmpegMediaFile::Open(source.Get(), source->GetName().ToUtf8(), &why)) {
        reason = String::FromUtf8(why);
        return false;
    }
    return true;
}

} // namespace KOLVO
