#pragma once

#include "controls/MessengerControlBridge.h"

namespace KOLVO {

// A scripted button: its Clicked event first sends the messenger's
// "Clicked", then runs the control's own handling.
template<class M, class C>
class MessengerButtonControlBridge : public MessengerControlBridge<M, C> {
public:
    using MessengerControlBridge<M, C>::MessengerControlBridge;

    void Clicked(Point point, uint32_t button) override
    {
        M::OnClicked(point, button);
        C::Clicked(point, button);
    }
};

// A scripted checkbox: the control's checked and unchecked changes reach
// the messenger, which sends "Checked" or "UnChecked".
template<class M, class C>
class MessengerCheckboxControlBridge : public MessengerButtonControlBridge<M, C> {
public:
    using MessengerButtonControlBridge<M, C>::MessengerButtonControlBridge;

    void OnChecked() override { M::OnChecked(); }
    void OnUnchecked() override { M::OnUnchecked(); }
};

} // namespace KOLVO
