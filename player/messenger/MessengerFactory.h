#pragma once

#include "core/Containers.h"
#include "core/ObjectFactory.h"
#include "core/String.h"
#include "messenger/Messenger.h"

#include <typeinfo>

namespace KOLVO {

// A class factory that serves script class names.
class MessengerFactoryMapper : public virtual Object {
public:
    // Enters each script class name served, mapped to the type it makes.
    virtual void AddMappings(BasicMap<String, const std::type_info*>& map) = 0;
};

// Makes scripted objects by section name: follows "Defined" to the script
// that holds the object's definition, reads its "Class" and asks the class
// factory mapped to that name. Adopted by the root factory; it owns its
// class factories (adopted) and borrows the scripts it reads.
class MessengerFactory : public RecursiveObjectFactoryHelper<Messenger> {
public:
    using ClassMap = BasicMap<String, const std::type_info*, Less<String>>;

    explicit MessengerFactory(Object* lockDonor = nullptr);

    // For typeid(Messenger) with a Messenger::ScriptedCreateArgs.
    Object* Create(const std::type_info& type, ObjectFactoryArgs* args) override;

    bool CanAggregate(Object& child) override;
    // Only class factories whose names are all new, and whose types overlap
    // nothing in the tree.
    bool CanAdopt(Object& child) override;
    void DidAdopt(Object& child) override;
    void WillRelease(Object& child) override;

    // The type mapped to a class name (exact case), or null.
    const std::type_info* FindClass(const String& className);
    const ClassMap& Classes() const { return m_classes; }

    // Follows "Defined" from the script for the section of that name and
    // gives the script that holds its "Class"; null for a missing reference,
    // a script that does not load, a malformed value or a cycle.
    static Script* DefiningScript(const String& name, Script* script);

private:
    ClassMap m_classes;
};

// Adopts a MessengerFactory into the root factory, sharing its lock; a
// second call finds it there and succeeds.
bool RegisterMessengerFactory();
// The MessengerFactory nearest to the root factory, or null.
MessengerFactory* FindMessengerFactory();

// Makes the scripted object of that section name through the root factory;
// null when nothing is made.
RefPointer<Messenger> CreateMessenger(const String& name, Messenger* parent, Script* script);

// Makes a class factory for one script class name, sharing the factory's
// lock, and adopts it; false when the adoption is refused (the name or the
// type is already served).
template<class Helper>
bool AdoptScriptClass(MessengerFactory& factory, const String& className)
{
    RefPointer<Helper> classFactory(new Helper(className, &factory));
    return factory.Adopt(classFactory.Get());
}

} // namespace KOLVO
