/*
 * Implements a UTF-16 text whose copies share one counted block until one of them is changed.
 * m_text points just behind the Block header; share counts the owners beyond the first, so 0 means
 * a private block, and a null m_text is an empty text. Methods that edit in place call MakeRoom
 * for a private block of sufficient size, write the units and then call SetLength, which also sets
 * the terminator. Assign fills a fresh block instead. Lengths stay below npos, which the searches
 * return when nothing is found.
 */
#include "core/String.h"

#include "core/Exception.h"
#include "core/StringArena.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace KOLVO {

namespace {

uint32_t Length16(const char16_t* text)
{
    if (!text)
        return 0;
    const char16_t* end = text;
    while (*end)
        ++end;
    return static_cast<uint32_t>(end - text);
}

uint32_t Length8(const char* text)
{
    return text ? static_cast<uint32_t>(std::strlen(text)) : 0;
}

void Widen(char16_t* out, const char* in, uint32_t length)
{
    // Bytes are sign-extended, not decoded: 0x41 becomes 0x0041, but 0xE9 becomes 0xFFE9.
    for (uint32_t i = 0; i < length; ++i)
        out[i] = static_cast<char16_t>(static_cast<int16_t>(static_cast<signed char>(in[i])));
}

uint32_t CheckedSum(uint32_t a, uint32_t b)
{
    // Added in 64 bits, since a 32-bit sum could wrap to a small number and lead to a block too
    // short for the units.
    uint64_t sum = uint64_t(a) + b;
    if (sum >= String::npos)
        throw RangeException::Instance();
    return static_cast<uint32_t>(sum);
}

} // namespace

bool IsLineWhitespace(char16_t unit)
{
    return unit == u'\t' || unit == u'\v' || unit == u'\f' || unit == u' ';
}

bool IsWhitespace(char16_t unit)
{
    return IsLineWhitespace(unit) || unit == u'\n' || unit == u'\r';
}

char16_t FoldAscii(char16_t unit)
{
    // Only A to Z change; other capitals, such as U+00C9, stay as they are.
    return (unit >= u'A' && unit <= u'Z') ? char16_t(unit + 32) : unit;
}

char16_t* String::Allocate(uint32_t capacity)
{
    // Refused here so that adding the terminator's slot below cannot wrap.
    if (capacity >= npos - 1)
        throw RangeException::Instance();
    // One slot more for the terminator, and bit 5 set so that even a short text gets 32 slots or
    // more. A capacity of 10 gives 11 | 32 = 43 slots, stored as a capacity of 42.
    uint32_t slots = (capacity + 1) | 32;
    void* memory = std::malloc(sizeof(Block) + size_t(slots) * sizeof(char16_t));
    if (!memory)
        throw std::bad_alloc();
    Block* block = static_cast<Block*>(memory);
    block->share = 0;
    block->capacity = slots - 1;
    block->length = 0;
    block->flags = 0;
    char16_t* text = reinterpret_cast<char16_t*>(block + 1);
    text[0] = 0;
    return text;
}

void String::Free(char16_t* text)
{
    Block* block = reinterpret_cast<Block*>(text) - 1;
    // A block in an arena has the pointer to its arena stored just before the header. The arena is
    // told of the release, and the block is not passed to free, which takes only what malloc gave.
    if (block->flags & kBlockInArena)
        reinterpret_cast<StringArena**>(block)[-1]->Release();
    else
        std::free(block);
}

void String::DropBlock()
{
    if (!m_text)
        return;
    Block* block = Head();
    // Other owners still use the block, so only this string's claim goes.
    if (block->share > 0)
        --block->share;
    else
        Free(m_text);
    m_text = nullptr;
}

void String::SetLength(uint32_t length)
{
    if (!m_text)
        return;
    // The block must be private and have room for length units. The terminator's slot is not part
    // of the capacity, so length may equal it.
    Head()->length = length;
    m_text[length] = 0;
}

