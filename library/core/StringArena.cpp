#include "core/StringArena.h"

#include "core/Exception.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <new>

namespace KOLVO {

namespace {

constexpr size_t kAlign = alignof(std::max_align_t);

size_t RoundUp(size_t bytes)
{
    return (bytes + kAlign - 1) & ~(kAlign - 1);
}

} // namespace

StringArena* StringArena::Create()
{
    return new StringArena;
}

StringArena::~StringArena()
{
    for (char* chunk : m_chunks)
        std::free(chunk);
}

void StringArena::Release()
{
    if (--m_holds == 0)
        delete this;
}

void* StringArena::Allocate(size_t bytes)
{
    bytes = RoundUp(std::max<size_t>(bytes, 1));
    if (bytes > m_left) {
        // Chunks double up to a megabyte, so that a large script needs few
        // and a small one wastes little; an outsize request gets its own.
        size_t size = std::max(bytes, m_chunkSize);
        m_chunkSize = std::min<size_t>(m_chunkSize * 2, 1024 * 1024);
        auto* chunk = static_cast<char*>(std::malloc(size));
        if (!chunk)
            throw std::bad_alloc();
        m_chunks.push_back(chunk);
        m_reserved += size;
        m_next = chunk;
        m_left = size;
    }
    void* at = m_next;
    m_next += bytes;
    m_left -= bytes;
    return at;
}

String StringArena::Make(const char16_t* text, uint32_t length)
{
    String made;
    if (length == 0)
        return made;
    if (length >= String::npos - 1)
        throw RangeException::Instance();
    // The arena's address, then the string's block header, then the units
    // and their closing 0.
    auto* prefix = static_cast<StringArena**>(
        Allocate(sizeof(StringArena*) + sizeof(String::Block) + (size_t(length) + 1) * sizeof(char16_t)));
    *prefix = this;
    auto* block = reinterpret_cast<String::Block*>(prefix + 1);
    block->share = 0;
    block->capacity = length;
    block->length = length;
    block->flags = String::kBlockInArena;
    auto* units = reinterpret_cast<char16_t*>(block + 1);
    std::memcpy(units, text, size_t(length) * sizeof(char16_t));
    units[length] = 0;
    made.m_text = units;
    Retain();
    return made;
}

} // namespace KOLVO
