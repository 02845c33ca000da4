#pragma once

#include "core/String.h"
#include "script/Fragment.h"

#include <ostream>
#include <string>

namespace KOLVO {

inline void PrintTo(const String& text, std::ostream* out)
{
    *out << '"' << text.ToUtf8() << '"';
}

} // namespace KOLVO

namespace KOLVO::Testing {

// A fragment list in a form that shows every detail a test may check: each
// text in brackets, a q before quoted ones, children in parentheses.
inline std::string Show(const BasicArray<Fragment>& fragments)
{
    std::string out;
    for (size_t i = 0; i < fragments.size(); ++i) {
        const Fragment& f = fragments[i];
        if (i)
            out += ",";
        if (f.IsQuoted())
            out += "q";
        out += "[" + f.TextString().ToUtf8() + "]";
        if (f.HasChildren())
            out += "(" + Show(f.Children()) + ")";
    }
    return out;
}

// The parse of a value, or "error".
inline std::string Parsed(const std::u16string& value)
{
    BasicArray<Fragment> fragments;
    if (!ParseFragments(String(value.c_str(), uint32_t(value.size())), fragments))
        return "error";
    return Show(fragments);
}

} // namespace KOLVO::Testing
