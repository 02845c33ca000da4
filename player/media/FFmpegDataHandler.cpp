/*
 * Feeds FFmpeg from a media source through callbacks. The constructor notes the source's size once
 * and builds an I/O context around a fresh buffer; FFmpeg then fills that buffer through
 * ReadPacket and moves through SeekTo. Both get the handler back from the opaque pointer and share
 * its one position, which stays within the noted size.
 */
#include "media/FFmpegDataHandler.h"

extern "C" {
#include <libavcodec/defs.h>
#include <libavformat/avio.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
}

namespace KOLVO {

namespace {

constexpr int kBufferSize = 32768;

} // namespace

FFmpegDataHandler::FFmpegDataHandler(MediaSource* source)
    : m_source(source)
{
    if (!source)
        return;
    m_size = source->GetSize();
    // Readers may look a few bytes past what was read, as they may past
    // every input buffer.
    auto* buffer = static_cast<unsigned char*>(av_mallocz(kBufferSize + AV_INPUT_BUFFER_PADDING_SIZE));
    if (!buffer)
        return;
    m_context = avio_alloc_context(buffer, kBufferSize, 0, this, &ReadPacket, nullptr, &SeekTo);
    if (!m_context) {
        av_free(buffer);
        return;
    }
    m_context->seekable = AVIO_SEEKABLE_NORMAL;
}

FFmpegDataHandler::~FFmpegDataHandler()
{
    // Freeing the context leaves its buffer behind, and FFmpeg may have replaced the original one,
    // so the current buffer is freed first, through the context.
    if (m_context) {
        av_freep(&m_context->buffer);
        avio_context_free(&m_context);
    }
}

int FFmpegDataHandler::ReadPacket(void* opaque, uint8_t* buffer, int size)
{
    auto* self = static_cast<FFmpegDataHandler*>(opaque);
    if (size <= 0 || self->m_position >= self->m_size)
        return AVERROR_EOF;
    uint64_t count = uint64_t(size);
    // With 1000 bytes in all and the position at 900, a request for 32768 is cut to 100.
    if (count > self->m_size - self->m_position)
        count = self->m_size - self->m_position;
    uint64_t read = 0;
    self->m_source->ReadAt(self->m_position, count, buffer, &read);
    if (read == 0)
        return AVERROR_EOF;
    self->m_position += read;
    return int(read);
}

int64_t FFmpegDataHandler::SeekTo(void* opaque, int64_t offset, int whence)
{
    auto* self = static_cast<FFmpegDataHandler*>(opaque);
    // The force flag can be combined with whence and would defeat the comparisons below.
    whence &= ~AVSEEK_FORCE;
    if (whence == AVSEEK_SIZE)
        return int64_t(self->m_size);
    int64_t base = 0;
    if (whence == SEEK_CUR)
        base = int64_t(self->m_position);
    else if (whence == SEEK_END)
        base = int64_t(self->m_size);
    else if (whence != SEEK_SET)
        return AVERROR(EINVAL);
    // Offsets beyond the end are refused, as the storage file refuses them.
    if ((offset > 0 && base > INT64_MAX - offset))
        return AVERROR(EINVAL);
    // The end itself is a valid target: with a size of 1000, SEEK_END with -100 lands on 900 and
    // with 0 on 1000.
    int64_t target = base + offset;
    if (target < 0 || uint64_t(target) > self->m_size)
        return AVERROR(EINVAL);
    self->m_position = uint64_t(target);
    return target;
}

} // namespace KOLVO
