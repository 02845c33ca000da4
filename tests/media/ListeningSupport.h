#pragma once

#include "MediaControlTestSupport.h"
#include "ProgramSupport.h"

#include "media/AudioMixer.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace KOLVO::Testing {

// The folder of the sounds and movies the ffmpeg program makes for the tests
// that listen; each is made once, by whichever test needs it first.
inline std::string ListeningFolder()
{
    std::string folder = BinaryPath("tests/media/listening");
    std::filesystem::create_directories(folder);
    return folder;
}

// Runs ffmpeg with arguments that end in an output file; the file appears
// whole or not at all, so tests running at once never read half of one.
inline bool RunFfmpeg(const std::string& arguments, const std::string& output)
{
    if (std::filesystem::exists(output))
        return true;
    std::string partial = output + ".part" + std::to_string(getpid());
    std::string format = output.ends_with(".f32") ? " -f f32le " : " ";
    std::string command
        = "ffmpeg -hide_banner -loglevel error -nostdin -y " + arguments + format + Quoted(partial) + " </dev/null";
    if (std::system(command.c_str()) != 0)
        return false;
    std::filesystem::rename(partial, output);
    return true;
}

// A file made by ffmpeg from its arguments (inputs and codec options, the
// output format last) under this name in the listening folder.
inline std::string Generated(const std::string& name, const std::string& arguments)
{
    std::string path = ListeningFolder() + "/" + name;
    EXPECT_TRUE(RunFfmpeg(arguments, path)) << name;
    return path;
}

// ffmpeg's decode of a file resampled to the mixer's rate as stereo float
// frames: a mono file is decoded as mono and played on both sides.
inline std::vector<float> ReferenceDecode(const std::string& path, int channels)
{
    std::string decoded = path + ".f32";
    std::string arguments
        = "-i " + Quoted(path) + " -ar " + std::to_string(AudioMixer::kSampleRate) + " -ac " + std::to_string(channels);
    EXPECT_TRUE(RunFfmpeg(arguments, decoded)) << path;
    std::vector<uint8_t> bytes = ReadFile(decoded);
    std::vector<float> samples(bytes.size() / 4);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 4);
    if (channels == 2)
        return samples;
    std::vector<float> stereo;
    for (float s : samples) {
        stereo.push_back(s);
        stereo.push_back(s);
    }
    return stereo;
}

// What the mixer put out, as stereo float frames.
class Recording : public AudioCapture {
public:
    void Write(const float* frames, int count) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        m_frames.insert(m_frames.end(), frames, frames + size_t(count) * 2);
    }
    std::vector<float> Frames()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_frames;
    }
    size_t Count()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return m_frames.size() / 2;
    }

private:
    std::mutex m_lock;
    std::vector<float> m_frames;
};

// The first frame from `from` on where either side is louder than the
// threshold, or -1.
inline long Onset(const std::vector<float>& frames, size_t from = 0, float threshold = 0.02f)
{
    for (size_t i = from; i < frames.size() / 2; ++i)
        if (std::fabs(frames[i * 2]) > threshold || std::fabs(frames[i * 2 + 1]) > threshold)
            return long(i);
    return -1;
}

inline float Peak(const std::vector<float>& frames, size_t from, size_t to)
{
    float peak = 0;
    for (size_t i = from * 2; i < std::min(to * 2, frames.size()); ++i)
        peak = std::max(peak, std::fabs(frames[i]));
    return peak;
}

// The decoders and the resampler are the same library's on both sides; the
// error allowed is a third of a 16-bit step, room for rounding only.
constexpr double kSameSound = 1e-5;

// Ours against a reference, the reference's frame 0 laid at frame `start`
// of ours, moved by the lag (within the search) that fits best.
struct Comparison {
    long lag { 0 };
    double maxError { 1e9 };
    size_t compared { 0 };
};

inline Comparison Compare(
    const std::vector<float>& ours, size_t start, const std::vector<float>& reference, size_t count, long search = 4)
{
    Comparison best;
    for (long lag = -search; lag <= search; ++lag) {
        if (long(start) + lag < 0)
            continue;
        size_t at = size_t(long(start) + lag);
        size_t n = std::min({ count, reference.size() / 2, ours.size() / 2 - std::min(ours.size() / 2, at) });
        double error = 0;
        for (size_t i = 0; i < n * 2; ++i)
            error = std::max(error, double(std::fabs(ours[at * 2 + i] - reference[i])));
        if (n > 0 && error < best.maxError)
            best = { lag, error, n };
    }
    return best;
}

// Media controls that listen: the mixer's output is recorded from the
// fixture's first frame, a frame's 441 frames at the end of every frame, and
// every mix waits for its sound as on a fixed clock.
class ListeningTest : public MediaControlTest {
protected:
    static constexpr size_t kFrameFrames = AudioMixer::kSampleRate / 100;

    void SetUp() override
    {
        MediaControlTest::SetUp();
        context.folder = ListeningFolder();
        recording = std::make_shared<Recording>();
        m_technology->Mixer()->SetWaitForSound(true);
        m_technology->Mixer()->SetCapture(recording, TimeGetTime());
    }

    void TearDown() override
    {
        // A mix that waited in vain played whatever was there: a run that
        // would not repeat.
        EXPECT_EQ(m_technology->Mixer()->WaitsGivenUp(), 0u);
        m_technology->Mixer()->SetCapture(nullptr, TimeGetTime());
        MediaControlTest::TearDown();
    }

    // The frame the next tick mixes first.
    size_t Now() { return recording->Count(); }

    template<class T>
    RefPointer<T> ShowControl(const std::string& script)
    {
        return Show<T>(String::FromUtf8(script).Text());
    }

    std::shared_ptr<Recording> recording;
};

} // namespace KOLVO::Testing
