#pragma once

namespace KOLVO {

// What performing an action or delivering a message gives.
enum ActionResult : int {
    kActionNotHandled = 0,
    kActionDone = 1,
    kActionFailed = 2,
};

} // namespace KOLVO
