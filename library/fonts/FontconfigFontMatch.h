#pragma once

#include "core/String.h"

#include <cstdint>
#include <string>

namespace KOLVO {

// Where a face lives: the font file and the face's index inside it, and
// how its outlines must be changed to show a style the face lacks: slanted
// by a matrix (x' = xx x + xy y, y' = yx x + yy y, y up) for italic,
// emboldened for bold.
struct FontFileMatch {
    std::string file;
    int index { 0 };
    bool embolden { false };
    bool transformed { false };
    double xx { 1 }, xy { 0 }, yx { 0 }, yy { 1 };
};

// The slant of a made italic, as fontconfig's own synthetic rule gives it.
constexpr double kSyntheticItalicShear = 0.2;

// Finds the installed face that best fits a face name (at most 31
// characters are used, as the original's font records held), weight and
// slant; the character set (the text encoding's) picks the script of the
// match. An empty name asks for the default proportional sans-serif face.
// Metric-compatible families stand in for the Windows core fonts when the
// configuration aliases them. A style the matched face lacks is made from
// it, as the system's text drawing did: when the configuration does not
// say how (its synthetic rules are not loaded), an upright face asked for
// italic is slanted and a light one asked for bold is emboldened. False
// when nothing matches.
bool MatchFontFile(const String& faceName, bool bold, bool italic, uint32_t characterSet, FontFileMatch& out);

// Finds the installed face that best fits a fontconfig name such as
// "DejaVu Sans,sans-serif:weight=80", as it is; false when nothing matches.
bool MatchFontName(const std::string& name, FontFileMatch& out);

// Reads the font configuration again (FONTCONFIG_FILE and the fonts it
// names), for a process that changes it after its first match.
void ReloadFontConfiguration();

// The language that a Windows character set stands for ("" for none).
const char* CharacterSetLanguage(uint32_t characterSet);

} // namespace KOLVO
