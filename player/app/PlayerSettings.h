#pragma once

#include "app/RunSettings.h"

namespace KOLVO {

class Config;

// The window choices the user makes while a title plays (Alt+Enter, the
// scale hotkeys): the window's whole-number scale and whether it is full
// screen. The window sets them; the title's end writes them. One per
// process, on the main thread.
struct WindowChoices {
    // 0 while none was made.
    int scale { 0 };
    // -1 while none was made, else 0 windowed, 1 full screen.
    int fullscreen { -1 };

    bool Changed() const { return scale > 0 || fullscreen >= 0; }
    static WindowChoices& Current();
};

// The player's own settings for one title live in "Player.ini" beside its
// "UserData.ini", in the unnamed section: "Scale" (1 to 16), "FullScreen"
// (yes or no), "Filter" (nearest or linear) and "IntegerScale" (yes or no).
constexpr const char16_t* kPlayerSettingsName = u"Player.ini";

// Takes what the file holds into the run settings wherever the command
// line chose nothing; values the player does not know are passed over.
void ApplyPlayerSettings(const Config& file, RunSettings& run);

// Writes the choices made into the file's keys, keeping the others.
void StoreWindowChoices(const WindowChoices& choices, Config& file);

} // namespace KOLVO
