/*
 * Gathers float frames in memory and appends them to a WAV file whose header is rewritten after
 * each block. Write only copies frames into m_pending under m_lock; Flush swaps that buffer out
 * under the lock and does the disk work outside it, so the mixing thread does not wait for the
 * disk. Create must have put an empty header in the file first, since blocks are appended behind
 * it. A failed write clears m_whole for good, and later flushes write nothing.
 */
#include "media/WaveFileCapture.h"

#include "core/Platform.h"

#include <cstring>

namespace KOLVO {

namespace {

constexpr uint16_t kFormatFloat = 3;
constexpr uint32_t kBytesPerFrame = AudioMixer::kChannels * 4;
// RIFF header, a format chunk with its extension size, a fact chunk and
// the data chunk's header.
constexpr size_t kHeaderBytes = 12 + 26 + 12 + 8;
// The data chunk's size field is 32 bits.
constexpr uint64_t kMaxDataBytes = 0xFFFFFFFFull - kHeaderBytes;

void Put16(std::vector<uint8_t>& out, uint32_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t value)
{
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

void PutTag(std::vector<uint8_t>& out, const char (&tag)[5])
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(tag[i]));
}

// The RIFF size counts what follows its own 8 bytes, so with no data it is 58 - 8 = 50.
std::vector<uint8_t> Header(uint32_t dataBytes)
{
    std::vector<uint8_t> header;
    PutTag(header, "RIFF");
    Put32(header, uint32_t(kHeaderBytes - 8 + dataBytes));
    PutTag(header, "WAVE");
    PutTag(header, "fmt ");
    // 16 bytes of format fields and the 2-byte extension size, which is the 0 written last.
    Put32(header, 18);
    Put16(header, kFormatFloat);
    Put16(header, AudioMixer::kChannels);
    Put32(header, AudioMixer::kSampleRate);
    Put32(header, AudioMixer::kSampleRate * kBytesPerFrame);
    Put16(header, kBytesPerFrame);
    Put16(header, 32);
    Put16(header, 0);
    PutTag(header, "fact");
    Put32(header, 4);
    Put32(header, dataBytes / kBytesPerFrame);
    PutTag(header, "data");
    Put32(header, dataBytes);
    return header;
}

} // namespace

std::shared_ptr<WaveFileCapture> WaveFileCapture::Create(const std::string& path, std::string& reason)
{
    std::unique_ptr<Platform::OutputFile> file = Platform::OutputFile::Create(path, &reason);
    if (!file)
        return nullptr;
    // The constructor is private, so std::make_shared cannot reach it.
    std::shared_ptr<WaveFileCapture> capture(new WaveFileCapture(std::move(file)));
    // Written in front of the frames that follow it; rewritten in place.
    std::vector<uint8_t> header = Header(0);
    if (!capture->m_file->Write(header.data(), header.size(), &reason))
        return nullptr;
    return capture;
}

WaveFileCapture::WaveFileCapture(std::unique_ptr<Platform::OutputFile> file)
    : m_file(std::move(file))
{
}

WaveFileCapture::~WaveFileCapture()
{
    Finish();
}

bool WaveFileCapture::WriteHeader(uint32_t dataBytes)
{
    std::vector<uint8_t> header = Header(dataBytes);
    return m_file->WriteAt(0, header.data(), header.size());
}

void WaveFileCapture::Write(const float* frames, int count)
{
    std::lock_guard<std::mutex> guard(m_lock);
    if (!m_finished && count > 0)
        m_pending.insert(m_pending.end(), frames, frames + size_t(count) * AudioMixer::kChannels);
}

void WaveFileCapture::Flush()
{
    std::vector<float> pending;
    {
        std::lock_guard<std::mutex> guard(m_lock);
        pending.swap(m_pending);
        // The swap comes before this test, so after a failure the frames are still thrown away and
        // m_pending does not grow without end.
        if (!m_whole || pending.empty())
            return;
    }
    // The space left, counted in whole frames and then in samples, so that a cut never splits a
    // frame. m_dataBytes and the file are used here without the lock, so two calls of Flush must
    // not overlap.
    size_t room = size_t((kMaxDataBytes - m_dataBytes) / kBytesPerFrame) * AudioMixer::kChannels;
    if (pending.size() > room)
        pending.resize(room);
    // Little-endian whatever the processor.
    std::vector<uint8_t> bytes(pending.size() * 4);
    for (size_t i = 0; i < pending.size(); ++i) {
        uint32_t bits;
        std::memcpy(&bits, &pending[i], 4);
        bytes[i * 4] = uint8_t(bits);
        bytes[i * 4 + 1] = uint8_t(bits >> 8);
        bytes[i * 4 + 2] = uint8_t(bits >> 16);
        bytes[i * 4 + 3] = uint8_t(bits >> 24);
    }
    bool written = m_file->Write(bytes.data(), bytes.size());
    if (written)
        m_dataBytes += bytes.size();
    // The header is updated only after the data went in, so it does not count bytes whose write
    // failed.
    written = written && WriteHeader(uint32_t(m_dataBytes));
    std::lock_guard<std::mutex> guard(m_lock);
    m_whole = m_whole && written;
}

void WaveFileCapture::Finish()
{
    Flush();
    std::lock_guard<std::mutex> guard(m_lock);
    m_finished = true;
}

bool WaveFileCapture::IsWhole()
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_whole;
}

} // namespace KOLVO