// Leaves a private block with room for length units and the present text in it. A shared block is
// copied even when it is large enough, since writing to it would change the other owners' text.
void String::MakeRoom(uint32_t length)
{
    if (!m_text) {
        if (length)
            m_text = Allocate(length);
        return;
    }
    Block* block = Head();
    if (block->share == 0 && length <= block->capacity)
        return;
    uint32_t capacity = block->capacity;
    // At least doubling keeps a run of small appends from copying the text each time: a capacity
    // of 42 that must hold 43 asks for 84, which Allocate rounds to 117 slots. The 64-bit
    // arithmetic keeps the doubling from wrapping, and npos - 2 is the largest capacity Allocate
    // takes.
    if (length > capacity)
        capacity = uint32_t(std::min<uint64_t>(std::max<uint64_t>(length, uint64_t(capacity) * 2), npos - 2));
    char16_t* text = Allocate(capacity);
    uint32_t keep = block->length;
    std::memcpy(text, m_text, size_t(keep) * sizeof(char16_t));
    DropBlock();
    m_text = text;
    SetLength(keep);
}

String::String(const char16_t* text)
    : String(text, Length16(text))
{
}

String::String(const char16_t* text, uint32_t length)
{
    Assign(text, length);
}

String::String(const char* text)
    : String(text, Length8(text))
{
}

String::String(const char* text, uint32_t length)
{
    Assign(text, length);
}

String::String(const String& other, uint32_t position, uint32_t count)
{
    Assign(other, position, count);
}

String::String(uint32_t count, char16_t unit)
{
    Append(count, unit);
}

String::String(const String& other) noexcept
    : m_text(other.m_text)
{
    if (m_text)
        ++Head()->share;
}

String::String(String&& other) noexcept
    : m_text(other.m_text)
{
    other.m_text = nullptr;
}

String::~String()
{
    DropBlock();
}

String& String::operator=(const String& other) noexcept
{
    // Equal pointers cover self-assignment as well as two strings that already share a block.
    if (m_text == other.m_text)
        return *this;
    if (other.m_text)
        ++other.Head()->share;
    DropBlock();
    m_text = other.m_text;
    return *this;
}

String& String::operator=(String&& other) noexcept
{
    if (this != &other) {
        DropBlock();
        m_text = other.m_text;
        other.m_text = nullptr;
    }
    return *this;
}

String& String::Assign(const char16_t* text)
{
    return Assign(text, Length16(text));
}

String& String::Assign(const char16_t* text, uint32_t length)
{
    if (!length || !text) {
        DropBlock();
        return *this;
    }
    if (length >= npos)
        throw RangeException::Instance();
    // Filled before the old block is dropped, because text may point into it. If Allocate throws,
    // the string is unchanged.
    char16_t* fresh = Allocate(length);
    std::memcpy(fresh, text, size_t(length) * sizeof(char16_t));
    DropBlock();
    m_text = fresh;
    SetLength(length);
    return *this;
}

String& String::Assign(const char* text)
{
    return Assign(text, Length8(text));
}

String& String::Assign(const char* text, uint32_t length)
{
    if (!length || !text) {
        DropBlock();
        return *this;
    }
    if (length >= npos)
        throw RangeException::Instance();
    char16_t* fresh = Allocate(length);
    Widen(fresh, text, length);
    DropBlock();
    m_text = fresh;
    SetLength(length);
    return *this;
}

String& String::Assign(const String& other, uint32_t position, uint32_t count)
{
    uint32_t length = other.Length();
    // Clamped in this order so that length - position cannot wrap. A position past the end gives
    // an empty text.
    position = std::min(position, length);
    count = std::min(count, length - position);
    if (position == 0 && count == length)
        return *this = other;
    String copy(other); // other may be this
    return Assign(copy.Text() + position, count);
}

String& String::Append(const char16_t* text)
{
    return Append(text, Length16(text));
}

String& String::Append(const char16_t* text, uint32_t length)
{
    if (!length || !text)
        return *this;
    // The common case: a private block with room, and a source elsewhere.
    if (m_text) {
        Block* block = Head();
        uint32_t old = block->length;
        // The room is tested by subtraction because old + length could wrap. A shared block or a
        // source inside this text takes the longer way below.
        if (block->share == 0 && length <= block->capacity - old && (text < m_text || text > m_text + old)) {
            std::memcpy(m_text + old, text, size_t(length) * sizeof(char16_t));
            block->length = old + length;
            m_text[old + length] = 0;
            return *this;
        }
    }
    uint32_t old = Length();
    uint32_t total = CheckedSum(old, length);
    // The source may lie in our own block, which MakeRoom can free.
    if (m_text && text >= m_text && text < m_text + old) {
        // The copy has a block of its own, so the second call no longer meets this case.
        String copy(text, length);
        return Append(copy);
    }
    MakeRoom(total);
    std::memcpy(m_text + old, text, size_t(length) * sizeof(char16_t));
    SetLength(total);
    return *this;
}

