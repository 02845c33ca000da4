#include "script/FragmentStream.h"

#include "script/LocalizedText.h"
#include "script/Script.h"

#include <cfloat>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace KOLVO {

namespace {

bool IsNumberSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

bool IsDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int DigitValue(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'z')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'Z')
        return c - u'A' + 10;
    return 99;
}

// The magnitude (saturated above 32 bits) and sign of an integer text.
struct ParsedInteger {
    uint64_t magnitude { 0 };
    bool negative { false };
    bool overflow { false };
};

ParsedInteger ParseInteger(std::u16string_view text)
{
    ParsedInteger result;
    size_t at = 0;
    while (at < text.size() && IsNumberSpace(text[at]))
        ++at;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        result.negative = text[at++] == u'-';
    int base = 10;
    if (at < text.size() && text[at] == u'0') {
        if (at + 2 < text.size() && (text[at + 1] == u'x' || text[at + 1] == u'X') && DigitValue(text[at + 2]) < 16) {
            base = 16;
            at += 2;
        } else {
            base = 8;
        }
    }
    for (; at < text.size(); ++at) {
        int digit = DigitValue(text[at]);
        if (digit >= base)
            break;
        result.magnitude = result.magnitude * base + uint64_t(digit);
        if (result.magnitude > 0xFFFFFFFFull) {
            result.overflow = true;
            result.magnitude = 0x100000000ull;
        }
    }
    return result;
}

uint32_t HashOf(const Fragment& fragment)
{
    return KeywordHash(fragment.View());
}

bool EqualsNoCase(std::u16string_view text, std::u16string_view word)
{
    if (text.size() != word.size())
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        if (FoldAscii(text[i]) != FoldAscii(word[i]))
            return false;
    return true;
}

} // namespace

int32_t ParseScriptInt(std::u16string_view text)
{
    ParsedInteger parsed = ParseInteger(text);
    if (parsed.negative) {
        if (parsed.magnitude >= 0x80000000ull)
            return std::numeric_limits<int32_t>::min();
        return -int32_t(parsed.magnitude);
    }
    if (parsed.magnitude > 0x7FFFFFFFull)
        return std::numeric_limits<int32_t>::max();
    return int32_t(parsed.magnitude);
}

uint32_t ParseScriptUnsigned(std::u16string_view text)
{
    ParsedInteger parsed = ParseInteger(text);
    if (parsed.overflow)
        return 0xFFFFFFFFu;
    uint32_t value = uint32_t(parsed.magnitude);
    return parsed.negative ? uint32_t(0u - value) : value;
}

float ParseScriptFloat(std::u16string_view text)
{
    size_t at = 0;
    while (at < text.size() && IsNumberSpace(text[at]))
        ++at;
    std::string number;
    bool negative = false;
    if (at < text.size() && (text[at] == u'+' || text[at] == u'-'))
        negative = text[at++] == u'-';
    // Where the first significant digit stands relative to the decimal
    // point tells an overflow from an underflow.
    long magnitude = 0;
    bool significant = false, point = false, digits = false;
    for (; at < text.size(); ++at) {
        char16_t c = text[at];
        if (IsDecimalDigit(c)) {
            digits = true;
            if (c != u'0')
                significant = true;
            if (significant && !point)
                ++magnitude;
            else if (!significant && point)
                --magnitude;
            number.push_back(char(c));
        } else if (c == u'.' && !point) {
            point = true;
            number.push_back('.');
        } else {
            break;
        }
    }
    if (!digits || !significant)
        return negative ? -0.0f : 0.0f;
    if (at + 1 < text.size() && (text[at] == u'e' || text[at] == u'E')) {
        size_t e = at + 1;
        bool exponentNegative = false;
        if (e < text.size() && (text[e] == u'+' || text[e] == u'-'))
            exponentNegative = text[e++] == u'-';
        if (e < text.size() && IsDecimalDigit(text[e])) {
            long exponent = 0;
            for (; e < text.size() && IsDecimalDigit(text[e]); ++e)
                exponent = std::min(exponent * 10 + (text[e] - u'0'), 100000L);
            number += exponentNegative ? "e-" : "e";
            number += std::to_string(exponent);
            magnitude += exponentNegative ? -exponent : exponent;
        }
    }
    double value = 0;
    auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), value);
    if (error == std::errc::result_out_of_range)
        value = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative)
        value = -value;
    if (value > FLT_MAX)
        return FLT_MAX;
    if (value < -FLT_MAX)
        return -FLT_MAX;
    if (value != 0 && std::fabs(value) < FLT_MIN)
        return 0.0f;
    return float(value);
}

