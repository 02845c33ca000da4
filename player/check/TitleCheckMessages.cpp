/*
 * Looks up the targets named in a screen's actions and notes those that nothing answers.
 * CheckScreenMessages gathers the viewport's controls and hands them with the screen to a
 * ScreenReach, then sends each action key through CheckActions, which picks out the targets and
 * asks ScreenReach about them one by one. The lookup follows a path from level to level, reading
 * the sections anew at each step. Where it cannot tell, it lets the name pass, so a problem means
 * that the lookup really came to an end.
 */
#include "check/TitleCheckMessages.h"

#include "check/TitleCheckChildren.h"
#include "check/TitleCheckKeys.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

#include <vector>

namespace KOLVO {

namespace {

bool Holds(const std::vector<String>& names, const String& name)
{
    for (const String& candidate : names)
        if (candidate.EqualsNoCase(name))
            return true;
    return false;
}

// What a section makes below itself, each control followed by the
// augmentations made beside it: the names one step of a path can take.
std::vector<TitleMade> MadeBelow(Script& script, const String& section)
{
    std::vector<TitleMade> made;
    for (TitleChild& child : TitleChildrenOf(script, section)) {
        made.push_back(std::move(child.control));
        for (TitleMade& augmentation : child.augmentations)
            made.push_back(std::move(augmentation));
    }
    return made;
}

// Keeps references to the script and to both lists of names, so these must outlive it; the state's
// name is its own copy.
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
        // One of these characters anywhere in the path lets the whole path pass, so this stands
        // before the split.
        if (target.FindFirstOf(String(u"#$@%&")) != String::npos)
            return true;
        BasicArray<String> parts = Split(target);
        if (target[0] == u':') {
            // A sibling: another state of the graph. Deeper paths and
            // objects above the graph depend on what is current.
            if (target.Length() > 1 && target[1] == u':')
                return true;
            // ":Red" has one part and must be a state of the graph; ":Red:Blue" has two and
            // passes.
            return parts.size() != 1 || Holds(m_states, parts[0]);
        }
        std::vector<TitleMade> level;
        if (target[0] == u'^') {
            // The split leaves the caret on the first part: "^Red:Blue" gives "^Red" and "Blue",
            // and the controls are listed without it.
            parts[0] = parts[0].Substring(1);
            for (const String& name : m_topLevel)
                level.push_back({ name,
                    m_viewportScript ? MessengerFactory::DefiningScript(name, m_viewportScript) : nullptr, {} });
        } else {
            level = MadeBelow(m_script, m_state);
        }
        // Each step uses up one part, so the loop ends even when controls contain each other.
        for (size_t i = 0; i < parts.size(); ++i) {
            const TitleMade* found = nullptr;
            for (const TitleMade& made : level)
                if (made.name.EqualsNoCase(parts[i]))
                    found = &made;
            if (!found)
                return false;
            if (i + 1 < parts.size()) {
                // Without a script the children cannot be listed, so the rest of the path gets the
                // benefit of the doubt.
                if (!found->script)
                    return true;
                // "found" points into the old level. The new list is complete before it replaces
                // that one, and the next step searches afresh.
                level = MadeBelow(*found->script, found->name);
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
        // The last part is added even when empty, so there is at least one and parts[0] can be
        // read. Empty parts before it are dropped: ":Red" gives just "Red".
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
        // Quoted text is no action, even when it spells one.
        if (action.IsQuoted())
            continue;
        String word = action.TextString();
        std::vector<String> targets;
        if (word == String(u"Message")) {
            for (const Fragment& argument : action.Children())
                targets.push_back(argument.TextString());
        } else if (word == String(u"Subscribe") || word == String(u"Unsubscribe")) {
            // Only the first argument names an object. With no arguments the text is empty, which
            // Reaches lets pass.
            targets.push_back(TitleFirstText(action.Children()));
        } else if (word == String(u"If")) {
            // All arguments are gone through as actions, and those that are not one of these words
            // yield no target. Nested Ifs are followed the same way, with problems noted at the
            // same key.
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
    // Other classes of state are left alone, as is a state without a section.
    if (!script || !script->FindSection(state) || TitleClassOf(*script, state) != String(u"NavigationState"))
        return;
    // The viewport's controls are reached from anywhere as "^Name".
    Script* viewport = check.ViewportScript();
    // Filled before ScreenReach takes its reference. Without a viewport it stays empty, and a
    // plain "^Red" is then noted as not reached.
    std::vector<String> topLevel;
    if (viewport)
        for (const TitleKeyValue& key : TitleKeysOf(*viewport, String(u"Viewport")))
            if (key.name.EqualsNoCase(String(u"Control")))
                for (const Fragment& value : key.fragments)
                    topLevel.push_back(value.TextString());
    ScreenReach reach(*script, state, states, topLevel, viewport);
    // The two screen actions are read from their first fragment; OnMessage is read from its
    // second, as its first is not an action to check.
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
