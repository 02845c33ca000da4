/*
 * Reads the "OnMessage" keys of a section into a two-level table and answers messages from it.
 * LoadTable fills m_table through TableReader. Dispatch looks up the message name, then the
 * sender's own entries and those for any sender; RunList filters them by tag and arguments, fills
 * the placeholders in a copy of the actions and hands it to PerformActions, which the table's
 * owner supplies.
 */
#include "messenger/OnMessage.h"

#include "messenger/ActionResult.h"
#include "messenger/Messenger.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

namespace {

int CompareNoCase(std::u16string_view a, std::u16string_view b)
{
    // When one text is the start of the other, the shorter sorts first: "Show" comes before
    // "ShowAll", while "show" and "SHOW" are equal.
    size_t count = std::min(a.size(), b.size());
    for (size_t i = 0; i < count; ++i) {
        char16_t x = FoldAscii(a[i]), y = FoldAscii(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

class TableReader : public Script::KeyEnumerator {
public:
    explicit TableReader(OnMessage::Table& table)
        : m_table(table)
    {
    }
    bool Key(const Script::Key&, const String&, BasicArray<Fragment>& fragments) override
    {
        // Stops the enumeration and makes LoadTable fail; entries read before this key stay in the
        // table.
        if (fragments.empty()) {
            failed = true;
            return false;
        }
        const Fragment& head = fragments.front();
        OnMessage::OnMessageRecord record;
        SubString sender;
        const BasicArray<Fragment>& arguments = head.Children();
        // In "Click(Play(Big), 2), Show(A)" the message is Click, the sender Play, the tag filter
        // Big, the pattern holds 2 and the actions hold Show(A). A plain "Click" leaves sender and
        // pattern empty and so fits any sender and any arguments.
        if (!arguments.empty()) {
            sender = arguments.front().Text();
            if (arguments.front().HasChildren()) {
                record.hasTagFilter = true;
                record.tagFilter = arguments.front().Children().front().Text();
            }
            record.pattern.assign(arguments.begin() + 1, arguments.end());
        }
        record.actions.assign(fragments.begin() + 1, fragments.end());
        // A key without actions adds no entry, so by itself it does not make its message count as
        // handled. Entries for the same message and sender run in the order they were read.
        if (!record.actions.empty())
            m_table[head.Text()][sender].push_back(std::move(record));
        return true;
    }
    bool failed { false };

private:
    OnMessage::Table& m_table;
};

void Substitute(BasicArray<Fragment>& fragments, const BasicArray<Fragment>& arguments)
{
    for (Fragment& fragment : fragments) {
        std::u16string_view text = fragment.View();
        if (!fragment.IsQuoted() && text.size() > 1 && text[0] == u'&') {
            uint32_t n = ParseScriptUnsigned(text.substr(1));
            if (n != 0) {
                // With the arguments (a, b), "&2" becomes b and "&3" an empty fragment. The
                // inserted fragment is not searched again, so an "&1" inside an argument stays as
                // it is.
                fragment = n <= arguments.size() ? arguments[n - 1] : Fragment();
                continue;
            }
        }
        Substitute(fragment.Children(), arguments);
    }
}

} // namespace

bool OnMessage::ISubStringLess::operator()(const SubString& a, const SubString& b) const
{
    return CompareNoCase(a.View(), b.View()) < 0;
}

bool OnMessage::LoadTable(Script& script, const String& sectionName)
{
    TableReader reader(m_table);
    return script.EnumerateKeys(sectionName, String(u"OnMessage"), reader) && !reader.failed;
}

void OnMessage::SubstitutePlaceholders(BasicArray<Fragment>& actions, const BasicArray<Fragment>& arguments)
{
    Substitute(actions, arguments);
}

void OnMessage::RunList(const BasicArray<OnMessageRecord>& records, const Fragment& message, Messenger* sender)
{
    String tag = sender ? sender->GetTag() : String();
    for (const OnMessageRecord& record : records) {
        if (record.hasTagFilter && CompareNoCase(record.tagFilter.View(), tag.View()) != 0)
            continue;
        // The whole lists must be equal: a pattern of (1) does not match a message with (1, 2).
        if (!record.pattern.empty() && record.pattern != message.Children())
            continue;
        // Substitution works in place, so it needs a copy; the stored entry must keep its
        // placeholders for the next message.
        BasicArray<Fragment> actions = record.actions;
        Substitute(actions, message.Children());
        PerformActions(actions);
    }
}

int OnMessage::Dispatch(const Fragment& message, Messenger* sender)
{
    auto entry = m_table.find(message.Text());
    if (entry == m_table.end())
        return kActionNotHandled;
    const SenderTable& senders = entry->second;
    bool ran = false;
    String senderName = sender ? sender->GetName() : String();
    // An empty name would find the any-sender list here, which would then run a second time below.
    if (!senderName.IsEmpty()) {
        auto named = senders.find(SubString(senderName));
        if (named != senders.end()) {
            RunList(named->second, message, sender);
            ran = true;
        }
    }
    auto any = senders.find(SubString());
    if (any != senders.end()) {
        RunList(any->second, message, sender);
        ran = true;
    }
    // A list that was found counts as handled even when its filters let no entry run.
    return ran ? kActionDone : kActionNotHandled;
}

int OnMessage::DispatchAfter(int ownResult, const Fragment& message, Messenger* sender)
{
    // After a failure the table is not consulted at all, so none of its actions run.
    if (ownResult == kActionFailed)
        return ownResult;
    int result = Dispatch(message, sender);
    return result != kActionNotHandled ? result : ownResult;
}

} // namespace KOLVO
