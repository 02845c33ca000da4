/*
 * Runs the SDL display on a small manager and checks screen formats and sizes, recovery of lost
 * surfaces, power events and the pictures written to disk. Each test makes its own manager,
 * changes some state, and where drawing matters calls Update before it reads pixels or looks for a
 * file. Pixels are compared as 0xRRGGBB, so a body coloured (0, 1, 0, 1) must read 0x00FF00.
 */
#include "SoftwareTestSupport.h"
#include "app/RunSettings.h"
#include "app/SDLEventDispatch.h"
#include "codecs/PixelFormat.h"
#include "render/PlatformWindow.h"
#include "render/PowerManagementMessage.h"
#include "render/WindowMessage.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <filesystem>

using namespace KOLVO;
using namespace KOLVO::Testing;

namespace {

class SDLDisplayTest : public SoftwareTest { };

// The size is a default that callers may replace before they apply the settings.
ControlManager::DisplaySettings Settings(bool fullscreen, uint32_t depth)
{
    ControlManager::DisplaySettings settings;
    settings.size = { 40, 30 };
    settings.fullscreen = fullscreen;
    settings.depth = depth;
    settings.titled = true;
    return settings;
}

} // namespace

// The viewport tries depths in turn: the display takes the ones it renders
// and refuses the others, keeping what it had.
TEST_F(SDLDisplayTest, DepthsTheDisplayRendersAndTheOnesItRefuses)
{
    auto manager = Make(40, 30);
    ASSERT_TRUE(manager);
    // The cases run in order on one manager, so a refused one lists the format left by the last
    // accepted one. Depth 8 after 24 stays XRGB8888, while depth 4 after 16 stays RGB565. Moving a
    // row can change what its neighbours must expect.
    struct Case {
        bool fullscreen;
        uint32_t depth;
        bool accepted;
        uint32_t format;
    };
    const Case cases[] = {
        { true, 16, true, kPixelFormatRGB565 },
        { true, 24, true, kPixelFormatXRGB8888 },
        { true, 8, false, kPixelFormatXRGB8888 },
        { true, 32, true, kPixelFormatXRGB8888 },
        { true, 15, false, kPixelFormatXRGB8888 },
        { false, 16, true, kPixelFormatXRGB8888 }, // a window takes the desktop's depth
        { true, 16, true, kPixelFormatRGB565 },
        { true, 4, false, kPixelFormatRGB565 },
        { false, 0, true, kPixelFormatXRGB8888 },
    };
    // Follows the accepted requests only, since a refused one must leave the mode as it was.
    bool fullscreen = false;
    for (const Case& c : cases) {
        EXPECT_EQ(manager->SetDisplaySettings(Settings(c.fullscreen, c.depth)), c.accepted)
            << c.fullscreen << " " << c.depth;
        if (c.accepted)
            fullscreen = c.fullscreen;
        EXPECT_EQ(manager->ScreenFormat(), c.format) << c.fullscreen << " " << c.depth;
        EXPECT_EQ(manager->BackBuffer().format, c.format) << c.fullscreen << " " << c.depth;
        EXPECT_EQ(manager->GetDisplaySettings().fullscreen, fullscreen) << c.fullscreen << " " << c.depth;
        EXPECT_EQ(manager->Window()->IsFullscreen(), fullscreen) << c.fullscreen << " " << c.depth;
    }
}

// A reset of the renderer's targets or device loses the picture; the next
// frame makes new surfaces and redraws the whole screen.
TEST_F(SDLDisplayTest, LostSurfacesAreMadeAgainAndTheScreenRedrawn)
{
    auto manager = Make(40, 30);
    ASSERT_TRUE(manager);
    auto body = AddControl(*manager, nullptr, "fill", { 0, 0, 20, 30 });
    body->GetBody()->SetColor(0, 1, 0, 1);
    // Draws the body once up front, so the redraws below are caused by the events and not by its
    // first appearance.
    manager->Update();
    for (Uint32 type : { SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET }) {
        // Overwrites the picture with a colour that no body has, so old pixels cannot pass for a
        // redraw.
        FillScreen(*manager, 0x123456);
        SDL_Event event {};
        event.type = type;
        DispatchSDLEvent(event);
        manager->Update();
        EXPECT_EQ(PixelAt(*manager, 0, 0), 0x00FF00u) << type;
        // x 30 is outside the body, which ends at 20. Black here shows that the whole screen was
        // redrawn and not just the body.
        EXPECT_EQ(PixelAt(*manager, 30, 10), 0u) << type;
        EXPECT_TRUE(manager->DirtyRegion().IsEmpty());
    }
}

namespace {

class Refuser : public PowerManagementMessageResponder {
public:
    // Agrees to everything except the suspend query, and records the code either way.
    bool PowerEvent(uint32_t code) override
    {
        codes.push_back(code);
        return code != kPowerQuerySuspend;
    }
    std::vector<uint32_t> codes;
};

} // namespace

