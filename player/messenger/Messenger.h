#pragma once

#include "core/Containers.h"
#include "core/Object.h"
#include "core/ObjectFactory.h"
#include "core/String.h"
#include "messenger/ActionResult.h"
#include "script/Fragment.h"

namespace KOLVO {

class Script;

// A scripted object: made from a script section by its class, named, placed
// in a tree of named objects, carrying attributes and exchanging messages.
// Owned by reference count, usually by its creator; the children map holds
// no references, and a child leaves it when destroyed. It borrows its
// parent, its script (whose user count it keeps) and the messengers it
// subscribes to or that subscribe to it; destruction undoes every link.
class Messenger : public virtual Object {
public:
    // The factory request for a scripted object.
    class ScriptedCreateArgs : public ObjectFactoryArgs {
    public:
        ScriptedCreateArgs(const String& name, Messenger* parent, Script* script)
            : name(name)
            , parent(parent)
            , script(script)
        {
        }
        String name;
        Messenger* parent;
        Script* script;
    };

    using NameMap = BasicMap<String, Messenger*, StringCaseInsensitiveLess<String>>;
    using AttributeMap = BasicMap<String, BasicArray<Fragment>>;

    // Does not yet enter the object among its parent's children; Init does.
    Messenger(const String& name, Messenger* parent, Script* script);
    ~Messenger() override;

    // Checks the name, enters the object among the parent's children and
    // reads the "Attribute" keys of its section.
    virtual bool Init();
    virtual bool RegisterGlobal();
    virtual bool UnregisterGlobal();
    virtual bool IsLocalOnly();
    virtual bool SendTextTo(const String& text, Messenger* target);
    virtual bool SendText(const String& text, const String& targetName);
    virtual bool SendFragmentTo(const Fragment& fragment, Messenger* target);
    virtual bool SendFragment(const Fragment& fragment, const String& targetName);
    // Performs a message at every subscriber, with this object as sender.
    virtual bool Broadcast(const BasicArray<Fragment>& message, const BasicList<Messenger*>& subscribers);
    virtual bool Deliver(const BasicArray<Fragment>& message, Messenger* target);
    // An empty name reaches the parent and every subscriber.
    virtual bool SendTo(const BasicArray<Fragment>& message, const String& targetName);
    virtual void SetTag(const String& tag);
    virtual void Subscribe(Messenger* target);
    virtual void Unsubscribe(Messenger* target);
    // Replaces the "#", "$", "@" and "%" references of a message.
    virtual bool ExpandReferences(BasicArray<Fragment>& message);
    // Attribute(Name) gives the attribute's value; other items give nothing.
    virtual bool ExpandAttributeReference(const Fragment& item, BasicArray<Fragment>& out);
    // Performs one action; an ActionResult code.
    virtual int Execute(const Fragment& action, Messenger* sender);
    virtual bool Receive(const BasicArray<Fragment>& message, Messenger* sender);
    // "" and "Parent" give the parent, "^Name" a global name, ":Name" asks
    // the parent, "A:B" asks the child A for B.
    virtual Messenger* Find(const String& name);
    virtual bool GetUserSetting(const String& section, const String& key, String& value);
    virtual bool SetUserSetting(const String& section, const String& key, const String& value);
    virtual bool RemUserSetting(const String& section, const String& key);
    virtual bool GetSharedSetting(const String& section, const String& key, String& value);
    virtual bool SetSharedSetting(const String& section, const String& key, const String& value);
    virtual bool RemSharedSetting(const String& section, const String& key);
    virtual bool GetVar(const String& section, const String& key, String& value);
    virtual bool SetVar(const String& section, const String& key, const String& value);
    virtual bool RemVar(const String& section, const String& key);

    bool GetAttribute(const String& name, BasicArray<Fragment>& out) const;
    void SetAttribute(const String& name, const BasicArray<Fragment>& value);
    void RemoveAttribute(const String& name);

    const String& GetName() const { return m_name; }
    const String& GetSectionName() const { return m_sectionName; }
    const String& GetTag() const { return m_tag; }
    Script* GetScript() const { return m_script; }
    Messenger* GetParent() const { return m_parent; }
    const NameMap& Children() const { return m_children; }
    const BasicList<Messenger*>& Subscribers() const { return m_subscribers; }
    const BasicList<Messenger*>& Subscriptions() const { return m_subscriptions; }
    const AttributeMap& Attributes() const { return m_attributes; }

    // The messenger registered under a global name, or null.
    static Messenger* FindGlobal(const String& name);

protected:
    // Used by the built-in actions that reach a store; the store's name
    // goes into the reported failures.
    enum class StoreKind { User, Shared, Var };
    bool GetStoreValue(StoreKind kind, const String& section, const String& key, String& value);
    bool SetStoreValue(StoreKind kind, const String& section, const String& key, const String& value);
    bool RemoveStoreValue(StoreKind kind, const String& section, const String& key);
    // Names the object, its section and its script file for error texts.
    String Describe() const;

    String m_sectionName;

private:
    bool ExpandList(BasicArray<Fragment>& fragments, uint32_t depth);
    bool ExpandStoreReference(const Fragment& reference, BasicArray<Fragment>& out);
    bool ExpandObjectReference(const Fragment& reference, BasicArray<Fragment>& out);
    int ExecuteIf(const Fragment& action, Messenger* sender);
    int ExecuteMessage(const Fragment& action);
    int ExecuteGet(StoreKind kind, const Fragment& action);
    int ExecuteSet(StoreKind kind, const Fragment& action);
    int ExecuteRemove(StoreKind kind, const Fragment& action);
    int ExecuteCopy(StoreKind from, StoreKind to, const Fragment& action);

    AttributeMap m_attributes;
    String m_name;
    String m_tag;
    Script* m_script;
    Messenger* m_parent;
    bool m_localOnly { false };
    bool m_registeredGlobal { false };
    BasicList<Messenger*> m_subscribers;
    BasicList<Messenger*> m_subscriptions;
    NameMap m_children;
};

} // namespace KOLVO
