/*
 * Parses value text into a tree of fragments and writes such a tree back as text. GatherList
 * splits a list at its commas, ReadFragment scans one entry, and an opening bracket leads through
 * OpenChildren and ParseList into the same steps one depth further down. These methods share one
 * read position, which moves only forward. Text stays a range of the source until an escape or an
 * inner block comment makes a copy necessary. Writing walks the tree in the same order and adds
 * the quotes and escapes that the parser needs to read the text back.
 */
#include "script/Fragment.h"

#include <vector>

namespace KOLVO {

namespace {

// The white space of values: the ASCII spaces and the other characters
// that the character tables class as spaces.
bool IsValueSpace(char16_t c)
{
    if (c <= 0x20)
        return c == 0x20 || (c >= 0x09 && c <= 0x0D);
    // No space lies between 0x21 and 0x84, so ordinary ASCII text is settled here.
    if (c < 0x85)
        return false;
    return c == 0x85 || c == 0xA0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029
        || c == 0x202F || c == 0x205F || c == 0x3000;
}

// One parse of one range of a value. It holds the text by reference and points at its units, so
// the text must outlive the parser and stay unchanged; the caller has checked that start + length
// lies inside it.
class ValueParser {
public:
    ValueParser(const String& text, uint32_t start, uint32_t length)
        : m_value(text)
        , m_units(text.Text())
        , m_pos(start)
        , m_end(start + length)
    {
    }

    bool Parse(BasicArray<Fragment>& out) { return ParseList(out, 0); }

private:
    // What ended a fragment. ReadFragment leaves the position on the ending character, and
    // GatherList steps over it.
    enum class Stop { End, Comma, Close, Comment };

    // The fragment being read; its text is a window on the value until an
    // escape or a comment forces a copy.
    struct Builder {
        // Stays false for an entry without text of its own, such as "(a)", whose text is then
        // empty while its children are kept.
        bool started { false };
        bool quoted { false };
        bool inQuotes { false };
        bool closedQuote { false };
        bool afterChildren { false };
        bool owned { false };
        uint32_t start { 0 };
        // End of the text without its trailing blanks: a position in the value while the text is a
        // window, replaced by significantLength once the text is copied.
        uint32_t significantEnd { 0 };
        String buffer;
        uint32_t significantLength { 0 };
        BasicArray<Fragment> children;
    };

    void Begin(Builder& b)
    {
        b.started = true;
        b.start = m_pos;
        b.significantEnd = m_pos;
    }

    // Switches to a text of its own holding everything read so far, blanks
    // included.
    void Own(Builder& b)
    {
        if (b.owned)
            return;
        b.owned = true;
        b.buffer.Assign(m_value, b.start, m_pos - b.start);
        b.significantLength = b.significantEnd - b.start;
    }

    // Takes a unit that counts as text and moves the significant end past it, which also secures
    // any blanks before it.
    void Content(Builder& b, char16_t unit)
    {
        if (b.owned) {
            b.buffer.Append(unit);
            b.significantLength = b.buffer.Length();
        } else {
            b.significantEnd = m_pos + 1;
        }
    }

    // The significant end stays where it is, so a blank survives only if content follows. A window
    // needs no action because the blank already lies within its range.
    void Blank(Builder& b, char16_t unit)
    {
        if (b.owned)
            b.buffer.Append(unit);
    }

    // Decodes the escape at the current position, inside or outside quotes. An unknown letter or a
    // backslash at the end of the range fails the whole parse.
    bool Escape(Builder& b)
    {
        if (m_pos + 1 >= m_end)
            return false;
        char16_t decoded;
        switch (m_units[m_pos + 1]) {
        case u'"':
            decoded = u'"';
            break;
        case u'n':
        case u'N':
            decoded = u'\n';
            break;
        case u't':
        case u'T':
            decoded = u'\t';
            break;
        case u'\\':
            decoded = u'\\';
            break;
        default:
            return false;
        }
        Own(b);
        b.buffer.Append(decoded);
        // A decoded character counts as content even if it is a space, so an unquoted a\n keeps
        // its line feed at the end.
        b.significantLength = b.buffer.Length();
        m_pos += 2;
        return true;
    }

    // Skips a block comment starting at the current position.
    bool SkipBlockComment()
    {
        for (uint32_t at = m_pos + 2; at + 1 < m_end; ++at) {
            if (m_units[at] == u'*' && m_units[at + 1] == u'/') {
                m_pos = at + 2;
                return true;
            }
        }
        return false;
    }

    // Builds the fragment and moves the children out of the builder, which must not be used for
    // another fragment afterwards.
    Fragment Finish(Builder& b, bool keepTrailingBlanks)
    {
        Fragment fragment;
        if (b.started) {
            if (b.owned) {
                if (!keepTrailingBlanks)
                    b.buffer.Resize(b.significantLength);
                fragment.SetText(SubString(b.buffer), b.quoted);
            } else {
                uint32_t end = keepTrailingBlanks ? m_pos : b.significantEnd;
                fragment.SetText(SubString(m_value, b.start, end - b.start), b.quoted);
            }
        }
        fragment.Children() = std::move(b.children);
        return fragment;
    }

