#pragma once

#include "core/Containers.h"
#include "core/Object.h"
#include "core/SubString.h"
#include "script/Fragment.h"

namespace KOLVO {

class Messenger;
class Script;

// A message table read from the "OnMessage" keys of a section: message name
// and sender name lead to entries of a tag filter, an argument pattern and
// actions. A part of the messenger that owns it (a base class); the table
// holds its texts as windows on the script's values.
class OnMessage : public virtual Object {
public:
    struct ISubStringLess {
        bool operator()(const SubString& a, const SubString& b) const;
    };

    struct OnMessageRecord {
        SubString tagFilter;
        bool hasTagFilter { false };
        // Empty for any arguments.
        BasicArray<Fragment> pattern;
        BasicArray<Fragment> actions;
    };

    // The empty sender name stands for any sender.
    using SenderTable = BasicMap<SubString, BasicArray<OnMessageRecord>, ISubStringLess>;
    using Table = BasicMap<SubString, SenderTable, ISubStringLess>;

    // Reads every "OnMessage = Name(Sender(Tag), pattern...), action, ..."
    // key of the section; false when the section is absent, a value does
    // not parse, or a key has no fragment.
    virtual bool LoadTable(Script& script, const String& sectionName);
    // Runs the entries for the sender's name, then those for any sender;
    // 1 when a list of entries was found for either, else 0.
    virtual int Dispatch(const Fragment& message, Messenger* sender);
    // Performs an entry's actions on behalf of the table's owner.
    virtual void PerformActions(BasicArray<Fragment>& actions) = 0;

    // The result of an owner's Execute that consults the table after its
    // own actions: a failure stands, otherwise a table result other than 0 wins.
    int DispatchAfter(int ownResult, const Fragment& message, Messenger* sender);

    const Table& GetTable() const { return m_table; }

    // Replaces "&n" (n from 1) by the message's n-th argument, or by an
    // empty fragment when there is no such argument.
    static void SubstitutePlaceholders(BasicArray<Fragment>& actions, const BasicArray<Fragment>& arguments);

private:
    void RunList(const BasicArray<OnMessageRecord>& records, const Fragment& message, Messenger* sender);

    Table m_table;
};

} // namespace KOLVO
