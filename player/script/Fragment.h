#pragma once

#include "core/Containers.h"
#include "core/String.h"
#include "core/SubString.h"
#include "script/FragmentAllocator.h"

#include <cstdint>
#include <string_view>

namespace KOLVO {

class Fragment;
// Fragment arrays made while a script loads live in its arena.
template<>
struct ArrayAllocator<Fragment> {
    using type = FragmentAllocator<Fragment>;
};

// The keyword hash by which script words are matched by meaning: start with
// 5381, then for every 16-bit unit multiply by 33 and XOR the unit.
constexpr uint32_t KeywordHash(std::u16string_view text)
{
    uint32_t hash = 5381;
    for (char16_t unit : text)
        hash = (hash * 33) ^ uint32_t(unit);
    return hash;
}

// One value of a script key: a text, its hash, whether it was quoted, and
// the list written in parentheses after it. A value type; the text shares
// the key's value where the parser did not have to change it.
class Fragment {
public:
    Fragment() = default;
    // The single fragment that the text parses into; empty when it gives
    // none, several or a syntax error.
    explicit Fragment(const String& text);
    // An unquoted fragment of its own text, hashed.
    static Fragment FromText(const SubString& text);

    const SubString& Text() const { return m_text; }
    String TextString() const { return m_text.ToString(); }
    std::u16string_view View() const { return m_text.View(); }
    // The keyword hash of unquoted non-empty text, else 0.
    uint32_t Hash() const { return m_hash; }
    bool IsQuoted() const { return m_quoted; }
    bool IsEmpty() const { return m_text.IsEmpty(); }

    const BasicArray<Fragment>& Children() const { return m_children; }
    BasicArray<Fragment>& Children() { return m_children; }
    bool HasChildren() const { return !m_children.empty(); }

    // Sets the text and the quoted flag and recomputes the hash.
    void SetText(const SubString& text, bool quoted = false);

    bool operator==(const Fragment& other) const;
    bool operator!=(const Fragment& other) const { return !(*this == other); }

private:
    SubString m_text;
    uint32_t m_hash { 0 };
    bool m_quoted { false };
    BasicArray<Fragment> m_children;
};

// Deeper nesting than this is refused by the parser, so that every walk
// over a fragment tree stays within the stack.
constexpr uint32_t kMaxFragmentDepth = 256;

// Parses a value into its fragments; out is cleared first. The fragments
// refer to text's storage wherever no escape or comment changed the text.
bool ParseFragments(const String& text, BasicArray<Fragment>& out);
// The same over a part of a string.
bool ParseFragments(const String& text, uint32_t start, uint32_t length, BasicArray<Fragment>& out);
// Writes fragments back as value text that parses into equal fragments;
// out is replaced.
void WriteFragments(const BasicArray<Fragment>& fragments, String& out);

} // namespace KOLVO
