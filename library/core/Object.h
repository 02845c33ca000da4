#pragma once

#include "core/Containers.h"
#include "core/SharedLock.h"

#include <cstdint>

namespace KOLVO {

// The root of every service, factory, scripted object, storage node and
// control. Instances live on the heap and are owned by reference count: the
// count starts at 0, RefPointer and owners add references, and the object
// destroys itself when its count falls to zero. An object may adopt or
// aggregate children; each child holds one reference from its owner and is
// released, last first, when the owner goes. Object is a virtual base of all
// its subclasses; a most-derived class that wants to share a lock passes the
// donor to Object's constructor or calls ShareLockOf before it is shared.
class Object {
public:
    Object();
    explicit Object(Object* lockDonor);
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Slot order of the original's virtual table.
    virtual void AddRef();
    virtual void Release();
    virtual ~Object();
    virtual void FinalRelease();
    virtual bool CanAggregate(Object& child);
    virtual void DidAggregate(Object& child);
    virtual bool CanAdopt(Object& child);
    virtual void DidAdopt(Object& child);
    virtual void WillRelease(Object& child);
    virtual bool CanBeAggregatedBy(Object& parent);
    virtual void AggregatedBy(Object& parent);
    virtual bool CanBeAdoptedBy(Object& parent);
    virtual void AdoptedBy(Object& parent);
    virtual void ReleasedBy(Object& parent);

    bool Adopt(Object* child);
    bool Aggregate(Object* child);
    // The outermost aggregating object; reference counting lands here.
    Object* AggregateRoot();

    Object* Owner() const { return m_owner; }
    Object* AggregateParent() const { return m_aggregateRoot; }
    const BasicArray<Object*>& Children() const { return m_children; }
    int32_t ReferenceCount() const { return m_refCount; }

    SharedLock* Lock() const { return m_lock; }
    void EnterLock() const { m_lock->Enter(); }
    void LeaveLock() const { m_lock->Leave(); }
    // Switches to the donor's lock. Only valid while nothing else holds or
    // shares this object's current lock (that is, during construction).
    void ShareLockOf(Object* donor);

private:
    bool Attach(Object* child, bool aggregate);

    int32_t m_refCount { 0 };
    SharedLock* m_lock { nullptr };
    Object* m_owner { nullptr };
    Object* m_aggregateRoot { nullptr };
    BasicArray<Object*> m_children;
};

// Holds an object's lock for the lifetime of a scope.
class ObjectLock {
public:
    explicit ObjectLock(const Object& object)
        : m_lock(object.Lock())
    {
        m_lock->Enter();
    }
    ~ObjectLock() { m_lock->Leave(); }
    ObjectLock(const ObjectLock&) = delete;
    ObjectLock& operator=(const ObjectLock&) = delete;

private:
    SharedLock* m_lock;
};

// Finds the nearest object of class T: at start and among its attached
// objects depth first, then at each owner in turn and among its other
// attached objects. Returns a borrowed pointer or null.
template<class T>
T* FindNearestBelow(Object& node, const Object* skip)
{
    if (T* hit = dynamic_cast<T*>(&node))
        return hit;
    for (Object* child : node.Children()) {
        if (child == skip)
            continue;
        if (T* hit = FindNearestBelow<T>(*child, nullptr))
            return hit;
    }
    return nullptr;
}

template<class T>
T* FindNearest(Object& start)
{
    const Object* skip = nullptr;
    for (Object* node = &start; node; node = node->Owner()) {
        if (T* hit = FindNearestBelow<T>(*node, skip))
            return hit;
        skip = node;
    }
    return nullptr;
}

} // namespace KOLVO
