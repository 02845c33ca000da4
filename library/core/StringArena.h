#pragma once

#include "core/String.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace KOLVO {

// Storage that many strings and records are carved from, one after the
// other, and given back all at once: a loaded script keeps its sections,
// keys and values in one. Strings made here are ordinary strings to their
// users; each one made (with all its copies) holds the arena, and so does
// whoever created it, until Release: the storage goes when the last of them
// does. Counts are not atomic, like a string's share count: an arena and its
// strings stay with the objects of one lock.
class StringArena {
public:
    // A new arena held once by the caller.
    static StringArena* Create();

    void Retain() { ++m_holds; }
    void Release();

    // A string of the units whose characters live in the arena.
    String Make(const char16_t* text, uint32_t length);
    // Room for one object of the size, aligned for any type; the caller
    // constructs and destroys what it puts there.
    void* Allocate(size_t bytes);
    // The bytes of storage the arena holds, used or not.
    size_t Reserved() const { return m_reserved; }

    StringArena(const StringArena&) = delete;
    StringArena& operator=(const StringArena&) = delete;

private:
    StringArena() = default;
    ~StringArena();

    std::vector<char*> m_chunks;
    char* m_next { nullptr };
    size_t m_left { 0 };
    size_t m_chunkSize { 16 * 1024 };
    size_t m_reserved { 0 };
    uint32_t m_holds { 1 };
};

} // namespace KOLVO
