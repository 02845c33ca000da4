#pragma once

#include "LocTable.h"

#include <cstdint>
#include <string>

namespace KOLVO::Loc {

// The text form of a table: UTF-8, a line per key, a tab, then the text,
// with \t, \n, \r, \\, \# and \xNN (one raw byte) as escapes. Directives
// keep what a round trip needs besides the pairs:
//   #version TEXT     the version string as written (first, before the pairs)
//   #codepage N       the code page a version-1 table's 8-bit texts are in
//   #empty            the table file has no bytes at all (stands alone)
//   #shadowed K<tab>T a pair an earlier key hides from the player
//   #tail BYTES       bytes after the last pair, too few for the player to read
//   #truncated N      the file lacks its last N zero bytes (1 or 2)
// "#" alone or "# " starts a comment line; blank lines are passed over.

// The code page used for a version-1 table when nothing says otherwise.
constexpr uint32_t kDefaultCodePage = 1252;

// The text form of a table; version-1 texts are decoded with the code page
// where that gives them back byte for byte, and escaped byte by byte where
// it does not.
std::string DumpText(const Table& table, uint32_t codePage);

// A key as the text form writes it (escaped, "#" first escaped too).
std::string EscapeKey(const std::string& key);

// Reads the text form. "version" (empty: as the text says, else 2) replaces
// the text's own version. False for bad input, with the line (from 1; 0 when
// no line is concerned) and what is wrong with it.
bool MakeTable(const std::string& text, const std::string& version, Table& table, unsigned& line, std::string& problem);

// Whether the code page is one a title's language can select.
bool KnownCodePage(uint32_t codePage);

} // namespace KOLVO::Loc
