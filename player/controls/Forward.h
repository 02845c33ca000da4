/*
 * Declares the control classes by name, which is enough for pointers and references to them;
 * deriving from one, creating one or calling its methods needs its own header.
 */
#pragma once

namespace KOLVO {

class AnimatedCursor;
class BitmapSelectionMask;
class BlinkingButtonAugmentation;
class ButtonControl;
class CheckboxControl;
class DravikCursor;
class FontCache;
class MessengerBlinkingButtonAugmentation;
class MessengerButtonControl;
class MessengerCheckboxControl;
class MessengerControl;
class MessengerDravikCursor;
class MessengerHideOnEscAugmentation;
class MessengerLaunchWebBrowserControl;
class MessengerNoClickThroughAugmentation;
class MessengerOnMessageControl;
class MessengerPlacementAugmentation;
class MessengerTextScrollAugmentation;
class MessengerTimerControl;
class MessengerViewport;
class NonTransparentSelectionMask;
class TextScrollAugmentation;
// The parameter lists must agree with those of the template definitions, or the two declarations
// conflict.
template<class M, class C>
class MessengerControlBridge;
template<class M, class C>
class MessengerButtonControlBridge;
template<class M, class C>
class MessengerCheckboxControlBridge;

} // namespace KOLVO
