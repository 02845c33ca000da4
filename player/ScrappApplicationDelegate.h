#pragma once

#include "app/ApplicationDelegate.h"
#include "core/RefPointer.h"

#include <functional>

namespace KOLVO {

class ControlManager;
class Messenger;
class TerminateOnClose;

// The player's delegate: registers every service and factory of the runtime,
// builds the scripted application and its viewport, and ends the process
// when the title's window closes. Held by the application; it holds the
// window observer it makes.
class ScrappApplicationDelegate : public ApplicationDelegate {
public:
    ScrappApplicationDelegate();
    // started runs once the title has started (for the title library).
    explicit ScrappApplicationDelegate(std::function<void()> started);
    ~ScrappApplicationDelegate() override;

    bool Start() override;
    void Stop() override;

    // The control manager of a viewport: the nearest one among the viewport,
    // what it adopted and its owners; null without a viewport.
    static ControlManager* FindControlManager(Messenger* viewport);

private:
    bool RegisterServices();

    RefPointer<TerminateOnClose> m_terminateOnClose;
    std::function<void()> m_started;
};

} // namespace KOLVO
