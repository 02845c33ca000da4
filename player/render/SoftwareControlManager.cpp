/*
 * Runs the software display: settings pass through ChangeSettings and Apply, which open or alter
 * the window, and Update draws the dirty region into the back buffer and presents it. Restore is
 * the common recovery step; it recreates the surfaces, remakes bitmaps that follow the screen's
 * format and invalidates the screen. Drawing calls it whenever surfaces are missing or lost.
 * m_requested keeps the last request apart from the settings in force, so that full screen can be
 * left again. Closing the window and the final release both write the final screenshot before they
 * release the display.
 */
#include "render/SoftwareControlManager.h"

#include "app/Application.h"
#include "app/PlayerSettings.h"
#include "app/PlayerSwitches.h"
#include "app/RunSettings.h"
#include "codecs/BitmapLoadArgs.h"
#include "codecs/PixelFormat.h"
#include "core/ErrorReporting.h"
#include "core/Platform.h"
#include "render/BaseControlManagerUpdater.h"
#include "render/Display.h"
#include "render/FreeTypeFontFactory.h"
#include "render/PNGImageWriter.h"
#include "render/PlatformWindow.h"
#include "render/SDLInputReplay.h"
#include "render/SoftwareBitmap.h"
#include "render/SoftwareBitmapFactory.h"
#include "render/SoftwareBlitter.h"
#include "render/SoftwareControlBodyFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <new>

