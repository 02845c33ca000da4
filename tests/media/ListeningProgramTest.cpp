#include "ListeningSupport.h"
#include "ProgramSupport.h"

#include <sys/wait.h>

namespace KOLVO::Testing {
namespace {

uint32_t Little(const std::vector<uint8_t>& bytes, size_t at, int count)
{
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i)
        value = value << 8 | bytes[at + size_t(i)];
    return value;
}

// The frames of a WAV file of 32-bit floats in the mixer's format; empty,
// with a failure, when it is not one.
std::vector<float> ReadCapture(const std::vector<uint8_t>& bytes)
{
    std::vector<float> frames;
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(&bytes[8], "WAVE", 4) != 0) {
        ADD_FAILURE() << "not a WAV file";
        return frames;
    }
    EXPECT_EQ(Little(bytes, 4, 4), bytes.size() - 8);
    for (size_t at = 12; at + 8 <= bytes.size();) {
        uint32_t size = Little(bytes, at + 4, 4);
        const uint8_t* chunk = &bytes[at];
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            EXPECT_EQ(Little(bytes, at + 8, 2), 3u) << "float frames";
            EXPECT_EQ(Little(bytes, at + 10, 2), uint32_t(AudioMixer::kChannels));
            EXPECT_EQ(Little(bytes, at + 12, 4), uint32_t(AudioMixer::kSampleRate));
            EXPECT_EQ(Little(bytes, at + 22, 2), 32u);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            EXPECT_EQ(at + 8 + size, bytes.size());
            frames.resize(size / 4);
            std::memcpy(frames.data(), &bytes[at + 8], frames.size() * 4);
        }
        at += 8 + size + (size & 1);
    }
    return frames;
}

// A title of one screen that plays a movie and ends with it, played
// headless on a fixed clock with its sound written to a file.
class ListeningProgramTest : public ::testing::Test {
protected:
    struct Run {
        int code { -1 };
        std::string errors;
        std::vector<uint8_t> sound;
        // The frames whose picture changed, and what the movie showed there.
        std::vector<std::pair<long, bool>> pictures;
    };

    Run Play(const std::string& movie, int frames, const std::string& soundFile = "", const std::string& input = "")
    {
        TempFolder folder;
        WriteFile(folder / "input.txt", input);
        std::filesystem::create_directories(folder / "data");
        std::filesystem::copy_file(ListeningFolder() + "/" + movie, folder / ("data/" + movie));
        std::filesystem::copy_file(SourcePath("tests/titles/Media/data/Cursor.bmp"), folder / "data/Cursor.bmp");
        WriteFile(folder / "Start.ini",
            "[App]\nProductName = KOLVO Listening Test\nSearchPath = data(Primary)\nGraph = Main\nFonts = Fonts\n"
            "[Viewport]\nClass = Viewport\nSize = 64, 48\nDepth = 32\nCursor = Pointer\n"
            "[Pointer]\nClass = DravikCursor\nBitmap = Cursor.bmp, TransparentColor(255, 0, 255)\n"
            "[Fonts]\nClass = FontCache\n"
            "[Main]\nClass = NavigationStateGraph\nStartState = Screen\nEndState = Done\nAction = Screen, 0, Done\n"
            "[Screen]\nClass = NavigationState\nControl = Film\nOpenAction = Message(Film(Play))\n"
            "OnMessage = AtEnd(Film), Terminate\n"
            "[Film]\nClass = MovieControl\nSize = 32, 24\nMovie = "
                + movie + "\n[Done]\nClass = State\n");
        std::filesystem::create_directories(folder / "runtime");
        std::string command = "XDG_RUNTIME_DIR=" + Quoted(folder / "runtime") + " timeout 300 "
            + Quoted(BinaryPath("bin/player")) + " --headless --fixed-clock --frames " + std::to_string(frames)
            + " --data-dir " + Quoted(folder / "runtime/data") + " --screenshots " + Quoted(folder / "shots")
            + " --input " + Quoted(folder / "input.txt") + " --audio-out "
            + Quoted(soundFile.empty() ? folder / "sound.wav" : soundFile) + " " + Quoted(folder / "Start.ini") + " 2>"
            + Quoted(folder / "err");
        Run run;
        int status = std::system(command.c_str());
        run.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        run.errors = ReadText(folder / "err");
        run.sound = ReadFile(folder / "sound.wav");
        for (const auto& [name, image] : ReadScreenshots(folder / "shots"))
            run.pictures.emplace_back(std::stol(name), image.width > 0 && image.At(0, 0)[0] > 128);
        return run;
    }
};

