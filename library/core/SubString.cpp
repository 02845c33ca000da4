/*
 * Builds windows onto a String, cutting the requested range to the text so that indexing only has
 * to check against the window's length.
 */
#include "core/SubString.h"

#include "core/Exception.h"

#include <algorithm>

namespace KOLVO {

SubString::SubString(const String& text)
    : SubString(text, 0, text.Length())
{
}

SubString::SubString(const String& text, uint32_t start, uint32_t length)
{
    if (text.IsEmpty())
        return;
    m_text = text;
    m_start = std::min(start, text.Length());
    // Start 8 and length 5 on 10 units give 2.
    m_length = std::min(length, text.Length() - m_start);
}

SubString& SubString::operator=(const String& text)
{
    *this = SubString(text);
    return *this;
}

char16_t SubString::operator[](uint32_t index) const
{
    if (index >= m_length)
        throw RangeException();
    return m_text[m_start + index];
}

} // namespace KOLVO
