/*
 * Walks the tree of controls below a section depth first and notes names and augmentations that
 * cannot be made there. Two pieces of state steer the walk: the chain of ancestors, shared by the
 * whole walk and pushed and popped around each descent, and the set of sibling names, which is
 * fresh for every parent. Names go into both as they are met, so of two equal names the later one
 * in file order is the one noted.
 */
#include "check/TitleCheckControls.h"

#include "check/TitleCheckChildren.h"
#include "check/TitleCheckKeys.h"
#include "script/Script.h"

#include <set>

namespace KOLVO {

namespace {

class ControlTreeWalk {
public:
    explicit ControlTreeWalk(TitleCheckContext& check)
        : m_check(check)
    {
    }

    // The children of one section; the section's own name ends "ancestors"
    // when it is a control.
    void Children(Script& script, const String& section, std::vector<String>& ancestors, std::set<String> siblings)
    {
        for (const TitleChild& child : TitleChildrenOf(script, section)) {
            // Every screen that shows a shared control walks it again; a
            // title whose controls share each other widely is cut short,
            // not hung.
            if (++m_visits > kMostVisits)
                return;
            Child(child, section, ancestors, siblings);
        }
    }

private:
    void Child(
        const TitleChild& child, const String& parent, std::vector<String>& ancestors, std::set<String>& siblings)
    {
        const TitleMade& control = child.control;
        // With A > B above and a control named A, the problem shows "A > B > A". Returning here is
        // also what ends the recursion on a cycle.
        for (const String& above : ancestors) {
            if (above.EqualsNoCase(control.name)) {
                String chain;
                for (const String& link : ancestors)
                    chain += link + u" > ";
                m_check.Problem(control.place,
                    String(u"the control ") + TitleQuoted(control.name) + u" contains itself (" + chain + control.name
                        + u"): the player refuses it");
                return;
            }
        }
        // The name counts as taken even when its section is missing, so this comes before the
        // section is looked for.
        if (!siblings.insert(TitleLower(control.name)).second)
            Taken(control.place, control.name, parent);
        if (!control.script || !control.script->FindSection(control.name))
            return;
        String className = TitleClassOf(*control.script, control.name);
        for (const TitleMade& augmentation : child.augmentations) {
            if (!siblings.insert(TitleLower(augmentation.name)).second)
                Taken(augmentation.place, augmentation.name, parent);
            if (augmentation.script
                && TitleClassOf(*augmentation.script, augmentation.name) == String(u"BlinkingButtonAugmentation")
                && !TitleIsButtonClass(className))
                m_check.Problem(augmentation.place,
                    String(u"the BlinkingButtonAugmentation ") + TitleQuoted(augmentation.name)
                        + u" attaches only to a button, not to the " + className + u" " + TitleQuoted(control.name));
        }
        ancestors.push_back(control.name);
        // The children start with an empty set: a name may return under another parent, but not
        // under itself.
        Children(*control.script, control.name, ancestors, {});
        ancestors.pop_back();
    }

    void Taken(const TitleCheckContext::Place& place, const String& name, const String& parent)
    {
        m_check.Problem(place,
            String(u"the name ") + TitleQuoted(name) + u" is taken twice among the children of " + TitleQuoted(parent)
                + u": the player refuses the second");
    }

    // Sharing multiplies visits: where two controls on each level both name the same two below,
    // eleven levels take 4094 visits and twelve would take 8190. The count is for the whole walk,
    // so once it is passed the outer levels stop too.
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
    ControlTreeWalk(check).Children(script, section, ancestors, siblings);
}

} // namespace KOLVO