    // Reads one fragment up to what ends it.
    bool ReadFragment(Builder& b, uint32_t depth, Stop& stop)
    {
        while (m_pos < m_end) {
            char16_t c = m_units[m_pos];
            // Inside quotes commas, brackets, blanks and comment marks are plain content; only a
            // quote or a backslash is special.
            if (b.inQuotes) {
                if (c == u'"') {
                    b.inQuotes = false;
                    b.closedQuote = true;
                    ++m_pos;
                } else if (c == u'\\') {
                    if (!Escape(b))
                        return false;
                } else {
                    Content(b, c);
                    ++m_pos;
                }
                continue;
            }
            // After a closing quote or a child list the text is complete. Blanks are skipped, and
            // a child list may follow a quote but not another child list; any other character
            // fails the parse.
            if (b.closedQuote || b.afterChildren) {
                if (IsValueSpace(c)) {
                    ++m_pos;
                } else if (c == u',') {
                    stop = Stop::Comma;
                    return true;
                } else if (c == u')') {
                    stop = Stop::Close;
                    return true;
                } else if (c == u'(' && !b.afterChildren) {
                    if (!OpenChildren(b, depth))
                        return false;
                } else {
                    return false;
                }
                continue;
            }
            switch (c) {
            case u'"':
                // A quote can only open a fragment: a"b" fails, while a\"b holds a literal quote.
                if (b.started)
                    return false;
                ++m_pos;
                // Begins after the position has passed the quote, so the window excludes it.
                Begin(b);
                b.quoted = true;
                b.inQuotes = true;
                continue;
            case u'\\':
                if (!b.started)
                    Begin(b);
                if (!Escape(b))
                    return false;
                continue;
            case u',':
                stop = Stop::Comma;
                return true;
            case u')':
                stop = Stop::Close;
                return true;
            case u'(':
                if (!OpenChildren(b, depth))
                    return false;
                continue;
            case u'/':
                if (m_pos + 1 < m_end && m_units[m_pos + 1] == u'/') {
                    stop = Stop::Comment;
                    return true;
                }
                if (m_pos + 1 < m_end && m_units[m_pos + 1] == u'*') {
                    // Before the text has started the comment is simply skipped, since the window
                    // will begin behind it. Later the comment would lie inside the window, so the
                    // text is copied first.
                    if (b.started)
                        Own(b);
                    if (!SkipBlockComment())
                        return false;
                    continue;
                }
                break;
            default:
                break;
            }
            if (IsValueSpace(c)) {
                if (b.started)
                    Blank(b, c);
            } else {
                if (!b.started)
                    Begin(b);
                Content(b, c);
            }
            ++m_pos;
        }
        if (b.inQuotes)
            return false;
        stop = Stop::End;
        return true;
    }

    bool OpenChildren(Builder& b, uint32_t depth)
    {
        // Bounds the recursion, and with it the index into ParseList's buffers.
        if (depth + 1 >= kMaxFragmentDepth)
            return false;
        // The text so far is the fragment's text, without trailing blanks.
        if (b.owned)
            b.buffer.Resize(b.significantLength);
        ++m_pos;
        if (!ParseList(b.children, depth + 1))
            return false;
        b.afterChildren = true;
        return true;
    }

    // Reads fragments into out; at depth above 0 up to and past the matching ')'.
    // The list is gathered in a buffer kept per depth and then moved into
    // an array of its exact size.
    bool ParseList(BasicArray<Fragment>& out, uint32_t depth)
    {
        // Sized once for every depth, so that the reference below survives
        // the deeper calls.
        static thread_local std::vector<std::vector<Fragment>> buffers(kMaxFragmentDepth + 1);
        std::vector<Fragment>& list = buffers[depth];
        // Sibling lists at the same depth use this buffer in turn. Clearing keeps its capacity,
        // and out receives nothing when gathering fails.
        list.clear();
        bool ok = GatherList(list, depth);
        if (ok) {
            out.reserve(out.size() + list.size());
            for (Fragment& fragment : list)
                out.push_back(std::move(fragment));
        }
        list.clear();
        return ok;
    }

    bool GatherList(std::vector<Fragment>& out, uint32_t depth)
    {
        for (;;) {
            Builder b;
            Stop stop;
            if (!ReadFragment(b, depth, stop))
                return false;
            switch (stop) {
            case Stop::Comma:
                out.push_back(Finish(b, false));
                ++m_pos;
                break;
            case Stop::Close:
                // A closing bracket without an opening one.
                if (depth == 0)
                    return false;
                // Added even when empty, so "a()" has one empty child and "a(b,)" has two
                // children.
                out.push_back(Finish(b, false));
                ++m_pos;
                return true;
            case Stop::Comment:
            case Stop::End: {
                // The value ended, or a "//" cut it off, before the bracket was closed.
                if (depth > 0)
                    return false;
                bool comment = stop == Stop::Comment;
                // Blanks before a "//" belong to unquoted text: "a  // note" gives "a" with both
                // blanks, while "a  " alone gives "a".
                Fragment last = Finish(b, comment && b.started && !b.closedQuote && !b.afterChildren);
                // A blank value gives no fragments, but after a comma an empty last one counts:
                // "a," gives two. An empty pair of quotes counts as well.
                if (!last.IsEmpty() || last.HasChildren() || last.IsQuoted() || !out.empty())
                    out.push_back(std::move(last));
                // Everything behind a "//" is dropped, including later lines.
                m_pos = m_end;
                return true;
            }
            }
        }
    }

