// Parses arbitrary text as a script value and checks that what the writer
// makes of the fragments parses into the same fragments.
#include "script/Fragment.h"
#include "script/FragmentStream.h"

#include <cstddef>
#include <cstdint>

using namespace KOLVO;

namespace {

// The writer quotes text that starts or ends in white space or holds a
// comment opener, and turns CR into LF; such fragments read back changed.
bool Comparable(const BasicArray<Fragment>& fragments)
{
    for (const Fragment& fragment : fragments) {
        std::u16string_view text = fragment.View();
        if (text.find(u'\r') != std::u16string_view::npos)
            return false;
        if (!fragment.IsQuoted() && (text.find(u"//") != text.npos || text.find(u"/*") != text.npos))
            return false;
        if (!fragment.IsQuoted() && !text.empty()) {
            char16_t last = text.back(), first = text.front();
            if (last <= 0x20 || first <= 0x20 || last >= 0x80 || first >= 0x80)
                return false;
        }
        if (!Comparable(fragment.Children()))
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // The first byte chooses between one unit per byte and UTF-16 pairs.
    if (size == 0)
        return 0;
    String text;
    if (data[0] & 1) {
        for (size_t i = 1; i + 1 < size; i += 2)
            text.Append(char16_t(data[i] | data[i + 1] << 8));
    } else {
        text = String(reinterpret_cast<const char*>(data + 1), uint32_t(size - 1));
    }
    BasicArray<Fragment> fragments;
    if (!ParseFragments(text, fragments))
        return 0;
    Fragment single(text);
    String written;
    WriteFragments(fragments, written);
    BasicArray<Fragment> again;
    if (!ParseFragments(written, again))
        __builtin_trap();
    bool lonelyEmpty
        = fragments.size() == 1 && fragments[0].IsEmpty() && !fragments[0].HasChildren() && !fragments[0].IsQuoted();
    if (Comparable(fragments) && !lonelyEmpty && again != fragments)
        __builtin_trap();
    FragmentStream stream(fragments);
    uint32_t u = 0;
    float f = 0;
    bool b = false;
    Rect rect;
    stream.ReadUnsigned(u).ReadFloat(f).ReadBoolOrToggle(b).ReadRect(rect);
    return 0;
}
