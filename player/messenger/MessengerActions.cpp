// The built-in actions of every messenger and the reference expansion that
// runs before them.
#include "messenger/Messenger.h"

#include "messenger/MessengerContext.h"
#include "messenger/MessengerErrors.h"
#include "script/FragmentStream.h"

namespace KOLVO {

namespace {

String Quoted(const String& text)
{
    return String(u"\"") + text + u"\"";
}

// An entry argument Key(Section): the fragment's text and its first child
// read as a string.
struct Entry {
    String section;
    String key;
    bool present { false };
};

Entry ReadEntry(FragmentStream& args)
{
    Entry entry;
    if (const Fragment* fragment = args.NextFragment()) {
        entry.present = true;
        entry.key = fragment->TextString();
        FragmentStream(*fragment).ReadString(entry.section);
    }
    return entry;
}

String DescribeEntry(const Entry& entry)
{
    return String(u"key ") + Quoted(entry.key) + u" of section " + Quoted(entry.section);
}

} // namespace

bool Messenger::ExpandReferences(BasicArray<Fragment>& message)
{
    return ExpandList(message, 0);
}

bool Messenger::ExpandList(BasicArray<Fragment>& fragments, uint32_t depth)
{
    if (depth >= kMaxFragmentDepth)
        return false;
    for (size_t i = 0; i < fragments.size();) {
        Fragment& fragment = fragments[i];
        char16_t prefix = fragment.IsEmpty() || fragment.IsQuoted() ? 0 : fragment.Text()[0];
        if (prefix != u'#' && prefix != u'$' && prefix != u'@' && prefix != u'%') {
            if (!ExpandList(fragment.Children(), depth + 1))
                return false;
            ++i;
            continue;
        }
        BasicArray<Fragment> replacement;
        bool ok = prefix == u'%' ? ExpandObjectReference(fragment, replacement)
                                 : ExpandStoreReference(fragment, replacement);
        if (!ok)
            return false;
        // What a reference gives is not expanded again, so a value that
        // names itself cannot recurse.
        fragments.erase(fragments.begin() + i);
        fragments.insert(fragments.begin() + i, replacement.begin(), replacement.end());
        i += replacement.size();
    }
    return true;
}

bool Messenger::ExpandStoreReference(const Fragment& reference, BasicArray<Fragment>& out)
{
    String key = reference.TextString().Substring(1);
    String section;
    FragmentStream(reference).ReadString(section);
    StoreKind kind = reference.Text()[0] == u'#' ? StoreKind::User
        : reference.Text()[0] == u'$'            ? StoreKind::Shared
                                                 : StoreKind::Var;
    String value;
    if (!GetStoreValue(kind, section, key, value)) {
        ReportMessengerError(kMessengerErrorMissingEntry,
            Describe() + u" refers to a missing entry " + reference.TextString() + u": key " + Quoted(key)
                + u" of section " + Quoted(section));
        return false;
    }
    if (!ParseFragments(value, out)) {
        ReportMessengerError(kMessengerErrorParse,
            Describe() + u" refers to an entry that does not parse: " + reference.TextString() + u" = " + value);
        return false;
    }
    return true;
}

bool Messenger::ExpandObjectReference(const Fragment& reference, BasicArray<Fragment>& out)
{
    String name = reference.TextString().Substring(1);
    Messenger* target = Find(name);
    if (!target) {
        ReportMessengerError(
            kMessengerErrorNoTarget, Describe() + u" refers to " + Quoted(name) + u", which it does not find");
        return false;
    }
    if (!reference.HasChildren())
        return target->ExpandAttributeReference(Fragment(), out);
    for (const Fragment& item : reference.Children())
        if (!target->ExpandAttributeReference(item, out))
            return false;
    return true;
}

int Messenger::Execute(const Fragment& action, Messenger* sender)
{
    FragmentStream args(action);
    switch (action.Hash()) {
    case KeywordHash(u"If"):
        if (action.View() == u"If")
            return ExecuteIf(action, sender);
        break;
    case KeywordHash(u"Tag"):
        if (action.View() != u"Tag")
            break;
        if (!args.AtEnd()) {
            String tag = m_tag;
            args.ReadString(tag);
            SetTag(tag);
        }
        return kActionDone;
    case KeywordHash(u"Subscribe"):
    case KeywordHash(u"Unsubscribe"): {
        bool subscribe = action.View() == u"Subscribe";
        if (!subscribe && action.View() != u"Unsubscribe")
            break;
        String name;
        args.ReadString(name);
        Messenger* target = Find(name);
        if (!target)
            return kActionFailed;
        if (subscribe)
            Subscribe(target);
        else
            Unsubscribe(target);
        return kActionDone;
    }
    case KeywordHash(u"SetAttribute"): {
        if (action.View() != u"SetAttribute")
            break;
        String name;
        args.ReadString(name);
        if (!name.IsEmpty()) {
            BasicArray<Fragment> value;
            args.ReadRest(value);
            SetAttribute(name, value);
        }
        return kActionDone;
    }
    case KeywordHash(u"GetAttribute"): {
        if (action.View() != u"GetAttribute")
            break;
        String reply, name;
        args.ReadString(reply).ReadString(name);
        if (reply.IsEmpty() || name.IsEmpty())
            return kActionDone;
        Fragment answer = Fragment::FromText(reply);
        GetAttribute(name, answer.Children());
        SendFragment(answer, String());
        return kActionDone;
    }
    case KeywordHash(u"RemAttribute"): {
        if (action.View() != u"RemAttribute")
            break;
        String name;
        args.ReadString(name);
        RemoveAttribute(name);
        return kActionDone;
    }
    case KeywordHash(u"Message"):
        if (action.View() == u"Message")
            return ExecuteMessage(action);
        break;
    case KeywordHash(u"Terminate"): {
        if (action.View() != u"Terminate")
            break;
        MessengerContext* context = GetMessengerContext();
        if (!context) {
            ReportMessengerError(kMessengerErrorNoApplication, Describe() + u" cannot end a title without one");
            return kActionFailed;
        }
        context->Quit(true);
        return kActionDone;
    }
    default:
        break;
    }

    // The store actions are "Get", "Set" or "Rem" followed by the store's
    // name, and the copies "Copy" + store + "To" + store.
    static constexpr struct {
        const char16_t* name;
        int operation;
        StoreKind from;
        StoreKind to;
    } storeActions[] = {
        { u"GetVar", 0, StoreKind::Var, StoreKind::Var },
        { u"SetVar", 1, StoreKind::Var, StoreKind::Var },
        { u"RemVar", 2, StoreKind::Var, StoreKind::Var },
        { u"GetUserSetting", 0, StoreKind::User, StoreKind::User },
        { u"SetUserSetting", 1, StoreKind::User, StoreKind::User },
        { u"RemUserSetting", 2, StoreKind::User, StoreKind::User },
        { u"GetSharedSetting", 0, StoreKind::Shared, StoreKind::Shared },
        { u"SetSharedSetting", 1, StoreKind::Shared, StoreKind::Shared },
        { u"RemSharedSetting", 2, StoreKind::Shared, StoreKind::Shared },
        { u"CopyUserToUser", 3, StoreKind::User, StoreKind::User },
        { u"CopyUserToShared", 3, StoreKind::User, StoreKind::Shared },
        { u"CopyUserToVar", 3, StoreKind::User, StoreKind::Var },
        { u"CopySharedToUser", 3, StoreKind::Shared, StoreKind::User },
        { u"CopySharedToShared", 3, StoreKind::Shared, StoreKind::Shared },
        { u"CopySharedToVar", 3, StoreKind::Shared, StoreKind::Var },
        { u"CopyVarToUser", 3, StoreKind::Var, StoreKind::User },
        { u"CopyVarToShared", 3, StoreKind::Var, StoreKind::Shared },
        { u"CopyVarToVar", 3, StoreKind::Var, StoreKind::Var },
    };
    if (action.Hash() == 0)
        return kActionNotHandled;
    for (const auto& entry : storeActions) {
        if (KeywordHash(entry.name) != action.Hash() || action.View() != entry.name)
            continue;
        switch (entry.operation) {
        case 0:
            return ExecuteGet(entry.from, action);
        case 1:
            return ExecuteSet(entry.from, action);
        case 2:
            return ExecuteRemove(entry.from, action);
        default:
            return ExecuteCopy(entry.from, entry.to, action);
        }
    }
    return kActionNotHandled;
}

int Messenger::ExecuteIf(const Fragment& action, Messenger* sender)
{
    const BasicArray<Fragment>& args = action.Children();
    if (args.size() < 2)
        return kActionDone;
    const Fragment* branch = nullptr;
    if (Execute(args[0], sender) == kActionDone)
        branch = &args[1];
    else if (args.size() > 2)
        branch = &args[2];
    if (!branch)
        return kActionDone;
    return Execute(*branch, sender) == kActionDone ? kActionDone : kActionFailed;
}

int Messenger::ExecuteMessage(const Fragment& action)
{
    bool failed = false;
    for (const Fragment& send : action.Children())
        if (!SendTo(send.Children(), send.TextString()))
            failed = true;
    if (failed) {
        ReportMessengerError(kMessengerErrorMessageAction, Describe() + u" could not send every message");
        return kActionFailed;
    }
    return kActionDone;
}

int Messenger::ExecuteGet(StoreKind kind, const Fragment& action)
{
    FragmentStream args(action);
    String reply;
    args.ReadString(reply);
    Entry entry = ReadEntry(args);
    if (!entry.present)
        return kActionDone;
    if (entry.key.IsEmpty())
        return kActionFailed;
    String value;
    GetStoreValue(kind, entry.section, entry.key, value);
    String text = reply;
    text += u"(";
    text += value;
    text += u")";
    SendText(text, String());
    return kActionDone;
}

int Messenger::ExecuteSet(StoreKind kind, const Fragment& action)
{
    FragmentStream args(action);
    Entry entry = ReadEntry(args);
    if (!entry.present || args.AtEnd())
        return kActionDone;
    if (entry.key.IsEmpty())
        return kActionFailed;
    String value;
    if (kind == StoreKind::Var) {
        // Variables keep the value as written, children and quotes included.
        BasicArray<Fragment> written;
        written.push_back(*args.NextFragment());
        WriteFragments(written, value);
    } else {
        args.ReadString(value);
    }
    if (!SetStoreValue(kind, entry.section, entry.key, value)) {
        ReportMessengerError(kMessengerErrorStore, Describe() + u" could not store " + DescribeEntry(entry));
        return kActionFailed;
    }
    return kActionDone;
}

int Messenger::ExecuteRemove(StoreKind kind, const Fragment& action)
{
    FragmentStream args(action);
    Entry entry = ReadEntry(args);
    if (entry.present)
        RemoveStoreValue(kind, entry.section, entry.key);
    return kActionDone;
}

int Messenger::ExecuteCopy(StoreKind from, StoreKind to, const Fragment& action)
{
    FragmentStream args(action);
    Entry source = ReadEntry(args);
    Entry target = ReadEntry(args);
    if (!target.present)
        return kActionDone;
    if (source.key.IsEmpty() || target.key.IsEmpty())
        return kActionFailed;
    String value;
    GetStoreValue(from, source.section, source.key, value);
    if (!SetStoreValue(to, target.section, target.key, value)) {
        ReportMessengerError(kMessengerErrorStore,
            Describe() + u" could not copy " + DescribeEntry(source) + u" to " + DescribeEntry(target));
        return kActionFailed;
    }
    return kActionDone;
}

} // namespace KOLVO
