#pragma once

#include "core/StringArena.h"

#include <cstddef>
#include <new>

namespace KOLVO {

// Where the fragment arrays made on this thread come from: the arena of the
// script being loaded while a scope is open, else the heap.
class FragmentArena {
public:
    class Scope {
    public:
        explicit Scope(StringArena* arena);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        StringArena* m_outer;
    };
    static StringArena* Current();
};

// The allocator of fragment arrays. Each block tells where it came from, so
// arrays may be moved and copied anywhere: a block from an arena holds the
// arena until it is given back, one from the heap goes back to the heap.
template<class T>
struct FragmentAllocator {
    using value_type = T;

    FragmentAllocator() = default;
    template<class U>
    FragmentAllocator(const FragmentAllocator<U>&) noexcept
    {
    }

    T* allocate(size_t count)
    {
        StringArena* arena = FragmentArena::Current();
        size_t bytes = kHeader + count * sizeof(T);
        void* raw = arena ? arena->Allocate(bytes) : ::operator new(bytes);
        if (arena)
            arena->Retain();
        *static_cast<StringArena**>(raw) = arena;
        return reinterpret_cast<T*>(static_cast<char*>(raw) + kHeader);
    }

    void deallocate(T* items, size_t) noexcept
    {
        char* raw = reinterpret_cast<char*>(items) - kHeader;
        if (StringArena* arena = *reinterpret_cast<StringArena**>(raw))
            arena->Release();
        else
            ::operator delete(raw);
    }

    template<class U>
    bool operator==(const FragmentAllocator<U>&) const noexcept
    {
        return true;
    }

private:
    static constexpr size_t kHeader = alignof(std::max_align_t);
};

} // namespace KOLVO
