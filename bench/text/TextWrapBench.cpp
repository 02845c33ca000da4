// Measuring and drawing 1,000 words of wrapped text in a 400-pixel-wide
// box: our FreeType font (Measure, Layout and Draw into a 32-bit buffer)
// against SDL2_ttf's TTF_RenderUTF8_Blended_Wrapped on the same font file,
// with the size chosen so that both lines are equally high. Each side makes
// its own pixel buffer in every round, as TTF_Render does. The closing line
// gives the ratio of the medians (ours / SDL2_ttf); the goal is 1.5 or less.
//   bench_text_wrap [ROUNDS]
#include "codecs/PixelFormat.h"
#include "core/ObjectFactory.h"
#include "fonts/FontconfigFontMatch.h"
#include "render/Font.h"
#include "render/FreeTypeFontFactory.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace KOLVO;

namespace {

constexpr int kWidth = 400;
constexpr int kWords = 1000;
constexpr uint32_t kCellHeight = 16;
constexpr double kGoal = 1.5;

// The generator starts from a fixed state, so every run measures the same text. The first step
// gives 1 * 214013 + 2531011 = 2745024, whose upper bits (>> 16) are 41; with 25 words in the
// list, 41 % 25 = 16 picks "scripts".
std::string Words()
{
    const char* words[] = { "the", "player", "draws", "every", "screen", "of", "a", "title", "with", "buttons",
        "movies", "and", "small", "games", "while", "its", "scripts", "decide", "what", "happens", "next",
        "interactive", "multimedia", "checkbox", "is" };
    std::string text;
    uint32_t state = 1;
    for (int i = 0; i < kWords; ++i) {
        // Unsigned arithmetic wraps modulo 2^32, which the generator relies on; a signed state
        // would overflow.
        state = state * 214013u + 2531011u;
        if (i)
            text += ' ';
        // The low bits of such a generator repeat after short periods, so the index comes from the
        // upper half.
        text += words[(state >> 16) % (sizeof words / sizeof *words)];
    }
    return text;
}

// Takes a copy, so the sort leaves the caller's order alone. The list must not be empty. An even
// count gives the upper of the two middle values: of 200 it takes index 100.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

template<class F>
double Time(F&& work)
{
    // The steady clock never runs backwards, so a change of the system time cannot spoil a sample.
    // Results are in microseconds.
    auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char** argv)
{
    // atoi gives 0 for text that is no number; the lower bound of 1 keeps the medians from
    // indexing an empty list.
    int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::string utf8 = Words();
    String text(utf8.c_str());

    FontFileMatch match;
    if (!MatchFontFile(String(u"DejaVu Sans"), false, false, 0, match)) {
        std::fprintf(stderr, "no font file for DejaVu Sans\n");
        return 1;
    }
    RefPointer<FreeTypeFontFactory> factory(new FreeTypeFontFactory(nullptr));
    Font::SystemFontArgs args;
    args.faceName = String(u"DejaVu Sans");
    args.size = kCellHeight;
    RefPointer<Font> font = factory->CreateAs<Font>(&args);
    if (!font) {
        std::fprintf(stderr, "our font cannot be made\n");
        return 1;
    }

    if (TTF_Init() != 0) {
        std::fprintf(stderr, "SDL2_ttf cannot start: %s\n", TTF_GetError());
        return 1;
    }
    // The point size whose line height is our cell height.
    TTF_Font* ttf = nullptr;
    for (int points = 8; points < 40 && !ttf; ++points) {
        TTF_Font* candidate = TTF_OpenFontIndex(match.file.c_str(), points, match.index);
        // Sizes rise from 8 to 39 points, and the first one at least 16 pixels high stays open and
        // ends the loop; smaller ones are closed at once.
        if (candidate && TTF_FontHeight(candidate) >= int(kCellHeight))
            ttf = candidate;
        else if (candidate)
            TTF_CloseFont(candidate);
    }
    if (!ttf) {
        std::fprintf(stderr, "SDL2_ttf cannot open %s\n", match.file.c_str());
        return 1;
    }

    std::vector<double> ours, theirs;
    int ourHeight = 0, theirHeight = 0;
    for (int round = 0; round < rounds; ++round) {
        // The two sides take turns within a round, so a slow spell of the machine tends to touch
        // both. Allocating, clearing and freeing the pixels falls inside the measured time.
        ours.push_back(Time([&] {
            Size size;
            // The measured height feeds the layout box, the buffer and the drawing area, so this
            // call has to come first.
            font->Measure(size, text, kWidth, 0, -1);
            IntRect rect;
            uint32_t flags = 0;
            font->Layout(rect, flags, text, 0, -1, { 0, 0, float(kWidth), size.height }, 0, 0);
            std::vector<uint32_t> pixels(size_t(kWidth) * size_t(size.height));
            BitmapInfo target;
            target.pixels = reinterpret_cast<uint8_t*>(pixels.data());
            target.width = kWidth;
            target.height = size.height;
            // The pitch counts bytes, not pixels: 400 * 4 = 1600 per row.
            target.pitch = kWidth * 4;
            target.format = kPixelFormatARGB8888;
            font->Draw(target, text, 0, -1, rect, flags, { 0, 0, kWidth, int32_t(size.height) });
            ourHeight = int(size.height);
        }));
        theirs.push_back(Time([&] {
            SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(ttf, utf8.c_str(), { 0, 0, 0, 255 }, kWidth);
            // A failed render shows up as a height of 0 in the report; SDL_FreeSurface accepts
            // null.
            theirHeight = surface ? surface->h : 0;
            SDL_FreeSurface(surface);
        }));
    }
    // Fonts must be closed before TTF_Quit shuts the library down.
    TTF_CloseFont(ttf);
    TTF_Quit();

    double ourMedian = Median(ours), theirMedian = Median(theirs);
    double ratio = ourMedian / theirMedian;
    std::printf("font %s, line height %u, %d words in %d pixels, %d rounds\n", match.file.c_str(), kCellHeight, kWords,
        kWidth, rounds);
    std::printf("ours:     %9.1f us per text (%d pixels high)\n", ourMedian, ourHeight);
    std::printf("SDL2_ttf: %9.1f us per text (%d pixels high)\n", theirMedian, theirHeight);
    std::printf("ratio ours / SDL2_ttf: %.2f (goal %.1f or less)\n", ratio, kGoal);
    // Exit status 0 means the goal was met, 2 that it was missed, and 1 that the setup failed.
    return ratio <= kGoal ? 0 : 2;
}