// The movie's sound is in the file from its first picture on, every tone
// within 10 ms of its white picture over the whole minute, and a second run
// writes the same file.
TEST_F(ListeningProgramTest, TheSoundFileHoldsTheMoviesSoundWithItsPictures)
{
    Generated("sync.mov",
        "-f lavfi -i \"color=c=black:s=32x24:r=15:d=60,format=gray,"
        "geq=lum='if(lt(mod(T\\,10)\\,0.2)\\,255\\,0)',format=rgb24\" "
        "-f lavfi -i \"aevalsrc='if(lt(mod(t\\,10)\\,0.2)\\,0.5*sin(2*PI*1000*t)\\,0)':s=22050:d=60\" "
        "-c:v cinepak -c:a adpcm_ima_qt -f mov");
    Run first = Play("sync.mov", 6200);
    ASSERT_EQ(first.code, 0) << first.errors;
    EXPECT_EQ(first.errors, "");
    Run second = Play("sync.mov", 6200);
    ASSERT_EQ(second.code, 0) << second.errors;
    EXPECT_TRUE(first.sound == second.sound) << "two runs wrote different sound";

    std::vector<float> heard = ReadCapture(first.sound);
    // The file's time is the clock's from the start of the run; frame n
    // comes at (n + 1) × 10 ms.
    auto sampleOf = [](long frame) { return (frame + 1) * long(AudioMixer::kSampleRate) / 100; };
    std::vector<long> white;
    bool was = false;
    for (const auto& [frame, isWhite] : first.pictures) {
        if (isWhite && !was)
            white.push_back(frame);
        was = isWhite;
    }
    ASSERT_EQ(white.size(), 6u);
    // The film starts with the title, a frame's time before the first frame
    // is drawn: its first tone leads its picture by that frame.
    // It ran to the movie's end and no further.
    EXPECT_NEAR(double(heard.size() / 2), double(sampleOf(white[0]) + 60 * AudioMixer::kSampleRate), 4410);
    for (long frame : white) {
        SCOPED_TRACE(frame);
        long shown = sampleOf(frame);
        long tone = Onset(heard, size_t(std::max(0l, shown - 22050)), 0.05f);
        ASSERT_GE(tone, 0);
        EXPECT_LE(std::abs(tone - shown) * 1000.0 / AudioMixer::kSampleRate, 10.0);
    }
}

// Ctrl+U silences the sound while the film plays on; Ctrl+P stops both, and
// the film goes on from where it stood, so it ends the pause's length later.
TEST_F(ListeningProgramTest, MuteSilencesAndPauseHoldsTheSound)
{
    Generated("tone.mov",
        "-f lavfi -i \"color=c=black:s=32x24:r=15:d=3\" "
        "-f lavfi -i \"aevalsrc='0.5*sin(2*PI*1000*t)':s=22050:d=3\" -c:v cinepak -c:a adpcm_ima_qt -f mov");
    Run run = Play("tone.mov", 600, "", "50 key ctrl+u\n100 key ctrl+u\n150 key ctrl+p\n200 key ctrl+p\n");
    ASSERT_EQ(run.code, 0) << run.errors;
    std::vector<float> heard = ReadCapture(run.sound);
    // How loud frames [from, to) are: the root mean square of their samples.
    auto level = [&](long from, long to) {
        size_t first = size_t(from) * AudioMixer::kSampleRate / 100 * 2;
        size_t last = std::min(heard.size(), size_t(to) * AudioMixer::kSampleRate / 100 * 2);
        double sum = 0;
        for (size_t i = first; i < last; ++i)
            sum += double(heard[i]) * heard[i];
        return last > first ? std::sqrt(sum / double(last - first)) : 0.0;
    };
    struct Span {
        long from, to;
        bool loud;
    };
    for (const Span& span : { Span { 20, 45, true }, Span { 55, 95, false }, Span { 105, 145, true },
             Span { 155, 195, false }, Span { 205, 245, true } }) {
        SCOPED_TRACE(std::to_string(span.from) + ".." + std::to_string(span.to));
        if (span.loud)
            EXPECT_GT(level(span.from, span.to), 0.2);
        else
            EXPECT_LT(level(span.from, span.to), 0.001);
    }
    EXPECT_NEAR(double(heard.size() / 2), 350.0 * AudioMixer::kSampleRate / 100, 4410) << "three seconds and the pause";
}

// A sound file that cannot be written keeps the title from starting, with
// one line that names it and says why.
TEST_F(ListeningProgramTest, ASoundFileThatCannotBeWrittenStopsTheStart)
{
    Generated("tone-movie.mov",
        "-f lavfi -i 'color=c=gray:s=32x24:r=10:d=0.5' -f lavfi -i 'sine=f=440:r=22050:d=0.5' -c:v qtrle "
        "-c:a pcm_s16be -f mov");
    const std::pair<const char*, const char*> cases[]
        = { { "/no/such/folder/sound.wav", "No such file or directory" }, { "/dev/full", "No space left on device" } };
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        Run run = Play("tone-movie.mov", 100, file);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.errors,
            std::string("player: The media service could not start: the sound cannot be written to ") + file + ": "
                + reason + "\n");
    }
}

} // namespace
} // namespace KOLVO::Testing
