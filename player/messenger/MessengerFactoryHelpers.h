#pragma once

#include "core/ObjectFactory.h"
#include "core/String.h"
#include "messenger/Forward.h"
#include "messenger/Messenger.h"
#include "messenger/MessengerFactory.h"

#include <typeinfo>

namespace KOLVO {

// A class factory of T that serves one script class name. The helpers below
// are the most derived classes and take the lock donor (the messenger
// factory) for the virtual Object base.
template<class T>
class MessengerFactoryMapperHelper : public MessengerFactoryMapper, public ObjectFactoryHelper<T> {
public:
    explicit MessengerFactoryMapperHelper(const String& className)
        : m_className(className)
    {
    }

    void AddMappings(BasicMap<String, const std::type_info*>& map) override { map.emplace(m_className, &typeid(T)); }
    const String& ClassName() const { return m_className; }

protected:
    // Constructs and initialises; an object whose Init fails is released.
    static T* Make(const String& name, Messenger* parent, Script* script)
    {
        T* made = new T(name, parent, script);
        if (!made->Init()) {
            RefPointer<Object> discard(static_cast<Object*>(made));
            return nullptr;
        }
        return made;
    }

private:
    String m_className;
};

// Makes T(name, parent, script) and runs its Init.
template<class T>
class MessengerFactoryHelper : public MessengerFactoryMapperHelper<T> {
public:
    explicit MessengerFactoryHelper(const String& className, Object* lockDonor = nullptr)
        : Object(lockDonor)
        , MessengerFactoryMapperHelper<T>(className)
    {
    }

    T* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* request = dynamic_cast<Messenger::ScriptedCreateArgs*>(args);
        if (!request)
            return nullptr;
        return this->Make(request->name, request->parent, request->script);
    }
};

// Makes a state: its parent is the nearest state graph around the given
// parent, and without one nothing is made.
template<class T, class Graph = MessengerStateGraph>
class MessengerStateFactoryHelper : public MessengerFactoryMapperHelper<T> {
public:
    explicit MessengerStateFactoryHelper(const String& className, Object* lockDonor = nullptr)
        : Object(lockDonor)
        , MessengerFactoryMapperHelper<T>(className)
    {
    }

    T* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* request = dynamic_cast<Messenger::ScriptedCreateArgs*>(args);
        if (!request || !request->parent)
            return nullptr;
        Graph* graph = FindNearest<Graph>(*request->parent);
        if (!graph)
            return nullptr;
        return this->Make(request->name, graph, request->script);
    }
};

// Makes a state graph: its parent is the nearest recursive state around the
// given parent, or none for a title's top-level graph.
template<class T, class Recursive = MessengerRecursiveState>
class MessengerStateGraphFactoryHelper : public MessengerFactoryMapperHelper<T> {
public:
    explicit MessengerStateGraphFactoryHelper(const String& className, Object* lockDonor = nullptr)
        : Object(lockDonor)
        , MessengerFactoryMapperHelper<T>(className)
    {
    }

    T* CreateInstance(ObjectFactoryArgs* args) override
    {
        auto* request = dynamic_cast<Messenger::ScriptedCreateArgs*>(args);
        if (!request)
            return nullptr;
        Recursive* owner = request->parent ? FindNearest<Recursive>(*request->parent) : nullptr;
        return this->Make(request->name, owner, request->script);
    }
};

} // namespace KOLVO
