/*
 * Matches the text before the first star at the start of the name, then looks for each later piece
 * from where the previous match ended. Taking the earliest match leaves the most text for the
 * pieces after it, so no backtracking is needed.
 */
#include "storage/MatchPattern.h"

namespace KOLVO {

namespace {

// Where part occurs in name at or after from, ignoring A-Z case.
uint32_t FindNoCase(const String& name, const String& part, uint32_t from)
{
    uint32_t n = name.Length(), m = part.Length();
    if (m > n)
        return String::npos;
    for (uint32_t at = from; at + m <= n; ++at) {
        uint32_t i = 0;
        while (i < m && FoldAscii(name[at + i]) == FoldAscii(part[i]))
            ++i;
        if (i == m)
            return at;
    }
    return String::npos;
}

} // namespace

bool MatchPattern(const String& name, const String& pattern)
{
    uint32_t star = pattern.Find(u'*');
    if (star == String::npos)
        return name.EqualsNoCase(pattern);
    String head = pattern.Substring(0, star);
    if (!name.StartsWithNoCase(head))
        return false;
    uint32_t at = head.Length();
    uint32_t start = star + 1;
    // With "save*.dat" and "Save01.DAT" the search starts at 4, finds ".dat" at 6 and ends at 10.
    // A trailing star makes start equal the length, giving an empty piece that is skipped.
    while (start <= pattern.Length()) {
        uint32_t next = pattern.Find(u'*', start);
        uint32_t end = next == String::npos ? pattern.Length() : next;
        String part = pattern.Substring(start, end - start);
        if (!part.IsEmpty()) {
            uint32_t found = FindNoCase(name, part, at);
            if (found == String::npos)
                return false;
            at = found + part.Length();
        }
        if (next == String::npos)
            break;
        start = next + 1;
    }
    return true;
}

} // namespace KOLVO
