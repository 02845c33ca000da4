#pragma once

#include "core/Colour.h"
#include "core/Containers.h"
#include "core/Geometry.h"
#include "core/String.h"
#include "core/SubString.h"
#include "script/Fragment.h"
#include "script/ScriptCodes.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace KOLVO {

class Script;

// Reads the fragments of a key, or the children of a fragment, one at a
// time as typed values. A small value that borrows the fragments: they must
// outlive it. Every read consumes one fragment when one remains; at the end,
// or on an empty text, the output is left as it was (except where said).
class FragmentStream {
public:
    FragmentStream() = default;
    explicit FragmentStream(const BasicArray<Fragment>& fragments);
    // Over the children of a fragment.
    explicit FragmentStream(const Fragment& parent);
    FragmentStream(const FragmentStream&) = default;
    FragmentStream& operator=(const FragmentStream&) = default;
    virtual ~FragmentStream() = default;

    bool AtEnd() const { return m_cursor == m_end; }
    size_t Remaining() const { return size_t(m_end - m_cursor); }

    // The text; a fragment with children is a localized text: its text names
    // the entry and its first child the table file.
    FragmentStream& ReadString(String& out);
    // The same, as a window on the fragment when no lookup is needed.
    FragmentStream& ReadSubString(SubString& out);
    // A number that is not 0, or "true" in any letter case.
    FragmentStream& ReadBool(bool& out);
    // As ReadBool; "toggle" inverts the present value.
    FragmentStream& ReadBoolOrToggle(bool& out);
    FragmentStream& ReadInt(int32_t& out);
    FragmentStream& ReadUnsigned(uint32_t& out);
    FragmentStream& ReadByte(uint8_t& out);
    FragmentStream& ReadFloat(float& out);
    // Two floats; a size is read the same way.
    FragmentStream& ReadPoint(Point& out);
    FragmentStream& ReadPoint(Size& out);
    FragmentStream& ReadRect(Rect& out);
    // Three bytes of 0-255 and full alpha.
    FragmentStream& ReadColor(Colour& out);
    FragmentStream& ReadHorizontalAlignment(HorizontalAlignment& out);
    FragmentStream& ReadVerticalAlignment(VerticalAlignment& out);
    FragmentStream& ReadCursorKind(CursorKind& out);
    // A copy; at the end the output becomes an empty fragment.
    FragmentStream& ReadFragment(Fragment& out);
    // The fragment itself, or null at the end.
    const Fragment* NextFragment();
    // Appends every remaining fragment.
    FragmentStream& ReadRest(BasicArray<Fragment>& out);

private:
    // The next fragment when it has text; consumes it either way.
    const Fragment* NextWithText();

    const Fragment* m_cursor { nullptr };
    const Fragment* m_end { nullptr };
};

// Integers with an automatic base ("0x" hexadecimal, a leading 0 octal),
// after white space and a sign; the digits end at the first character
// that does not fit, and overflow saturates.
int32_t ParseScriptInt(std::u16string_view text);
// As strtoul: a value beyond 32 bits gives 0xFFFFFFFF, a minus negates.
uint32_t ParseScriptUnsigned(std::u16string_view text);
// A decimal number with a full stop, clamped to the float range; values
// nearer to 0 than the smallest normal float give 0.
float ParseScriptFloat(std::u16string_view text);

// Reads the first key of that name in the section; false, with out as it
// was, when the key is absent or its value does not parse.
bool ReadKey(Script& script, const String& section, const String& key, String& out);
bool ReadKey(Script& script, const String& section, const String& key, bool& out);
bool ReadKey(Script& script, const String& section, const String& key, uint32_t& out);
bool ReadKey(Script& script, const String& section, const String& key, HorizontalAlignment& out);
bool ReadKey(Script& script, const String& section, const String& key, VerticalAlignment& out);
bool ReadKey(Script& script, const String& section, const String& key, CursorKind& out);

} // namespace KOLVO
