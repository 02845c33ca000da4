#pragma once

#include <string>

namespace KOLVO::Loc {

constexpr int kSuccess = 0;
constexpr int kFailure = 1;
constexpr int kUsage = 2;

// Prints the table as text on standard output; codePage 0 takes the one of
// the language the table's folder is named after, else the default.
int Dump(const std::string& table, uint32_t codePage);
// Writes the table from the text, only when the whole text is good.
int Make(const std::string& text, const std::string& table, const std::string& version);
// Lists the keys each table has and the other lacks: 0 when there are
// none, 1 when there are, 2 when a table cannot be read.
int Diff(const std::string& first, const std::string& second);

} // namespace KOLVO::Loc
