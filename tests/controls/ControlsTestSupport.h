#pragma once

#include "controls/MessengerViewport.h"
#include "core/Clock.h"
#include "messenger/MessengerTestSupport.h"
#include "render/BaseControlBody.h"
#include "render/BaseControlManager.h"
#include "render/Bitmap.h"
#include "storage/Path.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace KOLVO::Testing {

// A body whose text box, without a font, is 10 pixels per character and
// 20 per line; with a font it is the font's measure at the body's width.
class TestBody : public BaseControlBody {
public:
    using BaseControlBody::BaseControlBody;

protected:
    Size TextExtent() override;
};

// A bitmap of a size, with no pixels.
class TestBitmap : public Bitmap {
public:
    TestBitmap(float width, float height, uint32_t flags, std::string name = {});
    BitmapInfo GetInfo() override { return m_info; }
    bool Lock(uint32_t) override { return true; }
    void Unlock() override { }
    void InvalidateUsers() override { }
    BasicArray<PaletteEntry> GetPalette() override { return {}; }
    void SetPalette(const PaletteEntry*, uint32_t, uint32_t) override { }
    int64_t GetPixel(Point) override { return 0; }
    void AddUser(BaseControlBody*) override { }
    void RemoveUser(BaseControlBody*) override { }
    const BitmapInfo& Info() override { return m_info; }
    const std::string name;

private:
    BitmapInfo m_info;
};

// What the test factories know and remember: the bitmap files and mask
// files there are, the bitmaps loaded, the depths asked of the display and
// the depths it refuses.
struct TestWorld {
    std::map<std::string, Size> bitmaps;
    std::map<std::string, std::vector<std::string>> masks;
    std::vector<std::string> loads;
    std::vector<uint32_t> depthsAsked;
    std::set<uint32_t> depthsRefused;
};
TestWorld& World();

// An 8-bit run-length BMP of the rows, one character per pixel ('0' + value).
std::vector<uint8_t> EncodeMask(const std::vector<std::string>& rows);

// A manager without a display: test bodies, test bitmaps and the FreeType
// fonts of the tests' fontconfig setup.
class TestManager : public BaseControlManager {
public:
    bool RegisterPlatformFactories() override;
};

// The title's side for controls: file references resolve to their text.
class ControlsContext : public TestContext {
public:
    bool ResolveFile(const Fragment& reference, Path& out) override
    {
        out = Path(reference.TextString());
        return true;
    }
};

// Registers the script classes of the controls, a test display factory and
// a test mask factory in the root factory (once per process), and points
// fontconfig at the tests' fonts.
void RegisterControlsTestServices();

// A fixture with a fixed clock, a scripted parent "Root" and a viewport
// made from the script "Start" by Viewport(); the script's section App
// names the font cache "Fonts".
class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads the script text (the start script) and makes its viewport.
    MessengerViewport* MakeViewport(const char16_t* text);
    TestManager* Manager() const;
    // The messenger of that name below the viewport or the root.
    Messenger* Find(const char16_t* name);
    ControlBody* BodyOf(const char16_t* name);
    // Sends one message text to the named messenger; its action result.
    int Send(const char16_t* name, const char16_t* message);
    // Advances the clock and runs one frame of the manager.
    void Frame(uint32_t milliseconds = 10);
    void MoveTo(float x, float y);
    void Press(float x, float y, uint32_t button = 0);
    void Release(float x, float y, uint32_t button = 0);
    void Click(float x, float y, uint32_t button = 0);

    FixedClock clock;
    ControlsContext context;
    RefPointer<Probe> root;
    RefPointer<MessengerViewport> viewport;
};

// The usual header of test scripts: the application section, a cursor
// section "Pointer" and a font cache "Fonts" with a font "Body".
extern const char16_t* const kScriptHeader;

} // namespace KOLVO::Testing
