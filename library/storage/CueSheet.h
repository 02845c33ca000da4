#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KOLVO {

// What a cue sheet says about a disc: the files that hold its tracks and,
// for each track, its kind and where its indexes lie in its file. Positions
// are in sectors ("frames", 75 to a second) of the track's own size,
// counted from the start of its file. A plain value.
struct CueSheet {
    enum class Mode {
        Audio,
        // 2048 bytes of user data a sector (MODE1/2048, MODE2/2048).
        Mode1Cooked,
        Mode2Cooked,
        // Whole 2352-byte sectors with sync and header.
        Mode1Raw,
        Mode2Raw,
        // Mode 2 sectors without sync and header: 2336 bytes.
        Mode2Headerless,
        // Tracks this player never reads data from (CD+G, form 2, CD-i).
        Other,
    };

    struct File {
        // The name as the sheet writes it (quotes removed).
        std::string name;
        // The bytes are the sectors themselves ("BINARY"), not a sound file.
        bool binary { false };
        size_t line { 0 };
    };

    struct Track {
        unsigned number { 0 };
        Mode mode { Mode::Audio };
        uint32_t sectorSize { 0 };
        size_t file { 0 };
        // Silence the disc has before INDEX 01 and after the track that
        // the file does not hold (PREGAP, POSTGAP).
        uint32_t pregap { 0 };
        uint32_t postgap { 0 };
        // INDEX 00 when given, else INDEX 01: where the track begins in its
        // file.
        uint32_t begin { 0 };
        // INDEX 01: where its data begins.
        uint32_t start { 0 };
        size_t line { 0 };
    };

    std::vector<File> files;
    std::vector<Track> tracks;
};

// Largest sheet read: a sheet of 99 tracks with every text of CD-TEXT is a
// few tens of kilobytes.
constexpr size_t kMaxCueSheetBytes = 256 * 1024;

// A word of a sheet as a message shows it: quoted, cut short, with "?" for
// bytes that would break the message's line.
std::string QuotedCueWord(std::string_view word);

// Parses a sheet's text. Every field is checked: commands and track modes
// must be known, numbers in range, tracks and indexes in order, every track
// with an INDEX 01 and every file with a track. False when the text is not
// a well-formed sheet, with what is wrong in problem as words that follow "the
// sheet" ("is wrong at line 3: ...", "names no track").
bool ParseCueSheet(std::string_view text, CueSheet& sheet, std::string& problem);

} // namespace KOLVO
