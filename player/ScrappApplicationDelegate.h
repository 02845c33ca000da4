#pragma once

#include "app/ApplicationDelegate.h"

namespace KOLVO {

// The player's delegate: registers every service and factory of the runtime,
// builds the scripted application and its viewport, and ends the process
// when the title's window closes. Held by the application.
class ScrappApplicationDelegate : public ApplicationDelegate {
public:
    bool Start() override;
    void Stop() override;

private:
    bool RegisterServices();
};

} // namespace KOLVO
