// The controls' test title played headless under scripted input: text in
// two alignments, a button, a checkbox, a timer and two screens, with the
// cursor following the pointer; and spoilt copies of it that must end with
// a clear line and exit code 1, and that the title check must find.
#include "E2ESupport.h"

#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>

using namespace KOLVO::Testing;
namespace fs = std::filesystem;

namespace {

std::string TitleFolder()
{
    return SourcePath("tests/titles/Controls");
}

std::string Reference(const std::string& name)
{
    return TitleFolder() + "/reference/" + name + ".png";
}

struct Play {
    ProgramRun run;
    std::map<uint64_t, std::string> shots;
};

Play PlayTitle(const TempFolder& scratch, const std::string& start, const std::string& input, int frames = 400)
{
    std::vector<std::string> arguments = HeadlessOptions(scratch / "data");
    arguments.insert(arguments.end(),
        { "--frames", std::to_string(frames), "--input", input, "--screenshots", scratch / "shots", start });
    Play play;
    play.run = RunProgram("player", arguments, scratch.Path());
    play.shots = Screenshots(scratch / "shots");
    return play;
}

Image Shot(const Play& play, uint64_t frame)
{
    Image image;
    std::string file = ShotAt(play.shots, frame);
    EXPECT_FALSE(file.empty()) << "no picture by frame " << frame;
    if (!file.empty()) {
        EXPECT_TRUE(ReadPNG(file, image)) << file;
    }
    return Halve(image);
}

} // namespace

TEST(ControlsTitle, PlaysToItsEndAndItsFramesMatchTheReferences)
{
    TempFolder first, second;
    std::string start = TitleFolder() + "/Start.ini";
    std::string input = TitleFolder() + "/input.txt";
    Play a = PlayTitle(first, start, input);
    ASSERT_EQ(a.run.status, 0) << a.run.output;
    Play b = PlayTitle(second, start, input);
    ASSERT_EQ(b.run.status, 0) << b.run.output;

    // The same frames change on every run, with the same pictures.
    ASSERT_EQ(a.shots.size(), b.shots.size());
    for (const auto& [frame, file] : a.shots) {
        ASSERT_TRUE(b.shots.count(frame)) << frame;
        Image left, right;
        ASSERT_TRUE(ReadPNG(file, left));
        ASSERT_TRUE(ReadPNG(b.shots[frame], right));
        EXPECT_TRUE(ImagesMatch(right, left, "controls-repeat-" + std::to_string(frame)));
    }
    // The second screen's timer ends the title long before the frame limit.
    ASSERT_FALSE(a.shots.empty());
    EXPECT_LT(a.shots.rbegin()->first, 200u);

    struct Moment {
        uint64_t frame;
        const char* name;
    };
    const Moment moments[] = {
        { 19, "menu" }, // before any input: both alignments, the button up, the box unchecked
        { 45, "checked" }, // the box clicked: checked under the pointer; the timer's marker not yet shown
        { 60, "marker" }, // the timer's first tick has shown the marker
        { 80, "pressed" }, // the button held down under the pointer
        { 150, "farewell" }, // the second screen
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.name);
        Image picture = Shot(a, m.frame);
        if (UpdatingReferences()) {
            fs::create_directories(TitleFolder() + "/reference");
            EXPECT_TRUE(WritePNG(Reference(m.name), picture));
            continue;
        }
        EXPECT_TRUE(ImageMatchesFile(picture, Reference(m.name), std::string("controls-") + m.name));
    }
}

// A font with no section of its own is the default face: the heading still
// shows its text, and the title plays to its end.
TEST(ControlsTitle, AFontWithoutASectionDrawsInTheDefaultFace)
{
    TempFolder scratch;
    std::string title = scratch / "Title";
    fs::copy(TitleFolder(), title, fs::copy_options::recursive);
    std::string file = title + "/Start.ini";
    std::string text = ReadText(file);
    const std::string label = "Text = Controls\nFont = Label\n";
    size_t at = text.find(label);
    ASSERT_NE(at, std::string::npos);
    text.replace(at, label.size(), "Text = Controls\nFont = Nowhere\n");
    WriteFile(file, text);

    Play play = PlayTitle(scratch, file, title + "/input.txt");
    ASSERT_EQ(play.run.status, 0) << play.run.output;
    Image menu = Shot(play, 19);
    ASSERT_GT(menu.height, 12u);
    // The heading's row (4 to 24, halved) holds more than the backdrop's colour.
    const uint8_t* backdrop = menu.At(2, 8);
    uint32_t inked = 0;
    for (uint32_t y = 2; y < 12; ++y)
        for (uint32_t x = 0; x < menu.width; ++x)
            inked += std::memcmp(menu.At(x, y), backdrop, 3) != 0;
    EXPECT_GT(inked, 20u);
}

