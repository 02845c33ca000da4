/*
 * Gives each exception its own heap copy of a null-terminated 16-bit message, so copies can be
 * destroyed independently and the caller's text need not outlive the constructor call.
 */
#include "core/Exception.h"

#include <cstring>

namespace KOLVO {

namespace {

char16_t* CopyMessage(const char16_t* message)
{
    if (!message)
        return nullptr;
    size_t length = 0;
    while (message[length])
        ++length;
    char16_t* copy = new char16_t[length + 1];
    std::memcpy(copy, message, (length + 1) * sizeof(char16_t));
    return copy;
}

} // namespace

Exception::Exception(const char16_t* message)
    : m_message(CopyMessage(message))
{
}

Exception::Exception(const Exception& other)
    : m_message(CopyMessage(other.m_message))
{
}

Exception& Exception::operator=(const Exception& other)
{
    if (this != &other) {
        // The copy is made before the old text is freed, so a failed allocation leaves this
        // message intact.
        char16_t* copy = CopyMessage(other.m_message);
        delete[] m_message;
        m_message = copy;
    }
    return *this;
}

Exception::~Exception()
{
    delete[] m_message;
}

RangeException* RangeException::Instance()
{
    // Built on the first call and shared by all callers, who must not delete it.
    static RangeException instance;
    return &instance;
}

} // namespace KOLVO
