#pragma once

#include "core/String.h"

namespace KOLVO {

// A window onto a String. It shares the string's block, so later changes made
// through other values of that string do not show through it.
class SubString {
public:
    SubString() = default;
    SubString(const String& text);
    SubString(const String& text, uint32_t start, uint32_t length);
    SubString& operator=(const String& text);
    virtual ~SubString() = default;

    const String& Base() const { return m_text; }
    uint32_t Start() const { return m_start; }
    uint32_t Length() const { return m_length; }
    bool IsEmpty() const { return m_length == 0; }
    // Throws a RangeException value when index is not below the length.
    char16_t operator[](uint32_t index) const;
    const char16_t* Data() const { return m_text.Text() + m_start; }
    std::u16string_view View() const { return { Data(), m_length }; }
    String ToString() const { return m_text.Substring(m_start, m_length); }

private:
    String m_text;
    uint32_t m_start { 0 };
    uint32_t m_length { 0 };
};

} // namespace KOLVO
