/*
 * Lists the controls one section makes, a single level deep, with each control's augmentations
 * beside it. Names are paired with the script they resolved to, so a caller goes a level down by
 * asking again with that script and name. Nothing here recurses, so a control that contains itself
 * is left for the caller to notice.
 */
#include "check/TitleCheckChildren.h"

#include "check/TitleCheckKeys.h"
#include "messenger/MessengerFactory.h"

namespace KOLVO {

std::vector<TitleChild> TitleChildrenOf(Script& script, const String& section)
{
    std::vector<TitleChild> children;
    bool panel = TitleClassOf(script, section) == String(u"OnMessageControl");
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        if (!key.name.EqualsNoCase(String(u"Control")) && !(panel && key.name.EqualsNoCase(String(u"SubControl"))))
            continue;
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        for (const Fragment& value : key.fragments) {
            String name = value.TextString();
            if (name.IsEmpty())
                continue;
            TitleChild child { { name, MessengerFactory::DefiningScript(name, &script), place }, {} };
            // A control whose script is null stays in the list without augmentations, so callers
            // can still count its name.
            if (Script* own = child.control.script) {
                for (const TitleKeyValue& augmentation : TitleKeysOf(*own, name)) {
                    if (!augmentation.name.EqualsNoCase(String(u"Augmentation")))
                        continue;
                    // Augmentations are written in the control's own section, so both their place
                    // and their lookup start from its script.
                    TitleCheckContext::Place at { own, name, augmentation.name, augmentation.occurrence };
                    for (const Fragment& item : augmentation.fragments)
                        if (!item.TextString().IsEmpty())
                            child.augmentations.push_back(
                                { item.TextString(), MessengerFactory::DefiningScript(item.TextString(), own), at });
                }
            }
            children.push_back(std::move(child));
        }
    }
    return children;
}

} // namespace KOLVO
