#pragma once

#include <cstddef>
#include <cstdint>

namespace KOLVO::Testing {

// Memory whose last byte is followed by a page that cannot be touched, so
// that a write past its end stops the test at once, also from library code
// that the sanitizers do not see. Owned by the test that makes it.
class GuardedMemory {
public:
    explicit GuardedMemory(size_t size);
    ~GuardedMemory();
    GuardedMemory(const GuardedMemory&) = delete;
    GuardedMemory& operator=(const GuardedMemory&) = delete;

    uint8_t* data() const { return m_data; }
    size_t size() const { return m_size; }

private:
    void* m_mapping { nullptr };
    size_t m_mapped { 0 };
    uint8_t* m_data { nullptr };
    size_t m_size { 0 };
};

} // namespace KOLVO::Testing
