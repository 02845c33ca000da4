#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace KOLVO::Loc {

// One key and its text as the bytes of a table hold them.
struct Entry {
    std::string key;
    std::string text;
    // An earlier key of the same name (A-Z folded) hides it from the player;
    // it is kept so that the table's bytes come back whole.
    bool shadowed { false };
};

// A ".loc" table as bytes: the version string, the pairs in file order and
// what the player's reader passes over at the end. Writing it gives back
// exactly the bytes it was read from. A plain value.
struct Table {
    // The file has no bytes at all, which the player reads as no texts.
    bool empty { false };
    // The first string, read as a number with automatic base ("2", "0x2").
    std::string version { "2" };
    std::vector<Entry> entries;
    // Bytes after the last pair, fewer than a pair needs, never read.
    std::string tail;
    // How many zero bytes the file lacks at its end (1 or 2): the reader
    // pads the file with two, which end a last string left open.
    unsigned truncated { 0 };
};

// The version's number as the player reads it; 0 for none it reads.
uint32_t VersionOf(const std::string& text);

// Reads the bytes as the player does; false (and why) for a version the
// player does not read.
bool ReadTable(const std::string& bytes, Table& table, std::string& problem);
std::string WriteTable(const Table& table);

// Whether two keys name the same text for the player (A-Z folded).
bool SameKey(const std::string& a, const std::string& b);

} // namespace KOLVO::Loc