FragmentStream::FragmentStream(const BasicArray<Fragment>& fragments)
    : m_cursor(fragments.data())
    , m_end(fragments.data() + fragments.size())
{
}

FragmentStream::FragmentStream(const Fragment& parent)
    : FragmentStream(parent.Children())
{
}

const Fragment* FragmentStream::NextFragment()
{
    if (m_cursor == m_end)
        return nullptr;
    return m_cursor++;
}

const Fragment* FragmentStream::NextWithText()
{
    const Fragment* fragment = NextFragment();
    return fragment && !fragment->IsEmpty() ? fragment : nullptr;
}

FragmentStream& FragmentStream::ReadString(String& out)
{
    if (const Fragment* fragment = NextWithText()) {
        if (fragment->HasChildren())
            LookupLocalizedText(*fragment, out);
        else
            out = fragment->TextString();
    }
    return *this;
}

FragmentStream& FragmentStream::ReadSubString(SubString& out)
{
    if (const Fragment* fragment = NextWithText()) {
        if (fragment->HasChildren()) {
            String text = out.ToString();
            if (LookupLocalizedText(*fragment, text))
                out = text;
            else
                out = SubString(text);
        } else {
            out = fragment->Text();
        }
    }
    return *this;
}

FragmentStream& FragmentStream::ReadBool(bool& out)
{
    if (const Fragment* fragment = NextWithText()) {
        std::u16string_view text = fragment->View();
        if (IsDecimalDigit(text.front()))
            out = ParseScriptInt(text) != 0;
        else
            out = EqualsNoCase(text, u"true");
    }
    return *this;
}

FragmentStream& FragmentStream::ReadBoolOrToggle(bool& out)
{
    if (const Fragment* fragment = NextWithText()) {
        std::u16string_view text = fragment->View();
        if (IsDecimalDigit(text.front()))
            out = ParseScriptInt(text) != 0;
        else if (EqualsNoCase(text, u"toggle"))
            out = !out;
        else
            out = EqualsNoCase(text, u"true");
    }
    return *this;
}

FragmentStream& FragmentStream::ReadInt(int32_t& out)
{
    if (const Fragment* fragment = NextWithText())
        out = ParseScriptInt(fragment->View());
    return *this;
}

FragmentStream& FragmentStream::ReadUnsigned(uint32_t& out)
{
    if (const Fragment* fragment = NextWithText())
        out = ParseScriptUnsigned(fragment->View());
    return *this;
}

FragmentStream& FragmentStream::ReadByte(uint8_t& out)
{
    if (const Fragment* fragment = NextWithText())
        out = uint8_t(std::min(ParseScriptUnsigned(fragment->View()), 255u));
    return *this;
}

FragmentStream& FragmentStream::ReadFloat(float& out)
{
    if (const Fragment* fragment = NextWithText())
        out = ParseScriptFloat(fragment->View());
    return *this;
}

FragmentStream& FragmentStream::ReadPoint(Point& out)
{
    return ReadFloat(out.x).ReadFloat(out.y);
}

FragmentStream& FragmentStream::ReadPoint(Size& out)
{
    return ReadFloat(out.width).ReadFloat(out.height);
}

FragmentStream& FragmentStream::ReadRect(Rect& out)
{
    return ReadFloat(out.left).ReadFloat(out.top).ReadFloat(out.right).ReadFloat(out.bottom);
}

FragmentStream& FragmentStream::ReadColor(Colour& out)
{
    if (AtEnd())
        return *this;
    float* components[] = { &out.red, &out.green, &out.blue };
    for (float* component : components) {
        if (const Fragment* fragment = NextWithText())
            *component = float(std::min(ParseScriptUnsigned(fragment->View()), 255u)) / 255.0f;
    }
    out.alpha = 1.0f;
    return *this;
}

