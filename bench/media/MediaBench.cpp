// Movie playback figures.
//   bench_media decode FILE     decodes, converts and draws every picture of a
//                               movie at full speed, against the ffmpeg program
//                               decoding it with one thread, its start-up (a run
//                               that stops after the first picture) taken out
//                               (goal: ratio <= 1.1)
//   bench_media realtime FILE   plays it at normal speed with the frame loop
//                               running: late pictures and CPU time (goal: no
//                               late pictures, below 30% of one core)
//   bench_media sync FILE       plays a movie with sound in real time on a sound
//                               device (SDL's dummy one unless SDL_AUDIODRIVER
//                               names another) to its end, and reports where
//                               the sound stood against the picture: from the
//                               sound the device took, each marker tone's time
//                               heard against its marker picture's time shown,
//                               and the player's own clock (goal: within 40 ms)
//   bench_media sync-fixed FILE the same on a fixed clock, the frame clock
//                               driving the mix as in a recorded run (goal:
//                               within 10 ms)
// The sync movie's markers are pictures brighter than half in their middle,
// each with a tone that starts with it after at least 0.1 s of silence.
#include "app/Application.h"
#include "app/RunSettings.h"
#include "codecs/PixelFormat.h"
#include "core/Clock.h"
#include "media/AudioMixer.h"
#include "media/FFmpegMovie.h"
#include "media/FFmpegMoviePlayer.h"
#include "media/FFmpegPlayback.h"
#include "media/FFmpegStreamDecoder.h"
#include "media/FFmpegTechnology.h"
#include "media/MediaRegistration.h"
#include "render/BaseBitmap.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

