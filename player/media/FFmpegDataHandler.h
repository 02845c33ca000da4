#pragma once

#include "core/RefPointer.h"
#include "media/MediaSource.h"

#include <cstdint>

struct AVIOContext;

namespace KOLVO {

// The storage data handler: an AVIOContext whose reads and seeks go to one
// media source, so that media inside archives read as media in folders. Owned
// by the demuxer it feeds; holds a reference to the source. Each demuxer has
// its own handler, and so its own position in the shared source.
class FFmpegDataHandler {
public:
    explicit FFmpegDataHandler(MediaSource* source);
    ~FFmpegDataHandler();
    FFmpegDataHandler(const FFmpegDataHandler&) = delete;
    FFmpegDataHandler& operator=(const FFmpegDataHandler&) = delete;

    // Null when the context could not be made.
    AVIOContext* Context() const { return m_context; }

private:
    static int ReadPacket(void* opaque, uint8_t* buffer, int size);
    static int64_t SeekTo(void* opaque, int64_t offset, int whence);

    RefPointer<MediaSource> m_source;
    uint64_t m_size { 0 };
    uint64_t m_position { 0 };
    AVIOContext* m_context { nullptr };
};

} // namespace KOLVO
