/*
 * Gives script objects their names, their place in a tree of parents and children, their
 * attributes, and the messages they send each other. A send finds its target by path and calls the
 * target's Receive, which expands references and executes the actions one by one before the send
 * returns; an empty target name means the parent and then the subscribers. Because sends run
 * nested on the stack, a counter per thread limits their depth. After construction Init must
 * succeed before the parent can find the object, and RegisterGlobal separately enters it in the
 * table of global names. Settings and variables go to the stores of the messenger context.
 */
#include "messenger/Messenger.h"

#include "core/Trace.h"
#include "messenger/MessengerContext.h"
#include "messenger/MessengerErrors.h"
#include "messenger/ScriptStore.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "storage/Folders.h"

#include <algorithm>

namespace KOLVO {

namespace {

// The table holds plain pointers and no references, so an object has to take its entry out before
// it dies; the destructor does so.
Messenger::NameMap& GlobalNames()
{
    static Messenger::NameMap names;
    return names;
}

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

// Turns the fragments under an "Attribute" key into attributes: a fragment's text is the name and
// its children are the value. A name defined again replaces the earlier value.
class AttributeReader : public Script::KeyEnumerator {
public:
    explicit AttributeReader(Messenger& owner)
        : m_owner(owner)
    {
    }
    bool Key(const Script::Key&, const String&, BasicArray<Fragment>& fragments) override
    {
        FragmentStream stream(fragments);
        while (const Fragment* definition = stream.NextFragment())
            m_owner.SetAttribute(definition->TextString(), definition->Children());
        return true;
    }

private:
    Messenger& m_owner;
};

BasicArray<Fragment> OneFragment(const Fragment& fragment)
{
    BasicArray<Fragment> message;
    message.push_back(fragment);
    return message;
}

} // namespace

// Only remembers the parent. The entry in the parent's child map is made by Init, so until then
// the parent's Find does not reach this object. The script's user count taken here is given back
// in the destructor.
Messenger::Messenger(const String& name, Messenger* parent, Script* script)
    : m_sectionName(name)
    , m_name(name)
    , m_script(script)
    , m_parent(parent)
{
    if (m_script)
        m_script->AddUser();
}

Messenger::~Messenger()
{
    UnregisterGlobal();
    // Both loops walk a copy, because Unsubscribe erases entries from the real lists.
    BasicList<Messenger*> subscriptions = m_subscriptions;
    for (Messenger* target : subscriptions)
        Unsubscribe(target);
    BasicList<Messenger*> subscribers = m_subscribers;
    for (Messenger* subscriber : subscribers)
        subscriber->Unsubscribe(this);
    // A child nobody holds goes with its parent; one that is still held
    // elsewhere becomes a root object rather than leave its holders with a
    // dangling pointer.
    while (!m_children.empty()) {
        Messenger* child = m_children.begin()->second;
        m_children.erase(m_children.begin());
        // Cleared before the child can be destroyed, so its destructor does not search this
        // object's map while the loop is emptying it.
        child->m_parent = nullptr;
        // A count of zero means nobody took a reference. The temporary RefPointer raises it to one
        // and, on going out of scope, drops it again, which destroys the child.
        if (child->AggregateRoot()->ReferenceCount() == 0) {
            RefPointer<Messenger> last(child);
        }
    }
    if (m_parent) {
        auto found = m_parent->m_children.find(m_name);
        // The entry may belong to another object of the same name: an object whose Init refused
        // its name or never ran still has m_parent set without being in the map.
        if (found != m_parent->m_children.end() && found->second == this)
            m_parent->m_children.erase(found);
        m_parent = nullptr;
    }
    if (m_script)
        m_script->RemoveUser();
}

String Messenger::Describe() const
{
    String text = Quoted(m_name);
    if (m_script) {
        text += u" (section ";
        text += Quoted(m_sectionName);
        // Native files are named as the user knows them.
        String file = m_script->GetPath().FullText(true);
        // An empty result means that no native path exists, and the storage path is kept.
        String native = StorageToNativePath(file);
        if (!native.IsEmpty())
            file = native;
        if (!file.IsEmpty()) {
            text += u" of ";
            text += file;
        }
        text += u")";
    }
    return text;
}

// Checks the name, links the object into its parent and then reads its attributes from the script
// section. The order matters: a refused name leaves no entry in the parent's map. Of the forbidden
// characters, the colon and the caret have a meaning in the paths that Find reads, so a name
// holding one could not be looked up.
bool Messenger::Init()
{
    if (m_name.EqualsNoCase(String(u"Parent"))) {
        ReportMessengerError(kMessengerErrorReservedName, String(u"The name Parent is reserved: ") + Describe());
        return false;
    }
    if (m_name.FindFirstOf(String(u"@#$%^&*,\"/:")) != String::npos) {
        ReportMessengerError(kMessengerErrorBadName, String(u"A name holds one of @#$%^&*,\"/: ") + Describe());
        return false;
    }
    if (m_parent) {
        if (m_name.IsEmpty()) {
            ReportMessengerError(
                kMessengerErrorEmptyName, String(u"A child of ") + Quoted(m_parent->m_name) + u" has no name");
            // The object was never linked, so it forgets the parent and becomes a root object; the
            // same is done for a duplicate name below.
            m_parent = nullptr;
            return false;
        }
        if (m_parent->m_children.count(m_name)) {
            ReportMessengerError(kMessengerErrorDuplicateName,
                String(u"The name ") + Describe() + u" is taken among the children of " + Quoted(m_parent->m_name));
            m_parent = nullptr;
            return false;
        }
        m_parent->m_children.emplace(m_name, this);
    }
    if (m_script) {
        AttributeReader reader(*this);
        m_script->EnumerateKeys(m_sectionName, String(u"Attribute"), reader);
    }
    return true;
}

// The first object to register a name keeps it; a later one gets false and stays out of the table.
// A local-only object reports success without being entered, so true does not mean that FindGlobal
// will find it.
bool Messenger::RegisterGlobal()
{
    if (m_localOnly)
        return true;
    auto [entry, added] = GlobalNames().emplace(m_name, this);
    if (!added)
        return false;
    m_registeredGlobal = true;
    return true;
}

bool Messenger::UnregisterGlobal()
{
    // Only the entry this object made is removed, so a messenger whose
    // registration was refused cannot take another's name out of the table.
    if (m_localOnly || !m_registeredGlobal)
        return true;
    auto found = GlobalNames().find(m_name);
    if (found != GlobalNames().end() && found->second == this)
        GlobalNames().erase(found);
    m_registeredGlobal = false;
    return true;
}

bool Messenger::IsLocalOnly()
{
    return m_localOnly;
}

Messenger* Messenger::FindGlobal(const String& name)
{
    auto found = GlobalNames().find(name);
    return found == GlobalNames().end() ? nullptr : found->second;
}

// The whole text is parsed before anything is delivered, so a syntax error anywhere in it means
// that no action is performed.
bool Messenger::SendTextTo(const String& text, Messenger* target)
{
    BasicArray<Fragment> message;
    if (!ParseFragments(text, message)) {
        ReportMessengerError(kMessengerErrorParse, String(u"A message does not parse: ") + text);
        return false;
    }
    return Deliver(message, target);
}

bool Messenger::SendText(const String& text, const String& targetName)
{
    BasicArray<Fragment> message;
    if (!ParseFragments(text, message)) {
        ReportMessengerError(kMessengerErrorParse, String(u"A message does not parse: ") + text);
        return false;
    }
    return SendTo(message, targetName);
}

bool Messenger::SendFragmentTo(const Fragment& fragment, Messenger* target)
{
    // Nothing to send counts as success, even when the target is null.
    if (fragment.IsEmpty())
        return true;
    return Deliver(OneFragment(fragment), target);
}

bool Messenger::SendFragment(const Fragment& fragment, const String& targetName)
{
    return SendTo(OneFragment(fragment), targetName);
}

// With an empty name Find returns the parent, so the message goes there first and then to the
// subscribers; having neither is still a success. Naming "Parent" outright reaches the parent
// alone. A name that is given but not found is an error.
bool Messenger::SendTo(const BasicArray<Fragment>& message, const String& targetName)
{
    Messenger* target = Find(targetName);
    if (!targetName.IsEmpty() && !target) {
        ReportMessengerError(kMessengerErrorNoTarget, Quoted(m_name) + u" finds no " + Quoted(targetName));
        return false;
    }
    bool ok = true;
    if (target)
        ok = Deliver(message, target);
    // Broadcast stands on the left of the && so that the subscribers get the message even when the
    // parent failed.
    if (targetName.IsEmpty() && !m_subscribers.empty())
        ok = Broadcast(message, m_subscribers) && ok;
    return ok;
}

// Reports a failure under the sender's name, on top of what the receiver reported. In a nested
// send each level adds its own errors on the way back. A null target fails without a report.
bool Messenger::Deliver(const BasicArray<Fragment>& message, Messenger* target)
{
    if (!target)
        return false;
    if (!target->Receive(message, this)) {
        ReportMessengerError(
            kMessengerErrorDeliver, Quoted(m_name) + u" could not deliver a message to " + Quoted(target->m_name));
        return false;
    }
    return true;
}

namespace {

// Messages are performed as they are sent, so a script whose handlers send
// each other the message they handle would nest until the stack runs out;
// past this depth the message is refused instead. Titles nest a few levels;
// the limit stays low so that the refusal is not crowded out of the kept
// errors by the failures it causes on the way back.
constexpr uint32_t kMaxDeliveryDepth = 32;

// Counted per thread, since nesting is a matter of one thread's stack.
thread_local uint32_t t_deliveryDepth = 0;

// "Message from "Play" to "Menu": Clicked", the message as it is performed.
void TraceMessage(
    const Messenger* sender, const Messenger& target, const BasicArray<Fragment>& message, const char16_t* how = u"")
{
    String text;
    WriteFragments(message, text);
    Trace(String(u"Message") + how + u" from " + (sender ? Quoted(sender->GetName()) : String(u"nobody")) + u" to "
        + Quoted(target.GetName()) + u": " + text);
}

// Counts one level for as long as it lives, so each early return gives the level back. A copy
// would lower the count twice, hence the deleted copying. The count is raised before the test: 32
// nested levels run and the 33rd is refused.
class DeliveryDepth {
public:
    DeliveryDepth() { ++t_deliveryDepth; }
    ~DeliveryDepth() { --t_deliveryDepth; }
    DeliveryDepth(const DeliveryDepth&) = delete;
    DeliveryDepth& operator=(const DeliveryDepth&) = delete;
    bool TooDeep() const { return t_deliveryDepth > kMaxDeliveryDepth; }
};

} // namespace

// Performs a message at this object. References are expanded here by the receiver, on a copy, so
// the sender's message stays as it was. A failing action does not stop those after it; the failure
// is remembered and reported once at the end. An action that is not handled does not count as a
// failure.
bool Messenger::Receive(const BasicArray<Fragment>& message, Messenger* sender)
{
    DeliveryDepth depth;
    if (depth.TooDeep()) {
        ReportMessengerError(kMessengerErrorNesting,
            String(u"Messages to ") + Describe()
                + u" nest too deeply: the script's handlers send each other in a loop");
        return false;
    }
    BasicArray<Fragment> expanded = message;
    if (!ExpandReferences(expanded)) {
        ReportMessengerError(kMessengerErrorExpand, String(u"References do not expand in a message to ") + Describe());
        return false;
    }
    if (Tracing())
        TraceMessage(sender, *this, expanded);
    bool failed = false;
    for (const Fragment& action : expanded)
        if (!action.IsEmpty() && Execute(action, sender) == kActionFailed)
            failed = true;
    if (failed) {
        ReportMessengerError(kMessengerErrorReceive, String(u"An action failed at ") + Describe());
        return false;
    }
    return true;
}

// Performs the message at each subscriber through Execute directly, without Receive, so the whole
// broadcast takes one level of depth however many subscribers there are.
bool Messenger::Broadcast(const BasicArray<Fragment>& message, const BasicList<Messenger*>& subscribers)
{
    if (subscribers.empty())
        return true;
    DeliveryDepth depth;
    if (depth.TooDeep()) {
        ReportMessengerError(kMessengerErrorNesting,
            String(u"A broadcast of ") + Describe()
                + u" nests too deeply: the script's handlers send each other in a loop");
        return false;
    }
    // Performing may change the subscriptions; the list is taken as it was.
    BasicList<Messenger*> targets = subscribers;
    BasicArray<Fragment> expanded = message;
    // The first subscriber expands the references for all of them, so each one gets the same
    // values. The list cannot be empty here, as that case returned above.
    if (!targets.front()->ExpandReferences(expanded)) {
        ReportMessengerError(
            kMessengerErrorBroadcast, String(u"References do not expand in a broadcast of ") + Describe());
        return false;
    }
    bool failed = false;
    for (Messenger* subscriber : targets) {
        if (Tracing())
            TraceMessage(this, *subscriber, expanded, u" (to a subscriber)");
        for (const Fragment& action : expanded)
            if (!action.IsEmpty() && subscriber->Execute(action, this) == kActionFailed)
                failed = true;
    }
    if (failed) {
        ReportMessengerError(kMessengerErrorBroadcast, String(u"An action failed in a broadcast of ") + Describe());
        return false;
    }
    return true;
}

void Messenger::SetTag(const String& tag)
{
    m_tag = tag;
}

// Links the two objects in both directions; subscribing again does nothing. Both lists are
// complete before either notice goes out, so a handler of "Subscribed" already finds the link in
// place and can broadcast or unsubscribe. The target is told first, then this object.
void Messenger::Subscribe(Messenger* target)
{
    if (!target)
        return;
    for (Messenger* subscriber : target->m_subscribers)
        if (subscriber == this)
            return;
    target->m_subscribers.push_back(this);
    m_subscriptions.push_back(target);
    Fragment notice = Fragment::FromText(String(u"Subscribed"));
    SendFragmentTo(notice, target);
    target->SendFragmentTo(notice, this);
}

// Undoes each direction by itself and sends a notice only where an entry was really removed, so a
// second call is silent. Each entry is erased before its notice is sent; a handler that calls this
// again therefore finds it gone and does not recurse.
void Messenger::Unsubscribe(Messenger* target)
{
    if (!target)
        return;
    Fragment notice = Fragment::FromText(String(u"Unsubscribed"));
    auto subscriber = std::find(target->m_subscribers.begin(), target->m_subscribers.end(), this);
    if (subscriber != target->m_subscribers.end()) {
        target->m_subscribers.erase(subscriber);
        SendFragmentTo(notice, target);
    }
    auto subscription = std::find(m_subscriptions.begin(), m_subscriptions.end(), target);
    if (subscription != m_subscriptions.end()) {
        m_subscriptions.erase(subscription);
        target->SendFragmentTo(notice, this);
    }
}

// Resolves a path one step at a time. "Menu:Play" takes the child Menu and asks it for Play;
// "^Main:Play" starts from the global name Main; ":Help" asks the parent for Help, which gives a
// sibling. Each further leading colon climbs one more level. A step that is not found gives null.
Messenger* Messenger::Find(const String& name)
{
    if (name.IsEmpty() || name.EqualsNoCase(String(u"Parent")))
        return m_parent;
    if (name[0] == u':')
        return m_parent ? m_parent->Find(name.Substring(1)) : nullptr;
    uint32_t colon = name.Find(u':');
    String first = colon == String::npos ? name : name.Substring(0, colon);
    Messenger* found = nullptr;
    // The name is neither empty nor led by a colon at this point, so the first part has at least
    // one character to look at.
    if (first[0] == u'^') {
        found = FindGlobal(first.Substring(1));
    } else {
        auto child = m_children.find(first);
        found = child == m_children.end() ? nullptr : child->second;
    }
    if (!found || colon == String::npos)
        return found;
    return found->Find(name.Substring(colon + 1));
}

// Replaces the output with the stored value; when there is no such attribute the output is left
// untouched.
bool Messenger::GetAttribute(const String& name, BasicArray<Fragment>& out) const
{
    auto found = m_attributes.find(name);
    if (found == m_attributes.end())
        return false;
    out = found->second;
    return true;
}

void Messenger::SetAttribute(const String& name, const BasicArray<Fragment>& value)
{
    m_attributes[name] = value;
}

void Messenger::RemoveAttribute(const String& name)
{
    m_attributes.erase(name);
}

// Appends the value of the named attribute to the output. Items of another kind are passed over
// and an unknown attribute adds nothing; both still return true, so neither makes the expansion of
// a message fail.
bool Messenger::ExpandAttributeReference(const Fragment& item, BasicArray<Fragment>& out)
{
    if (!String(item.TextString()).EqualsNoCase(String(u"Attribute")))
        return true;
    String name;
    FragmentStream(item).ReadString(name);
    auto found = m_attributes.find(name);
    if (found != m_attributes.end())
        out.insert(out.end(), found->second.begin(), found->second.end());
    return true;
}

namespace {

// The order must match the numbers that StoreOf takes: 0 user, 1 shared, 2 variable. The index is
// not checked, so kind has to stay within them.
const char16_t* StoreName(int kind)
{
    static const char16_t* names[] = { u"user setting", u"shared setting", u"variable" };
    return names[kind];
}

} // namespace

// Picks the accessor by the name of the kind, so the values of StoreKind need not agree with the
// numbers used by StoreOf. A kind outside the three gives false, here and in the two methods
// below.
bool Messenger::GetStoreValue(StoreKind kind, const String& section, const String& key, String& value)
{
    switch (kind) {
    case StoreKind::User:
        return GetUserSetting(section, key, value);
    case StoreKind::Shared:
        return GetSharedSetting(section, key, value);
    case StoreKind::Var:
        return GetVar(section, key, value);
    }
    return false;
}

bool Messenger::SetStoreValue(StoreKind kind, const String& section, const String& key, const String& value)
{
    switch (kind) {
    case StoreKind::User:
        return SetUserSetting(section, key, value);
    case StoreKind::Shared:
        return SetSharedSetting(section, key, value);
    case StoreKind::Var:
        return SetVar(section, key, value);
    }
    return false;
}

bool Messenger::RemoveStoreValue(StoreKind kind, const String& section, const String& key)
{
    switch (kind) {
    case StoreKind::User:
        return RemUserSetting(section, key);
    case StoreKind::Shared:
        return RemSharedSetting(section, key);
    case StoreKind::Var:
        return RemVar(section, key);
    }
    return false;
}

namespace {

// Asks the context anew on each call and keeps nothing, so a store exchanged in the context is
// used from the next access on.
ScriptStore* StoreOf(int kind)
{
    MessengerContext* context = GetMessengerContext();
    if (!context)
        return nullptr;
    switch (kind) {
    case 0:
        return context->GetUserStore();
    case 1:
        return context->GetSharedStore();
    default:
        return context->GetVarStore();
    }
}

// Reaches a store; a missing one is reported with the entry asked for.
ScriptStore* Store(int kind, const String& who, const String& section, const String& key)
{
    ScriptStore* store = StoreOf(kind);
    if (!store)
        ReportMessengerError(kMessengerErrorNoStore,
            String(u"No ") + StoreName(kind) + u" store for " + who + u", key " + Quoted(key) + u" of section "
                + Quoted(section));
    return store;
}

} // namespace

// The pattern of the accessors from here on: fetch the store, then forward the call. A missing
// store has already been reported by Store, so the method only returns false, and a getter leaves
// its output untouched.
bool Messenger::GetUserSetting(const String& section, const String& key, String& value)
{
    ScriptStore* store = Store(0, Describe(), section, key);
    return store && store->GetValue(section, key, value);
}

bool Messenger::SetUserSetting(const String& section, const String& key, const String& value)
{
    ScriptStore* store = Store(0, Describe(), section, key);
    return store && store->SetValue(section, key, value);
}

bool Messenger::RemUserSetting(const String& section, const String& key)
{
    ScriptStore* store = Store(0, Describe(), section, key);
    return store && store->RemoveKey(section, key);
}

bool Messenger::GetSharedSetting(const String& section, const String& key, String& value)
{
    ScriptStore* store = Store(1, Describe(), section, key);
    return store && store->GetValue(section, key, value);
}

bool Messenger::SetSharedSetting(const String& section, const String& key, const String& value)
{
    ScriptStore* store = Store(1, Describe(), section, key);
    return store && store->SetValue(section, key, value);
}

bool Messenger::RemSharedSetting(const String& section, const String& key)
{
    ScriptStore* store = Store(1, Describe(), section, key);
    return store && store->RemoveKey(section, key);
}

// Kind 2 reaches the variable store through the default branch of StoreOf.
bool Messenger::GetVar(const String& section, const String& key, String& value)
{
    ScriptStore* store = Store(2, Describe(), section, key);
    return store && store->GetValue(section, key, value);
}

bool Messenger::SetVar(const String& section, const String& key, const String& value)
{
    ScriptStore* store = Store(2, Describe(), section, key);
    return store && store->SetValue(section, key, value);
}

bool Messenger::RemVar(const String& section, const String& key)
{
    ScriptStore* store = Store(2, Describe(), section, key);
    return store && store->RemoveKey(section, key);
}

} // namespace KOLVO
