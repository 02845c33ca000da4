#pragma once

#include "core/String.h"

#include <cstdint>
#include <string>

namespace KOLVO {

// Where a face lives: the font file and the face's index inside it, and
// whether the face must be emboldened to look bold.
struct FontFileMatch {
    std::string file;
    int index { 0 };
    bool embolden { false };
};

// Finds the installed face that best fits a face name (at most 31
// characters are used, as the original's font records held), weight and
// slant; the character set (the text encoding's) picks the script of the
// match. An empty name asks for the default proportional sans-serif face.
// Metric-compatible families stand in for the Windows core fonts when the
// configuration aliases them. False when nothing matches.
bool MatchFontFile(const String& faceName, bool bold, bool italic, uint32_t characterSet, FontFileMatch& out);

// The language that a Windows character set stands for ("" for none).
const char* CharacterSetLanguage(uint32_t characterSet);

} // namespace KOLVO
