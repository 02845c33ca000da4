#pragma once

#include "controls/BitmapSelectionMask.h"
#include "controls/MessengerControl.h"
#include "render/ControlBody.h"

namespace KOLVO {

class ControlManager;

// One scripted control: the messenger M and the control C in one object.
// Making the body also applies the script; becoming live first loads the
// resources, so a control whose bitmap, mask or font cannot be loaded does
// not become live. The object owns its body (through C) and its children
// (through M).
template<class M, class C>
class MessengerControlBridge : public M, public C {
public:
    MessengerControlBridge(const String& name, Messenger* parent, Script* script)
        : M(name, parent, script)
    {
    }

    bool CreateBody(ControlManager* manager) override { return C::CreateBody(manager) && M::ApplyScript(manager); }
    bool CanActivate() override { return C::CanActivate() && M::LoadResources(); }
    void Deactivated() override
    {
        C::Deactivated();
        M::ReleaseResources();
    }

    void UnloadResources() override
    {
        ControlBody* body = C::GetBody();
        if (!body)
            return;
        if (dynamic_cast<BitmapSelectionMask*>(body->GetSelectionMask().Get()))
            body->SetSelectionMask(nullptr);
        body->SetBitmap(nullptr, nullptr);
        body->SetFont(nullptr);
    }
};

} // namespace KOLVO
