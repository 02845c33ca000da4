/*
 * Declares the state classes by name for headers needing only pointers.
 */
#pragma once

namespace KOLVO {

class Action;
class MessengerRecursiveState;
class MessengerState;
class MessengerStateGraph;
class NavigationState;
class NavigationStateGraph;
class State;
class StateGraph;

} // namespace KOLVO
