/*
 * Walks the keys of one state and gathers the action numbers it can ask for, each with the place
 * that wrote it. The state is read from the script that defines it, which need not be the graph's.
 * Requests keep the order of the keys, which the graph check relies on to find the last one.
 */
#include "check/TitleCheckProgress.h"

#include "check/TitleCheckKeys.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"

namespace KOLVO {

namespace {

// Actions are matched by their hashed word, so "Progress" is exact.
void AddProgress(const BasicArray<Fragment>& actions, size_t first, const TitleCheckContext::Place& place,
    std::vector<TitleProgressRequest>& out)
{
    // An OnMessage value begins with the message name, so its caller passes 1 to start behind it.
    for (size_t i = first; i < actions.size(); ++i) {
        if (actions[i].TextString() != String(u"Progress"))
            continue;
        uint32_t number = 0;
        FragmentStream(actions[i]).ReadUnsigned(number);
        out.push_back({ number, place });
    }
}

} // namespace

std::vector<TitleProgressRequest> TitleProgressRequests(Script& graphScript, const String& state)
{
    std::vector<TitleProgressRequest> requests;
    Script* script = MessengerFactory::DefiningScript(state, &graphScript);
    if (!script || !script->FindSection(state))
        return requests;
    String className = TitleClassOf(*script, state);
    for (const TitleKeyValue& key : TitleKeysOf(*script, state)) {
        TitleCheckContext::Place place { script, state, key.name, key.occurrence };
        if (className == String(u"NavigationState")) {
            if (key.name.EqualsNoCase(String(u"OpenAction")) || key.name.EqualsNoCase(String(u"CloseAction")))
                AddProgress(key.fragments, 0, place, requests);
            else if (key.name.EqualsNoCase(String(u"OnMessage")))
                AddProgress(key.fragments, 1, place, requests);
        } else if (className == String(u"RecursiveState") && key.name.EqualsNoCase(String(u"AutoProgress"))) {
            uint32_t number = 0;
            String end;
            // The end state's name comes first and is read only to reach the number behind it.
            FragmentStream(key.fragments).ReadString(end).ReadUnsigned(number);
            requests.push_back({ number, place });
        }
    }
    // No key writes this request, so its place has an empty key, by which CheckGraph chooses its
    // wording.
    if (className == String(u"FullscreenMovieState"))
        requests.push_back({ 0, { script, state, String(), 0 } });
    return requests;
}

} // namespace KOLVO
