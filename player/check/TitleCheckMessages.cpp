#include "check/TitleCheckMessages.h"

#include "check/TitleCheckKeys.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

#include <vector>

namespace KOLVO {

namespace {

String ClassOf(Script& script, const String& section)
{
    String className;
    ReadKey(script, section, String(u"Class"), className);
    return className;
}

bool Holds(const std::vector<String>& names, const String& name)
{
    for (const String& candidate : names)
        if (candidate.EqualsNoCase(name))
            return true;
    return false;
}

// An object the player makes, and where its section was found.
struct Made {
    String name;
    Script* script { nullptr };
};

// What a section makes below itself: its controls (an on-message control's
// sub-controls too) and, beside each, the augmentations the control names.
std::vector<Made> ChildrenOf(Script& script, const String& section)
{
    std::vector<Made> children;
    bool panel = ClassOf(script, section) == String(u"OnMessageControl");
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        if (!key.name.EqualsNoCase(String(u"Control")) && !(panel && key.name.EqualsNoCase(String(u"SubControl"))))
            continue;
        for (const Fragment& value : key.fragments) {
            String name = value.TextString();
            if (name.IsEmpty())
                continue;
            Script* own = MessengerFactory::DefiningScript(name, &script);
            children.push_back({ name, own });
            if (!own)
                continue;
            for (const TitleKeyValue& augmentation : TitleKeysOf(*own, name))
                if (augmentation.name.EqualsNoCase(String(u"Augmentation")))
                    for (const Fragment& item : augmentation.fragments)
                        if (!item.IsEmpty())
                            children.push_back(
                                { item.TextString(), MessengerFactory::DefiningScript(item.TextString(), own) });
        }
    }
    return children;
}

class ScreenReach {
public:
    ScreenReach(Script& script, const String& state, const std::vector<String>& states,
        const std::vector<String>& topLevel, Script* viewportScript)
        : m_script(script)
        , m_state(state)
        , m_states(states)
        , m_topLevel(topLevel)
        , m_viewportScript(viewportScript)
    {
    }

    // False only when the name surely reaches nothing.
    bool Reaches(const String& target)
    {
        if (target.IsEmpty() || target.EqualsNoCase(String(u"Parent")))
            return true;
        if (target.FindFirstOf(String(u"#$@%&")) != String::npos)
            return true;
        BasicArray<String> parts = Split(target);
        if (target[0] == u':') {
            // A sibling: another state of the graph. Deeper paths and
            // objects above the graph depend on what is current.
            if (target.Length() > 1 && target[1] == u':')
                return true;
            return parts.size() != 1 || Holds(m_states, parts[0]);
        }
        std::vector<Made> level;
        if (target[0] == u'^') {
            parts[0] = parts[0].Substring(1);
            for (const String& name : m_topLevel)
                level.push_back(
                    { name, m_viewportScript ? MessengerFactory::DefiningScript(name, m_viewportScript) : nullptr });
        } else {
            level = ChildrenOf(m_script, m_state);
        }
        for (size_t i = 0; i < parts.size(); ++i) {
            const Made* found = nullptr;
            for (const Made& made : level)
                if (made.name.EqualsNoCase(parts[i]))
                    found = &made;
            if (!found)
                return false;
            if (i + 1 < parts.size()) {
                if (!found->script)
                    return true;
                level = ChildrenOf(*found->script, found->name);
            }
        }
        return true;
    }

private:
    static BasicArray<String> Split(const String& target)
    {
        BasicArray<String> parts;
        String part;
        for (char16_t unit : target.View()) {
            if (unit != u':') {
                part.Append(unit);
            } else if (!part.IsEmpty()) {
                parts.push_back(part);
                part = String();
            }
        }
        parts.push_back(part);
        return parts;
    }

    Script& m_script;
    String m_state;
    const std::vector<String>& m_states;
    const std::vector<String>& m_topLevel;
    Script* m_viewportScript;
};

void CheckActions(TitleCheckContext& check, ScreenReach& reach, const TitleCheckContext::Place& place,
    const BasicArray<Fragment>& actions, size_t first, const char16_t* consequence)
{
    for (size_t i = first; i < actions.size(); ++i) {
        const Fragment& action = actions[i];
        if (action.IsQuoted())
            continue;
        String word = action.TextString();
        std::vector<String> targets;
        if (word == String(u"Message")) {
            for (const Fragment& argument : action.Children())
                targets.push_back(argument.TextString());
        } else if (word == String(u"Subscribe") || word == String(u"Unsubscribe")) {
            targets.push_back(TitleFirstText(action.Children()));
        } else if (word == String(u"If")) {
            CheckActions(check, reach, place, action.Children(), 0, consequence);
            continue;
        }
        for (const String& target : targets)
            if (!reach.Reaches(target))
                check.Problem(place,
                    place.key + u": " + word + u" names " + TitleQuoted(target) + u", which the screen "
                        + TitleQuoted(place.section) + u" does not reach" + consequence);
    }
}

} // namespace

void CheckScreenMessages(
    TitleCheckContext& check, Script& graphScript, const String& state, const std::vector<String>& states)
{
    Script* script = MessengerFactory::DefiningScript(state, &graphScript);
    if (!script || !script->FindSection(state) || ClassOf(*script, state) != String(u"NavigationState"))
        return;
    // The viewport's controls are reached from anywhere as "^Name".
    Script* viewport = check.ViewportScript();
    std::vector<String> topLevel;
    if (viewport)
        for (const TitleKeyValue& key : TitleKeysOf(*viewport, String(u"Viewport")))
            if (key.name.EqualsNoCase(String(u"Control")))
                for (const Fragment& value : key.fragments)
                    topLevel.push_back(value.TextString());
    ScreenReach reach(*script, state, states, topLevel, viewport);
    for (const TitleKeyValue& key : TitleKeysOf(*script, state)) {
        TitleCheckContext::Place place { script, state, key.name, key.occurrence };
        if (key.name.EqualsNoCase(String(u"OpenAction")))
            CheckActions(check, reach, place, key.fragments, 0, u": the screen cannot be entered");
        else if (key.name.EqualsNoCase(String(u"CloseAction")))
            CheckActions(check, reach, place, key.fragments, 0, u": the graph ends at its built-in end state");
        else if (key.name.EqualsNoCase(String(u"OnMessage")))
            CheckActions(check, reach, place, key.fragments, 1, u": the action fails");
    }
}

} // namespace KOLVO
