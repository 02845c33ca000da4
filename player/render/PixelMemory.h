#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace KOLVO {

// A block of pixel memory with the function that frees it, so that memory
// from another allocator (a decoder library's aligned blocks) can pass
// between its producer and a bitmap without a copy. Move-only; owns the block.
class PixelMemory {
public:
    using Free = void (*)(void*);

    PixelMemory() = default;
    PixelMemory(uint8_t* data, size_t capacity, Free free)
        : m_data(data)
        , m_capacity(data ? capacity : 0)
        , m_free(free)
    {
    }
    ~PixelMemory() { Reset(); }
    PixelMemory(PixelMemory&& other) noexcept { Swap(other); }
    PixelMemory& operator=(PixelMemory&& other) noexcept
    {
        if (this != &other) {
            Reset();
            Swap(other);
        }
        return *this;
    }
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;

    // Zeroed memory of the C heap; empty when there is none.
    static PixelMemory Zeroed(size_t bytes);

    uint8_t* Data() const { return m_data; }
    size_t Capacity() const { return m_capacity; }
    void Swap(PixelMemory& other) noexcept
    {
        std::swap(m_data, other.m_data);
        std::swap(m_capacity, other.m_capacity);
        std::swap(m_free, other.m_free);
    }
    void Reset()
    {
        if (m_data && m_free)
            m_free(m_data);
        m_data = nullptr;
        m_capacity = 0;
        m_free = nullptr;
    }

private:
    uint8_t* m_data { nullptr };
    size_t m_capacity { 0 };
    Free m_free { nullptr };
};

} // namespace KOLVO