TEST(ControlsTitle, SpoiltCopiesEndWithOneClearLine)
{
    struct Case {
        const char* what;
        const char* line;
        const char* spoiled;
        const char* named;
    };
    const Case cases[] = {
        { "a missing bitmap", "Text = Controls", "Text = Controls\nBitmap = Missing.bmp", "Missing.bmp" },
        { "a refused size", "Size = 636, 16", "Size = -5, 16", "Size" },
        { "a control without a section", "Control = Dot", "Control = Dot\nControl = Ghost", "Ghost" },
        { "a cursor without a section", "Cursor = Pointer", "Cursor = Nobody", "Nobody" },
        { "a missing sprite sheet", "Bitmap = Cursor.bmp, TransparentColor(255, 0, 255)", "Bitmap = Gone.bmp",
            "Gone.bmp" },
        { "a missing selection mask", "Size = 24, 24", "Size = 24, 24\nSelectionMask = NoMask.bmp, HotPixel(1)",
            "NoMask.bmp" },
        { "a blinking timer", "Interval = 500",
            "Interval = 500\nAugmentation = Blinker\n[Blinker]\nClass = BlinkingButtonAugmentation", "Blinker" },
        { "a missing bitmap on the second screen", "Text = Goodbye", "Text = Goodbye\nBitmap = Missing.bmp",
            "Missing.bmp" },
        { "a missing font cache", "Fonts = Fonts", "Fonts = NoCache", "" },
        { "a control inside itself", "Text = Controls", "Text = Controls\nControl = Heading", "Heading" },
        { "a message to nobody", "OpenAction = Message(Clock(Start))", "OpenAction = Message(Clok(Start))", "Clok" },
        { "a cursor sheet wider than the screen", "Size = 640, 160", "Size = 600, 160", "624 pixels wide" },
        { "a picture that is no picture", "Text = Goodbye", "Text = Goodbye\nBitmap = ../Start.ini",
            "no BMP, JPEG, PCX or TGA file" },
        { "a part outside its picture", "Bitmap = Cursor.bmp, TransparentColor(255, 0, 255)",
            "Bitmap = Cursor.bmp, Rect(0, 0, 625, 26)", "Rect" },
        { "a sound that is no sound", "Text = Goodbye",
            "Text = Goodbye\nControl = Tune\n[Tune]\nClass = SoundControl\nSound = ../Start.ini", "not a media file" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder scratch;
        std::string title = scratch / "Title";
        fs::copy(TitleFolder(), title, fs::copy_options::recursive);
        std::string file = title + "/Start.ini";
        std::string text = ReadText(file);
        size_t at = text.find(std::string("\n") + c.line + "\n");
        ASSERT_NE(at, std::string::npos);
        text.replace(at + 1, std::strlen(c.line), c.spoiled);
        WriteFile(file, text);

        Play play = PlayTitle(scratch, file, title + "/input.txt", 300);
        EXPECT_EQ(play.run.status, 1) << play.run.output;
        EXPECT_EQ(play.run.output.rfind("player: ", 0), 0u) << play.run.output;
        EXPECT_NE(play.run.output.find(c.named), std::string::npos) << play.run.output;

        // The check foresees what stopped the play, without playing.
        ProgramRun check = RunProgram("player", { "--check", file }, scratch.Path());
        EXPECT_EQ(check.status, 1) << check.output;
        EXPECT_NE(check.output.find(file + ":"), std::string::npos) << check.output;
        EXPECT_NE(check.output.find(c.named), std::string::npos) << check.output;
    }
}
