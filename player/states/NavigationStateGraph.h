#pragma once

#include "states/MessengerStateGraph.h"

namespace KOLVO {

// The graph class titles usually hold their screens in (script class
// "NavigationStateGraph"); it behaves exactly as a "StateGraph". Owned as
// any scripted state graph.
class NavigationStateGraph : public MessengerStateGraph {
public:
    NavigationStateGraph(const String& name, Messenger* parent, Script* script)
        : MessengerStateGraph(name, parent, script)
    {
    }
};

} // namespace KOLVO
