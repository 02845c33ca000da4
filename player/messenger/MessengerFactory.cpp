/*
 * Turns a script section name into a live object of the class that the section asks for.
 * CreateMessenger refuses a section that needs itself and sends a request for a Messenger to the
 * root factory. MessengerFactory::Create answers it by resolving the name to a script and a class
 * name, looking up the type in m_classes and sending a second request, for that type, to its
 * adopted class factories. The adoption hooks keep m_classes in step with those children, so a
 * class must be adopted before sections of that class can be made.
 */
#include "messenger/MessengerFactory.h"

#include "core/ObjectRegistry.h"
#include "messenger/MessengerContext.h"
#include "messenger/MessengerErrors.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

#include <algorithm>
#include <vector>

namespace KOLVO {

namespace {

BasicMap<String, const std::type_info*> NamesOf(Object& child)
{
    BasicMap<String, const std::type_info*> names;
    // A child that is no mapper gives an empty map, so the hooks below may pass any child.
    if (auto* mapper = dynamic_cast<MessengerFactoryMapper*>(&child))
        mapper->AddMappings(names);
    return names;
}

} // namespace

MessengerFactory::MessengerFactory(Object* lockDonor)
    : Object(lockDonor)
{
}

Script* MessengerFactory::DefiningScript(const String& name, Script* script)
{
    BasicArray<Script*> visited;
    while (script) {
        BasicArray<Fragment>* defined = nullptr;
        // The walk ends at the first script where "Defined" is not found. This does not prove that
        // the section has a "Class" there; Create checks that itself.
        if (!script->GetKey(name, String(u"Defined"), defined))
            return script;
        visited.push_back(script);
        if (defined->size() != 1)
            return nullptr;
        ScriptContext* context = GetScriptContext();
        Script* next = context ? context->GetScript(defined->front()) : nullptr;
        // If A refers to B and B back to A, A is already in visited and the result is null instead
        // of an endless walk.
        if (!next || std::find(visited.begin(), visited.end(), next) != visited.end())
            return nullptr;
        script = next;
    }
    return nullptr;
}

Object* MessengerFactory::Create(const std::type_info& type, ObjectFactoryArgs* args)
{
    if (type != typeid(Messenger))
        return RecursiveObjectFactoryHelper<Messenger>::Create(type, args);
    auto* request = dynamic_cast<Messenger::ScriptedCreateArgs*>(args);
    if (!request)
        return nullptr;
    ObjectLock guard(*this);
    Script* script = DefiningScript(request->name, request->script);
    if (!script)
        return nullptr;
    BasicArray<Fragment>* classKey = nullptr;
    if (!script->GetKey(request->name, String(u"Class"), classKey))
        return nullptr;
    String className;
    FragmentStream(*classKey).ReadString(className);
    if (className.IsEmpty())
        return nullptr;
    const std::type_info* made = FindClass(className);
    if (!made)
        return nullptr;
    // The new arguments carry the script the references led to, so the object reads its section
    // where its "Class" was found. The qualified call bypasses this override.
    Messenger::ScriptedCreateArgs definition(request->name, request->parent, script);
    return RecursiveObjectFactory::Create(*made, &definition);
}

const std::type_info* MessengerFactory::FindClass(const String& className)
{
    // Create already holds this lock when it calls here, so the lock has to be re-entrant.
    ObjectLock guard(*this);
    auto found = m_classes.find(className);
    return found == m_classes.end() ? nullptr : found->second;
}

bool MessengerFactory::CanAggregate(Object&)
{
    return false;
}

bool MessengerFactory::CanAdopt(Object& child)
{
    if (!dynamic_cast<ObjectFactory*>(&child) || !dynamic_cast<MessengerFactoryMapper*>(&child))
        return false;
    // One taken name refuses the whole child, which is why the emplace in DidAdopt finds every
    // name free.
    for (auto& [name, type] : NamesOf(child))
        if (m_classes.count(name))
            return false;
    return RecursiveObjectFactory::CanAdopt(child);
}

void MessengerFactory::DidAdopt(Object& child)
{
    for (auto& [name, type] : NamesOf(child))
        m_classes.emplace(name, type);
    RecursiveObjectFactory::DidAdopt(child);
}

void MessengerFactory::WillRelease(Object& child)
{
    for (auto& [name, type] : NamesOf(child)) {
        auto found = m_classes.find(name);
        // Comparing the type as well keeps a name that is mapped to something else.
        if (found != m_classes.end() && found->second == type)
            m_classes.erase(found);
    }
    RecursiveObjectFactory::WillRelease(child);
}

MessengerFactory* FindMessengerFactory()
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    return root ? FindNearest<MessengerFactory>(*root) : nullptr;
}

bool RegisterMessengerFactory()
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    if (!root)
        return false;
    if (FindNearest<MessengerFactory>(*root))
        return true;
    RefPointer<MessengerFactory> factory(new MessengerFactory(root.Get()));
    return root->Adopt(factory.Get());
}

namespace {

// The sections being made on this thread, outermost first. A section whose
// making needs itself (a font cache of class Viewport, a graph listing
// itself as a state) would be made until the stack runs out.
struct Making {
    Script* script;
    String name;
};

// One list per thread, so two threads making the same section at once are not mistaken for a
// section that needs itself.
thread_local std::vector<Making> t_making;

class MakingGuard {
public:
    MakingGuard(Script* script, const String& name) { t_making.push_back({ script, name }); }
    ~MakingGuard() { t_making.pop_back(); }
    MakingGuard(const MakingGuard&) = delete;
    MakingGuard& operator=(const MakingGuard&) = delete;
};

bool BeingMade(Script* script, const String& name)
{
    // Script and name must both match: while "Menu" of one script is being made, "menu" of that
    // script is refused, but "Menu" of another script goes ahead.
    for (const Making& making : t_making)
        if (making.script == script && making.name.EqualsNoCase(name))
            return true;
    return false;
}

} // namespace

RefPointer<Messenger> CreateMessenger(const String& name, Messenger* parent, Script* script)
{
    RefPointer<ObjectFactory> root = GetObjectFactory();
    if (!root)
        return nullptr;
    if (!name.IsEmpty() && BeingMade(script, name)) {
        ReportMessengerError(kMessengerErrorMadeWithinItself,
            String(u"The section ") + name + u" is needed to make itself, which never ends");
        return nullptr;
    }
    // The entry must stay until Create returns, because the sections an object needs are requested
    // from within its own making.
    MakingGuard making(script, name);
    Messenger::ScriptedCreateArgs args(name, parent, script);
    return AdoptAs<Messenger>(root->Create(typeid(Messenger), &args));
}

} // namespace KOLVO
