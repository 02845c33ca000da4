/*
 * Converts a table to an editable text and back, one line for each pair with a tab between key and
 * text, and lines starting with "#" for the rest. DumpText escapes what would break a line or is
 * not readable text. MakeTable runs a Reader over the lines: Directive takes the header and ending
 * lines, Settle fixes the version before the first pair, and ReadEntry turns a line into bytes
 * through Unescape and the code page. At the end CheckKeys and CheckBytes refuse a table that
 * would not read back as written.
 */
#include "LocText.h"

#include "core/String.h"
#include "core/TextEncoding.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <vector>

namespace KOLVO::Loc {

namespace {

const uint32_t kCodePages[] = { 874, 932, 936, 949, 950, 1250, 1251, 1252, 1253, 1254, 1255, 1256, 1257, 1258, 1361 };

// Two digits are written even for small values, as "\x0A", because Unescape takes exactly two; a
// digit that follows in the text is then not drawn into the escape.
std::string Hex(unsigned char byte)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "\\x%02X", byte);
    return buffer;
}

// The characters written as a backslash and a letter, for both directions.
struct NamedEscape {
    char byte;
    char letter;
};
// A bare tab would split key from text, a bare line feed would end the line, and a carriage return
// at the end of a line is dropped on reading, so these must be escaped along with the backslash
// itself.
constexpr NamedEscape kNamedEscapes[] = { { '\\', '\\' }, { '\t', 't' }, { '\n', 'n' }, { '\r', 'r' } };

// One ASCII byte as the text form writes it; controls and bytes above 127
// are raw bytes.
std::string EscapeByte(unsigned char byte)
{
    // The names are tried first, since tab, line feed and carriage return would otherwise match
    // the control range below and come out as \xNN.
    for (const NamedEscape& named : kNamedEscapes)
        if (byte == static_cast<unsigned char>(named.byte))
            return std::string { '\\', named.letter };
    if (byte < 0x20 || byte >= 0x7F)
        return Hex(byte);
    return std::string(1, char(byte));
}

std::string EscapeBytes(const std::string& bytes)
{
    std::string out;
    for (char c : bytes)
        out += EscapeByte(static_cast<unsigned char>(c));
    return out;
}

// The length of the well-formed UTF-8 sequence at the byte, 0 for none:
// no overlong forms, no surrogates, nothing past U+10FFFF.
size_t Utf8Length(const std::string& text, size_t at)
{
    // Past the end this gives 0, which is below 0x80 and so can't pass for a continuation byte.
    auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
    unsigned c = byte(at);
    if (c < 0x80)
        return 1;
    size_t length;
    // The bounds hold for the second byte alone; later bytes may be 80 to BF. ED A0 80 would be
    // the surrogate U+D800: after ED the upper bound is 9F, so A0 is refused. In the same way E0
    // and F0 raise the lower bound against overlong forms, and F4 lowers the upper one to stay
    // within U+10FFFF.
    unsigned low = 0x80, high = 0xBF;
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;
        if (c == 0xED)
            high = 0x9F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;
        if (c == 0xF4)
            high = 0x8F;
    } else {
        // Bytes 80 to BF can't start a character, C0 and C1 would start overlong forms, and F5 to
        // FF lie past the last code point.
        return 0;
    }
    for (size_t k = 1; k < length; ++k) {
        unsigned next = byte(at + k);
        unsigned min = k == 1 ? low : 0x80, max = k == 1 ? high : 0xBF;
        if (at + k >= text.size() || next < min || next > max)
            return 0;
    }
    return length;
}

bool IsUtf8(const std::string& text)
{
    for (size_t at = 0; at < text.size();) {
        size_t length = Utf8Length(text, at);
        if (!length)
            return false;
        at += length;
    }
    return true;
}

