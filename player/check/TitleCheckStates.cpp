/*
 * Checks that the state machine written in a title's scripts can run: states exist, numbers lead
 * somewhere and no circle runs for ever. The graph check works in passes that build on each other:
 * the state list, the actions between those states, the numbers the states ask for, and last the
 * states that move on at once. State names are lower-cased as map keys so that case does not
 * matter, while the written spelling is kept for messages. A recursive state is checked against
 * the section of its sub-graph, which may be in another script.
 */
#include "check/TitleCheckStates.h"

#include "check/TitleCheckControls.h"
#include "check/TitleCheckKeys.h"
#include "check/TitleCheckMessages.h"
#include "check/TitleCheckProgress.h"
#include "check/TitleCheckScreens.h"
#include "messenger/MessengerFactory.h"
#include "script/FragmentStream.h"
#include "script/Script.h"
#include "states/MessengerStateGraph.h"

#include <algorithm>
#include <map>
#include <set>

namespace KOLVO {

bool IsGraphClass(const String& name)
{
    return TitleIsOneOf(name, { u"StateGraph", u"NavigationStateGraph" });
}

bool IsStateClass(const String& name)
{
    return TitleIsOneOf(name, { u"State", u"RecursiveState", u"NavigationState", u"FullscreenMovieState" });
}

namespace {

// The script action number a state asks for as soon as it is entered: a
// screen's last "Progress" of its opening actions, or 0 for a movie state
// with nothing to play; -1 for a state that waits.
int32_t ImmediateProgress(Script& graphScript, const String& state)
{
    Script* script = MessengerFactory::DefiningScript(state, &graphScript);
    if (!script || !script->FindSection(state))
        return -1;
    String className = TitleClassOf(*script, state);
    if (className == String(u"FullscreenMovieState")) {
        // One Movie or Sound key is enough to make the state wait.
        for (const TitleKeyValue& key : TitleKeysOf(*script, state))
            if (key.name.EqualsNoCase(String(u"Movie")) || key.name.EqualsNoCase(String(u"Sound")))
                return -1;
        return 0;
    }
    // Each opening action overwrites the one before, so the last wins: Progress(3) followed by
    // Progress(5) gives 5. A state without any keeps -1.
    int32_t number = -1;
    for (const TitleProgressRequest& request : TitleProgressRequests(graphScript, state))
        if (request.place.key.EqualsNoCase(String(u"OpenAction")))
            number = int32_t(request.number);
    return number;
}

} // namespace

// The checks of the state graph classes: the state list, "AutoAction" and
// "Action", as the graph's build reads them.
void CheckGraph(TitleCheckContext& check, Script& script, const String& section)
{
    // Keyed by the lower-cased name, so Menu and MENU are the same state.
    std::map<String, StateKind> declared;
    // As written, in the order written.
    std::vector<String> names;
    uint32_t starts = 0;
    std::vector<TitleKeyValue> keys = TitleKeysOf(script, section);
    for (const TitleKeyValue& key : keys) {
        StateKind kind;
        if (!StateKindOfKey(key.name, kind))
            continue;
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        String name = TitleFirstText(key.fragments);
        if (name.IsEmpty()) {
            check.Problem(place, key.name + u" has no state name");
            continue;
        }
        // Testing for exactly 2 reports the surplus once, however many more StartState keys
        // follow. A StartState without a name was skipped above and is not counted.
        if (kind == StateKind::Start && ++starts == 2)
            check.Problem(place, String(u"a second StartState: a graph has one"));
        // emplace leaves an existing entry alone, so the first listing stays, and the second is
        // neither followed nor added to names.
        if (!declared.emplace(TitleLower(name), kind).second) {
            check.Problem(place, String(u"the state ") + TitleQuoted(name) + u" is listed twice");
            continue;
        }
        names.push_back(name);
        check.Follow(name, place, TitleCheckContext::Expect::State);
    }
    if (starts == 0)
        check.Problem(
            { &script, section, String(), 0 }, String(u"the graph ") + TitleQuoted(section) + u" has no StartState");

    // An AutoAction holds for the whole graph, so its number alone is the key. An Action belongs
    // to one state and is keyed by that state and the number.
    std::map<int32_t, String> autoTargets;
    std::map<std::pair<String, int32_t>, String> actions;
    // This needs a second walk over the keys, because an action may be written above the states it
    // names.
    for (const TitleKeyValue& key : keys) {
        bool isAuto = key.name.EqualsNoCase(String(u"AutoAction"));
        if (!isAuto && !key.name.EqualsNoCase(String(u"Action")))
            continue;
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        FragmentStream stream(key.fragments);
        String from, to;
        int32_t number = 0;
        // Action is written as from, number, to, and AutoAction as number, to. Only the former has
        // a first name to read.
        if (!isAuto)
            stream.ReadString(from);
        stream.ReadInt(number).ReadString(to);
        // Negative numbers stay out of both tables. ImmediateProgress uses -1 for a state that
        // waits.
        if (number < 0) {
            check.Problem(place, key.name + u" has a negative number");
            continue;
        }
        // Both ends are tested, so one Action can give two problems. An AutoAction has no from,
        // which is passed over.
        for (const String* name : { &from, &to }) {
            if ((name == &from && isAuto) || declared.count(TitleLower(*name)))
                continue;
            check.Problem(place,
                key.name + u" names " + (name->IsEmpty() ? String(u"no state") : TitleQuoted(*name))
                    + u", which is not a state of the graph");
        }
        // An action with an unknown target is entered all the same, so that its number is not
        // reported again below as undeclared. Of two declarations with the same key the first
        // stays.
        if (isAuto ? !autoTargets.emplace(number, TitleLower(to)).second
                   : !actions.emplace(std::make_pair(TitleLower(from), number), TitleLower(to)).second) {
            String text = key.name + u" ";
            if (!isAuto)
                text += TitleQuoted(from) + u", ";
            text.AppendInt(number);
            check.Problem(place, text + u" is declared twice");
        }
    }

    // Runs only now because each screen is checked against the complete list of names.
    for (const String& state : names)
        CheckScreenMessages(check, script, state, names);

    // A number its state has no action for sends the graph to its built-in
    // end state, which ends the title when the graph is the root one.
    for (const auto& [state, kind] : declared) {
        for (const TitleProgressRequest& request : TitleProgressRequests(script, state)) {
            int32_t number = int32_t(request.number);
            auto automatic = autoTargets.find(number);
            // An AutoAction that leads back to the asking state does not count. If AutoAction 4
            // leads to Menu, it serves a request for 4 from Intro, but the same request from Menu
            // is reported unless Menu has its own Action 4.
            if (actions.count({ state, number }) || (automatic != autoTargets.end() && automatic->second != state))
                continue;
            String text = request.place.key.IsEmpty() ? String(u"the movie state moves on with action ")
                                                      : request.place.key + u" asks for action ";
            text.AppendUInt64(request.number);
            check.Problem(request.place,
                text + u", which the graph " + TitleQuoted(section)
                    + u" does not declare from this state: the graph would end at its built-in end state");
        }
    }

    // States that move on as soon as they are entered, where to.
    std::map<String, String> next, written;
    for (const String& state : names) {
        written[TitleLower(state)] = state;
        int32_t number = ImmediateProgress(script, state);
        if (number < 0)
            continue;
        // The state's own Action goes before an AutoAction of the same number. An own Action may
        // lead back to its state, which makes a circle of one.
        auto own = actions.find({ TitleLower(state), number });
        auto automatic = autoTargets.find(number);
        if (own != actions.end())
            next[TitleLower(state)] = own->second;
        else if (automatic != autoTargets.end() && automatic->second != TitleLower(state))
            next[TitleLower(state)] = automatic->second;
    }
    // A circle of them moves the graph for ever within one update.
    std::set<String> reported;
    // Each state has at most one entry in next, so the walk is a single chain that ends at a state
    // that waits or at one already passed. For A > B > C > B the path is A, B, C and the walk
    // stops at B.
    for (const String& first : names) {
        std::vector<String> path;
        String at = TitleLower(first);
        while (next.count(at) && std::find(path.begin(), path.end(), at) == path.end()) {
            path.push_back(at);
            at = next[at];
        }
        // Finds where the circle begins, which leaves out the states that only lead into it: B and
        // C are reported, A is not. If the walk ended at a waiting state, nothing is found.
        auto loop = std::find(path.begin(), path.end(), at);
        // The smallest name in the circle identifies it, whichever state the walk began from, so
        // each circle is reported once. The loop test must come first, since an empty range has no
        // smallest element to read.
        if (loop == path.end() || reported.count(*std::min_element(loop, path.end())))
            continue;
        reported.insert(*std::min_element(loop, path.end()));
        String circle;
        for (auto link = loop; link != path.end(); ++link)
            circle += TitleQuoted(written[*link]) + u" > ";
        check.Problem({ &script, section, String(), 0 },
            String(u"the states ") + circle + TitleQuoted(written[at])
                + u" move on as soon as they are entered, round in a circle: the graph would run away and end at its "
                  u"built-in end state");
    }
}

void CheckRecursiveState(TitleCheckContext& check, Script& script, const String& section)
{
    String graph;
    Script* graphScript = nullptr;
    std::set<String> mapped;
    // Set even when the Graph key has no name, so that this mistake is not also reported as a
    // missing Graph.
    bool hasGraph = false;
    // Graph is read in a walk of its own, since AutoProgress keys may stand above it.
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        if (key.name.EqualsNoCase(String(u"Graph")) && key.occurrence == 0) {
            hasGraph = true;
            graph = TitleFirstText(key.fragments);
            if (graph.IsEmpty()) {
                check.Problem(place, String(u"Graph has no name"));
                continue;
            }
            check.Follow(graph, place, TitleCheckContext::Expect::StateGraph);
            graphScript = MessengerFactory::DefiningScript(graph, &script);
        }
    }
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        if (!key.name.EqualsNoCase(String(u"AutoProgress")))
            continue;
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        if (graph.IsEmpty()) {
            check.Problem(place, String(u"AutoProgress needs a Graph to take its end states from"));
            continue;
        }
        String name = TitleFirstText(key.fragments);
        // If no script defines the graph, there are no end states to compare the name with.
        if (!graphScript)
            continue;
        bool isEnd = false;
        for (const TitleKeyValue& state : TitleKeysOf(*graphScript, graph))
            isEnd = isEnd
                || (state.name.EqualsNoCase(String(u"EndState")) && TitleFirstText(state.fragments).EqualsNoCase(name));
        // Only names that are end states of the sub-graph get into mapped, which the last loop
        // reads.
        if (!isEnd)
            check.Problem(place,
                String(u"AutoProgress names ") + TitleQuoted(name) + u", which is no EndState of the Graph "
                    + TitleQuoted(graph));
        else if (!mapped.insert(TitleLower(name)).second)
            check.Problem(place, String(u"AutoProgress maps ") + TitleQuoted(name) + u" twice");
    }
    // Without a sub-graph, or at an end state nothing maps, the state asks
    // its own graph for the end action.
    TitleCheckContext::Place whole { &script, section, String(), 0 };
    if (!hasGraph)
        check.Problem(whole,
            String(u"the RecursiveState ") + TitleQuoted(section)
                + u" has no Graph: entering it ends its own graph at the built-in end state");
    if (!graphScript || graph.IsEmpty())
        return;
    // The opposite test: each named EndState needs an AutoProgress. With the end states Won and
    // Lost and an AutoProgress for Won alone, Lost is reported.
    for (const TitleKeyValue& state : TitleKeysOf(*graphScript, graph)) {
        String name = TitleFirstText(state.fragments);
        if (state.name.EqualsNoCase(String(u"EndState")) && !name.IsEmpty() && !mapped.count(TitleLower(name)))
            check.Problem(whole,
                String(u"the EndState ") + TitleQuoted(name) + u" of the Graph " + TitleQuoted(graph)
                    + u" has no AutoProgress here: reaching it ends the graph of " + TitleQuoted(section)
                    + u" at its built-in end state");
    }
}

// Covers what can be judged without the graph. The numbers and messages of the screen are checked
// from CheckGraph, which knows the states.
void CheckNavigationState(TitleCheckContext& check, Script& script, const String& section)
{
    for (const TitleKeyValue& key : TitleKeysOf(script, section)) {
        TitleCheckContext::Place place { &script, section, key.name, key.occurrence };
        if (key.name.EqualsNoCase(String(u"OnMessage")) && key.fragments.empty())
            check.Problem(place, String(u"OnMessage has no message name"));
    }
    FollowControls(check, script, section);
    CheckControlTree(check, script, section);
}

} // namespace KOLVO
