// The software display's composition against SDL's own software blitter.
//
// A 640 x 480 frame holds 30 overlapping bodies over a background: opaque
// bitmaps, colour-keyed bitmaps, per-pixel alpha bitmaps and colour fills.
// Our full redraw (the draw pass over the whole screen) is timed against
// SDL_FillRect and SDL_BlitSurface doing the same drawing back to front on
// surfaces of the same formats, in 16- and 32-bit screens. A frame in which
// one 64 x 64 button changes is timed against the full redraw, both for the
// draw pass alone and for the whole frame with the upload and presentation.
// The full redraw is also set against a memcpy of the frame, the least any
// redraw of every pixel costs, and a 64 x 64 per-pixel alpha blit against
// SDL_BlitSurface blending the same picture.
//   bench_render_compose [ROUNDS] [plain|SSE2|AVX2]
#include "app/RunSettings.h"
#include "codecs/BitmapCodecFactory.h"
#include "codecs/PixelFormat.h"
#include "render/Bitmap.h"
#include "render/Control.h"
#include "render/ControlBody.h"
#include "render/SoftwareBlitter.h"
#include "render/SoftwareControlManager.h"
#include "render/SoftwareControlManagerFactory.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

// The same scene is built twice, by Ours through the control manager and by Theirs from SDL
// surfaces, both reading one list of pieces and one pixel function. For each screen, main first
// compares the finished pictures, then times the passes of both sides in turn and sets their
// medians against the goals. AlphaBlit afterwards measures a single blended picture without the
// control layer. A missed goal makes the exit status 1, while differing pixels are only reported.
constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr int kBodies = 30;

// Scene casts i % 4 to this type and picks the size with the same index, so the order here decides
// which size each kind gets.
enum class Kind { Opaque, Keyed, Alpha, Fill };

struct Piece {
    Kind kind;
    SDL_Rect rect;
    uint8_t r, g, b;
};

// The scene, back to front after the background.
std::vector<Piece> Scene()
{
    std::vector<Piece> pieces;
    const SDL_Point sizes[] = { { 160, 120 }, { 128, 96 }, { 96, 96 }, { 100, 80 } };
    for (int i = 0; i < kBodies; ++i) {
        // Kinds take turns through the stack, so they overlap one another: the 30 bodies are 8
        // opaque, 8 keyed, 7 alpha and 7 fills.
        auto kind = Kind(i % 4);
        SDL_Point size = sizes[i % 4];
        // The remainders keep each body wholly inside the frame. Body 10 is 96 x 96: x is 530 %
        // 544 = 530 and y is (370 + 22) % 384 = 8, so its right edge is at 626.
        int x = (i * 53) % (kWidth - size.x);
        int y = (i * 37 + (i / 4) * 11) % (kHeight - size.y);
        pieces.push_back({ kind, { x, y, size.x, size.y }, uint8_t(40 + i * 7), uint8_t(200 - i * 5), uint8_t(i * 8) });
    }
    return pieces;
}

// The pixels of a piece's picture as ARGB, the same for both sides: keyed
// pictures have the magenta key in a checker of 8-pixel squares, alpha
// pictures a ramp of alpha across.
uint32_t Argb(const Piece& piece, int x, int y)
{
    switch (piece.kind) {
    case Kind::Keyed:
        // Pixel (8, 0) gives 1 + 0, odd, and is the key; (8, 8) gives 2 and takes the opaque
        // colour below. That colour can't be mistaken for the key, since the scene's green is at
        // least 55 and the key's is 0.
        if (((x / 8) + (y / 8)) % 2)
            return 0xFFFF00FF;
        break;
    case Kind::Alpha: {
        // Straight alpha from 0 at the left edge to 255 at the right: in a picture 96 wide, x = 48
        // gives 48 * 255 / 95 = 128. The max keeps a picture one pixel wide from dividing by zero.
        uint32_t a = uint32_t(x * 255 / std::max(1, piece.rect.w - 1));
        return a << 24 | uint32_t(piece.r) << 16 | uint32_t(piece.g) << 8 | piece.b;
    }
    default:
        break;
    }
    // The small 16-pixel ramps in red and blue make neighbouring pixels differ, so a picture drawn
    // a pixel out of place shows up in the comparison.
    return 0xFF000000u | uint32_t(piece.r + x % 16) << 16 | uint32_t(piece.g) << 8 | uint32_t(piece.b + y % 16);
}

