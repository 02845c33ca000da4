// Movie playback figures.
//   bench_media decode FILE     decodes, converts and draws every picture of a
//                               movie at full speed, against the ffmpeg program
//                               decoding it with one thread, its start-up (a run
//                               that stops after the first picture) taken out
//                               (goal: ratio <= 1.1)
//   bench_media realtime FILE   plays it at normal speed with the frame loop
//                               running: late pictures and CPU time (goal: no
//                               late pictures, below 30% of one core)
//   bench_media sync FILE       plays a movie with sound to its end and reports
//                               where the sound stood against the picture
//                               (goal: within 40 ms)
#include "app/Application.h"
#include "app/RunSettings.h"
#include "codecs/PixelFormat.h"
#include "core/Clock.h"
#include "media/FFmpegMovie.h"
#include "media/FFmpegPlayback.h"
#include "media/FFmpegStreamDecoder.h"
#include "media/FFmpegTechnology.h"
#include "media/MediaRegistration.h"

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

// A playback drawing into a screen-format buffer of the movie's size, as an
// embedded player draws into its bitmap.
struct Screen {
    Screen(FFmpegTechnology& technology, FFmpegMovie& movie)
        : width(int(movie.GetSize().width))
        , height(int(movie.GetSize().height))
        , pixels(size_t(width) * height * 4)
    {
        playback = std::make_unique<FFmpegPlayback>(technology.Mixer(), &FFmpegMovieMaterial);
        FFmpegPlayback::Picture picture { width, height, PixelFormatForCode(kPixelFormatXRGB8888) };
        playback->SetPicture(picture, [this](const uint8_t* frame, int pitch) {
            for (int y = 0; y < height; ++y)
                std::memcpy(&pixels[size_t(y) * width * 4], frame + ptrdiff_t(y) * pitch, size_t(width) * 4);
            drawn();
        });
        MediaTimeline timeline;
        timeline.InsertWhole(movie.TimelineSource(), 0);
        playback->SetTimeline(timeline);
    }

    int width;
    int height;
    std::vector<uint8_t> pixels;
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
    for (int i = 0; i < 3; ++i) {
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
    double ours = plays[1];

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
    for (int i = 0; i < 5; ++i) {
        whole.push_back(run(""));
        started.push_back(run("-frames:v 1"));
    }
    std::sort(whole.begin(), whole.end());
    std::sort(started.begin(), started.end());
    double reference = whole[2] - started[2];
    std::printf("pictures drawn: %llu\n", static_cast<unsigned long long>(drawn));
    std::printf("ours: %.3f s; ffmpeg -threads 1: %.3f s, of which start-up and first picture %.3f s%s\n", ours,
        whole[2], started[2], whole[0] < 0 || started[0] < 0 ? " (failed)" : "");
    std::printf(
        "ratio without start-up %.2f (goal <= 1.1); whole ffmpeg process %.2f\n", ours / reference, ours / whole[2]);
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

int RealTime(const std::string& file, bool sync)
{
    RunSettings::Current().headless = true;
    BasicArray<String> arguments { String("bench_media") };
    Application application(arguments);
    if (!RegisterMediaService())
        return 1;
    FFmpegTechnology& technology = *FFmpegTechnology::Current();
    RefPointer<FFmpegMovie> movie = LoadMovie(file);
    if (!movie)
        return 1;
    Screen screen(technology, *movie);
    technology.AddPlayback(screen.playback.get());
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
    };
    RefPointer<StopAt> stop(new StopAt(*screen.playback));
    stop->Observe(application.GetUpdater());
    screen.playback->SetPlaying(true);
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
        for (double offset : offsets)
            std::printf("sound against picture at the end: %+.1f ms (goal within 40 ms)\n", offset / 1000);
        std::printf("largest offset while playing: %.1f ms\n", worstOffset / 1000);
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: bench_media decode|realtime|sync FILE\n");
        return 2;
    }
    std::string mode = argv[1];
    if (mode == "decode")
        return Decode(argv[2]);
    if (mode == "realtime" || mode == "sync")
        return RealTime(argv[2], mode == "sync");
    return 2;
}
