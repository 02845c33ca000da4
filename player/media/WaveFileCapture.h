#pragma once

#include "media/AudioMixer.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace KOLVO::Platform {
class OutputFile;
}

namespace KOLVO {

// The mix written to a WAV file of 32-bit float frames, in the mixer's rate
// and channels. Frames come on the mixing thread and go to the file on the
// frame thread; the header is brought up to date at every write, so a run
// that is killed still leaves a file that plays. Shared by the mixer and the
// media service; owns the file.
class WaveFileCapture : public AudioCapture {
public:
    // Null when the file cannot be created, with the system's reason.
    static std::shared_ptr<WaveFileCapture> Create(const std::string& path, std::string& reason);
    ~WaveFileCapture() override;

    void Write(const float* frames, int count) override;
    void Flush() override;
    // Writes what is left; later frames are not written.
    void Finish();
    // False once a write failed (the disk is full, the file went).
    bool IsWhole();

private:
    explicit WaveFileCapture(std::unique_ptr<Platform::OutputFile> file);
    bool WriteHeader(uint32_t dataBytes);

    std::mutex m_lock;
    std::vector<float> m_pending;
    std::unique_ptr<Platform::OutputFile> m_file;
    uint64_t m_dataBytes { 0 };
    bool m_whole { true };
    bool m_finished { false };
};

} // namespace KOLVO
