#pragma once

#include <cstdint>
#include <string>

namespace KOLVO {

// How this process runs, from the player's command line. The runtime reads it
// where the original would have asked the system (display, clock, input).
struct RunSettings {
    // SDL's offscreen video and dummy audio drivers: nothing is shown.
    bool headless { false };
    // The clock advances exactly 10 ms per frame and the loop never waits.
    bool fixedClock { false };
    // End after this many frames, as a closed window would (0: no limit).
    uint64_t frames { 0 };
    // Timed input to replay (a line per event), empty for none.
    std::string inputFile;
    // The last frame as PNG; one PNG per changed frame into a folder.
    std::string screenshotFile;
    std::string screenshotsFolder;
    // A WAV file the mixed sound also goes to, empty for none.
    std::string audioOutFile;
    // -1 keeps the title's choice, 0 forces a window, 1 full screen.
    int fullscreen { -1 };
    // Initial window scale (0: the display chooses).
    int scale { 0 };
    // How the picture is scaled into the window: -1 unset (nearest), 0
    // nearest, 1 linear.
    int filter { -1 };
    // Whole-number scales only, letterboxed: -1 unset (with the nearest
    // filter), 0 off, 1 on.
    int integerScale { -1 };
    // Stands in for the title's disc.
    std::string discFolder;
    // Check the title without running it.
    bool check { false };

    bool LinearFilter() const { return filter == 1; }
    bool WholeScales() const { return integerScale == -1 ? !LinearFilter() : integerScale == 1; }

    static RunSettings& Current();
};

// The largest whole window scale the player opens, asked for or chosen.
constexpr int kLargestScale = 16;

// The length of one frame tick in milliseconds.
constexpr uint32_t kFrameMilliseconds = 10;

} // namespace KOLVO
