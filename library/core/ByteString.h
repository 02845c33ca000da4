#pragma once

#include <cstdint>
#include <string_view>

namespace KOLVO {

// 8-bit text in a shared copy-on-write block with the same layout as String
// (share count, capacity, length, bytes, a terminating 0). It only carries
// the result of converting a String into a code page.
class ByteString {
public:
    ByteString() noexcept = default;
    ByteString(const char* bytes, uint32_t length);
    explicit ByteString(std::string_view bytes);
    ByteString(const ByteString& other) noexcept;
    ByteString(ByteString&& other) noexcept;
    ~ByteString();
    ByteString& operator=(const ByteString& other) noexcept;
    ByteString& operator=(ByteString&& other) noexcept;

    uint32_t Length() const { return m_bytes ? Head()->length : 0; }
    bool IsEmpty() const { return Length() == 0; }
    uint32_t Capacity() const { return m_bytes ? Head()->capacity : 0; }
    uint32_t ShareCount() const { return m_bytes ? Head()->share : 0; }
    // Never null; followed by a 0 byte.
    const char* Bytes() const { return m_bytes ? m_bytes : ""; }
    std::string_view View() const { return { Bytes(), Length() }; }

private:
    struct Block {
        uint32_t share;
        uint32_t capacity;
        uint32_t length;
    };
    Block* Head() const { return reinterpret_cast<Block*>(m_bytes) - 1; }
    void Drop();

    char* m_bytes { nullptr };
};

} // namespace KOLVO