    const String& m_value;
    const char16_t* m_units;
    uint32_t m_pos;
    uint32_t m_end;
};

// Writes one text so that the parser reads it as a single fragment. Quotes are added where bare
// text would lose blanks at its edges or be split; escapes are written with or without quotes, as
// the parser accepts both.
void WriteText(const SubString& text, bool quoted, String& out)
{
    std::u16string_view view = text.View();
    bool quote = quoted;
    if (!quote && !view.empty())
        quote = IsValueSpace(view.front()) || IsValueSpace(view.back());
    if (!quote) {
        // A "//" or "/*" left bare would read back as a comment.
        for (size_t i = 0; i < view.size() && !quote; ++i) {
            char16_t c = view[i];
            quote = c == u'(' || c == u')' || c == u','
                || (c == u'/' && i + 1 < view.size() && (view[i + 1] == u'/' || view[i + 1] == u'*'));
        }
    }
    if (quote)
        out.Append(u'"');
    // Start of the units not yet written. Unchanged stretches are appended whole, just before each
    // replacement and once at the end.
    size_t run = 0;
    auto flush = [&](size_t at) {
        if (at > run)
            out.Append(view.data() + run, uint32_t(at - run));
    };
    for (size_t i = 0; i < view.size(); ++i) {
        const char16_t* replacement = nullptr;
        switch (view[i]) {
        case u'\t':
            replacement = u"\\t";
            break;
        case u'\n':
            replacement = u"\\n";
            break;
        case u'\r':
            // Line ends become line feeds: in CR LF the CR is dropped and the LF writes the
            // escape, so the pair gives one \n, as a lone CR does.
            replacement = (i + 1 < view.size() && view[i + 1] == u'\n') ? u"" : u"\\n";
            break;
        case u'"':
            replacement = u"\\\"";
            break;
        case u'\\':
            replacement = u"\\\\";
            break;
        default:
            continue;
        }
        flush(i);
        out.Append(replacement);
        run = i + 1;
    }
    flush(view.size());
    if (quote)
        out.Append(u'"');
}

void WriteList(const BasicArray<Fragment>& fragments, String& out)
{
    bool first = true;
    for (const Fragment& fragment : fragments) {
        if (!first)
            out.Append(u',');
        first = false;
        WriteText(fragment.Text(), fragment.IsQuoted(), out);
        if (fragment.HasChildren()) {
            out.Append(u'(');
            WriteList(fragment.Children(), out);
            out.Append(u')');
        }
    }
}

} // namespace

// Takes over the parsed fragment only if the text holds exactly one; on an error, an empty list or
// several fragments the object keeps its default state.
Fragment::Fragment(const String& text)
{
    BasicArray<Fragment> parsed;
    if (ParseFragments(text, parsed) && parsed.size() == 1)
        *this = std::move(parsed.front());
}

// Takes the text without parsing it, so "a,b" stays one fragment with a comma in it.
Fragment Fragment::FromText(const SubString& text)
{
    Fragment fragment;
    fragment.SetText(text);
    return fragment;
}

void Fragment::SetText(const SubString& text, bool quoted)
{
    m_text = text;
    m_quoted = quoted;
    // Quoted and empty texts carry 0 instead of a keyword hash. The hash must be set along with
    // the text and the quoted flag, since comparison relies on all three.
    m_hash = (quoted || text.IsEmpty()) ? 0 : KeywordHash(text.View());
}

// Quoting counts, so a and "a" differ. The cheap flag and hash tests come before the text and the
// recursive comparison of the children.
bool Fragment::operator==(const Fragment& other) const
{
    return m_quoted == other.m_quoted && m_hash == other.m_hash && m_text.View() == other.m_text.View()
        && m_children == other.m_children;
}

bool ParseFragments(const String& text, BasicArray<Fragment>& out)
{
    return ParseFragments(text, 0, text.Length(), out);
}

bool ParseFragments(const String& text, uint32_t start, uint32_t length, BasicArray<Fragment>& out)
{
    out.clear();
    // Compares by subtraction because start + length could wrap: with 5 units, start 2 and length
    // 0xFFFFFFFF the sum would be 1, but the length exceeds 3 and is refused. The output is
    // already empty by then.
    if (start > text.Length() || length > text.Length() - start)
        return false;
    ValueParser parser(text, start, length);
    if (!parser.Parse(out)) {
        out.clear();
        return false;
    }
    return true;
}

// Replaces the contents of out. Entries are joined by bare commas, and child lists follow their
// text in brackets.
void WriteFragments(const BasicArray<Fragment>& fragments, String& out)
{
    out.Clear();
    WriteList(fragments, out);
}

} // namespace KOLVO