// UTF-8 text as the text form writes it: characters stay, except the
// escaped ASCII ones and the C1 controls, and what is not UTF-8 is raw bytes.
std::string EscapeUtf8(const std::string& text)
{
    std::string out;
    for (size_t at = 0; at < text.size();) {
        size_t length = Utf8Length(text, at);
        unsigned char first = static_cast<unsigned char>(text[at]);
        // The C1 controls U+0080 to U+009F are C2 80 to C2 9F in UTF-8. U+0085 is therefore
        // written "\xC2\x85", while C2 A0, the no-break space, stays a character.
        bool control = length == 2 && first == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
        // A length of 0 still takes one byte, written as \xNN, so the loop moves on past bad input
        // and tries again at the next byte.
        if (length <= 1 || control) {
            for (size_t k = 0; k < std::max<size_t>(length, 1); ++k)
                out += length == 1 ? EscapeByte(static_cast<unsigned char>(text[at + k]))
                                   : Hex(static_cast<unsigned char>(text[at + k]));
            at += std::max<size_t>(length, 1);
        } else {
            out.append(text, at, length);
            at += length;
        }
    }
    return out;
}

bool IsAscii(const std::string& bytes)
{
    return std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// 8-bit text in the code page as UTF-8, when the code page gives back the
// same bytes; false otherwise.
bool DecodeCodePage(const std::string& bytes, uint32_t codePage, std::string& utf8)
{
    String text = FromBytes(bytes.data(), uint32_t(bytes.size()), codePage);
    ByteString again = ToBytes(text, codePage);
    // A byte the code page has no character for, or two byte forms of one character, would not
    // survive a rewrite, so the comparison sends such text to the raw byte form.
    if (std::string(again.View()) != bytes)
        return false;
    utf8 = text.ToUtf8();
    // Reader::Read refuses a line that is not UTF-8, so a conversion that yields anything else is
    // turned down here.
    return IsUtf8(utf8);
}

// Version 2 text is treated as UTF-8, and ASCII needs no code page in either version. Other
// version 1 text is shown as characters when the code page can carry it both ways; in 1252 the
// byte E9 appears as é. Failing that, each byte above 127 is written as \xNN.
std::string EscapeText(const std::string& text, uint32_t version, uint32_t codePage)
{
    if (version == 2 || IsAscii(text))
        return EscapeUtf8(text);
    std::string utf8;
    if (DecodeCodePage(text, codePage, utf8))
        return EscapeUtf8(utf8);
    return EscapeBytes(text);
}

// A piece of a line as the escapes leave it: characters written as they
// are, or raw bytes.
struct Piece {
    // Raw bytes come from \xNN and go into the table as they are, without passing through the code
    // page.
    bool raw;
    std::string bytes;
};

// Splits the text into runs of characters and runs of raw bytes, in order, resolving the escapes
// on the way. On false the pieces hold what came before the bad escape and must not be used.
bool Unescape(const std::string& text, std::vector<Piece>& pieces, std::string& problem)
{
    pieces.clear();
    auto add = [&](bool raw, const std::string& bytes) {
        // Neighbours of the same kind are joined. Characters arrive byte by byte, so without this
        // a UTF-8 sequence would be torn into pieces that EightBit could not convert.
        if (pieces.empty() || pieces.back().raw != raw)
            pieces.push_back({ raw, std::string() });
        pieces.back().bytes += bytes;
    };
    auto hex = [](char c) {
        return c >= '0' && c <= '9' ? c - '0'
            : c >= 'a' && c <= 'f'  ? c - 'a' + 10
            : c >= 'A' && c <= 'F'  ? c - 'A' + 10
                                    : -1;
    };
    for (size_t at = 0; at < text.size(); ++at) {
        char c = text[at];
        if (c != '\\') {
            add(false, std::string(1, c));
            continue;
        }
        // This steps from the backslash to its letter, so text[at] below is the escape's letter.
        if (++at == text.size()) {
            problem = "a backslash ends the line; write \\\\ for a backslash";
            return false;
        }
        const NamedEscape* named = std::find_if(std::begin(kNamedEscapes), std::end(kNamedEscapes),
            [&](const NamedEscape& escape) { return escape.letter == text[at]; });
        if (named != std::end(kNamedEscapes)) {
            add(false, std::string(1, named->byte));
            continue;
        }
        switch (text[at]) {
        // Needed for a key that begins with "#", which would otherwise be taken for a directive or
        // a comment.
        case '#':
            add(false, "#");
            break;
        case 'x': {
            int high = at + 1 < text.size() ? hex(text[at + 1]) : -1;
            int low = at + 2 < text.size() ? hex(text[at + 2]) : -1;
            if (high < 0 || low < 0) {
                problem = "\\x needs two hexadecimal digits";
                return false;
            }
            // "\xE9" gives 14 * 16 + 9 = 233. The step after it leaves at on the second digit, and
            // the loop's own increment moves past it.
            add(true, std::string(1, char(high * 16 + low)));
            at += 2;
            break;
        }
        default: {
            // The whole character after the backslash is quoted, not its first byte alone, so the
            // message stays valid UTF-8.
            size_t length = std::max<size_t>(Utf8Length(text, at), 1);
            problem = "the escape \"\\" + text.substr(at, length) + "\" is not one of \\t \\n \\r \\\\ \\# \\xNN";
            return false;
        }
        }
    }
    return true;
}

// The bytes of a key (or another 8-bit string): characters above ASCII in
// the code page, as a script in that code page holds them.
bool EightBit(const std::vector<Piece>& pieces, uint32_t codePage, std::string& bytes, std::string& problem)
{
    bytes.clear();
    for (const Piece& piece : pieces) {
        if (piece.raw || IsAscii(piece.bytes)) {
            bytes += piece.bytes;
            continue;
        }
        String text = String::FromUtf8(piece.bytes);
        ByteString encoded = ToBytes(text, codePage);
        std::string out(encoded.View());
        // A character the code page lacks may be replaced during conversion without an error.
        // Converting back and comparing finds this, so a substitute never reaches the table.
        if (FromBytes(out.data(), uint32_t(out.size()), codePage) != text) {
            problem = "\"" + piece.bytes + "\" has no bytes in code page " + std::to_string(codePage)
                + "; write the bytes as \\xNN or use version 2";
            return false;
        }
        bytes += out;
    }
    return true;
}

bool TextBytes(
    const std::vector<Piece>& pieces, uint32_t version, uint32_t codePage, std::string& bytes, std::string& problem)
{
    // In version 2 the characters are already the UTF-8 bytes the table holds, so the pieces are
    // just joined, raw ones included, and nothing can fail.
    if (version == 1)
        return EightBit(pieces, codePage, bytes, problem);
    bytes.clear();
    for (const Piece& piece : pieces)
        bytes += piece.bytes;
    return true;
}

bool StartsWith(const std::string& text, const char* prefix)
{
    // Searching backwards from position 0 tests the start alone and does not scan the rest of the
    // text.
    return text.rfind(prefix, 0) == 0;
}

// What the text form says, line by line, before the table is put together.
class Reader {
public:
    // The version is copied, but line and problem are the caller's variables and must outlive the
    // reader. Read does not reset the members, so a Reader serves for one text.
    Reader(const std::string& version, unsigned& line, std::string& problem)
        : m_versionOverride(version)
        , m_line(line)
        , m_problem(problem)
    {
    }

    bool Read(const std::string& input, Table& table)
    {
        // A byte order mark is dropped, or it would become part of the first line and hide a "#"
        // there.
        std::string text = StartsWith(input, "\xEF\xBB\xBF") ? input.substr(3) : input;
        table = Table();
        table.version.clear();
        std::vector<unsigned> lines;
        for (size_t at = 0; at < text.size();) {
            // The last line may lack a line feed: find then gives npos, and min turns it into the
            // end of the text.
            size_t end = std::min(text.find('\n', at), text.size());
            std::string line = text.substr(at, end - at);
            at = end + 1;
            // Accepts files with CR LF line ends; a carriage return that belongs to a text is
            // written \r.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            ++m_lineNumber;
            m_line = m_lineNumber;
            if (!IsUtf8(line))
                return Fail("the line is not UTF-8 text");
            // Tab is not in the blank set on purpose: a line holding a single tab is a pair with
            // an empty key and an empty text.
            if (line.find_first_not_of(" \f\v") == std::string::npos || line == "#" || StartsWith(line, "# "))
                continue;
            bool shadowed = StartsWith(line, "#shadowed ");
            // The line is not empty here, since the check above has skipped empty ones, so line[0]
            // exists.
            if (line[0] == '#' && !shadowed) {
                if (!Directive(line, table))
                    return false;
                continue;
            }
            if (shadowed)
                line = line.substr(10);
            if (m_emptyLine || m_endLine)
                return Fail(m_emptyLine ? "#empty stands alone: the file has no bytes, so no keys"
                                        : "a key after #tail or #truncated");
            Entry entry;
            // Settle has to come first, because ReadEntry encodes the text according to m_version.
            if (!Settle(table) || !ReadEntry(line, entry))
                return false;
            entry.shadowed = shadowed;
            table.entries.push_back(std::move(entry));
            // Kept in step with table.entries: lines[i] is where entry i stands, so that the
            // checks after the loop can name it.
            lines.push_back(m_line);
        }
        // A default Table has version "2", so it is cleared to match what ReadTable gives for a
        // file without bytes. A version passed by the caller has no effect here.
        if (m_emptyLine) {
            table = Table();
            table.empty = true;
            table.version.clear();
            return true;
        }
        // A text without pairs has not been settled yet, hence the call here; for others it
        // returns at once. CheckBytes writes the table, so the version must stand by then.
        return Settle(table) && CheckKeys(table, lines) && CheckBytes(table, lines);
    }

private:
    bool Fail(const std::string& problem)
    {
        m_problem = problem;
        return false;
    }

    bool FailAt(unsigned line, const std::string& problem)
    {
        m_line = line;
        return Fail(problem);
    }

    static bool Number(const std::string& text, uint32_t& value)
    {
        // Nine digits at most keep the value under 1000000000, which fits 32 bits and can't make
        // stoul throw. Signs, spaces and a 0x prefix are refused.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
            return false;
        value = uint32_t(std::stoul(text));
        return true;
    }

    bool Bytes(const std::string& value, std::string& bytes)
    {
        std::vector<Piece> pieces;
        // The default code page is used whatever #codepage says. It matters for characters above
        // ASCII typed by hand, as DumpText writes such bytes of the version and the tail as \xNN.
        return (Unescape(value, pieces, m_problem) && EightBit(pieces, kDefaultCodePage, bytes, m_problem))
            || Fail(m_problem);
    }

    bool Directive(const std::string& line, Table& table)
    {
        size_t space = line.find(' ');
        // For "#codepage 1252" the space is at 9, so the word is the 8 characters from 1 on and
        // the value is "1252". Without a space the value is empty.
        std::string word = line.substr(1, space == std::string::npos ? std::string::npos : space - 1);
        std::string value = space == std::string::npos ? std::string() : line.substr(space + 1);
        bool header = word == "version" || word == "codepage" || word == "empty";
        bool ending = word == "tail" || word == "truncated";
        if (!header && !ending)
            return Fail("\"#" + word + "\" is no directive; write \"# \" for a comment, \\# for a key");
        // A second #empty is let through here so that the duplicate check below can report it with
        // the line of the first.
        if (m_emptyLine && word != "empty")
            return Fail("#empty stands alone: the file has no bytes, so no version and no keys");
        // Pairs already read were encoded with the settled version and code page, so a later
        // header line could no longer apply to them.
        if (header && (m_settled || m_endLine))
            return Fail("#" + word + " comes before the first key");
        // Each directive has its own member for the line it was seen on. Lines count from 1, so 0
        // means not seen yet.
        unsigned& seen = word == "version" ? m_versionLine
            : word == "codepage"           ? m_codePageLine
            : word == "empty"              ? m_emptyLine
            : word == "tail"               ? m_tailLine
                                           : m_truncatedLine;
        if (seen)
            return Fail("a second #" + word + " (the first is on line " + std::to_string(seen) + ")");
        seen = m_line;
        if (ending)
            m_endLine = m_line;
        if (word == "empty" && (m_versionLine || m_codePageLine))
            return Fail("#empty stands alone: the file has no bytes, so no version and no keys");
        if (word == "version")
            return Bytes(value, table.version);
        if (word == "codepage")
            return (Number(value, m_codePage) && KnownCodePage(m_codePage))
                || Fail("#codepage takes the number of a code page a language selects, as 1252");
        // ReadTable takes a pair as soon as four bytes are left, so a longer tail would come back
        // as a pair.
        if (word == "tail")
            return (Bytes(value, table.tail) && !table.tail.empty() && table.tail.size() <= 3)
                || Fail("#tail holds one to three bytes: the player reads four or more as a key and a text");
        if (word == "truncated") {
            uint32_t count = 0;
            if (!Number(value, count) || count < 1 || count > 2)
                return Fail("#truncated takes 1 or 2, the zero bytes the file lacks at its end");
            table.truncated = count;
        }
        return true;
    }

    // The version the texts are written for, once the header is read.
    bool Settle(Table& table)
    {
        // Called before each pair and once more at the end; the first call decides, and later ones
        // change nothing.
        if (m_settled)
            return true;
        m_settled = true;
        // The caller's version wins over the #version line, and "2" is taken when there is
        // neither.
        if (!m_versionOverride.empty())
            table.version = m_versionOverride;
        else if (!m_versionLine)
            table.version = std::string("2");
        m_version = VersionOf(table.version);
        if (m_version == 1 || m_version == 2)
            return true;
        return FailAt(m_versionOverride.empty() ? m_versionLine : 0,
            "the version \"" + EscapeBytes(table.version)
                + "\" is not 1 or 2, so the player would read nothing of "
                  "the table");
    }

    bool ReadEntry(const std::string& line, Entry& entry)
    {
        // The first tab is the separator, so a key needs its own tabs as \t, while further bare
        // tabs stay in the text.
        size_t tab = line.find('\t');
        if (tab == std::string::npos)
            return Fail("the line has no tab between the key and the text");
        std::vector<Piece> pieces;
        // Keys are 8-bit in both versions, so they go through the code page even when the texts
        // are UTF-8.
        if (!Unescape(line.substr(0, tab), pieces, m_problem) || !EightBit(pieces, m_codePage, entry.key, m_problem))
            return Fail(m_problem);
        if (!Unescape(line.substr(tab + 1), pieces, m_problem)
            || !TextBytes(pieces, m_version, m_codePage, entry.text, m_problem))
            return Fail(m_problem);
        // A zero byte would end the string early when the table is read and shift every string
        // after it.
        if (entry.key.find('\0') != std::string::npos || entry.text.find('\0') != std::string::npos)
            return Fail("\\x00 ends a string in a table, so no key or text can hold it");
        return true;
    }

    // A key the player reads once: a second one is a mistake unless the
    // text says it is kept hidden.
    bool CheckKeys(const Table& table, const std::vector<unsigned>& lines)
    {
        for (size_t i = 0; i < table.entries.size(); ++i) {
            const Entry& entry = table.entries[i];
            size_t earlier = 0;
            // Finds the first visible entry of the same name, or stops at i when there is none.
            // Hidden ones are passed over as in ReadTable, so for Start, #shadowed START,
            // #shadowed start both later entries find the first.
            while (earlier < i && (table.entries[earlier].shadowed || !SameKey(table.entries[earlier].key, entry.key)))
                ++earlier;
            bool hidden = earlier < i;
            if (hidden && !entry.shadowed)
                return FailAt(lines[i],
                    "the key \"" + EscapeKey(entry.key) + "\" is already on line " + std::to_string(lines[earlier])
                        + "; the player reads only the first");
            if (!hidden && entry.shadowed)
                return FailAt(
                    lines[i], "no earlier key hides \"" + EscapeKey(entry.key) + "\"; write it without #shadowed");
        }
        return true;
    }

    // What is written must read back as it is written: a pair the reader
    // passes over at the end, or a #truncated it cannot take, is refused.
    bool CheckBytes(const Table& table, const std::vector<unsigned>& lines)
    {
        // Blame goes to whichever of the two directives came later, as that one made the conflict.
        if (table.truncated && !table.tail.empty())
            return FailAt(std::max(m_tailLine, m_truncatedLine),
                "a file that ends in a #tail has all its zero bytes; #truncated cannot go with it");
        // Cutting two bytes from "Keys", zero, zero leaves the open key "Keys". With the text "Hi"
        // the cut would take its closing zero and the "i" as well.
        if (table.truncated == 2 && (table.entries.empty() || !table.entries.back().text.empty()))
            return FailAt(m_truncatedLine, "#truncated 2 leaves the last key open, so the last text must be empty");
        Table back;
        std::string ignored;
        // The table is written and read again, so the reader itself judges the result. Settle has
        // already accepted the version.
        ReadTable(WriteTable(table), back, ignored);
        size_t same = 0;
        // Counts the leading pairs that come back unchanged, so the first lost one can be named.
        // Key "A" with an empty text takes three bytes, "A" and two zeros; alone in a table it
        // would come back as a tail.
        while (same < table.entries.size() && same < back.entries.size()
            && table.entries[same].key == back.entries[same].key && table.entries[same].text == back.entries[same].text)
            ++same;
        if (same < table.entries.size())
            return FailAt(lines[same],
                "the player would not read this pair back: the last pairs of a table need four bytes or more, their "
                "zero bytes counted");
        // All pairs match here, so any difference left is in the bytes after them, and the last
        // ending directive is named.
        if (back.entries.size() != table.entries.size() || back.tail != table.tail || back.truncated != table.truncated)
            return FailAt(m_endLine, "the player would not read the end of the table back as written here");
        return true;
    }

    std::string m_versionOverride;
    unsigned& m_line;
    std::string& m_problem;
    // Kept apart from m_line, which FailAt may set to another line.
    unsigned m_lineNumber { 0 };
    // Once true, version and code page are fixed and header directives are refused.
    bool m_settled { false };
    uint32_t m_version { 2 };
    uint32_t m_codePage { kDefaultCodePage };
    unsigned m_versionLine { 0 };
    unsigned m_codePageLine { 0 };
    unsigned m_emptyLine { 0 };
    unsigned m_tailLine { 0 };
    unsigned m_truncatedLine { 0 };
    // The line of the latest #tail or #truncated; when set, no pair or header may follow.
    unsigned m_endLine { 0 };
};

} // namespace

