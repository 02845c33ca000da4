#pragma once

#include "core/String.h"

namespace KOLVO {

// One title of the user's library: where it is and what it is called.
struct LibraryTitle {
    enum class Source {
        // Played with the player before.
        Played,
        // Added with player --add.
        Added,
        // Found on a mounted disc.
        Mounted,
    };
    // The absolute native path the title was named by: its folder, start
    // script, mounted disc or disc image.
    String location;
    // The start script's "ProductName".
    String name;
    // The language folders, blank-separated ("DA EN").
    String languages;
    Source source { Source::Played };
};

} // namespace KOLVO