// Takes its own copy to sort, so the samples stay in order for the caller. It needs at least one
// sample; with an even count it gives the upper of the two middle ones, index 200 of 400.
double Median(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

// Gives milliseconds. The call through std::function is inside the measured stretch for both sides
// alike.
double Time(const std::function<void()>& run)
{
    auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

class Plain : public Control { };

// Our side: a manager and its bodies.
struct Ours {
    // Members are destroyed in reverse order, so the manager's reference here is let go after
    // those to the button, the bitmaps and the controls.
    RefPointer<SoftwareControlManager> manager;
    std::vector<RefPointer<Plain>> controls;
    std::vector<RefPointer<Bitmap>> bitmaps;
    RefPointer<Plain> button;

    bool Build(uint32_t depth, bool fullscreen, const std::vector<Piece>& pieces)
    {
        RefPointer<SoftwareControlManagerFactory> factory(new SoftwareControlManagerFactory);
        ControlManager::CreateArgs args;
        args.settings.size = { float(kWidth), float(kHeight) };
        args.settings.depth = depth;
        args.settings.fullscreen = fullscreen;
        RefPointer<ControlManager> made = factory->CreateAs<ControlManager>(&args);
        // A null result from the factory, or a manager of another class, comes out of the cast as
        // null and fails the build.
        manager = RefPointer<SoftwareControlManager>(dynamic_cast<SoftwareControlManager*>(made.Get()));
        if (!manager)
            return false;
        // The background goes in first, to lie behind the rest. Its colour and the button's must
        // match those in Theirs::FullPass, or the picture comparison counts their pixels as
        // different.
        Add({ Kind::Fill, { 0, 0, kWidth, kHeight }, 20, 30, 40 });
        for (const Piece& piece : pieces)
            if (!Add(piece))
                return false;
        // The button lies on top of everything, as a title's buttons do.
        button = Add({ Kind::Fill, { 300, 200, 64, 64 }, 200, 10, 10 });
        // One whole frame runs before any sample is taken, which keeps first-frame work out of the
        // timings.
        manager->Update();
        return button != nullptr;
    }

    // Makes a control with a body, gives the body its bounds and its colour or bitmap, and
    // attaches it to the content layer last, when it is complete. Null means a step failed; on
    // success the control is also held in the list.
    RefPointer<Plain> Add(const Piece& piece)
    {
        RefPointer<Plain> control(new Plain);
        if (!control->CreateBody(manager.Get()))
            return nullptr;
        ControlBody* body = control->GetBody();
        // Bounds are edges, not a size: the button at 300, 200 of 64 x 64 becomes 300, 200, 364,
        // 264.
        body->SetBounds({ float(piece.rect.x), float(piece.rect.y), float(piece.rect.x + piece.rect.w),
            float(piece.rect.y + piece.rect.h) });
        body->SetVisible(true);
        if (piece.kind == Kind::Fill) {
            body->SetColor(piece.r / 255.0f, piece.g / 255.0f, piece.b / 255.0f, 1);
        } else {
            Bitmap::CreateArgs args;
            args.flags = kBitmapWritable
                | (piece.kind == Kind::Keyed        ? kBitmapColourKey
                        : piece.kind == Kind::Alpha ? kBitmapAlphaOrARGB
                                                    : 0);
            args.size = { float(piece.rect.w), float(piece.rect.h) };
            args.keyColour = { 1, 0, 1, 1 };
            // The manager's own factory makes the bitmap, and its format is not assumed: the loop
            // below looks at the locked bitmap's format and packs the pixels to suit.
            RefPointer<Bitmap> bitmap = manager->GetFactory()->CreateAs<Bitmap>(&args);
            if (!bitmap || !bitmap->Lock(kBitmapLockWrite))
                return nullptr;
            const BitmapInfo& info = bitmap->Info();
            for (int y = 0; y < piece.rect.h; ++y)
                for (int x = 0; x < piece.rect.w; ++x) {
                    uint32_t argb = Argb(piece, x, y);
                    uint8_t* at = info.pixels + int64_t(y) * info.pitch;
                    if (info.format == kPixelFormatRGB565) {
                        // Each shift moves a channel's top bits into place and the mask drops the
                        // rest: 0xFFC87828 becomes 0xC800 | 0x03C0 | 0x0005 = 0xCBC5. The magenta
                        // key becomes 0xF81F.
                        auto value = uint16_t((argb >> 8 & 0xF800) | (argb >> 5 & 0x07E0) | (argb >> 3 & 0x1F));
                        std::memcpy(at + x * 2, &value, 2);
                    } else if (HasAlphaChannel(info.format)) {
                        // Premultiplied, as the blend expects.
                        uint32_t a = argb >> 24;
                        // Each colour is scaled by its alpha and rounded down: red 200 at alpha
                        // 128 is stored as 100, and alpha 0 leaves the whole pixel 0.
                        uint32_t value = a << 24 | ((argb >> 16 & 0xFF) * a / 255) << 16
                            | ((argb >> 8 & 0xFF) * a / 255) << 8 | (argb & 0xFF) * a / 255;
                        std::memcpy(at + x * 4, &value, 4);
                    } else {
                        uint32_t value = argb & 0xFFFFFF;
                        std::memcpy(at + x * 4, &value, 4);
                    }
                }
            bitmap->Unlock();
            body->SetBitmap(bitmap.Get(), nullptr);
            bitmaps.push_back(bitmap);
        }
        if (!control->Attach(manager->GetContentLayer(), nullptr))
            return nullptr;
        controls.push_back(control);
        return control;
    }

    // The whole frame has to be marked dirty first, because the draw pass covers just the dirty
    // region.
    void FullPass()
    {
        manager->Invalidate({ 0, 0, float(kWidth), float(kHeight) });
        manager->DrawDirtyRegion();
    }
    void ButtonPass(int round)
    {
        // Red switches between 0 and 1 from round to round, so the colour really changes and there
        // is something to redraw.
        button->GetBody()->SetColor(float(round % 2), 0.2f, 0.2f, 1);
        manager->DrawDirtyRegion();
    }
    void FullFrame()
    {
        manager->Invalidate({ 0, 0, float(kWidth), float(kHeight) });
        manager->Update();
    }
    void ButtonFrame(int round)
    {
        // Green differs from ButtonPass, which runs earlier in the same round with the same red.
        // Without that, this call would set the colour the button already has.
        button->GetBody()->SetColor(float(round % 2), 0.6f, 0.2f, 1);
        manager->Update();
    }
};

// SDL's side: surfaces of the same formats, drawn back to front.
struct Theirs {
    SDL_Surface* screen { nullptr };
    // Runs parallel to pieces, with a null entry for each fill, so one index serves both lists in
    // FullPass.
    std::vector<SDL_Surface*> sources;
    std::vector<Piece> pieces;

    bool Build(uint32_t depth, const std::vector<Piece>& scene)
    {
        // SDL's RGB888 takes 32 bits a pixel with the top byte unused, which is why it pairs with
        // a 32-bit surface.
        Uint32 format = depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, int(depth == 16 ? 16 : 32), format);
        if (!screen)
            return false;
        pieces = scene;
        for (const Piece& piece : pieces) {
            SDL_Surface* made = nullptr;
            if (piece.kind != Kind::Fill) {
                SDL_Surface* argb
                    = SDL_CreateRGBSurfaceWithFormat(0, piece.rect.w, piece.rect.h, 32, SDL_PIXELFORMAT_ARGB8888);
                for (int y = 0; y < piece.rect.h; ++y)
                    for (int x = 0; x < piece.rect.w; ++x) {
                        uint32_t value = Argb(piece, x, y);
                        std::memcpy(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch + x * 4, &value, 4);
                    }
                // Alpha pictures stay in ARGB with straight alpha, as SDL's blend mode expects,
                // while our side stores them premultiplied. The others are converted to the
                // screen's format, so that drawing them needs no conversion.
                if (piece.kind == Kind::Alpha) {
                    made = argb;
                    SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_BLEND);
                } else {
                    made = SDL_ConvertSurfaceFormat(argb, format, 0);
                    SDL_FreeSurface(argb);
                    // The pictures without alpha are copied, not blended. The key is mapped
                    // through the converted surface's format, since SDL compares it with pixel
                    // values of that surface.
                    SDL_SetSurfaceBlendMode(made, SDL_BLENDMODE_NONE);
                    if (piece.kind == Kind::Keyed)
                        SDL_SetColorKey(made, SDL_TRUE, SDL_MapRGB(made->format, 255, 0, 255));
                }
            }
            sources.push_back(made);
        }
        return true;
    }
    // Frees what Build managed to make, so it also serves after a build that stopped early.
    ~Theirs()
    {
        for (SDL_Surface* surface : sources)
            if (surface)
                SDL_FreeSurface(surface);
        if (screen)
            SDL_FreeSurface(screen);
    }

    void FullPass()
    {
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 20, 30, 40));
        for (size_t i = 0; i < pieces.size(); ++i) {
            // SDL_BlitSurface writes the clipped rectangle back into its target argument, so it
            // gets a copy and the piece list stays as it was.
            SDL_Rect target = pieces[i].rect;
            if (sources[i])
                SDL_BlitSurface(sources[i], nullptr, screen, &target);
            else
                SDL_FillRect(screen, &target, SDL_MapRGB(screen->format, pieces[i].r, pieces[i].g, pieces[i].b));
        }
        SDL_Rect button { 300, 200, 64, 64 };
        SDL_FillRect(screen, &button, SDL_MapRGB(screen->format, 200, 10, 10));
    }
};

