#include "check/TitleCheckControls.h"

#include "check/TitleCheckKeys.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

#include <set>

namespace KOLVO {

namespace {

String ClassOf(Script& script, const String& section)
{
    String className;
    ReadKey(script, section, String(u"Class"), className);
    return className;
}

bool IsButtonClass(const String& className)
{
    return TitleIsOneOf(className, { u"ButtonControl", u"CheckboxControl" });
}

class ControlTreeWalk {
public:
    explicit ControlTreeWalk(TitleCheckContext& check)
        : m_check(check)
    {
    }

    // The children of one section; the section's own name ends "ancestors"
    // when it is a control.
    void Children(Script& script, const String& section, const String& className, std::vector<String>& ancestors,
        std::set<String> siblings)
    {
        for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
            bool sub = key.name.EqualsNoCase(String(u"SubControl")) && className == String(u"OnMessageControl");
            if (!sub && !key.name.EqualsNoCase(String(u"Control")))
                continue;
            TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
            for (const Fragment& value : key.fragments) {
                String name = value.TextString();
                if (!name.IsEmpty())
                    Child(script, section, place, name, ancestors, siblings);
            }
        }
    }

private:
    void Child(Script& script, const String& parent, const TitleCheckContext::Place& place, const String& name,
        std::vector<String>& ancestors, std::set<String>& siblings)
    {
        // Every screen that shows a shared control walks it again; a title
        // whose controls share each other widely is cut short, not hung.
        if (++m_visits > kMostVisits)
            return;
        for (const String& above : ancestors) {
            if (above.EqualsNoCase(name)) {
                String chain;
                for (const String& link : ancestors)
                    chain += link + u" > ";
                m_check.Problem(place,
                    String(u"the control ") + TitleQuoted(name) + u" contains itself (" + chain + name
                        + u"): the player refuses it");
                return;
            }
        }
        if (!siblings.insert(TitleLower(name)).second)
            Taken(place, name, parent);
        Script* defining = MessengerFactory::DefiningScript(name, &script);
        if (!defining || !defining->FindSection(name))
            return;
        String className = ClassOf(*defining, name);
        for (const TitleKeyValue& key : TitleKeysOf(*defining, name)) {
            if (!key.name.EqualsNoCase(String(u"Augmentation")))
                continue;
            TitleCheckContext::Place at { defining, name, key.name, key.occurrence };
            for (const Fragment& value : key.fragments) {
                String augmentation = value.TextString();
                if (augmentation.IsEmpty())
                    continue;
                if (!siblings.insert(TitleLower(augmentation)).second)
                    Taken(at, augmentation, parent);
                Script* own = MessengerFactory::DefiningScript(augmentation, defining);
                if (own && ClassOf(*own, augmentation) == String(u"BlinkingButtonAugmentation")
                    && !IsButtonClass(className))
                    m_check.Problem(at,
                        String(u"the BlinkingButtonAugmentation ") + TitleQuoted(augmentation)
                            + u" attaches only to a button, not to the " + className + u" " + TitleQuoted(name));
            }
        }
        ancestors.push_back(name);
        Children(*defining, name, className, ancestors, {});
        ancestors.pop_back();
    }

    void Taken(const TitleCheckContext::Place& place, const String& name, const String& parent)
    {
        m_check.Problem(place,
            String(u"the name ") + TitleQuoted(name) + u" is taken twice among the children of " + TitleQuoted(parent)
                + u": the player refuses the second");
    }

    static constexpr unsigned kMostVisits = 4096;
    TitleCheckContext& m_check;
    unsigned m_visits { 0 };
};

} // namespace

void CheckControlTree(TitleCheckContext& check, Script& script, const String& section, const std::vector<String>& taken)
{
    std::set<String> siblings;
    for (const String& name : taken)
        if (!name.IsEmpty())
            siblings.insert(TitleLower(name));
    std::vector<String> ancestors;
    ControlTreeWalk(check).Children(script, section, String(), ancestors, siblings);
}

} // namespace KOLVO