String& String::Append(const char* text)
{
    return Append(text, Length8(text));
}

String& String::Append(const char* text, uint32_t length)
{
    if (!length || !text)
        return *this;
    uint32_t old = Length();
    uint32_t total = CheckedSum(old, length);
    MakeRoom(total);
    Widen(m_text + old, text, length);
    SetLength(total);
    return *this;
}

String& String::Append(const String& other)
{
    if (!m_text)
        return *this = other;
    // Holds a share of the source block, so that it outlives the change when other is this string
    // or shares its block.
    String keep(other);
    return Append(keep.Text(), keep.Length());
}

String& String::Append(const String& other, uint32_t position, uint32_t count)
{
    uint32_t length = other.Length();
    position = std::min(position, length);
    count = std::min(count, length - position);
    String keep(other);
    return Append(keep.Text() + position, count);
}

String& String::Append(uint32_t count, char16_t unit)
{
    if (!count)
        return *this;
    uint32_t old = Length();
    uint32_t total = CheckedSum(old, count);
    MakeRoom(total);
    std::fill(m_text + old, m_text + total, unit);
    SetLength(total);
    return *this;
}

String& String::AppendInt(int32_t value)
{
    char buffer[16];
    // Widened first, because -2147483648 has no positive counterpart in 32 bits. The digits are
    // then written backwards from the end of the buffer, and the sign last; the longest result has
    // 11 characters.
    int64_t wide = value;
    bool negative = wide < 0;
    uint64_t magnitude = negative ? uint64_t(-wide) : uint64_t(wide);
    int at = 16;
    do {
        buffer[--at] = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (negative)
        buffer[--at] = '-';
    return Append(buffer + at, uint32_t(16 - at));
}

String& String::AppendUInt64(uint64_t value)
{
    // The largest value has 20 digits, so 24 places are enough.
    char buffer[24];
    int at = 24;
    do {
        buffer[--at] = char('0' + value % 10);
        value /= 10;
    } while (value);
    return Append(buffer + at, uint32_t(24 - at));
}

String& String::Insert(uint32_t position, uint32_t count, char16_t unit)
{
    uint32_t old = Length();
    if (position > old)
        throw RangeException::Instance();
    if (!count)
        return *this;
    uint32_t total = CheckedSum(old, count);
    MakeRoom(total);
    // The tail moves before the gap is filled, or the fill would overwrite it. Inserting two x at
    // 1 in "abcd" moves "bcd" from 1 to 3 and gives "axxbcd".
    std::memmove(m_text + position + count, m_text + position, size_t(old - position) * sizeof(char16_t));
    std::fill(m_text + position, m_text + position + count, unit);
    SetLength(total);
    return *this;
}

String& String::Insert(uint32_t position, const String& text)
{
    return Replace(position, 0, text);
}

String& String::Replace(uint32_t position, uint32_t count, const String& text)
{
    String keep(text);
    return Replace(position, count, keep.Text(), keep.Length());
}

String& String::Replace(uint32_t position, uint32_t count, const char16_t* text, uint32_t length)
{
    uint32_t old = Length();
    if (position > old)
        throw RangeException::Instance();
    // A count that runs past the end is cut to the rest of the text; only a position past the end
    // throws.
    count = std::min(count, old - position);
    if (m_text && text >= m_text && text < m_text + old) {
        String copy(text, length);
        return Replace(position, count, copy.Text(), copy.Length());
    }
    uint32_t total = CheckedSum(old - count, length);
    if (!total) {
        DropBlock();
        return *this;
    }
    MakeRoom(std::max(total, old));
    // The tail moves first, since a longer replacement would overwrite it. Replacing 2 units at 1
    // in "abcdef" with 4 others moves "def" from 3 to 5 and makes the length 6 - 2 + 4 = 8.
    // memmove is needed because the two ranges can overlap.
    std::memmove(
        m_text + position + length, m_text + position + count, size_t(old - position - count) * sizeof(char16_t));
    if (length)
        std::memcpy(m_text + position, text, size_t(length) * sizeof(char16_t));
    SetLength(total);
    return *this;
}

String& String::ReplaceAll(const String& from, const String& to)
{
    if (from.IsEmpty())
        return *this;
    // Either argument may be this string, so both are held as they were before the first
    // replacement.
    String keepFrom(from), keepTo(to);
    uint32_t at = 0;
    while ((at = Find(keepFrom, at)) != npos) {
        Replace(at, keepFrom.Length(), keepTo);
        // Steps over the inserted text, so that it is not searched again: replacing "a" with "aa"
        // in "aba" gives "aabaa" and ends.
        at += keepTo.Length();
    }
    return *this;
}

String& String::Erase(uint32_t position, uint32_t count)
{
    uint32_t old = Length();
    // A position past the end is ignored here, while Insert and Replace throw.
    if (position >= old)
        return *this;
    count = std::min(count, old - position);
    // Erasing the whole text drops the block, and with it any room set aside by Reserve.
    if (count == old) {
        DropBlock();
        return *this;
    }
    MakeRoom(old);
    std::memmove(m_text + position, m_text + position + count, size_t(old - position - count) * sizeof(char16_t));
    SetLength(old - count);
    return *this;
}

void String::Clear()
{
    DropBlock();
}

void String::Reserve(uint32_t capacity)
{
    // A shared block is replaced even if it is large enough, so that later appends can write in
    // place. A private block never shrinks here.
    if (capacity > Capacity() || ShareCount()) {
        uint32_t length = Length();
        char16_t* text = Allocate(std::max(capacity, length));
        if (m_text)
            std::memcpy(text, m_text, size_t(length) * sizeof(char16_t));
        DropBlock();
        m_text = text;
        // A string that had no block now has one of length 0, so a non-null m_text does not mean
        // that there is text.
        SetLength(length);
    }
}

char16_t* String::MutableText()
{
    if (!m_text)
        return nullptr;
    // Ends any sharing, so that writes through the pointer show in this string alone. The pointer
    // holds only until the string changes its block.
    MakeRoom(Length());
    return m_text;
}

void String::Resize(uint32_t length, char16_t fill)
{
    uint32_t old = Length();
    if (length < old)
        Erase(length);
    else if (length > old)
        Append(length - old, fill);
}

String String::Substring(uint32_t position, uint32_t count) const
{
    return String(*this, position, count);
}

uint32_t String::Find(const String& text, uint32_t position) const
{
    uint32_t length = Length(), needle = text.Length();
    // The position is tested first, so that the subtraction cannot wrap.
    if (position > length || needle > length - position)
        return npos;
    // An empty text is found at the position itself, even at the very end.
    if (!needle)
        return position;
    auto hit = View().find(text.View(), position);
    return hit == std::u16string_view::npos ? npos : uint32_t(hit);
}

uint32_t String::Find(char16_t unit, uint32_t position) const
{
    uint32_t length = Length();
    for (uint32_t i = position; i < length; ++i)
        if (m_text[i] == unit)
            return i;
    return npos;
}

uint32_t String::FindLast(char16_t unit, uint32_t position) const
{
    uint32_t length = Length();
    if (!length)
        return npos;
    // A position past the end, npos among them, starts at the last unit.
    uint32_t i = std::min(position, length - 1);
    for (;; --i) {
        if (m_text[i] == unit)
            return i;
        // Tested before the decrement, because i is unsigned and would wrap below 0.
        if (!i)
            return npos;
    }
}

uint32_t String::FindFirstOf(const String& set, uint32_t position) const
{
    uint32_t length = Length();
    for (uint32_t i = position; i < length; ++i)
        if (set.Find(m_text[i]) != npos)
            return i;
    return npos;
}

uint32_t String::FindFirstNotOf(const String& set, uint32_t position) const
{
    uint32_t length = Length();
    for (uint32_t i = position; i < length; ++i)
        if (set.Find(m_text[i]) == npos)
            return i;
    return npos;
}

uint32_t String::FindLastOf(const String& set, uint32_t position) const
{
    uint32_t length = Length();
    if (!length)
        return npos;
    // Walks down as FindLast does, with the same stop at 0.
    for (uint32_t i = std::min(position, length - 1);; --i) {
        if (set.Find(m_text[i]) != npos)
            return i;
        if (!i)
            return npos;
    }
}

uint32_t String::FindLastNotOf(const String& set, uint32_t position) const
{
    uint32_t length = Length();
    if (!length)
        return npos;
    for (uint32_t i = std::min(position, length - 1);; --i) {
        if (set.Find(m_text[i]) == npos)
            return i;
        if (!i)
            return npos;
    }
}

uint32_t String::CopyOut(char16_t* buffer, uint32_t position, uint32_t count) const
{
    uint32_t length = Length();
    if (position >= length)
        return 0;
    count = std::min(count, length - position);
    // No terminator is written, and the buffer must have room for the clamped count.
    std::memcpy(buffer, m_text + position, size_t(count) * sizeof(char16_t));
    return count;
}

int String::Compare(const String& other) const
{
    if (m_text == other.m_text)
        return 0;
    uint32_t a = Length(), b = other.Length();
    uint32_t n = std::min(a, b);
    const char16_t* x = Text();
    const char16_t* y = other.Text();
    // Units are ordered by their value, not by the rules of a language. If one text begins the
    // other, the shorter comes first, so "ab" sorts before "abc".
    for (uint32_t i = 0; i < n; ++i)
        if (x[i] != y[i])
            return x[i] < y[i] ? -1 : 1;
    return a < b ? -1 : (a > b ? 1 : 0);
}

int String::CompareNoCase(const String& other) const
{
    if (m_text == other.m_text)
        return 0;
    uint32_t a = Length(), b = other.Length();
    uint32_t n = std::min(a, b);
    const char16_t* x = Text();
    const char16_t* y = other.Text();
    for (uint32_t i = 0; i < n; ++i) {
        // Folding to small letters also decides the order against other signs: "_" (0x5F) sorts
        // after "A" (0x41) in Compare, but before it here, where "A" counts as 0x61.
        char16_t p = FoldAscii(x[i]), q = FoldAscii(y[i]);
        if (p != q)
            return p < q ? -1 : 1;
    }
    return a < b ? -1 : (a > b ? 1 : 0);
}

bool String::StartsWith(const String& prefix) const
{
    return prefix.Length() <= Length() && View().substr(0, prefix.Length()) == prefix.View();
}

bool String::StartsWithNoCase(const String& prefix) const
{
    // The loop reads m_text up to the prefix's length, so a longer prefix must be turned away
    // first.
    if (prefix.Length() > Length())
        return false;
    for (uint32_t i = 0; i < prefix.Length(); ++i)
        if (FoldAscii(m_text[i]) != FoldAscii(prefix[i]))
            return false;
    return true;
}

bool String::EndsWithNoCase(const String& suffix) const
{
    uint32_t n = suffix.Length(), length = Length();
    if (n > length)
        return false;
    // Compares from length - n on: for ".txt" and "file.TXT" that is from 8 - 4 = 4.
    for (uint32_t i = 0; i < n; ++i)
        if (FoldAscii(m_text[length - n + i]) != FoldAscii(suffix[i]))
            return false;
    return true;
}

String String::ToLowerAscii() const
{
    String result(*this);
    // MutableText gives the result a block of its own, so this string, which shared it until now,
    // keeps its text.
    if (char16_t* text = result.MutableText())
        for (uint32_t i = 0; i < result.Length(); ++i)
            text[i] = FoldAscii(text[i]);
    return result;
}

String String::ToUpperAscii() const
{
    String result(*this);
    if (char16_t* text = result.MutableText())
        for (uint32_t i = 0; i < result.Length(); ++i)
            if (text[i] >= u'a' && text[i] <= u'z')
                text[i] = char16_t(text[i] - 32);
    return result;
}

String String::Trimmed() const
{
    uint32_t length = Length();
    uint32_t begin = 0;
    while (begin < length && IsWhitespace(m_text[begin]))
        ++begin;
    uint32_t end = length;
    while (end > begin && IsWhitespace(m_text[end - 1]))
        --end;
    // A text of whitespace alone leaves begin equal to end and gives an empty string. With nothing
    // to trim, the result shares this string's block.
    return Substring(begin, end - begin);
}

String String::FromUtf8(std::string_view text)
{
    String result;
    // No sequence yields more units than it has bytes, so one unit per byte is room enough and the
    // appends need not grow the block.
    result.Reserve(uint32_t(std::min<size_t>(text.size(), npos - 2)));
    size_t i = 0, n = text.size();
    auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    while (i < n) {
        uint32_t c = byte(i);
        uint32_t code;
        size_t extra;
        if (c < 0x80) {
            code = c, extra = 0;
        } else if ((c & 0xE0) == 0xC0) {
            code = c & 0x1F, extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            code = c & 0x0F, extra = 2;
        } else if ((c & 0xF8) == 0xF0) {
            code = c & 0x07, extra = 3;
        } else {
            // A stray continuation byte or one from 0xF8 up cannot begin a sequence; each becomes
            // one replacement character.
            result.Append(char16_t(0xFFFD));
            ++i;
            continue;
        }
        size_t k = 1;
        for (; k <= extra; ++k) {
            if (i + k >= n || (byte(i + k) & 0xC0) != 0x80)
                break;
            code = (code << 6) | (byte(i + k) & 0x3F);
        }
        // k counts the lead byte and the continuation bytes accepted, so decoding goes on at the
        // byte that broke the sequence. E2 82 41 gives one U+FFFD and then "A".
        if (k <= extra) {
            result.Append(char16_t(0xFFFD));
            i += k;
            continue;
        }
        i += 1 + extra;
        if (code >= 0x10000 && code <= 0x10FFFF) {
            // U+1F600 leaves 0xF600, whose upper ten bits 0x3D and lower ten bits 0x200 give the
            // pair D83D DE00.
            code -= 0x10000;
            result.Append(char16_t(0xD800 + (code >> 10)));
            result.Append(char16_t(0xDC00 + (code & 0x3FF)));
        } else if (code < 0x10000) {
            result.Append(char16_t(code));
        } else {
            // Four bytes can spell values up to 0x1FFFFF, but a surrogate pair reaches only to
            // 0x10FFFF.
            result.Append(char16_t(0xFFFD));
        }
    }
    return result;
}

std::string String::ToUtf8() const
{
    std::string out;
    uint32_t length = Length();
    out.reserve(length);
    for (uint32_t i = 0; i < length; ++i) {
        uint32_t code = m_text[i];
        // A high surrogate followed by a low one is joined, and the extra step of i consumes both.
        // A surrogate without its partner has no UTF-8 form and becomes U+FFFD.
        if (code >= 0xD800 && code <= 0xDBFF && i + 1 < length && m_text[i + 1] >= 0xDC00 && m_text[i + 1] <= 0xDFFF) {
            code = 0x10000 + ((code - 0xD800) << 10) + (m_text[i + 1] - 0xDC00);
            ++i;
        } else if (code >= 0xD800 && code <= 0xDFFF) {
            code = 0xFFFD;
        }
        if (code < 0x80) {
            out.push_back(char(code));
        } else if (code < 0x800) {
            out.push_back(char(0xC0 | (code >> 6)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else if (code < 0x10000) {
            out.push_back(char(0xE0 | (code >> 12)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        } else {
            // 0x1F600 becomes F0 9F 98 80.
            out.push_back(char(0xF0 | (code >> 18)));
            out.push_back(char(0x80 | ((code >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((code >> 6) & 0x3F)));
            out.push_back(char(0x80 | (code & 0x3F)));
        }
    }
    return out;
}

String operator+(const String& a, const String& b)
{
    // Shares a's block at first; Append then moves the result to its own block, so a stays
    // unchanged. If b adds nothing, the sharing remains.
    String result(a);
    result.Append(b);
    return result;
}

String operator+(const String& a, const char16_t* b)
{
    String result(a);
    result.Append(b);
    return result;
}

String operator+(const char16_t* a, const String& b)
{
    String result(a);
    result.Append(b);
    return result;
}

String operator+(const String& a, const char* b)
{
    String result(a);
    result.Append(b);
    return result;
}

} // namespace KOLVO