// One 64 x 64 alpha picture blended onto the screen, many times a sample:
// ours through the blitter, SDL's through SDL_BlitSurface with blending.
struct AlphaBlit {
    static constexpr int kSide = 64;
    // A single small blit is too short to time well against the clock, so one sample covers 200
    // and main divides by this count.
    static constexpr int kBlits = 200;
    std::vector<uint32_t> premultiplied = std::vector<uint32_t>(size_t(kSide) * kSide);
    SDL_Surface* argb { nullptr };
    SDL_Surface* screen { nullptr };
    std::vector<uint8_t> back;
    BitmapInfo target;
    BitmapInfo source;

    bool Build(uint32_t depth)
    {
        Piece piece { Kind::Alpha, { 0, 0, kSide, kSide }, 200, 120, 40 };
        argb = SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888);
        Uint32 format = depth == 16 ? SDL_PIXELFORMAT_RGB565 : SDL_PIXELFORMAT_RGB888;
        screen = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, int(depth == 16 ? 16 : 32), format);
        if (!argb || !screen)
            return false;
        SDL_SetSurfaceBlendMode(argb, SDL_BLENDMODE_BLEND);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                // A ramp across with a little of every alpha down the rows.
                uint32_t value = Argb(piece, (x + y) % kSide, y);
                std::memcpy(static_cast<uint8_t*>(argb->pixels) + y * argb->pitch + x * 4, &value, 4);
                uint32_t a = value >> 24;
                // The same pixels as SDL's picture, multiplied by alpha for our blend: at x = 32
                // in the first row alpha is 129, and red 200 becomes 101.
                premultiplied[size_t(y * kSide + x)] = a << 24 | ((value >> 16 & 0xFF) * a / 255) << 16
                    | ((value >> 8 & 0xFF) * a / 255) << 8 | (value & 0xFF) * a / 255;
            }
        int bytes = depth == 16 ? 2 : 4;
        // SDL's screen is filled with a grey as well. The two backgrounds needn't match to the
        // bit, because this part compares times and not pictures.
        back.assign(size_t(kWidth) * kHeight * size_t(bytes), 0x5A);
        target.pixels = back.data();
        target.width = kWidth;
        target.height = kHeight;
        target.pitch = kWidth * bytes;
        target.format = depth == 16 ? kPixelFormatRGB565 : kPixelFormatXRGB8888;
        // Source and target point into the object's own vectors, which must not be resized while
        // the blits run.
        source.pixels = reinterpret_cast<uint8_t*>(premultiplied.data());
        source.width = kSide;
        source.height = kSide;
        source.pitch = kSide * 4;
        source.format = kPixelFormatARGB8888;
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0x5A, 0x5A, 0x5A));
        return true;
    }
    ~AlphaBlit()
    {
        if (argb)
            SDL_FreeSurface(argb);
        if (screen)
            SDL_FreeSurface(screen);
    }
    // Places spread over the screen, so that neither side blends onto its
    // own last result alone.
    static int X(int i) { return (i * 37) % (kWidth - kSide); }
    // With the remainders, x stays within 0 to 575 and y within 0 to 415, so no blit is clipped
    // and each one handles all 4096 pixels.
    static int Y(int i) { return (i * 23) % (kHeight - kSide); }
    void Ours()
    {
        for (int i = 0; i < kBlits; ++i)
            SoftwareBlitter::Blend(target, { X(i), Y(i), X(i) + kSide, Y(i) + kSide }, source, { 0, 0, kSide, kSide });
    }
    void Theirs()
    {
        for (int i = 0; i < kBlits; ++i) {
            SDL_Rect place { X(i), Y(i), kSide, kSide };
            SDL_BlitSurface(argb, nullptr, screen, &place);
        }
    }
};

} // namespace

