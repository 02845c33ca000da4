#pragma once

#include "render/OSWindowObserver.h"

namespace KOLVO {

// Ends the application when the window is closed. The start-up delegate
// makes one and attaches it to the viewport's manager; the delegate holds it.
class TerminateOnClose : public OSWindowObserver {
public:
    void Closed() override;
};

} // namespace KOLVO
