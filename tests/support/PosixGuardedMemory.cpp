/*
 * Maps whole pages plus one that is made inaccessible, and places the block so that it ends right
 * at that page.
 */
#include "support/PosixGuardedMemory.h"

#include <stdexcept>
#include <sys/mman.h>
#include <unistd.h>

namespace KOLVO::Testing {

GuardedMemory::GuardedMemory(size_t size)
    : m_size(size)
{
    size_t page = size_t(sysconf(_SC_PAGESIZE));
    size_t pages = (size + page - 1) / page * page;
    m_mapped = pages + page;
    m_mapping = mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (m_mapping == MAP_FAILED)
        throw std::runtime_error("no memory to guard");
    auto* base = static_cast<uint8_t*>(m_mapping);
    if (mprotect(base + pages, page, PROT_NONE) != 0)
        throw std::runtime_error("cannot guard memory");
    // With 4096-byte pages, 5000 bytes take 8192, so the block starts 3192 bytes in.
    m_data = base + pages - size;
}

GuardedMemory::~GuardedMemory()
{
    munmap(m_mapping, m_mapped);
}

} // namespace KOLVO::Testing