FragmentStream& FragmentStream::ReadHorizontalAlignment(HorizontalAlignment& out)
{
    if (const Fragment* fragment = NextWithText()) {
        switch (HashOf(*fragment)) {
        case KeywordHash(u"Right"):
            out = kAlignRight;
            break;
        case KeywordHash(u"Center"):
            out = kAlignCenter;
            break;
        case KeywordHash(u"Justified"):
            out = kAlignJustified;
            break;
        default:
            out = kAlignLeft;
        }
    }
    return *this;
}

FragmentStream& FragmentStream::ReadVerticalAlignment(VerticalAlignment& out)
{
    if (const Fragment* fragment = NextWithText()) {
        switch (HashOf(*fragment)) {
        case KeywordHash(u"Bottom"):
            out = kAlignBottom;
            break;
        case KeywordHash(u"Center"):
            out = kAlignMiddle;
            break;
        default:
            out = kAlignTop;
        }
    }
    return *this;
}

FragmentStream& FragmentStream::ReadCursorKind(CursorKind& out)
{
    static constexpr struct {
        uint32_t hash;
        CursorKind kind;
    } kinds[] = {
        { KeywordHash(u"None"), kCursorNone },
        { KeywordHash(u"Clickable"), kCursorClickable },
        { KeywordHash(u"Clicked"), kCursorClicked },
        { KeywordHash(u"Grabable"), kCursorGrabable },
        { KeywordHash(u"Grabbed"), kCursorGrabbed },
        { KeywordHash(u"Release"), kCursorRelease },
        { KeywordHash(u"Drop"), kCursorDrop },
        { KeywordHash(u"Pickable"), kCursorPickable },
        { KeywordHash(u"Picked"), kCursorPicked },
        { KeywordHash(u"Up"), kCursorUp },
        { KeywordHash(u"Down"), kCursorDown },
        { KeywordHash(u"Left"), kCursorLeft },
        { KeywordHash(u"Right"), kCursorRight },
        { KeywordHash(u"GoodJob"), kCursorGoodJob },
        { KeywordHash(u"Busy"), kCursorBusy },
    };
    if (const Fragment* fragment = NextWithText()) {
        uint32_t hash = HashOf(*fragment);
        out = kCursorDefault;
        for (const auto& entry : kinds)
            if (entry.hash == hash)
                out = entry.kind;
    }
    return *this;
}

FragmentStream& FragmentStream::ReadFragment(Fragment& out)
{
    const Fragment* fragment = NextFragment();
    out = fragment ? *fragment : Fragment();
    return *this;
}

FragmentStream& FragmentStream::ReadRest(BasicArray<Fragment>& out)
{
    out.insert(out.end(), m_cursor, m_end);
    m_cursor = m_end;
    return *this;
}

namespace {

template<class T, class Read>
bool ReadKeyWith(Script& script, const String& section, const String& key, T& out, Read read)
{
    BasicArray<Fragment>* fragments = nullptr;
    if (!script.GetKey(section, key, fragments))
        return false;
    FragmentStream stream(*fragments);
    (stream.*read)(out);
    return true;
}

} // namespace

bool ReadKey(Script& script, const String& section, const String& key, String& out)
{
    return ReadKeyWith(script, section, key, out, &FragmentStream::ReadString);
}

bool ReadKey(Script& script, const String& section, const String& key, bool& out)
{
    return ReadKeyWith(script, section, key, out, &FragmentStream::ReadBool);
}

bool ReadKey(Script& script, const String& section, const String& key, uint32_t& out)
{
    return ReadKeyWith(script, section, key, out, &FragmentStream::ReadUnsigned);
}

bool ReadKey(Script& script, const String& section, const String& key, HorizontalAlignment& out)
{
    return ReadKeyWith(script, section, key, out, &FragmentStream::ReadHorizontalAlignment);
}

bool ReadKey(Script& script, const String& section, const String& key, VerticalAlignment& out)
{
    return ReadKeyWith(script, section, key, out, &FragmentStream::ReadVerticalAlignment);
}

bool ReadKey(Script& script, const String& section, const String& key, CursorKind& out)
{
    return ReadKeyWith(script, section, key, out, &FragmentStream::ReadCursorKind);
}

} // namespace KOLVO
