/*
 * Keeps one shared object per identifier and hands out counted references to it. Add and
 * GetOrCreate fill the table, Get and Contains look into it, and Clear empties it, each under the
 * registry's own lock. An object that is also an ObjectRegistryObserver is asked before it goes in
 * and told before it goes out.
 */
#include "core/ObjectRegistry.h"

namespace KOLVO {

bool ObjectRegistryObserver::WillRegister(ObjectRegistry&, uint32_t)
{
    return true;
}

void ObjectRegistryObserver::Removed(ObjectRegistry&, uint32_t)
{
}

namespace {

// Releases the registry at process exit, after the entry function returned.
struct RegistryHolder {
    RefPointer<ObjectRegistry> registry;
    RegistryHolder()
        : registry(new ObjectRegistry)
    {
    }
};

} // namespace

ObjectRegistry& ObjectRegistry::Instance()
{
    static RegistryHolder holder;
    return *holder.registry;
}

bool ObjectRegistry::Add(uint32_t identifier, Object* object)
{
    // Held at once, so that a fresh object that is refused is released.
    RefPointer<Object> hold(object);
    ObjectLock guard(*this);
    if (!object || m_entries.count(identifier))
        return false;
    if (auto* observer = dynamic_cast<ObjectRegistryObserver*>(object))
        if (!observer->WillRegister(*this, identifier))
            return false;
    m_entries.emplace(identifier, hold);
    return true;
}

RefPointer<Object> ObjectRegistry::Get(uint32_t identifier)
{
    ObjectLock guard(*this);
    auto found = m_entries.find(identifier);
    return found == m_entries.end() ? nullptr : found->second;
}

bool ObjectRegistry::Contains(uint32_t identifier)
{
    ObjectLock guard(*this);
    return m_entries.count(identifier) != 0;
}

RefPointer<Object> ObjectRegistry::GetOrCreate(uint32_t identifier, ObjectRegistryInstantiator& instantiator)
{
    ObjectLock guard(*this);
    auto found = m_entries.find(identifier);
    if (found != m_entries.end())
        return found->second;
    // Create runs with the lock held, so a second thread waits and then finds the object. Add
    // enters the same lock again, and it refuses if Create has itself registered the identifier;
    // the result is then null.
    RefPointer<Object> made = instantiator.Create();
    if (made && Add(identifier, made.Get()))
        return made;
    return nullptr;
}

void ObjectRegistry::Clear()
{
    ObjectLock guard(*this);
    // Removed may change the table, so each round starts from the first entry again and erases by
    // identifier, not by iterator. The local reference keeps the object alive through the call.
    while (!m_entries.empty()) {
        auto first = m_entries.begin();
        uint32_t identifier = first->first;
        RefPointer<Object> object = first->second;
        if (auto* observer = dynamic_cast<ObjectRegistryObserver*>(object.Get()))
            observer->Removed(*this, identifier);
        m_entries.erase(identifier);
    }
}

void ObjectRegistry::FinalRelease()
{
    Clear();
}

} // namespace KOLVO
