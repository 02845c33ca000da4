#pragma once

#include "controls/TextScrollAugmentation.h"
#include "messenger/Messenger.h"

namespace KOLVO {

// The scripted text scroller: the "ScrollDownPercentage" key (a fraction of
// the visible height) and messages, "ResetScrollDown", and "CanScrollDown"
// or "CanNotScrollDown" sent after each change. Made by the control that
// names it, whose body holds it.
class MessengerTextScrollAugmentation : public Messenger, public TextScrollAugmentation {
public:
    MessengerTextScrollAugmentation(const String& name, Messenger* parent, Script* script);

    bool Init() override;
    int Execute(const Fragment& action, Messenger* sender) override;
    bool AttachTo(ControlBody* body, const String& name) override;
    void ScrollStateChanged() override;

    float GetScrollFraction() const { return m_scrollFraction; }

private:
    float m_scrollFraction { 0.75f };
};

} // namespace KOLVO