bool KnownCodePage(uint32_t codePage)
{
    // Both the #codepage directive and the choice by folder name use this list, so a code page
    // picked from a folder is accepted when the dump is read back.
    return std::find(std::begin(kCodePages), std::end(kCodePages), codePage) != std::end(kCodePages);
}

std::string EscapeKey(const std::string& key)
{
    std::string out = EscapeBytes(key);
    // Only a leading "#" has a meaning to the reader, so "#1" becomes "\#1" while "a#1" stays as
    // it is. Bytes above 127 are shown as \xNN whatever the code page.
    return !out.empty() && out[0] == '#' ? "\\" + out : out;
}

std::string DumpText(const Table& table, uint32_t codePage)
{
    if (table.empty)
        return "#empty\n";
    uint32_t version = VersionOf(table.version);
    std::string out = "#version " + EscapeBytes(table.version) + "\n";
    // Version 2 texts are UTF-8 and the keys are dumped as bytes, so a code page line is needed
    // for version 1 alone.
    if (version == 1)
        out += "#codepage " + std::to_string(codePage) + "\n";
    for (const Entry& entry : table.entries)
        out += std::string(entry.shadowed ? "#shadowed " : "") + EscapeKey(entry.key) + "\t"
            + EscapeText(entry.text, version, codePage) + "\n";
    // These lines must follow the pairs, since the reader refuses a key after either of them.
    if (!table.tail.empty())
        out += "#tail " + EscapeBytes(table.tail) + "\n";
    if (table.truncated)
        out += "#truncated " + std::to_string(table.truncated) + "\n";
    return out;
}

// An empty version leaves the choice to the text. On false, table may be partly filled and is not
// to be used; line then names the place, or is 0 when the fault lies in the version passed in.
bool MakeTable(const std::string& text, const std::string& version, Table& table, unsigned& line, std::string& problem)
{
    return Reader(version, line, problem).Read(text, table);
}

} // namespace KOLVO::Loc
