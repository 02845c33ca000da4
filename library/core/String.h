#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace KOLVO {

// UTF-16 text with a shared copy-on-write block. The block holds, ahead of
// the characters, the share count (additional users, 0 for one), the
// capacity and the length, and the characters are always followed by a 0.
// An empty string holds no block. Copies share the block in constant time;
// the share count is not atomic, so a value stays with the objects of one
// lock. Positions past the end clamp for reading operations; inserting or
// replacing beyond the end, or growing past 32-bit lengths, throws a pointer
// to the RangeException instance.
class String {
public:
    using Unit = char16_t;
    static constexpr uint32_t npos = 0xFFFFFFFFu;

    String() noexcept = default;
    String(const char16_t* text);
    String(const char16_t* text, uint32_t length);
    // Each byte becomes one unit, sign-extended (0x80..0xFF give U+FF80..U+FFFF).
    String(const char* text);
    String(const char* text, uint32_t length);
    String(const String& other, uint32_t position, uint32_t count = npos);
    String(uint32_t count, char16_t unit);
    String(const String& other) noexcept;
    String(String&& other) noexcept;
    ~String();

    String& operator=(const String& other) noexcept;
    String& operator=(String&& other) noexcept;
    String& operator=(const char16_t* text) { return Assign(text); }
    String& operator=(const char* text) { return Assign(text); }

    String& Assign(const char16_t* text);
    String& Assign(const char16_t* text, uint32_t length);
    String& Assign(const char* text);
    String& Assign(const char* text, uint32_t length);
    String& Assign(const String& other, uint32_t position, uint32_t count = npos);

    String& Append(const char16_t* text);
    String& Append(const char16_t* text, uint32_t length);
    String& Append(const char* text);
    String& Append(const char* text, uint32_t length);
    String& Append(const String& other);
    String& Append(const String& other, uint32_t position, uint32_t count = npos);
    String& Append(uint32_t count, char16_t unit);
    String& Append(char16_t unit) { return Append(1, unit); }
    String& AppendInt(int32_t value);
    String& AppendUInt64(uint64_t value);
    String& operator+=(const String& other) { return Append(other); }
    String& operator+=(const char16_t* text) { return Append(text); }
    String& operator+=(const char* text) { return Append(text); }
    String& operator+=(char16_t unit) { return Append(1, unit); }

    String& Insert(uint32_t position, uint32_t count, char16_t unit);
    String& Insert(uint32_t position, const String& text);
    String& Replace(uint32_t position, uint32_t count, const String& text);
    String& Replace(uint32_t position, uint32_t count, const char16_t* text, uint32_t length);
    // Replaces every occurrence of from, scanning left to right.
    String& ReplaceAll(const String& from, const String& to);
    String& Erase(uint32_t position = 0, uint32_t count = npos);
    void Clear();
    void Reserve(uint32_t capacity);

    String Substring(uint32_t position, uint32_t count = npos) const;
    uint32_t Find(const String& text, uint32_t position = 0) const;
    uint32_t Find(char16_t unit, uint32_t position = 0) const;
    uint32_t FindLast(char16_t unit, uint32_t position = npos) const;
    uint32_t FindFirstOf(const String& set, uint32_t position = 0) const;
    uint32_t FindFirstNotOf(const String& set, uint32_t position = 0) const;
    uint32_t FindLastOf(const String& set, uint32_t position = npos) const;
    uint32_t FindLastNotOf(const String& set, uint32_t position = npos) const;
    // Copies up to count units from position into buffer; returns the number copied.
    uint32_t CopyOut(char16_t* buffer, uint32_t position, uint32_t count) const;

    // Negative, zero or positive; a prefix orders before the longer text.
    int Compare(const String& other) const;
    // The same after folding A-Z to a-z.
    int CompareNoCase(const String& other) const;
    bool EqualsNoCase(const String& other) const { return CompareNoCase(other) == 0; }
    bool StartsWith(const String& prefix) const;
    bool StartsWithNoCase(const String& prefix) const;
    bool EndsWithNoCase(const String& suffix) const;

    uint32_t Length() const { return m_text ? Head()->length : 0; }
    bool IsEmpty() const { return Length() == 0; }
    uint32_t Capacity() const { return m_text ? Head()->capacity : 0; }
    // Number of additional values sharing the block (0 for a sole owner).
    uint32_t ShareCount() const { return m_text ? Head()->share : 0; }
    // Never null; the characters are followed by a 0 unit.
    const char16_t* Text() const { return m_text ? m_text : u""; }
    std::u16string_view View() const { return { Text(), Length() }; }
    // Unchecked: callers check the length first.
    char16_t operator[](uint32_t index) const { return m_text[index]; }
    // A private, writable pointer to the characters (copies a shared block).
    char16_t* MutableText();
    void Resize(uint32_t length, char16_t fill = 0);

    String ToLowerAscii() const;
    String ToUpperAscii() const;
    // Trims the line and full whitespace sets from both ends.
    String Trimmed() const;

    // UTF-8 at the platform boundary (file names, messages on the terminal).
    static String FromUtf8(std::string_view text);
    std::string ToUtf8() const;

    bool operator==(const String& other) const { return Compare(other) == 0; }
    bool operator!=(const String& other) const { return Compare(other) != 0; }
    bool operator<(const String& other) const { return Compare(other) < 0; }

private:
    friend class StringArena;
    struct Block {
        uint32_t share;
        uint32_t capacity;
        uint32_t length;
        // kBlockInArena: the block lies in a StringArena, whose address
        // precedes it, and going gives back the arena's hold.
        uint32_t flags;
    };
    static constexpr uint32_t kBlockInArena = 1;
    Block* Head() const { return reinterpret_cast<Block*>(m_text) - 1; }
    static char16_t* Allocate(uint32_t capacity);
    static void Free(char16_t* text);
    void DropBlock();
    // Makes the block private with room for at least the given length; when it
    // grows, the capacity becomes max(needed, twice the old one).
    void MakeRoom(uint32_t length);
    void SetLength(uint32_t length);

    char16_t* m_text { nullptr };
};

String operator+(const String& a, const String& b);
String operator+(const String& a, const char16_t* b);
String operator+(const char16_t* a, const String& b);
String operator+(const String& a, const char* b);

// The line whitespace set (tab, vertical tab, form feed, space) and the full
// set (adds line feed and carriage return).
bool IsLineWhitespace(char16_t unit);
bool IsWhitespace(char16_t unit);
char16_t FoldAscii(char16_t unit);

struct StringHash {
    size_t operator()(const String& s) const { return std::hash<std::u16string_view>()(s.View()); }
};

} // namespace KOLVO
