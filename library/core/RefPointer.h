#pragma once

#include "core/Object.h"

#include <cstddef>
#include <utility>

namespace KOLVO {

// An intrusive strong reference. References land on the target's aggregate
// root, so a pointer to an aggregated part keeps the whole aggregate alive.
template<class T>
class RefPointer {
public:
    RefPointer() = default;
    RefPointer(std::nullptr_t) { }
    RefPointer(T* target)
        : m_target(target)
    {
        Retain(m_target);
    }
    RefPointer(const RefPointer& other)
        : m_target(other.m_target)
    {
        Retain(m_target);
    }
    RefPointer(RefPointer&& other) noexcept
        : m_target(std::exchange(other.m_target, nullptr))
    {
    }
    template<class U>
    RefPointer(const RefPointer<U>& other)
        : m_target(other.Get())
    {
        Retain(m_target);
    }
    ~RefPointer() { Drop(m_target); }

    RefPointer& operator=(T* target)
    {
        if (target == m_target)
            return *this;
        Retain(target);
        T* old = std::exchange(m_target, target);
        Drop(old);
        return *this;
    }
    RefPointer& operator=(const RefPointer& other) { return *this = other.m_target; }
    RefPointer& operator=(RefPointer&& other) noexcept
    {
        if (this != &other) {
            T* old = std::exchange(m_target, std::exchange(other.m_target, nullptr));
            Drop(old);
        }
        return *this;
    }
    RefPointer& operator=(std::nullptr_t) { return *this = static_cast<T*>(nullptr); }

    T* Get() const { return m_target; }
    T* operator->() const { return m_target; }
    T& operator*() const { return *m_target; }
    explicit operator bool() const { return m_target != nullptr; }
    bool operator==(const RefPointer& other) const { return m_target == other.m_target; }
    bool operator==(const T* other) const { return m_target == other; }
    bool operator==(std::nullptr_t) const { return m_target == nullptr; }

    // Gives up the reference without releasing it.
    T* Leak() { return std::exchange(m_target, nullptr); }

private:
    static void Retain(T* target)
    {
        if (target)
            static_cast<Object*>(target)->AggregateRoot()->AddRef();
    }
    static void Drop(T* target)
    {
        if (target)
            static_cast<Object*>(target)->AggregateRoot()->Release();
    }

    T* m_target { nullptr };
};

// Casts a freshly made object (count 0) to the wanted class; an object of
// another class is released and the result is null.
template<class T>
RefPointer<T> AdoptAs(Object* made)
{
    RefPointer<Object> holder(made);
    return RefPointer<T>(dynamic_cast<T*>(made));
}

} // namespace KOLVO
