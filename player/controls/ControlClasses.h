#pragma once

#include "controls/ButtonControl.h"
#include "controls/CheckboxControl.h"
#include "controls/MessengerButtonControl.h"
#include "controls/MessengerButtonControlBridge.h"
#include "controls/MessengerCheckboxControl.h"
#include "controls/MessengerControl.h"
#include "controls/MessengerControlBridge.h"
#include "controls/MessengerLaunchWebBrowserControl.h"
#include "controls/MessengerOnMessageControl.h"
#include "controls/MessengerTimerControl.h"
#include "render/Control.h"

namespace KOLVO {

// The run-time classes of the scripted controls, as the class table makes
// them.
using ScriptedControl = MessengerControlBridge<MessengerControl, Control>;
using ScriptedButtonControl = MessengerButtonControlBridge<MessengerButtonControl, ButtonControl>;
using ScriptedCheckboxControl = MessengerCheckboxControlBridge<MessengerCheckboxControl, CheckboxControl>;
using ScriptedTimerControl = MessengerControlBridge<MessengerTimerControl, Control>;
using ScriptedLaunchWebBrowserControl = MessengerControlBridge<MessengerLaunchWebBrowserControl, Control>;
using ScriptedOnMessageControl = MessengerControlBridge<MessengerOnMessageControl, Control>;

} // namespace KOLVO
