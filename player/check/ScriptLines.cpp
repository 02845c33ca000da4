/*
 * Indexes a script's text by line, so that a message can point at a section or key. The
 * constructor makes one pass, cutting lines, dropping comments and recording headers and keys in
 * file order; the two lookups then scan that list from the front, ignoring case, and give 0 when
 * nothing matches.
 */
#include "check/ScriptLines.h"

namespace KOLVO {

namespace {

bool IsBlank(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\v' || c == u'\f';
}

String Trim(const String& text)
{
    uint32_t start = 0, end = text.Length();
    while (start < end && IsBlank(text[start]))
        ++start;
    while (end > start && IsBlank(text[end - 1]))
        --end;
    return text.Substring(start, end - start);
}

bool StartsComment(const String& text)
{
    return text.StartsWith(String(u";")) || text.StartsWith(String(u"//"));
}

} // namespace

ScriptLines::ScriptLines(const String& text)
{
    String section;
    bool inComment = false;
    uint32_t line = 0;
    uint32_t start = 0;
    uint32_t length = text.Length();
    while (start <= length) {
        uint32_t end = start;
        while (end < length && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        ++line;
        String content = Trim(text.Substring(start, end - start));
        // CR LF counts as one line end; a CR or LF alone ends a line too.
        if (end < length && text[end] == u'\r' && end + 1 < length && text[end + 1] == u'\n')
            ++end;
        start = end + 1;

        if (inComment) {
            uint32_t close = content.Find(String(u"*/"));
            if (close == String::npos)
                continue;
            inComment = false;
            content = Trim(content.Substring(close + 2));
        }
        if (content.StartsWith(String(u"/*"))) {
            // Searched from 2, so that the star of the opening mark cannot also serve the closing
            // one.
            uint32_t close = content.Find(String(u"*/"), 2);
            if (close == String::npos) {
                inComment = true;
                continue;
            }
            content = Trim(content.Substring(close + 2));
        }
        if (content.IsEmpty() || StartsComment(content))
            continue;
        if (content[0] == u'[') {
            // "[App]" has its bracket at 4, so Substring(1, 3) gives "App". A header that is not
            // closed is dropped, and the section before it goes on.
            uint32_t close = content.Find(u']');
            if (close != String::npos) {
                section = Trim(content.Substring(1, close - 1));
                m_entries.push_back({ section, String(), line });
            }
            continue;
        }
        uint32_t equals = content.Find(u'=');
        String key = Trim(equals == String::npos ? content : content.Substring(0, equals));
        // An empty key marks a header, so a line such as "= 5" must not be stored.
        if (!key.IsEmpty())
            m_entries.push_back({ section, key, line });
    }
}

uint32_t ScriptLines::SectionLine(const String& section) const
{
    for (const Entry& entry : m_entries)
        if (entry.key.IsEmpty() && entry.section.EqualsNoCase(section))
            return entry.line;
    return 0;
}

uint32_t ScriptLines::KeyLine(const String& section, const String& key, uint32_t occurrence) const
{
    for (const Entry& entry : m_entries) {
        if (entry.key.IsEmpty() || !entry.section.EqualsNoCase(section) || !entry.key.EqualsNoCase(key))
            continue;
        if (occurrence == 0)
            return entry.line;
        // Occurrence 1 passes over the first match here and returns the second.
        --occurrence;
    }
    return 0;
}

} // namespace KOLVO
