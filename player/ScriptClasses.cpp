/*
 * Gives the messenger factory a class factory for each script class of the player, pairing a class
 * name with the C++ type behind it. The pairs sit in a constant table whose function pointers are
 * instances of AdoptScriptClass, each with the factory helper that suits its type: plain, state
 * graph or state. RegisterScriptClasses registers the bitmap mask factory first, then walks the
 * table from top to bottom and hands each row the messenger factory and its name.
 */
#include "ScriptClasses.h"

#include "controls/ControlClasses.h"
#include "controls/FontCache.h"
#include "controls/MessengerBlinkingButtonAugmentation.h"
#include "controls/MessengerControlBridge.h"
#include "controls/MessengerDravikCursor.h"
#include "controls/MessengerHideOnEscAugmentation.h"
#include "controls/MessengerNoClickThroughAugmentation.h"
#include "controls/MessengerPlacementAugmentation.h"
#include "controls/MessengerTextScrollAugmentation.h"
#include "controls/MessengerViewport.h"
#include "games/MessengerPadlockGameControl.h"
#include "games/MessengerScrambleGameControl.h"
#include "games/MessengerSimonSaysGameControl.h"
#include "games/PadlockGameControl.h"
#include "games/ScrambleGameControl.h"
#include "games/SimonSaysGameControl.h"
#include "media/MessengerAmbientMovieControl.h"
#include "media/MessengerMovieControl.h"
#include "media/MessengerSoundControl.h"
#include "messenger/MessengerFactory.h"
#include "messenger/MessengerFactoryHelpers.h"
#include "render/Control.h"
#include "render/RenderRegistration.h"
#include "states/MessengerFullscreenMovieState.h"
#include "states/MessengerRecursiveState.h"
#include "states/MessengerState.h"
#include "states/MessengerStateGraph.h"
#include "states/NavigationState.h"
#include "states/NavigationStateGraph.h"

namespace KOLVO {

namespace {

// A plain function pointer gives rows of different C++ types the same shape. The type is fixed
// when the table is compiled, so the loop that walks it needs to know nothing about it.
struct ScriptClassRow {
    const char16_t* name;
    bool (*adopt)(MessengerFactory& factory, const String& className);
};

// The three aliases differ only in the helper that wraps T, and a new row must pick the one that
// suits its type. AsState<MessengerState>, for example, is the address of
// AdoptScriptClass<MessengerStateFactoryHelper<MessengerState>>.
template<class T>
constexpr auto AsPlain = &AdoptScriptClass<MessengerFactoryHelper<T>>;
template<class T>
constexpr auto AsGraph = &AdoptScriptClass<MessengerStateGraphFactoryHelper<T>>;
template<class T>
constexpr auto AsState = &AdoptScriptClass<MessengerStateFactoryHelper<T>>;

// The class table, in its order: a class joins with one row at its place.
const ScriptClassRow kScriptClasses[] = {
    { u"Viewport", AsPlain<MessengerViewport> },
    { u"FontCache", AsPlain<FontCache> },
    { u"StateGraph", AsGraph<MessengerStateGraph> },
    { u"State", AsState<MessengerState> },
    { u"FullscreenMovieState", AsState<MessengerFullscreenMovieState> },
    { u"RecursiveState", AsState<MessengerRecursiveState> },
    { u"NavigationStateGraph", AsGraph<NavigationStateGraph> },
    { u"NavigationState", AsState<NavigationState> },
    { u"Control", AsPlain<ScriptedControl> },
    { u"ButtonControl", AsPlain<ScriptedButtonControl> },
    { u"CheckboxControl", AsPlain<ScriptedCheckboxControl> },
    { u"SoundControl", AsPlain<MessengerControlBridge<MessengerSoundControl, Control>> },
    { u"MovieControl", AsPlain<MessengerControlBridge<MessengerMovieControl, Control>> },
    { u"TimerControl", AsPlain<ScriptedTimerControl> },
    { u"LaunchWebBrowserControl", AsPlain<ScriptedLaunchWebBrowserControl> },
    { u"DravikCursor", AsPlain<MessengerDravikCursor> },
    { u"OnMessageControl", AsPlain<ScriptedOnMessageControl> },
    { u"AmbientMovieControl", AsPlain<MessengerControlBridge<MessengerAmbientMovieControl, Control>> },
    { u"ScrambleGame", AsPlain<MessengerControlBridge<MessengerScrambleGameControl, ScrambleGameControl>> },
    { u"SimonSaysGame", AsPlain<MessengerControlBridge<MessengerSimonSaysGameControl, SimonSaysGameControl>> },
    { u"PadlockGame", AsPlain<MessengerControlBridge<MessengerPadlockGameControl, PadlockGameControl>> },
    { u"BlinkingButtonAugmentation", AsPlain<MessengerBlinkingButtonAugmentation> },
    { u"TextScrollAugmentation", AsPlain<MessengerTextScrollAugmentation> },
    { u"NoClickThroughAugmentation", AsPlain<MessengerNoClickThroughAugmentation> },
    { u"PlacementAugmentation", AsPlain<MessengerPlacementAugmentation> },
    { u"HideOnEscAugmentation", AsPlain<MessengerHideOnEscAugmentation> },
};

} // namespace

bool RegisterScriptClasses()
{
    // Selection masks load through the root factory; a refusal leaves
    // controls without masks, which their loads report.
    RegisterBitmapMaskFactory();
    MessengerFactory* factory = FindMessengerFactory();
    // Without a factory no row is offered, though the mask factory has been registered by then.
    if (!factory)
        return false;
    bool adopted = true;
    // The adopt call stands left of the && so that it runs for every row. With the operands
    // swapped, the first refusal would short-circuit the rest: if the third row is refused,
    // adopted turns false there and stays false, yet the fourth row and those after it are still
    // offered.
    for (const ScriptClassRow& row : kScriptClasses)
        adopted = row.adopt(*factory, String(row.name)) && adopted;
    return adopted;
}

} // namespace KOLVO
