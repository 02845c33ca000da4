/*
 * Implements reference counting and the owner tree, both guarded by a lock that several objects
 * may share. Adopt and Aggregate meet in Attach, which asks both sides for consent, links the
 * child, takes a reference and then notifies both. Release undoes this when the count runs out.
 * The default hooks consent and do nothing, so subclasses override just what they need.
 */
#include "core/Object.h"

namespace KOLVO {

Object::Object()
    : m_lock(SharedLock::Create())
{
}

Object::Object(Object* lockDonor)
{
    if (lockDonor) {
        m_lock = lockDonor->m_lock;
        m_lock->Share();
    } else {
        m_lock = SharedLock::Create();
    }
}

Object::~Object()
{
    m_lock->GiveUp();
}

void Object::ShareLockOf(Object* donor)
{
    if (!donor || donor->m_lock == m_lock)
        return;
    SharedLock* old = m_lock;
    m_lock = donor->m_lock;
    m_lock->Share();
    old->GiveUp();
}

void Object::AddRef()
{
    ObjectLock guard(*this);
    ++m_refCount;
}

void Object::Release()
{
    // The object may be destroyed below; its lock outlives it because this
    // call holds one entry.
    SharedLock* lock = m_lock;
    lock->Enter();
    // Also true for an object still at count 0: the decrement gives -1 and it is destroyed.
    if (--m_refCount <= 0) {
        while (!m_children.empty()) {
            Object* child = m_children.back();
            m_children.pop_back();
            bool aggregated = child->m_aggregateRoot != nullptr;
            // The links are cleared before the hooks run, so WillRelease and ReleasedBy see a
            // child without an owner. Aggregated children get neither call.
            child->m_owner = nullptr;
            child->m_aggregateRoot = nullptr;
            if (!aggregated) {
                WillRelease(*child);
                child->ReleasedBy(*this);
            }
            child->Release();
        }
        // Called before the destructor starts, so overrides still run on the complete object,
        // though its children are already detached.
        FinalRelease();
        delete this;
    }
    lock->Leave();
}

void Object::FinalRelease()
{
}
bool Object::CanAggregate(Object&)
{
    return true;
}
void Object::DidAggregate(Object&)
{
}
bool Object::CanAdopt(Object&)
{
    return true;
}
void Object::DidAdopt(Object&)
{
}
void Object::WillRelease(Object&)
{
}
bool Object::CanBeAggregatedBy(Object&)
{
    return true;
}
void Object::AggregatedBy(Object&)
{
}
bool Object::CanBeAdoptedBy(Object&)
{
    return true;
}
void Object::AdoptedBy(Object&)
{
}
void Object::ReleasedBy(Object&)
{
}

bool Object::Attach(Object* child, bool aggregate)
{
    if (!child || child == this)
        return false;
    ObjectLock guard(*this);
    // A child has at most one owner; a second Attach fails until the first owner lets go.
    if (child->m_owner)
        return false;
    if (aggregate) {
        if (!CanAggregate(*child) || !child->CanBeAggregatedBy(*this))
            return false;
    } else {
        if (!CanAdopt(*child) || !child->CanBeAdoptedBy(*this))
            return false;
    }
    m_children.push_back(child);
    child->m_owner = this;
    if (aggregate)
        child->m_aggregateRoot = this;
    // The owner's reference, given back in Release. If both objects share a lock, this enters it
    // again on the same thread.
    child->AddRef();
    if (aggregate) {
        DidAggregate(*child);
        child->AggregatedBy(*this);
    } else {
        DidAdopt(*child);
        child->AdoptedBy(*this);
    }
    return true;
}

bool Object::Adopt(Object* child)
{
    return Attach(child, false);
}

bool Object::Aggregate(Object* child)
{
    return Attach(child, true);
}

Object* Object::AggregateRoot()
{
    // Despite its name, m_aggregateRoot holds the direct aggregating parent, so the outermost one
    // is found by climbing.
    Object* node = this;
    while (node->m_aggregateRoot)
        node = node->m_aggregateRoot;
    return node;
}

} // namespace KOLVO
