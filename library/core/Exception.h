#pragma once

#include <cstdint>

namespace KOLVO {

// The base exception; owns a heap copy of a 16-bit message, or none.
class Exception {
public:
    Exception() = default;
    explicit Exception(const char16_t* message);
    Exception(const Exception& other);
    Exception& operator=(const Exception& other);
    virtual ~Exception();

    // Null when there is no message.
    const char16_t* Message() const { return m_message; }

private:
    char16_t* m_message { nullptr };
};

// Raised for a string position or length out of range. String operations
// throw a pointer to the one static instance; SubString indexing throws a
// value.
class RangeException : public Exception {
public:
    static RangeException* Instance();
};

} // namespace KOLVO
