/*
 * Manages the shared block behind 8-bit text. The object's one pointer addresses the bytes, with
 * the header directly in front of them, and null stands for empty text. Copies raise the share
 * count, moves take the pointer over, and Drop gives up one owner's part.
 */
#include "core/ByteString.h"

#include "core/Exception.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace KOLVO {

ByteString::ByteString(const char* bytes, uint32_t length)
{
    if (!bytes || !length)
        return;
    // Keeps length + 1 from wrapping to 0 in the size computed next.
    if (length >= 0xFFFFFFFEu)
        throw RangeException::Instance();
    // Setting bit 32 never lowers the number, so text and final 0 fit: length 5 gives 38 slots,
    // capacity 37; length 40 gives 41, capacity 40.
    uint32_t slots = (length + 1) | 32;
    void* memory = std::malloc(sizeof(Block) + slots);
    if (!memory)
        throw std::bad_alloc();
    Block* block = static_cast<Block*>(memory);
    // Counts the owners beyond the first, so 0 means a single owner.
    block->share = 0;
    block->capacity = slots - 1;
    block->length = length;
    m_bytes = reinterpret_cast<char*>(block + 1);
    std::memcpy(m_bytes, bytes, length);
    m_bytes[length] = 0;
}

ByteString::ByteString(std::string_view bytes)
    : ByteString(bytes.data(), uint32_t(bytes.size()))
{
}

ByteString::ByteString(const ByteString& other) noexcept
    : m_bytes(other.m_bytes)
{
    if (m_bytes)
        ++Head()->share;
}

ByteString::ByteString(ByteString&& other) noexcept
    : m_bytes(other.m_bytes)
{
    other.m_bytes = nullptr;
}

ByteString::~ByteString()
{
    Drop();
}

ByteString& ByteString::operator=(const ByteString& other) noexcept
{
    // Covers self-assignment and two objects already sharing a block: neither changes the count.
    if (m_bytes != other.m_bytes) {
        if (other.m_bytes)
            ++other.Head()->share;
        Drop();
        m_bytes = other.m_bytes;
    }
    return *this;
}

ByteString& ByteString::operator=(ByteString&& other) noexcept
{
    if (this != &other) {
        Drop();
        m_bytes = other.m_bytes;
        other.m_bytes = nullptr;
    }
    return *this;
}

void ByteString::Drop()
{
    if (!m_bytes)
        return;
    if (Head()->share > 0)
        --Head()->share;
    else
        std::free(Head());
    m_bytes = nullptr;
}

} // namespace KOLVO