TEST_F(SDLDisplayTest, PowerEventsAskTheBodiesResponders)
{
    auto manager = Make(40, 30);
    ASSERT_TRUE(manager);
    auto first = AddControl(*manager, nullptr, "first", { 0, 0, 10, 10 });
    auto second = AddControl(*manager, nullptr, "second", { 10, 0, 20, 10 });
    // Nothing answers: every event is accepted.
    EXPECT_TRUE(PowerManagementMessage::Broadcast(*manager, kPowerQuerySuspend));

    RefPointer<Refuser> refuser(new Refuser);
    // Only the second body gets a responder, so the broadcast has to get past the first, which has
    // none.
    ASSERT_TRUE(second->Adopt(refuser.Get()));
    EXPECT_TRUE(PowerManagementMessage::Broadcast(*manager, kPowerResumed));
    // A single refusal makes the whole broadcast return false.
    EXPECT_FALSE(PowerManagementMessage::Broadcast(*manager, kPowerQuerySuspend));
    EXPECT_EQ(refuser->codes, (std::vector<uint32_t> { kPowerResumed, kPowerQuerySuspend }));

    // The window turns the system's going to the background into one.
    refuser->codes.clear();
    SDL_Event event {};
    event.type = SDL_APP_WILLENTERBACKGROUND;
    manager->Window()->HandleSDLEvent(&event);
    event.type = SDL_APP_DIDENTERFOREGROUND;
    manager->Window()->HandleSDLEvent(&event);
    // Going to the background arrives as kPowerSuspending and not as the query, so the responder
    // agrees to both events here.
    EXPECT_EQ(refuser->codes, (std::vector<uint32_t> { kPowerSuspending, kPowerResumed }));
}

TEST_F(SDLDisplayTest, NewSizesGiveANewScreenAndWindow)
{
    auto manager = Make(40, 30);
    ASSERT_TRUE(manager);
    // Larger than each size tried below, so the body reaches the last pixel of every new screen.
    auto body = AddControl(*manager, nullptr, "fill", { 0, 0, 100, 100 });
    body->GetBody()->SetColor(0, 0, 1, 1);
    manager->Update();
    struct Case {
        bool fullscreen;
        Size size;
    };
    const Case cases[] = { { false, { 60, 40 } }, { true, { 50, 20 } }, { false, { 30, 30 } } };
    for (const Case& c : cases) {
        // Fullscreen asks for depth 32 and a window for 0, both of which the depth test shows
        // being accepted.
        ControlManager::DisplaySettings settings = Settings(c.fullscreen, c.fullscreen ? 32 : 0);
        settings.size = c.size;
        ASSERT_TRUE(manager->SetDisplaySettings(settings));
        EXPECT_EQ(manager->BackBuffer().width, c.size.width);
        EXPECT_EQ(manager->BackBuffer().height, c.size.height);
        // The client size is compared for windows only; in fullscreen just the back buffer is
        // checked.
        if (!c.fullscreen) {
            EXPECT_EQ(manager->Window()->GetClientSize(), c.size);
        }
        // The whole new screen is drawn.
        manager->Update();
        // The bottom right pixel, (59, 39) on the 60 x 40 screen, is blue only if drawing reached
        // the far corner.
        EXPECT_EQ(PixelAt(*manager, int32_t(c.size.width) - 1, int32_t(c.size.height) - 1), 0x0000FFu);
    }
    // Below one pixel: refused, the last screen stays.
    ControlManager::DisplaySettings empty = Settings(false, 0);
    empty.size = { 0, 10 };
    EXPECT_FALSE(manager->SetDisplaySettings(empty));
    // 30 is the width of the last accepted case, { 30, 30 }.
    EXPECT_EQ(manager->BackBuffer().width, 30);
}

// Every frame whose picture changed is written, and only those.
TEST_F(SDLDisplayTest, ChangedFramesAreWrittenAsPictures)
{
    TempFolder folder;
    std::string frames = folder / "frames";
    // Set before the manager is made, so the folder is known from its first frame on.
    RunSettings::Current().screenshotsFolder = frames;
    auto manager = Make(40, 30);
    ASSERT_TRUE(manager);
    // Without a running application every frame has the number 0.
    std::string picture = frames + "/000000.png";
    auto body = AddControl(*manager, nullptr, "fill", { 0, 0, 10, 10 });
    struct Step {
        const char* what;
        float red;
        bool redraw;
        bool written;
    };
    const Step steps[] = {
        { "a new colour", 1, false, true },
        { "redrawn the same", 1, true, false },
        { "nothing to draw", 1, false, false },
        { "another colour", 0.5f, false, true },
    };
    for (const Step& step : steps) {
        // Each frame uses the same file name, so the old picture is removed first. If the file
        // exists afterwards, this step wrote it.
        std::filesystem::remove(picture);
        body->GetBody()->SetColor(step.red, 0, 0, 1);
        // Forces a full redraw without changing a colour: frames are drawn, but the same pixels
        // must not be written again.
        if (step.redraw)
            manager->Invalidate({ 0, 0, 40, 30 });
        manager->Update();
        EXPECT_EQ(std::filesystem::exists(picture), step.written) << step.what;
    }
    Image written;
    // Reads the picture of the last step, which the loop left in place.
    ASSERT_TRUE(ReadPNG(picture, written));
    // 0.5 * 255 is 127.5, and the fraction is cut off.
    EXPECT_EQ(written.At(0, 0)[0], 127);
    // x 20 lies outside the 10 pixel wide body, so it stays black.
    EXPECT_EQ(written.At(20, 0)[0], 0);
}
