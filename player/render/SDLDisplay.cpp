/*
 * Shows the back buffer in a window through an SDL renderer. Open makes the renderer and registers
 * the event hook, CreateSurfaces makes the texture, and Present uploads the changed box, then
 * copies it or the whole picture to its letterboxed place. A reset seen by the hook sets the lost
 * flags, and Present refuses to draw until CreateSurfaces has succeeded again. An empty
 * m_presented forces the next frame to be drawn whole.
 */
#include "render/SDLDisplay.h"

#include "app/RunSettings.h"
#include "app/SDLEventDispatch.h"
#include "codecs/PixelFormat.h"
#include "render/Letterbox.h"
#include "render/SDLWindow.h"

#include <SDL.h>

namespace KOLVO {

namespace {

// How bright a paused picture is, of 255.
constexpr Uint8 kDimmedLevel = 110;

} // namespace

// Passes SDL events to the display, which owns the hook and unregisters it in Close.
class SDLDisplay::EventHook : public SDLEventHandler {
public:
    explicit EventHook(SDLDisplay& display)
        : m_display(display)
    {
    }
    bool HandleEvent(const SDL_Event& event) override { return m_display.HandleSDLEvent(&event); }

private:
    SDLDisplay& m_display;
};

SDLDisplay::SDLDisplay() = default;

SDLDisplay::~SDLDisplay()
{
    Close();
}

std::unique_ptr<Display> CreatePlatformDisplay()
{
    return std::make_unique<SDLDisplay>();
}

bool SDLDisplay::CreateRenderer()
{
    // The headless run draws with the software renderer, the same on every
    // machine; no vertical sync, the frame loop keeps its own time.
    Uint32 flags = RunSettings::Current().headless ? SDL_RENDERER_SOFTWARE : 0;
    m_renderer = SDL_CreateRenderer(m_window, -1, flags);
    // A headless run has already asked for the software renderer, so the second try is for other
    // runs only.
    if (!m_renderer && flags == 0)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    SDL_RendererInfo info;
    // Read from the renderer that was made, not from the flags asked for, because the fallback may
    // have run; Present copies partial boxes only when this is true.
    m_software = m_renderer && SDL_GetRendererInfo(m_renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    return m_renderer != nullptr;
}

bool SDLDisplay::Open(SDLWindow& window)
{
    Close();
    m_window = window.GetHandle();
    if (!m_window || !CreateRenderer()) {
        // With the window null again, a later CreateSurfaces fails at once.
        m_window = nullptr;
        return false;
    }
    m_hook = std::make_unique<EventHook>(*this);
    AddSDLEventHandler(m_hook.get());
    return true;
}

void SDLDisplay::Close()
{
    // The texture goes first: SDL_DestroyRenderer frees the renderer's textures, so destroying it
    // afterwards would use freed memory.
    ReleaseSurfaces();
    if (m_hook) {
        // Unregistered before it is freed, since the dispatch was given a bare pointer.
        RemoveSDLEventHandler(m_hook.get());
        m_hook.reset();
    }
    if (m_renderer)
        SDL_DestroyRenderer(m_renderer);
    m_renderer = nullptr;
    m_window = nullptr;
    m_lost = m_deviceLost = false;
    m_presented = {};
}

uint32_t SDLDisplay::DesktopDepth()
{
    // Without a window, or when SDL can't tell its display (a negative index), display 0 answers.
    int index = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(index < 0 ? 0 : index, &mode) != 0)
        return 0;
    return SDL_BITSPERPIXEL(mode.format);
}

Size SDLDisplay::DesktopSize()
{
    int index = m_window ? SDL_GetWindowDisplayIndex(m_window) : 0;
    SDL_Rect bounds;
    // The usable area leaves out space the system reserves, such as a task bar, so it can be
    // smaller than the display mode.
    if (SDL_GetDisplayUsableBounds(index < 0 ? 0 : index, &bounds) != 0)
        return {};
    return { float(bounds.w), float(bounds.h) };
}

bool SDLDisplay::CreateSurfaces(Size screen, uint32_t format)
{
    ReleaseSurfaces();
    if (!m_window)
        return false;
    // A device reset costs the renderer too, so it is rebuilt; after a targets reset alone only
    // the texture is made anew. If the rebuild fails, m_renderer stays null and the next call
    // tries again.
    if (m_deviceLost || !m_renderer) {
        if (m_renderer)
            SDL_DestroyRenderer(m_renderer);
        m_renderer = nullptr;
        if (!CreateRenderer())
            return false;
        m_deviceLost = false;
    }
    // The texture is always 32-bit: window surfaces are, and a 16-bit one
    // would make every presentation convert the whole picture; a 16-bit
    // screen's redrawn box is converted as it is uploaded instead.
    m_texture = SDL_CreateTexture(
        m_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, int(screen.width), int(screen.height));
    if (!m_texture)
        return false;
    const RunSettings& run = RunSettings::Current();
    SDL_SetTextureScaleMode(m_texture, run.LinearFilter() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    // A new texture starts at full brightness, so a pause that is still on has to be applied
    // again.
    Uint8 level = m_dimmed ? kDimmedLevel : 255;
    SDL_SetTextureColorMod(m_texture, level, level, level);
    m_screen = screen;
    m_format = format;
    m_lost = false;
    m_presented = {};
    SDL_SetRenderDrawColor(m_renderer, 0, 0, 0, 255);
    return true;
}

void SDLDisplay::ReleaseSurfaces()
{
    if (m_texture)
        SDL_DestroyTexture(m_texture);
    m_texture = nullptr;
}

bool SDLDisplay::Upload(const BitmapInfo& backBuffer, const IntRect& box)
{
    SDL_Rect area { box.left, box.top, box.Width(), box.Height() };
    // The address of the box's first pixel: with a pitch of 2560 and 32-bit pixels, top 2 and left
    // 10 give 2 * 2560 + 10 * 4 = 5160 bytes. The products are 64-bit so that they can't overflow
    // an int.
    const uint8_t* first = backBuffer.pixels + int64_t(box.top) * backBuffer.pitch
        + int64_t(box.left) * (BitsPerPixel(backBuffer.format) / 8);
    if (backBuffer.format != kPixelFormatRGB565)
        return SDL_UpdateTexture(m_texture, &area, first, backBuffer.pitch) == 0;
    void* pixels = nullptr;
    int pitch = 0;
    // Locked memory has a pitch of its own, so the conversion takes both pitches. The lock covers
    // just the area, and pixels points at its first pixel.
    if (SDL_LockTexture(m_texture, &area, &pixels, &pitch) != 0)
        return false;
    int converted = SDL_ConvertPixels(
        area.w, area.h, SDL_PIXELFORMAT_RGB565, first, backBuffer.pitch, SDL_PIXELFORMAT_RGB888, pixels, pitch);
    SDL_UnlockTexture(m_texture);
    return converted == 0;
}

bool SDLDisplay::Present(const BitmapInfo& backBuffer, const IntRect& rect)
{
    if (!m_texture || m_lost || !backBuffer.pixels)
        return false;
    // Clipped to the texture's size. An empty box skips the upload, but the frame is still
    // presented.
    IntRect box { std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, int32_t(m_screen.width)),
        std::min(rect.bottom, int32_t(m_screen.height)) };
    if (!box.IsEmpty() && !Upload(backBuffer, box))
        return false;
    int width = 0, height = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &width, &height) != 0)
        return false;
    IntRect placed = LetterboxRect({ float(width), float(height) }, m_screen, RunSettings::Current().WholeScales());
    // The software renderer keeps the window's pixels from one frame to the
    // next: at a whole-number scale only the redrawn box is copied. Other
    // renderers, a new window size and other scales draw the whole picture.
    auto scale = int32_t(m_screen.width) > 0 ? placed.Width() / int32_t(m_screen.width) : 0;
    // A 640 x 480 screen placed at 1280 x 960 has scale 2 and passes both products. Placed at 1000
    // x 750, the division gives 1, and 1000 is not 640, so the whole picture is drawn. A picture
    // shrunk below its size has scale 0 and is drawn whole too.
    bool whole = !m_software || scale < 1 || placed.Width() != scale * int32_t(m_screen.width)
        || placed.Height() != scale * int32_t(m_screen.height) || m_presented.Width() != width
        || m_presented.Height() != height;
    if (whole) {
        SDL_Rect target { placed.left, placed.top, placed.Width(), placed.Height() };
        // Paints the letterbox bars in the black that CreateSurfaces set.
        SDL_RenderClear(m_renderer);
        SDL_RenderCopy(m_renderer, m_texture, nullptr, &target);
        m_presented = { 0, 0, width, height };
    } else if (!box.IsEmpty()) {
        // At scale 2 a box at left 10 and 20 wide lands at placed.left + 20 and is 40 wide.
        SDL_Rect source { box.left, box.top, box.Width(), box.Height() };
        SDL_Rect target { placed.left + box.left * scale, placed.top + box.top * scale, box.Width() * scale,
            box.Height() * scale };
        SDL_RenderCopy(m_renderer, m_texture, &source, &target);
    }
    SDL_RenderPresent(m_renderer);
    NoteWindowSystemTraffic();
    return true;
}

void SDLDisplay::SetDimmed(bool dimmed)
{
    if (dimmed == m_dimmed)
        return;
    m_dimmed = dimmed;
    Uint8 level = dimmed ? kDimmedLevel : 255;
    // Without a texture the level waits in m_dimmed for CreateSurfaces.
    if (m_texture)
        SDL_SetTextureColorMod(m_texture, level, level, level);
    // The next presentation draws the whole picture in its new light.
    m_presented = {};
}

bool SDLDisplay::HandleSDLEvent(const void* raw)
{
    const SDL_Event& event = *static_cast<const SDL_Event*>(raw);
    // The flags are only noted here; the rebuilding is left to CreateSurfaces.
    if (event.type == SDL_RENDER_TARGETS_RESET)
        m_lost = true;
    else if (event.type == SDL_RENDER_DEVICE_RESET)
        m_lost = m_deviceLost = true;
    return false;
}

} // namespace KOLVO