int main(int argc, char** argv)
{
    // Without an argument there are 400 rounds. Text that isn't a number reads as 0 and is raised
    // to 5, so the medians have samples.
    int rounds = argc > 1 ? std::max(5, std::atoi(argv[1])) : 400;
    if (argc > 2) {
        const SimdPath paths[] = { SimdPath::Plain, SimdPath::SSE2, SimdPath::AVX2 };
        bool chosen = false;
        // A matching name isn't enough: UsePath must also accept the set, or the run ends with
        // status 2 instead of timing another one under that name.
        for (SimdPath path : paths)
            if (SDL_strcasecmp(argv[2], SimdPathName(path)) == 0)
                chosen = SoftwareBlitter::UsePath(path);
        if (!chosen) {
            std::fprintf(stderr, "bench_render_compose: no such instruction set here: %s\n", argv[2]);
            return 2;
        }
    }
    std::printf("blitter rows: %s\n", argc > 2 ? argv[2] : SimdPathName(FastestSimdPath()));
    // These settings are in place before the first manager is built.
    RunSettings::Current().headless = true;
    RunSettings::Current().fixedClock = true;
    if (!RegisterBitmapCodecs())
        return 1;
    std::vector<Piece> scene = Scene();
    int status = 0;
    struct Screen {
        uint32_t depth;
        bool fullscreen;
        const char* name;
    };
    // Full screen letterboxes the picture at a scale of the desktop; the
    // window shows it at its own size.
    const Screen screens[]
        = { { 16, true, "16-bit full screen" }, { 32, true, "32-bit full screen" }, { 32, false, "32-bit window" } };
    for (const Screen& screen : screens) {
        uint32_t depth = screen.depth;
        Ours ours;
        Theirs theirs;
        // The window passes a depth of 0 to our side and 32 to SDL's. The comparison below reads
        // our back buffer with 4 bytes a pixel in that case, so it relies on the window's buffer
        // being 32-bit.
        if (!ours.Build(screen.fullscreen ? depth : 0, screen.fullscreen, scene) || !theirs.Build(depth, scene)) {
            std::fprintf(stderr, "bench_render_compose: cannot make the %u-bit scene\n", depth);
            return 1;
        }
        // Both sides must draw the same picture (the blends round apart by a
        // step or two).
        ours.FullPass();
        theirs.FullPass();
        // The comparison comes before the timed rounds, since those recolour our button and SDL's
        // stays as it was.
        const BitmapInfo& back = ours.manager->BackBuffer();
        int differing = 0;
        int bytes = depth == 16 ? 2 : 4;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Both start at zero because a 16-bit screen fills just two of the four bytes.
                uint32_t a = 0, b = 0;
                std::memcpy(&a, back.pixels + int64_t(y) * back.pitch + x * bytes, size_t(bytes));
                std::memcpy(&b, static_cast<uint8_t*>(theirs.screen->pixels) + y * theirs.screen->pitch + x * bytes,
                    size_t(bytes));
                // Channels in the format's own steps: the two sides round
                // 8-bit colours to 5 and 6 bits differently.
                auto apart = [&](uint32_t mask) {
                    // Finds the mask's lowest set bit, so the difference counts in steps of the
                    // channel: for green in RGB565 the shift is 5, and 0xCBC5 against 0xCBE5 is 30
                    // against 31, one step. The mask must not be zero, or the loop has no end.
                    int shift = 0;
                    while (!(mask >> shift & 1))
                        ++shift;
                    return std::abs(int((a & mask) >> shift) - int((b & mask) >> shift));
                };
                int tolerance = depth == 16 ? 1 : 2;
                const SDL_PixelFormat* format = theirs.screen->format;
                if (apart(format->Rmask) > tolerance || apart(format->Gmask) > tolerance
                    || apart(format->Bmask) > tolerance)
                    ++differing;
            }
        std::printf("%s pictures: %d of %d pixels differ beyond rounding\n", screen.name, differing, kWidth * kHeight);
        // With this variable naming a folder, both pictures are saved for a look by eye. The f or
        // w in the name keeps the two 32-bit screens from overwriting each other.
        if (const char* folder = std::getenv("BENCH_PICTURES")) {
            std::string stem
                = std::string(folder) + "/compose-" + std::to_string(depth) + (screen.fullscreen ? "f" : "w");
            ours.manager->WriteScreenshot(stem + "-ours.png");
            SDL_SaveBMP(theirs.screen, (stem + "-sdl.bmp").c_str());
        }
        // The frame copied whole, as the anchor of every full redraw.
        size_t frameBytes = size_t(back.pitch) * size_t(back.height);
        std::vector<uint8_t> copy(frameBytes);
        std::vector<double> ourFull, sdlFull, ourButton, ourFrame, ourButtonFrame, copies;
        // Taking all the measurements in turn within a round spreads a change in the machine's
        // speed over all of them, which keeps the ratios steadier than separate runs would.
        for (int i = 0; i < rounds; ++i) {
            copies.push_back(Time([&] { std::memcpy(copy.data(), back.pixels, frameBytes); }));
            ourFull.push_back(Time([&] { ours.FullPass(); }));
            sdlFull.push_back(Time([&] { theirs.FullPass(); }));
            ourButton.push_back(Time([&] { ours.ButtonPass(i); }));
            ourFrame.push_back(Time([&] { ours.FullFrame(); }));
            ourButtonFrame.push_back(Time([&] { ours.ButtonFrame(i); }));
        }
        double full = Median(ourFull), sdl = Median(sdlFull), button = Median(ourButton);
        double frame = Median(ourFrame), buttonFrame = Median(ourButtonFrame), memcopy = Median(copies);
        // A 16-bit frame has half the bytes to copy for the same number of pixels, so its redraw
        // is allowed a larger multiple of the copy.
        double copyGoal = depth == 16 ? 5 : 3;
        std::printf("%s, composition of %d bodies, full redraw: ours %.3f ms, SDL blitter %.3f ms, ratio %.2f "
                    "(goal <= 0.7)\n",
            screen.name, kBodies, full, sdl, full / sdl);
        std::printf("%s, full redraw against a memcpy of the frame (%.4f ms): ratio %.2f (goal <= %.0f)\n", screen.name,
            memcopy, full / memcopy, copyGoal);
        std::printf("%s, one 64 x 64 button: draw pass %.4f ms = %.2f%% of a full redraw (goal <= 3%%); "
                    "whole frame with upload and presentation %.3f ms against %.3f ms = %.1f%%\n",
            screen.name, button, 100 * button / full, buttonFrame, frame, 100 * buttonFrame / frame);
        // The whole-frame figures are printed without counting here. A miss doesn't stop the run,
        // so the remaining screens still report.
        if (full / sdl > 0.7 || full / memcopy > copyGoal || button / full > 0.03)
            status = 1;
    }
    for (uint32_t depth : { 16u, 32u }) {
        AlphaBlit blit;
        if (!blit.Build(depth)) {
            std::fprintf(stderr, "bench_render_compose: cannot make the %u-bit alpha blit\n", depth);
            return 1;
        }
        std::vector<double> ours, theirs;
        for (int i = 0; i < rounds; ++i) {
            ours.push_back(Time([&] { blit.Ours(); }));
            theirs.push_back(Time([&] { blit.Theirs(); }));
        }
        // Milliseconds for one blit, printed as microseconds: a sample of 2 ms over 200 blits is
        // 0.01 ms, or 10 us.
        double a = Median(ours) / AlphaBlit::kBlits, b = Median(theirs) / AlphaBlit::kBlits;
        std::printf("%u-bit screen, 64 x 64 per-pixel alpha blit: ours %.2f us, SDL_BlitSurface blending %.2f us, "
                    "ratio %.2f (goal <= 0.5)\n",
            depth, a * 1000, b * 1000, a / b);
        if (a / b > 0.5)
            status = 1;
    }
    return status;
}