double CpuSeconds()
{
    timespec now {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

double WallSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RefPointer<FFmpegMovie> LoadMovie(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    RefPointer<MediaSource> source(new MemoryMediaSource(String::FromUtf8(file), std::move(bytes)));
    return RefPointer<FFmpegMovie>(FFmpegMovie::Load(source.Get(), true));
}

// A playback drawing into a screen-format bitmap of the movie's size, as an
// embedded player draws into its own.
struct Screen {
    Screen(FFmpegTechnology& technology, FFmpegMovie& movie)
        : width(int(movie.GetSize().width))
        , height(int(movie.GetSize().height))
        , bitmap(new BaseNoDisplayBitmap)
    {
        bitmap->Create(kBitmapReadable | kBitmapWritable, { float(width), float(height) }, kPixelFormatXRGB8888, {});
        playback = std::make_unique<FFmpegPlayback>(technology.Mixer(), &FFmpegMovieMaterial);
        FFmpegPlayback::Picture picture { width, height, PixelFormatForCode(kPixelFormatXRGB8888) };
        picture.memoryWidth = int(bitmap->Capacity().width);
        picture.memoryHeight = int(bitmap->Capacity().height);
        playback->SetPicture(picture, [this](FFmpegPictureBuffer& shown) {
            FFmpegMoviePlayer::ShowPicture(*bitmap, shown, height, size_t(width) * 4);
            drawn();
        });
        MediaTimeline timeline;
        timeline.InsertWhole(movie.TimelineSource(), 0);
        playback->SetTimeline(timeline);
    }

    int width;
    int height;
    RefPointer<BaseNoDisplayBitmap> bitmap;
    std::function<void()> drawn = [] {};
    std::unique_ptr<FFmpegPlayback> playback;
};

int Decode(const std::string& file)
{
    RunSettings::Current().headless = true;
    FixedClock clock(0);
    SetClock(&clock);
    if (!RegisterMediaService())
        return 1;
    FFmpegTechnology& technology = *FFmpegTechnology::Current();
    RefPointer<FFmpegMovie> movie = LoadMovie(file);
    if (!movie)
        return 1;
    // Every frame waits for its picture and the clock moves a frame at a
    // time, so nothing waits for real time. The median of three plays.
    FFmpegPlayback::SetWaitForPictures(true);
    std::vector<double> plays;
    uint64_t drawn = 0;
    for (int i = 0; i < 7; ++i) {
        Screen screen(technology, *movie);
        technology.AddPlayback(screen.playback.get());
        screen.playback->SetPlaying(true);
        double start = WallSeconds();
        while (screen.playback->IsPlaying()) {
            clock.Advance(kFrameMilliseconds);
            technology.Update();
        }
        plays.push_back(WallSeconds() - start);
        technology.RemovePlayback(screen.playback.get());
        drawn = screen.playback->FramesDrawn();
    }
    std::sort(plays.begin(), plays.end());
    double ours = plays[plays.size() / 2];

    // The program's start-up, opening the file and its first picture are
    // timed apart and taken out; both runs alternate and give medians.
    auto run = [&file](const char* limit) {
        std::string command = "ffmpeg -hide_banner -loglevel error -nostdin -threads 1 -i '" + file + "' " + limit
            + " -f null - 2>/dev/null";
        double begin = WallSeconds();
        int status = std::system(command.c_str());
        return status == 0 ? WallSeconds() - begin : -1.0;
    };
    std::vector<double> whole, started;
    for (int i = 0; i < 9; ++i) {
        whole.push_back(run(""));
        started.push_back(run("-frames:v 1"));
    }
    std::sort(whole.begin(), whole.end());
    std::sort(started.begin(), started.end());
    double reference = whole[whole.size() / 2] - started[started.size() / 2];
    std::printf("pictures drawn: %llu\n", static_cast<unsigned long long>(drawn));
    std::printf("ours: %.3f s; ffmpeg -threads 1: %.3f s, of which start-up and first picture %.3f s%s\n", ours,
        whole[whole.size() / 2], started[started.size() / 2], whole[0] < 0 || started[0] < 0 ? " (failed)" : "");
    std::printf("ratio without start-up %.2f (goal <= 1.1); whole ffmpeg process %.2f\n", ours / reference,
        ours / whole[whole.size() / 2]);
    SetClock(nullptr);
    return 0;
}

// Ends the application after a stretch of the frame loop.
class StopAt : public UpdateObserver {
public:
    explicit StopAt(FFmpegPlayback& playback)
        : m_playback(playback)
    {
    }
    void Update() override
    {
        if (!m_playback.IsPlaying() && ++m_after > 10)
            Application::Instance()->Quit(true);
    }

private:
    FFmpegPlayback& m_playback;
    int m_after { 0 };
};

// What the mixer put out, and when each piece of it came.
class TimedCapture : public AudioCapture {
public:
    void Write(const float* frames, int count) override
    {
        std::lock_guard<std::mutex> guard(m_lock);
        pieces.push_back({ WallSeconds(), samples.size() / 2 });
        samples.insert(samples.end(), frames, frames + size_t(count) * 2);
    }

    struct Piece {
        double taken;
        size_t first;
    };
    struct Taken {
        std::vector<float> samples;
        std::vector<Piece> pieces;
    };

    Taken Snapshot()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return { samples, pieces };
    }
    size_t Frames()
    {
        std::lock_guard<std::mutex> guard(m_lock);
        return samples.size() / 2;
    }

private:
    std::mutex m_lock;
    std::vector<float> samples;
    std::vector<Piece> pieces;
};

// Frames where a tone starts after at least 0.1 s of silence.
std::vector<size_t> ToneOnsets(const std::vector<float>& samples)
{
    std::vector<size_t> onsets;
    // The start counts as silence.
    size_t quiet = size_t(AudioMixer::kSampleRate / 10);
    for (size_t i = 0; i < samples.size() / 2; ++i) {
        bool loud = std::fabs(samples[i * 2]) > 0.05f || std::fabs(samples[i * 2 + 1]) > 0.05f;
        if (loud && quiet >= size_t(AudioMixer::kSampleRate / 10))
            onsets.push_back(i);
        quiet = loud ? 0 : quiet + 1;
    }
    return onsets;
}

// How long the tone that starts at a frame lasts, in milliseconds, up to
// 5 ms of silence.
double ToneLength(const std::vector<float>& samples, size_t onset)
{
    size_t quiet = 0;
    size_t i = onset;
    for (; i < samples.size() / 2 && quiet < size_t(AudioMixer::kSampleRate / 200); ++i) {
        bool loud = std::fabs(samples[i * 2]) > 0.05f || std::fabs(samples[i * 2 + 1]) > 0.05f;
        quiet = loud ? 0 : quiet + 1;
    }
    return double(i - quiet - onset) * 1000.0 / AudioMixer::kSampleRate;
}

void ReportToneLengths(const char* how, const std::vector<float>& samples, const std::vector<size_t>& onsets)
{
    double shortest = 1e9;
    for (size_t onset : onsets)
        shortest = std::min(shortest, ToneLength(samples, onset));
    if (!onsets.empty())
        std::printf("%s: the shortest tone heard lasts %.1f ms of its 200 ms\n", how, shortest);
}

bool BrightMiddle(const Screen& screen)
{
    const BitmapInfo& info = screen.bitmap->Info();
    const uint8_t* middle = info.pixels + ptrdiff_t(screen.height / 2) * info.pitch + size_t(screen.width / 2) * 4;
    return middle[1] > 128;
}

// Prints each marker's offset (milliseconds, positive when the sound came
// late) and the largest after the first. The first marker is the movie's
// first picture, shown before it plays: on a device the picture holds there
// until the sound is heard, so its offset is the device's start.
void ReportMarkers(const char* how, const std::vector<double>& offsets, size_t pictures, double goal)
{
    double largest = 0;
    for (size_t i = 0; i < offsets.size(); ++i) {
        if (i == 0) {
            std::printf("%s: start: sound %+.2f ms against the first picture\n", how, offsets[i]);
            continue;
        }
        std::printf("%s: marker %zu: sound %+.2f ms against its picture\n", how, i + 1, offsets[i]);
        largest = std::max(largest, std::fabs(offsets[i]));
    }
    std::printf("%s: %zu markers heard of %zu shown, largest offset after the start %.2f ms (goal within %.0f ms)\n",
        how, offsets.size(), pictures, largest, goal);
}

int SyncFixed(const std::string& file)
{
    RunSettings::Current().headless = true;
    RunSettings::Current().fixedClock = true;
    FixedClock clock(0);
    SetClock(&clock);
    if (!RegisterMediaService())
        return 1;
    FFmpegTechnology& technology = *FFmpegTechnology::Current();
    RefPointer<FFmpegMovie> movie = LoadMovie(file);
    if (!movie)
        return 1;
    auto capture = std::make_shared<TimedCapture>();
    technology.Mixer()->SetCapture(capture, clock.Milliseconds());
    technology.Mixer()->SetWaitForSound(true);
    FFmpegPlayback::SetWaitForPictures(true);
    Screen screen(technology, *movie);
    technology.AddPlayback(screen.playback.get());
    // The capture's frame at which each marker picture came to be shown.
    std::vector<size_t> shown;
    bool bright = false;
    screen.drawn = [&] {
        bool now = BrightMiddle(screen);
        if (now && !bright)
            shown.push_back(capture->Frames());
        bright = now;
    };
    screen.playback->SetPlaying(true);
    // The first picture shows as the movie starts.
    technology.Update();
    double start = WallSeconds();
    while (screen.playback->IsPlaying()) {
        clock.Advance(kFrameMilliseconds);
        technology.FrameStarting();
        technology.Update();
    }
    technology.FramesEnded();
    double wall = WallSeconds() - start;
    technology.RemovePlayback(screen.playback.get());
    TimedCapture::Taken taken = capture->Snapshot();
    std::vector<size_t> onsets = ToneOnsets(taken.samples);
    std::vector<double> offsets;
    for (size_t i = 0; i < std::min(onsets.size(), shown.size()); ++i)
        offsets.push_back((double(onsets[i]) - double(shown[i])) * 1000.0 / AudioMixer::kSampleRate);
    std::printf("fixed clock: %.1f s of sound mixed in %.2f s, waits given up: %llu\n",
        double(taken.samples.size() / 2) / AudioMixer::kSampleRate, wall,
        static_cast<unsigned long long>(technology.Mixer()->WaitsGivenUp()));
    ReportMarkers("fixed clock, from the captured sound", offsets, shown.size(), 10);
    ReportToneLengths("fixed clock", taken.samples, onsets);
    SetClock(nullptr);
    return 0;
}

int RealTime(const std::string& file, bool sync)
{
    // The sync figure needs a device that takes the sound in real time.
    RunSettings::Current().headless = !sync;
    if (sync && !std::getenv("SDL_AUDIODRIVER"))
        setenv("SDL_AUDIODRIVER", "dummy", 1);
    BasicArray<String> arguments { String("bench_media") };
    Application application(arguments);
    if (!RegisterMediaService())
        return 1;
    FFmpegTechnology& technology = *FFmpegTechnology::Current();
    RefPointer<FFmpegMovie> movie = LoadMovie(file);
    if (!movie)
        return 1;
    auto capture = std::make_shared<TimedCapture>();
    if (sync)
        technology.Mixer()->SetCapture(capture, TimeGetTime());
    Screen screen(technology, *movie);
    technology.AddPlayback(screen.playback.get());
    // When each marker picture was drawn, in wall seconds.
    std::vector<double> shown;
    bool bright = false;
    uint64_t late = 0;
    double worst = 0;
    double worstOffset = 0;
    std::vector<double> offsets;
    // A picture is late when it is shown more than one picture interval
    // after its time.
    const double interval = 1e6 / 30;
    screen.drawn = [&] {
        double behind = screen.playback->Position() - screen.playback->ShownTime();
        worst = std::max(worst, behind);
        if (behind > interval)
            ++late;
        if (sync && screen.playback->Position() > 1e6) {
            for (double offset : screen.playback->AudioOffsets())
                worstOffset = std::max(worstOffset, std::fabs(offset));
            offsets = screen.playback->AudioOffsets();
        }
        bool now = BrightMiddle(screen);
        if (sync && now && !bright)
            shown.push_back(WallSeconds());
        bright = now;
    };
    RefPointer<StopAt> stop(new StopAt(*screen.playback));
    stop->Observe(application.GetUpdater());
    screen.playback->SetPlaying(true);
    technology.Update();
    double cpu = CpuSeconds();
    double wall = WallSeconds();
    application.Run();
    cpu = CpuSeconds() - cpu;
    wall = WallSeconds() - wall;
    technology.RemovePlayback(screen.playback.get());
    std::printf("pictures drawn: %llu, late: %llu, most behind: %.1f ms\n",
        static_cast<unsigned long long>(screen.playback->FramesDrawn()), static_cast<unsigned long long>(late),
        worst / 1000);
    std::printf("CPU time: %.2f s over %.2f s, %.1f%% of one core (goal < 30%%)\n", cpu, wall, 100 * cpu / wall);
    if (sync) {
        if (!technology.Mixer()->HasDevice()) {
            std::printf("no sound device took the sound\n");
            return 1;
        }
        // A frame is heard when its piece was taken plus its place in the
        // piece, after the device's latency.
        technology.Mixer()->SetCapture(nullptr, TimeGetTime());
        TimedCapture::Taken taken = capture->Snapshot();
        std::vector<size_t> onsets = ToneOnsets(taken.samples);
        double latency = double(technology.Mixer()->DeviceLatency()) / 1e9;
        std::vector<double> heard;
        for (size_t onset : onsets) {
            auto piece = std::upper_bound(taken.pieces.begin(), taken.pieces.end(), onset,
                [](size_t frame, const TimedCapture::Piece& p) { return frame < p.first; });
            if (piece == taken.pieces.begin())
                continue;
            --piece;
            heard.push_back(piece->taken + double(onset - piece->first) / AudioMixer::kSampleRate + latency);
        }
        std::vector<double> marks;
        for (size_t i = 0; i < std::min(heard.size(), shown.size()); ++i)
            marks.push_back((heard[i] - shown[i]) * 1000);
        ReportMarkers("real time, from the captured sound", marks, shown.size(), 40);
        ReportToneLengths("real time", taken.samples, onsets);
        for (double offset : offsets)
            std::printf(
                "player's clock: sound against picture at the end: %+.1f ms (goal within 40 ms)\n", offset / 1000);
        std::printf("player's clock: largest offset while playing: %.1f ms\n", worstOffset / 1000);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_media decode|realtime|sync|sync-fixed FILE\n");
        return 2;
    }
    std::string mode = argv[1];
    if (mode == "decode")
        return Decode(argv[2]);
    if (mode == "realtime" || mode == "sync")
        return RealTime(argv[2], mode == "sync");
    if (mode == "sync-fixed")
        return SyncFixed(argv[2]);
    return 2;
}