namespace KOLVO {

namespace {

constexpr uint64_t kErrorInputReplay = MakeErrorCode(8, 7, 11, 1);

// Takes charge of the factory whatever the outcome: one that is not adopted is discarded here, so
// the caller must not use it after a false.
bool AdoptFactory(RecursiveObjectFactory* into, ObjectFactory* factory)
{
    if (!factory)
        return false;
    if (into->Adopt(factory))
        return true;
    RefPointer<Object> discard(factory);
    return false;
}

std::string TwoDigits(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02d", value);
    return text;
}

// The largest whole scale, from 1 up to the largest the window takes, at
// which a picture of size fits in room.
int LargestScaleWithin(Size size, Size room)
{
    // A picture of 320 x 240 in a room of 1000 x 700 gets 2, since 3 would need a height of 720.
    // The answer is 1 even when the picture does not fit at all.
    int scale = 1;
    while (scale < kLargestScale && size.width > 0 && size.height > 0 && size.width * float(scale + 1) <= room.width
        && size.height * float(scale + 1) <= room.height)
        ++scale;
    return scale;
}
} // namespace

// Depths 24 and 32 share one format. 0 means that the display cannot render the depth, and callers
// refuse it.
uint32_t SoftwareControlManager::ScreenFormatForDepth(uint32_t depth)
{
    switch (depth) {
    case 16:
        return kPixelFormatRGB565;
    case 24:
    case 32:
        return kPixelFormatXRGB8888;
    default:
        return 0;
    }
}

SoftwareControlManager::SoftwareControlManager()
    : m_display(CreatePlatformDisplay())
{
}

SoftwareControlManager::~SoftwareControlManager()
{
    // The listener captures this manager, so it must be gone before the object is. After
    // FinalRelease the number is 0 and nothing is left to remove.
    if (m_switchesListener)
        PlayerSwitches::Instance().RemoveListener(m_switchesListener);
    for (PlatformBitmap* bitmap : m_bitmaps)
        bitmap->ManagerGone();
    m_bitmaps.clear();
    m_replay.reset();
    if (m_display)
        m_display->Close();
}

void SoftwareControlManager::FinalRelease()
{
    // If WindowClosed came first the file is already written, and m_finalShotWritten makes this
    // call do nothing.
    WriteFinalScreenshot();
    m_replay.reset();
    if (m_switchesListener)
        PlayerSwitches::Instance().RemoveListener(m_switchesListener);
    m_switchesListener = 0;
    PlatformControlManager::FinalRelease();
    BasicList<PlatformBitmap*> bitmaps;
    // The loop walks a list of its own, so that a RemoveBitmap during it finds the member empty
    // and cannot disturb the iteration.
    bitmaps.swap(m_bitmaps);
    for (PlatformBitmap* bitmap : bitmaps)
        bitmap->ManagerGone();
    if (m_bitmapFactory)
        m_bitmapFactory->ManagerGone();
    m_bitmapFactory = nullptr;
    ReleaseDisplay();
}

bool SoftwareControlManager::Initialize()
{
    if (!m_display)
        return false;
    // 0 means no listener, so a repeated Initialize does not register a second one.
    if (!m_switchesListener)
        m_switchesListener = PlayerSwitches::Instance().AddListener([this] { SwitchesChanged(); });
    return PlatformControlManager::Initialize();
}

bool SoftwareControlManager::RegisterPlatformFactories()
{
    RecursiveObjectFactory* factory = GetFactory();
    if (!factory)
        return false;
    if (!AdoptFactory(factory, new SoftwareControlBodyFactory(this)))
        return false;
    auto* bitmaps = new SoftwareBitmapFactory(this);
    if (!AdoptFactory(factory, bitmaps))
        return false;
    // Kept only after the adoption has succeeded, since AdoptFactory discards a refused factory.
    // The pointer is borrowed from the factory that adopted it.
    m_bitmapFactory = bitmaps;
    return AdoptFactory(factory, new FreeTypeFontFactory(this));
}

bool SoftwareControlManager::HasDisplay() const
{
    // The format is 0 until CreateSurfaces first succeeds, so an open window alone is not yet a
    // display that bitmaps can be made for.
    return m_display && m_display->IsOpen() && m_screenFormat != 0;
}

void SoftwareControlManager::AddBitmap(PlatformBitmap* bitmap)
{
    ObjectLock guard(*this);
    // The list holds plain pointers: a bitmap must be taken out before it is destroyed, or
    // RestoreBitmaps would reach a dead object.
    m_bitmaps.push_back(bitmap);
}

void SoftwareControlManager::RemoveBitmap(PlatformBitmap* bitmap)
{
    ObjectLock guard(*this);
    auto found = std::find(m_bitmaps.begin(), m_bitmaps.end(), bitmap);
    if (found != m_bitmaps.end())
        m_bitmaps.erase(found);
}

// Settings

bool SoftwareControlManager::SetDisplaySettings(const DisplaySettings& settings)
{
    ObjectLock guard(*this);
    DisplaySettings request = settings;
    int forced = RunSettings::Current().fullscreen;
    // A negative setting leaves the title's choice alone; 1 forces full screen and 0 a window.
    if (forced >= 0)
        request.fullscreen = forced == 1;
    // Remembered before it is tried, so even a refused request becomes the starting point of
    // ToggleFullscreen.
    m_requested = request;
    return ChangeSettings(request);
}

bool SoftwareControlManager::ChangeSettings(const DisplaySettings& request)
{
    if (request.size.width < 0 || request.size.height < 0)
        return false;
    DisplaySettings settings = request;
    // Settings are made consistent first: full screen has no position, title bar or sizing frame,
    // and a window takes the desktop's depth whatever was asked for. Sizing also needs a title
    // bar.
    if (settings.fullscreen) {
        settings.position = {};
        settings.titled = false;
        settings.resizable = false;
    } else {
        settings.depth = 0;
        if (!settings.titled)
            settings.resizable = false;
    }
    if (settings.depth == 0) {
        settings.depth = m_display->DesktopDepth();
        if (settings.depth == 0)
            return false;
    }
    DisplaySettings old = GetDisplaySettings();
    if (Apply(settings, old))
        return true;
    // A failed change may have stopped halfway, so the old settings are applied with the roles
    // exchanged. The caller gets false whether or not that succeeds.
    Apply(old, settings);
    return false;
}

uint32_t SoftwareControlManager::WindowStyle(const DisplaySettings& settings) const
{
    uint32_t style = kWindowClipChildren | (settings.titled ? kWindowTitled : kWindowPopup);
    if (settings.resizable)
        style |= kWindowSizable;
    return style;
}

Size SoftwareControlManager::WindowSize(const DisplaySettings& settings) const
{
    // The picture keeps its own size and only the window grows: 640 x 480 at scale 2 opens as 1280
    // x 960.
    return { settings.size.width * m_scale, settings.size.height * m_scale };
}

bool SoftwareControlManager::Apply(const DisplaySettings& settings, const DisplaySettings& old)
{
    // Stored before anything is built, because CreateSurfaces and Caption read the current
    // settings rather than take them as arguments.
    StoreSettings(settings);
    SetScreenSize(settings.size);
    PlatformWindow* window = Window();
    if (!window) {
        // 0 means that no scale has been chosen yet; a window created later keeps the earlier one.
        // In a headless run without a given scale both branches are passed over and the result is
        // 1.
        if (m_scale == 0) {
            int scale = RunSettings::Current().scale;
            int fits = LargestFittingScale(settings.size);
            if (scale <= 0 && !RunSettings::Current().headless) {
                // As large as fits the desktop comfortably, in whole steps.
                Size desktop = m_display->DesktopSize();
                // On a desktop of 1920 x 1080 the room is 1728 x 972, so a picture of 640 x 480
                // opens at scale 2.
                scale = LargestScaleWithin(settings.size, { desktop.width * 0.9f, desktop.height * 0.9f });
            } else if (scale > fits) {
                // A window larger than the screen cannot be seen whole.
                std::fprintf(stderr, "player: a window at scale %d would not fit the screen; it opens at scale %d\n",
                    scale, fits);
                scale = fits;
            }
            m_scale = float(std::max(scale, 1));
        }
        if (!CreateWindow(std::make_unique<PlatformWindow>(this)))
            return false;
        window = Window();
        window->SetLogicalSize(settings.size);
        if (!window->Create(settings.title, settings.position, WindowSize(settings), WindowStyle(settings), false)
            || !m_display->Open(*window)) {
            // Dropped so that the next Apply finds no window and starts from creation again.
            DropWindow();
            return false;
        }
        if (settings.fullscreen && !SwitchMode(settings))
            return false;
        if (!Restore())
            return false;
        // The window was created hidden and appears only now, when its surfaces exist and any full
        // screen switch is done.
        window->Show(true);
        const std::string& input = RunSettings::Current().inputFile;
        // Started once for the manager's window; later settings changes keep a running replay. One
        // that cannot start makes the whole change fail.
        if (!input.empty() && !m_replay) {
            String problem;
            m_replay = SDLInputReplay::Start(input, *window, problem);
            if (!m_replay) {
                ReportError(kErrorInputReplay, problem);
                return false;
            }
        }
    } else if (!settings.fullscreen) {
        window->SetLogicalSize(settings.size);
        // Full screen is left before the style and the client rect are set, since both are meant
        // for the window as it stands on the desktop.
        if (old.fullscreen) {
            RestoreMode();
            SetScreenSize(settings.size);
        }
        if (settings.titled != old.titled || settings.resizable != old.resizable || old.fullscreen)
            window->SetStyle(WindowStyle(settings));
        // Only another size or depth makes the surfaces useless. A move or a new title keeps them,
        // and the test below restores them only when they are missing.
        if (settings.size != old.size || settings.depth != old.depth)
            ReleaseSurfaces();
        if (!m_display->HasSurfaces() && !Restore())
            return false;
        if (!window->SetClientRect(settings.position, WindowSize(settings)))
            return false;
    } else {
        window->SetLogicalSize(settings.size);
        // A request that changes neither mode, size nor depth goes straight on to the title.
        if (!old.fullscreen || settings.size != old.size || settings.depth != old.depth) {
            window->SetStyle(WindowStyle(settings));
            if (!SwitchMode(settings) || !Restore())
                return false;
        }
    }
    return window->SetTitle(Caption());
}

int SoftwareControlManager::LargestFittingScale(Size size) const
{
    Size screen = m_display ? m_display->DesktopSize() : Size();
    // When the picture's or the desktop's size is unknown, nothing limits the scale but the
    // largest one allowed.
    if (!(size.width > 0 && size.height > 0 && screen.width > 0 && screen.height > 0))
        return kLargestScale;
    return LargestScaleWithin(size, screen);
}

String SoftwareControlManager::Caption()
{
    String caption = GetDisplaySettings().title;
    if (PlayerSwitches::Instance().Paused())
        caption += u" (paused)";
    if (PlayerSwitches::Instance().Muted())
        caption += u" (muted)";
    return caption;
}

// Besides being the switches' listener, this is called by ToggleFullscreen and StepWindowScale
// while paused, because no frame of the title would then refresh the changed window. They already
// hold the lock, so it must allow being taken again by the same thread.
void SoftwareControlManager::SwitchesChanged()
{
    ObjectLock guard(*this);
    bool paused = PlayerSwitches::Instance().Paused();
    // The manager's own clock runs on the system's counter: the pause is
    // taken out of it as the application takes it out of its own.
    if (m_paused && !paused)
        if (Updater* updater = GetUpdater())
            updater->Resync();
    m_paused = paused;
    PlatformWindow* window = Window();
    if (!window || !m_display->IsOpen())
        return;
    window->SetTitle(Caption());
    // A paused title's picture is shown dimmed, drawn once: its own frames
    // stop until it goes on.
    m_display->SetDimmed(PlayerSwitches::Instance().Paused());
    if ((!m_display->HasSurfaces() || m_display->IsLost()) && !Restore())
        return;
    DrawDirtyRegion();
    // The whole screen is presented, not just the dirty part, because dimming changes how each
    // pixel is shown.
    m_display->Present(m_back, IntRect::Truncate(ScreenRect()));
}

bool SoftwareControlManager::SwitchMode(const DisplaySettings& settings)
{
    // Full screen covers the desktop at the title's size; only the depths the
    // display renders are accepted, as a mode switch would refuse others.
    if (!ScreenFormatForDepth(settings.depth) || !Window())
        return false;
    // The surfaces go before the window changes, so the caller must call Restore afterwards. If
    // the switch fails they stay released, and applying the old settings creates them again.
    ReleaseSurfaces();
    if (!Window()->SetFullscreen(true))
        return false;
    m_modeChanged = true;
    return true;
}

void SoftwareControlManager::RestoreMode()
{
    // Set only by a successful SwitchMode, so a window that never went full screen is left
    // untouched.
    if (!m_modeChanged)
        return;
    ReleaseSurfaces();
    if (Window())
        Window()->SetFullscreen(false);
    m_modeChanged = false;
}

// Drops the display's surfaces only. The back buffer in m_pixels stays, so a screenshot can still
// be taken from it.
void SoftwareControlManager::ReleaseSurfaces()
{
    if (m_display)
        m_display->ReleaseSurfaces();
}

bool SoftwareControlManager::CreateSurfaces()
{
    ReleaseSurfaces();
    DisplaySettings settings = GetDisplaySettings();
    if (settings.size.width < 1 || settings.size.height < 1)
        return false;
    uint32_t format = ScreenFormatForDepth(settings.depth);
    if (!format)
        return false;
    // Fractions are cut off, so 640.5 becomes 640; the test above has ensured at least one whole
    // pixel each way.
    auto width = uint32_t(settings.size.width), height = uint32_t(settings.size.height);
    int64_t pitch = BaseBitmap::PaddedPitch(format, width);
    // The buffer is kept while format and size match. A new one empties m_recorded, so the next
    // recorded frame counts as changed.
    if (!m_pixels || m_back.format != format || uint32_t(m_back.width) != width || uint32_t(m_back.height) != height) {
        m_pixels.reset(new (std::nothrow) uint8_t[size_t(pitch) * height]);
        if (!m_pixels)
            return false;
        m_back = {};
        m_back.pixels = m_pixels.get();
        m_back.width = float(width);
        m_back.height = float(height);
        m_back.pitch = int32_t(pitch);
        m_back.format = format;
        m_recorded.clear();
    }
    // A reused buffer is cleared as well, so the picture is lost here; Restore therefore
    // invalidates the whole screen.
    std::memset(m_pixels.get(), 0, size_t(pitch) * height);
    if (!m_display->CreateSurfaces({ float(width), float(height) }, format))
        return false;
    m_screenFormat = format;
    return true;
}

bool SoftwareControlManager::RestoreBitmaps(uint32_t format)
{
    for (PlatformBitmap* platform : m_bitmaps) {
        // The cast is unchecked: only SoftwareBitmap objects may be registered through AddBitmap.
        auto* bitmap = static_cast<SoftwareBitmap*>(platform);
        if (!bitmap->FollowsScreenFormat() || bitmap->Info().format == format)
            continue;
        // Copied before Create replaces the surface, since its flags, size and key are needed both
        // for the new surface and for the reload.
        BitmapInfo info = bitmap->Info();
        if (!bitmap->Create(info.flags, { info.width, info.height }, bitmap->Capacity(), format, info.keyColour))
            return false;
        // Create leaves the pixels at 0. A bitmap that came from a file is decoded again; one made
        // empty stays blank until it is drawn into.
        if (!bitmap->LoadedPath().IsEmpty()) {
            Bitmap::LoadArgs args;
            args.flags = info.flags;
            args.path = bitmap->LoadedPath();
            args.keyColour = info.keyColour;
            if (!SoftwareBitmapFactory::DecodeInto(*bitmap, args))
                return false;
        }
    }
    return true;
}

bool SoftwareControlManager::Restore()
{
    // The order matters: CreateSurfaces sets m_screenFormat, which the bitmaps are then matched
    // against.
    if (!CreateSurfaces() || !RestoreBitmaps(m_screenFormat))
        return false;
    Invalidate(ScreenRect());
    return true;
}

void SoftwareControlManager::ReleaseDisplay()
{
    RestoreMode();
    ReleaseSurfaces();
    m_modeChanged = false;
    DisplaySettings settings = GetDisplaySettings();
    // The stored settings are changed directly instead of through Apply, as the display is closing
    // and nothing needs rebuilding.
    settings.fullscreen = false;
    StoreSettings(settings);
    if (m_display)
        m_display->Close();
}

// Window events

void SoftwareControlManager::WindowMoved(Point origin)
{
    ObjectLock guard(*this);
    m_origin = { IntRect::Truncate(origin.x), IntRect::Truncate(origin.y), 0, 0 };
    PlatformControlManager::WindowMoved(origin);
}

void SoftwareControlManager::ScreenSizeChanged()
{
    // A client area of another size needs a back buffer of that size.
    Size size = GetDisplaySettings().size;
    // Full screen keeps the title's size, so only a window gets here. A client area below one
    // pixel keeps the old buffer, since CreateSurfaces would refuse it.
    if (m_display && m_display->HasSurfaces() && !GetDisplaySettings().fullscreen
        && (size.width != m_back.width || size.height != m_back.height) && size.width >= 1 && size.height >= 1) {
        if (Window())
            Window()->SetLogicalSize(size);
        Restore();
    }
}

void SoftwareControlManager::WindowClosed()
{
    ObjectLock guard(*this);
    WriteFinalScreenshot();
    ReleaseDisplay();
    m_replay.reset();
    PlatformControlManager::WindowClosed();
}

void SoftwareControlManager::ToggleFullscreen()
{
    ObjectLock guard(*this);
    // Starts from the request rather than the settings in force: full screen has cleared the
    // position, title bar and sizing there, and going back to a window needs them.
    DisplaySettings request = m_requested;
    request.fullscreen = !GetDisplaySettings().fullscreen;
    if (ChangeSettings(request)) {
        m_requested.fullscreen = request.fullscreen;
        WindowChoices::Current().fullscreen = request.fullscreen ? 1 : 0;
        // Also the title's own later requests keep the user's choice.
        RunSettings::Current().fullscreen = request.fullscreen ? 1 : 0;
    }
    if (PlayerSwitches::Instance().Paused())
        SwitchesChanged();
}

void SoftwareControlManager::StepWindowScale(int step)
{
    ObjectLock guard(*this);
    PlatformWindow* window = Window();
    DisplaySettings settings = GetDisplaySettings();
    if (!window || settings.fullscreen || m_scale < 1)
        return;
    // With a largest fitting scale of 3, a step up from 2 gives 3 and another stays at 3, which
    // ends at the next test.
    int scale = std::clamp(int(m_scale) + step, 1, LargestFittingScale(settings.size));
    if (float(scale) == m_scale)
        return;
    m_scale = float(scale);
    window->SetClientSize(WindowSize(settings));
    WindowChoices::Current().scale = scale;
    if (PlayerSwitches::Instance().Paused())
        SwitchesChanged();
}

// The frame and presentation

void SoftwareControlManager::Update()
{
    // The base class updates first, so that what it marks dirty is drawn and presented in this
    // same frame.
    ObjectLock guard(*this);
    BaseControlManager::Update();
    if (!Window() || !m_display->IsOpen())
        return;
    // While the surfaces cannot be restored nothing is drawn and the dirty
    // region keeps growing; each frame tries again.
    if ((!m_display->HasSurfaces() || m_display->IsLost()) && !Restore())
        return;
    Rect bounds = DrawDirtyRegion();
    IntRect box = IntRect::Truncate(Snap(bounds));
    if (box.IsEmpty())
        return;
    m_display->Present(m_back, box);
    if (!RunSettings::Current().screenshotsFolder.empty())
        RecordFrame(box);
}

uint32_t SoftwareControlManager::QuietFor()
{
    ObjectLock guard(*this);
    // Without surfaces every tick is asked for, so that Update keeps retrying Restore; otherwise
    // the base class decides how long to rest.
    if (Window() && m_display->IsOpen() && (!m_display->HasSurfaces() || m_display->IsLost()))
        return kUpdateEveryTick;
    return BaseControlManager::QuietFor();
}

void SoftwareControlManager::Repaint(const Rect& rect)
{
    ObjectLock guard(*this);
    if (!Window() || !m_display->IsOpen())
        return;
    if ((!m_display->HasSurfaces() || m_display->IsLost()) && !Restore())
        return;
    IntRect box = IntRect::Truncate(Snap(Intersection(rect, ScreenRect())));
    // Shows what the back buffer already holds, without drawing the bodies again.
    m_display->Present(m_back, box);
}

// Screenshots

bool SoftwareControlManager::WriteScreenshot(const std::string& path) const
{
    return PNGImageWriter::Write(path, m_back);
}

void SoftwareControlManager::RecordFrame(const IntRect& box)
{
    // A frame counts as changed when a pixel of its redrawn box differs from
    // the last frame written.
    size_t bytes = size_t(m_back.pitch) * size_t(m_back.height);
    bool changed = m_recorded.size() != bytes;
    if (!changed) {
        size_t bpp = BitsPerPixel(m_back.format) / 8;
        for (int32_t y = box.top; y < box.bottom && !changed; ++y) {
            // The byte offset of the box's left edge in row y: with a pitch of 2560 and 4 bytes a
            // pixel, row 2 and column 10 give 5160.
            size_t at = size_t(y) * size_t(m_back.pitch) + size_t(box.left) * bpp;
            changed = std::memcmp(m_recorded.data() + at, m_back.pixels + at, size_t(box.Width()) * bpp) != 0;
        }
    }
    if (!changed)
        return;
    // The whole frame is kept, not just the box, because the next comparison may cover another
    // part.
    m_recorded.assign(m_back.pixels, m_back.pixels + bytes);
    Application* application = Application::Instance();
    uint64_t frame = application ? application->FrameCount() : 0;
    char name[32];
    // Frame 42 becomes /000042.png, so names sort in frame order up to six digits. Without an
    // application the number is 0.
    std::snprintf(name, sizeof name, "/%06llu.png", static_cast<unsigned long long>(frame));
    const std::string& folder = RunSettings::Current().screenshotsFolder;
    Platform::MakeFolders(folder);
    WriteScreenshot(folder + name);
}

void SoftwareControlManager::WriteFinalScreenshot()
{
    const std::string& file = RunSettings::Current().screenshotFile;
    if (m_finalShotWritten || file.empty() || !m_back.pixels)
        return;
    // Set before writing, so a failed write is reported once and not tried again.
    m_finalShotWritten = true;
    if (!WriteScreenshot(file))
        std::fprintf(stderr, "player: cannot write the screenshot %s\n", file.c_str());
}

void SoftwareControlManager::SaveScreenshot()
{
    ObjectLock guard(*this);
    if (!m_back.pixels)
        return;
    std::string folder = Platform::PicturesFolder();
    Platform::MakeFolders(folder);
    std::time_t now = std::time(nullptr);
    std::tm local {};
    // localtime returns storage that a later call may overwrite, so the parts are copied at once;
    // on null they stay zero.
    if (std::tm* parts = std::localtime(&now))
        local = *parts;
    // tm_year counts from 1900 and tm_mon from 0, hence the additions.
    std::string stamp = std::to_string(local.tm_year + 1900) + "-" + TwoDigits(local.tm_mon + 1) + "-"
        + TwoDigits(local.tm_mday) + " " + TwoDigits(local.tm_hour) + "." + TwoDigits(local.tm_min) + "."
        + TwoDigits(local.tm_sec);
    // Several shots within a second get numbers.
    static std::string lastStamp;
    // Shared by all managers. The second shot with the same stamp ends in " (2)", and a new stamp
    // starts again at 1 without a number.
    static int taken = 0;
    taken = stamp == lastStamp ? taken + 1 : 1;
    lastStamp = stamp;
    std::string path = folder + "/Screenshot " + stamp + (taken > 1 ? " (" + std::to_string(taken) + ")" : "") + ".png";
    if (WriteScreenshot(path))
        std::fprintf(stderr, "player: screenshot saved to %s\n", path.c_str());
    else
        std::fprintf(stderr, "player: cannot save a screenshot to %s\n", path.c_str());
}

} // namespace KOLVO
