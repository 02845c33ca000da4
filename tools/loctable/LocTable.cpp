/*
 * Turns the bytes of a table into a Table and back, keeping the leftovers at the end so that the
 * same bytes can be written again. ReadTable cuts the bytes at their zeros into a version and
 * pairs and puts the rest in tail or truncated; WriteTable joins them in the same order. SameKey
 * decides which later pairs are marked shadowed.
 */
#include "LocTable.h"

#include "storage/TextLocale.h"

namespace KOLVO::Loc {

namespace {

char Fold(char c)
{
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

} // namespace

uint32_t VersionOf(const std::string& text)
{
    // The version string ends at the first zero byte, so it holds none.
    return TextLocale::VersionOf(text.c_str());
}

bool SameKey(const std::string& a, const std::string& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

bool ReadTable(const std::string& bytes, Table& table, std::string& problem)
{
    table = Table();
    if (bytes.empty()) {
        table.empty = true;
        table.version.clear();
        return true;
    }
    // The reader's two zero bytes after the data.
    std::string data = bytes + std::string(2, '\0');
    const size_t size = bytes.size();
    auto next = [&](size_t from) { return data.find('\0', from); };
    size_t versionEnd = next(0);
    table.version = data.substr(0, versionEnd);
    uint32_t version = VersionOf(table.version);
    if (version != 1 && version != 2) {
        problem = "its version is not 1 or 2, so the player reads nothing of it";
        return false;
    }
    size_t at = versionEnd + 1;
    // A pair is read while at least four bytes are left. Thanks to the two added zeros both
    // searches find an end, at size + 1 at the latest.
    while (at + 3 < size) {
        size_t keyEnd = next(at);
        size_t textEnd = next(keyEnd + 1);
        Entry entry { data.substr(at, keyEnd - at), data.substr(keyEnd + 1, textEnd - keyEnd - 1), false };
        for (const Entry& earlier : table.entries)
            entry.shadowed = entry.shadowed || (!earlier.shadowed && SameKey(earlier.key, entry.key));
        table.entries.push_back(std::move(entry));
        at = textEnd + 1;
    }
    // The six bytes "2", zero, "Keys" end the key at 6 and its empty text at 7, so at is 8 and
    // truncated becomes 2.
    if (at <= size)
        table.tail = bytes.substr(at);
    else
        table.truncated = unsigned(at - size);
    return true;
}

std::string WriteTable(const Table& table)
{
    if (table.empty)
        return std::string();
    std::string bytes = table.version + '\0';
    for (const Entry& entry : table.entries)
        bytes += entry.key + '\0' + entry.text + '\0';
    bytes += table.tail;
    // The loop above wrote every closing zero, so the ones the file lacked are cut off again; the
    // min keeps the size from wrapping below zero.
    bytes.resize(bytes.size() - std::min<size_t>(table.truncated, bytes.size()));
    return bytes;
}

} // namespace KOLVO::Loc
